#pragma once

// The stack-room window: making, renaming and deleting cabinets, registering, editing and
// deleting their books, and saving every cabinet to its file. It works on the objects under
// LibraryRoot directly; only Save writes files.

#include "platform/classes/watched.h"
#include "platform/ui/form.h"
#include "platform/ui/grid.h"
#include "platform/ui/list_controls.h"
#include "platform/ui/page_control.h"
#include "platform/ui/standard_controls.h"

namespace velmora {

class TCabinet;
class TDataComponent;

class TForm2 : public TForm {
  VELMORA_CLASS(TForm2)
public:
  explicit TForm2(TComponent* AOwner);

  TLabel* Label1 = nullptr;
  TListBox* CabinetListBox = nullptr;
  TButton* MakeCabBtn = nullptr;
  TButton* DelCabBtn = nullptr;
  TPageControl* PageControl1 = nullptr;
  TTabSheet* TabSheet3 = nullptr;
  TLabel* Label2 = nullptr;
  TEdit* Edit1 = nullptr;
  TTabSheet* TabSheet2 = nullptr;
  TStringGrid* StringGrid1 = nullptr;
  TButton* NewBookBtn = nullptr;
  TButton* EditBookBtn = nullptr;
  TButton* DelBookBtn = nullptr;
  TButton* OKBtn = nullptr;

  void FormCreate(TObject* Sender);
  void CabinetListBoxClick(TObject* Sender);
  void Edit1Change(TObject* Sender);
  void Edit1Exit(TObject* Sender);
  void MakeCabBtnClick(TObject* Sender);
  void DelCabBtnClick(TObject* Sender);
  void NewBookBtnClick(TObject* Sender);
  void EditBookBtnClick(TObject* Sender);
  void DelBookBtnClick(TObject* Sender);
  void OKBtnClick(TObject* Sender);

  // Lists the stack room's cabinet names in order, with no line selected.
  void MakeCabinetList();
  // Shows the current cabinet's name and books; without one the pages keep what they show.
  void ShowCabinet();

private:
  // The current cabinet's book behind the grid's cursor row.
  TDataComponent* BookAtCursor() const;
  // False, after telling the user, while no cabinet is current.
  bool CheckCabinet() const;

  TWatched<TCabinet> FCabinet;
};

// Registers TForm2 with the class registry.
void RegisterUnit2Classes();

} // namespace velmora
