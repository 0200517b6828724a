/*
 * Checks that the recording desktop logs boxes and beeps in order, answers dialogs without a user
 * and can echo its boxes as text. A scope object makes it the desktop that the global accessor
 * returns, and puts the previous one back when it ends, so nested scopes unwind from the inside
 * out.
 */
#include "platform/core/desktop.h"

#include <gtest/gtest.h>

#include <sstream>

namespace velmora {
namespace {

using Kind = TRecordingDesktop::Kind;

TEST(Desktop, RecordsEveryBoxAndBeepInOrder) {
  TRecordingDesktop Recorder;
  TDesktopScope Scope(Recorder);
  Desktop().ShowMessage("書架を指定してから登録して下さい");
  Desktop().MessageBeep(TBeepKind::Exclamation);
  Desktop().MessageDlg("警告", TMsgDlgType::mtWarning, {TMsgDlgBtn::mbOK});
  Desktop().ShowError("ﾌｧｲﾙ /x を作成できません");

  ASSERT_EQ(Recorder.Entries().size(), 4u);
  EXPECT_EQ(Recorder.Entries()[1].What, Kind::Beep);
  EXPECT_EQ(Recorder.Entries()[1].Beep, TBeepKind::Exclamation);
  EXPECT_EQ(Recorder.Entries()[2].DialogType, TMsgDlgType::mtWarning);
  EXPECT_EQ(Recorder.Entries()[2].Buttons, TMsgDlgButtons({TMsgDlgBtn::mbOK}));
  EXPECT_EQ(Recorder.Texts(Kind::Message),
            std::vector<std::string>{"書架を指定してから登録して下さい"});
  EXPECT_EQ(Recorder.Texts(Kind::Error), std::vector<std::string>{"ﾌｧｲﾙ /x を作成できません"});
  EXPECT_EQ(Recorder.Count(Kind::Dialog), 1u);
  Recorder.Clear();
  EXPECT_TRUE(Recorder.Entries().empty());
}

TEST(Desktop, DialogsAnswerTheScriptThenTheFirstButton) {
  TRecordingDesktop Recorder;
  // Scripted answers are used up one per dialog. After that the button set's own order decides,
  // not the order written: the set of mbNo and mbYes answers mrYes, and an empty set answers
  // mrNone.
  Recorder.ScriptAnswers({mrNo, mrCancel});
  const TMsgDlgButtons YesNo{TMsgDlgBtn::mbNo, TMsgDlgBtn::mbYes};
  EXPECT_EQ(Recorder.MessageDlg("a", TMsgDlgType::mtConfirmation, YesNo), mrNo);
  EXPECT_EQ(Recorder.MessageDlg("b", TMsgDlgType::mtConfirmation, YesNo), mrCancel);
  EXPECT_EQ(Recorder.MessageDlg("c", TMsgDlgType::mtConfirmation, YesNo), mrYes);
  EXPECT_EQ(Recorder.MessageDlg("d", TMsgDlgType::mtError, {TMsgDlgBtn::mbIgnore}), mrIgnore);
  EXPECT_EQ(Recorder.MessageDlg("e", TMsgDlgType::mtCustom, {}), mrNone);
}

TEST(Desktop, EchoPrintsOneLinePerBox) {
  std::ostringstream Out;
  TRecordingDesktop Recorder(&Out);
  Recorder.ShowMessage("一行目\n二行目");
  Recorder.MessageDlg("確かめる", TMsgDlgType::mtWarning, {TMsgDlgBtn::mbOK});
  Recorder.ShowError("参照制約エラー");
  Recorder.MessageBeep(TBeepKind::Default);
  // A line break within a box turns into a space, keeping one line per box, and the beep prints
  // nothing.
  EXPECT_EQ(Out.str(), "一行目 二行目\n警告: 確かめる\nエラー: 参照制約エラー\n");
}

TEST(Desktop, AScopePutsThePreviousDesktopBack) {
  TDesktop* Initial = &Desktop();
  TRecordingDesktop Outer, Inner;
  {
    TDesktopScope OuterScope(Outer);
    {
      TDesktopScope InnerScope(Inner);
      EXPECT_EQ(&Desktop(), &Inner);
    }
    EXPECT_EQ(&Desktop(), &Outer);
  }
  EXPECT_EQ(&Desktop(), Initial);
  // SetDesktop returns the desktop that was current, and after a null argument the initial one is
  // in place.
  EXPECT_EQ(SetDesktop(nullptr), Initial);
  EXPECT_EQ(&Desktop(), Initial);
}

} // namespace
} // namespace velmora
