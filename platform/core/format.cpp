/*
 * Expands message patterns in one pass over the bytes, taking the arguments strictly in order and
 * raising EConvertError as soon as a conversion does not fit. In UTF-8 text no byte of a
 * multi-byte character equals "%", so Japanese patterns pass through unchanged.
 */
#include "platform/core/format.h"

#include "platform/core/exceptions.h"

namespace velmora {

namespace {

[[noreturn]] void RaiseBadFormat(std::string_view Pattern) {
  // Joined by hand rather than with Format, which would interpret the bad pattern's own percent
  // signs.
  throw EConvertError("書式 '" + std::string(Pattern) + "' が無効か、引数と合いません");
}

} // namespace

std::string Format(std::string_view Pattern, std::initializer_list<FormatArg> Args) {
  std::string Result;
  Result.reserve(Pattern.size() + 16 * Args.size());
  const FormatArg* Next = Args.begin();
  for (std::size_t I = 0; I < Pattern.size(); ++I) {
    char C = Pattern[I];
    if (C != '%') {
      Result += C;
      continue;
    }
    if (++I == Pattern.size())
      RaiseBadFormat(Pattern);
    char Conversion = Pattern[I];
    if (Conversion == '%') {
      Result += '%';
      continue;
    }
    if ((Conversion != 's' && Conversion != 'd') || Next == Args.end())
      RaiseBadFormat(Pattern);
    // Only "%s" and "%d" use up an argument: "%s: %d%%" with "A" and 50 gives "A: 50%".
    const FormatArg& Arg = *Next++;
    if (Conversion == 's') {
      if (!Arg.IsText())
        RaiseBadFormat(Pattern);
      Result += Arg.Text();
    } else {
      if (Arg.IsText())
        RaiseBadFormat(Pattern);
      Result += std::to_string(Arg.Number());
    }
  }
  return Result;
}

} // namespace velmora
