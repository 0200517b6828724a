#pragma once

// The forms the screen's tests show: one with a control of each kind, and a small dialog with
// OK, Cancel and a button whose handler can fail. Their handlers note what reached them.

#include "platform/classes/object.h"
#include "platform/ui/form.h"
#include "platform/ui/grid.h"
#include "platform/ui/list_controls.h"
#include "platform/ui/menus.h"
#include "platform/ui/page_control.h"
#include "platform/ui/standard_controls.h"
#include "platform/ui/tree_view.h"

#include <cstdint>
#include <string>
#include <vector>

namespace velmora::test {

class TControlsForm : public TForm {
  VELMORA_CLASS(TControlsForm)
public:
  explicit TControlsForm(TComponent* Owner);

  TLabel* Label1 = nullptr;
  TEdit* Edit1 = nullptr;
  TButton* Button1 = nullptr;
  TListBox* ListBox1 = nullptr;
  TComboBox* ComboBox1 = nullptr;
  TStringGrid* StringGrid1 = nullptr;
  TRadioButton* RadioButton1 = nullptr;
  TRadioButton* RadioButton2 = nullptr;
  TPageControl* PageControl1 = nullptr;
  TTabSheet* TabSheet1 = nullptr;
  TTabSheet* TabSheet2 = nullptr;
  TMemo* Memo1 = nullptr;
  TTreeView* TreeView1 = nullptr;

  // "Event Sender" per event, in the order they came.
  std::vector<std::string> Events;

  void Edit1Change(TObject* Sender);
  void Edit1Exit(TObject* Sender);
  void Button1Click(TObject* Sender);
  void ListBox1Click(TObject* Sender);
  void ComboBox1Change(TObject* Sender);
  void StringGrid1Click(TObject* Sender);
  void RadioButtonClick(TObject* Sender);
  void PageControl1Change(TObject* Sender);
  void TreeView1Change(TObject* Sender, TTreeNode* Node);
  // Counts into Destroyed; a test that wants it assigns it to OnDestroy.
  void FormDestroy(TObject* Sender);
  static inline int Destroyed = 0;

private:
  void Note(const char* Event, TObject* Sender);
};

class TDialogForm : public TForm {
  VELMORA_CLASS(TDialogForm)
public:
  explicit TDialogForm(TComponent* Owner);

  TEdit* Edit1 = nullptr;
  TButton* OKBtn = nullptr;
  TButton* CancelBtn = nullptr;
  TButton* FailBtn = nullptr;

  int OKClicks = 0;
  int FailClicks = 0;
  bool FailReachedItsEnd = false;
  std::int32_t LastNumber = 0;

  void OKBtnClick(TObject* Sender);
  // Reads Edit1 as a number: a conversion error half-way when it holds none.
  void FailBtnClick(TObject* Sender);
};

// Laid out as the Object Explorer: a panel on top, the tree on the left, a splitter, the list
// filling the rest, and a context menu.
class TExplorerForm : public TForm {
  VELMORA_CLASS(TExplorerForm)
public:
  explicit TExplorerForm(TComponent* Owner);

  TPanel* Panel1 = nullptr;
  TButton* UpdateBtn = nullptr;
  TTreeView* TreeView1 = nullptr;
  TSplitter* Splitter1 = nullptr;
  TListBox* ListBox1 = nullptr;
  TPopupMenu* PopupMenu1 = nullptr;

  int Deletes = 0;
  void DeleteClick(TObject* Sender);
};

} // namespace velmora::test
