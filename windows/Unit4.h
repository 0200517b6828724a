#pragma once

// The lending window: pick a cabinet, a book of it and a visitor, and lend the book; Save
// writes the lending list.

#include "platform/classes/watched.h"
#include "platform/ui/form.h"

namespace velmora {

class TButton;
class TCabinet;
class TComboBox;
class TLabel;
class TListBox;
class TStringGrid;

class TForm4 : public TForm {
  VELMORA_CLASS(TForm4)
public:
  explicit TForm4(TComponent* AOwner);

  TLabel* Label1 = nullptr;
  TComboBox* CabinetComboBox = nullptr;
  TLabel* Label2 = nullptr;
  TStringGrid* StringGrid1 = nullptr;
  TLabel* Label3 = nullptr;
  TListBox* VisitorListBox = nullptr;
  TButton* LendBtn = nullptr;
  TButton* OKBtn = nullptr;

  void FormCreate(TObject* Sender);
  void CabinetComboBoxClick(TObject* Sender);
  void LendBtnClick(TObject* Sender);
  void OKBtnClick(TObject* Sender);

private:
  void MakeCabinetList();
  void ShowCabinet();
  void UpdateVisitorList();

  // The cabinet the grid shows; it belongs to the stack room.
  TWatched<TCabinet> FCabinet;
};

// Registers TForm4 with the class registry.
void RegisterUnit4Classes();

} // namespace velmora
