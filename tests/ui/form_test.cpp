/*
 * Checks the way from stored form data to a live form and back: binding of fields, parents and
 * handlers, the order of Loaded calls, read warnings, scaling and placing. Constructing a form
 * class does the loading, so the tests look at the result right after new, and anything that
 * affects loading has to be set before. Desk records the warnings and beeps and supplies the
 * screen's size and density.
 */
#include "test_forms.h"

#include "every_control.form.h"
#include "platform/streaming/bytestream.h"
#include "platform/streaming/datafile.h"
#include "platform/streaming/textform.h"
#include "platform/streaming/writer.h"

namespace velmora::ui_test {
namespace {

using FormTest = UiTest;

// The forms lie in a ui directory beside the fixtures directory, hence the step up in the path.
// The result is compared whole with generated text, so a stray space or line end in the file fails
// the test.
std::string FormFileText(const std::string& Name) {
  return ReadFileBytes(std::string(VELMORA_FIXTURES) + "/../ui/" + Name);
}

TEST_F(FormTest, EveryControlKindLoadsWithItsPropertiesParentsEventsAndFields) {
  TOwned<TEveryControlForm> Form(new TEveryControlForm(nullptr));

  // Fields bound to the components the file created, parents as the records enclose them.
  EXPECT_EQ(Form->RadioButton1->Parent(), Form->Panel1);
  EXPECT_EQ(Form->Panel1->Parent(), Form.get());
  EXPECT_EQ(Form->TreeView1->Parent(), Form->TabSheet1);
  EXPECT_EQ(Form->StringGrid1->Parent(), Form->TabSheet2);
  EXPECT_EQ(Form->TabSheet2->PageControl(), Form->PageControl1);
  EXPECT_EQ(Form->DeleteItem->Parent(), Form->PopupMenu1);
  // Owner and parent are separate: RadioButton1 sits in Panel1, but a component read from the file
  // is owned by the form, which frees it.
  EXPECT_EQ(Form->FileListBox1->Owner(), Form.get());
  EXPECT_EQ(Form->Panel1->ControlCount(), 2);
  EXPECT_EQ(Form->PageControl1->PageCount(), 2);

  // Properties, own values and references.
  EXPECT_EQ(Form->Caption(), "すべての部品");
  EXPECT_EQ(Form->Font()->Name(), "ＭＳ Ｐゴシック");
  EXPECT_EQ(Form->Font()->Height(), -15);
  EXPECT_EQ(Form->Font()->Charset(), SHIFTJIS_CHARSET);
  EXPECT_EQ(Form->Edit1->ShownFont().Name(), "ＭＳ Ｐゴシック");
  EXPECT_EQ(Form->Position(), TPosition::poScreenCenter);
  EXPECT_FALSE(Form->Scaled());
  EXPECT_EQ(Form->PixelsPerInch(), 120);
  EXPECT_EQ(Form->PopupMenu(), Form->PopupMenu1);
  EXPECT_EQ(Form->ActiveControl(), Form->Edit1);
  EXPECT_EQ(Form->Panel1->BevelOuter(), TPanelBevel::bvNone);
  EXPECT_TRUE(Form->RadioButton1->Checked());
  EXPECT_FALSE(Form->RadioButton2->Checked());
  ASSERT_EQ(Form->Memo1->Lines()->Count(), 2);
  EXPECT_EQ(Form->Memo1->Lines()->Strings(0), "一行目");
  EXPECT_EQ(Form->Memo1->ScrollBars(), TScrollStyle::ssVertical);
  EXPECT_EQ(Form->Edit1->ImeMode(), TImeMode::imClose);
  EXPECT_EQ(Form->Edit1->Text(), "Emma");
  EXPECT_EQ(Form->PageControl1->ActivePage(), Form->TabSheet2);
  EXPECT_TRUE(Form->OKBtn->Default());
  EXPECT_EQ(Form->OKBtn->ModalResult(), mrOk);
  EXPECT_TRUE(Form->CancelBtn->Cancel());
  EXPECT_EQ(Form->StringGrid1->RowCount(), 3);
  EXPECT_EQ(Form->ListBox1->Items()->Count(), 2);
  EXPECT_EQ(Form->ComboBox1->Style(), TComboBoxStyle::csDropDownList);
  EXPECT_FALSE(Form->FileListBox1->Visible());
  EXPECT_EQ(Form->Splitter1->Neighbour(), Form->Memo1);

  // Tab order sorted by the stored places once the read ended.
  std::vector<std::string> TabNames;
  // The list holds direct children of the form. The radio buttons are missing because they sit in
  // Panel1, and Splitter1 does not take part in the tab order.
  for (TWinControl* Control : Form->TabList())
    TabNames.push_back(Control->Name());
  EXPECT_EQ(TabNames,
            (std::vector<std::string>{"Edit1", "PageControl1", "OKBtn", "CancelBtn", "Memo1",
                                      "Panel1", "ListBox1", "ComboBox1", "FileListBox1"}));

  // Events bound by handler name; none fired while reading but OnCreate.
  ASSERT_TRUE(Form->OKBtn->OnClick().Assigned());
  // The bound method keeps its published name, which lets the test check the binding without
  // running the handler.
  EXPECT_EQ(Form->OKBtn->OnClick().Method().Code->Name, "OKBtnClick");
  EXPECT_EQ(Form->Events, std::vector<std::string>{"FormCreate"});
  Form->DeleteItem->Click();
  // Acts as the user does, so the list box's click handler runs.
  Form->ListBox1->UserSelect(1);
  EXPECT_EQ(Form->Events,
            (std::vector<std::string>{"FormCreate", "DeleteItemClick", "ListBox1Click"}));
  // A clean load leaves nothing on the desktop, neither a read warning nor an error box.
  EXPECT_EQ(Desk.Entries().size(), 0u);
}

TEST_F(FormTest, AFormWritesBackByteForByte) {
  TOwned<TEveryControlForm> Form(new TEveryControlForm(nullptr));
  TStringSink Sink;
  TStreamWriter(Sink).WriteRootComponent(Form.get());
  const std::span<const std::uint8_t> Stored = FormResource_TEveryControlForm();
  // Built from an iterator range, so zero bytes in the stored form do not end the string early.
  EXPECT_EQ(Sink.Bytes(), std::string(Stored.begin(), Stored.end()));
  // The second comparison goes through text and is made against the form file itself, so it also
  // ties the built-in bytes to that file.
  EXPECT_EQ(DataFileToText(WriteDataBytes(Form.get())), FormFileText("every_control.form"));
}

TEST_F(FormTest, LoadedReachesTheRootFirstThenEachChildWhenItsRecordEnds) {
  // The list is static and would still hold entries from earlier loads.
  TLoadProbe::Order.clear();
  TOwned<TProbeForm> Form(new TProbeForm(nullptr));
  // Outer comes after Inner1 and Inner2 because its record ends only after theirs. The root is the
  // exception: its Loaded runs before that of any child, so it cannot rely on theirs having run.
  EXPECT_EQ(TLoadProbe::Order,
            (std::vector<std::string>{"ProbeForm", "Inner1", "Inner2", "Outer", "Second"}));
}

TEST_F(FormTest, AnUnknownClassOrHandlerIsAReadWarningAndTheFormStillOpens) {
  TOwned<TOddForm> Form(new TOddForm(nullptr));
  // Read warnings arrive as dialogs, not as error boxes, and each one beeps.
  const auto Warnings = Desk.Texts(TRecordingDesktop::Kind::Dialog);
  ASSERT_EQ(Warnings.size(), 2u);
  EXPECT_NE(Warnings[0].find("NoSuchHandler"), std::string::npos) << Warnings[0];
  EXPECT_NE(Warnings[1].find("TNoSuchControl"), std::string::npos) << Warnings[1];
  EXPECT_EQ(Desk.Count(TRecordingDesktop::Kind::Beep), 2u);
  // The unknown name leaves the event unassigned, and the unknown class leaves no component
  // behind. The rest of the form loads as usual.
  EXPECT_FALSE(Form->OnCreate().Assigned());
  EXPECT_EQ(Form->FindComponent("Mystery1"), nullptr);
  ASSERT_NE(Form->Button1, nullptr);
  EXPECT_EQ(Form->Button1->Caption(), "still here");
  Form->Button1->Click();
  EXPECT_EQ(Form->Clicks, 1);
}

// Designed at 120 pixels per inch: the client area, the controls and the fonts follow the
// screen's density by screen / designed; the form's own place on the screen stays.
TEST_F(FormTest, AScaledFormFollowsTheScreensPixelDensity) {
  // At 96 the factor is 96 / 120 = 0.8, so a width of 500 becomes 400 and a font height of -15
  // becomes -12. At 144 it is 1.2, so a button 75 wide becomes 90. At 120 nothing changes.
  const struct {
    int ScreenDensity;
    std::int32_t ClientWidth, ClientHeight, ButtonLeft, ButtonWidth, FontHeight;
  } Cases[] = {
      {120, 500, 200, 100, 75, -15}, {96, 400, 160, 80, 60, -12}, {144, 600, 240, 120, 90, -18}};
  for (const auto& Case : Cases) {
    SCOPED_TRACE(Case.ScreenDensity);
    // Must come before the form is created, because scaling is done while it loads.
    Desk.SetPixelsPerInch(Case.ScreenDensity);
    TOwned<TScaledForm> Form(new TScaledForm(nullptr));
    EXPECT_EQ(Form->Left(), 89);
    EXPECT_EQ(Form->Top(), 177);
    EXPECT_EQ(Form->ClientWidth(), Case.ClientWidth);
    EXPECT_EQ(Form->ClientHeight(), Case.ClientHeight);
    EXPECT_EQ(Form->OKBtn->Left(), Case.ButtonLeft);
    EXPECT_EQ(Form->OKBtn->Width(), Case.ButtonWidth);
    EXPECT_EQ(Form->Font()->Height(), Case.FontHeight);
    // After scaling the form carries the screen's density. A form with Scaled off, like
    // TEveryControlForm, keeps its designed 120.
    EXPECT_EQ(Form->PixelsPerInch(), Case.ScreenDensity);
  }
}

TEST_F(FormTest, AFormCentredOnTheScreenIsPlacedWhenShown) {
  TOwned<TEveryControlForm> Centred(new TEveryControlForm(nullptr));
  TOwned<TScaledForm> Designed(new TScaledForm(nullptr));
  Centred->Show();
  Designed->Show();
  // The form is 400 by 300. On a desktop 1024 wide, for example, Left would be (1024 - 400) / 2 =
  // 312.
  EXPECT_EQ(Centred->Left(), (Desk.Width() - 400) / 2);
  EXPECT_EQ(Centred->Top(), (Desk.Height() - 300) / 2);
  // This form is not centred, so showing it keeps the stored place.
  EXPECT_EQ(Designed->Left(), 89);
  EXPECT_TRUE(Desk.IsShown(*Centred));
  Centred->Close(); // not modal, not the main form: hidden
  // Closing only hid the form: the object is still alive here and is freed by its TOwned.
  EXPECT_FALSE(Centred->Visible());
  EXPECT_FALSE(Desk.IsShown(*Centred));
}

} // namespace
} // namespace velmora::ui_test
