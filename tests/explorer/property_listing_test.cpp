/*
 * Checks the text that a component's published properties turn into, one line of the form " Name :
 * value" per property. Tests build a component, set some properties, then compare the whole list
 * through LinesOf or a single value through ValueOf. The format settings and the library root are
 * global state, so the fixtures reset them in TearDown and no test depends on what ran before it.
 * The earlier tests use the sample classes, the later ones the library's own classes, which need
 * the initialisation done in LibraryListing's SetUp.
 */
#include "sample_classes.h"

#include "explorer/PropertyListing.h"
#include "library/Velmora1.h"
#include "platform/core/convert.h"
#include "platform/core/exceptions.h"
#include "tests/support/text_lines.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace velmora::test {
namespace {

// Holds the components that a test creates with a null owner, since no other component will free
// those.
template <class T> using Owned = std::unique_ptr<T, TFreeDeleter>;

// Copies the complete listing of Component into a vector, so that one comparison covers the text,
// the order and the number of lines.
std::vector<std::string> LinesOf(TComponent* Component) {
  TStringList Listed;
  AddPropertyLines(Component, Listed);
  return Lines(Listed);
}

// Looks the property up by name in the component's runtime class and returns its value text alone,
// without the " Name : " prefix. Property has to be a name that class publishes.
std::string ValueOf(TComponent* Component, const char* Property) {
  return PropertyValueText(Component, GetPropInfo(Component->ClassType(), Property));
}

// The default format settings, whatever a test changed.
class PropertyListing : public ::testing::Test {
protected:
  // Runs even after a failed assertion, so a changed decimal separator cannot reach the next test.
  void TearDown() override { FormatSettings() = TFormatSettings(); }
};

TEST_F(PropertyListing, LinesFollowDeclarationOrderWithTheBasicComponentsFirst) {
  Owned<TSample> Sample(new TSample(nullptr));
  Sample->SetName("Sample1");
  Sample->SetTag(-7);
  // Name and Tag are inherited from TComponent and lead the list; the rest follows the order in
  // which TSample registers its properties. An empty set gives [], while an empty string, an unset
  // reference and an unset handler leave nothing after the colon. The last three properties have
  // types without a text form, yet each keeps its line and reads Unknown.
  const std::vector<std::string> Expected = {" Name : Sample1",
                                             " Tag : -7",
                                             " Count : 0",
                                             " Initial : A",
                                             " Color : scRed",
                                             " Enabled : False",
                                             " Colors : []",
                                             " Digits : []",
                                             " Ratio : 0",
                                             " Precise : 0",
                                             " Amount : 0",
                                             " When : 0",
                                             " Code : ",
                                             " Caption : ",
                                             " Partner : ",
                                             " Lines : (TStrings)",
                                             " OnClick : ",
                                             " Letter : Unknown",
                                             " WideCaption : Unknown",
                                             " Value : Unknown"};
  EXPECT_EQ(LinesOf(Sample.get()), Expected);
}

// TSampleOwner registers a method but no property of its own, so only the two inherited lines
// appear: published methods are not listed.
TEST_F(PropertyListing, UnnamedComponentShowsAnEmptyName) {
  Owned<TSampleOwner> Owner(new TSampleOwner(nullptr));
  EXPECT_EQ(LinesOf(Owner.get()), (std::vector<std::string>{" Name : ", " Tag : 0"}));
}

// One row of the value table: Set puts a value into a fresh sample, and Expected is the text
// Property must then show. Name also becomes part of the generated test's name, so it has to be
// unique and made of letters and digits only.
struct TValueCase {
  const char* Name;
  const char* Property;
  std::function<void(TSample&)> Set;
  const char* Expected;
};

// Test logs name the case rather than dumping its bytes.
void PrintTo(const TValueCase& Case, std::ostream* Out) {
  *Out << Case.Name;
}

// Deriving from PropertyListing gives each row that fixture's reset of the format settings.
class ValueTexts : public PropertyListing, public ::testing::WithParamInterface<TValueCase> {};

TEST_P(ValueTexts, ValueIsShownAsItsTypeKindWants) {
  Owned<TSample> Sample(new TSample(nullptr));
  GetParam().Set(*Sample);
  EXPECT_EQ(ValueOf(Sample.get(), GetParam().Property), GetParam().Expected);
}

// The rows cover limits as well as kinds. The lowest 32-bit integer keeps its sign and all digits,
// 0.000001 switches to the exponent form 1E-6, and one third stops after fifteen digits. The
// character byte 0xB1 comes out as the UTF-8 text of a half-width kana. For dates, day 2 is 1
// January 1900 and .5 is noon, hence 2.5.
INSTANTIATE_TEST_SUITE_P(
    EveryKind, ValueTexts,
    ::testing::Values(
        TValueCase{"NegativeInteger", "Count", [](TSample& S) { S.SetCount(-2147483647 - 1); },
                   "-2147483648"},
        TValueCase{"CharacterItself", "Initial", [](TSample& S) { S.SetInitial('z'); }, "z"},
        TValueCase{"HalfWidthKanaCharacter", "Initial",
                   [](TSample& S) { S.SetInitial(static_cast<char>(0xB1)); }, "ｱ"},
        TValueCase{"EnumerationName", "Color", [](TSample& S) { S.SetColor(TSampleColor::scBlue); },
                   "scBlue"},
        TValueCase{"BooleanTrue", "Enabled", [](TSample& S) { S.SetEnabled(true); }, "True"},
        TValueCase{
            "SingleElementSet", "Colors",
            [](TSample& S) { S.SetColors(TSet<TSampleColor>().Include(TSampleColor::scGreen)); },
            "[scGreen]"},
        TValueCase{
            "SetInOrdinalOrderWithoutSpaces", "Colors",
            [](TSample& S) {
              // Blue is included before red on purpose: the text follows the ordinals, red 0 and
              // blue 2, not the order of inclusion.
              S.SetColors(
                  TSet<TSampleColor>().Include(TSampleColor::scBlue).Include(TSampleColor::scRed));
            },
            "[scRed,scBlue]"},
        TValueCase{"SetShowsSixteenElementsOnly", "Digits",
                   [](TSample& S) {
                     // Straddles the limit: ordinals 0 to 15 are shown, so sd15 is the last one
                     // that can appear, and sd16 and sd17 are left out without any mark.
                     S.SetDigits(TSet<TSampleDigit>()
                                     .Include(TSampleDigit::sd15)
                                     .Include(TSampleDigit::sd16)
                                     .Include(TSampleDigit::sd17));
                   },
                   "[sd15]"},
        TValueCase{"DoubleGeneralFormat", "Ratio", [](TSample& S) { S.SetRatio(0.000001); },
                   "1E-6"},
        TValueCase{"ExtendedFifteenDigits", "Precise",
                   [](TSample& S) { S.SetPrecise(TExtended{1.0 / 3.0}); }, "0.333333333333333"},
        TValueCase{"CurrencyAsItsAmount", "Amount",
                   [](TSample& S) { S.SetAmount(Currency::FromDouble(1234.5)); }, "1234.5"},
        TValueCase{"NoonOfTheFirstOf1900AsDayNumber", "When",
                   [](TSample& S) { S.SetWhen(TDateTime{2.5}); }, "2.5"},
        TValueCase{"ShortStringUnchanged", "Code", [](TSample& S) { S.SetCode({"本 1"}); }, "本 1"},
        TValueCase{"LongStringUnchanged", "Caption", [](TSample& S) { S.SetCaption(" 書架 "); },
                   " 書架 "},
        TValueCase{"WideStringUnknown", "WideCaption", [](TSample& S) { S.SetWideCaption(u"ab"); },
                   "Unknown"},
        TValueCase{"VariantUnknown", "Value", [](TSample& S) { S.SetValue({"1"}); }, "Unknown"}),
    ::testing::PrintToStringParamName());

TEST_F(PropertyListing, FloatsUseTheLocaleDecimalSeparator) {
  // The separator is read when the text is made, so setting it before ValueOf is enough to turn
  // 2.5 into 2,5.
  FormatSettings().DecimalSeparator = ',';
  Owned<TSample> Sample(new TSample(nullptr));
  Sample->SetWhen(TDateTime{2.5});
  EXPECT_EQ(ValueOf(Sample.get(), "When"), "2,5");
}

TEST_F(PropertyListing, ComponentReferenceShowsTheReferencedName) {
  Owned<TSample> Sample(new TSample(nullptr));
  Owned<TSampleOwner> Other(new TSampleOwner(nullptr));
  Other->SetName("Other");
  Sample->SetPartner(Other.get());
  EXPECT_EQ(ValueOf(Sample.get(), "Partner"), "Other");
}

// The text is the property's declared type in parentheses; the line added to the list must not
// show up in it.
TEST_F(PropertyListing, ClassOtherThanAComponentShowsTheDeclaredTypeWhateverItHolds) {
  Owned<TSample> Sample(new TSample(nullptr));
  Sample->Lines()->Add("a line");
  EXPECT_EQ(ValueOf(Sample.get(), "Lines"), "(TStrings)");
}

TEST_F(PropertyListing, HandlerNameIsLookedUpInTheOwnersClass) {
  Owned<TSampleOwner> Owner(new TSampleOwner(nullptr));
  // Owner owns Part and frees it, so Part stays a plain pointer; an Owned here would free it
  // twice.
  auto* Part = new TSample(Owner.get());

  // The handler's code address comes from TSampleOwner's method table, the same table the listing
  // searches for a component with an owner, so the name is found.
  Part->SetOnClick(TNotifyEvent(HandlerOf(ClassOf<TSampleOwner>(), Owner.get(), "PartClick")));
  EXPECT_EQ(ValueOf(Part, "OnClick"), "PartClick");

  // A handler that the owner's class does not publish has no name to show.
  Part->SetOnClick(TNotifyEvent(HandlerOf(ClassOf<TSample>(), Part, "SampleClick")));
  EXPECT_EQ(ValueOf(Part, "OnClick"), "");
}

// With no owner there is no other class to search, so SampleClick is found in TSample itself. The
// same method gives an empty text when the component has an owner of another class.
TEST_F(PropertyListing, HandlerOfAComponentWithoutOwnerIsLookedUpInItsOwnClass) {
  Owned<TSample> Sample(new TSample(nullptr));
  Sample->SetOnClick(TNotifyEvent(HandlerOf(ClassOf<TSample>(), Sample.get(), "SampleClick")));
  EXPECT_EQ(ValueOf(Sample.get(), "OnClick"), "SampleClick");
}

// The exception passes through AddPropertyLines to the caller, and the list keeps what was added
// so far: Before is there, Broken has no partial line, and After is never reached.
TEST_F(PropertyListing, RaisingGetterKeepsTheLinesMadeBeforeIt) {
  Owned<TFailingSample> Sample(new TFailingSample(nullptr));
  TStringList Listed;
  EXPECT_THROW(AddPropertyLines(Sample.get(), Listed), EPropertyError);
  EXPECT_EQ(Lines(Listed), (std::vector<std::string>{" Name : ", " Tag : 0", " Before : 1"}));
}

// The library's own classes, as the explorer shows them.
class LibraryListing : public PropertyListing {
protected:
  // Both initialisers come before the first library object is constructed. The root is global, and
  // NewBook and the tests reach the library through it.
  void SetUp() override {
    InitializeDataCmpo();
    InitializeVelmora1();
    LibraryRoot = new TVelmora(nullptr);
  }
  // Undoes SetUp in reverse: the objects go first, then the data component support. The base
  // version has to be called explicitly because this override replaces it, and it restores the
  // format settings.
  void TearDown() override {
    FreeLibraryRoot();
    FinalizeDataCmpo();
    PropertyListing::TearDown();
  }
  // Each call adds a new cabinet to the stack room and a book to that cabinet. Ownership runs up
  // to the root, so callers must not delete the book.
  TBook* NewBook() { return new TBook(new TCabinet(LibraryRoot->StackRoom())); }
};

TEST_F(LibraryListing, BookLinesComeInDeclarationOrderWithTheirValues) {
  TBook* Book = NewBook();
  Book->SetBookName("こころ");
  Book->SetAuther("夏目漱石");
  Book->SetPublisher("岩波書店");
  Book->SetISBN("4-00-310111-9");
  Book->SetPrice(Currency::FromDouble(1480.25));
  Book->SetPurchasedDate(EncodeDate(2024, 4, 1));
  // Day 45383 is 1 April 2024, the same day as the purchase date, and .5 adds noon; a whole day
  // prints without a fraction.
  Book->SetRegistrationDate(TDateTime{45383.5});
  Book->SetRegistrationNo(17);
  Book->SetCategory("小説");
  Book->SetBookSize("A6");
  Book->SetPage(320);
  Book->SetLendCount(4);
  Book->Contents()->Add("上 先生と私");
  // The component name is read back from the book instead of being written out, because the test
  // never sets it.
  const std::vector<std::string> Expected = {" Name : " + Book->Name(),
                                             " Tag : 0",
                                             " BookName : こころ",
                                             " Auther : 夏目漱石",
                                             " Publisher : 岩波書店",
                                             " ISBN : 4-00-310111-9",
                                             " Price : 1480.25",
                                             " PurchasedDate : 45383",
                                             " RegistrationDate : 45383.5",
                                             " RegistrationNo : 17",
                                             " Category : 小説",
                                             " BookSize : A6",
                                             " Page : 320",
                                             " LendCount : 4",
                                             " Contents : (TStrings)"};
  EXPECT_EQ(LinesOf(Book), Expected);
}

TEST_F(LibraryListing, LendingRecordShowsItsBooksComponentNameOrNothing) {
  auto* Record = new TLendInfo(LibraryRoot->LendInfoList());
  EXPECT_EQ(LinesOf(Record), (std::vector<std::string>{" Name : " + Record->Name(), " Tag : 0",
                                                       " Book : ", " Visitor : ", " LendDate : 0",
                                                       " ReturningDate : 0"}));

  TBook* Book = NewBook();
  Book->SetBookName("こころ");
  // The book has both a component name and a title; the reference shows the component name, not
  // こころ.
  Record->SetBook(Book);
  EXPECT_EQ(ValueOf(Record, "Book"), Book->Name());
}

// A collection is an object but not a component, so it too shows its declared type instead of a
// name.
TEST_F(LibraryListing, RestrictionRulesShowTheirCollectionType) {
  EXPECT_EQ(ValueOf(LibraryRoot->LendInfoList(), "RestrictionTypes"), "(TRestrictionCollection)");
}

} // namespace
} // namespace velmora::test
