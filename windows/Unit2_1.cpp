/*
 * Carries one book's fields into the edit controls and back. SetBook has to come first, because
 * StoreFields writes through the FBook it sets. The fields are stored once when the window is
 * shown and again on OK, so the price and date texts that SetBook produces must be readable by the
 * conversions in StoreFields.
 */
#include "windows/Unit2_1.h"

#include "Unit2_1.form.h"
#include "library/Velmora1.h"
#include "platform/classes/registry.h"
#include "platform/core/convert.h"

namespace velmora {

const TClassInfo& TForm2_1::StaticClassInfo() {
  static const TClassInfo Info = TClassBuilder<TForm2_1, TForm>("TForm2_1")
                                     .Field("Label4", &TForm2_1::Label4)
                                     .Field("Label5", &TForm2_1::Label5)
                                     .Field("Label6", &TForm2_1::Label6)
                                     .Field("Label7", &TForm2_1::Label7)
                                     .Field("Label8", &TForm2_1::Label8)
                                     .Field("Label9", &TForm2_1::Label9)
                                     .Field("Label10", &TForm2_1::Label10)
                                     .Field("Edit2", &TForm2_1::Edit2)
                                     .Field("Edit3", &TForm2_1::Edit3)
                                     .Field("Edit4", &TForm2_1::Edit4)
                                     .Field("Edit5", &TForm2_1::Edit5)
                                     .Field("Edit6", &TForm2_1::Edit6)
                                     .Field("Edit7", &TForm2_1::Edit7)
                                     .Field("ContentsMemo", &TForm2_1::ContentsMemo)
                                     .Field("OKBtn", &TForm2_1::OKBtn)
                                     .Field("CancelBtn", &TForm2_1::CancelBtn)
                                     .Method("FormShow", &TForm2_1::FormShow)
                                     .Method("OKBtnClick", &TForm2_1::OKBtnClick)
                                     .Build();
  return Info;
}

TForm2_1::TForm2_1(TComponent* AOwner) : TForm(AOwner) {
  ReadForm(FormResource_TForm2_1());
}

// Stores nothing in the book; that first happens in FormShow.
void TForm2_1::SetBook(TBook* Book) {
  FBook = Book;
  Edit2->SetText(Book->BookName());
  Edit3->SetText(Book->Auther());
  Edit4->SetText(Book->Publisher());
  Edit5->SetText(Book->ISBN());
  Edit6->SetText(CurrToStr(Book->Price()));
  // Show is given the edit control and the date together; Read in StoreFields takes no argument
  // and relies on this call having been made.
  FPurchasedDate.Show(Edit7, Book->PurchasedDate());
  // Assign copies the lines, so typing in the memo does not reach the book before StoreFields.
  ContentsMemo->Lines()->Assign(Book->Contents());
}

void TForm2_1::StoreFields() {
  FBook->SetBookName(Edit2->Text());
  FBook->SetAuther(Edit3->Text());
  FBook->SetPublisher(Edit4->Text());
  FBook->SetISBN(Edit5->Text());
  // With "abc" as the price this raises: title, author, publisher and ISBN are already in the
  // book, while price, date and contents keep their former values.
  FBook->SetPrice(StrToCurr(Edit6->Text()));
  FBook->SetPurchasedDate(FPurchasedDate.Read());
  FBook->SetContents(ContentsMemo->Lines());
}

// The book holds what the editor shows from the moment it opens, whatever the user does next.
void TForm2_1::FormShow(TObject*) {
  StoreFields();
}

void TForm2_1::OKBtnClick(TObject*) {
  StoreFields();
  // Set last, so a conversion error in StoreFields skips it and the editor is not closed with
  // mrOk.
  SetModalResult(mrOk);
}

void RegisterUnit2_1Classes() {
  RegisterClasses({ClassOf<TForm2_1>()});
}

} // namespace velmora
