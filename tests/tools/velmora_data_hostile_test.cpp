// velmora-data on damaged and crafted libraries, run as the program beside this test.

#include "persistence/cabinet_files.h"
#include "platform/core/files.h"
#include "tests/persistence/library_fixture.h"

#include <sys/wait.h>

namespace velmora {
namespace {

struct TRun {
  int Status = -1;
  std::string Out;
  std::string Err;
};

class VelmoraDataHostileTest : public LibraryDirectoryTest {
protected:
  void SetUp() override {
    LibraryDirectoryTest::SetUp();
    Program = ExecutableDirectory() + "velmora-data";
    ASSERT_TRUE(FileExists(Program)) << Program << " is not built";
  }

  static std::string Quoted(const std::string& Text) { return "'" + Text + "'"; }

  // The program with Arguments; Shell comes before it (a limit), and OutTo takes its output
  // instead of Out when given.
  TRun Run(const std::vector<std::string>& Arguments, const std::string& Shell = "",
           const std::string& OutTo = "") const {
    const fs::path OutFile = Directory.parent_path() / (Directory.filename().string() + ".out");
    const fs::path ErrFile = Directory.parent_path() / (Directory.filename().string() + ".err");
    std::string Command = Shell + Quoted(Program);
    for (const std::string& Argument : Arguments)
      Command += " " + Quoted(Argument);
    Command +=
        " >" + Quoted(OutTo.empty() ? OutFile.string() : OutTo) + " 2>" + Quoted(ErrFile.string());
    const int Raw = std::system(Command.c_str());
    TRun Result{WIFEXITED(Raw) ? WEXITSTATUS(Raw) : -1, ReadBytes(OutFile), ReadBytes(ErrFile)};
    fs::remove(OutFile);
    fs::remove(ErrFile);
    return Result;
  }

  // The library saved by this process, which then lets go of it and its folder.
  void LetGo() {
    FreeLibraryRoot();
    Files.reset();
  }

  std::string Program;
};

std::string Short(const std::string& Text) {
  return char(Text.size()) + Text;
}

// A data file of the stream's record bytes, under the resource header of ResourceName.
std::string DataFile(const std::string& ResourceName, const std::string& Records) {
  const std::string Stream = "TPF0" + Records;
  std::string Size(4, '\0');
  for (int I = 0; I < 4; ++I)
    Size[I] = char((Stream.size() >> (8 * I)) & 0xFF);
  return std::string("\xFF\x0A\x00", 3) + ResourceName + std::string(1, '\0') + "\x30\x10" + Size +
         Stream;
}

// A cabinet file whose one book holds Lines empty lines of contents.
std::string CabinetOfEmptyLines(std::size_t Lines) {
  std::string Contents;
  Contents.reserve(2 * Lines);
  for (std::size_t I = 0; I < Lines; ++I)
    Contents += std::string("\x06\x00", 2);
  return DataFile("TCABINET", Short("TCabinet") + Short("C") + Short("CabinetName") + "\x06" +
                                  Short("Big") + '\0' + Short("TBook") + Short("B") +
                                  Short("Contents.Strings") + '\x01' + Contents +
                                  std::string(4, '\0'));
}

#if !defined(__SANITIZE_ADDRESS__) && !defined(VELMORA_SANITIZE)
// The limit leaves the heap its reserve and about 80 MB beyond it.
const std::string MemoryLimit = "ulimit -v 600000; ";

TEST_F(VelmoraDataHostileTest, DumpOfHugeListsWritesAsItReadsWithinALimit) {
  struct TCase {
    const char* Name;
    std::string File;
  };
  const std::size_t Values = 16u << 20;
  const TCase Cases[] = {
      {"16 million values in one list",
       DataFile("TBOOK", Short("TBook") + Short("B") + Short("Tags") + '\x01' +
                             std::string(Values, '\x08') + std::string(3, '\0'))},
      {"8 million empty strings", CabinetOfEmptyLines(Values / 2)},
  };
  for (const TCase& Case : Cases) {
    WriteBytes(Directory / "Huge.CBT", Case.File);
    const TRun Result = Run({"dump", (Directory / "Huge.CBT").string()}, MemoryLimit, "/dev/null");
    EXPECT_EQ(Result.Status, 0) << Case.Name;
    EXPECT_EQ(Result.Err, "") << Case.Name;
  }
}
#endif

} // namespace
} // namespace velmora
