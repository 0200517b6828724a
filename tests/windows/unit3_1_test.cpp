/*
 * Runs the visitor editor under a scripted user and checks what it shows, what OK stores in the
 * visitor, and what a refused OK leaves behind. EditVisitor ties the parts together: it registers
 * the script, makes the form, gives it the visitor and runs it modally, and the script's clicks
 * decide the modal result it returns. Expectations inside a script look at the open form; those
 * after the run read the visitor itself and the errors the desktop recorded. A script has to end
 * the modal run itself, which is why the scripts finish with Cancel, Close or an OK that succeeds.
 */
#include "unit3_fixture.h"

#include <cstdint>
#include <optional>

namespace velmora {
namespace {

using Texts = std::vector<std::string>;

using VisitorEditorTest = VisitorWindowFixture;

// Opens the editor on Visitor as the list window does, with Script as the user.
TModalResult EditVisitor(TScriptedDesktop& Desk, TVisitor* Visitor,
                         std::function<void(TForm3_1&)> Script) {
  // Registered before ShowModal, since the script plays the user while the modal run lasts.
  Desk.OnModal<TForm3_1>(std::move(Script));
  // Owned by this function, so the form is gone once it returns; the reference a script gets must
  // not be kept.
  TOwned<TForm3_1> Editor(new TForm3_1(nullptr));
  Editor->SetVisitor(Visitor);
  return Editor->ShowModal();
}

// Compares names rather than pointers, so a wrong order is readable in the failure output.
std::vector<std::string> TabOrderNames(const TForm3_1& Editor) {
  std::vector<std::string> Names;
  for (const TWinControl* Control : Editor.TabList())
    Names.push_back(Control->Name());
  return Names;
}

TEST_F(VisitorEditorTest, OpensAtItsDesignedPlaceWithItsTabOrder) {
  // Set before the form is made. At the design density nothing is scaled, so the numbers below are
  // the designed ones.
  Desk.SetPixelsPerInch(120);
  TOwned<TForm3_1> Editor(new TForm3_1(nullptr));
  EXPECT_EQ(Editor->Caption(), "利用者オブジェクトの編集");
  EXPECT_EQ(Editor->Position(), TPosition::poDesigned);
  EXPECT_EQ(Editor->Left(), 89);
  EXPECT_EQ(Editor->Top(), 177);
  EXPECT_EQ(Editor->Width(), 466);
  EXPECT_EQ(Editor->Height(), 238);
  EXPECT_EQ(Editor->Edit6->Top(), 129);
  EXPECT_EQ(TabOrderNames(*Editor), (Texts{"Edit2", "Edit3", "Edit4", "Edit5", "Edit6", "OKBtn",
                                           "CancelBtn", "Edit1", "Button1"}));
  EXPECT_TRUE(Editor->Edit1->ReadOnly());
  EXPECT_TRUE(Editor->CancelBtn->Cancel());
}

// Designed at 120 pixels per inch, the editor shrinks to four fifths on a 96 dpi screen, and
// still opens where it was designed.
TEST_F(VisitorEditorTest, IsScaledToTheScreensPixelDensity) {
  TOwned<TForm3_1> Editor(new TForm3_1(nullptr));
  EXPECT_EQ(Editor->Edit2->Width(), 224);
  // Designed at 129: 129 * 96 / 120 = 103.2, which becomes 103.
  EXPECT_EQ(Editor->Edit6->Top(), 103);
  EXPECT_EQ(Editor->OKBtn->Left(), 296);
  EXPECT_EQ(Editor->Font()->Height(), -12);
  // Only an upper bound is checked here; four fifths of 466 would be 372.8.
  EXPECT_LT(Editor->Width(), 466);
  EXPECT_EQ(Editor->Left(), 89);
  EXPECT_EQ(Editor->Top(), 177);
}

TEST_F(VisitorEditorTest, ANewVisitorShowsEmptyTextsDateZeroThreeAndNoCards) {
  TVisitor* Visitor = AddVisitor("");
  EditVisitor(Desk, Visitor, [](TForm3_1& Editor) {
    EXPECT_EQ(Editor.Edit2->Text(), "");
    EXPECT_EQ(Editor.Edit3->Text(), "");
    EXPECT_EQ(Editor.Edit4->Text(), "");
    // A date of zero is 30 December 1899, shown with a two-digit year.
    EXPECT_EQ(Editor.Edit5->Text(), "12/30/99");
    // The count a new visitor starts with; later tests rely on this 3 to see that a refused OK
    // stored nothing.
    EXPECT_EQ(Editor.Edit6->Text(), "3");
    EXPECT_EQ(Editor.Edit1->Text(), "0");
    Editor.CancelBtn->Click();
  });
}

TEST_F(VisitorEditorTest, ShowsTheVisitorsFieldsAndCountsTheObjectsItOwnsAsCards) {
  TVisitor* Visitor = AddVisitor("Sato", "Tokyo");
  Visitor->SetPhoneNo("03-1111");
  Visitor->SetBirthDate(EncodeDate(1975, 12, 3));
  // A negative count is legal and is shown with its sign.
  Visitor->SetMaxLendCount(-4);
  // The constructor argument makes the visitor the owner, which is all it takes for the card to be
  // counted in Edit1.
  new TVisitorCard(Visitor);
  new TVisitorCard(Visitor);
  // Changed before the editor opens, because the birth date's text depends on this setting.
  FormatSettings().ShortDateFormat = "yyyy/mm/dd";
  EditVisitor(Desk, Visitor, [](TForm3_1& Editor) {
    EXPECT_EQ(Editor.Edit2->Text(), "Sato");
    EXPECT_EQ(Editor.Edit3->Text(), "Tokyo");
    EXPECT_EQ(Editor.Edit4->Text(), "03-1111");
    EXPECT_EQ(Editor.Edit5->Text(), "1975/12/03");
    EXPECT_EQ(Editor.Edit6->Text(), "-4");
    EXPECT_EQ(Editor.Edit1->Text(), "2");
    Editor.CancelBtn->Click();
  });
}

TEST_F(VisitorEditorTest, CardButtonDoesNothing) {
  TVisitor* Visitor = AddVisitor("Sato");
  new TVisitorCard(Visitor);
  EXPECT_EQ(EditVisitor(Desk, Visitor,
                        [](TForm3_1& Editor) {
                          Editor.Button1->Click();
                          // The click must not end the modal run either, so the script still has
                          // to press Cancel.
                          EXPECT_EQ(Editor.ModalResult(), mrNone);
                          EXPECT_EQ(Editor.Edit1->Text(), "1");
                          Editor.CancelBtn->Click();
                        }),
            mrCancel);
  EXPECT_EQ(Visitor->ComponentCount(), 1);
  EXPECT_TRUE(Desk.Entries().empty());
}

// The maximum lending count takes any whole number the integer conversion reads; anything else
// is reported with the text read, and the editor stays open with the count unchanged.
TEST_F(VisitorEditorTest, LendingCountTakesAnyWholeNumberAndRefusesTheRest) {
  struct Case {
    const char* Typed;
    std::optional<std::int32_t> Stored; // none: refused
  };
  // The accepted cases include leading blanks, a plus sign, hexadecimal ($1F = 1 * 16 + 15 = 31)
  // and both ends of the 32-bit range. Among the refused are a trailing blank, one more than the
  // largest value, and a full-width digit.
  const std::vector<Case> Cases = {
      {"0", 0},
      {"-7", -7},
      {"+12", 12},
      {"  5", 5},
      {"$1F", 31},
      {"2147483647", 2147483647},
      {"-2147483648", INT32_MIN},
      {"", std::nullopt},
      {"5 ", std::nullopt},
      {"1.5", std::nullopt},
      {"abc", std::nullopt},
      {"2147483648", std::nullopt},
      {"５", std::nullopt},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Typed);
    // Drops the error of the previous case, so that Errors() below holds this case's alone.
    Desk.Clear();
    TVisitor* Visitor = AddVisitor("Sato");
    TModalResult Result = EditVisitor(Desk, Visitor, [&](TForm3_1& Editor) {
      Editor.Edit6->SetText(C.Typed);
      Editor.OKBtn->Click();
      // After a refused OK the editor is still open, and only Cancel brings EditVisitor back. An
      // accepted value has already set mrOk, which a second click would overwrite.
      if (Editor.ModalResult() == mrNone)
        Editor.CancelBtn->Click();
    });
    if (C.Stored) {
      EXPECT_EQ(Result, mrOk);
      EXPECT_EQ(Visitor->MaxLendCount(), *C.Stored);
      EXPECT_TRUE(Errors().empty());
    } else {
      EXPECT_EQ(Result, mrCancel);
      EXPECT_EQ(Visitor->MaxLendCount(), 3);
      // The text is quoted exactly as typed, so "5 " keeps its blank in the message.
      EXPECT_EQ(Errors(), (Texts{"'" + std::string(C.Typed) + "' は整数ではありません"}));
    }
  }
}

// OK stores field by field: a failing conversion leaves the fields before it stored, the ones
// after it untouched, and the editor open for correction.
TEST_F(VisitorEditorTest, AFailedOkStoresTheFieldsBeforeTheFailingOneAndStaysOpen) {
  struct Case {
    const char* Why;
    const char* Date;
    const char* Count;
    std::string Error;
    // Expected after the failed OK: the typed date if only the count failed, otherwise the zero
    // date of a new visitor.
    TDateTime BirthDate;
  };
  // The count is converted after the date. With an unreadable date the valid count 9 must
  // therefore not be stored.
  const std::vector<Case> Cases = {
      {"empty count", "4/1/1980", "", "'' は整数ではありません", EncodeDate(1980, 4, 1)},
      {"unreadable date", "1980-04-01", "9", "'1980-04-01' は日付ではありません", TDateTime{}},
      {"empty date", "", "9", "'' は日付ではありません", TDateTime{}},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Why);
    Desk.Clear();
    // A new visitor for each case, so fields stored by an earlier one cannot satisfy the checks.
    TVisitor* Visitor = AddVisitor("");
    EditVisitor(Desk, Visitor, [&](TForm3_1& Editor) {
      Editor.Edit2->SetText("Sato");
      Editor.Edit3->SetText("Tokyo");
      Editor.Edit4->SetText("03-1111");
      Editor.Edit5->SetText(C.Date);
      Editor.Edit6->SetText(C.Count);
      Editor.OKBtn->Click();
      EXPECT_EQ(Editor.ModalResult(), mrNone);
      EXPECT_TRUE(Desk.IsShown(Editor));
      Editor.Close();
    });
    EXPECT_EQ(Errors(), (Texts{C.Error}));
    // Name, address and phone number come before both conversions, so they are stored in each
    // case.
    EXPECT_EQ(Visitor->VisitorName(), "Sato");
    EXPECT_EQ(Visitor->Address(), "Tokyo");
    EXPECT_EQ(Visitor->PhoneNo(), "03-1111");
    EXPECT_EQ(Visitor->BirthDate(), C.BirthDate);
    EXPECT_EQ(Visitor->MaxLendCount(), 3);
  }
}

