#pragma once

// The headless desktop for tests: records every message box (answering dialogs as scripted,
// see TRecordingDesktop) and stands in for the screen, handing each form shown modally to a
// scripted user. The script works the form through its controls as the user would:
//
//   TScriptedDesktop Desk([](const std::string& Failure) { ADD_FAILURE() << Failure; });
//   Desk.OnModal<TForm2_1>([](TForm2_1& Editor) {
//     Editor.Edit2->SetText("Emma");   // fires OnChange
//     Editor.Edit3->SetFocus();        // Edit2's OnExit
//     Editor.OKBtn->Click();           // OnClick through the dispatcher, modal result included
//   });
//   Form2->NewBookBtn->Click();        // its handler's ShowModal plays the script
//
// The modal run ends when the script has set a modal result or closed the form. A script that
// returns without doing either, a modal form without a script and a script that never ran are
// failures, reported through the failure handler; the run then ends with mrCancel.

#include "platform/classes/typinfo.h"
#include "platform/core/desktop.h"
#include "platform/ui/screen.h"

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

class TCustomForm;

class TScriptedDesktop : public TRecordingDesktop, public TScreen {
public:
  using TScript = std::function<void(TCustomForm& Form)>;
  using TFailureHandler = std::function<void(const std::string& Message)>;

  // Installs itself as the desktop and the screen. Without a failure handler a failure is
  // printed to the standard error and the program aborts.
  explicit TScriptedDesktop(TFailureHandler OnFailure = {});
  // Puts the previous desktop and screen back; scripts that never ran are failures.
  ~TScriptedDesktop() override;
  TScriptedDesktop(const TScriptedDesktop&) = delete;
  TScriptedDesktop& operator=(const TScriptedDesktop&) = delete;

  // The next modal run of a form of class T (exactly that class) plays Script; the scripts of
  // one class play in the order given.
  template <class T> void OnModal(std::function<void(T&)> Script) {
    OnModal(ClassOf<T>()->ClassName,
            [Script = std::move(Script)](TCustomForm& Form) { Script(static_cast<T&>(Form)); });
  }
  void OnModal(std::string_view ClassName, TScript Script);
  // The next modal run of a form whose class has no script waiting plays Script, in order.
  void OnNextModal(TScript Script);
  // Application->Run() plays Script with the main form shown; the script ends the main loop by
  // closing the main form. Without a script the main loop ends at once.
  void OnMainLoop(TScript Script);

  // The class names of the forms run modally so far, in order.
  const std::vector<std::string>& ModalRuns() const { return FModalRuns; }
  // Whether the form is on the screen (shown modeless or modal, not hidden since).
  bool IsShown(const TCustomForm& Form) const;
  // The screen density forms are scaled to; 96 unless set.
  void SetPixelsPerInch(int Value) { FPixelsPerInch = Value; }

  // The screen.
  void ShowForm(TCustomForm& Form) override;
  void HideForm(TCustomForm& Form) override;
  void RunModal(TCustomForm& Form) override;
  void EndModal(TCustomForm& Form) override;
  void RunMainLoop(TCustomForm& MainForm) override;
  void EndMainLoop() override;
  void FormDestroyed(TCustomForm& Form) noexcept override;
  int PixelsPerInch() const override { return FPixelsPerInch; }
  int Width() const override { return 1280; }
  int Height() const override { return 1024; }

private:
  void Fail(const std::string& Message);

  TFailureHandler FOnFailure;
  TDesktop* FPreviousDesktop;
  TScreen* FPreviousScreen;
  std::map<std::string, std::deque<TScript>, std::less<>> FClassScripts;
  std::deque<TScript> FOrderedScripts;
  TScript FMainLoopScript;
  std::vector<std::string> FModalRuns;
  std::vector<const TCustomForm*> FShown;
  std::vector<const TCustomForm*> FModalStack; // innermost last
  std::vector<const TCustomForm*> FEnded;      // modal runs ended and not yet returned
  bool FMainLoopEnded = false;
  int FPixelsPerInch = 96;
};

} // namespace velmora
