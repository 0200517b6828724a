// A form-shaped root: controls that have a parent besides their owner, a non-visual component
// at its design position, an event wired to the form's published method, and the form's
// fields bound to what its stream creates.

#include "stream_fixture.h"

#include "platform/classes/registry.h"
#include "platform/classes/typinfo_impl.h"
#include "platform/streaming/datafile.h"
#include "platform/streaming/textform.h"

namespace velmora::streaming_test {
namespace {

using TLines = std::vector<std::string>;

// What the components of a read did, in order.
TLines& Log() {
  // One list shared by the Loaded methods and the form's error handler, so the order of entries
  // across different objects can be compared. It outlives each test, hence the clearing in SetUp.
  static TLines Lines;
  return Lines;
}

// A control: parented by the component whose record encloses it, owned by the form.
class TTestControl : public TComponent {
  VELMORA_CLASS(TTestControl)
public:
  using TComponent::TComponent;
  // Keeps a control out of the form's second pass in GetChildren, which writes only components
  // without a parent.
  bool HasParent() const override { return true; }
  TComponent* GetParentComponent() const override { return FParent; }
  void SetParentComponent(TComponent* Value) override { FParent = Value; }
  // Writes the form's components that this control parents.
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override {
    // Walks the root's components rather than its own, since the form owns every control. Panel1
    // finds Button1 here although it does not own it.
    for (int I = 0; I < Root->ComponentCount(); ++I)
      if (Root->Components(I)->GetParentComponent() == this)
        Proc(Root->Components(I));
  }
  void Loaded() override {
    TComponent::Loaded();
    Log().push_back("Loaded " + Name());
  }

  std::string Caption() const { return FCaption; }
  void SetCaption(const std::string& Value) {
    FCaption = Value;
    // Keeps the parent as it stood when the caption was set, so a test can tell whether the reader
    // set the parent before the properties. GetParentComponent alone would show only the final
    // state.
    FParentWhenCaptioned = FParent;
  }
  const TNotifyEvent& OnClick() const { return FOnClick; }
  void SetOnClick(const TNotifyEvent& Value) { FOnClick = Value; }
  TComponent* ParentWhenCaptioned() const { return FParentWhenCaptioned; }

private:
  TComponent* FParent = nullptr;
  TComponent* FParentWhenCaptioned = nullptr;
  std::string FCaption;
  TNotifyEvent FOnClick;
};

// A non-visual component.
class TTestTimer : public TComponent {
  VELMORA_CLASS(TTestTimer)
public:
  using TComponent::TComponent;
  void Loaded() override {
    TComponent::Loaded();
    Log().push_back("Loaded " + Name());
  }
};

// The root of the stream: it owns the components, publishes the handlers that event names are
// looked up in, and publishes the fields that component names are bound to.
class TTestForm : public TComponent {
  VELMORA_CLASS(TTestForm)
public:
  using TComponent::TComponent;
  // Controls by parent, then the components without one.
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override {
    // A control inside another control matches neither loop: its parent is not the form, yet
    // HasParent is true. It is written by its parent's own GetChildren, so it appears once,
    // nested.
    for (int I = 0; I < ComponentCount(); ++I)
      if (Components(I)->GetParentComponent() == this)
        Proc(Components(I));
    for (int I = 0; I < ComponentCount(); ++I)
      if (!Components(I)->HasParent())
        Proc(Components(I));
    (void)Root;
  }
  // A form that names something unknown still opens: its read errors are warnings.
  void ReadState(TReader& Reader) override {
    // Installed before the inherited ReadState, which does the reading, so that errors in the
    // records already find it. Setting Handled lets the read go on after the message is logged.
    Reader.SetOnError([](TReader&, const std::string& Message, bool& Handled) {
      Log().push_back("Warning " + Message);
      Handled = true;
    });
    TComponent::ReadState(Reader);
  }
  void Loaded() override {
    TComponent::Loaded();
    // The suffix appears only if both fields are already bound when the form's Loaded runs, which
    // turns the binding order into something the log can show.
    Log().push_back("Loaded " + Name() + (Button1 && Timer1 ? " with its fields" : ""));
  }
  // Keeps the sender in the form it ran on, so a test sees both which form handled the click and
  // what was passed.
  void Button1Click(TObject* Sender) { Clicked.push_back(Sender); }
  // Published but never called: its extra parameter makes it unfit for OnClick, which the
  // HandlerOfAnotherSignature case relies on.
  void Counted(TObject*, std::int32_t) {}

