/*
 * Edits the stack room through one current cabinet, FCabinet: a click in the list or the make
 * button sets it, and the name box, the book grid and the book buttons work on it. Objects are
 * found by position: a list line is the cabinet's place in the stack room, a grid row less one the
 * book's place in the cabinet. The list and the grid therefore have to be refilled after an object
 * is added or removed. Changes go straight into the objects, so saving has nothing to collect from
 * the controls.
 */
#include "windows/Unit2.h"

#include "Unit2.form.h"
#include "library/Velmora1.h"
#include "persistence/program_files.h"
#include "platform/classes/object.h"
#include "platform/classes/registry.h"
#include "windows/Unit2_1.h"
#include "windows/name_list.h"
#include "windows/run_editor.h"
#include "windows/two_column_grid.h"

namespace velmora {

namespace {
// Asks the user to choose a cabinet before registering; editing and deleting a book show it too.
const char* const NoCabinetMessage = "書架を指定してから登録して下さい";
const char* const NewCabinetName = "NewCabinet";
} // namespace

const TClassInfo& TForm2::StaticClassInfo() {
  // Built on the first call and shared by later ones. The compiler checks the member pointers but
  // not the strings beside them, so renaming a member means changing its string by hand.
  static const TClassInfo Info = TClassBuilder<TForm2, TForm>("TForm2")
                                     .Field("Label1", &TForm2::Label1)
                                     .Field("CabinetListBox", &TForm2::CabinetListBox)
                                     .Field("MakeCabBtn", &TForm2::MakeCabBtn)
                                     .Field("DelCabBtn", &TForm2::DelCabBtn)
                                     .Field("PageControl1", &TForm2::PageControl1)
                                     .Field("TabSheet3", &TForm2::TabSheet3)
                                     .Field("Label2", &TForm2::Label2)
                                     .Field("Edit1", &TForm2::Edit1)
                                     .Field("TabSheet2", &TForm2::TabSheet2)
                                     .Field("StringGrid1", &TForm2::StringGrid1)
                                     .Field("NewBookBtn", &TForm2::NewBookBtn)
                                     .Field("EditBookBtn", &TForm2::EditBookBtn)
                                     .Field("DelBookBtn", &TForm2::DelBookBtn)
                                     .Field("OKBtn", &TForm2::OKBtn)
                                     .Method("FormCreate", &TForm2::FormCreate)
                                     .Method("CabinetListBoxClick", &TForm2::CabinetListBoxClick)
                                     .Method("Edit1Change", &TForm2::Edit1Change)
                                     .Method("Edit1Exit", &TForm2::Edit1Exit)
                                     .Method("MakeCabBtnClick", &TForm2::MakeCabBtnClick)
                                     .Method("DelCabBtnClick", &TForm2::DelCabBtnClick)
                                     .Method("NewBookBtnClick", &TForm2::NewBookBtnClick)
                                     .Method("EditBookBtnClick", &TForm2::EditBookBtnClick)
                                     .Method("DelBookBtnClick", &TForm2::DelBookBtnClick)
                                     .Method("OKBtnClick", &TForm2::OKBtnClick)
                                     .Build();
  return Info;
}

TForm2::TForm2(TComponent* AOwner) : TForm(AOwner) {
  // The control fields are null until the form is read, so nothing may use them before this call.
  ReadForm(FormResource_TForm2());
}

void TForm2::MakeCabinetList() {
  FillWithNames(*CabinetListBox->Items(), LibraryRoot->StackRoom(), &TCabinet::CabinetName);
  // -1 is no selection, on which the click and delete handlers return. FCabinet is left alone, so
  // the pages go on working on the current cabinet.
  CabinetListBox->SetItemIndex(-1);
}

// FCabinet must be set before this runs: should setting the text fire Edit1Change, the handler
// then writes the name back to the cabinet it came from.
void TForm2::ShowCabinet() {
  if (!FCabinet)
    return;
  Edit1->SetText(FCabinet->CabinetName());
  FillTwoColumnGrid(*StringGrid1, *FCabinet, &TBook::BookName, &TBook::Auther);
}

bool TForm2::CheckCabinet() const {
  if (FCabinet)
    return true;
  Desktop().ShowMessage(NoCabinetMessage);
  return false;
}

// Callers run CheckCabinet first, since FCabinet is used here without a test. With the cursor on
// row 3 the result is the book at position 2.
TDataComponent* TForm2::BookAtCursor() const {
  // Row 0 holds the titles: on it this asks for position -1 and raises the list-index error.
  return FCabinet->GetDataComponent(StringGrid1->Row() - 1);
}

void TForm2::FormCreate(TObject*) {
  StringGrid1->SetCells(0, 0, "BookName");
  StringGrid1->SetCells(1, 0, "Auther");
  MakeCabinetList();
}

void TForm2::CabinetListBoxClick(TObject*) {
  int Index = CabinetListBox->ItemIndex();
  if (Index < 0)
    return;
  FCabinet = As<TCabinet>(LibraryRoot->StackRoom()->GetDataComponent(Index));
  ShowCabinet();
}

// Each change of the text renames the cabinet at once; the list shows the old name until Edit1Exit
// refills it.
void TForm2::Edit1Change(TObject*) {
  if (FCabinet)
    FCabinet->SetCabinetName(Edit1->Text());
}

void TForm2::Edit1Exit(TObject*) {
  MakeCabinetList();
}

void TForm2::MakeCabBtnClick(TObject*) {
  // The stack room is the owner, so nothing here deletes the cabinet. It is named before the
  // refill, or the list would lack the new name.
  FCabinet = new TCabinet(LibraryRoot->StackRoom());
  FCabinet->SetCabinetName(NewCabinetName);
  MakeCabinetList();
  ShowCabinet();
}

void TForm2::DelCabBtnClick(TObject*) {
  int Index = CabinetListBox->ItemIndex();
  if (Index < 0)
    return;
  FCabinet = As<TCabinet>(LibraryRoot->StackRoom()->GetDataComponent(Index));
  // Refused, with its own message, while a lending record refers to one of its books.
  TDataComponent::Discard(FCabinet);
  // From here the book buttons answer with the message and typing in the name box changes nothing,
  // until a cabinet is picked or made.
  FCabinet = nullptr;
  MakeCabinetList();
}

void TForm2::NewBookBtnClick(TObject*) {
  if (!CheckCabinet())
    return;
  // The book belongs to the cabinet before the editor opens, so the editor works on an object
  // already in place.
  TBook* Book = new TBook(FCabinet);
  RunNewObjectEditor(this, Book, &TForm2_1::SetBook, [this] { ShowCabinet(); });
}

void TForm2::EditBookBtnClick(TObject*) {
  if (!CheckCabinet())
    return;
  RunEditor(this, As<TBook>(BookAtCursor()), &TForm2_1::SetBook);
  // Refilled however the editor ended: it stores into the book as soon as it is shown, so leaving
  // without OK is no reason to skip this.
  ShowCabinet();
}

void TForm2::DelBookBtnClick(TObject*) {
  if (!CheckCabinet())
    return;
  // Refused, with its own message, while a lending record refers to the book.
  TDataComponent::Discard(BookAtCursor());
  // Later books move up by one: with position 1 gone, the old position 2 becomes 1 and must appear
  // in row 2, where BookAtCursor will look for it.
  ShowCabinet();
}

// The button's modal result closes the window once this has run, also when the save failed.
void TForm2::OKBtnClick(TObject*) {
  OpenProgramFiles().SaveStackRoom();
}

// Has to run before the main window opens this one by class name.
void RegisterUnit2Classes() {
  RegisterClasses({ClassOf<TForm2>()});
}

} // namespace velmora
