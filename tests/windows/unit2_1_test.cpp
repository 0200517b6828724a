#include "unit2_fixture.h"

namespace velmora {
namespace {

class BookEditorTest : public StackRoomFixture {
protected:
  void SetUp() override {
    StackRoomFixture::SetUp();
    Book = AddBook(AddCabinet("Novels"), "Kokoro", "Soseki");
    Book->SetPublisher("Iwanami");
    Book->SetISBN("4-00-310111-1");
    Book->SetPrice(StrToCurr("660.25"));
    Book->SetPurchasedDate(EncodeDate(2024, 4, 1));
    Book->Contents()->Add("Sensei and I");
  }

  // Opens the editor on Book as the stack-room window does.
  TModalResult Edit(TBook* Edited, std::function<void(TForm2_1&)> Script) {
    InEditor(std::move(Script));
    TOwned<TForm2_1> Editor(new TForm2_1(nullptr));
    Editor->SetBook(Edited);
    return Editor->ShowModal();
  }
  static std::vector<std::string> Shown(const TForm2_1& Editor) {
    return {Editor.Edit2->Text(),
            Editor.Edit3->Text(),
            Editor.Edit4->Text(),
            Editor.Edit5->Text(),
            Editor.Edit6->Text(),
            Editor.Edit7->Text(),
            Editor.ContentsMemo->Lines()->Text()};
  }

