#pragma once

// The program's start-up in a library folder of its own for each test: the units' start-up, a
// scripted desktop in place of the screen, and the executable's path inside the folder.

#include "library/Velmora1.h"
#include "persistence/library_files.h"
#include "platform/classes/object.h"
#include "platform/ui/application.h"
#include "platform/ui/scripted_desktop.h"
#include "tests/support/folder_files.h"
#include "tests/support/library_folder.h"
#include "tests/support/temp_folder.h"
#include "windows/Unit1.h"
#include "windows/program_units.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>

namespace velmora {

using namespace velmora::test;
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
    Application->SetExeName((Folder / "Velmora").string());
  }
  void TearDown() override {
    // A test that started the program without running it leaves its forms to the application.
    while (Application->ComponentCount() > 0)
      Free(Application->Components(Application->ComponentCount() - 1));
    FreeLibraryRoot();
    FinalizeProgramUnits();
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
  void SaveLibrary(const std::function<void()>& Build) const { test::SaveLibrary(Folder, Build); }

  TFolderContents Contents() const {
    TFolderContents Found;
    for (const fs::directory_entry& Entry : fs::directory_iterator(Folder))
      Found[Entry.path().filename().string()] = {Entry.is_regular_file() ? ReadBytes(Entry.path())
                                                                         : "<directory>",
                                                 Entry.last_write_time()};
    return Found;
  }

  TTempFolder Temp{"velmora-unit1"};
  const fs::path Folder = Temp.Path();
  TScriptedDesktop Desk{[](const std::string& Failure) { ADD_FAILURE() << Failure; }};
};

} // namespace velmora
