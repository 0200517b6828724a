// List boxes, the combo box and the file list box: the chosen item as items come and go, the
// user's choice running the handlers, and the file listing's rules.

#include "platform/classes/messages.h"
#include "platform/core/format.h"
#include "platform/ui/list_controls.h"
#include "tests/support/temp_folder.h"
#include "tests/support/text_lines.h"
#include "tests/ui/data_controls_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace velmora::data_controls_test {
namespace {

using test::Lines;
using test::TTempFolder;

// Exercises the controls without a window: plain setters stand for the program's changes, the User
// methods for the user's, and the tests compare the chosen index, the items and the handler log
// afterwards. One test writes a form with all three kinds of control and reads it back into a new
// form. The file tests work on a real temporary directory, where a mask alone lists nothing until
// a path has been applied.
class ListBoxTest : public DataControlTest {
protected:
  ListBoxTest() : List(new TListBox(nullptr)) {
    List->SetName("VisitorListBox");
    for (const char* Name : {"a", "b", "c", "d"})
      List->Items()->Add(Name);
    // Attached after the four items are in, so their insertions are not in the peer's record.
    List->SetPeer(&Peer);
  }
  // This body runs before the members are destroyed, so the list box has already let go of the
  // peer when it is freed.
  ~ListBoxTest() override { List->SetPeer(nullptr); }

  TRecordingPeer Peer;
  TOwned<TListBox> List;
};

TEST_F(ListBoxTest, UserChoiceSetsTheIndexAndRunsOnClick) {
  List->SetOnClick(Handlers.Notify("Clicked"));
  List->SetItemIndex(1);
  EXPECT_TRUE(Handlers.Log.empty()) << "the program's choice fires nothing";

  List->UserSelect(2);
  EXPECT_EQ(List->ItemIndex(), 2);
  EXPECT_EQ(Handlers.Log, (std::vector<std::string>{"Clicked VisitorListBox"}));
  // The peer hears of both choices, the program's 1 and the user's 2, while the handler ran only
  // for the second.
  EXPECT_EQ(Peer.Count(TPeerChange::ItemIndex), 2);

  // Choosing nothing is a choice too: it is accepted as -1 and runs the handler again.
  List->UserSelect(-1);
  EXPECT_EQ(List->ItemIndex(), -1);
  EXPECT_EQ(Handlers.Log.size(), 2u);
}

TEST_F(ListBoxTest, FailingClickHandlerReachesTheErrorBox) {
  List->SetOnClick(Handlers.Notify("Fails"));
  // The call returns normally although the handler throws: the message goes to the recording
  // desktop and the new index stays.
  List->UserSelect(3);
  EXPECT_EQ(List->ItemIndex(), 3);
  EXPECT_EQ(Errors(), (std::vector<std::string>{"handler failed"}));
}

TEST_F(ListBoxTest, ChosenIndexFollowsItsItemAsItemsComeAndGo) {
  struct Case {
    const char* What;
    std::function<void(TStrings&)> Change;
    int IndexAfter;
  };
  TStringList Other;
  Other.Add("x");
  // Every case starts with "c" chosen at index 2 of a, b, c, d. Inserting at 0 or at 2 pushes it
  // to 3, inserting at 3 leaves it alone; deleting 0 pulls it down to 1, and deleting 2 leaves
  // nothing chosen, not the item that moves into its place.
  const Case Cases[] = {
      {"insert before", [](TStrings& I) { I.Insert(0, "new"); }, 3},
      {"insert at it", [](TStrings& I) { I.Insert(2, "new"); }, 3},
      {"insert after", [](TStrings& I) { I.Insert(3, "new"); }, 2},
      {"add", [](TStrings& I) { I.Add("new"); }, 2},
      {"delete before", [](TStrings& I) { I.Delete(0); }, 1},
      {"delete it", [](TStrings& I) { I.Delete(2); }, -1},
      {"delete after", [](TStrings& I) { I.Delete(3); }, 2},
      {"rename it", [](TStrings& I) { I.SetStrings(2, "C"); }, 2},
      {"clear", [](TStrings& I) { I.Clear(); }, -1},
      {"assign", [&](TStrings& I) { I.Assign(&Other); }, -1},
      {"refill in an update",
       [](TStrings& I) {
         // The unchecked cast relies on the list box's items being a TItemStrings. The refill puts
         // "c" back at index 2, yet the choice is gone: it is restored neither by text nor by
         // position, even inside one update.
         auto& Items = static_cast<TItemStrings&>(I);
         Items.BeginUpdate();
         Items.Clear();
         for (const char* Name : {"a", "b", "c"})
           Items.Add(Name);
         Items.EndUpdate();
       },
       -1},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.What);
    // One list box serves all cases, so its items and choice are rebuilt before each change.
    List->Items()->Clear();
    for (const char* Name : {"a", "b", "c", "d"})
      List->Items()->Add(Name);
    List->SetItemIndex(2);
    C.Change(*List->Items());
    EXPECT_EQ(List->ItemIndex(), C.IndexAfter);
  }
}

