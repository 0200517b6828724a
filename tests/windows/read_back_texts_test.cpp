// What the user types into the windows is what a save and the next start give back: characters
// code page 932 holds under another code point take that one as they are typed, and characters
// it has no place for are refused by the save.

#include "tests/support/folder_files.h"
#include "unit2_fixture.h"
#include "unit3_fixture.h"

#include <algorithm>

namespace velmora {
namespace {

// Typed is what the script enters, Shown what the control must hold straight after and what must
// still be there after a restart. Name labels a failure.
struct TypedCase {
  const char* Name;
  std::string Typed;
  std::string Shown;
};

// The first seven are replaced as they are typed, such as 1〜3 becoming 1～3. The last two must come
// through unchanged, so a character already in its read-back form isn't replaced again.
const std::vector<TypedCase> TypedCases = {
    {"wave dash", "1〜3", "1～3"},
    {"minus sign", "−5", "－5"},
    {"em dash", "a—b", "a―b"},
    {"double vertical line", "‖", "∥"},
    {"cent sign", "¢", "￠"},
    {"pound sign", "£", "￡"},
    {"not sign", "¬", "￢"},
    {"kanji and kana", "星あ", "星あ"},
    {"already the read-back form", "～", "～"},
};

// The whole message is compared, half-width ｴﾗｰ included. Object is the component's Name and Text
// the refused value as typed, not as converted.
std::string RefusedText(const std::string& Object, const std::string& Property,
                        const std::string& Text) {
  return Object + "." + Property + " の書き込み中のｴﾗｰ: 文字列 '" + Text +
         "' はシフトJISに変換できません";
}

using VisitorTextsTest = VisitorWindowFixture;

TEST_F(VisitorTextsTest, TypedNamesShowAtOnceWhatTheNextStartGivesBack) {
  OpenVisitors([&](TForm3& Form) {
    for (const TypedCase& Case : TypedCases) {
      // The editor's script has to be in place before NewVisitorBtn opens the editor; the click
      // below runs it.
      InEditor([&](TForm3_1& Editor) {
        Editor.Edit2->SetText("田中" + Case.Typed);
        Editor.Edit3->SetText(Case.Typed);
        // Read before OK is pressed, so the replacement must happen in the edit box itself, not at
        // the save.
        EXPECT_EQ(Editor.Edit2->Text(), "田中" + Case.Shown) << Case.Name;
        EXPECT_EQ(Editor.Edit3->Text(), Case.Shown) << Case.Name;
        Editor.OKBtn->Click();
      });
      Form.NewVisitorBtn->Click();
    }
    Form.OKBtn->Click();
  });
  EXPECT_TRUE(Errors().empty());
  // Fetches the visitors anew at each call, so the same check serves the objects in memory and
  // those read after the restart. For the wave dash case the entry is 田中1～3|1～3.
  const auto Held = [] {
    std::vector<std::string> Texts;
    for (int I = 0; I < Visitors()->ComponentCount(); ++I)
      Texts.push_back(VisitorAt(I)->VisitorName() + "|" + VisitorAt(I)->Address());
    return Texts;
  };
  std::vector<std::string> Expected;
  for (const TypedCase& Case : TypedCases)
    Expected.push_back("田中" + Case.Shown + "|" + Case.Shown);
  EXPECT_EQ(Held(), Expected);

  Library.Start();
  EXPECT_EQ(Held(), Expected);
}

// The yen sign would be written as the backslash's byte and the overline as the tilde's.
TEST_F(VisitorTextsTest, ANameCodePage932HasNoPlaceForIsRefusedAndTheFileStaysAsItWas) {
  for (const std::string Refused : {"¥100", "a‾b"}) {
    SCOPED_TRACE(Refused);
    Desk.Clear();
    OpenVisitors([&](TForm3& Form) {
      InEditor([&](TForm3_1& Editor) {
        Editor.Edit2->SetText(Refused);
        EXPECT_EQ(Editor.Edit2->Text(), Refused); // shown as typed, for the user to mend
        Editor.OKBtn->Click();
      });
      Form.NewVisitorBtn->Click();
      Form.OKBtn->Click();
    });
    // The refused save leaves the new visitor in memory as the last of the list, and the message
    // names it.
    TVisitor* Visitor = VisitorAt(Visitors()->ComponentCount() - 1);
    EXPECT_EQ(Errors(), Texts({RefusedText(Visitor->Name(), "VisitorName", Refused)}));
    EXPECT_FALSE(std::filesystem::exists(Library.Path() / "VisitorList.DFM"));
    // Nothing is left in the folder by the refused save, neither a visitor file nor a backup.
    EXPECT_EQ(FileNames(Library.Path()), Texts({"Velmora.DFM"}));
    // Without this the refused name would stay in the list and stop the next round's save and the
    // final one too.
    TDataComponent::Discard(Visitor);
  }
  AddVisitor("Sato");
  Library.Files().SaveVisitorList();
  Library.Start();
  EXPECT_EQ(VisitorNames(), Texts({"Sato"}));
}

using StackRoomTextsTest = StackRoomFixture;

TEST_F(StackRoomTextsTest, ACabinetBookAndContentsKeepTheFormTheyShowedThroughASave) {
  OpenStackRoom([&](TForm2& Form) {
    Form.MakeCabBtn->Click();
    Form.PageControl1->UserSelectPage(0);
    Form.Edit1->SetFocus();
    Form.Edit1->SetText("〜棚−1");
    EXPECT_EQ(Form.Edit1->Text(), "～棚－1");
    Form.PageControl1->UserSelectPage(1);
    Form.StringGrid1->SetFocus();
    EXPECT_EQ(ListLines(Form), Texts({"～棚－1"}));
    InEditor([](TForm2_1& Editor) {
      Editor.Edit2->SetText("日本史〜近代");
      Editor.Edit3->SetText("山田—太郎");
      EXPECT_EQ(Editor.Edit2->Text(), "日本史～近代");
      Editor.ContentsMemo->Lines()->SetText("第1章〜第3章\n−2‖¢£¬\n");
      EXPECT_EQ(Editor.ContentsMemo->Lines()->Text(), "第1章～第3章\n－2∥￠￡￢\n");
      Editor.OKBtn->Click();
    });
    Form.NewBookBtn->Click();
    EXPECT_EQ(GridRows(Form), Texts({"BookName|Auther", "日本史～近代|山田―太郎"}));
    Form.OKBtn->Click();
  });
  EXPECT_TRUE(Errors().empty());
  // The cabinet's name is also its file's name, so the file on disk must carry the replaced
  // characters.
  EXPECT_TRUE(FileThere("～棚－1.CBT"));

  Library.Start();
  ASSERT_EQ(CabinetNames(), Texts({"～棚－1"}));
  ASSERT_EQ(BookNames(CabinetAt(0)), Texts({"日本史～近代"}));
  const TBook* Book = As<TBook>(CabinetAt(0)->Components(0));
  EXPECT_EQ(Book->Auther(), "山田―太郎");
  EXPECT_EQ(Book->Contents()->Text(), "第1章～第3章\n－2∥￠￡￢\n");
}

// A cabinet named with the yen sign would be saved as a backslash, whose file no later save
// could write.
TEST_F(StackRoomTextsTest, ACabinetNameWithTheYenSignIsRefusedLeavesNoFileAndLaterSavesWork) {
  AddCabinet("Novels");
  Library.Files().SaveStackRoom();
  OpenStackRoom([&](TForm2& Form) {
    Form.MakeCabBtn->Click();
    Form.PageControl1->UserSelectPage(0);
    Form.Edit1->SetFocus();
    Form.Edit1->SetText("¥棚");
    Form.OKBtn->Click();
  });
  // The new cabinet stands at index 1, after Novels, and is still there after the refused save.
  EXPECT_EQ(Errors(), Texts({RefusedText(CabinetAt(1)->Name(), "CabinetName", "¥棚")}));
  EXPECT_EQ(FileNames(Library.Path()), Texts({"Novels.CBT", "Velmora.DFM", "backups"}));

  Desk.Clear();
  OpenStackRoom([&](TForm2& Form) {
    // Renaming the cabinet that was refused is enough for the next save to go through.
    Form.CabinetListBox->UserSelect(1);
    Form.Edit1->SetText("棚");
    Form.OKBtn->Click();
  });
  EXPECT_TRUE(Errors().empty());
  Library.Start();
  EXPECT_EQ(CabinetNames(), Texts({"Novels", "棚"}));
  EXPECT_TRUE(Errors().empty());
}

} // namespace
} // namespace velmora
