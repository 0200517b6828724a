/*
 * Exercises the one global Application object: the title derived from the executable's path, the
 * choice of main form, the end of Run and what Dispatch does with an exception. State left in that
 * object would leak from test to test, so the fixture puts the name and title back afterwards.
 * What would reach the screen goes to Desk, whose main-loop callback acts for the user while Run
 * is under way.
 */
#include "test_forms.h"

#include "platform/core/exceptions.h"
#include "platform/ui/application.h"

namespace velmora::ui_test {
namespace {

class ApplicationTest : public UiTest {
protected:
  ~ApplicationTest() override {
    // SavedExeName is read while the fixture is being built, before a test body can change the
    // name.
    Application->SetExeName(SavedExeName);
    // An empty title puts the derived one back in force. Without this the "Velmora" set below
    // would hide the title that a later test expects from the executable's name.
    Application->SetTitle("");
  }
  const std::string SavedExeName = Application->ExeName();
};

TEST_F(ApplicationTest, TheDefaultTitleIsTheExecutablesNameUpToItsFirstDotInLowerCase) {
  // LIBRARY.Tar.gz is cut at its first dot to LIBRARY, then all but the first letter is lowered,
  // giving Library. The directory goes first, so the dot in my.lib cuts nothing.
  const struct {
    const char* ExeName;
    const char* Title;
  } Cases[] = {{"/opt/lib/velmora", "velmora"},
               {"/opt/lib/Velmora.exe", "Velmora"},
               {"/opt/lib/LIBRARY.Tar.gz", "Library"},
               {"/opt/my.lib/Kasidasi", "Kasidasi"},
               {"", ""}};
  for (const auto& Case : Cases) {
    Application->SetExeName(Case.ExeName);
    EXPECT_EQ(Application->Title(), Case.Title) << Case.ExeName;
  }
  Application->SetTitle("Velmora");
  EXPECT_EQ(Application->Title(), "Velmora");
}

TEST_F(ApplicationTest, InitializeTakesTheExecutablesPath) {
  // Emptied first, so that a name found afterwards can only come from Initialize.
  Application->SetExeName("");
  Application->Initialize();
  EXPECT_NE(Application->ExeName().find("ui_tests"), std::string::npos) << Application->ExeName();
  EXPECT_EQ(Application->Title(), "ui_tests");
}

TEST_F(ApplicationTest, RunShowsTheFirstFormAndEndsWhenItClosesFreeingTheForms) {
  // The counter is static and keeps counting across tests, so it starts from zero here.
  TEveryControlForm::Destroyed = 0;
  auto* Main = Application->CreateForm<TEveryControlForm>();
  Application->CreateForm<TEveryControlForm>();
  EXPECT_EQ(Application->MainForm(), Main);
  EXPECT_EQ(Application->Components(1)->Name(), "EveryControlForm_1");
  Desk.OnMainLoop([&](TCustomForm& Shown) {
    EXPECT_EQ(&Shown, Main);
    EXPECT_TRUE(Desk.IsShown(*Main));
    EXPECT_EQ(Main->Events, (std::vector<std::string>{"FormCreate", "FormShow"}));
    Main->Close();
  });
  Application->Run();
  EXPECT_TRUE(Application->Terminated());
  // Only the main form was closed, yet both are destroyed: the application owns them, and Main
  // dangles from here on.
  EXPECT_EQ(TEveryControlForm::Destroyed, 2);
  EXPECT_EQ(Application->MainForm(), nullptr);
  EXPECT_EQ(Application->ComponentCount(), 0);
}

TEST_F(ApplicationTest, TheDispatcherHandsAnEscapedExceptionToTheErrorBox) {
  int Reached = 0;
  const bool Finished = Application->Dispatch([&] {
    throw EConvertError("'abc' は整数ではありません");
    ++Reached;
  });
  EXPECT_FALSE(Finished);
  EXPECT_EQ(Reached, 0);
  EXPECT_EQ(Desk.Texts(TRecordingDesktop::Kind::Error),
            std::vector<std::string>{"'abc' は整数ではありません"});
  // A failed call leaves the dispatcher usable, and an ordinary return gives true.
  EXPECT_TRUE(Application->Dispatch([] {}));
}

} // namespace
} // namespace velmora::ui_test
