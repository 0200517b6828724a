/*
 * Routes message boxes, dialogs, error boxes and beeps through one process-wide desktop pointer,
 * and implements the recording desktop it starts with. Callers reach the pointer through
 * Desktop(); SetDesktop swaps it and hands back the old one, which TDesktopScope keeps for
 * restoring. The recording calls append to a single entry list that Texts and Count read back, and
 * dialogs also take answers from the queue that ScriptAnswers fills.
 */
#include "platform/core/desktop.h"

#include <algorithm>

namespace velmora {

namespace {

// The order decides the answer of an unscripted dialog: MessageDlg returns the first of these that
// the dialog has, so {mbCancel, mbOK} answers mrOk.
constexpr TMsgDlgBtn AllButtons[] = {TMsgDlgBtn::mbYes,    TMsgDlgBtn::mbNo,    TMsgDlgBtn::mbOK,
                                     TMsgDlgBtn::mbCancel, TMsgDlgBtn::mbAbort, TMsgDlgBtn::mbRetry,
                                     TMsgDlgBtn::mbIgnore};

TModalResult ResultOf(TMsgDlgBtn Button) {
  switch (Button) {
  case TMsgDlgBtn::mbYes:
    return mrYes;
  case TMsgDlgBtn::mbNo:
    return mrNo;
  case TMsgDlgBtn::mbOK:
    return mrOk;
  case TMsgDlgBtn::mbCancel:
    return mrCancel;
  case TMsgDlgBtn::mbAbort:
    return mrAbort;
  case TMsgDlgBtn::mbRetry:
    return mrRetry;
  case TMsgDlgBtn::mbIgnore:
    return mrIgnore;
  }
  return mrNone;
}

const char* CaptionOf(TMsgDlgType Kind) {
  switch (Kind) {
  case TMsgDlgType::mtWarning:
    return "警告";
  case TMsgDlgType::mtError:
    return "エラー";
  case TMsgDlgType::mtInformation:
    return "情報";
  case TMsgDlgType::mtConfirmation:
    return "確認";
  case TMsgDlgType::mtCustom:
    break;
  }
  return "メッセージ";
}

// A box's text on one line: line breaks become spaces.
std::string OneLine(std::string Text) {
  std::replace(Text.begin(), Text.end(), '\n', ' ');
  std::replace(Text.begin(), Text.end(), '\r', ' ');
  return Text;
}

// Built on first use, so a call made while other statics are still being set up finds it ready.
TRecordingDesktop& InitialDesktop() {
  static TRecordingDesktop Initial;
  return Initial;
}

// Hands out the pointer itself by reference, so that SetDesktop can assign through it.
TDesktop*& InstalledDesktop() {
  static TDesktop* Installed = &InitialDesktop();
  return Installed;
}

} // namespace

// {mbYes, mbOK} sets bits 0 and 2, making FBits 5; a button listed twice changes nothing.
TMsgDlgButtons::TMsgDlgButtons(std::initializer_list<TMsgDlgBtn> Buttons) {
  for (TMsgDlgBtn Button : Buttons)
    FBits |= 1u << static_cast<int>(Button);
}

TDesktop& Desktop() {
  return *InstalledDesktop();
}

TDesktop* SetDesktop(TDesktop* NewDesktop) {
  // Must be read before the assignment below overwrites it. It is not null, since a null argument
  // is replaced by the initial desktop.
  TDesktop* Previous = InstalledDesktop();
  InstalledDesktop() = NewDesktop ? NewDesktop : &InitialDesktop();
  return Previous;
}

void TRecordingDesktop::ShowMessage(const std::string& Text) {
  FEntries.push_back({Kind::Message, Text, TMsgDlgType::mtCustom, {}, TBeepKind::Default});
  if (FEcho)
    *FEcho << OneLine(Text) << '\n';
}

TModalResult TRecordingDesktop::MessageDlg(const std::string& Text, TMsgDlgType DialogType,
                                           TMsgDlgButtons Buttons) {
  FEntries.push_back({Kind::Dialog, Text, DialogType, Buttons, TBeepKind::Default});
  TModalResult Answer = mrNone;
  // A scripted answer is returned as it stands, even if the dialog has no such button. With no
  // script and no buttons the answer stays mrNone.
  if (!FAnswers.empty()) {
    Answer = FAnswers.front();
    FAnswers.pop_front();
  } else {
    for (TMsgDlgBtn Button : AllButtons)
      if (Buttons.Contains(Button)) {
        Answer = ResultOf(Button);
        break;
      }
  }
  if (FEcho)
    *FEcho << CaptionOf(DialogType) << ": " << OneLine(Text) << '\n';
  return Answer;
}

void TRecordingDesktop::ShowError(const std::string& Text) {
  FEntries.push_back({Kind::Error, Text, TMsgDlgType::mtError, {}, TBeepKind::Default});
  if (FEcho)
    *FEcho << "エラー: " << OneLine(Text) << '\n';
}

void TRecordingDesktop::MessageBeep(TBeepKind Beep) {
  FEntries.push_back({Kind::Beep, std::string(), TMsgDlgType::mtCustom, {}, Beep});
}

void TRecordingDesktop::ScriptAnswers(std::initializer_list<TModalResult> Answers) {
  // New answers queue behind those still waiting; Clear drops only the entries.
  FAnswers.insert(FAnswers.end(), Answers.begin(), Answers.end());
}

std::vector<std::string> TRecordingDesktop::Texts(Kind What) const {
  std::vector<std::string> Result;
  for (const Entry& Item : FEntries)
    if (Item.What == What)
      Result.push_back(Item.Text);
  return Result;
}

std::size_t TRecordingDesktop::Count(Kind What) const {
  return static_cast<std::size_t>(std::count_if(
      FEntries.begin(), FEntries.end(), [What](const Entry& Item) { return Item.What == What; }));
}

} // namespace velmora
