#include "explorer/PropertyListing.h"

#include "platform/classes/component.h"
#include "platform/classes/strings.h"
#include "platform/core/convert.h"
#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/ui/form.h"

#include <cstdint>

namespace velmora {
namespace {

// A set shows its elements 0 to 15 only.
constexpr int SetTextElements = 16;

std::string SetText(std::int64_t Mask, const TTypeInfo* ElementType) {
  std::string Text = "[";
  for (int I = 0; I < SetTextElements; ++I) {
    if (!((Mask >> I) & 1))
      continue;
    if (Text.size() > 1)
      Text += ',';
    Text += GetEnumName(ElementType, I);
  }
  return Text + "]";
}

// A character property holds a byte of the system's code page.
std::string CharText(std::int64_t Code) {
  return Cp932ToUtf8(std::string(1, static_cast<char>(static_cast<unsigned char>(Code))));
}

std::string ClassText(TComponent* Instance, const TPropInfo* PropInfo) {
  const TClass Declared = GetTypeData(PropInfo->PropType).ClassType;
  if (!Declared || !Declared->InheritsFrom(ClassOf<TComponent>()))
    return Format("(%s)", {PropInfo->PropType->Name()});
  const TComponent* Referenced = As<TComponent>(GetObjectProp(Instance, PropInfo));
  return Referenced ? Referenced->Name() : std::string();
}

// The class whose published methods name an event handler of Instance: a form's own, since a
// form's handlers are its methods; otherwise the owner's, the form a control sits on. A
// component without an owner has only its own class to ask.
TClass HandlerClass(TComponent* Instance) {
  if (!Instance->Is<TForm>() && Instance->Owner())
    return Instance->Owner()->ClassType();
  return Instance->ClassType();
}

std::string MethodText(TComponent* Instance, const TPropInfo* PropInfo) {
  const TMethod Handler = GetMethodProp(Instance, PropInfo);
  if (!Handler.Code)
    return {};
  return std::string(HandlerClass(Instance)->MethodName(Handler.Code));
}

} // namespace

std::string PropertyValueText(TComponent* Instance, const TPropInfo* PropInfo) {
  switch (PropInfo->PropType->Kind()) {
  case TTypeKind::tkInteger:
    return IntToStr(GetOrdProp(Instance, PropInfo));
  case TTypeKind::tkChar:
    return CharText(GetOrdProp(Instance, PropInfo));
  case TTypeKind::tkEnumeration:
    return GetEnumName(PropInfo->PropType, static_cast<int>(GetOrdProp(Instance, PropInfo)));
  case TTypeKind::tkSet:
    return SetText(GetOrdProp(Instance, PropInfo), GetTypeData(PropInfo->PropType).CompType);
  case TTypeKind::tkFloat:
    return FloatToStr(GetFloatProp(Instance, PropInfo));
  case TTypeKind::tkString:
  case TTypeKind::tkLString:
    return GetStrProp(Instance, PropInfo);
  case TTypeKind::tkClass:
    return ClassText(Instance, PropInfo);
  case TTypeKind::tkMethod:
    return MethodText(Instance, PropInfo);
  default:
    return "Unknown";
  }
}

void AddPropertyLines(TComponent* Instance, TStrings& Lines) {
  const TClass Class = Instance->ClassType();
  if (GetTypeData(&Class->TypeInfo()).PropCount < 1)
    return;
  for (const TPropInfo* PropInfo : GetPropInfos(Class))
    Lines.Add(" " + PropInfo->Name + " : " + PropertyValueText(Instance, PropInfo));
}

} // namespace velmora
