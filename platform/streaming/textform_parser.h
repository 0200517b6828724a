#pragma once

// Reads the text form back into the binary component stream: the text that DataFileToText
// prints, and the form files written by hand in the same form. Values take the encoding the
// stream writer chooses (the smallest integer tag, tag 6 or 12 by the string's length, tags 8,
// 9 and 13 for False, True and nil), so the text of a file this system wrote parses back to the
// very same bytes. A UTF-8 byte order mark in front of the text is passed over.

#include "platform/core/exceptions.h"

#include <string>
#include <string_view>

namespace velmora {

// A text that is not a well-formed text form. The message starts with the place:
// "line 3, column 7: '=' expected". Line and column count from 1; a column counts characters.
class ETextFormError : public Exception {
public:
  ETextFormError(int Line, int Column, const std::string& Problem);
  int Line() const { return FLine; }
  int Column() const { return FColumn; }
  // The message without the place.
  const std::string& Problem() const { return FProblem; }

private:
  std::string FProblem;
  int FLine;
  int FColumn;
};

struct TParsedTextForm {
  std::string Stream;        // "TPF0" and the root's record
  std::string RootClassName; // the root record's class name, UTF-8
};

// The component stream that Text describes. Raises ETextFormError.
TParsedTextForm ParseTextForm(std::string_view Text);

// The bytes of a data file: the resource header for the root's class, then the stream.
// Raises ETextFormError.
std::string TextToDataFile(std::string_view Text);

} // namespace velmora