  TBook* Book = nullptr;
};

TEST_F(BookEditorTest, ANewBookOpensEmptyWithPriceZeroAndDateZero) {
  TBook* Fresh = new TBook(CabinetAt(0));
  Edit(Fresh, [](TForm2_1& Editor) {
    EXPECT_EQ(Editor.Caption(), "蔵書オブジェクトの編集");
    EXPECT_EQ(Shown(Editor), Texts({"", "", "", "", "0", "12/30/99", ""}));
    Editor.CancelBtn->Click();
  });
  // "12/30/99" read back would be 2099: the unset date stays unset.
  EXPECT_EQ(Fresh->PurchasedDate(), TDateTime());
}

TEST_F(BookEditorTest, OkStoresEveryFieldAsTyped) {
  EXPECT_EQ(Edit(Book,
                 [](TForm2_1& Editor) {
                   EXPECT_EQ(Shown(Editor), Texts({"Kokoro", "Soseki", "Iwanami", "4-00-310111-1",
                                                   "660.25", "4/1/24", "Sensei and I\n"}));
                   Editor.Edit2->SetText("  Kokoro  ");
                   Editor.Edit3->SetText("Natsume Soseki");
                   Editor.Edit4->SetText("");
                   Editor.Edit5->SetText(" 978 ");
                   Editor.Edit6->SetText(" -12.5e2 ");
                   Editor.Edit7->SetText("12/24");
                   Editor.ContentsMemo->Lines()->Clear();
                   Editor.ContentsMemo->Lines()->Add("One");
                   Editor.ContentsMemo->Lines()->Add("Two");
                   Editor.OKBtn->Click();
                 }),
            mrOk);
  EXPECT_EQ(Book->BookName(), "  Kokoro  ");
  EXPECT_EQ(Book->Auther(), "Natsume Soseki");
  EXPECT_EQ(Book->Publisher(), "");
  EXPECT_EQ(Book->ISBN(), " 978 ");
  EXPECT_EQ(Book->Price(), StrToCurr("-1250"));
  int Year, Month, Day;
  DecodeDate(Date(), Year, Month, Day);
  EXPECT_EQ(Book->PurchasedDate(), EncodeDate(Year, 12, 24));
  EXPECT_EQ(Book->Contents()->Text(), "One\nTwo\n");
  EXPECT_TRUE(Errors().empty());
}

// An unreadable price or date: the error box, the fields before it stored, the rest not, and
// the window stays open until the text is mended.
TEST_F(BookEditorTest, OkWithAnUnreadablePriceOrDateKeepsTheWindowOpen) {
  struct Case {
    TEdit* TForm2_1::*Field;
    const char* Typed;
    std::string Error;
    bool PriceStored;
  };
  const std::vector<Case> Cases = {
      {&TForm2_1::Edit6, "", "'' は浮動小数点数ではありません", false},
      {&TForm2_1::Edit6, "1,000", "'1,000' は浮動小数点数ではありません", false},
      {&TForm2_1::Edit7, "", "'' は日付ではありません", true},
      {&TForm2_1::Edit7, "2024-04-01", "'2024-04-01' は日付ではありません", true},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Typed);
    Desk.Clear();
    Book->SetBookName("Kokoro");
    Book->SetPrice(StrToCurr("660.25"));
    Book->Contents()->Clear();
    EXPECT_EQ(Edit(Book,
                   [&](TForm2_1& Editor) {
                     Editor.Edit2->SetText("Botchan");
                     Editor.Edit6->SetText("500");
                     Editor.ContentsMemo->Lines()->Add("Matsuyama");
                     (Editor.*C.Field)->SetText(C.Typed);
                     Editor.OKBtn->Click();
                     EXPECT_EQ(Editor.ModalResult(), mrNone);
                     EXPECT_EQ(Book->BookName(), "Botchan");
                     EXPECT_EQ(Book->Price(), StrToCurr(C.PriceStored ? "500" : "660.25"));
                     EXPECT_TRUE(Book->Contents()->Text().empty());
                     (Editor.*C.Field)->SetText(C.Field == &TForm2_1::Edit6 ? "500" : "4/1/24");
                     Editor.OKBtn->Click();
                   }),
              mrOk);
    EXPECT_EQ(Errors(), Texts({C.Error}));
    EXPECT_EQ(Book->Contents()->Text(), "Matsuyama\n");
  }
}

// A purchase date left as shown keeps its exact value however the editor is left, though its
// text "5/5/75" has lost the century and the time of day; the other fields come back unchanged.
TEST_F(BookEditorTest, AnUntouchedDateKeepsItsCenturyAndTimeOfDay) {
  const std::vector<std::pair<const char*, std::function<void(TForm2_1&)>>> Leavings = {
      {"OK", [](TForm2_1& Editor) { Editor.OKBtn->Click(); }},
      {"Cancel", [](TForm2_1& Editor) { Editor.CancelBtn->Click(); }},
      {"Esc", [](TForm2_1& Editor) { Editor.UserPressEsc(); }},
      {"close box", [](TForm2_1& Editor) { Editor.Close(); }},
      {"OK after retyping the same text",
       [](TForm2_1& Editor) {
         Editor.Edit7->SetText("");
         Editor.Edit7->SetText("5/5/75");
         Editor.OKBtn->Click();
       }},
  };
  const TDateTime Bought{EncodeDate(1975, 5, 5).Value + 0.75};
  for (const auto& [Way, Leave] : Leavings) {
    SCOPED_TRACE(Way);
    Book->SetPurchasedDate(Bought);
    Edit(Book, [&, &Leave = Leave](TForm2_1& Editor) {
      EXPECT_EQ(Editor.Edit7->Text(), "5/5/75");
      // Opening stored every field already.
      EXPECT_EQ(Book->PurchasedDate(), Bought);
      Leave(Editor);
    });
    EXPECT_EQ(Book->PurchasedDate(), Bought);
    EXPECT_EQ(Book->BookName(), "Kokoro");
    EXPECT_EQ(Book->Price(), StrToCurr("660.25"));
    EXPECT_EQ(Book->Contents()->Text(), "Sensei and I\n");
  }
  EXPECT_TRUE(Errors().empty());
}

// A date the user types is read as typed: a two-digit year falls in the current century. What
// a failed OK stored stays after Cancel.
TEST_F(BookEditorTest, ATypedDateIsReadAndAFailedOkKeepsWhatItStored) {
  Book->SetPurchasedDate(EncodeDate(1975, 5, 5));
  Edit(Book, [](TForm2_1& Editor) {
    Editor.Edit7->SetText("5/6/75");
    Editor.OKBtn->Click();
  });
  int Year, Month, Day;
  DecodeDate(Date(), Year, Month, Day);
  EXPECT_EQ(Book->PurchasedDate(), EncodeDate(Year / 100 * 100 + 75, 5, 6));

  Edit(Book, [](TForm2_1& Editor) {
    Editor.Edit3->SetText("Kawabata");
    Editor.Edit6->SetText("cheap");
    Editor.OKBtn->Click();
    Editor.Close();
  });
  EXPECT_EQ(Book->Auther(), "Kawabata");
}

// The price and the date are shown and read in the user's locale.
TEST_F(BookEditorTest, PriceAndDateFollowTheLocale) {
  struct Case {
    TFormatSettings Settings;
    std::string Price, Date;
  };
  const std::vector<Case> Cases = {
      {{'.', '/', "yyyy/mm/dd"}, "660.25", "2024/04/01"},
      {{',', '.', "dd.mm.yyyy"}, "660,25", "01.04.2024"},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Date);
    FormatSettings() = C.Settings;
    Edit(Book, [&](TForm2_1& Editor) {
      EXPECT_EQ(Editor.Edit6->Text(), C.Price);
      EXPECT_EQ(Editor.Edit7->Text(), C.Date);
      Editor.OKBtn->Click();
    });
    EXPECT_EQ(Book->Price(), StrToCurr(C.Price));
    EXPECT_EQ(Book->PurchasedDate(), EncodeDate(2024, 4, 1));
  }
  // With a four-digit year the unset date of a new book survives the opening.
  FormatSettings() = Cases[0].Settings;
  TBook* Fresh = new TBook(CabinetAt(0));
  Edit(Fresh, [](TForm2_1& Editor) {
    EXPECT_EQ(Editor.Edit7->Text(), "1899/12/30");
    Editor.CancelBtn->Click();
  });
  EXPECT_EQ(Fresh->PurchasedDate(), TDateTime());
}

} // namespace
} // namespace velmora
