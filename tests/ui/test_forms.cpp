/*
 * Defines the test forms, the load probe and the fixture's constructor. Each class describes
 * itself in StaticClassInfo, where names are tied to members and handlers, and each form's
 * constructor reads its form resource. The handlers of TEveryControlForm write to Events, which
 * tests compare after acting on the form. TLoadProbe and TProbeForm share one static list that
 * shows in which order Loaded reached them.
 */
#include "test_forms.h"

#include "every_control.form.h"
#include "odd_form.form.h"
#include "platform/classes/registry.h"
#include "platform/core/exceptions.h"
#include "platform/ui/ui_classes.h"
#include "probe_form.form.h"
#include "scaled_form.form.h"

namespace velmora::ui_test {

const TClassInfo& TEveryControlForm::StaticClassInfo() {
  using C = TEveryControlForm;
  // Built on the first call and shared by every later one. The strings are the names under which
  // the members are found, so renaming a member here means keeping its string in step with the
  // form file.
  static const TClassInfo Info = TClassBuilder<C, TForm>("TEveryControlForm")
                                     .Field("Panel1", &C::Panel1)
                                     .Field("RadioButton1", &C::RadioButton1)
                                     .Field("RadioButton2", &C::RadioButton2)
                                     .Field("Memo1", &C::Memo1)
                                     .Field("Splitter1", &C::Splitter1)
                                     .Field("Label1", &C::Label1)
                                     .Field("Edit1", &C::Edit1)
                                     .Field("PageControl1", &C::PageControl1)
                                     .Field("TabSheet1", &C::TabSheet1)
                                     .Field("TabSheet2", &C::TabSheet2)
                                     .Field("TreeView1", &C::TreeView1)
                                     .Field("StringGrid1", &C::StringGrid1)
                                     .Field("ListBox1", &C::ListBox1)
                                     .Field("ComboBox1", &C::ComboBox1)
                                     .Field("FileListBox1", &C::FileListBox1)
                                     .Field("OKBtn", &C::OKBtn)
                                     .Field("CancelBtn", &C::CancelBtn)
                                     .Field("PopupMenu1", &C::PopupMenu1)
                                     .Field("DeleteItem", &C::DeleteItem)
                                     .Method("FormCreate", &C::FormCreate)
                                     .Method("FormDestroy", &C::FormDestroy)
                                     .Method("FormShow", &C::FormShow)
                                     .Method("RadioButtonClick", &C::RadioButtonClick)
                                     .Method("Memo1Change", &C::Memo1Change)
                                     .Method("Edit1Change", &C::Edit1Change)
                                     .Method("Edit1Exit", &C::Edit1Exit)
                                     .Method("TreeView1Change", &C::TreeView1Change)
                                     .Method("ListBox1Click", &C::ListBox1Click)
                                     .Method("ComboBox1Click", &C::ComboBox1Click)
                                     .Method("OKBtnClick", &C::OKBtnClick)
                                     .Method("DeleteItemClick", &C::DeleteItemClick)
                                     .Build();
  return Info;
}

TEveryControlForm::TEveryControlForm(TComponent* Owner) : TForm(Owner) {
  // The members' nullptr initialisers have run before the constructor body starts, so the pointers
  // set during the read are not overwritten afterwards.
  ReadForm(FormResource_TEveryControlForm());
}

void TEveryControlForm::FormCreate(TObject*) {
  Events.push_back("FormCreate");
}

void TEveryControlForm::FormDestroy(TObject*) {
  // Counted in a static member because Events is destroyed with the form and could not be looked
  // at afterwards.
  ++Destroyed;
}

void TEveryControlForm::FormShow(TObject*) {
  Events.push_back("FormShow");
}

void TEveryControlForm::RadioButtonClick(TObject* Sender) {
  // The sender's name tells the radio buttons apart when they share this handler. The cast is
  // unchecked, so the sender must be a TComponent.
  Events.push_back("RadioButtonClick " + static_cast<TComponent*>(Sender)->Name());
}

void TEveryControlForm::Memo1Change(TObject*) {
  Events.push_back("Memo1Change");
}

void TEveryControlForm::Edit1Change(TObject*) {
  // Records the text as it stands when the event runs, so Edit1 has to be set by then.
  Events.push_back("Edit1Change " + Edit1->Text());
}

void TEveryControlForm::Edit1Exit(TObject*) {
  Events.push_back("Edit1Exit");
}

void TEveryControlForm::TreeView1Change(TObject*, TTreeNode*) {
  Events.push_back("TreeView1Change");
}

void TEveryControlForm::ListBox1Click(TObject*) {
  Events.push_back("ListBox1Click");
}

void TEveryControlForm::ComboBox1Click(TObject*) {
  Events.push_back("ComboBox1Click");
}

void TEveryControlForm::OKBtnClick(TObject*) {
  // Recorded before the possible throw: with OKBtnFailure set, Events still grows by one while
  // OKBtnFinished stays as it was.
  Events.push_back("OKBtnClick");
  if (!OKBtnFailure.empty())
    throw Exception(OKBtnFailure);
  ++OKBtnFinished;
}

void TEveryControlForm::DeleteItemClick(TObject*) {
  Events.push_back("DeleteItemClick");
}

const TClassInfo& TOddForm::StaticClassInfo() {
  static const TClassInfo Info = TClassBuilder<TOddForm, TForm>("TOddForm")
                                     .Field("Button1", &TOddForm::Button1)
                                     .Method("Button1Click", &TOddForm::Button1Click)
                                     .Build();
  return Info;
}

TOddForm::TOddForm(TComponent* Owner) : TForm(Owner) {
  ReadForm(FormResource_TOddForm());
}

void TOddForm::Button1Click(TObject*) {
  ++Clicks;
}

const TClassInfo& TLoadProbe::StaticClassInfo() {
  // No fields or handlers to tie; the entry gives the class its name and its parent, TPanel.
  static const TClassInfo Info = TClassBuilder<TLoadProbe, TPanel>("TLoadProbe").Build();
  return Info;
}

void TLoadProbe::Loaded() {
  // The name goes in before the inherited call. The list is static and nothing here empties it, so
  // names from an earlier read stay until a test clears them.
  Order.push_back(Name());
  TPanel::Loaded();
}

const TClassInfo& TProbeForm::StaticClassInfo() {
  static const TClassInfo Info = TClassBuilder<TProbeForm, TForm>("TProbeForm").Build();
  return Info;
}

TProbeForm::TProbeForm(TComponent* Owner) : TForm(Owner) {
  // Called from this class's own constructor body, where virtual calls already reach TProbeForm,
  // so a Loaded call made during the read runs the override below.
  ReadForm(FormResource_TProbeForm());
}

void TProbeForm::Loaded() {
  // Goes into the probes' list rather than one of its own, so the form's place among its
  // components can be seen.
  TLoadProbe::Order.push_back(Name());
  TForm::Loaded();
}

const TClassInfo& TScaledForm::StaticClassInfo() {
  static const TClassInfo Info =
      TClassBuilder<TScaledForm, TForm>("TScaledForm").Field("OKBtn", &TScaledForm::OKBtn).Build();
  return Info;
}

TScaledForm::TScaledForm(TComponent* Owner) : TForm(Owner) {
  ReadForm(FormResource_TScaledForm());
}

UiTest::UiTest() {
  // The test framework builds a new fixture for each test, so both registrations are repeated and
  // have to bear that. Desk, being a member, is already constructed when they run.
  RegisterUiClasses();
  RegisterClasses({ClassOf<TLoadProbe>()});
}

} // namespace velmora::ui_test