  // These three are filled by the reader, matched by the names published in StaticClassInfo, and
  // become null again when their component is freed.
  TTestControl* Panel1 = nullptr;
  TTestControl* Button1 = nullptr;
  TTestTimer* Timer1 = nullptr;
  std::vector<TObject*> Clicked;
};

// The names given here are the ones that appear in the stream, so the expected texts and the
// hand-built records below depend on them.
const TClassInfo& TTestControl::StaticClassInfo() {
  static const TClassInfo Info =
      TClassBuilder<TTestControl, TComponent>("TTestControl")
          .Property("Caption", &TTestControl::Caption, &TTestControl::SetCaption)
          .Property("OnClick", &TTestControl::OnClick, &TTestControl::SetOnClick)
          .Build();
  return Info;
}

// Publishes nothing of its own; the Left and Top seen in the written text come from the design
// position.
const TClassInfo& TTestTimer::StaticClassInfo() {
  static const TClassInfo Info = TClassBuilder<TTestTimer, TComponent>("TTestTimer").Build();
  return Info;
}

// Method makes a handler findable by name, both for MethodAddress and for an event value in a
// stream. Field ties a component name to a member and its type, so a component of another class
// under that name is an error.
const TClassInfo& TTestForm::StaticClassInfo() {
  static const TClassInfo Info = TClassBuilder<TTestForm, TComponent>("TTestForm")
                                     .Method("Button1Click", &TTestForm::Button1Click)
                                     .Method("Counted", &TTestForm::Counted)
                                     .Field("Panel1", &TTestForm::Panel1)
                                     .Field("Button1", &TTestForm::Button1)
                                     .Field("Timer1", &TTestForm::Timer1)
                                     .Build();
  return Info;
}

class FormStreamTest : public StreamTest {
protected:
  void SetUp() override {
    StreamTest::SetUp();
    // Only the classes the reader must create by name are registered. The form is not among them,
    // because each test makes it and passes it in as the root.
    RegisterClasses({&TTestControl::StaticClassInfo(), &TTestTimer::StaticClassInfo()});
    Log().clear();
  }

