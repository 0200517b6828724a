/*
 * Returns a book by discarding its lending record. Picking a visitor sets FVisitor and lists the
 * books lent to them; picking a book sets FLendInfo to the matching record, which the return
 * button discards. The two fields carry the choices from one click to the next, and OK saves the
 * lending list.
 */
#include "windows/Unit5.h"

#include "Unit5.form.h"
#include "library/Velmora1.h"
#include "persistence/program_files.h"
#include "platform/classes/registry.h"
#include "platform/ui/list_controls.h"
#include "platform/ui/standard_controls.h"

namespace velmora {

const TClassInfo& TForm5::StaticClassInfo() {
  static const TClassInfo Info = TClassBuilder<TForm5, TForm>("TForm5")
                                     .Field("Label3", &TForm5::Label3)
                                     .Field("VisitorListBox", &TForm5::VisitorListBox)
                                     .Field("Label2", &TForm5::Label2)
                                     .Field("LendBookListBox", &TForm5::LendBookListBox)
                                     .Field("ReturnBtn", &TForm5::ReturnBtn)
                                     .Field("OKBtn", &TForm5::OKBtn)
                                     .Method("FormCreate", &TForm5::FormCreate)
                                     .Method("VisitorListBoxClick", &TForm5::VisitorListBoxClick)
                                     .Method("LendBookListBoxClick", &TForm5::LendBookListBoxClick)
                                     .Method("ReturnBtnClick", &TForm5::ReturnBtnClick)
                                     .Method("OKBtnClick", &TForm5::OKBtnClick)
                                     .Build();
  return Info;
}

TForm5::TForm5(TComponent* AOwner) : TForm(AOwner) {
  ReadForm(FormResource_TForm5());
}

void TForm5::FormCreate(TObject*) {
  UpdateVisitorList();
}

void TForm5::UpdateVisitorList() {
  if (!LibraryRoot || !LibraryRoot->VisitorList())
    return;
  // Assigning clears the box and copies every entry, text and object.
  const TOwned<TStringList> Names = LibraryRoot->VisitorList()->GetVisitorNames();
  // The box has its own copy, so the temporary list can be freed when the function ends.
  VisitorListBox->Items()->Assign(Names.get());
}

void TForm5::VisitorListBoxClick(TObject*) {
  const int Index = VisitorListBox->ItemIndex();
  if (Index < 0)
    return;
  // Takes the line number as the position in the visitor list, so the names must come in that
  // list's order.
  FVisitor = As<TVisitor>(LibraryRoot->VisitorList()->GetDataComponent(Index));
  UpdateLendBookList();
}

void TForm5::UpdateLendBookList() {
  if (!FVisitor)
    return;
  const TOwned<TStringList> Books = FVisitor->GetLentBooks();
  LendBookListBox->Items()->Assign(Books.get());
  // No book is selected after a refill, so the user picks a line anew.
  LendBookListBox->SetItemIndex(-1);
}

// Finds the record by counting: line n stands for this visitor's record number n, from 0, so
// GetLentBooks must list the books in lending-list order.
void TForm5::LendBookListBoxClick(TObject*) {
  int Wanted = LendBookListBox->ItemIndex();
  if (Wanted < 0 || !LibraryRoot->LendInfoList())
    return;
  const TLendInfoList& Lending = *LibraryRoot->LendInfoList();
  for (int I = 0; I < Lending.ComponentCount(); ++I) {
    TLendInfo* Info = As<TLendInfo>(Lending.Components(I));
    if (Info->Visitor() == FVisitor && Wanted-- == 0) {
      FLendInfo = Info;
      return;
    }
  }
}

void TForm5::ReturnBtnClick(TObject*) {
  TLendInfo* Info = FLendInfo;
  // Cleared before the discard, so the field does not keep a record that is going away.
  FLendInfo = nullptr;
  TDataComponent::Discard(Info);
  // The lines after the returned book move up, and the counting in LendBookListBoxClick needs the
  // box to agree with the records.
  UpdateLendBookList();
}

void TForm5::OKBtnClick(TObject*) {
  // An error in the save leaves the function here, before Close.
  OpenProgramFiles().SaveLendInfoList();
  Close();
}

// Has to run before the main window can open this one by its class name.
void RegisterUnit5Classes() {
  RegisterClasses({ClassOf<TForm5>()});
}

} // namespace velmora
