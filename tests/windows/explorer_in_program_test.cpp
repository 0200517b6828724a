#include "unit1_fixture.h"

#include "explorer/ObjectExplorer.h"
#include "platform/ui/menus.h"
#include "platform/ui/standard_controls.h"
#include "platform/ui/tree_view.h"
#include "windows/Unit2.h"
#include "windows/Unit3.h"
#include "windows/Unit4.h"

#include <functional>
#include <string>
#include <vector>

namespace velmora {
namespace {

// The regular files of the folder with their sizes: a save that failed half-way leaves a
// temporary file behind, an empty one when it failed before writing.
std::map<std::string, std::uintmax_t> FileSizes(const fs::path& Folder) {
  std::map<std::string, std::uintmax_t> Sizes;
  for (const fs::directory_entry& Entry : fs::directory_iterator(Folder))
    if (Entry.is_regular_file())
      Sizes[Entry.path().filename().string()] = Entry.file_size();
  return Sizes;
}

// The explorer's Delete on each of the root's three lists is refused, so the window that works
// on that list still opens on it and its Save writes the list's file. The start reads a root
// file, so the lists the root's constructor made are in the tree too, and are no such list.
TEST_F(Unit1Test, TheExplorerKeepsTheRootsListsSoTheirWindowsOpenAndSave) {
  SaveLibrary([] {
    TBook* Book = AddBook(AddCabinet("書架A"), "坊っちゃん");
    Lend(Book, AddVisitor("夏目"));
  });
  struct TCase {
    const char* Name;
    std::function<TComponent*()> List;
    TButton* TForm1::*Button;
    std::string WindowClass;
    std::function<void(TCustomForm&)> Save;
    std::string FileName;
  };
  const std::vector<TCase> Cases = {
      {"the stack room", [] { return LibraryRoot->StackRoom(); }, &TForm1::StackRoomBtn, "TForm2",
       [](TCustomForm& W) { static_cast<TForm2&>(W).OKBtn->Click(); }, "書架A.CBT"},
      {"the visitor list", [] { return LibraryRoot->VisitorList(); }, &TForm1::VisitorBtn, "TForm3",
       [](TCustomForm& W) { static_cast<TForm3&>(W).OKBtn->Click(); }, "VisitorList.DFM"},
      {"the lending list", [] { return LibraryRoot->LendInfoList(); }, &TForm1::LendBtn, "TForm4",
       [](TCustomForm& W) { static_cast<TForm4&>(W).OKBtn->Click(); }, "LendInfoList.DFM"},
  };
  RunProgram([&](TForm1& Form) {
    TInspectForm& Explorer = *Form.ObjInspect1->InspectForm();
    ASSERT_EQ(Explorer.Root(), LibraryRoot);
    const int RootsComponents = LibraryRoot->ComponentCount();
    ASSERT_EQ(RootsComponents, 6);
    for (const TCase& Case : Cases) {
      SCOPED_TRACE(Case.Name);
      TComponent* List = Case.List();
      const int Items = List->ComponentCount();
      Explorer.TreeView1->UserSelect(Explorer.FindNode(List));
      Explorer.Delete->Click();
      EXPECT_EQ(Case.List(), List);
      EXPECT_EQ(List->ComponentCount(), Items);
      EXPECT_EQ(LibraryRoot->ComponentCount(), RootsComponents);
      EXPECT_EQ(Explorer.Selected(), List);

      const TFolderContents Before = Contents();
      Desk.OnModal(Case.WindowClass, Case.Save);
      (Form.*Case.Button)->Click();
      const TFolderContents After = Contents();
      ASSERT_TRUE(After.contains(Case.FileName));
      EXPECT_NE(After.at(Case.FileName), Before.at(Case.FileName));
      EXPECT_EQ(After.at(Case.FileName).Bytes, Before.at(Case.FileName).Bytes);
      EXPECT_TRUE(Desk.Entries().empty());
    }

    // A list the root no longer refers to is no list of the root's, and goes.
    TComponent* Former = nullptr;
    for (int I = 0; I < LibraryRoot->ComponentCount() && !Former; ++I)
      if (LibraryRoot->Components(I)->Is<TStackRoom>() &&
          LibraryRoot->Components(I) != LibraryRoot->StackRoom())
        Former = LibraryRoot->Components(I);
    ASSERT_NE(Former, nullptr);
    Explorer.TreeView1->UserSelect(Explorer.FindNode(Former));
    Explorer.Delete->Click();
    EXPECT_EQ(LibraryRoot->ComponentCount(), RootsComponents - 1);
  });
  for (const auto& [Name, Size] : FileSizes(Folder))
    EXPECT_GT(Size, 0u) << Name;
  EXPECT_EQ(FileSizes(Folder).size(), 4u);
}

} // namespace
} // namespace velmora
