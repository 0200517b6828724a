#include "platform/core/files.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace velmora {
namespace {

TEST(Files, ExtractFilePathKeepsTheLastSlash) {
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
  EXPECT_TRUE(FileExists(Directory + "core_tests"));
}

} // namespace
} // namespace velmora
