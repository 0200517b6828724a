/*
 * Checks the scripted desktop itself: the failures it reports when scripts and modal runs do not
 * match up, and which script a run takes. The first test nests a second desktop that collects
 * failures as texts, since those of the fixture's own Desk would fail the test.
 */
#include "test_forms.h"

namespace velmora::ui_test {
namespace {

using ScriptedDesktopTest = UiTest;

// A script that forgets to end the run, a run without a script and a script that never ran
// are reported as failures, and the run ends with mrCancel rather than hanging.
TEST_F(ScriptedDesktopTest, AForgottenEndOrAMissingScriptFailsClearly) {
  TOwned<TEveryControlForm> Form(new TEveryControlForm(nullptr));
  std::vector<std::string> Failures;
  {
    // While it lives, this desktop takes the place of Desk for modal runs; the checks after the
    // block show Desk installed again.
    TScriptedDesktop Inner([&](const std::string& Failure) { Failures.push_back(Failure); });
    Inner.OnModal<TEveryControlForm>([](TEveryControlForm& F) { F.Edit1->SetText("x"); });
    EXPECT_EQ(Form->ShowModal(), mrCancel);
    EXPECT_EQ(Form->ShowModal(), mrCancel);
    // No TOddForm is shown, so this script is left over and is reported when Inner is destroyed at
    // the end of the block.
    Inner.OnModal<TOddForm>([](TOddForm& F) { F.Close(); });
  }
  ASSERT_EQ(Failures.size(), 3u);
  EXPECT_EQ(Failures[0], "the script for the modal run of TEveryControlForm returned without "
                         "setting a modal result or closing the form");
  EXPECT_EQ(Failures[1], "a modal run of TEveryControlForm has no script");
  EXPECT_EQ(Failures[2], "the script for a modal run of TOddForm never ran");
  EXPECT_FALSE(Form->Visible());
  EXPECT_EQ(&Screen(), static_cast<TScreen*>(&Desk));
  EXPECT_EQ(&Desktop(), static_cast<TDesktop*>(&Desk));
}

TEST_F(ScriptedDesktopTest, ClassScriptsGoBeforeOrderedOnesAndPlayInTheirOrder) {
  TOwned<TEveryControlForm> Form(new TEveryControlForm(nullptr));
  TOddForm* Odd = new TOddForm(Form.get());
  std::vector<std::string> Played;
  Desk.OnNextModal([&](TCustomForm& F) {
    Played.push_back("next " + std::string(F.ClassName()));
    F.Close();
  });
  Desk.OnModal<TEveryControlForm>([&](TEveryControlForm& F) {
    Played.push_back("class 1");
    F.Close();
  });
  Desk.OnModal<TEveryControlForm>([&](TEveryControlForm& F) {
    Played.push_back("class 2");
    F.Close();
  });
  // The first run takes class 1 although the ordered script was queued earlier. Odd has no class
  // script and gets the ordered one, which leaves class 2 for the last run.
  Form->ShowModal();
  Odd->ShowModal();
  Form->ShowModal();
  EXPECT_EQ(Played, (std::vector<std::string>{"class 1", "next TOddForm", "class 2"}));
}

} // namespace
} // namespace velmora::ui_test
