// velmora-data on damaged and crafted libraries, run as the program beside this test.

#include "platform/core/exceptions.h"
#include "platform/core/files.h"
#include "platform/streaming/datafile.h"
#include "tests/support/library_directory_fixture.h"

#include <functional>

#include <sys/wait.h>

namespace velmora {
namespace {

// Runs velmora-data through the shell on libraries that were saved normally and then damaged, and
// on data files put together byte by byte. The fixture's Run gathers exit status, output and
// errors into a TRun, and LetGo must come before it once this process has opened the library.
// Expected messages that hold generated component names are built while those components still
// exist. The last tests put a memory limit in front of the program, to show that huge lists are
// dumped without being held and that a small library needs little.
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
    // A fatal failure in SetUp keeps the test body from running, so a missing program is reported
    // once and clearly.
    ASSERT_TRUE(FileExists(Program)) << Program << " is not built";
  }

  // Single quotes keep the shell from expanding anything in Text, which must itself hold no single
  // quote.
  static std::string Quoted(const std::string& Text) { return "'" + Text + "'"; }

  // The program with Arguments; Shell comes before it (a limit), and OutTo takes its output
  // instead of Out when given.
  TRun Run(const std::vector<std::string>& Arguments, const std::string& Shell = "",
           const std::string& OutTo = "") const {
    // The output files lie beside the library's folder, not in it, so they never count among the
    // library's files.
    const fs::path OutFile = Directory.parent_path() / (Directory.filename().string() + ".out");
    const fs::path ErrFile = Directory.parent_path() / (Directory.filename().string() + ".err");
    std::string Command = Shell + Quoted(Program);
    for (const std::string& Argument : Arguments)
      Command += " " + Quoted(Argument);
    Command +=
        " >" + Quoted(OutTo.empty() ? OutFile.string() : OutTo) + " 2>" + Quoted(ErrFile.string());
    // The shell applies a limit given in Shell to itself first, and the program started after it
    // inherits that limit.
    const int Raw = std::system(Command.c_str());
    // system returns a wait status, not an exit code; -1 stands for a shell that did not exit
    // normally.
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

  // The name of the first lending record.
  static std::string OnlyFirstRecord() {
    return LibraryRoot->LendInfoList()->Components(0)->Name();
  }

  std::string Program;
};

TEST_F(VelmoraDataHostileTest, CopyWarnsOfAVisitorItCannotKeepAndExitsWithOne) {
  SaveLibraryWithOneLending();
  // Read before LetGo, which frees the component that has this name.
  const std::string Record = OnlyLendInfo()->Name();
  LetGo();
  fs::remove(Directory / "VisitorList.DFM");
  const fs::path Out = Directory / "out";
  const TRun Result = Run({"copy", Directory.string(), Out.string()});
  EXPECT_EQ(Result.Status, 1) << Result.Err;
  EXPECT_EQ(Result.Err, "unresolved: lending record " + Record +
                            ": visitor missing\n"
                            "velmora-data copy: " +
                            Out.string() + " is written without what the lines above name\n");
  // The copy is still written, the record without its visitor.
  EXPECT_TRUE(fs::exists(Out / "LendInfoList.DFM"));
  // The copy carries the same unresolved record, so checking it gives a warning status as well.
  EXPECT_EQ(Run({"check", Out.string()}).Status, 1);
}

// Each case damages the saved library of one lent book and gives the warning check must print.
struct TFaultCase {
  const char* Name;
  // Runs while the library is still open, so it can add components and save them or edit the files
  // directly; the returned line is built before the library is freed.
  std::function<std::string(TLibraryFiles& Files, const fs::path& Directory)> Damage;
};

TEST_F(VelmoraDataHostileTest, CheckWarnsOfFaultsOfTheTreeNamingTheirFile) {
  // Reads the component name stored at the root of a data file, which is not the cabinet's visible
  // CabinetName.
  auto Stored = [](const fs::path& File) { return ReadDataFileRoot(File.string()).Name; };
  const TFaultCase Cases[] = {
      {"a book lent twice",
       [](TLibraryFiles& Files, const fs::path&) {
         TBook* Book = As<TBook>(LibraryRoot->StackRoom()->Components(0)->Components(0));
         // The second borrower is saved along with the second loan, so both records resolve and
         // the double lending is the fault left to find.
         TLendInfo* Second = Lend(Book, AddVisitor("Baba"));
         Files.SaveVisitorList();
         Files.SaveLendInfoList();
         return "warning: LendInfoList.DFM: book " + Book->Owner()->Name() + "." + Book->Name() +
                " is lent by 2 lending records: " + OnlyFirstRecord() + ", " + Second->Name();
       }},
      {"a book under the root",
       [](TLibraryFiles& Files, const fs::path&) {
         TBook* Book = new TBook(LibraryRoot);
         // Only the root file is rewritten, since the stray book belongs to the root and to no
         // cabinet.
         WriteDataFile(Files.PathOf(RootFileName), LibraryRoot);
         return "warning: Velmora.DFM: book " + Book->Name() + " stands directly under the root";
       }},
      {"a cabinet under the root",
       [](TLibraryFiles& Files, const fs::path&) {
         TCabinet* Cabinet = new TCabinet(LibraryRoot);
         WriteDataFile(Files.PathOf(RootFileName), LibraryRoot);
         return "warning: Velmora.DFM: cabinet " + Cabinet->Name() +
                " stands directly under the root";
       }},
      {"a line break in a CabinetName",
       [Stored](TLibraryFiles&, const fs::path& Directory) {
         std::string Bytes = ReadBytes(Directory / "Novels.CBT");
         // The new name has six characters like the old one, so the length byte 6 stays right and
         // the rest of the stream is untouched.
         Bytes.replace(Bytes.find("\x06Novels"), 7, "\x06No\nels");
         WriteBytes(Directory / "Novels.CBT", Bytes);
         return "warning: Novels.CBT: cabinet " + Stored(Directory / "Novels.CBT") +
                ": its CabinetName holds a control character";
       }},
      {"a cabinet file taking the lent book's cabinet name",
       [Stored](TLibraryFiles&, const fs::path& Directory) {
         std::string Bytes = ReadBytes(Directory / "Novels.CBT");
         // CabinetName becomes Poetry, but the component name stays as in Novels.CBT. Two files
         // then claim the name that the one lending record refers to.
         Bytes.replace(Bytes.find("\x06Novels"), 7, "\x06Poetry");
         WriteBytes(Directory / "A.CBT", Bytes);
         return "warning: A.CBT: cabinet " + Stored(Directory / "A.CBT") +
                " bears the name that Novels.CBT stores too: lending records referring to its "
                "books: 1";
       }},
  };
  for (const TFaultCase& Case : Cases) {
    SaveLibraryWithOneLending();
    const std::string Expected = Case.Damage(*Files, Directory);
    LetGo();
    const TRun Result = Run({"check", Directory.string()});
    EXPECT_EQ(Result.Status, 1) << Case.Name;
    // The leading line break makes the match start at the beginning of a line; the counts stand
    // before it in the output.
    EXPECT_NE(Result.Out.find("\n" + Expected + "\n"), std::string::npos) << Case.Name << ":\n"
                                                                          << Result.Out;
    EXPECT_EQ(Result.Out.find("warnings: 0\n"), std::string::npos) << Case.Name;
    // Each case starts from an empty folder, so one case's damage cannot show up in the next.
    fs::remove_all(Directory);
    fs::create_directory(Directory);
  }
}

TEST_F(VelmoraDataHostileTest, ASaveRefusesACabinetNameWithAControlCharacterAsAFileName) {
  // The set covers line feed, carriage return, tab and DEL, at the start, middle and end of a
  // name.
  for (const std::string Name : {"No\nels", "No\rels", "\tNovels", "Novels\x7f"}) {
    Start();
    AddCabinet(Name);
    try {
      Files->SaveStackRoom();
      ADD_FAILURE() << "saved " << Name;
    } catch (const EFCreateError& Error) {
      EXPECT_EQ(Error.Message(),
                "ﾌｧｲﾙ " + (Directory / (Name + ".CBT")).string() + " を作成できません");
    }
    // Only the root file may be there: the refused save must leave no cabinet file, not even a
    // partial one.
    EXPECT_EQ(FileNames(), std::vector<std::string>{"Velmora.DFM"}) << Name;
    LetGo();
  }
}

#if !defined(__SANITIZE_ADDRESS__) && !defined(VELMORA_SANITIZE)
// A length byte followed by the text, so "Big" becomes 3, B, i, g. The text must fit a one-byte
// length.
std::string Short(const std::string& Text) {
  return char(Text.size()) + Text;
}

// A data file of the stream's record bytes, under the resource header of ResourceName.
std::string DataFile(const std::string& ResourceName, const std::string& Records) {
  const std::string Stream = "TPF0" + Records;
  std::string Size(4, '\0');
  // Writes the size low byte first: 0x0102 becomes 02 01 00 00.
  for (int I = 0; I < 4; ++I)
    Size[I] = char((Stream.size() >> (8 * I)) & 0xFF);
  // The length 3 is given because the literal ends in a zero byte, which would otherwise be
  // dropped.
  return std::string("\xFF\x0A\x00", 3) + ResourceName + std::string(1, '\0') + "\x30\x10" + Size +
         Stream;
}

// A cabinet file whose one book holds Lines empty lines of contents.
std::string CabinetOfEmptyLines(std::size_t Lines) {
  std::string Contents;
  Contents.reserve(2 * Lines);
  for (std::size_t I = 0; I < Lines; ++I)
    Contents += std::string("\x06\x00", 2);
  // The zero after "Big" ends the cabinet's properties. The last four end the list of lines, the
  // book's properties, the book's children and the cabinet's children, in that order.
  return DataFile("TCABINET", Short("TCabinet") + Short("C") + Short("CabinetName") + "\x06" +
                                  Short("Big") + '\0' + Short("TBook") + Short("B") +
                                  Short("Contents.Strings") + '\x01' + Contents +
                                  std::string(4, '\0'));
}

// Count collection items with no entries.
std::string EmptyItems(std::size_t Count) {
  // Each item takes two bytes, one that opens it and one that ends it at once.
  std::string Items;
  Items.reserve(2 * Count);
  for (std::size_t I = 0; I < Count; ++I)
    Items += std::string("\x01\x00", 2);
  return Items;
}

// The limit leaves the heap its reserve and about 80 MB beyond it.
const std::string MemoryLimit = "ulimit -v 600000; ";

// These tests are left out of sanitizer builds, whose large address space would not fit under such
// a limit.
TEST_F(VelmoraDataHostileTest, DumpOfHugeListsWritesAsItReadsWithinALimit) {
  struct TCase {
    const char* Name;
    std::string File;
  };
  // 16 << 20 is 16,777,216. With about 80 MB to spare, that is less than 5 bytes a value, so a
  // dump that kept an object for each would run out of memory.
  const std::size_t Values = 16u << 20;
  const TCase Cases[] = {
      {"16 million values in one list",
       DataFile("TBOOK", Short("TBook") + Short("B") + Short("Tags") + '\x01' +
                             std::string(Values, '\x08') + std::string(3, '\0'))},
      {"8 million empty strings", CabinetOfEmptyLines(Values / 2)},
      {"16 million empty collection items",
       DataFile("TCABINET", Short("TCabinet") + Short("C") + Short("RestrictionTypes") + '\x0E' +
                                EmptyItems(Values) + std::string(3, '\0'))},
  };
  for (const TCase& Case : Cases) {
    WriteBytes(Directory / "Huge.CBT", Case.File);
    // The text form goes to /dev/null because of its size; status and errors are what is checked.
    const TRun Result = Run({"dump", (Directory / "Huge.CBT").string()}, MemoryLimit, "/dev/null");
    EXPECT_EQ(Result.Status, 0) << Case.Name;
    EXPECT_EQ(Result.Err, "") << Case.Name;
  }
}

// A limit below the heap's reserve: the heap goes without it, and a small library needs little.
TEST_F(VelmoraDataHostileTest, ASmallLibraryIsCheckedUnderALimitBelowTheHeapsReserve) {
  SaveLibraryWithOneLending();
  LetGo();
  const TRun Result = Run({"check", Directory.string()}, "ulimit -v 300000; ");
  EXPECT_EQ(Result.Status, 0) << Result.Err;
  EXPECT_EQ(Result.Err, "");
}
#endif

} // namespace
} // namespace velmora
