#include "tools/search_folding.h"

#include <array>
#include <cstdint>

namespace velmora {

namespace {

// The full-width forms of U+FF61 to U+FF9F, in order.
constexpr std::array<char16_t, 0xFF9F - 0xFF61 + 1> FullWidthOfHalfWidth = {
    u'。', u'「', u'」', u'、', u'・', u'ヲ', u'ァ', u'ィ', u'ゥ', u'ェ', u'ォ', u'ャ', u'ュ',
    u'ョ', u'ッ', u'ー', u'ア', u'イ', u'ウ', u'エ', u'オ', u'カ', u'キ', u'ク', u'ケ', u'コ',
    u'サ', u'シ', u'ス', u'セ', u'ソ', u'タ', u'チ', u'ツ', u'テ', u'ト', u'ナ', u'ニ', u'ヌ',
    u'ネ', u'ノ', u'ハ', u'ヒ', u'フ', u'ヘ', u'ホ', u'マ', u'ミ', u'ム', u'メ', u'モ', u'ヤ',
    u'ユ', u'ヨ', u'ラ', u'リ', u'ル', u'レ', u'ロ', u'ワ', u'ン', u'゛', u'゜'};

constexpr char32_t HalfWidthVoicedMark = 0xFF9E;
constexpr char32_t HalfWidthSemiVoicedMark = 0xFF9F;

// The kana that Kana and a voiced mark make, or 0 when they make none.
char32_t Voiced(char32_t Kana) {
  const bool KaToChi = Kana >= u'カ' && Kana <= u'チ' && (Kana - u'カ') % 2 == 0;
  const bool TsuToTo = Kana >= u'ツ' && Kana <= u'ト' && (Kana - u'ツ') % 2 == 0;
  const bool HaToHo = Kana >= u'ハ' && Kana <= u'ホ' && (Kana - u'ハ') % 3 == 0;
  if (KaToChi || TsuToTo || HaToHo)
    return Kana + 1;
  switch (Kana) {
  case u'ウ':
    return u'ヴ';
  case u'ワ':
    return u'ヷ';
  case u'ヲ':
    return u'ヺ';
  default:
    return 0;
  }
}

// The kana that Kana and a semi-voiced mark make, or 0 when they make none.
char32_t SemiVoiced(char32_t Kana) {
  const bool HaToHo = Kana >= u'ハ' && Kana <= u'ホ' && (Kana - u'ハ') % 3 == 0;
  return HaToHo ? Kana + 2 : 0;
}

// The code point of the three-byte sequence at Text[At] in U+3000 to U+FFFF, or 0.
char32_t ThreeByteCodePoint(std::string_view Text, std::size_t At) {
  if (At + 3 > Text.size())
    return 0;
  const auto Lead = static_cast<unsigned char>(Text[At]);
  const auto Second = static_cast<unsigned char>(Text[At + 1]);
  const auto Third = static_cast<unsigned char>(Text[At + 2]);
  if ((Lead & 0xF0) != 0xE0 || (Second & 0xC0) != 0x80 || (Third & 0xC0) != 0x80)
    return 0;
  return (char32_t(Lead & 0x0F) << 12) | (char32_t(Second & 0x3F) << 6) | char32_t(Third & 0x3F);
}

void AppendThreeByte(char32_t CodePoint, std::string& Out) {
  Out += static_cast<char>(0xE0 | (CodePoint >> 12));
  Out += static_cast<char>(0x80 | ((CodePoint >> 6) & 0x3F));
  Out += static_cast<char>(0x80 | (CodePoint & 0x3F));
}

char LowerAscii(char C) {
  return C >= 'A' && C <= 'Z' ? static_cast<char>(C - 'A' + 'a') : C;
}

} // namespace

void AppendFoldedForSearch(std::string_view Text, std::string& Out) {
  for (std::size_t I = 0; I < Text.size();) {
    const auto Byte = static_cast<unsigned char>(Text[I]);
    // Only U+3000 (E3 80 80) and U+FF01 to U+FF9F (EF BC 81 to EF BE 9F) change among the
    // characters beyond ASCII, so every other byte is copied as it stands.
    const char32_t CodePoint = Byte == 0xE3 || Byte == 0xEF ? ThreeByteCodePoint(Text, I) : 0;
    if (CodePoint == 0x3000) {
      Out += ' ';
      I += 3;
    } else if (CodePoint >= 0xFF01 && CodePoint <= 0xFF5E) {
      Out += LowerAscii(static_cast<char>(CodePoint - 0xFF01 + 0x21));
      I += 3;
    } else if (CodePoint >= 0xFF61 && CodePoint <= 0xFF9F) {
      char32_t Kana = FullWidthOfHalfWidth[CodePoint - 0xFF61];
      I += 3;
      const char32_t Mark = ThreeByteCodePoint(Text, I);
      const char32_t Joined = Mark == HalfWidthVoicedMark       ? Voiced(Kana)
                              : Mark == HalfWidthSemiVoicedMark ? SemiVoiced(Kana)
                                                                : 0;
      if (Joined) {
        Kana = Joined;
        I += 3;
      }
      AppendThreeByte(Kana, Out);
    } else {
      Out += LowerAscii(Text[I]);
      ++I;
    }
  }
}

std::string FoldForSearch(std::string_view Text) {
  std::string Folded;
  Folded.reserve(Text.size());
  AppendFoldedForSearch(Text, Folded);
  return Folded;
}

} // namespace velmora
