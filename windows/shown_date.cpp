#include "windows/shown_date.h"

#include "platform/core/convert.h"
#include "platform/ui/standard_controls.h"

namespace velmora {

void TShownDate::Show(TEdit* Edit, TDateTime Value) {
  FEdit = Edit;
  FValue = Value;
  FText = DateToStr(Value);
  FEdit->SetText(FText);
}

TDateTime TShownDate::Read() const {
  return FEdit->Text() == FText ? FValue : StrToDate(FEdit->Text());
}

} // namespace velmora
