#pragma once

#include <deque>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace velmora {

enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum class TMsgDlgBtn { mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore };

// A set of dialog buttons, as a bit per TMsgDlgBtn.
class TMsgDlgButtons {
public:
  TMsgDlgButtons() = default;
  TMsgDlgButtons(std::initializer_list<TMsgDlgBtn> Buttons);
  bool Contains(TMsgDlgBtn Button) const { return (FBits >> static_cast<int>(Button)) & 1u; }
  bool operator==(const TMsgDlgButtons&) const = default;

private:
  unsigned FBits = 0;
};

using TModalResult = int;
constexpr TModalResult mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5,
                       mrYes = 6, mrNo = 7;

enum class TBeepKind { Default, Exclamation, Error, Information };

// The one door to the person at the screen: message boxes, dialogs, the error box and the beep.
// The windows install the Qt implementation; tests and command-line programs a recording one.
class TDesktop {
public:
  virtual ~TDesktop() = default;
  // A modal box with the text and one OK button.
  virtual void ShowMessage(const std::string& Text) = 0;
  // A modal dialog; answers with the modal result of the button pressed.
  virtual TModalResult MessageDlg(const std::string& Text, TMsgDlgType Kind,
                                  TMsgDlgButtons Buttons) = 0;
  // The default error display for an exception that escaped an event handler.
  virtual void ShowError(const std::string& Text) = 0;
  virtual void MessageBeep(TBeepKind Kind) = 0;
};

// The installed desktop; a recording desktop is in place until one is installed.
TDesktop& Desktop();
// Installs a desktop and returns the one it replaces; the caller keeps both alive. None puts
// the initial recording desktop back.
TDesktop* SetDesktop(TDesktop* NewDesktop);

// Records every box and beep, answers dialogs from a script (the first listed button otherwise)
// and never blocks. With an output stream it also prints one line per box.
class TRecordingDesktop : public TDesktop {
public:
  enum class Kind { Message, Dialog, Error, Beep };
  struct Entry {
    Kind What;
    std::string Text;       // empty for a beep
    TMsgDlgType DialogType; // dialogs only
    TMsgDlgButtons Buttons; // dialogs only
    TBeepKind Beep;         // beeps only
  };

  explicit TRecordingDesktop(std::ostream* Echo = nullptr) : FEcho(Echo) {}

  void ShowMessage(const std::string& Text) override;
  TModalResult MessageDlg(const std::string& Text, TMsgDlgType Kind,
                          TMsgDlgButtons Buttons) override;
  void ShowError(const std::string& Text) override;
  void MessageBeep(TBeepKind Kind) override;

  // The next dialogs answer these results, in order.
  void ScriptAnswers(std::initializer_list<TModalResult> Answers);

  const std::vector<Entry>& Entries() const { return FEntries; }
  // The texts of the entries of one kind, in order.
  std::vector<std::string> Texts(Kind What) const;
  std::size_t Count(Kind What) const;
  void Clear() { FEntries.clear(); }

private:
  std::ostream* FEcho;
  std::vector<Entry> FEntries;
  std::deque<TModalResult> FAnswers;
};

// Installs a desktop for a scope and puts the previous one back.
class TDesktopScope {
public:
  explicit TDesktopScope(TDesktop& Scoped) : FPrevious(SetDesktop(&Scoped)) {}
  ~TDesktopScope() { SetDesktop(FPrevious); }
  TDesktopScope(const TDesktopScope&) = delete;
  TDesktopScope& operator=(const TDesktopScope&) = delete;

private:
  TDesktop* FPrevious;
};

} // namespace velmora
