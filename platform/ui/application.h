#pragma once

// The application object: creates the forms, runs the main loop, knows the program's title
// and executable, and is the one dispatcher every event handler runs through.

#include "platform/classes/component.h"

#include <exception>
#include <string>
#include <utility>
#include <vector>

namespace velmora {

class TCustomForm;

class TApplication : public TComponent {
  VELMORA_CLASS(TApplication)
public:
  explicit TApplication(TComponent* Owner);

  // Takes the executable's path from the system. The program calls it first.
  void Initialize();

  // Creates a form of class T owned by the application; the first form created is the main
  // form.
  template <class T> T* CreateForm() {
    const bool MainFormToCome = !FMainForm;
    if (MainFormToCome)
      BeginProgram();
    T* Form = new T(this);
    if (MainFormToCome)
      SetMainForm(Form);
    return Form;
  }
  TCustomForm* MainForm() const { return FMainForm; }

  // Shows the main form and runs the screen's main loop until the main form closes, then frees
  // the forms the application owns (their OnDestroy runs) before it returns. Without a main
  // form it returns at once; while the program is ending the main loop does not begin.
  void Run();
  bool Terminated() const { return FTerminated; }
  // Ends the main loop; Close on the main form calls it.
  void Terminate();

  // Ends the program whatever is open: the forms shown modally close as their close boxes
  // would, innermost first, then the main form. A form shown modally from then on closes as it
  // opens, and a main loop that has not begun does not begin. A request to end from outside (a
  // logout) comes here, and so does a start-up that leaves the program nothing to work on.
  void EndProgram();
  // From EndProgram until the main form goes.
  bool Ending() const { return FEnding; }
  // The status the program ends with; 0 unless set since the main form was created.
  int ExitCode() const { return FExitCode; }
  void SetExitCode(int Value) { FExitCode = Value; }

  // The title of message boxes and of the program's task-bar entry. By default the executable's
  // file name up to its first dot, in lower case but for its first character ("velmora").
  std::string Title() const;
  void SetTitle(const std::string& Value) { FTitle = Value; }
  // The executable's full path; empty before Initialize, unless set.
  const std::string& ExeName() const { return FExeName; }
  // Tests give the program a path of their own.
  void SetExeName(const std::string& Value) { FExeName = Value; }

  // The platform's default handling of an exception that escaped an event handler: the error
  // box with its text, through the desktop.
  void HandleException(const std::exception& E);

  // The one event dispatcher: runs Handler; an exception that escapes it goes to
  // HandleException, and the rest of the handler is skipped. Answers whether the handler ran
  // to its end. Every control runs its events through here.
  template <class F> bool Dispatch(F&& Handler) {
    try {
      std::forward<F>(Handler)();
      return true;
    } catch (const std::exception& E) {
      HandleException(E);
      return false;
    }
  }

  void Notification(TComponent* AComponent, TOperation Operation) override;

private:
  friend class TCustomForm;

  // A main form to come starts a run of the program: not ending, status 0.
  void BeginProgram();
  void SetMainForm(TCustomForm* Form);

  TCustomForm* FMainForm = nullptr;
  std::string FTitle;
  std::string FExeName;
  bool FTerminated = false;
  bool FEnding = false;
  int FExitCode = 0;
  // The forms running modally, innermost last; ShowModal keeps the list.
  std::vector<TCustomForm*> FModalForms;
};

// The program's application object; it lives as long as the program.
extern TApplication* const Application;

// Runs an event: the handler, if assigned, through the application's dispatcher.
template <class TEventType, class... Args>
bool DispatchEvent(const TEventType& Event, Args&&... Arguments) {
  if (!Event.Assigned())
    return true;
  return Application->Dispatch([&] { Event(std::forward<Args>(Arguments)...); });
}

} // namespace velmora
