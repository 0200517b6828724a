// What the library's saves keep of the files they replace, and that nothing reads it back as data.

#include "persistence/library_files.h"

#include "platform/core/files.h"
#include "platform/streaming/generations.h"
#include "tests/support/library_directory_fixture.h"

namespace velmora {
namespace {

using TNames = std::vector<std::string>;

class SaveGenerationsTest : public LibraryDirectoryTest {
protected:
  std::vector<TMomentRecord> Records() const { return ReadMoments(TFolder(Directory.string())); }
  // The record of new files lies in the moment's folder beside the kept ones; without the erase it
  // would count as a generation in the comparisons.
  TFolderBytes Generations(const TMomentRecord& Record) const {
    TFolderBytes Kept =
        FolderBytes(Directory / BackupsFolderName / MomentFolderName(Record.Moment));
    Kept.erase(NewFilesRecordName);
    return Kept;
  }
};

TEST_F(SaveGenerationsTest, AStackRoomSaveKeepsWhatItReplacesAndRemovesUnderOneMoment) {
  Start();
  AddBook(AddCabinet("Novels"), "Kokoro");
  TCabinet* Renamed = AddCabinet("Poems");
  AddCabinet("Essays");
  Files->SaveStackRoom();
  EXPECT_FALSE(fs::exists(Directory / BackupsFolderName)); // nothing was replaced
  const TDirectoryContents Before = Contents();

  Renamed->SetCabinetName("Verse");
  AddCabinet("Plays");
  Files->SaveStackRoom();
  const std::vector<TMomentRecord> Kept = Records();
  ASSERT_EQ(Kept.size(), 1u);
  // Essays and Novels are kept though their cabinets did not change, as the save replaces their
  // files all the same; Poems is kept because its file is removed after the renaming. Created
  // follows the order of the cabinets, with Verse in the place of Poems and Plays last.
  EXPECT_EQ(Kept[0].Kept, (TNames{"Essays.CBT", "Novels.CBT", "Poems.CBT"}));
  EXPECT_EQ(Kept[0].Created, (TNames{"Verse.CBT", "Plays.CBT"}));
  EXPECT_EQ(Generations(Kept[0]), (TFolderBytes{{"Essays.CBT", Before.at("Essays.CBT")},
                                                {"Novels.CBT", Before.at("Novels.CBT")},
                                                {"Poems.CBT", Before.at("Poems.CBT")}}));
  EXPECT_FALSE(fs::exists(Directory / "Poems.CBT"));
}

TEST_F(SaveGenerationsTest, TheListSavesKeepTheirFormerFileEachUnderAMomentOfItsOwn) {
  SaveLibraryWithOneLending();
  const TDirectoryContents Before = Contents();
  Files->SaveVisitorList();
  Files->SaveLendInfoList();
  const std::vector<TMomentRecord> Kept = Records();
  // The fixture's first saves replaced nothing and so left no record; the two here come from the
  // saves above.
  ASSERT_EQ(Kept.size(), 2u);
  EXPECT_EQ(Generations(Kept[0]),
            (TFolderBytes{{"VisitorList.DFM", Before.at("VisitorList.DFM")}}));
  EXPECT_EQ(Generations(Kept[1]),
            (TFolderBytes{{"LendInfoList.DFM", Before.at("LendInfoList.DFM")}}));
  // The moment gives its folder its name, so two saves in quick succession must still get
  // different ones, or they would share a folder.
  EXPECT_LT(Kept[0].Moment, Kept[1].Moment);
}

// The generations hold cabinet files by their own names: read as data, every cabinet would come
// back once for each save.
TEST_F(SaveGenerationsTest, TheStartUpReadsNothingOfBackups) {
  SaveLibraryWithOneLending();
  Files->SaveStackRoom();
  Files->SaveVisitorList();
  ASSERT_EQ(Records().size(), 2u);
  Start();
  EXPECT_TRUE(Files->FilesNotReadWhole().empty());
  EXPECT_EQ(CabinetNames(), TNames{"Novels"});
  EXPECT_EQ(VisitorNames(), TNames{"Aoki"});
  EXPECT_EQ(OnlyLendInfo()->Book()->BookName(), "Kokoro");
}

TEST_F(SaveGenerationsTest, ASaveThatCannotKeepItsGenerationsFailsAndLeavesEveryFile) {
  SaveLibraryWithOneLending();
  // A file under this name keeps the folder for the generations from being made.
  test::WriteBytes(Directory / BackupsFolderName, "a file, not a folder");
  const TDirectoryContents Before = Contents();
  AddVisitor("Baba");
  AddCabinet("Poems");
  for (void (TLibraryFiles::*Save)() :
       {&TLibraryFiles::SaveStackRoom, &TLibraryFiles::SaveVisitorList,
        &TLibraryFiles::SaveLendInfoList})
    EXPECT_THROW((Files.get()->*Save)(), EFCreateError);
  // Poems.CBT would be a new file with nothing to keep, yet the save must not write it either: it
  // has to fail before its first change.
  EXPECT_EQ(Contents(), Before);
}

} // namespace
} // namespace velmora
