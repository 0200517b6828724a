#pragma once

// A library folder of its own for each stack-room test, opened as the program opens it, with
// the scripted user standing in for the screen.

#include "library/Velmora1.h"
#include "persistence/library_files.h"
#include "persistence/program_files.h"
#include "platform/core/convert.h"
#include "platform/ui/scripted_desktop.h"
#include "platform/ui/ui_classes.h"
#include "windows/Unit2.h"
#include "windows/Unit2_1.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace velmora {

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
    std::string Template =
        (std::filesystem::temp_directory_path() / "velmora-unit2-XXXXXX").string();
    ASSERT_NE(::mkdtemp(Template.data()), nullptr);
    Directory = Template;
    Start();
  }
  void TearDown() override {
    // Reading the forms and the data files warned of nothing.
    EXPECT_TRUE(Desk.Texts(Kind::Dialog).empty());
    SetProgramFiles(nullptr);
    FreeLibraryRoot();
    Files.reset();
    FinalizeDataCmpo();
    FormatSettings() = SavedSettings;
    std::filesystem::remove_all(Directory);
  }

  // One start of the program in the folder: what the previous one had in memory is gone.
  void Start() {
    SetProgramFiles(nullptr);
    FreeLibraryRoot();
    // The old run lets the folder go before the new one takes it.
    Files.reset();
    Files = std::make_unique<TLibraryFiles>(Directory.string());
    Files->Load();
    SetProgramFiles(Files.get());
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

  static TCabinet* AddCabinet(const std::string& Name) {
    TCabinet* Cabinet = new TCabinet(LibraryRoot->StackRoom());
    Cabinet->SetCabinetName(Name);
    return Cabinet;
  }
  static TBook* AddBook(TCabinet* Cabinet, const std::string& Title,
                        const std::string& Auther = "") {
    TBook* Book = new TBook(Cabinet);
    Book->SetBookName(Title);
    Book->SetAuther(Auther);
    return Book;
  }
  static TLendInfo* Lend(TBook* Book) {
    TVisitor* Visitor = new TVisitor(LibraryRoot->VisitorList());
    TLendInfo* Info = new TLendInfo(LibraryRoot->LendInfoList());
    Info->SetBook(Book);
    Info->SetVisitor(Visitor);
    return Info;
  }
  static TStackRoom* Room() { return LibraryRoot->StackRoom(); }
  static TCabinet* CabinetAt(int Index) { return As<TCabinet>(Room()->Components(Index)); }
  static std::vector<std::string> CabinetNames() {
    std::vector<std::string> Names;
    for (int I = 0; I < Room()->ComponentCount(); ++I)
      Names.push_back(CabinetAt(I)->CabinetName());
    return Names;
  }
  static std::vector<std::string> BookNames(const TCabinet* Cabinet) {
    std::vector<std::string> Names;
    for (int I = 0; I < Cabinet->ComponentCount(); ++I)
      Names.push_back(As<TBook>(Cabinet->Components(I))->BookName());
    return Names;
  }
  static std::vector<std::string> ListLines(const TForm2& Form) {
    std::vector<std::string> Lines;
    for (int I = 0; I < Form.CabinetListBox->Items()->Count(); ++I)
      Lines.push_back(Form.CabinetListBox->Items()->Strings(I));
    return Lines;
  }
  // The grid's rows, each as "column 0|column 1".
  static std::vector<std::string> GridRows(const TForm2& Form) {
    std::vector<std::string> Rows;
    const TStringGrid& Grid = *Form.StringGrid1;
    for (int R = 0; R < Grid.RowCount(); ++R)
      Rows.push_back(Grid.Cells(0, R) + "|" + Grid.Cells(1, R));
    return Rows;
  }
  std::vector<std::string> Errors() const { return Desk.Texts(Kind::Error); }
  std::vector<std::string> Messages() const { return Desk.Texts(Kind::Message); }
  bool FileThere(const std::string& Name) const {
    return std::filesystem::exists(Directory / Name);
  }

  TScriptedDesktop Desk{[](const std::string& Failure) { ADD_FAILURE() << Failure; }};
  std::filesystem::path Directory;
  std::unique_ptr<TLibraryFiles> Files;
  TFormatSettings SavedSettings;
};

} // namespace velmora
