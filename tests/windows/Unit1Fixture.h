#pragma once

// The program's start-up in a library folder of its own for each test: the units' start-up, a
// scripted desktop in place of the screen, and the executable's path inside the folder.

#include "framework/DataCmpo.h"
#include "library/Velmora1.h"
#include "platform/ui/application.h"
#include "platform/ui/scripted_desktop.h"
#include "windows/Unit1.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace velmora {

namespace fs = std::filesystem;
using TFolderContents = std::map<std::string, std::string>; // file name -> bytes

class Unit1Test : public ::testing::Test {
protected:
  void SetUp() override {
    InitializeDataCmpo();
    InitializeVelmora1();
    RegisterUnit1Classes();
    std::string Template = (fs::temp_directory_path() / "velmora-unit1-XXXXXX").string();
    ASSERT_NE(::mkdtemp(Template.data()), nullptr);
    Folder = Template;
    Application->SetExeName((Folder / "velmora").string());
  }
  void TearDown() override {
    FreeLibraryRoot();
    FinalizeDataCmpo();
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
      Found[Entry.path().filename().string()] = ReadBytes(Entry.path());
    return Found;
  }

  fs::path Folder;
  TScriptedDesktop Desk{[](const std::string& Failure) { ADD_FAILURE() << Failure; }};
};

} // namespace velmora
