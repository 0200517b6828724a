/*
 * Gives each test a temporary directory and plays the program's runs in it, one after another in
 * the same process. Start drops the library root, then builds and loads a new TLibraryFiles, so a
 * later run sees only what reached the disk. The static helpers add to or read the global
 * LibraryRoot, so they need a Start before them and no FreeLibraryRoot in between. What a test
 * adds stays in memory until the Save calls on Files write it out.
 */
#pragma once

// A library directory of its own for each test, and the program's runs in it.

#include "library/Velmora1.h"
#include "persistence/library_files.h"
#include "platform/core/desktop.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace velmora {

namespace fs = std::filesystem;
using TDirectoryContents = std::map<std::string, std::string>; // file name -> bytes

inline std::string ReadBytes(const fs::path& Path) {
  std::ifstream File(Path, std::ios::binary);
  // A file that cannot be opened gives an empty string, the same as an empty file.
  return {std::istreambuf_iterator<char>(File), {}};
}

inline void WriteBytes(const fs::path& Path, const std::string& Bytes) {
  std::ofstream(Path, std::ios::binary) << Bytes;
}

class LibraryDirectoryTest : public ::testing::Test {
protected:
  void SetUp() override {
    InitializeDataCmpo();
    InitializeVelmora1();
    std::string Template = (fs::temp_directory_path() / "velmora-files-XXXXXX").string();
    // mkdtemp writes the chosen name over the six X's, so it needs the string's own buffer;
    // Directory is set only once that has succeeded.
    ASSERT_NE(::mkdtemp(Template.data()), nullptr);
    Directory = Template;
  }
  void TearDown() override {
    FreeLibraryRoot();
    FinalizeDataCmpo();
    fs::remove_all(Directory);
  }

  // One run of the program: whatever the previous run had in memory is gone.
  TLibraryFiles& Start() {
    FreeLibraryRoot();
    Files = std::make_unique<TLibraryFiles>(Directory.string());
    Files->Load();
    return *Files;
  }

  TDirectoryContents Contents() const {
    TDirectoryContents Found;
    // Only the top level is listed: a subfolder counts by its name, whatever it holds.
    for (const fs::directory_entry& Entry : fs::directory_iterator(Directory))
      Found[Entry.path().filename().string()] =
          Entry.is_regular_file() ? ReadBytes(Entry.path()) : "<directory>";
    return Found;
  }
  std::vector<std::string> FileNames() const {
    std::vector<std::string> Names;
    for (const auto& [Name, Bytes] : Contents())
      Names.push_back(Name);
    return Names;
  }

  static TCabinet* AddCabinet(const std::string& Name) {
    TCabinet* Cabinet = new TCabinet(LibraryRoot->StackRoom());
    Cabinet->SetCabinetName(Name);
    return Cabinet;
  }
  static TBook* AddBook(TCabinet* Cabinet, const std::string& Title) {
    TBook* Book = new TBook(Cabinet);
    Book->SetBookName(Title);
    return Book;
  }
  static TVisitor* AddVisitor(const std::string& Name) {
    TVisitor* Visitor = new TVisitor(LibraryRoot->VisitorList());
    Visitor->SetVisitorName(Name);
    return Visitor;
  }
  static TLendInfo* Lend(TBook* Book, TVisitor* Visitor) {
    TLendInfo* Info = new TLendInfo(LibraryRoot->LendInfoList());
    Info->SetBook(Book);
    Info->SetVisitor(Visitor);
    return Info;
  }
  static std::vector<std::string> CabinetNames() {
    std::vector<std::string> Names;
    for (int I = 0; I < LibraryRoot->StackRoom()->ComponentCount(); ++I)
      Names.push_back(As<TCabinet>(LibraryRoot->StackRoom()->Components(I))->CabinetName());
    return Names;
  }
  static TLendInfo* OnlyLendInfo() {
    // EXPECT records a wrong count and goes on; ASSERT cannot be used in a function that returns a
    // value.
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

  fs::path Directory;
  std::unique_ptr<TLibraryFiles> Files;
  TRecordingDesktop Recorder;
  // Declared after Recorder, so the scope is built on a live recorder and ends before it.
  TDesktopScope Scope{Recorder};
};

} // namespace velmora
