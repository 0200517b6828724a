#pragma once

// A library directory of its own for each test, and the program's runs in it.

#include "library/Velmora1.h"
#include "persistence/library_files.h"
#include "platform/core/desktop.h"
#include "tests/support/folder_files.h"
#include "tests/support/library_folder.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace velmora {

using namespace velmora::test;
namespace fs = std::filesystem;
using TDirectoryContents = TFolderBytes;

class LibraryDirectoryTest : public ::testing::Test {
protected:
  void SetUp() override {
    InitializeDataCmpo();
    InitializeVelmora1();
  }
  void TearDown() override {
    FreeLibraryRoot();
    Files.reset();
    FinalizeDataCmpo();
  }

  // One run of the program: whatever the previous run had in memory is gone.
  TLibraryFiles& Start() {
    FreeLibraryRoot();
    Files = std::make_unique<TLibraryFiles>(Directory.string());
    Files->Load();
    return *Files;
  }

  TDirectoryContents Contents() const { return FolderBytes(Directory); }
  std::vector<std::string> FileNames() const { return test::FileNames(Directory); }

  static TLendInfo* OnlyLendInfo() {
    EXPECT_EQ(LibraryRoot->LendInfoList()->ComponentCount(), 1);
    return As<TLendInfo>(LibraryRoot->LendInfoList()->Components(0));
  }

  // A library of one cabinet with one book lent to the one visitor, every file saved.
  void SaveLibraryWithOneLending() {
    Start();
    TBook* Book = AddBook(AddCabinet("Novels"), "Kokoro");
    Lend(Book, AddVisitor("Aoki"));
    Files->SaveStackRoom();
    Files->SaveVisitorList();
    Files->SaveLendInfoList();
  }

  TTempFolder Folder{"velmora-files"};
  const fs::path Directory = Folder.Path();
  std::unique_ptr<TLibraryFiles> Files;
  TRecordingDesktop Recorder;
  TDesktopScope Scope{Recorder};
};

} // namespace velmora
