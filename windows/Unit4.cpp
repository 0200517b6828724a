/*
 * Turns three choices, a cabinet, a book and a visitor, into one new lending record. Picking a
 * cabinet sets FCabinet and fills the grid; the lend button then maps the grid row and the visitor
 * line back to objects by position. The record joins the root's lending list at once, and OK saves
 * that list.
 */
#include "windows/Unit4.h"

#include "Unit4.form.h"
#include "library/Velmora1.h"
#include "persistence/program_files.h"
#include "platform/classes/registry.h"
#include "platform/core/convert.h"
#include "platform/core/desktop.h"
#include "platform/ui/grid.h"
#include "platform/ui/list_controls.h"
#include "platform/ui/standard_controls.h"
#include "windows/name_list.h"
#include "windows/two_column_grid.h"

namespace velmora {

const TClassInfo& TForm4::StaticClassInfo() {
  static const TClassInfo Info = TClassBuilder<TForm4, TForm>("TForm4")
                                     .Field("Label1", &TForm4::Label1)
                                     .Field("CabinetComboBox", &TForm4::CabinetComboBox)
                                     .Field("Label2", &TForm4::Label2)
                                     .Field("StringGrid1", &TForm4::StringGrid1)
                                     .Field("Label3", &TForm4::Label3)
                                     .Field("VisitorListBox", &TForm4::VisitorListBox)
                                     .Field("LendBtn", &TForm4::LendBtn)
                                     .Field("OKBtn", &TForm4::OKBtn)
                                     .Method("FormCreate", &TForm4::FormCreate)
                                     .Method("CabinetComboBoxClick", &TForm4::CabinetComboBoxClick)
                                     .Method("LendBtnClick", &TForm4::LendBtnClick)
                                     .Method("OKBtnClick", &TForm4::OKBtnClick)
                                     .Build();
  return Info;
}

TForm4::TForm4(TComponent* AOwner) : TForm(AOwner) {
  ReadForm(FormResource_TForm4());
}

void TForm4::FormCreate(TObject*) {
  StringGrid1->SetCells(0, 0, "BookName");
  StringGrid1->SetCells(1, 0, "Auther");
  MakeCabinetList();
  UpdateVisitorList();
}

void TForm4::MakeCabinetList() {
  // The test keeps a missing library root from being dereferenced; the helper then gets a null
  // list.
  FillWithNames(*CabinetComboBox->Items(), LibraryRoot ? LibraryRoot->StackRoom() : nullptr,
                &TCabinet::CabinetName);
}

void TForm4::UpdateVisitorList() {
  FillWithNames(*VisitorListBox->Items(), LibraryRoot ? LibraryRoot->VisitorList() : nullptr,
                &TVisitor::VisitorName);
}

void TForm4::ShowCabinet() {
  // Without a current cabinet the grid keeps what it shows.
  if (FCabinet)
    FillTwoColumnGrid(*StringGrid1, *FCabinet, &TBook::BookName, &TBook::Auther);
}

void TForm4::CabinetComboBoxClick(TObject*) {
  const int Index = CabinetComboBox->ItemIndex();
  if (Index < 0)
    return;
  // Relies on the combo box listing the cabinets in stack-room order: entry 0 is component 0.
  FCabinet = As<TCabinet>(LibraryRoot->StackRoom()->Components(Index));
  ShowCabinet();
}

void TForm4::LendBtnClick(TObject*) {
  // All three choices are needed, and a missing one ends the click without a message. Row 0 holds
  // the titles, so the first book is on row 1.
  if (StringGrid1->Row() < 1 || VisitorListBox->ItemIndex() < 0 || !FCabinet)
    return;
  // Row less one is the position: row 2 gives component 1.
  TBook* Book = As<TBook>(FCabinet->Components(StringGrid1->Row() - 1));
  TVisitor* Visitor =
      As<TVisitor>(LibraryRoot->VisitorList()->Components(VisitorListBox->ItemIndex()));
  // Tested before anything is created, so a refused book leaves no record behind.
  if (!Book->IsLendable()) {
    Desktop().ShowMessage("この本は貸し出しできません");
    return;
  }
  // A notice, not a question: no answer is read, and the lending goes ahead once the box is
  // closed.
  Desktop().ShowMessage(Book->BookName() + "を" + Visitor->VisitorName() + "さんに貸し出します");
  // The lending list owns the record, so nothing here deletes it; the lines below fill it in.
  TLendInfo* Info = new TLendInfo(LibraryRoot->LendInfoList());
  Info->SetBook(Book);
  Info->SetVisitor(Visitor);
  Info->SetLendDate(Date());
  // The function is given neither the book nor the visitor, so the choices made here do not affect
  // the date.
  Info->SetReturningDate(TLendInfo::DefaultReturningDate());
}

void TForm4::OKBtnClick(TObject*) {
  // Close comes second, so it is not called when the save raises an error.
  OpenProgramFiles().SaveLendInfoList();
  Close();
}

void RegisterUnit4Classes() {
  RegisterClasses({ClassOf<TForm4>()});
}

} // namespace velmora
