/*
 * Tests path splitting, file checks and the operations on entries of an opened folder against real
 * files in temporary folders. Files are mostly created with the standard library, so the functions
 * under test meet entries they did not make themselves. The folder operations take a TFolder and a
 * name inside it, and their outcome is checked through listings, entry kinds and stat.
 */
#include "platform/core/exceptions.h"
#include "platform/core/files.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace velmora {
namespace {

TEST(Files, ExtractFilePathKeepsTheLastSlash) {
  // The path runs up to and including the last slash, so path and bare name joined give the input
  // back. Without a slash it is empty, not ".".
  struct Case {
    const char* Name;
    const char* Path;
  } Cases[] = {{"/opt/velmora/Velmora.DFM", "/opt/velmora/"},
               {"/Velmora.DFM", "/"},
               {"dir/", "dir/"},
               {"Velmora.DFM", ""},
               {"", ""},
               {"/data/本棚/書架1.CBT", "/data/本棚/"}};
  for (const Case& C : Cases)
    EXPECT_EQ(ExtractFilePath(C.Name), C.Path) << C.Name;
}

TEST(Files, FileExistsOnlyForFilesThatAreThere) {
  const test::TTempFolder Temp("velmora-files");
  const std::filesystem::path& Folder = Temp.Path();
  // The unnamed stream is closed at the end of the statement, so the file is complete before the
  // checks.
  std::ofstream(Folder / "Velmora.DFM") << "x";
  EXPECT_TRUE(FileExists((Folder / "Velmora.DFM").string()));
  EXPECT_FALSE(FileExists((Folder / "VisitorList.DFM").string()));
  EXPECT_FALSE(FileExists(Folder.string()));
  EXPECT_FALSE(FileExists(""));
}

TEST(Files, ExecutableDirectoryHoldsTheRunningProgram) {
  std::string Directory = ExecutableDirectory();
  ASSERT_FALSE(Directory.empty());
  EXPECT_EQ(Directory.front(), '/');
  EXPECT_EQ(Directory.back(), '/');
  // The name is that of the test program itself, so renaming the program breaks this check. The
  // trailing slash lets a name be appended directly.
  EXPECT_TRUE(FileExists(Directory + "core_tests"));
}

// The copy a generation falls back to where no link can be made.
TEST(Files, CopyIntoFolderWritesTheWholeFileWithItsPermissionsAndLeavesNoTemporary) {
  const test::TTempFolder Temp("velmora-files");
  std::filesystem::create_directory(Temp.Path() / "kept");
  const std::string Bytes(200 * 1024, 'x'); // more than one piece of the copy
  std::ofstream(Temp.Path() / "A.CBT") << Bytes;
  ::chmod(Temp.PathOf("A.CBT").c_str(), 0640);
  const TFolder Folder(Temp.Path().string());
  const TFolder Kept = OpenFolderIn(Folder, "kept");
  CopyIntoFolder(Folder, "A.CBT", Kept, "A.CBT");
  // The exact listing would show a leftover temporary as a second entry.
  EXPECT_EQ(FolderEntries(Kept), std::vector<std::string>{"A.CBT"});
  std::ifstream Copy(Temp.Path() / "kept" / "A.CBT", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(Copy), {}), Bytes);
  struct stat Status;
  ASSERT_EQ(::stat(Temp.PathOf("kept/A.CBT").c_str(), &Status), 0);
  // The mask drops the file type bits that st_mode also carries. Under the common umask 022 a new
  // file would not come out as 0640, so the mode has to be copied.
  EXPECT_EQ(Status.st_mode & 0777, 0640u);

  EXPECT_THROW(CopyIntoFolder(Folder, "Missing.CBT", Kept, "Missing.CBT"), EFOpenError);
  EXPECT_THROW(CopyIntoFolder(Folder, "kept", Kept, "kept"), EFOpenError); // no ordinary file
  // Neither failed copy may leave an empty or partial entry in the target.
  EXPECT_EQ(FolderEntries(Kept), std::vector<std::string>{"A.CBT"});
}

TEST(Files, FoldersInAHeldFolderAreMadeOpenedAndRemovedWithTheirFiles) {
  const test::TTempFolder Temp("velmora-files");
  const TFolder Folder(Temp.Path().string());
  EXPECT_EQ(EntryKindInFolder(Folder, "inner"), TEntryKind::None);
  EXPECT_TRUE(MakeFolderIn(Folder, "inner"));
  EXPECT_FALSE(MakeFolderIn(Folder, "inner"));
  EXPECT_EQ(EntryKindInFolder(Folder, "inner"), TEntryKind::Folder);
  std::ofstream(Temp.Path() / "inner" / "A.CBT") << "a";
  // The same file now has a second name outside "inner", which is why B.CBT survives the removal
  // of that folder below.
  EXPECT_EQ(LinkIntoFolder(OpenFolderIn(Folder, "inner"), "A.CBT", Folder, "B.CBT"),
            TLinkResult::Linked);
  EXPECT_EQ(EntryKindInFolder(Folder, "B.CBT"), TEntryKind::File);
  EXPECT_THROW(LinkIntoFolder(Folder, "B.CBT", Folder, "B.CBT"), EFCreateError); // taken
  EXPECT_THROW(OpenFolderIn(Folder, "B.CBT"), EFOpenError);

  // The folder still holds A.CBT, so this removes its contents as well, which a plain rmdir would
  // refuse.
  EXPECT_TRUE(RemoveFolderIn(Folder, "inner"));
  EXPECT_EQ(EntryKindInFolder(Folder, "inner"), TEntryKind::None);
  // The result tells whether the name is free of a folder to remove: an absent one counts as
  // success, a file in its place does not.
  EXPECT_TRUE(RemoveFolderIn(Folder, "inner"));  // gone already
  EXPECT_FALSE(RemoveFolderIn(Folder, "B.CBT")); // no folder: left as it is
  EXPECT_EQ(EntryKindInFolder(Folder, "B.CBT"), TEntryKind::File);
}

} // namespace
} // namespace velmora
