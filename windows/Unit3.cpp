#include "windows/Unit3.h"

#include "Unit3.form.h"
#include "library/Velmora1.h"
#include "persistence/program_files.h"
#include "platform/classes/registry.h"
#include "platform/core/exceptions.h"
#include "windows/Unit3_1.h"
#include "windows/run_editor.h"
#include "windows/two_column_grid.h"

namespace velmora {

namespace {
// The root's visitor list, none without a root or a list.
TVisitorList* RootVisitorList() {
  return LibraryRoot ? LibraryRoot->VisitorList() : nullptr;
}
} // namespace

const TClassInfo& TForm3::StaticClassInfo() {
  static const TClassInfo Info = TClassBuilder<TForm3, TForm>("TForm3")
                                     .Field("Label1", &TForm3::Label1)
                                     .Field("StringGrid1", &TForm3::StringGrid1)
                                     .Field("NewVisitorBtn", &TForm3::NewVisitorBtn)
                                     .Field("EditVisitorBtn", &TForm3::EditVisitorBtn)
                                     .Field("DelVisitorBtn", &TForm3::DelVisitorBtn)
                                     .Field("OKBtn", &TForm3::OKBtn)
                                     .Method("FormCreate", &TForm3::FormCreate)
                                     .Method("NewVisitorBtnClick", &TForm3::NewVisitorBtnClick)
                                     .Method("EditVisitorBtnClick", &TForm3::EditVisitorBtnClick)
                                     .Method("DelVisitorBtnClick", &TForm3::DelVisitorBtnClick)
                                     .Method("OKBtnClick", &TForm3::OKBtnClick)
                                     .Build();
  return Info;
}

TForm3::TForm3(TComponent* AOwner) : TForm(AOwner) {
  ReadForm(FormResource_TForm3());
}

void TForm3::MakeVisitorGrid() {
  TVisitorList* List = RootVisitorList();
  if (List)
    FillTwoColumnGrid(*StringGrid1, *List, &TVisitor::VisitorName, &TVisitor::Address);
}

TDataComponent* TForm3::VisitorAtCursor() const {
  // Row 0 holds the titles: on it this asks for position -1 and raises the list-index error.
  return LibraryRoot->VisitorList()->GetDataComponent(StringGrid1->Row() - 1);
}

void TForm3::FormCreate(TObject*) {
  StringGrid1->SetCells(0, 0, "氏名");
  StringGrid1->SetCells(1, 0, "住所");
  MakeVisitorGrid();
}

void TForm3::NewVisitorBtnClick(TObject*) {
  TVisitor* Visitor = new TVisitor(LibraryRoot->VisitorList());
  RunNewObjectEditor(this, Visitor, &TForm3_1::SetVisitor, [this] { MakeVisitorGrid(); });
}

void TForm3::EditVisitorBtnClick(TObject*) {
  RunEditor(this, As<TVisitor>(VisitorAtCursor()), &TForm3_1::SetVisitor);
  MakeVisitorGrid();
}

void TForm3::DelVisitorBtnClick(TObject*) {
  // No row, the title row or a visitor that cannot go: the user is not told of it here (a
  // refusal of Discard brings its own message box).
  try {
    TDataComponent::Discard(VisitorAtCursor());
  } catch (const Exception&) {
  }
  MakeVisitorGrid();
}

// The button's modal result closes the window once this has run, also when the save failed.
void TForm3::OKBtnClick(TObject*) {
  OpenProgramFiles().SaveVisitorList();
}

void RegisterUnit3Classes() {
  RegisterClasses({ClassOf<TForm3>()});
}

} // namespace velmora
