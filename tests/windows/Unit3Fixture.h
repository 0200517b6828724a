#pragma once

// A library folder of its own for each visitor-window test, opened as the program opens it,
// with the scripted user standing in for the screen.

#include "library/Velmora1.h"
#include "persistence/library_files.h"
#include "persistence/program_files.h"
#include "platform/core/convert.h"
#include "platform/ui/scripted_desktop.h"
#include "windows/Unit3.h"
#include "windows/Unit3_1.h"
#include "windows/program_units.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace velmora {

class VisitorWindowFixture : public ::testing::Test {
protected:
  using Kind = TRecordingDesktop::Kind;

  void SetUp() override {
    InitializeProgramUnits();
    SavedSettings = FormatSettings();
    FormatSettings() = TFormatSettings{};
    std::string Template =
        (std::filesystem::temp_directory_path() / "velmora-unit3-XXXXXX").string();
    ASSERT_NE(::mkdtemp(Template.data()), nullptr);
    Directory = Template;
    Start();
  }
  void TearDown() override {
    SetProgramFiles(nullptr);
    FreeLibraryRoot();
    FinalizeProgramUnits();
    FormatSettings() = SavedSettings;
    std::filesystem::remove_all(Directory);
  }

  // One start of the program in the folder: what the previous one had in memory is gone.
  void Start() {
    SetProgramFiles(nullptr);
    FreeLibraryRoot();
    Files.reset();
    Files = std::make_unique<TLibraryFiles>(Directory.string());
    Files->Load();
    SetProgramFiles(Files.get());
  }

  // Opens the visitor list window modally, as the main window does, with Script as the user.
  TModalResult OpenVisitors(std::function<void(TForm3&)> Script) {
    Desk.OnModal<TForm3>(std::move(Script));
    TOwned<TForm3> Form(new TForm3(nullptr));
    return Form->ShowModal();
  }
  // The user's part in the next visitor editor.
  void InEditor(std::function<void(TForm3_1&)> Script) {
    Desk.OnModal<TForm3_1>(std::move(Script));
  }

  static TVisitorList* Visitors() { return LibraryRoot->VisitorList(); }
  static TVisitor* AddVisitor(const std::string& Name, const std::string& Address = "") {
    TVisitor* Visitor = new TVisitor(Visitors());
    Visitor->SetVisitorName(Name);
    Visitor->SetAddress(Address);
    return Visitor;
  }
  static TVisitor* VisitorAt(int Index) { return As<TVisitor>(Visitors()->Components(Index)); }
  static std::vector<std::string> VisitorNames() {
    std::vector<std::string> Names;
    for (int I = 0; I < Visitors()->ComponentCount(); ++I)
      Names.push_back(VisitorAt(I)->VisitorName());
    return Names;
  }
  // The grid's rows, each as "column 0|column 1".
  static std::vector<std::string> GridRows(const TForm3& Form) {
    std::vector<std::string> Rows;
    const TStringGrid& Grid = *Form.StringGrid1;
    for (int R = 0; R < Grid.RowCount(); ++R)
      Rows.push_back(Grid.Cells(0, R) + "|" + Grid.Cells(1, R));
    return Rows;
  }
  std::vector<std::string> Errors() const { return Desk.Texts(Kind::Error); }
  std::vector<std::string> Messages() const { return Desk.Texts(Kind::Message); }

  TScriptedDesktop Desk{[](const std::string& Failure) { ADD_FAILURE() << Failure; }};
  std::filesystem::path Directory;
  std::unique_ptr<TLibraryFiles> Files;
  TFormatSettings SavedSettings;
};

} // namespace velmora