// A birth date left as shown keeps its exact value, though "5/3/50" or "12/30/99" read back
// would fall in the current century; a date the user types is read as typed.
TEST_F(VisitorEditorTest, AnUntouchedBirthDateKeepsItsValueAndATypedOneIsRead) {
  int Year, Month, Day;
  // The expected year for "50" is built from today's century: in 2024, 2024 / 100 * 100 + 50 =
  // 2050.
  DecodeDate(Date(), Year, Month, Day);
  struct Case {
    const char* Why;
    TDateTime Born;
    const char* Shown;
    const char* Typed; // none: left as shown
    TDateTime Stored;
  };
  // Half a day added makes it noon. The shown text has no time, so reading it back would lose the
  // half day as well as the century.
  const TDateTime May1950{EncodeDate(1950, 5, 3).Value + 0.5};
  const std::vector<Case> Cases = {
      {"1950 with a time of day", May1950, "5/3/50", nullptr, May1950},
      {"unset", TDateTime{}, "12/30/99", nullptr, TDateTime{}},
      {"typed", May1950, "5/3/50", "5/4/50", EncodeDate(Year / 100 * 100 + 50, 5, 4)},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Why);
    TVisitor* Visitor = AddVisitor("Sato");
    Visitor->SetBirthDate(C.Born);
    EXPECT_EQ(EditVisitor(Desk, Visitor,
                          [&](TForm3_1& Editor) {
                            EXPECT_EQ(Editor.Edit5->Text(), C.Shown);
                            if (C.Typed)
                              Editor.Edit5->SetText(C.Typed);
                            Editor.OKBtn->Click();
                          }),
              mrOk);
    EXPECT_EQ(Visitor->BirthDate(), C.Stored);
  }
  // The desktop is not cleared between the cases, so this covers all of them.
  EXPECT_TRUE(Errors().empty());
}

TEST_F(VisitorEditorTest, VisitorIdIsNeitherShownNorChanged) {
  TVisitor* Visitor = AddVisitor("Sato");
  Visitor->SetVisitorID("V-0001");
  EXPECT_EQ(EditVisitor(Desk, Visitor,
                        [](TForm3_1& Editor) {
                          // Another field is changed so that OK has something to store while the
                          // ID must survive.
                          Editor.Edit2->SetText("Saito");
                          Editor.OKBtn->Click();
                        }),
            mrOk);
  EXPECT_EQ(Visitor->VisitorID(), "V-0001");
  EXPECT_EQ(Visitor->VisitorName(), "Saito");
}

} // namespace
} // namespace velmora