TEST_F(ListBoxTest, IndexOutsideTheItemsIsAListIndexError) {
  // Four items allow 0 to 3, and -1 for no choice, so 4 and -2 are the nearest refused values on
  // either side.
  for (int Index : {4, -2}) {
    try {
      List->SetItemIndex(Index);
      ADD_FAILURE() << Index << " accepted";
    } catch (const EListError& E) {
      EXPECT_EQ(E.Message(), Format(classes_messages::SListIndexError, {Index}));
    }
  }
  EXPECT_THROW(List->UserSelect(4), EListError);
  EXPECT_TRUE(Handlers.Log.empty());
  List->SetItemIndex(-1);
  EXPECT_EQ(List->ItemIndex(), -1);
}

TEST_F(ListBoxTest, SortedListPlacesItemsByTextIgnoringCase) {
  List->Items()->Clear();
  List->SetSorted(true);
  // Equal texts keep the order they were added in: "a" goes behind "A", and the late "B" behind
  // "b" but before "C".
  for (const char* Name : {"b", "A", "a", "C", "B"})
    List->Items()->Add(Name);
  EXPECT_EQ(Lines(*List->Items()), (std::vector<std::string>{"A", "a", "b", "B", "C"}));
  EXPECT_THROW(List->Items()->Insert(0, "z"), EListError);
}

TEST_F(ListBoxTest, ItemsCarryTheirObjects) {
  TOwned<TListBox> Other(new TListBox(nullptr));
  List->Items()->SetObjects(1, Other.get());
  // The copy passes through a plain string list, so the object has to survive the way out of a
  // control's items and the way back in.
  TStringList Copy;
  Copy.Assign(List->Items());
  EXPECT_EQ(Copy.Objects(1), Other.get());
  Other->Items()->Assign(&Copy);
  EXPECT_EQ(Other->Items()->Objects(1), Other.get());
  EXPECT_EQ(Lines(*Other->Items()), Lines(*List->Items()));
}

TEST_F(DataControlTest, ListSettingsAndItemsReadBack) {
  RegisterClasses(
      {ClassOf<TForm>(), ClassOf<TListBox>(), ClassOf<TComboBox>(), ClassOf<TFileListBox>()});
  TOwned<TForm> Form(new TForm(nullptr));
  Form->SetName("ListForm");
  auto* List = new TListBox(Form.get());
  List->SetName("ListBox1");
  List->SetParent(Form.get());
  List->SetItemHeight(15);
  List->SetSorted(true);
  // Added in the wrong order on purpose, so that the written text shows the sorted one.
  List->Items()->Add("書架B");
  List->Items()->Add("書架A");
  auto* Combo = new TComboBox(Form.get());
  Combo->SetName("ComboBox1");
  Combo->SetParent(Form.get());
  Combo->SetStyle(TComboBoxStyle::csDropDownList);
  Combo->Items()->Add("一");
  Combo->Items()->Add("二");
  Combo->SetItemIndex(1);
  auto* Files = new TFileListBox(Form.get());
  Files->SetName("FileListBox1");
  Files->SetParent(Form.get());
  Files->SetMask("*.CBT");
  Files->SetVisible(false);

  const TStoredForm Written(*Form);
  // The whole run is searched as one string, so these properties must stand in this order with
  // nothing between them.
  EXPECT_NE(
      Written.Text.find("ItemHeight = 15\n    Items.Strings = (\n      '書架A'\n      '書架B')\n"
                        "    Sorted = True\n"),
      std::string::npos)
      << Written.Text;
  const auto* ListRead = Written.Control<TListBox>("ListBox1");
  const auto* ComboRead = Written.Control<TComboBox>("ComboBox1");
  const auto* FilesRead = Written.Control<TFileListBox>("FileListBox1");
  // Control gives null for a missing or wrongly typed control, so the test must stop here before
  // using the pointers.
  ASSERT_TRUE(ListRead && ComboRead && FilesRead);
  EXPECT_EQ(Lines(*ListRead->Items()), (std::vector<std::string>{"書架A", "書架B"}));
  EXPECT_TRUE(ListRead->Sorted());
  EXPECT_EQ(ListRead->ItemHeight(), 15);
  EXPECT_EQ(ListRead->ItemIndex(), -1);
  EXPECT_EQ(ComboRead->Style(), TComboBoxStyle::csDropDownList);
  EXPECT_EQ(ComboRead->ItemIndex(), 1);
  EXPECT_EQ(ComboRead->Text(), "二");
  EXPECT_EQ(FilesRead->Mask(), "*.CBT");
  EXPECT_FALSE(FilesRead->Visible());
  // The mask was read back, but no directory has been applied to the new control.
  EXPECT_EQ(FilesRead->Items()->Count(), 0);
}

