/*
 * Forms that read themselves from their form resources and record which handlers ran. A
 * constructor hands its resource to ReadForm, and StaticClassInfo gives the names under which the
 * class's fields and handlers can be found. Handlers then add to Events or raise counters, which
 * the tests compare after driving the widgets.
 */
#include "test_forms.h"

#include "controls_form.form.h"
#include "dialog_form.form.h"
#include "explorer_form.form.h"
#include "platform/core/convert.h"

namespace velmora::test {

TControlsForm::TControlsForm(TComponent* Owner) : TForm(Owner) {
  // Runs in the constructor's body, after the member initialisers have set the control pointers to
  // null, so they cannot wipe out what reading fills in.
  ReadForm(FormResource_TControlsForm());
}

// A click on Button1 is noted as "OnClick Button1". The cast gives null for a null sender or one
// that is no component, and the entry then ends in "?".
void TControlsForm::Note(const char* Event, TObject* Sender) {
  const auto* Component = dynamic_cast<TComponent*>(Sender);
  Events.push_back(std::string(Event) + " " + (Component ? Component->Name() : "?"));
}

// This and the handlers below add exactly one entry per call. Tests count entries, as the main
// loop test does when it expects one after one click, so a second note here would break them.
void TControlsForm::Edit1Change(TObject* Sender) {
  Note("OnChange", Sender);
}
void TControlsForm::Edit1Exit(TObject* Sender) {
  Note("OnExit", Sender);
}
void TControlsForm::Button1Click(TObject* Sender) {
  Note("OnClick", Sender);
}
void TControlsForm::ListBox1Click(TObject* Sender) {
  Note("OnClick", Sender);
}
void TControlsForm::ComboBox1Change(TObject* Sender) {
  Note("OnChange", Sender);
}
void TControlsForm::StringGrid1Click(TObject* Sender) {
  Note("OnClick", Sender);
}
// The entry carries the sender's name, so one handler can serve both radio buttons and still tell
// them apart.
void TControlsForm::RadioButtonClick(TObject* Sender) {
  Note("OnClick", Sender);
}
void TControlsForm::PageControl1Change(TObject* Sender) {
  Note("OnChange", Sender);
}
// Extends the entry Note has just pushed, so Note must come first. With no node the entry reads
// "OnChange TreeView1 -".
void TControlsForm::TreeView1Change(TObject* Sender, TTreeNode* Node) {
  Note("OnChange", Sender);
  Events.back() += " " + (Node ? Node->Text() : std::string("-"));
}

// The count is static because it is read after the form is gone. It is not reset, so a test
// compares it with the value from before.
void TControlsForm::FormDestroy(TObject*) {
  ++Destroyed;
}

// Built once, on the first call. The strings are what lookups go by, as in
// MethodAddress("FormDestroy"), so renaming a member means keeping its string in step with
// whatever asks for it. A new control or handler needs its own line here.
const TClassInfo& TControlsForm::StaticClassInfo() {
  static const TClassInfo Info =
      TClassBuilder<TControlsForm, TForm>("TControlsForm")
          .Field("Label1", &TControlsForm::Label1)
          .Field("Edit1", &TControlsForm::Edit1)
          .Field("Button1", &TControlsForm::Button1)
          .Field("ListBox1", &TControlsForm::ListBox1)
          .Field("ComboBox1", &TControlsForm::ComboBox1)
          .Field("StringGrid1", &TControlsForm::StringGrid1)
          .Field("RadioButton1", &TControlsForm::RadioButton1)
          .Field("RadioButton2", &TControlsForm::RadioButton2)
          .Field("PageControl1", &TControlsForm::PageControl1)
          .Field("TabSheet1", &TControlsForm::TabSheet1)
          .Field("TabSheet2", &TControlsForm::TabSheet2)
          .Field("Memo1", &TControlsForm::Memo1)
          .Field("TreeView1", &TControlsForm::TreeView1)
          .Method("Edit1Change", &TControlsForm::Edit1Change)
          .Method("Edit1Exit", &TControlsForm::Edit1Exit)
          .Method("Button1Click", &TControlsForm::Button1Click)
          .Method("ListBox1Click", &TControlsForm::ListBox1Click)
          .Method("ComboBox1Change", &TControlsForm::ComboBox1Change)
          .Method("StringGrid1Click", &TControlsForm::StringGrid1Click)
          .Method("RadioButtonClick", &TControlsForm::RadioButtonClick)
          .Method("PageControl1Change", &TControlsForm::PageControl1Change)
          .Method("TreeView1Change", &TControlsForm::TreeView1Change)
          .Method("FormDestroy", &TControlsForm::FormDestroy)
          .Build();
  return Info;
}

TDialogForm::TDialogForm(TComponent* Owner) : TForm(Owner) {
  ReadForm(FormResource_TDialogForm());
}

void TDialogForm::OKBtnClick(TObject*) {
  ++OKClicks;
}

// The order shows how far the handler got. On a fresh form "12" leaves FailClicks 1, LastNumber 12
// and FailReachedItsEnd true; "abc" leaves FailClicks 1, but the conversion error skips the rest,
// so LastNumber stays 0 and the flag false. The flag is not cleared on entry, so after one success
// it stays true.
void TDialogForm::FailBtnClick(TObject*) {
  ++FailClicks;
  LastNumber = StrToInt(Edit1->Text());
  FailReachedItsEnd = true;
}

// CancelBtn is registered as a field but has no handler of its own here.
const TClassInfo& TDialogForm::StaticClassInfo() {
  static const TClassInfo Info = TClassBuilder<TDialogForm, TForm>("TDialogForm")
                                     .Field("Edit1", &TDialogForm::Edit1)
                                     .Field("OKBtn", &TDialogForm::OKBtn)
                                     .Field("CancelBtn", &TDialogForm::CancelBtn)
                                     .Field("FailBtn", &TDialogForm::FailBtn)
                                     .Method("OKBtnClick", &TDialogForm::OKBtnClick)
                                     .Method("FailBtnClick", &TDialogForm::FailBtnClick)
                                     .Build();
  return Info;
}

TExplorerForm::TExplorerForm(TComponent* Owner) : TForm(Owner) {
  ReadForm(FormResource_TExplorerForm());
}

// The context menu test expects exactly 1 after choosing the first item, so a choice that ran
// twice would show up.
void TExplorerForm::DeleteClick(TObject*) {
  ++Deletes;
}

// PopupMenu1 is registered, but its items are not; the test reaches them through the menu on the
// screen.
const TClassInfo& TExplorerForm::StaticClassInfo() {
  static const TClassInfo Info = TClassBuilder<TExplorerForm, TForm>("TExplorerForm")
                                     .Field("Panel1", &TExplorerForm::Panel1)
                                     .Field("UpdateBtn", &TExplorerForm::UpdateBtn)
                                     .Field("TreeView1", &TExplorerForm::TreeView1)
                                     .Field("Splitter1", &TExplorerForm::Splitter1)
                                     .Field("ListBox1", &TExplorerForm::ListBox1)
                                     .Field("PopupMenu1", &TExplorerForm::PopupMenu1)
                                     .Method("DeleteClick", &TExplorerForm::DeleteClick)
                                     .Build();
  return Info;
}

} // namespace velmora::test
