/*
 * Drives the controls of a loaded TEveryControlForm through program calls and user actions, then
 * checks their state, the events the form logged and the notices a peer received. The tests start
 * from the values stored in the form, such as RadioButton1 checked, Edit1 active and TabSheet2 in
 * front. Handlers append to the form's Events, while a TRecordingPeer attached to one control sees
 * what that control would tell the screen.
 */
#include "test_forms.h"

#include "platform/core/exceptions.h"

namespace velmora::ui_test {
namespace {

class ControlsTest : public UiTest {
protected:
  TOwned<TEveryControlForm> Form{new TEveryControlForm(nullptr)};
  // Leaves out the first entry, the "FormCreate" logged while the form loads. There must be at
  // least one entry, or begin() + 1 would pass the end.
  std::vector<std::string> EventsSinceCreate() const {
    return {Form->Events.begin() + 1, Form->Events.end()};
  }
};

TEST_F(ControlsTest, OneRadioButtonPerParentIsChecked) {
  Form->RadioButton2->Click();
  EXPECT_TRUE(Form->RadioButton2->Checked());
  EXPECT_FALSE(Form->RadioButton1->Checked());
  Form->RadioButton2->Click(); // already checked: no new click event
  // Checking by program raises the click event just as Click does. RadioButton2 loses its check
  // silently, which is why the log below has two entries and not three.
  Form->RadioButton1->SetChecked(true);

  // A radio button of another parent is a group of its own.
  auto* Other = new TRadioButton(Form.get());
  Other->SetParent(Form.get());
  Other->SetChecked(true);
  EXPECT_TRUE(Form->RadioButton1->Checked());
  EXPECT_TRUE(Other->Checked());

  EXPECT_EQ(EventsSinceCreate(), (std::vector<std::string>{"RadioButtonClick RadioButton2",
                                                           "RadioButtonClick RadioButton1"}));
}

TEST_F(ControlsTest, AnEditAnnouncesEachChangeOfItsTextAndTheFocusLeavingIt) {
  Form->Edit1->SetText("Emma"); // unchanged
  Form->Edit1->SetText("Ann");
  // Focus moves inside the form although it has not been shown, and the exit event comes at once,
  // before the memo's change.
  Form->Memo1->SetFocus(); // Edit1 was the active control
  Form->Memo1->Lines()->Add("third");
  EXPECT_EQ(EventsSinceCreate(),
            (std::vector<std::string>{"Edit1Change Ann", "Edit1Exit", "Memo1Change"}));
  EXPECT_EQ(Form->ActiveControl(), Form->Memo1);
  EXPECT_TRUE(Form->Memo1->Focused());
}

TEST_F(ControlsTest, AHiddenOrDisabledControlTakesNoFocusAndAFreedOneGivesItUp) {
  Form->FileListBox1->Hide();
  EXPECT_THROW(Form->FileListBox1->SetFocus(), EInvalidOperation);
  Form->OKBtn->SetEnabled(false);
  EXPECT_THROW(Form->OKBtn->SetFocus(), EInvalidOperation);
  // The two refused calls left the active control as it was.
  EXPECT_EQ(Form->ActiveControl(), Form->Edit1);

  // Freeing the active control has to clear the form's reference as well, or ActiveControl would
  // return a pointer to a dead object.
  Form->Edit1->Free();
  Form->Edit1 = nullptr;
  EXPECT_EQ(Form->ActiveControl(), nullptr);
  EXPECT_EQ(Form->FindComponent("Edit1"), nullptr);
}

TEST_F(ControlsTest, AlignedControlsFollowTheirParentAndTheSplitter) {
  // The frame takes 8 pixels of the width and 27 of the height: 508 - 8 = 500 and 327 - 27 = 300.
  Form->SetBounds(0, 0, 508, 327); // client area 500 x 300
  EXPECT_EQ(Form->Panel1->Width(), 500);
  // The panel lies along the top and is 41 high, which leaves 259 for the memo. The splitter
  // stands at the memo's right edge, so its Left equals the memo's width.
  EXPECT_EQ(Form->Memo1->Height(), 300 - 41);
  EXPECT_EQ(Form->Splitter1->Left(), 120);

  Form->Splitter1->MoveBy(30);
  EXPECT_EQ(Form->Memo1->Width(), 150);
  EXPECT_EQ(Form->Splitter1->Left(), 150);
  // 150 - 500 would make the width negative, so the move stops at the smallest width allowed.
  Form->Splitter1->MoveBy(-500); // kept at MinSize
  EXPECT_EQ(Form->Memo1->Width(), Form->Splitter1->MinSize());

  // A hidden aligned control gives up its room, so the memo takes over the panel's 41 pixels.
  Form->Panel1->Hide();
  EXPECT_EQ(Form->Memo1->Top(), 0);
  EXPECT_EQ(Form->Memo1->Height(), 300);
}

TEST_F(ControlsTest, AControlShowsTheFontOfItsNearestParentThatHasOne) {
  EXPECT_TRUE(Form->RadioButton1->Font()->IsEmpty());
  // Addresses are compared: ShownFont returns the parent's own font object, not a copy with equal
  // values.
  EXPECT_EQ(&Form->RadioButton1->ShownFont(), Form->Font());
  // One property set is enough to make the panel's font count. The panel is nearer to the radio
  // button than the form, so its font wins.
  Form->Panel1->Font()->SetHeight(-20);
  EXPECT_EQ(&Form->RadioButton1->ShownFont(), Form->Panel1->Font());
}

TEST_F(ControlsTest, PagesFollowTheirSheetsAndTheUserChoosesOne) {
  TPageControl& Pages = *Form->PageControl1;
  Pages.SetOnChange(Form->Memo1->OnChange()); // records "Memo1Change"
  // TabSheet2 is in front after loading, so choosing page 0 is a real change and raises the event.
  Pages.UserSelectPage(0);
  EXPECT_EQ(Pages.ActivePage(), Form->TabSheet1);
  EXPECT_EQ(EventsSinceCreate(), std::vector<std::string>{"Memo1Change"});

  auto* Stray = new TTabSheet(Form.get());
  // A sheet can be made active only once it belongs to this page control; joining it puts the
  // sheet after the two loaded ones, at index 2.
  EXPECT_THROW(Pages.SetActivePage(Stray), EListError);
  Stray->SetPageControl(&Pages);
  EXPECT_EQ(Stray->PageIndex(), 2);

  // TabSheet1 is the active page and the first of three. Freeing it hands the front to TabSheet2
  // and moves the later sheets down by one, so index 2, valid a moment ago, is now out of range.
  Form->TabSheet1->Free();
  EXPECT_EQ(Pages.PageCount(), 2);
  EXPECT_EQ(Pages.ActivePage(), Form->TabSheet2);
  EXPECT_EQ(Form->TabSheet2->PageIndex(), 0);
  EXPECT_THROW(Pages.Pages(2), EListError);
}

TEST_F(ControlsTest, SettingTheTabOrderMovesTheControlInItsParentsList) {
  // The panel moves from place 5 to the front, which pushes Edit1 from 0 to 1.
  Form->Panel1->SetTabOrder(0);
  EXPECT_EQ(Form->TabList().front(), Form->Panel1);
  EXPECT_EQ(Form->Edit1->TabOrder(), 1);
  Form->Edit1->SetTabOrder(99); // clamped to the end
  EXPECT_EQ(Form->TabList().back(), Form->Edit1);
}

TEST_F(ControlsTest, AControlCannotBecomeItsOwnParent) {
  EXPECT_THROW(Form->Panel1->SetParent(Form->Panel1), EInvalidOperation);
  auto* Inner = new TPanel(Form.get());
  Inner->SetParent(Form->Panel1);
  // The check has to follow the whole chain of parents, since Inner is already inside Panel1. A
  // loop would leave any walk up to the form without an end.
  EXPECT_THROW(Form->Panel1->SetParent(Inner), EInvalidOperation);
  EXPECT_EQ(Form->Panel1->Parent(), Form.get());
}

TEST_F(ControlsTest, AMenuItemRunsItsHandlerWhenEnabledAndAFreedMenuLeavesTheForm) {
  Form->DeleteItem->SetEnabled(false);
  Form->DeleteItem->Click();
  Form->DeleteItem->SetEnabled(true);
  // Only this second click is logged; the one made while the item was disabled did nothing.
  Form->DeleteItem->Click();
  EXPECT_EQ(EventsSinceCreate(), std::vector<std::string>{"DeleteItemClick"});

  Form->PopupMenu1->Free();
  EXPECT_EQ(Form->PopupMenu(), nullptr);
  // The item outlives its menu, so its parent pointer must be cleared and not left on the freed
  // menu.
  EXPECT_EQ(Form->DeleteItem->Parent(), nullptr);
}

// Records what a control tells its screen peer.
class TRecordingPeer : public TControlPeer {
public:
  // Keeps the kind of change only, so comparing the list checks which notices came, how many and
  // in what order.
  void Changed(const TPeerNotice& Notice) override { Notices.push_back(Notice.What); }
  void ControlDestroyed() noexcept override { Destroyed = true; }
  std::vector<TPeerChange> Notices;
  bool Destroyed = false;
};

TEST_F(ControlsTest, APeerHearsOfEveryChangeTheProgramMakes) {
  using F = TEveryControlForm;
  // Each case names the control that carries the peer and a change that may be made elsewhere.
  // That covers notices arriving from outside, as when the form's font changes for OKBtn or
  // checking RadioButton2 unchecks RadioButton1. An empty Expected means that no notice may come
  // at all.
  const struct {
    const char* Name;
    TControl* (*Watched)(F&);
    void (*Change)(F&);
    std::vector<TPeerChange> Expected;
  } Cases[] = {
      {"caption",
       [](F& f) -> TControl* { return f.OKBtn; },
       [](F& f) { f.OKBtn->SetCaption("保存"); },
       {TPeerChange::Text}},
      {"same caption",
       [](F& f) -> TControl* { return f.OKBtn; },
       [](F& f) { f.OKBtn->SetCaption("OK"); },
       {}},
      {"bounds",
       [](F& f) -> TControl* { return f.OKBtn; },
       [](F& f) { f.OKBtn->SetLeft(1); },
       {TPeerChange::Bounds}},
      {"hidden",
       [](F& f) -> TControl* { return f.OKBtn; },
       [](F& f) { f.OKBtn->Hide(); },
       {TPeerChange::Visible}},
      {"disabled",
       [](F& f) -> TControl* { return f.OKBtn; },
       [](F& f) { f.OKBtn->SetEnabled(false); },
       {TPeerChange::Enabled}},
      {"own font",
       [](F& f) -> TControl* { return f.OKBtn; },
       [](F& f) { f.OKBtn->Font()->SetHeight(-20); },
       {TPeerChange::Font}},
      {"parent's font",
       [](F& f) -> TControl* { return f.OKBtn; },
       [](F& f) { f.Font()->SetName("IPAPGothic"); },
       {TPeerChange::Font}},
      {"sibling checked",
       [](F& f) -> TControl* { return f.RadioButton1; },
       [](F& f) { f.RadioButton2->SetChecked(true); },
       {TPeerChange::Checked}},
      {"memo line",
       [](F& f) -> TControl* { return f.Memo1; },
       [](F& f) { f.Memo1->Lines()->Add("x"); },
       {TPeerChange::ItemInserted}},
      {"child added",
       [](F& f) -> TControl* { return f.Panel1; },
       [](F& f) { (new TLabel(&f))->SetParent(f.Panel1); },
       {TPeerChange::Children}},
      {"page",
       [](F& f) -> TControl* { return f.PageControl1; },
       [](F& f) { f.PageControl1->SetActivePageIndex(0); },
       {TPeerChange::ActivePage}},
      {"focus",
       [](F& f) -> TControl* { return &f; },
       [](F& f) { f.Memo1->SetFocus(); },
       {TPeerChange::ActiveControl}},
  };
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    // A new form for each case keeps one change from affecting the next.
    TOwned<F> Fresh(new F(nullptr));
    TRecordingPeer Peer;
    TControl* Control = Case.Watched(*Fresh);
    // Attached after loading, so only notices caused by Change are recorded.
    Control->SetPeer(&Peer);
    Case.Change(*Fresh);
    EXPECT_EQ(Peer.Notices, Case.Expected);
    // Peer is declared after Fresh and dies first. Left attached, the control would call a dead
    // peer when the form is destroyed.
    Control->SetPeer(nullptr);
  }
}

TEST_F(ControlsTest, AFreedControlLetsItsPeerGo) {
  TRecordingPeer Peer;
  Form->OKBtn->SetPeer(&Peer);
  // Freed inside the test because Peer is a local, which the fixture's form outlives.
  Form->OKBtn->Free();
  EXPECT_TRUE(Peer.Destroyed);
  EXPECT_EQ(Form->OKBtn, nullptr); // the field let go of it
}

} // namespace
} // namespace velmora::ui_test
