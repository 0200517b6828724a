/*
 * Shows one visitor in the edit controls and writes the fields back when OK is pressed. SetVisitor
 * has to run first, since the OK handler works through the FVisitor it sets. Unlike the book
 * editor, this one stores nothing on being shown.
 */
#include "windows/Unit3_1.h"

#include "Unit3_1.form.h"
#include "library/Velmora1.h"
#include "platform/classes/registry.h"
#include "platform/core/convert.h"

namespace velmora {

const TClassInfo& TForm3_1::StaticClassInfo() {
  // Each string names the member whose pointer follows it; a new control or handler needs its own
  // entry here as well as its declaration.
  static const TClassInfo Info = TClassBuilder<TForm3_1, TForm>("TForm3_1")
                                     .Field("Label4", &TForm3_1::Label4)
                                     .Field("Label5", &TForm3_1::Label5)
                                     .Field("Label6", &TForm3_1::Label6)
                                     .Field("Label7", &TForm3_1::Label7)
                                     .Field("Label8", &TForm3_1::Label8)
                                     .Field("Label1", &TForm3_1::Label1)
                                     .Field("Edit2", &TForm3_1::Edit2)
                                     .Field("Edit3", &TForm3_1::Edit3)
                                     .Field("Edit4", &TForm3_1::Edit4)
                                     .Field("Edit5", &TForm3_1::Edit5)
                                     .Field("Edit6", &TForm3_1::Edit6)
                                     .Field("Edit1", &TForm3_1::Edit1)
                                     .Field("Button1", &TForm3_1::Button1)
                                     .Field("OKBtn", &TForm3_1::OKBtn)
                                     .Field("CancelBtn", &TForm3_1::CancelBtn)
                                     .Method("OKBtnClick", &TForm3_1::OKBtnClick)
                                     .Build();
  return Info;
}

TForm3_1::TForm3_1(TComponent* AOwner) : TForm(AOwner) {
  ReadForm(FormResource_TForm3_1());
}

void TForm3_1::SetVisitor(TVisitor* Visitor) {
  // Kept for OKBtnClick, which gets no visitor of its own.
  FVisitor = Visitor;
  // The cards issued to the visitor are the objects it owns.
  Edit1->SetText(IntToStr(Visitor->ComponentCount()));
  // These three are plain text both ways; the birth date and the maximum count below pass through
  // a conversion and can fail on the way back.
  Edit2->SetText(Visitor->VisitorName());
  Edit3->SetText(Visitor->Address());
  Edit4->SetText(Visitor->PhoneNo());
  // Ties the date to Edit5, which is why FBirthDate.Read in the OK handler needs no argument.
  FBirthDate.Show(Edit5, Visitor->BirthDate());
  Edit6->SetText(IntToStr(Visitor->MaxLendCount()));
}

// Field by field: a text the date or number conversion cannot read raises its conversion error
// with the fields before it stored, and the editor stays open.
void TForm3_1::OKBtnClick(TObject*) {
  FVisitor->SetVisitorName(Edit2->Text());
  FVisitor->SetAddress(Edit3->Text());
  FVisitor->SetPhoneNo(Edit4->Text());
  FVisitor->SetBirthDate(FBirthDate.Read());
  // With "abc" here the name, address, telephone number and birth date are already stored, and the
  // old maximum stays.
  FVisitor->SetMaxLendCount(StrToInt(Edit6->Text()));
  // Reached when every conversion has succeeded; it is what ends the modal editor.
  SetModalResult(mrOk);
}

void RegisterUnit3_1Classes() {
  RegisterClasses({ClassOf<TForm3_1>()});
}

} // namespace velmora
