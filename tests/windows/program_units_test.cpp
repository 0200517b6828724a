// The program's start-up: the units it sets up before the first window opens.

#include "library/Velmora1.h"
#include "platform/core/convert.h"
#include "platform/ui/scripted_desktop.h"
#include "tests/support/generated_locale.h"
#include "windows/Unit3_1.h"
#include "windows/program_units.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// Without the locale read at start-up a German user would see "5/3/50".
TEST(ProgramUnits, StartUpReadsTheUsersLocaleBeforeAnEditorShowsADate) {
  test::TGeneratedLocale German("de_DE", "%d.%m.%Y", ",");
  ASSERT_TRUE(German.Chosen());
  const TFormatSettings Saved = FormatSettings();
  InitializeProgramUnits();
  {
    TScriptedDesktop Desk([](const std::string& Failure) { ADD_FAILURE() << Failure; });
    TOwned<TVisitor> Visitor(new TVisitor(nullptr));
    Visitor->SetBirthDate(EncodeDate(1950, 5, 3));
    Desk.OnModal<TForm3_1>([](TForm3_1& Editor) {
      EXPECT_EQ(Editor.Edit5->Text(), "03.05.1950");
      Editor.Edit5->SetText("4.5.1950");
      Editor.OKBtn->Click();
    });
    TOwned<TForm3_1> Editor(new TForm3_1(nullptr));
    Editor->SetVisitor(Visitor.get());
    EXPECT_EQ(Editor->ShowModal(), mrOk);
    EXPECT_EQ(Visitor->BirthDate(), EncodeDate(1950, 5, 4));
  }
  FinalizeProgramUnits();
  FormatSettings() = Saved;
}

} // namespace
} // namespace velmora
