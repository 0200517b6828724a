/*
 * Shows message boxes and turns the pressed button into a modal result. ShowMessage, MessageDlg
 * and ShowError differ in icon and buttons and meet in RunBox, which picks the buttons from
 * ButtonFaces, runs the box and looks up the answer. FOpenBoxes holds pointers to boxes living on
 * the stack of running RunBox calls; CloseOpenBoxes uses it to end them from inside their event
 * loops.
 */
#include "platform/qt/desktop.h"

#include "platform/core/scope.h"
#include "platform/ui/application.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <utility>
#include <vector>

namespace velmora {

namespace {

struct TButtonFace {
  TMsgDlgBtn Button;
  // UTF-8 text in which & marks the shortcut letter, so (&Y) answers to Alt+Y.
  const char* Caption;
  TModalResult Result;
};

// In the order the buttons stand in a box, left to right.
constexpr TButtonFace ButtonFaces[] = {{TMsgDlgBtn::mbYes, "はい(&Y)", mrYes},
                                       {TMsgDlgBtn::mbNo, "いいえ(&N)", mrNo},
                                       {TMsgDlgBtn::mbOK, "OK", mrOk},
                                       {TMsgDlgBtn::mbCancel, "キャンセル", mrCancel},
                                       {TMsgDlgBtn::mbAbort, "中止(&A)", mrAbort},
                                       {TMsgDlgBtn::mbRetry, "再試行(&R)", mrRetry},
                                       {TMsgDlgBtn::mbIgnore, "無視(&I)", mrIgnore}};

QMessageBox::Icon IconOf(TMsgDlgType Kind) {
  switch (Kind) {
  case TMsgDlgType::mtWarning:
    return QMessageBox::Warning;
  case TMsgDlgType::mtError:
    return QMessageBox::Critical;
  case TMsgDlgType::mtInformation:
    return QMessageBox::Information;
  case TMsgDlgType::mtConfirmation:
    return QMessageBox::Question;
  case TMsgDlgType::mtCustom:
    break;
  }
  return QMessageBox::NoIcon;
}

// Runs a box over the window in front until a button is pressed; answers that button's result.
// Esc and the close box press Cancel, or the only button; a box with several buttons and no
// Cancel must be answered with one of them. The box is among OpenBoxes while it runs.
TModalResult RunBox(std::vector<QMessageBox*>& OpenBoxes, const std::string& Text,
                    QMessageBox::Icon Icon, TMsgDlgButtons Buttons) {
  // An open modal box is preferred to the active window, so a box raised from within another
  // stands over it.
  QWidget* Front = QApplication::activeModalWidget();
  if (!Front)
    Front = QApplication::activeWindow();
  QMessageBox Box(Icon, QString::fromStdString(Application->Title()), QString::fromStdString(Text),
                  QMessageBox::NoButton, Front);
  // Keeps Qt from reading a text with tags in it as rich text.
  Box.setTextFormat(Qt::PlainText);
  Box.setWindowModality(Qt::ApplicationModal);

  std::vector<std::pair<QPushButton*, TModalResult>> Pressable;
  QPushButton* Default = nullptr;
  QPushButton* Escape = nullptr;
  for (const TButtonFace& Face : ButtonFaces) {
    if (!Buttons.Contains(Face.Button))
      continue;
    // One role for every button: Qt arranges buttons by role and can choose an escape button by
    // role, so mixed roles could reorder them or let Esc press No.
    QPushButton* Button = Box.addButton(QString::fromUtf8(Face.Caption), QMessageBox::ActionRole);
    Pressable.emplace_back(Button, Face.Result);
    // OK takes the default even from Yes, which comes earlier in the table. With neither, the
    // first button in table order gets it below: Retry and Cancel give Cancel.
    if (Face.Button == TMsgDlgBtn::mbOK || (Face.Button == TMsgDlgBtn::mbYes && !Default))
      Default = Button;
    if (Face.Button == TMsgDlgBtn::mbCancel)
      Escape = Button;
  }
  // An empty set still needs a button to leave the box by.
  if (Pressable.empty())
    Pressable.emplace_back(Box.addButton(QStringLiteral("OK"), QMessageBox::ActionRole), mrOk);
  if (!Default)
    Default = Pressable.front().first;
  if (!Escape && Pressable.size() == 1)
    Escape = Pressable.front().first;
  Box.setDefaultButton(Default);
  Box.setEscapeButton(Escape);

  // Answers as the close box would: a lone OK gives mrOk, while Yes and No without Cancel leave
  // Escape null and give mrCancel.
  if (Application->Ending()) {
    for (const auto& [Button, Result] : Pressable)
      if (Button == Escape)
        return Result;
    return mrCancel;
  }
  OpenBoxes.push_back(&Box);
  // Declared after Box, so the pointer leaves the list before the box is destroyed, also when exec
  // is left by an exception.
  const TScopeExit End([&OpenBoxes, &Box] { std::erase(OpenBoxes, &Box); });
  Box.exec();
  for (const auto& [Button, Result] : Pressable)
    if (Box.clickedButton() == Button)
      return Result;
  return mrCancel;
}

} // namespace

void TQtDesktop::ShowMessage(const std::string& Text) {
  RunBox(FOpenBoxes, Text, QMessageBox::NoIcon, {TMsgDlgBtn::mbOK});
}

TModalResult TQtDesktop::MessageDlg(const std::string& Text, TMsgDlgType Kind,
                                    TMsgDlgButtons Buttons) {
  return RunBox(FOpenBoxes, Text, IconOf(Kind), Buttons);
}

void TQtDesktop::ShowError(const std::string& Text) {
  RunBox(FOpenBoxes, Text, QMessageBox::Critical, {TMsgDlgBtn::mbOK});
}

void TQtDesktop::CloseOpenBoxes() {
  // A copy, so the loop does not depend on FOpenBoxes staying unchanged while boxes close.
  const std::vector<QMessageBox*> Open = FOpenBoxes;
  for (auto Box = Open.rbegin(); Box != Open.rend(); ++Box)
    if (!(*Box)->close())
      (*Box)->reject();
}

void TQtDesktop::MessageBeep(TBeepKind) {
  QApplication::beep();
}

} // namespace velmora
