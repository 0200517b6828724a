#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace velmora {

// One argument of Format: a text or an integer.
class FormatArg {
public:
  FormatArg(std::string_view Text) : FText(Text), FIsText(true) {}
  FormatArg(const std::string& Text) : FText(Text), FIsText(true) {}
  FormatArg(const char* Text) : FText(Text), FIsText(true) {}
  FormatArg(int Value) : FNumber(Value) {}
  FormatArg(long Value) : FNumber(Value) {}
  FormatArg(long long Value) : FNumber(Value) {}
  FormatArg(unsigned Value) : FNumber(Value) {}

  bool IsText() const { return FIsText; }
  std::string_view Text() const { return FText; }
  std::int64_t Number() const { return FNumber; }

private:
  std::string_view FText;
  std::int64_t FNumber = 0;
  bool FIsText = false;
};

// Fills a pattern of the system's messages: "%s" takes a text, "%d" an integer, "%%" is a
// percent sign. An argument of the wrong kind, or a missing one, raises EConvertError.
std::string Format(std::string_view Pattern, std::initializer_list<FormatArg> Args);

} // namespace velmora
