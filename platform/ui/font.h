#pragma once

#include "platform/classes/persistent.h"

#include <cstdint>
#include <functional>
#include <string>

namespace velmora {

// Character sets of a font, by their platform numbers.
constexpr std::int32_t DEFAULT_CHARSET = 1;
constexpr std::int32_t SHIFTJIS_CHARSET = 128;

// A control's font: family name, height (negative: the character height in pixels, positive:
// the cell height) and character set. Stored in a form file as "Font.Name", "Font.Height" and
// "Font.Charset", each only when set. A font none of whose values is set stands for the
// parent's font.
class TFont : public TPersistent {
  VELMORA_CLASS(TFont)
public:
  const std::string& Name() const { return FName; }
  void SetName(const std::string& Value);
  std::int32_t Height() const { return FHeight; }
  void SetHeight(std::int32_t Value);
  std::int32_t Charset() const { return FCharset; }
  void SetCharset(std::int32_t Value);

  // True while no value has been set: the control then uses its parent's font.
  bool IsEmpty() const;

  void Assign(TPersistent* Source) override;
  void DefineProperties(TFiler& Filer) override;

  // Called after each change; the control that holds the font sets it.
  void SetOnChange(std::function<void()> Handler) { FOnChange = std::move(Handler); }

private:
  void Change();

  std::string FName;
  std::int32_t FHeight = 0;
  std::int32_t FCharset = DEFAULT_CHARSET;
  bool FCharsetSet = false;
  std::function<void()> FOnChange;
};

} // namespace velmora
