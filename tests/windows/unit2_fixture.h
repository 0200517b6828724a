#pragma once

// A library folder of its own for each stack-room test, opened as the program opens it, with
// the scripted user standing in for the screen.

#include "grid_rows.h"
#include "library/Velmora1.h"
#include "persistence/library_files.h"
#include "persistence/program_files.h"
#include "platform/core/convert.h"
#include "platform/ui/scripted_desktop.h"
#include "platform/ui/ui_classes.h"
#include "tests/support/library_folder.h"
#include "tests/support/text_lines.h"
#include "windows/Unit2.h"
#include "windows/Unit2_1.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace velmora {

using namespace velmora::test;
using Texts = std::vector<std::string>;

class StackRoomFixture : public ::testing::Test {
protected:
  using Kind = TRecordingDesktop::Kind;

  void SetUp() override {
    InitializeDataCmpo();
    InitializeVelmora1();
    RegisterUiClasses();
    RegisterUnit2Classes();
    SavedSettings = FormatSettings();
    FormatSettings() = TFormatSettings{};
    Library.Start();
  }
  void TearDown() override {
    // Reading the forms and the data files warned of nothing.
    EXPECT_TRUE(Desk.Texts(Kind::Dialog).empty());
    Library.Stop();
    FinalizeDataCmpo();
    FormatSettings() = SavedSettings;
  }

  // Opens the stack-room window modally, as the main window does, with Script as the user.
  TModalResult OpenStackRoom(std::function<void(TForm2&)> Script) {
    Desk.OnModal<TForm2>(std::move(Script));
    TOwned<TForm2> Form(new TForm2(nullptr));
    return Form->ShowModal();
  }
  // The user's part in the next book editor.
  void InEditor(std::function<void(TForm2_1&)> Script) {
    Desk.OnModal<TForm2_1>(std::move(Script));
  }

  // Lends Book to a visitor of its own.
  static TLendInfo* Lend(TBook* Book) {
    return test::Lend(Book, new TVisitor(LibraryRoot->VisitorList()));
  }
  static TStackRoom* Room() { return LibraryRoot->StackRoom(); }
  static TCabinet* CabinetAt(int Index) { return As<TCabinet>(Room()->Components(Index)); }
  static std::vector<std::string> ListLines(const TForm2& Form) {
    return Lines(*Form.CabinetListBox->Items());
  }
  static std::vector<std::string> GridRows(const TForm2& Form) {
    return test::GridRows(*Form.StringGrid1);
  }
  std::vector<std::string> Errors() const { return Desk.Texts(Kind::Error); }
  std::vector<std::string> Messages() const { return Desk.Texts(Kind::Message); }
  bool FileThere(const std::string& Name) const {
    return std::filesystem::exists(Library.Path() / Name);
  }

  TScriptedDesktop Desk{[](const std::string& Failure) { ADD_FAILURE() << Failure; }};
  TLibraryFolder Library{"velmora-unit2"};
  TFormatSettings SavedSettings;
};

} // namespace velmora
