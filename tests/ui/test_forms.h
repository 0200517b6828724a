#pragma once

// The forms the user-interface tests read from their form files, and the fixture that
// registers their classes and installs the scripted desktop.

#include "platform/ui/form.h"
#include "platform/ui/grid.h"
#include "platform/ui/list_controls.h"
#include "platform/ui/menus.h"
#include "platform/ui/page_control.h"
#include "platform/ui/scripted_desktop.h"
#include "platform/ui/standard_controls.h"
#include "platform/ui/tree_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmora::ui_test {

// A form with a control of every standard kind; its handlers record what ran.
class TEveryControlForm : public TForm {
  VELMORA_CLASS(TEveryControlForm)
public:
  explicit TEveryControlForm(TComponent* Owner);

  TPanel* Panel1 = nullptr;
  TRadioButton* RadioButton1 = nullptr;
  TRadioButton* RadioButton2 = nullptr;
  TMemo* Memo1 = nullptr;
  TSplitter* Splitter1 = nullptr;
  TLabel* Label1 = nullptr;
  TEdit* Edit1 = nullptr;
  TPageControl* PageControl1 = nullptr;
  TTabSheet* TabSheet1 = nullptr;
  TTabSheet* TabSheet2 = nullptr;
  TTreeView* TreeView1 = nullptr;
  TStringGrid* StringGrid1 = nullptr;
  TListBox* ListBox1 = nullptr;
  TComboBox* ComboBox1 = nullptr;
  TFileListBox* FileListBox1 = nullptr;
  TButton* OKBtn = nullptr;
  TButton* CancelBtn = nullptr;
  TPopupMenu* PopupMenu1 = nullptr;
  TMenuItem* DeleteItem = nullptr;

  void FormCreate(TObject* Sender);
  void FormDestroy(TObject* Sender);
  void FormShow(TObject* Sender);
  void RadioButtonClick(TObject* Sender);
  void Memo1Change(TObject* Sender);
  void Edit1Change(TObject* Sender);
  void Edit1Exit(TObject* Sender);
  void TreeView1Change(TObject* Sender, TTreeNode* Node);
  void ListBox1Click(TObject* Sender);
  void ComboBox1Click(TObject* Sender);
  void OKBtnClick(TObject* Sender);
  void DeleteItemClick(TObject* Sender);

  // What the handlers saw, one entry per run: "FormCreate", "RadioButtonClick RadioButton2" ...
  std::vector<std::string> Events;
  // OKBtnClick raises this text when it is not empty, after recording its run.
  std::string OKBtnFailure;
  // Runs of OKBtnClick that got past the point where it raises.
  int OKBtnFinished = 0;
  // Counts OnDestroy runs across all instances, for the application's shutdown.
  static inline int Destroyed = 0;
};

// A form naming a class and a handler that do not exist.
class TOddForm : public TForm {
  VELMORA_CLASS(TOddForm)
public:
  explicit TOddForm(TComponent* Owner);
  TButton* Button1 = nullptr;
  void Button1Click(TObject* Sender);
  int Clicks = 0;
};

// Records the order Loaded reaches the components of a read.
class TLoadProbe : public TPanel {
  VELMORA_CLASS(TLoadProbe)
public:
  explicit TLoadProbe(TComponent* Owner) : TPanel(Owner) {}
  void Loaded() override;
  static inline std::vector<std::string> Order;
};

class TProbeForm : public TForm {
  VELMORA_CLASS(TProbeForm)
public:
  explicit TProbeForm(TComponent* Owner);
  void Loaded() override;
};

// A form designed at 120 pixels per inch and scaled to the screen's density.
class TScaledForm : public TForm {
  VELMORA_CLASS(TScaledForm)
public:
  explicit TScaledForm(TComponent* Owner);
  TButton* OKBtn = nullptr;
};

// Registers the ui classes and the test classes; every test runs under a scripted desktop
// whose failures are test failures.
class UiTest : public ::testing::Test {
protected:
  UiTest();
  TScriptedDesktop Desk{[](const std::string& Failure) { ADD_FAILURE() << Failure; }};
};

} // namespace velmora::ui_test
