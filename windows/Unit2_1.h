#pragma once

// The book editor: edits one book's title, author, publisher, ISBN, purchase price, purchase
// date and contents, writing into the book object itself.

#include "platform/classes/watched.h"
#include "platform/ui/form.h"
#include "platform/ui/standard_controls.h"
#include "windows/shown_date.h"

namespace velmora {

class TBook;

class TForm2_1 : public TForm {
  VELMORA_CLASS(TForm2_1)
public:
  explicit TForm2_1(TComponent* AOwner);

  TLabel* Label4 = nullptr;
  TLabel* Label5 = nullptr;
  TLabel* Label6 = nullptr;
  TLabel* Label7 = nullptr;
  TLabel* Label8 = nullptr;
  TLabel* Label9 = nullptr;
  TLabel* Label10 = nullptr;
  TEdit* Edit2 = nullptr;
  TEdit* Edit3 = nullptr;
  TEdit* Edit4 = nullptr;
  TEdit* Edit5 = nullptr;
  TEdit* Edit6 = nullptr;
  TEdit* Edit7 = nullptr;
  TMemo* ContentsMemo = nullptr;
  TButton* OKBtn = nullptr;
  TButton* CancelBtn = nullptr;

  // Remembers the book and fills the controls from it; called before ShowModal.
  void SetBook(TBook* Book);

  void FormShow(TObject* Sender);
  void OKBtnClick(TObject* Sender);

private:
  // The book takes every field as the controls show it, in field order (a date left as shown
  // keeps its value); a text the price or date conversion cannot read raises its conversion
  // error, the fields before it stored.
  void StoreFields();

  TWatched<TBook> FBook;
  TShownDate FPurchasedDate;
};

// Registers TForm2_1 with the class registry.
void RegisterUnit2_1Classes();

} // namespace velmora
