#pragma once

// The returning window: pick a visitor, one of the books lent to them, and return it; Save
// writes the lending list.

#include "platform/ui/form.h"

namespace velmora {

class TButton;
class TLabel;
class TLendInfo;
class TListBox;
class TVisitor;

class TForm5 : public TForm {
  VELMORA_CLASS(TForm5)
public:
  explicit TForm5(TComponent* AOwner);

  TLabel* Label3 = nullptr;
  TListBox* VisitorListBox = nullptr;
  TLabel* Label2 = nullptr;
  TListBox* LendBookListBox = nullptr;
  TButton* ReturnBtn = nullptr;
  TButton* OKBtn = nullptr;

  void FormCreate(TObject* Sender);
  void VisitorListBoxClick(TObject* Sender);
  void LendBookListBoxClick(TObject* Sender);
  void ReturnBtnClick(TObject* Sender);
  void OKBtnClick(TObject* Sender);

private:
  void UpdateVisitorList();
  void UpdateLendBookList();

  // Neither is owned: the visitor belongs to the visitor list, the record to the lending list.
  TVisitor* FVisitor = nullptr;
  // The record the return button discards; kept when another visitor is picked.
  TLendInfo* FLendInfo = nullptr;
};

// Registers the window's class, so that the main window can open it by name.
void RegisterUnit5Classes();

} // namespace velmora
