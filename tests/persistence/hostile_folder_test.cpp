// Saves in a folder where links, read-only files, odd names and other writers are waiting.

#include "persistence/cabinet_files.h"
#include "platform/core/exceptions.h"
#include "platform/streaming/datafile.h"
#include "tests/support/library_directory_fixture.h"

#include <sys/stat.h>
#include <unistd.h>

namespace velmora {
namespace {

using HostileFolderTest = LibraryDirectoryTest;

// The text is compared whole, so a match shows that the error names the data file itself and not
// the temporary file a save writes first.
std::string CreateErrorFor(const fs::path& Path) {
  return "ﾌｧｲﾙ " + Path.string() + " を作成できません";
}

TEST_F(HostileFolderTest, ADataFileThatIsALinkIsReplacedAndItsTargetNeverWritten) {
  // The target lies beside Directory, not in it, so a save that wrote through the link would show
  // up as changed bytes there.
  const fs::path Outside = Directory.parent_path() / (Directory.filename().string() + ".target");
  WriteBytes(Outside, "outside");
  // With setuid on the target, a save that took its mode by following the link would pass that bit
  // on to the new file; the check of 07000 below would see it.
  ASSERT_EQ(::chmod(Outside.c_str(), 04755), 0);
  Start();
  fs::create_symlink(Outside, Directory / "VisitorList.DFM");
  AddVisitor("Aoki");
  Files->SaveVisitorList();

  EXPECT_FALSE(fs::is_symlink(Directory / "VisitorList.DFM"));
  EXPECT_TRUE(fs::is_regular_file(Directory / "VisitorList.DFM"));
  EXPECT_EQ(ReadBytes(Outside), "outside");
  struct stat Status;
  ASSERT_EQ(::stat((Directory / "VisitorList.DFM").c_str(), &Status), 0);
  EXPECT_EQ(Status.st_mode & 07000, 0u);
  fs::remove(Outside);
}

TEST_F(HostileFolderTest, ANewFileNeverTakesTheSetuidBitsOfTheOneItReplaces) {
  Start();
  AddVisitor("Aoki");
  Files->SaveVisitorList();
  // 06640 is setuid and setgid (06000) on top of 0640. The next save must carry over the 0640 and
  // drop the 06000, so the mode masked with 07777 comes out as exactly 0640.
  ASSERT_EQ(::chmod((Directory / "VisitorList.DFM").c_str(), 06640), 0);
  Files->SaveVisitorList();
  struct stat Status;
  ASSERT_EQ(::stat((Directory / "VisitorList.DFM").c_str(), &Status), 0);
  EXPECT_EQ(Status.st_mode & 07777, 0640u);
}

TEST_F(HostileFolderTest, AReadOnlyDataFileIsNotReplaced) {
  Start();
  AddVisitor("Aoki");
  Files->SaveVisitorList();
  const std::string Before = ReadBytes(Directory / "VisitorList.DFM");
  // Renaming a new file over this one would need write permission for the folder, not for the
  // file, so the refusal has to come from the save looking at the file's own mode.
  ASSERT_EQ(::chmod((Directory / "VisitorList.DFM").c_str(), 0444), 0);
  AddVisitor("Baba");
  try {
    Files->SaveVisitorList();
    FAIL() << "saved";
  } catch (const EFCreateError& Error) {
    EXPECT_EQ(Error.Message(), CreateErrorFor(Directory / "VisitorList.DFM"));
  }
  EXPECT_EQ(ReadBytes(Directory / "VisitorList.DFM"), Before);
  EXPECT_EQ(FileNames(), (std::vector<std::string>{"Velmora.DFM", "VisitorList.DFM"}));
}

TEST_F(HostileFolderTest, CabinetNamesUpToTheLongestFileNameSave) {
  Start();
  // With ".CBT" these make names of 245, 254 and 255 bytes, the last being the usual limit for one
  // file name. A temporary name made by lengthening such a name could go over it. The letters come
  // out as h, q and r, so the names differ from their first character.
  for (std::size_t Length : {241u, 250u, 251u})
    AddBook(AddCabinet(std::string(Length, 'a' + Length % 26)), "Kokoro");
  Files->SaveStackRoom();
  EXPECT_EQ(FileNames().size(), 4u);
  EXPECT_TRUE(fs::exists(Directory / (std::string(251, 'a' + 251 % 26) + ".CBT")));
  Start();
  EXPECT_EQ(LibraryRoot->StackRoom()->ComponentCount(), 3);

  // 252 and the four of ".CBT" make 256, one byte too long.
  AddCabinet(std::string(252, 'z'));
  try {
    Files->SaveStackRoom();
    FAIL() << "saved";
  } catch (const EFCreateError& Error) {
    EXPECT_EQ(Error.Message(), CreateErrorFor(Directory / (std::string(252, 'z') + ".CBT")));
  }
}

TEST_F(HostileFolderTest, ASecondWriterOfTheFolderIsRefused) {
  Start();
  TLibraryFiles Second(Directory.string());
  try {
    Second.HoldFolder();
    FAIL() << "held twice";
  } catch (const Exception& Error) {
    EXPECT_EQ(Error.Message(), "ﾌｫﾙﾀﾞ " + Directory.string() + " は他のﾌﾟﾛｸﾞﾗﾑが使用中です");
  }
  EXPECT_FALSE(Second.HoldsFolder());
  // Its saves are refused too, and write nothing.
  const TDirectoryContents Before = Contents();
  AddVisitor("Aoki");
  EXPECT_THROW(Second.SaveVisitorList(), Exception);
  EXPECT_EQ(Contents(), Before);
  // Destroying Files gives up the folder. Second does not call HoldFolder again, so its save has
  // to take hold by itself.
  Files.reset();
  EXPECT_NO_THROW(Second.SaveVisitorList());
  EXPECT_TRUE(Second.HoldsFolder());
}

TEST_F(HostileFolderTest, ASaveRemovesWhatInterruptedSavesOfItsFileLeft) {
  const std::string Stale = TemporaryPrefix("VisitorList.DFM") + "k1ll3d00";
  const std::string OtherFiles = TemporaryPrefix("LendInfoList.DFM") + "k1ll3d00";
  for (const std::string& Name : {Stale, OtherFiles})
    WriteBytes(Directory / Name, std::string(1000, 'x'));
  fs::create_directory(Directory / (TemporaryPrefix("VisitorList.DFM") + "adirectory"));
  Start();
  Files->SaveVisitorList();
  EXPECT_FALSE(fs::exists(Directory / Stale));
  EXPECT_TRUE(fs::exists(Directory / OtherFiles));
  EXPECT_TRUE(fs::is_directory(Directory / (TemporaryPrefix("VisitorList.DFM") + "adirectory")));
}

TEST_F(HostileFolderTest, ASaveRemovesOnlyTheTemporaryNamesItMakesNotAPersonsLookAlikes) {
  const std::string Prefix = TemporaryPrefix("VisitorList.DFM");
  struct TCase {
    std::string Name;
    bool Removed;
  };
  // The names removed are the prefix plus exactly eight lowercase letters or digits. "backup" has
  // six, "k1ll3d000" nine, one has capitals, one a dot, and the bare prefix nothing.
  const TCase Cases[] = {
      {Prefix + "k1ll3d00", true},
      {Prefix + "00000000", true},
      {Prefix + "zzzzzzzz", true},
      // A person's files beside the data file.
      {"VisitorList.DFM.tmp-backup", false},
      {"VisitorList.DFM.tmp-notes1", false},
      // An earlier version's form: mkstemp's letters and digits, no different from a person's.
      {"VisitorList.DFM.tmp-a1B2c3", false},
      {Prefix + "backup", false},
      {Prefix + "k1ll3d000", false},
      {Prefix + "K1LL3D00", false},
      {Prefix + "k1ll.d00", false},
      {Prefix, false},
  };
  for (const TCase& Case : Cases)
    WriteBytes(Directory / Case.Name, "kept by hand");
  Start();
  AddVisitor("Aoki");
  Files->SaveVisitorList();
  for (const TCase& Case : Cases)
    EXPECT_EQ(fs::exists(Directory / Case.Name), !Case.Removed) << Case.Name;
}

TEST_F(HostileFolderTest, AFifoUnderADataFileNameIsAnErrorNamingIt) {
  SaveLibraryWithOneLending();
  FreeLibraryRoot();
  Files.reset();
  for (const char* Name : {"VisitorList.DFM", "LendInfoList.DFM", "Velmora.DFM"}) {
    const fs::path Path = Directory / Name;
    const fs::path Kept = Directory / (std::string(Name) + ".kept");
    fs::rename(Path, Kept);
    // A plain open of a fifo for reading waits for a writer, so a load that did not guard against
    // it would hang here, not fail.
    ASSERT_EQ(::mkfifo(Path.c_str(), 0600), 0);
    TLibraryFiles Library(Directory.string());
    try {
      Library.Load(TFreshStart::InMemoryOnly);
      ADD_FAILURE() << Name << " read";
    } catch (const EFOpenError& Error) {
      EXPECT_EQ(Error.Message(), "ﾌｧｲﾙ " + Path.string() + " は開けません");
    }
    FreeLibraryRoot();
    // The real file goes back under its name, so that the next round fails at its own fifo and not
    // at this one.
    fs::remove(Path);
    fs::rename(Kept, Path);
  }
}

} // namespace
} // namespace velmora
