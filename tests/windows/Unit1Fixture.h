#pragma once

// The program's start-up in a library folder of its own for each test: the units' start-up, a
// scripted desktop in place of the screen, and the executable's path inside the folder.

#include "library/Velmora1.h"
#include "persistence/library_files.h"
#include "platform/classes/object.h"
#include "platform/ui/application.h"
#include "platform/ui/scripted_desktop.h"
#include "windows/Unit1.h"
#include "windows/program_units.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <utility>

namespace velmora {

namespace fs = std::filesystem;

// What the folder holds: file name -> bytes and time of last change, so that a file written
// again with the same bytes still shows.
struct TFileState {
  std::string Bytes;
  fs::file_time_type Changed;
  bool operator==(const TFileState&) const = default;
};
using TFolderContents = std::map<std::string, TFileState>;

class Unit1Test : public ::testing::Test {
protected:
  void SetUp() override {
    InitializeProgramUnits();
    std::string Template = (fs::temp_directory_path() / "velmora-unit1-XXXXXX").string();
    ASSERT_NE(::mkdtemp(Template.data()), nullptr);
    Folder = Template;
    Application->SetExeName((Folder / "velmora").string());
  }
  void TearDown() override {
    // A test that started the program without running it leaves its forms to the application.
    while (Application->ComponentCount() > 0)
      Free(Application->Components(Application->ComponentCount() - 1));
    FreeLibraryRoot();
    FinalizeProgramUnits();
    fs::remove_all(Folder);
  }

  // One start of the program up to the main loop: the main window created as the entry routine
  // creates it.
  TForm1* Start() {
    Desk.Clear();
    return Application->CreateForm<TForm1>();
  }
  // The main loop plays Script with the main window shown, then closes the main window; the
  // application frees it.
  void RunAndClose(std::function<void(TForm1&)> Script = {}) {
    Desk.OnMainLoop([Script = std::move(Script)](TCustomForm& Form) {
      if (Script)
        Script(static_cast<TForm1&>(Form));
      Form.Close();
    });
    Application->Run();
  }
  // Start, main loop, close: one whole run of the program.
  void RunProgram(std::function<void(TForm1&)> Script = {}) {
    Start();
    RunAndClose(std::move(Script));
  }

  // The data files an earlier run left: Build fills the library of a fresh start, then every
  // window's Save writes its file.
  void SaveLibrary(const std::function<void()>& Build) {
    TLibraryFiles Files(Folder.string());
    Files.Load();
    Build();
    Files.SaveStackRoom();
    Files.SaveVisitorList();
    Files.SaveLendInfoList();
    FreeLibraryRoot();
  }
  static TCabinet* AddCabinet(const std::string& CabinetName) {
    TCabinet* Cabinet = new TCabinet(LibraryRoot->StackRoom());
    Cabinet->SetCabinetName(CabinetName);
    return Cabinet;
  }
  static TBook* AddBook(TCabinet* Cabinet, const std::string& BookName) {
    TBook* Book = new TBook(Cabinet);
    Book->SetBookName(BookName);
    return Book;
  }
  static TVisitor* AddVisitor(const std::string& VisitorName) {
    TVisitor* Visitor = new TVisitor(LibraryRoot->VisitorList());
    Visitor->SetVisitorName(VisitorName);
    return Visitor;
  }
  static void Lend(TBook* Book, TVisitor* Visitor) {
    TLendInfo* Info = new TLendInfo(LibraryRoot->LendInfoList());
    Info->SetBook(Book);
    Info->SetVisitor(Visitor);
  }
  static std::vector<std::string> CabinetNames() {
    std::vector<std::string> Names;
    for (int I = 0; I < LibraryRoot->StackRoom()->ComponentCount(); ++I)
      Names.push_back(As<TCabinet>(LibraryRoot->StackRoom()->Components(I))->CabinetName());
    return Names;
  }

  static std::string ReadBytes(const fs::path& Path) {
    std::ifstream File(Path, std::ios::binary);
    return {std::istreambuf_iterator<char>(File), {}};
  }
  static void WriteBytes(const fs::path& Path, const std::string& Bytes) {
    std::ofstream(Path, std::ios::binary) << Bytes;
  }
  TFolderContents Contents() const {
    TFolderContents Found;
    for (const fs::directory_entry& Entry : fs::directory_iterator(Folder))
      Found[Entry.path().filename().string()] = {Entry.is_regular_file() ? ReadBytes(Entry.path())
                                                                         : "<directory>",
                                                 Entry.last_write_time()};
    return Found;
  }

  fs::path Folder;
  TScriptedDesktop Desk{[](const std::string& Failure) { ADD_FAILURE() << Failure; }};
};

} // namespace velmora
