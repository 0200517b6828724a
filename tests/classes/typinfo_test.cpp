/*
 * Tests published properties and methods from their declaration to their use. TEveryKind publishes
 * properties of many type kinds, and its StaticClassInfo builds the class record in which
 * GetPropInfo finds a TPropInfo by name. The accessors take an instance together with such a
 * record and refuse a wrong kind, class or range, so the tests write through an accessor and read
 * through the plain getter, or the other way round. Further small classes cover redeclaration,
 * another event signature and a wider set. Records are compared by address, so StaticClassInfo and
 * Get must keep returning the same static object.
 */
#include "platform/classes/component.h"
#include "platform/classes/strings.h"
#include "platform/classes/typinfo.h"
#include "platform/core/exceptions.h"
#include "platform/core/text.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace velmora {
namespace {

// The values 0, 1 and 2 serve as ordinals, and as bit numbers in TSet<TShade>.
enum class TShade : std::uint8_t { shLight, shMedium, shDark };
// Sixteen elements, as the widest sets the controls publish.
enum class TSixteen : std::uint8_t {};

} // namespace

// A specialization cannot stand in an unnamed namespace nested inside that of its template, so the
// unnamed namespace is closed around these two.
template <> struct TTypeInfoOf<TSixteen> {
  static const TTypeInfo* Get() {
    static const TTypeInfo Info =
        TTypeInfo::Enumeration("TSixteen", {"s0", "s1", "s2", "s3", "s4", "s5", "s6", "s7", "s8",
                                            "s9", "s10", "s11", "s12", "s13", "s14", "s15"});
    return &Info;
  }
};

template <> struct TTypeInfoOf<TShade> {
  static const TTypeInfo* Get() {
    // Names are given in the order of the enumerators, as the position of a name is its value:
    // shDark is third and so 2.
    static const TTypeInfo Info =
        TTypeInfo::Enumeration("TShade", {"shLight", "shMedium", "shDark"});
    return &Info;
  }
};

namespace {

// One published property of every type kind.
class TEveryKind : public TComponent {
  VELMORA_CLASS(TEveryKind)
public:
  explicit TEveryKind(TComponent* Owner) : TComponent(Owner) {}

  std::int32_t Count() const { return FCount; }
  void SetCount(std::int32_t Value) { FCount = Value; }
  bool Active() const { return FActive; }
  void SetActive(bool Value) { FActive = Value; }
  char Grade() const { return FGrade; }
  void SetGrade(char Value) { FGrade = Value; }
  char16_t Mark() const { return FMark; }
  void SetMark(char16_t Value) { FMark = Value; }
  // Returned by reference, which lets GetStrPropView point at the stored text instead of a copy.
  const std::string& Title() const { return FTitle; }
  void SetTitle(const std::string& Value) { FTitle = Value; }
  TShortString Code() const { return FCode; }
  void SetCode(TShortString Value) { FCode = Value; }
  const std::u16string& Wide() const { return FWide; }
  void SetWide(const std::u16string& Value) { FWide = Value; }
  double Ratio() const { return FRatio; }
  void SetRatio(double Value) { FRatio = Value; }
  TExtended Precise() const { return FPrecise; }
  void SetPrecise(TExtended Value) { FPrecise = Value; }
  Currency Price() const { return FPrice; }
  void SetPrice(Currency Value) { FPrice = Value; }
  TDateTime Due() const { return FDue; }
  void SetDue(TDateTime Value) { FDue = Value; }
  TVariant Extra() const { return FExtra; }
  void SetExtra(const TVariant& Value) { FExtra = Value; }
  TShade Shade() const { return FShade; }
  void SetShade(TShade Value) { FShade = Value; }
  TSet<TShade> Shades() const { return FShades; }
  void SetShades(TSet<TShade> Value) { FShades = Value; }
  TEveryKind* Partner() const { return FPartner; }
  void SetPartner(TEveryKind* Value) { FPartner = Value; }
  // Declared as TStrings although the object is a TStringList; the property's type data names the
  // declared class. The component keeps ownership.
  TStrings* Lines() const { return FLines.get(); }
  const TNotifyEvent& OnChange() const { return FOnChange; }
  void SetOnChange(const TNotifyEvent& Value) { FOnChange = Value; }

