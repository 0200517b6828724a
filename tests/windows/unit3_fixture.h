#pragma once

// A library folder of its own for each visitor-window test, opened as the program opens it,
// with the scripted user standing in for the screen.

#include "grid_rows.h"
#include "library/Velmora1.h"
#include "persistence/library_files.h"
#include "persistence/program_files.h"
#include "platform/core/convert.h"
#include "platform/ui/scripted_desktop.h"
#include "tests/support/library_folder.h"
#include "tests/support/program_units.h"
#include "windows/Unit3.h"
#include "windows/Unit3_1.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace velmora {

using namespace velmora::test;

class VisitorWindowFixture : public ::testing::Test {
protected:
  using Kind = TRecordingDesktop::Kind;

  void SetUp() override { Library.Start(); }
  void TearDown() override { Library.Stop(); }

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
  static TVisitor* VisitorAt(int Index) { return As<TVisitor>(Visitors()->Components(Index)); }
  static std::vector<std::string> GridRows(const TForm3& Form) {
    return test::GridRows(*Form.StringGrid1);
  }
  std::vector<std::string> Errors() const { return Desk.Texts(Kind::Error); }
  std::vector<std::string> Messages() const { return Desk.Texts(Kind::Message); }

  TScriptedDesktop Desk{[](const std::string& Failure) { ADD_FAILURE() << Failure; }};
  TProgramUnits Units; // first made, last gone
  TLibraryFolder Library{"velmora-unit3"};
};

} // namespace velmora
