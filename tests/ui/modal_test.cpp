/*
 * Runs TEveryControlForm modally under the scripted desktop and checks how a run ends and what it
 * leaves behind. A test first queues a script on Desk, then calls ShowModal, which plays the
 * script with the shown form and returns the result the script brought about. Scripts therefore
 * have to be queued before the run they belong to. Repeated, nested and refused runs are covered
 * too, as are handlers that throw.
 */
#include "test_forms.h"

#include "platform/core/exceptions.h"

#include <functional>

namespace velmora::ui_test {
namespace {

using ModalTest = UiTest;

struct TModalCase {
  const char* Name;
  std::function<void(TEveryControlForm&)> Script;
  TModalResult Expected;
  std::vector<std::string> Events; // after FormCreate and FormShow
};

TEST_F(ModalTest, TheScriptEndsTheModalRunWithTheResultItGave) {
  const TModalCase Cases[] = {
      {"OK button's modal result",
       [](TEveryControlForm& F) { F.OKBtn->Click(); },
       mrOk,
       {"OKBtnClick"}},
      {"Cancel button", [](TEveryControlForm& F) { F.CancelBtn->Click(); }, mrCancel, {}},
      {"Esc clicks the Cancel button",
       [](TEveryControlForm& F) { F.UserPressEsc(); },
       mrCancel,
       {}},
      {"Enter clicks the Default button",
       [](TEveryControlForm& F) { F.UserPressEnter(); },
       mrOk,
       {"OKBtnClick"}},
      {"close box", [](TEveryControlForm& F) { F.Close(); }, mrCancel, {}},
      {"result set by the program",
       [](TEveryControlForm& F) { F.SetModalResult(mrYes); },
       mrYes,
       {}},
      {"disabled Cancel button leaves Esc to nothing",
       [](TEveryControlForm& F) {
         // With the Cancel button disabled Esc leaves the result at mrNone, so the script still
         // has to click OK to end the run.
         F.CancelBtn->SetEnabled(false);
         F.UserPressEsc();
         EXPECT_EQ(F.ModalResult(), mrNone);
         F.OKBtn->Click();
       },
       mrOk,
       {"OKBtnClick"}},
  };
  for (const TModalCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    // A fresh form for each case, because the recorded events and a disabled button would
    // otherwise carry over.
    TOwned<TEveryControlForm> Form(new TEveryControlForm(nullptr));
    // The script captures Case by reference, which holds because ShowModal plays it within the
    // same pass of the loop.
    Desk.OnModal<TEveryControlForm>([&](TEveryControlForm& F) {
      EXPECT_TRUE(Desk.IsShown(F));
      EXPECT_TRUE(F.Modal());
      Case.Script(F);
    });
    EXPECT_EQ(Form->ShowModal(), Case.Expected);
    std::vector<std::string> Expected{"FormCreate", "FormShow"};
    Expected.insert(Expected.end(), Case.Events.begin(), Case.Events.end());
    EXPECT_EQ(Form->Events, Expected);
    EXPECT_FALSE(Form->Visible());
    EXPECT_FALSE(Form->Modal());
    EXPECT_FALSE(Desk.IsShown(*Form));
  }
}

TEST_F(ModalTest, AFormRunsModallyAgainAfterItsRunEnded) {
  TOwned<TEveryControlForm> Form(new TEveryControlForm(nullptr));
  Desk.OnModal<TEveryControlForm>([](TEveryControlForm& F) { F.OKBtn->Click(); });
  Desk.OnModal<TEveryControlForm>([](TEveryControlForm& F) {
    // The mrOk of the first run is gone when the second begins; if it stayed, the second run would
    // start with a result already set.
    EXPECT_EQ(F.ModalResult(), mrNone);
    F.Close();
  });
  EXPECT_EQ(Form->ShowModal(), mrOk);
  EXPECT_EQ(Form->ShowModal(), mrCancel);
  EXPECT_EQ(Desk.ModalRuns(), (std::vector<std::string>{"TEveryControlForm", "TEveryControlForm"}));
}

TEST_F(ModalTest, ShowingAFormModallyWhileItIsShownIsRefused) {
  TOwned<TEveryControlForm> Form(new TEveryControlForm(nullptr));
  Desk.OnModal<TEveryControlForm>([](TEveryControlForm& F) {
    // The refused call does not disturb the run in progress, which still ends through Close with
    // mrCancel.
    EXPECT_THROW(F.ShowModal(), EInvalidOperation);
    F.Close();
  });
  EXPECT_EQ(Form->ShowModal(), mrCancel);
}

TEST_F(ModalTest, ModalRunsNestAndEachPlaysItsOwnScript) {
  TOwned<TEveryControlForm> Outer(new TEveryControlForm(nullptr));
  // Owned by Outer, so it is freed together with it and needs no TOwned.
  TEveryControlForm* Inner = new TEveryControlForm(Outer.get());
  TModalResult InnerResult = mrNone;
  Desk.OnNextModal([&](TCustomForm& F) {
    EXPECT_EQ(&F, Outer.get());
    // The inner run starts inside the outer script and takes the second queued script. It finishes
    // before this call returns, and its end leaves Outer modal until its own Cancel click.
    InnerResult = Inner->ShowModal();
    EXPECT_TRUE(Outer->Modal());
    Outer->CancelBtn->Click();
  });
  Desk.OnNextModal([&](TCustomForm& F) {
    EXPECT_EQ(&F, Inner);
    Inner->OKBtn->Click();
  });
  EXPECT_EQ(Outer->ShowModal(), mrCancel);
  EXPECT_EQ(InnerResult, mrOk);
}

// An exception that escapes a handler reaches the error box and skips the rest of the
// handler; the window stays open unless the modal result was set before.
TEST_F(ModalTest, AnExceptionInAHandlerReachesTheErrorBox) {
  struct TCase {
    const char* Name;
    TModalResult ButtonResult;
    bool StaysOpen;
  } const Cases[] = {{"button without a modal result", mrNone, true},
                     {"button with a modal result", mrOk, false}};
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    // Drops the error text of the previous case, so the list compared below holds this case's
    // alone.
    Desk.Clear();
    TOwned<TEveryControlForm> Form(new TEveryControlForm(nullptr));
    Form->OKBtnFailure = "参照制約エラー";
    Form->OKBtn->SetModalResult(Case.ButtonResult);
    Desk.OnModal<TEveryControlForm>([&](TEveryControlForm& F) {
      F.OKBtn->Click();
      EXPECT_EQ(Desk.Texts(TRecordingDesktop::Kind::Error),
                std::vector<std::string>{"参照制約エラー"});
      EXPECT_EQ(F.OKBtnFinished, 0);
      EXPECT_EQ(F.ModalResult() == mrNone, Case.StaysOpen);
      // Without a result the run is still open, and the script ends it through Cancel, hence
      // mrCancel below. In the other case mrOk was set before the handler threw and survives the
      // exception.
      if (Case.StaysOpen) {
        EXPECT_TRUE(Desk.IsShown(F));
        F.CancelBtn->Click();
      }
    });
    EXPECT_EQ(Form->ShowModal(), Case.StaysOpen ? mrCancel : mrOk);
  }
}

TEST_F(ModalTest, WithoutAScreenAModalRunIsRefused) {
  TOwned<TEveryControlForm> Form(new TEveryControlForm(nullptr));
  // The form is built while the desktop is still installed, so the refusal concerns ShowModal
  // alone.
  SetScreen(nullptr);
  EXPECT_THROW(Form->ShowModal(), EInvalidOperation);
  // Puts the fixture's desktop back before the test goes on and the fixture is torn down.
  SetScreen(&Desk);
  EXPECT_FALSE(Form->Visible());
  EXPECT_FALSE(Form->Modal());
}

} // namespace
} // namespace velmora::ui_test