class ComboBoxTest : public DataControlTest {
protected:
  ComboBoxTest() : Combo(new TComboBox(nullptr)) {
    Combo->SetName("CabinetComboBox");
    Combo->SetStyle(TComboBoxStyle::csDropDownList);
    for (const char* Name : {"一", "二", "三"})
      Combo->Items()->Add(Name);
    Combo->SetOnChange(Handlers.Notify("Changed"));
    Combo->SetOnClick(Handlers.Notify("Clicked"));
  }

  // Destroyed before Handlers, which belongs to the base class and which the combo's events point
  // to.
  TOwned<TComboBox> Combo;
};

TEST_F(ComboBoxTest, DropDownListShowsTheChosenItem) {
  Combo->SetItemIndex(1);
  EXPECT_EQ(Combo->Text(), "二");
  Combo->Items()->SetStrings(1, "弐");
  EXPECT_EQ(Combo->Text(), "弐");
  Combo->Items()->Delete(1);
  EXPECT_EQ(Combo->ItemIndex(), -1);
  EXPECT_EQ(Combo->Text(), "");
  EXPECT_TRUE(Handlers.Log.empty()) << "the program's changes fire nothing";
}

TEST_F(ComboBoxTest, DropDownListTakesOnlyTheTextOfAnItem) {
  Combo->SetItemIndex(0);
  Combo->SetText("三");
  EXPECT_EQ(Combo->ItemIndex(), 2);
  // No item has this text, so the call changes neither the choice nor the text and raises no
  // error.
  Combo->SetText("四");
  EXPECT_EQ(Combo->ItemIndex(), 2);
  EXPECT_EQ(Combo->Text(), "三");
}

TEST_F(ComboBoxTest, UserChoiceRunsOnChangeThenOnClick) {
  Combo->UserSelect(2);
  EXPECT_EQ(Combo->ItemIndex(), 2);
  EXPECT_EQ(Combo->Text(), "三");
  EXPECT_EQ(Handlers.Log,
            (std::vector<std::string>{"Changed CabinetComboBox", "Clicked CabinetComboBox"}));
}

TEST_F(ComboBoxTest, TypedTextFiresOnChangeInTheDropDownStyle) {
  Combo->SetStyle(TComboBoxStyle::csDropDown);
  // In this style the program's own SetText runs OnChange, unlike SetItemIndex in the list style.
  Combo->SetText("四");
  EXPECT_EQ(Combo->Text(), "四");
  EXPECT_EQ(Combo->ItemIndex(), -1);
  EXPECT_EQ(Handlers.Log, (std::vector<std::string>{"Changed CabinetComboBox"}));
}

// A directory of files the file list box lists, removed afterwards.
class FileListBoxTest : public DataControlTest {
protected:
  FileListBoxTest() : Files(new TFileListBox(nullptr)) {
    // b.CBT and B.cbt differ only in case, so the file system must keep such names apart. The dot
    // file and the directory below fit the mask but must not be listed.
    for (const char* Name :
         {"b.CBT", "A.cbt", "B.cbt", "c.txt", "noext", ".hidden.CBT", "書架.CBT"})
      Touch(Name);
    std::filesystem::create_directory(Dir + "d.CBT");
    Files->SetMask("*.CBT");
  }
  // The temporary stream closes at the end of the statement, so the file is complete before
  // anything lists it.
  void Touch(const std::string& Name) { std::ofstream(Dir + Name) << "x"; }

