/*
 * Exercises the backups that a save leaves behind: what is kept of a replaced file, under which
 * moment, and how the state at a moment is found again. The tests drive TSaveGenerations through
 * WriteFileBytes and then read the folder back with ReadMoments, FilesAtMoment and plain file
 * reads. State builds up in one folder per test, so the order of the saves decides the expected
 * moments. A first save into a folder without backups records nothing, which is why many tests
 * save a file twice before they look at anything.
 */
#include "stream_fixture.h"

#include "platform/core/exceptions.h"
#include "platform/streaming/datafile.h"
#include "platform/streaming/generations.h"

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace velmora::streaming_test {
namespace {

namespace fs = std::filesystem;

using TNames = std::vector<std::string>;

TEST(MomentText, ReadsBackWhatItWritesAndRefusesEverythingElse) {
  // The optional is dereferenced unchecked, so the rest of the test rests on this text being
  // accepted.
  const TMoment Moment = *ParseMomentText("2027-01-02T21:15:03.123Z");
  EXPECT_EQ(MomentText(Moment), "2027-01-02T21:15:03.123Z");
  EXPECT_EQ(MomentFolderName(Moment), "2027-01-02T21-15-03.123Z");
  EXPECT_EQ(ParseMomentFolderName("2027-01-02T21-15-03.123Z"), Moment);
  EXPECT_EQ(MomentText(TMoment{0}), "1970-01-01T00:00:00.000Z");
  // One millisecond more moves .123 to .124, which shows that the count is in whole milliseconds.
  EXPECT_EQ(MomentText(TMoment{Moment.Milliseconds + 1}), "2027-01-02T21:15:03.124Z");
  // Most of these differ from the good text in one respect, such as a lacking fraction, a day that
  // February does not have, hour 24, minute 60 or a sign in place of a digit.
  for (const char* Text :
       {"", "2027-01-02T21:15:03Z", "2027-01-02T21:15:03.123", "2027-01-02 21:15:03.123Z",
        "2027-02-30T21:15:03.123Z", "2027-01-02T24:00:00.000Z", "2027-01-02T21:60:03.123Z",
        "2027-01-02T21-15-03.123Z", "2027-01-02T21:15:03.12xZ", "+027-01-02T21:15:03.123Z"})
    EXPECT_FALSE(ParseMomentText(Text)) << Text;
  // The two spellings are not interchangeable: the folder form takes dashes in the time and
  // refuses the colons of the text form.
  EXPECT_FALSE(ParseMomentFolderName("2027-01-02T21:15:03.123Z"));
}

class GenerationsTest : public FolderTest {
protected:
  // A save through the folder of Name's new bytes, keeping what it replaces.
  void Save(const std::string& Name, const std::string& Bytes) {
    // A fresh object for each call makes every Save a save of its own, with its own moment.
    TSaveGenerations Generations(Folder);
    WriteFileBytes(Folder, Name, Bytes, &Generations);
    // Reached only when the write did not throw, so a failed write is not completed.
    Generations.CompleteSave();
  }
  std::vector<TMoment> Moments() const {
    // Keeps the order of ReadMoments, which the tests index from the oldest to the newest.
    std::vector<TMoment> Result;
    for (const TMomentRecord& Record : ReadMoments(Folder))
      Result.push_back(Record.Moment);
    return Result;
  }
  std::string Generation(TMoment Moment, const std::string& Name) const {
    return ReadFileBytes(
        PathOf(std::string(BackupsFolderName) + "/" + MomentFolderName(Moment) + "/" + Name));
  }

  // Initialised while the fixture is being constructed, after its base class but before SetUp
  // runs, so FDirectory has to be set by then.
  const TFolder Folder{FDirectory.string()};
};

TEST_F(GenerationsTest, AFileMadeAnewKeepsNothingAndMakesNoBackupsFolder) {
  Save("Novels.CBT", "first");
  EXPECT_EQ(FileNames(), TNames{"Novels.CBT"});
  EXPECT_TRUE(ReadMoments(Folder).empty());
}

TEST_F(GenerationsTest, TheReplacedFileIsKeptAsALinkToTheOldFileUnderTheSavesMoment) {
  Save("Novels.CBT", "first");
  // The inode is noted before the second save, because afterwards the name leads to the new file.
  struct stat Old;
  ASSERT_EQ(::stat(PathOf("Novels.CBT").c_str(), &Old), 0);
  // Before and After enclose the save. The bounds below admit equality, since all three readings
  // can fall in one millisecond.
  const TMoment Before = MomentNow();
  Save("Novels.CBT", "second");
  const TMoment After = MomentNow();

  const std::vector<TMomentRecord> Records = ReadMoments(Folder);
  ASSERT_EQ(Records.size(), 1u);
  EXPECT_GE(Records[0].Moment, Before);
  EXPECT_LE(Records[0].Moment, After);
  EXPECT_EQ(Records[0].Kept, TNames{"Novels.CBT"});
  EXPECT_EQ(Generation(Records[0].Moment, "Novels.CBT"), "first");
  EXPECT_EQ(ReadFileBytes(PathOf("Novels.CBT")), "second");
  struct stat Kept;
  ASSERT_EQ(::stat(PathOf("backups/" + MomentFolderName(Records[0].Moment) + "/Novels.CBT").c_str(),
                   &Kept),
            0);
  // The same inode means a hard link. This works only while a save puts a new file in place of the
  // old one; writing into the old file would change the kept generation too.
  EXPECT_EQ(Kept.st_ino, Old.st_ino); // no copy of the bytes
  // The extra parentheses keep the macro from splitting the braced list at its comma.
  EXPECT_EQ(FileNames(), (TNames{"Novels.CBT", "backups"}));
}

TEST_F(GenerationsTest, SavesInOneMillisecondOrAfterTheClockWentBackGetLaterMoments) {
  Save("Novels.CBT", "first");
  // This save replaces a file and so makes the backups folder, which create_directory below needs
  // because it makes no parent folders.
  Save("Novels.CBT", "second");
  // A moment far ahead, as a clock set wrong leaves it.
  const TMoment Ahead{MomentNow().Milliseconds + 3600 * 1000};
  fs::create_directory(PathOf("backups/" + MomentFolderName(Ahead)));
  std::ofstream(PathOf("backups/" + MomentFolderName(Ahead) + "/Poems.CBT")) << "poems";
  // The clock now reads about an hour less than the newest moment. New moments are counted on from
  // that one, giving Ahead + 1 and then Ahead + 2, so the order of moments stays the order of
  // saves.
  Save("Novels.CBT", "third");
  Save("Novels.CBT", "fourth");

  const std::vector<TMoment> Kept = Moments();
  ASSERT_EQ(Kept.size(), 4u);
  EXPECT_LT(Kept[0], Ahead);
  EXPECT_EQ(Kept[1], Ahead);
  EXPECT_EQ(Kept[2].Milliseconds, Ahead.Milliseconds + 1);
  EXPECT_EQ(Kept[3].Milliseconds, Ahead.Milliseconds + 2);
  // A generation holds what its save replaced, so the third save kept "second" and the fourth kept
  // "third".
  EXPECT_EQ(Generation(Kept[2], "Novels.CBT"), "second");
  EXPECT_EQ(Generation(Kept[3], "Novels.CBT"), "third");
}

TEST_F(GenerationsTest, OneSaveKeepsAllItsFilesUnderOneMomentAndNotesTheOnesItMakes) {
  Save("A.CBT", "a1");
  Save("A.CBT", "a2"); // backups now there
  {
    // One object serves all three writes, which is what puts them under a single moment.
    TSaveGenerations Generations(Folder);
    for (const char* Name : {"A.CBT", "B.CBT", "C.CBT"})
      WriteFileBytes(Folder, Name, std::string(Name) + " new", &Generations);
    // A.CBT already holds its new bytes here. Keeping it again would put "A.CBT new" where a2
    // belongs, which the last check would notice.
    Generations.KeepBeforeReplacing("A.CBT"); // a second time changes nothing
    Generations.CompleteSave();
  }
  const std::vector<TMomentRecord> Records = ReadMoments(Folder);
  ASSERT_EQ(Records.size(), 2u);
  EXPECT_EQ(Records[1].Kept, TNames{"A.CBT"});
  EXPECT_EQ(Records[1].Created, (TNames{"B.CBT", "C.CBT"}));
  EXPECT_EQ(Generation(Records[1].Moment, "A.CBT"), "a2");
}

TEST_F(GenerationsTest, ASaveThatOnlyMakesFilesIsAMomentOnceBackupsIsThere) {
  Save("A.CBT", "a1");
  Save("A.CBT", "a2");
  Save("B.CBT", "b1");
  // Three saves give two moments: the first found no backups folder, the second kept a1, and the
  // third replaced nothing but is recorded for having made B.CBT.
  const std::vector<TMomentRecord> Records = ReadMoments(Folder);
  ASSERT_EQ(Records.size(), 2u);
  EXPECT_TRUE(Records[1].Kept.empty());
  EXPECT_EQ(Records[1].Created, TNames{"B.CBT"});
}

TEST_F(GenerationsTest, TheFilesAtAMomentAreTheOldestGenerationsFromItOnOrNoneWhenMadeLater) {
  Save("A.CBT", "a1");
  Save("A.CBT", "a2");
  Save("A.CBT", "a3");
  Save("B.CBT", "b1");
  Save("B.CBT", "b2");
  // a2 replaced a1, a3 a2, b1 was made anew, b2 replaced b1.
  const std::vector<TMoment> Kept = Moments();
  // Five saves, four moments, as the very first one leaves none.
  ASSERT_EQ(Kept.size(), 4u);
  // Moment is an index into Kept. In Files, a file without a generation is one that did not exist
  // yet.
  struct TCase {
    std::size_t Moment;
    std::vector<std::pair<std::string, std::optional<TMoment>>> Files;
  };
  const TCase Cases[] = {
      {0, {{"A.CBT", Kept[0]}, {"B.CBT", std::nullopt}}}, // a1; B made after the moment
      {1, {{"A.CBT", Kept[1]}, {"B.CBT", std::nullopt}}}, // a2
      {2, {{"B.CBT", std::nullopt}}},                     // A stands as it stood
      {3, {{"B.CBT", Kept[3]}}},                          // b1
  };
  for (const TCase& Case : Cases) {
    // The answer describes the folder just before the save of that moment. At index 1, A.CBT is
    // found in Kept[1], which holds a2, the bytes that a3 replaced.
    const auto Files = FilesAtMoment(Folder, Kept[Case.Moment]);
    ASSERT_TRUE(Files) << Case.Moment;
    std::vector<std::pair<std::string, std::optional<TMoment>>> Found;
    for (const TFileAtMoment& File : *Files)
      Found.emplace_back(File.Name, File.Generation);
    EXPECT_EQ(Found, Case.Files) << Case.Moment;
  }
  // A moment that no save recorded gets no answer at all, which differs from an empty list of
  // files.
  EXPECT_FALSE(FilesAtMoment(Folder, TMoment{Kept[0].Milliseconds - 1}));
}

TEST_F(GenerationsTest, TheLastFiftyMomentsAreKept) {
  Save("A.CBT", "0");
  Save("A.CBT", "1");
  Save("B.CBT", "made"); // a moment that keeps no file
  // These are KeptMoments saves, keeping "1" up to KeptMoments. With the two moments before them
  // there are KeptMoments + 2, so the two oldest must go: the one that kept "0" and the one that
  // made B.CBT.
  for (std::size_t I = 2; I <= KeptMoments + 1; ++I)
    Save("A.CBT", std::to_string(I));
  const std::vector<TMomentRecord> Records = ReadMoments(Folder);
  ASSERT_EQ(Records.size(), KeptMoments);
  EXPECT_EQ(Generation(Records.front().Moment, "A.CBT"), "1");
  EXPECT_EQ(Generation(Records.back().Moment, "A.CBT"), std::to_string(KeptMoments));
  // Counts the folders on disk, as a dropped moment has to be removed and not merely left out of
  // the list.
  EXPECT_EQ(test::FileNames(PathOf("backups")).size(), KeptMoments);
}

TEST_F(GenerationsTest, ABackupsThatIsNoFolderFailsTheSaveAndLeavesTheOldFile) {
  Save("A.CBT", "old");
  // The temporary stream is closed at the end of the statement, so the file is complete before the
  // next save.
  std::ofstream(PathOf("backups")) << "not a folder";
  try {
    Save("A.CBT", "new");
    ADD_FAILURE();
  } catch (const EFCreateError& E) {
    EXPECT_EQ(E.Message(), "ﾌｧｲﾙ " + PathOf("backups") + " を作成できません");
  }
  // The failure has to come before the old file is replaced, or its bytes would be lost without a
  // generation.
  EXPECT_EQ(ReadFileBytes(PathOf("A.CBT")), "old");
  EXPECT_EQ(ReadFileBytes(PathOf("backups")), "not a folder");
  // The failed save leaves no other file lying in the folder either.
  EXPECT_EQ(FileNames(), (TNames{"A.CBT", "backups"}));
}

TEST_F(GenerationsTest, ABackupsThatLinksElsewhereIsNotFollowed) {
  test::TTempFolder Elsewhere("velmora-elsewhere");
  fs::create_directory_symlink(Elsewhere.Path(), PathOf("backups"));
  // Replaces nothing, so it goes through although the link is already there; the save after it has
  // a file to keep and must throw.
  Save("A.CBT", "old");
  EXPECT_THROW(Save("A.CBT", "new"), EFCreateError);
  EXPECT_EQ(ReadFileBytes(PathOf("A.CBT")), "old");
  EXPECT_TRUE(test::FileNames(Elsewhere.Path()).empty());
}

} // namespace
} // namespace velmora::streaming_test