  // A form whose ownership order differs from its parent order: the timer first, then the
  // button, then the panel that holds it.
  TOwned<TTestForm> MakeForm() {
    auto Form = Make<TTestForm>();
    Form->SetName("Form");
    auto* Timer = new TTestTimer(Form.get());
    Timer->SetName("Timer1");
    Timer->SetDesignLeft(16);
    Timer->SetDesignTop(24);
    auto* Button = new TTestControl(Form.get());
    Button->SetName("Button1");
    auto* Panel = new TTestControl(Form.get());
    Panel->SetName("Panel1");
    Panel->SetParentComponent(Form.get());
    // Done last because the button is created before the panel that is to hold it.
    Button->SetParentComponent(Panel);
    Button->SetCaption("OK");
    // An event is a method address paired with the object it runs on. It is written as the
    // method's name, so reading it back must find the method again in the new form.
    Button->SetOnClick(
        TNotifyEvent({Form->ClassType()->MethodAddress("Button1Click"), Form.get()}));
    return Form;
  }
};

TEST_F(FormStreamTest, AFormWritesItsControlsByParentThenItsComponentsWithTheirPositions) {
  auto Form = MakeForm();
  // The components were created as Timer1, Button1, Panel1. The form's first pass finds only
  // Panel1, Panel1 then writes Button1, and the second pass adds Timer1, giving the order below.
  EXPECT_EQ(DataFileToText(WriteDataBytes(Form.get())), "object Form: TTestForm\n"
                                                        "  object Panel1: TTestControl\n"
                                                        "    object Button1: TTestControl\n"
                                                        "      Caption = 'OK'\n"
                                                        "      OnClick = Button1Click\n"
                                                        "    end\n"
                                                        "  end\n"
                                                        "  object Timer1: TTestTimer\n"
                                                        "    Left = 16\n"
                                                        "    Top = 24\n"
                                                        "  end\n"
                                                        "end\n");
}

TEST_F(FormStreamTest, ReadingBackSetsParentsFieldsEventsAndPositionsAndWritesTheSameBytes) {
  // The form made here is destroyed at the end of this statement, so nothing read below can lean
  // on its components or its handler.
  const std::string Bytes = WriteDataBytes(MakeForm().get());
  auto Form = Make<TTestForm>();
  ReadDataBytes(Bytes, Form.get());

  ASSERT_TRUE(Form->Panel1 && Form->Button1 && Form->Timer1);
  EXPECT_EQ(Form->Panel1->Owner(), Form.get());
  // Button1's record lies inside Panel1's, yet its owner is the form: nesting sets the parent, not
  // the owner.
  EXPECT_EQ(Form->Button1->Owner(), Form.get());
  EXPECT_EQ(Form->Panel1->GetParentComponent(), Form.get());
  // The parent is there before the control's first property is read.
  EXPECT_EQ(Form->Button1->ParentWhenCaptioned(), Form->Panel1);
  EXPECT_EQ(Form->Timer1->DesignLeft(), 16);
  EXPECT_EQ(Form->Timer1->DesignTop(), 24);
  // The handler runs on the form that was read, not the one written.
  Form->Button1->OnClick()(Form->Button1);
  EXPECT_EQ(Form->Clicked, std::vector<TObject*>{Form->Button1});
  EXPECT_EQ(WriteDataBytes(Form.get()), Bytes);
}

TEST_F(FormStreamTest, LoadedRunsOnTheRootFirstThenOnEachComponentAsItsRecordEnds) {
  const std::string Bytes = WriteDataBytes(MakeForm().get());
  // Drops whatever was logged while the source form was made and written, leaving only the entries
  // of the read.
  Log().clear();
  auto Form = Make<TTestForm>();
  ReadDataBytes(Bytes, Form.get());
  // Every field is bound before the first Loaded; a child's record ends before its parent's.
  EXPECT_EQ(Log(), (TLines{"Loaded Form with its fields", "Loaded Button1", "Loaded Panel1",
                           "Loaded Timer1"}));
}

// One broken child record and the message it must cause, given without the "Warning " that the
// form's handler puts in front.
struct TBadFormCase {
  const char* What;
  std::string Records; // the form's children
  std::string Warning;
};

// Test logs name the case rather than dumping its bytes.
void PrintTo(const TBadFormCase& Case, std::ostream* Out) {
  *Out << Case.What;
}

class BadFormTest : public FormStreamTest, public ::testing::WithParamInterface<TBadFormCase> {};

// Each case is warned about once and the rest of the form is read: the caption after the bad
// entry, and the timer after the bad record.
TEST_P(BadFormTest, IsAWarningAndTheFormStillOpens) {
  // A sound record placed after the bad one: class, name, then one zero byte ending the properties
  // and one ending the children. The form has no field called Timer2, so binding plays no part in
  // it.
  const std::string Timer = Short("TTestTimer") + Short("Timer2") + Hex("00 00");
  auto Form = Make<TTestForm>();
  // The zero after the form's name ends its own properties and the last one ends its list of
  // children; the bad record and the timer stand between them.
  ReadDataBytes(DataFile("TTESTFORM", Short("TTestForm") + Short("Form") + Hex("00") +
                                          GetParam().Records + Timer + Hex("00")),
                Form.get());
  // Being first in the log shows that the warning came before any Loaded; the count that follows
  // rules out a second one.
  EXPECT_EQ(Log().front(), "Warning " + GetParam().Warning);
  EXPECT_EQ(std::count_if(Log().begin(), Log().end(),
                          [](const std::string& Line) { return Line.starts_with("Warning"); }),
            1);
  EXPECT_NE(Form->FindComponent("Timer2"), nullptr);
  // The field stays null in the cases whose record names another component or an unknown class.
  // Where it is bound, the caption stored after the bad OnClick must still have arrived.
  if (Form->Button1) {
    EXPECT_EQ(Form->Button1->Caption(), "OK");
  }
}

// A whole property entry: name, a byte for the kind of value, then the value. 06 leads a text
// here, while the handler cases use 07 before a method name; HandlerIsNotAName fails because it
// puts 06 there.
const std::string Caption = Short("Caption") + Hex("06") + Short("OK");

// The first three cases spoil one property, so the component survives. The last two lose the whole
// record, and for the unknown class the reader must still get past its caption and end bytes to
// reach Timer2.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadFormTest,
    ::testing::Values(
        TBadFormCase{"UnknownHandler",
                     Short("TTestControl") + Short("Button1") + Short("OnClick") + Hex("07") +
                         Short("Missing") + Caption + Hex("00 00"),
                     "Button1.OnClick の読み込み中のｴﾗｰ: ﾒｿｯﾄﾞ Missing が見つかりません"},
        TBadFormCase{"HandlerOfAnotherSignature",
                     Short("TTestControl") + Short("Button1") + Short("OnClick") + Hex("07") +
                         Short("Counted") + Caption + Hex("00 00"),
                     "Button1.OnClick の読み込み中のｴﾗｰ: ﾌﾟﾛﾊﾟﾃｨの型が正しくありません"},
        TBadFormCase{"HandlerIsNotAName",
                     Short("TTestControl") + Short("Button1") + Short("OnClick") + Hex("06") +
                         Short("Button1Click") + Caption + Hex("00 00"),
                     "Button1.OnClick の読み込み中のｴﾗｰ: 不正なﾌﾟﾛﾊﾟﾃｨの値です"},
        TBadFormCase{"FieldOfAnotherClass", Short("TTestControl") + Short("Timer1") + Hex("00 00"),
                     "ﾌｨｰﾙﾄﾞ Timer1 の型が正しくありません"},
        TBadFormCase{"UnknownClass",
                     Short("TNoSuchControl") + Short("Button1") + Caption + Hex("00 00"),
                     "ｸﾗｽ TNoSuchControl が見つかりません"}),
    ::testing::PrintToStringParamName());

TEST_F(FormStreamTest, AFieldWhoseRecordFailsIsLeftEmpty) {
  auto Form = Make<TTestForm>();
  ReadDataBytes(DataFile("TTESTFORM", Short("TTestForm") + Short("Form") + Hex("00") +
                                          Short("TTestControl") + Short("Timer1") + Hex("00 00") +
                                          Hex("00")),
                Form.get());
  EXPECT_EQ(Form->Timer1, nullptr);
  // The rejected control must not stay behind in the form either, unbound but still owned.
  EXPECT_EQ(Form->ComponentCount(), 0);
}

TEST_F(FormStreamTest, AFieldLetsGoOfItsComponentWhenTheComponentGoes) {
  const std::string Bytes = WriteDataBytes(MakeForm().get());
  auto Form = Make<TTestForm>();
  ReadDataBytes(Bytes, Form.get());
  // Frees the component directly while the form still owns it and points to it, so the form has to
  // clear its field or be left with a dangling pointer.
  Form->Button1->Free();
  EXPECT_EQ(Form->Button1, nullptr);
  EXPECT_NE(Form->Panel1, nullptr);
}

} // namespace
} // namespace velmora::streaming_test
