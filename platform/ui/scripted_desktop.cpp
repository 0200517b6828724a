/*
 * Plays the user's part in tests by running queued callbacks. A modal run takes one script, calls
 * it on the form and then looks in FEnded to learn whether EndModal came meanwhile; the main loop
 * does the same with a single script and a flag. Showing a form only records its pointer in
 * FShown. Construction installs the object as desktop and screen and destruction restores what was
 * there, so nested instances must go in the reverse order of their creation.
 */
#include "platform/ui/scripted_desktop.h"

#include "platform/core/scope.h"
#include "platform/ui/form.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>

namespace velmora {

TScriptedDesktop::TScriptedDesktop(TFailureHandler OnFailure)
    : FOnFailure(std::move(OnFailure)), FPreviousDesktop(SetDesktop(this)),
      FPreviousScreen(SetScreen(this)) {}

// Both are restored before anything is reported, so a failure handler already runs with the
// previous screen and desktop in place. A class with three scripts left gives one message, not
// three.
TScriptedDesktop::~TScriptedDesktop() {
  SetScreen(FPreviousScreen);
  SetDesktop(FPreviousDesktop);
  for (const auto& [ClassName, Scripts] : FClassScripts)
    if (!Scripts.empty())
      Fail("the script for a modal run of " + ClassName + " never ran");
  if (!FOrderedScripts.empty())
    Fail("a script for the next modal run never ran");
  if (FMainLoopScript)
    Fail("the script for the main loop never ran");
}

void TScriptedDesktop::OnModal(std::string_view ClassName, TScript Script) {
  auto Found = FClassScripts.find(ClassName);
  if (Found == FClassScripts.end())
    Found = FClassScripts.emplace(std::string(ClassName), std::deque<TScript>()).first;
  Found->second.push_back(std::move(Script));
}

void TScriptedDesktop::OnNextModal(TScript Script) {
  FOrderedScripts.push_back(std::move(Script));
}

void TScriptedDesktop::OnMainLoop(TScript Script) {
  FMainLoopScript = std::move(Script);
}

bool TScriptedDesktop::IsShown(const TCustomForm& Form) const {
  return std::find(FShown.begin(), FShown.end(), &Form) != FShown.end();
}

void TScriptedDesktop::ShowForm(TCustomForm& Form) {
  if (!IsShown(Form))
    FShown.push_back(&Form);
}

void TScriptedDesktop::HideForm(TCustomForm& Form) {
  std::erase(FShown, &Form);
}

void TScriptedDesktop::RunModal(TCustomForm& Form) {
  const std::string ClassName(Form.ClassName());
  FModalRuns.push_back(ClassName);
  ShowForm(Form);
  // An end announced before the run began (a result set while the form was being shown) is
  // not this run's.
  std::erase(FEnded, &Form);

  // The script leaves its queue before it runs, so a nested run of the same class takes the next
  // one. A class script wins over an ordered one.
  TScript Script;
  if (auto Found = FClassScripts.find(ClassName);
      Found != FClassScripts.end() && !Found->second.empty()) {
    Script = std::move(Found->second.front());
    Found->second.pop_front();
  } else if (!FOrderedScripts.empty()) {
    Script = std::move(FOrderedScripts.front());
    FOrderedScripts.pop_front();
  }

  FModalStack.push_back(&Form);
  // Clears the marks however the run ends, a throwing script included, and only after the
  // SetModalResult below.
  const TScopeExit End([this, &Form] {
    std::erase(FModalStack, &Form);
    std::erase(FEnded, &Form);
  });

  if (!Script) {
    Fail("a modal run of " + ClassName + " has no script");
  } else {
    Script(Form);
    if (std::find(FEnded.begin(), FEnded.end(), &Form) != FEnded.end())
      return;
    Fail("the script for the modal run of " + ClassName +
         " returned without setting a modal result or closing the form");
  }
  Form.SetModalResult(mrCancel);
}

void TScriptedDesktop::EndModal(TCustomForm& Form) {
  if (std::find(FEnded.begin(), FEnded.end(), &Form) == FEnded.end())
    FEnded.push_back(&Form);
}

void TScriptedDesktop::RunMainLoop(TCustomForm& MainForm) {
  FMainLoopEnded = false;
  ShowForm(MainForm);
  if (!FMainLoopScript)
    return;
  TScript Script = std::move(FMainLoopScript);
  // A moved-from std::function may still hold something; emptying it keeps the destructor from
  // reporting a script that did run.
  FMainLoopScript = nullptr;
  Script(MainForm);
  if (!FMainLoopEnded)
    Fail("the script for the main loop returned without closing the main form");
}

void TScriptedDesktop::EndMainLoop() {
  FMainLoopEnded = true;
}

void TScriptedDesktop::FormDestroyed(TCustomForm& Form) noexcept {
  // Drops the pointers so that a later form at the same address does not pass for shown or ended.
  std::erase(FShown, &Form);
  std::erase(FEnded, &Form);
}

void TScriptedDesktop::Fail(const std::string& Message) {
  if (FOnFailure) {
    FOnFailure(Message);
    return;
  }
  std::cerr << "TScriptedDesktop: " << Message << '\n';
  std::abort();
}

} // namespace velmora