  TTempFolder Folder{"velmora-filelist"};
  // Initialised from Folder, which must therefore be declared first; the closing slash lets a name
  // be appended directly.
  std::string Dir = Folder.Path().string() + "/";
  TOwned<TFileListBox> Files;
};

TEST_F(FileListBoxTest, ListsOrdinaryFilesMatchingTheMaskSortedIgnoringCase) {
  EXPECT_EQ(Files->Items()->Count(), 0) << "nothing is listed before a directory is given";
  Files->ApplyFilePath(Dir);
  EXPECT_EQ(Files->Directory(), Dir);
  // Equal names ignoring case stand in byte order.
  EXPECT_EQ(Lines(*Files->Items()),
            (std::vector<std::string>{"A.cbt", "B.cbt", "b.CBT", "書架.CBT"}));
}

TEST_F(FileListBoxTest, MaskPatterns) {
  struct Case {
    const char* Mask;
    std::vector<std::string> Listed;
  };
  // A mask must cover the whole name, so "*.cb" finds nothing, but "*.*" also takes a name without
  // a dot. Each "?" stands for one character, not one byte, as 書架 shows, and a semicolon separates
  // alternatives.
  const Case Cases[] = {
      {"*.*", {"A.cbt", "B.cbt", "b.CBT", "c.txt", "noext", "書架.CBT"}},
      {"*", {"A.cbt", "B.cbt", "b.CBT", "c.txt", "noext", "書架.CBT"}},
      {"?.TXT", {"c.txt"}},
      {"??.cbt", {"書架.CBT"}},
      {"*.txt;n*t", {"c.txt", "noext"}},
      {"*.cb", {}},
      {"b*", {"B.cbt", "b.CBT"}},
  };
  Files->ApplyFilePath(Dir);
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Mask);
    // Setting the mask lists the current directory again without another ApplyFilePath.
    Files->SetMask(C.Mask);
    EXPECT_EQ(Lines(*Files->Items()), C.Listed);
  }
}

TEST_F(FileListBoxTest, ChosenFileNameIsTheFullPath) {
  Files->ApplyFilePath(Dir);
  EXPECT_EQ(Files->FileName(), "");
  Files->SetItemIndex(1);
  EXPECT_EQ(Files->FileName(), Dir + "B.cbt");
}

TEST_F(FileListBoxTest, PathWithAMaskOrAFileName) {
  Files->ApplyFilePath(Dir + "*.txt");
  EXPECT_EQ(Files->Mask(), "*.txt");
  EXPECT_EQ(Lines(*Files->Items()), (std::vector<std::string>{"c.txt"}));

  // The mask must be widened first: under "*.txt" the file named next would not be in the list to
  // be chosen.
  Files->SetMask("*.CBT");
  Files->ApplyFilePath(Dir + "b.CBT");
  EXPECT_EQ(Files->FileName(), Dir + "b.CBT");

  // A directory named without its slash.
  Files->ApplyFilePath(Dir.substr(0, Dir.size() - 1));
  EXPECT_EQ(Files->Directory(), Dir);
  EXPECT_EQ(Files->Items()->Count(), 4);
}

TEST_F(FileListBoxTest, UnreadableDirectoryIsAnOpenErrorAndKeepsTheList) {
  Files->ApplyFilePath(Dir);
  Files->SetItemIndex(0);
  const std::string Missing = Dir + "missing/";
  try {
    Files->ApplyFilePath(Missing);
    ADD_FAILURE() << "a missing directory was listed";
  } catch (const EFOpenError& E) {
    EXPECT_EQ(E.Message(), "ﾌｧｲﾙ " + Missing + " は開けません");
  }
  // The failed call leaves the earlier directory, its four files and the choice as they were.
  EXPECT_EQ(Files->Directory(), Dir);
  EXPECT_EQ(Files->Items()->Count(), 4);
  EXPECT_EQ(Files->FileName(), Dir + "A.cbt");
}

TEST_F(FileListBoxTest, UpdateListsTheDirectoryAgain) {
  Files->ApplyFilePath(Dir);
  Touch("0.cbt");
  std::filesystem::remove(Dir + "b.CBT");
  // Reads the same directory and mask again: one file has come and one has gone, so there are
  // still four.
  Files->Update();
  EXPECT_EQ(Lines(*Files->Items()),
            (std::vector<std::string>{"0.cbt", "A.cbt", "B.cbt", "書架.CBT"}));
}

} // namespace
} // namespace velmora::data_controls_test
