#pragma once

// The decimal text of an 80-bit floating-point value in the text form, and the value of such a
// text. Every value has one text that reads back as exactly that value:
// - a value that is a double is the double's shortest text, with ".0" behind a whole number so
//   that it is not taken for an integer ("1500.0", "0.1", "1e+22");
// - any other value is the nearest extended to its decimal text: an amount of money with up to
//   four decimals ("1500.0001"), else the exact expansion; when such a text is also a double's
//   shortest text, a zero is added to its decimals to tell them apart ("0.00010");
// - "INF", "-INF" and "NAN".

#include "platform/core/numbers.h"

#include <optional>
#include <string>
#include <string_view>

namespace velmora {

std::string FloatText(const Extended80& Value);

// The value of a text of the form above, or of any decimal number ("-12.5e-3"); none when Text
// is not a number.
std::optional<Extended80> ParseFloatText(std::string_view Text);

} // namespace velmora
