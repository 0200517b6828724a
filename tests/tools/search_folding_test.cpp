// The folding that find compares texts in.

#include "tools/search_folding.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

struct TFoldingCase {
  const char* Text;
  const char* Folded;
};

const TFoldingCase FoldingCases[] = {
    {"ABC xyz", "abc xyz"},
    {"ＡＢＣ", "abc"},
    {"ａｂｃ", "abc"},
    {"！０９＝～", "!09=~"}, // U+FF01, the digits, U+FF5E: the ends of the full-width ASCII
    {"｟｠", "｟｠"},        // U+FF5F and U+FF60: beyond it, kept
    {"カタ　カナ", "カタ カナ"},
    {"ｶﾅ", "カナ"},
    {"｡｢｣､･ｦｧｯｰﾝ", "。「」、・ヲァッーン"},
    {"ｶﾞｷﾞﾀﾞﾁﾞﾂﾞﾃﾞﾄﾞ", "ガギダヂヅデド"},
    {"ﾊﾞﾊﾟﾋﾟﾌﾞﾍﾟﾎﾞﾎﾟ", "バパピブペボポ"},
    {"ｳﾞﾜﾞｦﾞ", "ヴヷヺ"},
    {"ｱﾞﾅﾟｶﾟ", "ア゛ナ゜カ゜"}, // marks that join nothing stay marks
    {"ﾞｶ", "゛カ"},
    {"漢字とかな", "漢字とかな"},
    {"Ｖｅｌｍｏｒａ ｶﾞｲﾄﾞ", "velmora ガイド"},
    {"\xEF\xBC", "\xEF\xBC"},       // a sequence cut short is kept as its bytes
    {"\xEF\xBCＡ", "\xEF\xBC\x61"}, // and what follows it still folds
};

TEST(SearchFoldingTest, FoldsCaseAndWidthAndJoinsVoicedMarks) {
  for (const TFoldingCase& Case : FoldingCases)
    EXPECT_EQ(FoldForSearch(Case.Text), Case.Folded) << Case.Text;
}

TEST(SearchFoldingTest, AppendingKeepsWhatTheBufferHeld) {
  std::string Out = "x";
  AppendFoldedForSearch("ﾃﾞｰﾀ", Out);
  EXPECT_EQ(Out, "xデータ");
}

} // namespace
} // namespace velmora