  // Published as an event handler; the list of senders shows how often and for whom it ran.
  void Changed(TObject* Sender) { ChangedBy.push_back(Sender); }
  std::vector<TObject*> ChangedBy;

private:
  // Equals the Default declared for Count in StaticClassInfo; the two are written separately and
  // have to be changed together.
  std::int32_t FCount = 3;
  bool FActive = false;
  char FGrade = 'A';
  char16_t FMark = u'x';
  std::string FTitle;
  TShortString FCode;
  std::u16string FWide;
  double FRatio = 0;
  TExtended FPrecise;
  Currency FPrice;
  TDateTime FDue;
  TVariant FExtra;
  TShade FShade = TShade::shLight;
  TSet<TShade> FShades;
  TEveryKind* FPartner = nullptr;
  std::unique_ptr<TStringList> FLines = std::make_unique<TStringList>();
  TNotifyEvent FOnChange;
};

const TClassInfo& TEveryKind::StaticClassInfo() {
  // Built once, on the first call. The order of the Property calls fixes each property's index
  // after the inherited Name and Tag, so Count gets 2 and OnChange 18. A property given no setter,
  // such as Lines, is read-only.
  static const TClassInfo Info =
      TClassBuilder<TEveryKind, TComponent>("TEveryKind")
          .Property("Count", &TEveryKind::Count, &TEveryKind::SetCount, {.Default = 3})
          .Property("Active", &TEveryKind::Active, &TEveryKind::SetActive)
          .Property("Grade", &TEveryKind::Grade, &TEveryKind::SetGrade)
          .Property("Mark", &TEveryKind::Mark, &TEveryKind::SetMark)
          .Property("Title", &TEveryKind::Title, &TEveryKind::SetTitle)
          .Property("Code", &TEveryKind::Code, &TEveryKind::SetCode)
          .Property("Wide", &TEveryKind::Wide, &TEveryKind::SetWide)
          .Property("Ratio", &TEveryKind::Ratio, &TEveryKind::SetRatio)
          .Property("Precise", &TEveryKind::Precise, &TEveryKind::SetPrecise)
          .Property("Price", &TEveryKind::Price, &TEveryKind::SetPrice)
          .Property("Due", &TEveryKind::Due, &TEveryKind::SetDue)
          .Property("Extra", &TEveryKind::Extra, &TEveryKind::SetExtra)
          .Property("Shade", &TEveryKind::Shade, &TEveryKind::SetShade)
          .Property("Shades", &TEveryKind::Shades, &TEveryKind::SetShades)
          .Property("Partner", &TEveryKind::Partner, &TEveryKind::SetPartner)
          .Property("Lines", &TEveryKind::Lines, {.Stored = false})
          .Property("OnChange", &TEveryKind::OnChange, &TEveryKind::SetOnChange)
          .Method("Changed", &TEveryKind::Changed)
          .Build();
  return Info;
}

// Redeclares an inherited property and adds one of its own.
class TRedeclaring : public TEveryKind {
  VELMORA_CLASS(TRedeclaring)
public:
  using TEveryKind::TEveryKind;
  std::int32_t Extent() const { return 7; }
  void Other(TObject*) {}
};

const TClassInfo& TRedeclaring::StaticClassInfo() {
  // Title is declared again with a getter alone, which makes it read-only for this class while it
  // stays at its inherited index 6.
  static const TClassInfo Info = TClassBuilder<TRedeclaring, TEveryKind>("TRedeclaring")
                                     .Property("Extent", &TRedeclaring::Extent)
                                     .Property("Title", &TEveryKind::Title)
                                     .Method("Other", &TRedeclaring::Other)
                                     .Build();
  return Info;
}

class TypeInfoTest : public ::testing::Test {
protected:
  const TPropInfo* Prop(const char* Name) {
    const TPropInfo* P = GetPropInfo(TEveryKind::StaticClassInfo().TypeInfo().ClassType(), Name);
    // ASSERT_NE works only in functions returning void, so a missing property is reported here and
    // null is still returned.
    EXPECT_NE(P, nullptr) << Name;
    return P;
  }
  // Fresh for each test, as gtest constructs a new fixture every time, so values set by one test
  // do not reach another.
  TOwned<TEveryKind> Object{new TEveryKind(nullptr)};
};

std::vector<std::string> NamesOf(TClass Class) {
  std::vector<std::string> Names;
  for (const TPropInfo* P : GetPropInfos(Class))
    Names.push_back(P->Name);
  return Names;
}

TEST_F(TypeInfoTest, PropertiesComeInDeclarationOrderAfterTheInheritedOnes) {
  const std::vector<std::string> Expected{"Name",    "Tag",     "Count", "Active",  "Grade",
                                          "Mark",    "Title",   "Code",  "Wide",    "Ratio",
                                          "Precise", "Price",   "Due",   "Extra",   "Shade",
                                          "Shades",  "Partner", "Lines", "OnChange"};
  EXPECT_EQ(NamesOf(&TEveryKind::StaticClassInfo()), Expected);
  const auto& Props = GetPropInfos(&TEveryKind::StaticClassInfo());
  // NameIndex has to agree with the position in the merged list, inherited properties included.
  for (std::size_t I = 0; I < Props.size(); ++I)
    EXPECT_EQ(Props[I]->NameIndex, static_cast<int>(I)) << Props[I]->Name;
  EXPECT_EQ(GetTypeData(&TEveryKind::StaticClassInfo().TypeInfo()).PropCount, 19);
}

TEST_F(TypeInfoTest, EachPropertyCarriesItsTypeKindAndTypeName) {
  struct Case {
    const char* Name;
    TTypeKind Kind;
    const char* TypeName;
  };
  // The kind alone does not identify a type: Boolean shares tkEnumeration with TShade, and four
  // types share tkFloat, so the name is compared as well.
  const Case Cases[] = {
      {"Name", TTypeKind::tkLString, "String"},
      {"Tag", TTypeKind::tkInteger, "Integer"},
      {"Active", TTypeKind::tkEnumeration, "Boolean"},
      {"Grade", TTypeKind::tkChar, "Char"},
      {"Mark", TTypeKind::tkWChar, "WideChar"},
      {"Code", TTypeKind::tkString, "ShortString"},
      {"Wide", TTypeKind::tkWString, "WideString"},
      {"Ratio", TTypeKind::tkFloat, "Double"},
      {"Precise", TTypeKind::tkFloat, "Extended"},
      {"Price", TTypeKind::tkFloat, "Currency"},
      {"Due", TTypeKind::tkFloat, "TDateTime"},
      {"Extra", TTypeKind::tkVariant, "Variant"},
      {"Shade", TTypeKind::tkEnumeration, "TShade"},
      {"Shades", TTypeKind::tkSet, "set of TShade"},
      {"Partner", TTypeKind::tkClass, "TEveryKind"},
      {"Lines", TTypeKind::tkClass, "TStrings"},
      {"OnChange", TTypeKind::tkMethod, "TNotifyEvent"},
  };
  for (const Case& C : Cases) {
    const TPropInfo* P = Prop(C.Name);
    EXPECT_EQ(P->PropType->Kind(), C.Kind) << C.Name;
    EXPECT_EQ(P->PropType->Name(), C.TypeName) << C.Name;
  }
  EXPECT_EQ(TTypeInfo(TTypeKind::tkUnknown, "Pointer").Kind(), TTypeKind::tkUnknown);
}

TEST_F(TypeInfoTest, FloatTypesAreToldApart) {
  EXPECT_EQ(Prop("Ratio")->PropType->FloatType(), TFloatType::ftDouble);
  EXPECT_EQ(Prop("Precise")->PropType->FloatType(), TFloatType::ftExtended);
  EXPECT_EQ(Prop("Price")->PropType->FloatType(), TFloatType::ftCurr);
  // A date has the same float type as a plain double, so only the type name tells Due from Ratio.
  EXPECT_EQ(Prop("Due")->PropType->FloatType(), TFloatType::ftDouble);
}

TEST_F(TypeInfoTest, TypeDataGivesSetElementAndDeclaredClass) {
  EXPECT_EQ(GetTypeData(Prop("Shades")->PropType).CompType, TTypeInfoOf<TShade>::Get());
  EXPECT_EQ(GetTypeData(Prop("Partner")->PropType).ClassType, &TEveryKind::StaticClassInfo());
  EXPECT_EQ(GetTypeData(Prop("Lines")->PropType).ClassType, &TStrings::StaticClassInfo());
  EXPECT_EQ(GetTypeData(Prop("Lines")->PropType).PropCount, 0);
  EXPECT_EQ(TComponent::StaticClassInfo().TypeInfo().ClassType(), &TComponent::StaticClassInfo());
}

TEST_F(TypeInfoTest, DefaultsAndStoredFlagsAreAsDeclared) {
  EXPECT_FALSE(Prop("Name")->Stored);
  EXPECT_EQ(Prop("Tag")->Default, 0);
  EXPECT_EQ(Prop("Count")->Default, 3);
  EXPECT_EQ(Prop("Title")->Default, NoDefault);
  // Written as a subtraction because 2147483648 does not fit a 32-bit int; the result is the
  // lowest 32-bit value, which marks a property without a default.
  EXPECT_EQ(NoDefault, -2147483647 - 1);
  EXPECT_TRUE(Prop("Title")->Stored);
  EXPECT_FALSE(Prop("Lines")->Stored);
}

TEST_F(TypeInfoTest, OrdinalPropertiesReadAndWrite) {
  TEveryKind* O = Object.get();
  SetOrdProp(O, Prop("Count"), -42);
  SetOrdProp(O, Prop("Active"), 1);
  // Where char is signed, 0xE9 is stored as a negative number, yet it must read back as 0xE9, that
  // is 233.
  SetOrdProp(O, Prop("Grade"), 0xE9);
  SetOrdProp(O, Prop("Mark"), 0x3042);
  SetOrdProp(O, Prop("Shade"), 2);
  // Bit n stands for the element of value n: 0b101 sets bits 0 and 2, shLight and shDark, and
  // leaves shMedium out.
  SetOrdProp(O, Prop("Shades"), 0b101);
  EXPECT_EQ(O->Count(), -42);
  EXPECT_TRUE(O->Active());
  EXPECT_EQ(O->Grade(), static_cast<char>(0xE9));
  EXPECT_EQ(O->Mark(), u'\u3042');
  EXPECT_EQ(O->Shade(), TShade::shDark);
  EXPECT_TRUE(O->Shades().Contains(TShade::shLight) && O->Shades().Contains(TShade::shDark));
  EXPECT_EQ(GetOrdProp(O, Prop("Count")), -42);
  EXPECT_EQ(GetOrdProp(O, Prop("Active")), 1);
  EXPECT_EQ(GetOrdProp(O, Prop("Grade")), 0xE9);
  EXPECT_EQ(GetOrdProp(O, Prop("Mark")), 0x3042);
  EXPECT_EQ(GetOrdProp(O, Prop("Shade")), 2);
  EXPECT_EQ(GetOrdProp(O, Prop("Shades")), 0b101);
}

TEST_F(TypeInfoTest, OrdinalValuesOutsideTheTypeAreRefusedAndNotStored) {
  struct Case {
    const char* Name;
    std::int64_t Value;
  };
  // Each value lies just outside its type: 2147483648 is one above the largest 32-bit integer, 2
  // follows True, 256 follows the last char, -1 comes before the first wide char, 3 follows
  // shDark, and bit 3 would need a fourth TShade element.
  const Case Cases[] = {{"Count", 1LL << 31}, {"Active", 2}, {"Grade", 256},
                        {"Mark", -1},         {"Shade", 3},  {"Shades", 1LL << 3}};
  for (const Case& C : Cases) {
    // Kept for comparison after the call, since an exception alone would not show that the old
    // value survived.
    const std::int64_t Before = GetOrdProp(Object.get(), Prop(C.Name));
    EXPECT_THROW(SetOrdProp(Object.get(), Prop(C.Name), C.Value), EPropertyError) << C.Name;
    EXPECT_EQ(GetOrdProp(Object.get(), Prop(C.Name)), Before) << C.Name;
  }
}

TEST_F(TypeInfoTest, StringPropertiesReadAndWriteUtf8) {
  TEveryKind* O = Object.get();
  SetStrProp(O, Prop("Title"), "本のなまえ");
  SetStrProp(O, Prop("Code"), "ABC");
  // In UTF-16 this takes three units, one for the kana and a surrogate pair for U+1F600.
  SetStrProp(O, Prop("Wide"), "あ\xF0\x9F\x98\x80"); // a kana and a character beyond 16 bits
  SetStrProp(O, Prop("Extra"), "anything");
  EXPECT_EQ(O->Title(), "本のなまえ");
  EXPECT_EQ(O->Code().Value, "ABC");
  EXPECT_EQ(O->Wide(), u"あ\U0001F600");
  EXPECT_EQ(GetStrProp(O, Prop("Title")), "本のなまえ");
  EXPECT_EQ(GetStrProp(O, Prop("Code")), "ABC");
  EXPECT_EQ(GetStrProp(O, Prop("Wide")), "あ\xF0\x9F\x98\x80");
  EXPECT_EQ(GetStrProp(O, Prop("Extra")), "anything");
}

// A string the object holds is shown where it lies; one its getter makes is kept in Held.
TEST_F(TypeInfoTest, StringPropertyViewsShowTheHeldStringOrAMadeOne) {
  TEveryKind* O = Object.get();
  O->SetTitle("本のなまえ");
  O->SetWide(u"あい");
  std::string Held;
  // Equal data() pointers prove that the view lies in the object's own string; Held then stays
  // empty.
  EXPECT_EQ(GetStrPropView(O, Prop("Title"), Held).data(), O->Title().data());
  EXPECT_EQ(Held, "");
  // Wide holds UTF-16, so its UTF-8 text has to be made. The view then needs storage that outlives
  // the call, which Held gives it.
  EXPECT_EQ(GetStrPropView(O, Prop("Wide"), Held), "あい");
  EXPECT_EQ(Held, "あい");
  EXPECT_THROW(GetStrPropView(O, Prop("Count"), Held), EPropertyError);
}

TEST_F(TypeInfoTest, WideStringsKeepLoneSurrogatesAndRefuseMalformedUtf8) {
  TEveryKind* O = Object.get();
  // A low surrogate without its partner is given out as the three bytes ED B2 81, and writing
  // those bytes back restores the same unit.
  O->SetWide(std::u16string(1, u'\xDC81'));
  EXPECT_EQ(GetStrProp(O, Prop("Wide")), "\xED\xB2\x81");
  SetStrProp(O, Prop("Wide"), "\xED\xB2\x81");
  EXPECT_EQ(O->Wide(), std::u16string(1, u'\xDC81'));
  // In turn: a byte that never occurs in UTF-8, a lead byte without its continuation, an overlong
  // form of zero, and a continuation byte without a lead.
  for (const char* Bad : {"\xFF", "\xC3", "\xC0\x80", "a\x80"})
    EXPECT_THROW(SetStrProp(O, Prop("Wide"), Bad), EConvertError) << Bad;
  EXPECT_EQ(O->Wide(), std::u16string(1, u'\xDC81'));
}

TEST_F(TypeInfoTest, FloatPropertiesReadAndWrite) {
  TEveryKind* O = Object.get();
  SetFloatProp(O, Prop("Ratio"), 0.25);
  SetFloatProp(O, Prop("Precise"), 1e300);
  SetFloatProp(O, Prop("Due"), 2.5);
  SetFloatProp(O, Prop("Price"), 1500.5);
  EXPECT_EQ(O->Ratio(), 0.25);
  EXPECT_EQ(O->Precise().Value, 1e300);
  EXPECT_EQ(O->Due().Value, 2.5);
  // A Currency counts ten-thousandths, so 1500.5 becomes 1500.5 * 10000 = 15005000.
  EXPECT_EQ(O->Price(), Currency::FromCount(15005000));
  EXPECT_EQ(GetFloatProp(O, Prop("Due")), 2.5);
  EXPECT_EQ(GetFloatProp(O, Prop("Price")), 1500.5);
}

TEST_F(TypeInfoTest, CurrencyIsExactThroughTheCurrencyAccessors) {
  // Doubles of this size are 128 apart and none equals this count, so a trip through a double
  // would change it.
  const Currency Big = Currency::FromCount(922337203685477580LL);
  SetCurrProp(Object.get(), Prop("Price"), Big);
  EXPECT_EQ(Object->Price(), Big);
  EXPECT_EQ(GetCurrProp(Object.get(), Prop("Price")), Big);
}

TEST_F(TypeInfoTest, ClassPropertiesReadAsObjectAndAsAddress) {
  auto Other = TOwned<TEveryKind>(new TEveryKind(nullptr));
  SetObjectProp(Object.get(), Prop("Partner"), Other.get());
  EXPECT_EQ(Object->Partner(), Other.get());
  EXPECT_EQ(GetObjectProp(Object.get(), Prop("Partner")), Other.get());
  // As an ordinal, a class property is the address of the object, and 0 stands for none.
  EXPECT_EQ(GetOrdProp(Object.get(), Prop("Partner")),
            reinterpret_cast<std::intptr_t>(Other.get()));
  SetOrdProp(Object.get(), Prop("Partner"), 0);
  EXPECT_EQ(Object->Partner(), nullptr);
  EXPECT_EQ(GetObjectProp(Object.get(), Prop("Lines")), Object->Lines());
}

TEST_F(TypeInfoTest, AnObjectOfTheWrongClassIsRefusedAndNotStored) {
  auto Partner = TOwned<TEveryKind>(new TEveryKind(nullptr));
  // Set beforehand, so that a refused write that cleared the property would be noticed.
  Object->SetPartner(Partner.get());
  TComponent Plain(nullptr);
  EXPECT_THROW(SetObjectProp(Object.get(), Prop("Partner"), &Plain), EPropertyError);
  // The address form has to make the same class check, as otherwise a plain TComponent would end
  // up behind a TEveryKind pointer.
  EXPECT_THROW(SetOrdProp(Object.get(), Prop("Partner"), reinterpret_cast<std::intptr_t>(&Plain)),
               EPropertyError);
  EXPECT_EQ(Object->Partner(), Partner.get());
}

TEST_F(TypeInfoTest, ReadOnlyAndWrongKindAccessRaisePropertyErrors) {
  EXPECT_FALSE(Prop("Lines")->IsWritable());
  EXPECT_TRUE(Prop("Title")->IsWritable());
  // Null would suit a class property, so it is the missing setter that causes the refusal.
  EXPECT_THROW(SetObjectProp(Object.get(), Prop("Lines"), nullptr), EPropertyError);
  EXPECT_THROW(GetStrProp(Object.get(), Prop("Count")), EPropertyError);
  EXPECT_THROW(GetOrdProp(Object.get(), Prop("Title")), EPropertyError);
  EXPECT_THROW(SetFloatProp(Object.get(), Prop("Title"), 1), EPropertyError);
  EXPECT_THROW(GetMethodProp(Object.get(), Prop("Count")), EPropertyError);
  EXPECT_THROW(GetObjectProp(Object.get(), Prop("Count")), EPropertyError);
  // A null property record raises the error too instead of being followed.
  EXPECT_THROW(GetOrdProp(Object.get(), nullptr), EPropertyError);
}

TEST_F(TypeInfoTest, AccessorsRefuseAnInstanceOfAnotherClass) {
  TComponent Plain(nullptr);
  // TComponent is an ancestor of TEveryKind but has no Count; calling the getter on it would read
  // a field that is not there.
  EXPECT_THROW(GetOrdProp(&Plain, Prop("Count")), EInvalidCast);
  EXPECT_THROW(SetStrProp(&Plain, Prop("Title"), "x"), EInvalidCast);
  // Null is refused here, unlike in an As cast, since there is no object to read from.
  EXPECT_THROW(GetOrdProp(nullptr, Prop("Count")), EInvalidCast);
}

TEST_F(TypeInfoTest, EventPropertiesHoldAPublishedMethodAndRunIt) {
  auto Handler = TOwned<TEveryKind>(new TEveryKind(nullptr));
  const TMethodEntry* Changed = Handler->ClassType()->MethodAddress("Changed");
  ASSERT_NE(Changed, nullptr);
  // A TMethod pairs the method entry with the instance to run it on, so the handler can belong to
  // another object than the event.
  SetMethodProp(Object.get(), Prop("OnChange"), TMethod{Changed, Handler.get()});
  EXPECT_EQ(GetMethodProp(Object.get(), Prop("OnChange")), (TMethod{Changed, Handler.get()}));
  Object->OnChange()(Object.get());
  EXPECT_EQ(Handler->ChangedBy, std::vector<TObject*>{Object.get()});
  SetMethodProp(Object.get(), Prop("OnChange"), TMethod{});
  EXPECT_FALSE(Object->OnChange().Assigned());
  Object->OnChange()(Object.get()); // unassigned: nothing runs
  EXPECT_EQ(Handler->ChangedBy.size(), 1u);
}

class TOtherSignature : public TComponent {
  VELMORA_CLASS(TOtherSignature)
public:
  using TComponent::TComponent;
  void Counted(TObject*, std::int32_t Count) { Total += Count; }
  std::int32_t Total = 0;
};

const TClassInfo& TOtherSignature::StaticClassInfo() {
  static const TClassInfo Info = TClassBuilder<TOtherSignature, TComponent>("TOtherSignature")
                                     .Method("Counted", &TOtherSignature::Counted)
                                     .Build();
  return Info;
}

TEST_F(TypeInfoTest, AHandlerOfAnotherSignatureIsRefused) {
  TOtherSignature Handler(nullptr);
  const TMethodEntry* Counted = Handler.ClassType()->MethodAddress("Counted");
  // OnChange passes a sender alone while Counted also needs an integer, so the write is refused
  // and the event stays unassigned.
  EXPECT_THROW(SetMethodProp(Object.get(), Prop("OnChange"), TMethod{Counted, &Handler}),
               EPropertyError);
  EXPECT_FALSE(Object->OnChange().Assigned());
  // Wrapped by hand, the method does not pass through SetMethodProp, and the mismatch ends in
  // EInvalidCast instead of EPropertyError.
  EXPECT_THROW(TNotifyEvent(TMethod{Counted, &Handler})(nullptr), EInvalidCast);
  // With the matching event type it runs, and Total becomes 0 + 5.
  TEvent<TObject*, std::int32_t>(TMethod{Counted, &Handler})(nullptr, 5);
  EXPECT_EQ(Handler.Total, 5);
  // A method run on an instance of a class that lacks it.
  EXPECT_THROW(
      TNotifyEvent(TMethod{Object->ClassType()->MethodAddress("Changed"), &Handler})(nullptr),
      EInvalidCast);
}

class TWideSet : public TComponent {
  VELMORA_CLASS(TWideSet)
public:
  using TComponent::TComponent;
  TSet<TSixteen> Options() const { return FOptions; }
  void SetOptions(TSet<TSixteen> Value) { FOptions = Value; }

private:
  TSet<TSixteen> FOptions;
};

const TClassInfo& TWideSet::StaticClassInfo() {
  static const TClassInfo Info = TClassBuilder<TWideSet, TComponent>("TWideSet")
                                     .Property("Options", &TWideSet::Options, &TWideSet::SetOptions)
                                     .Build();
  return Info;
}

TEST(Sets, KnowTheirElementCountAndTakeNoBitBeyondIt) {
  TWideSet Wide(nullptr);
  const TPropInfo* Options = GetPropInfo(Wide.ClassType(), "Options");
  EXPECT_EQ(Options->PropType->ElementCount(), 16u);
  EXPECT_EQ(TTypeInfoOf<TSet<TShade>>::Get()->ElementCount(), 3u);
  // 0xFFFF sets bits 0 to 15, all sixteen elements; 0x10000 is bit 16 and belongs to none.
  SetOrdProp(&Wide, Options, 0xFFFF);
  EXPECT_EQ(GetOrdProp(&Wide, Options), 0xFFFF);
  EXPECT_THROW(SetOrdProp(&Wide, Options, 0x10000), EPropertyError);
  EXPECT_EQ(GetOrdProp(&Wide, Options), 0xFFFF);
}

TEST(Sets, NeedAnEnumerationOfAtMost32Values) {
  const TTypeInfo Integer(TTypeKind::tkInteger, "Integer");
  EXPECT_THROW(TTypeInfo::Set("set of Integer", Integer), std::invalid_argument);
  // w0 to w32 are 33 names, one more than a set can take.
  const TTypeInfo Wide = TTypeInfo::Enumeration(
      "TWide", {"w0",  "w1",  "w2",  "w3",  "w4",  "w5",  "w6",  "w7",  "w8",  "w9",  "w10",
                "w11", "w12", "w13", "w14", "w15", "w16", "w17", "w18", "w19", "w20", "w21",
                "w22", "w23", "w24", "w25", "w26", "w27", "w28", "w29", "w30", "w31", "w32"});
  EXPECT_THROW(TTypeInfo::Set("set of TWide", Wide), std::invalid_argument);
}

TEST(PublishedMethods, AreFoundBothWaysSearchingTheAncestors) {
  TClass Derived = &TRedeclaring::StaticClassInfo();
  TClass Base = &TEveryKind::StaticClassInfo();
  const TMethodEntry* Changed = Base->MethodAddress("Changed");
  const TMethodEntry* Other = Derived->MethodAddress("other");
  ASSERT_NE(Changed, nullptr);
  ASSERT_NE(Other, nullptr);
  // The inherited method yields the very entry of the base class, and the case of the name does
  // not matter.
  EXPECT_EQ(Derived->MethodAddress("CHANGED"), Changed);
  EXPECT_EQ(Derived->MethodName(Changed), "Changed");
  EXPECT_EQ(Derived->MethodName(Other), "Other");
  // The search goes upwards only: Base knows nothing of a method its descendant adds.
  EXPECT_EQ(Base->MethodAddress("Other"), nullptr);
  EXPECT_EQ(Base->MethodName(Other), "");
  EXPECT_EQ(Base->MethodAddress("Missing"), nullptr);
  EXPECT_EQ(Base->MethodName(nullptr), "");
}

TEST(RedeclaredProperties, KeepTheirInheritedPlace) {
  TClass Derived = &TRedeclaring::StaticClassInfo();
  const auto& Props = GetPropInfos(Derived);
  // 19 inherited properties plus Extent; the repeated Title takes a place already counted. The
  // assertion ends the test before the indexing below could run past the end.
  ASSERT_EQ(Props.size(), 20u);
  EXPECT_EQ(Props[6]->Name, "Title");
  EXPECT_EQ(Props[6]->NameIndex, 6);
  EXPECT_FALSE(Props[6]->IsWritable()); // the derived declaration is the one used
  EXPECT_EQ(Props[19]->Name, "Extent");
  EXPECT_EQ(Props[19]->NameIndex, 19);
  EXPECT_TRUE(GetPropInfo(&TEveryKind::StaticClassInfo(), "Title")->IsWritable());
}

TEST(PropertyLookup, IsExactUnlessAskedToIgnoreCase) {
  TClass Class = &TEveryKind::StaticClassInfo();
  EXPECT_NE(GetPropInfo(Class, "Title"), nullptr);
  EXPECT_EQ(GetPropInfo(Class, "title"), nullptr);
  EXPECT_EQ(Class->FindPropertyIgnoreCase("title"), GetPropInfo(Class, "Title"));
  EXPECT_EQ(GetPropInfo(nullptr, "Title"), nullptr);
  EXPECT_TRUE(GetPropInfos(nullptr).empty());
}

TEST(PropertyLookup, IgnoringCaseFindsEveryPropertyAndNothingElse) {
  for (TClass Class : {&TObject::StaticClassInfo(), &TComponent::StaticClassInfo(),
                       &TEveryKind::StaticClassInfo(), &TRedeclaring::StaticClassInfo()}) {
    SCOPED_TRACE(Class->ClassName);
    for (const TPropInfo* Prop : GetPropInfos(Class)) {
      EXPECT_EQ(Class->FindPropertyIgnoreCase(Prop->Name), Prop);
      EXPECT_EQ(Class->FindPropertyIgnoreCase(UpperCaseAscii(Prop->Name)), Prop);
    }
    // Near misses of Title, one shorter and one longer, catch a search that compares only the
    // beginning of names.
    for (const char* Missing : {"", "Titl", "Titles", "Missing", "Extent2"})
      EXPECT_EQ(Class->FindPropertyIgnoreCase(Missing), nullptr) << Missing;
  }
  // A redeclaration is found where it took the inherited place.
  TClass Derived = &TRedeclaring::StaticClassInfo();
  EXPECT_EQ(Derived->FindPropertyIgnoreCase("TITLE"), GetPropInfos(Derived)[6]);
}

TEST(EnumerationNames, MapToValuesAndBack) {
  const TTypeInfo* Shade = TTypeInfoOf<TShade>::Get();
  const TTypeInfo* Boolean = TTypeInfoOf<bool>::Get();
  EXPECT_EQ(GetEnumName(Shade, 1), "shMedium");
  EXPECT_EQ(GetEnumName(Boolean, 0), "False");
  EXPECT_EQ(GetEnumName(Boolean, 1), "True");
  // Values on either side of the range 0 to 2 give an empty name instead of an exception.
  EXPECT_EQ(GetEnumName(Shade, 3), "");
  EXPECT_EQ(GetEnumName(Shade, -1), "");
  EXPECT_EQ(GetEnumValue(Shade, "SHDARK"), 2);
  EXPECT_EQ(GetEnumValue(Boolean, "true"), 1);
  // Since the values start at 0, -1 is free to mark an unknown name.
  EXPECT_EQ(GetEnumValue(Shade, "shBlack"), -1);
}

TEST(Factories, AreMadeForConcreteComponentsOnly) {
  TComponent Owner(nullptr);
  TComponentFactory Create = TEveryKind::StaticClassInfo().CreateComponent;
  // A class without a factory has null here, so this must hold before the call below.
  ASSERT_NE(Create, nullptr);
  TComponent* Made = Create(&Owner);
  EXPECT_EQ(Made->ClassType(), &TEveryKind::StaticClassInfo());
  EXPECT_EQ(Made->Owner(), &Owner);
  EXPECT_NE(TComponent::StaticClassInfo().CreateComponent, nullptr);
  EXPECT_EQ(TStrings::StaticClassInfo().CreateComponent, nullptr);
  // TPersistent can be constructed, but it is an ancestor of TComponent and not a component
  // itself, so it has no factory.
  EXPECT_EQ(TPersistent::StaticClassInfo().CreateComponent, nullptr);
}

} // namespace
} // namespace velmora
