/*
 * Holds a font's name, height and character set and reports changes through one callback, whether
 * they come from a setter, from copying another font or from reading a form file.
 */
#include "platform/ui/font.h"

#include "platform/classes/filer.h"

namespace velmora {

const TClassInfo& TFont::StaticClassInfo() {
  static const TClassInfo Info = TClassBuilder<TFont, TPersistent>("TFont").Build();
  return Info;
}

void TFont::SetName(const std::string& Value) {
  if (Value == FName)
    return;
  FName = Value;
  Change();
}

void TFont::SetHeight(std::int32_t Value) {
  if (Value == FHeight)
    return;
  FHeight = Value;
  Change();
}

void TFont::SetCharset(std::int32_t Value) {
  // The flag is tested too, because a new font already holds DEFAULT_CHARSET without counting it
  // as set: SetCharset(1) on it must still store a value and end IsEmpty.
  if (FCharsetSet && Value == FCharset)
    return;
  FCharset = Value;
  FCharsetSet = true;
  Change();
}

bool TFont::IsEmpty() const {
  return FName.empty() && FHeight == 0 && !FCharsetSet;
}

void TFont::Assign(TPersistent* Source) {
  if (Source && Source->Is<TFont>()) {
    const auto* From = static_cast<TFont*>(Source);
    if (From == this)
      return;
    FName = From->FName;
    FHeight = From->FHeight;
    FCharset = From->FCharset;
    // The flag travels with the number, so copying an empty font makes this one empty again and
    // its control falls back to the parent's font.
    FCharsetSet = From->FCharsetSet;
    Change();
    return;
  }
  TPersistent::Assign(Source);
}

void TFont::DefineProperties(TFiler& Filer) {
  Filer.DefineProperty(
      "Charset", [this](TReader& Reader) { SetCharset(Reader.ReadInteger()); },
      [this](TWriter& Writer) { Writer.WriteInteger(FCharset); }, FCharsetSet);
  Filer.DefineProperty(
      "Height", [this](TReader& Reader) { SetHeight(Reader.ReadInteger()); },
      [this](TWriter& Writer) { Writer.WriteInteger(FHeight); }, FHeight != 0);
  Filer.DefineProperty(
      "Name", [this](TReader& Reader) { SetName(Reader.ReadString()); },
      [this](TWriter& Writer) { Writer.WriteString(FName); }, !FName.empty());
}

void TFont::Change() {
  if (FOnChange)
    FOnChange();
}

} // namespace velmora
