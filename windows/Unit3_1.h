#pragma once

// The visitor editor: edits one visitor's name, address, telephone number, birth date and
// maximum lending count, writing into the visitor object itself, and shows how many objects
// (cards) the visitor owns.

#include "platform/classes/watched.h"
#include "platform/ui/form.h"
#include "platform/ui/standard_controls.h"
#include "windows/shown_date.h"

namespace velmora {

class TVisitor;

class TForm3_1 : public TForm {
  VELMORA_CLASS(TForm3_1)
public:
  explicit TForm3_1(TComponent* AOwner);

  TLabel* Label4 = nullptr;
  TLabel* Label5 = nullptr;
  TLabel* Label6 = nullptr;
  TLabel* Label7 = nullptr;
  TLabel* Label8 = nullptr;
  TLabel* Label1 = nullptr;
  TEdit* Edit2 = nullptr;
  TEdit* Edit3 = nullptr;
  TEdit* Edit4 = nullptr;
  TEdit* Edit5 = nullptr;
  TEdit* Edit6 = nullptr;
  TEdit* Edit1 = nullptr;
  TButton* Button1 = nullptr;
  TButton* OKBtn = nullptr;
  TButton* CancelBtn = nullptr;

  // Remembers the visitor and fills the controls from it; called before ShowModal.
  void SetVisitor(TVisitor* Visitor);

  void OKBtnClick(TObject* Sender);

private:
  TWatched<TVisitor> FVisitor;
  TShownDate FBirthDate;
};

// Registers TForm3_1 with the class registry.
void RegisterUnit3_1Classes();

} // namespace velmora
