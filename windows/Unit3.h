#pragma once

// The visitor list window: lists the registered visitors, registers, edits and deletes them,
// and saves the visitor list to its file. It works on the objects under LibraryRoot directly;
// only Save writes a file.

#include "platform/ui/form.h"
#include "platform/ui/grid.h"
#include "platform/ui/standard_controls.h"

namespace velmora {

class TDataComponent;

class TForm3 : public TForm {
  VELMORA_CLASS(TForm3)
public:
  explicit TForm3(TComponent* AOwner);

  TLabel* Label1 = nullptr;
  TStringGrid* StringGrid1 = nullptr;
  TButton* NewVisitorBtn = nullptr;
  TButton* EditVisitorBtn = nullptr;
  TButton* DelVisitorBtn = nullptr;
  TButton* OKBtn = nullptr;

  void FormCreate(TObject* Sender);
  void NewVisitorBtnClick(TObject* Sender);
  void EditVisitorBtnClick(TObject* Sender);
  void DelVisitorBtnClick(TObject* Sender);
  void OKBtnClick(TObject* Sender);

  // Refills the grid with the root's visitors under the titles of row 0; without a visitor
  // list it does nothing.
  void MakeVisitorGrid();

private:
  // The visitor behind the grid's cursor row.
  TDataComponent* VisitorAtCursor() const;
};

// Registers TForm3 with the class registry.
void RegisterUnit3Classes();

} // namespace velmora
