#pragma once

// The returning window: pick a visitor, one of the books lent to them, and return it; Save
// writes the lending list.

#include "platform/classes/watched.h"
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
  TWatched<TVisitor> FVisitor;
  // The record the return button discards; kept when another visitor is picked.
  TWatched<TLendInfo> FLendInfo;
};

// Registers TForm5 with the class registry.
void RegisterUnit5Classes();

} // namespace velmora
