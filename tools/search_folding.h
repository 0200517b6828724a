#pragma once

#include <string>
#include <string_view>

namespace velmora {

// UTF-8 text in the form in which searches compare it, so that a search ignores letter case
// and the difference between full-width and half-width forms: full-width ASCII (U+FF01 to
// U+FF5E) and the ideographic space become ASCII, ASCII letters lower case, half-width katakana
// (U+FF61 to U+FF9F) full-width, a half-width voiced or semi-voiced mark joining the kana
// before it where the two make one ("ｶﾞ" is "ガ"). Other bytes are kept as they are.
std::string FoldForSearch(std::string_view Text);
// The same appended to Out.
void AppendFoldedForSearch(std::string_view Text, std::string& Out);

} // namespace velmora
