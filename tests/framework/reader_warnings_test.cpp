/*
 * Checks how warnings from reading a stored component are made readable and where they go.
 * ShownStoredText escapes characters a box cannot show. ReaderError then hands a warning to the
 * innermost open TReaderWarningScope or, without one, shows it as a box. TReaderWarningDigest
 * instead gathers warnings and sums them up in one box when Show is called.
 */
#include "framework_fixture.h"

#include "framework/ReaderWarnings.h"
#include "platform/classes/filer.h"
#include "platform/core/text.h"

#include <string>
#include <vector>

namespace velmora::test {
namespace {

TEST(ShownStoredText, EscapesWhatABoxWouldCutOrGarbleAndKeepsTheRest) {
  struct TCase {
    std::string Stored;
    std::string Shown;
  };
  const std::vector<TCase> Cases = {
      {"ｸﾗｽ 書架 が見つかりません", "ｸﾗｽ 書架 が見つかりません"},
      {std::string("A\0B", 3), "A\\x00B"},
      {"\x1b[2J\x7f", "\\x1b[2J\\x7f"},
      {"C:\\", "C:\\\\"},
      // The bytes 0x80 and 0xFF, which code page 932 does not hold, as decoding left them.
      {"N\xED\xB2\x80"
       "x\xED\xB3\xBF",
       "N\\x80x\\xff"},
      // A C1 control in UTF-8 next to an undecodable byte.
      {"\xC2\x9b\xED\xB2\x81", "\\u009b\\x81"},
  };
  for (const TCase& Case : Cases)
    EXPECT_EQ(ShownStoredText(Case.Stored), Case.Shown) << Printable(Case.Stored);
}

// ReaderError is given the reader, which it does not read from.
class TUnreadReader : public TReader {
public:
  void ReadData(TComponent*) override {}
  void ReadListBegin() override {}
  bool EndOfList() override { return true; }
  void ReadListEnd() override {}
  std::string ReadString() override { return {}; }
  std::int32_t ReadInteger() override { return 0; }
};

using ReaderWarningScopeTest = FrameworkTest;

// Scopes nest like a stack. The text "two" goes to Inner alone, and when the inner scope ends
// "three" reaches Outer again.
TEST_F(ReaderWarningScopeTest, ReaderErrorHandsWarningsToTheInnermostScopeAndShowsNoBox) {
  TOwned<TTestBook> Book(new TTestBook(nullptr));
  TUnreadReader Reader;
  std::vector<std::string> Outer, Inner;
  {
    TReaderWarningScope OuterScope([&](const std::string& Text) { Outer.push_back(Text); });
    bool Handled = false;
    Book->ReaderError(Reader, "one", Handled);
    EXPECT_TRUE(Handled);
    {
      TReaderWarningScope InnerScope([&](const std::string& Text) { Inner.push_back(Text); });
      Book->ReaderError(Reader, "two", Handled);
    }
    Book->ReaderError(Reader, "three", Handled);
  }
  EXPECT_EQ(Outer, (std::vector<std::string>{"one", "three"}));
  EXPECT_EQ(Inner, std::vector<std::string>{"two"});
  EXPECT_TRUE(Desk.Entries().empty());

  // Without a scope a warning is a box again, its stored bytes escaped.
  bool Handled = false;
  // The length 3 keeps the NUL and the x behind it in the text.
  Book->ReaderError(Reader, std::string("N\0x", 3), Handled);
  EXPECT_EQ(Desk.Texts(TRecordingDesktop::Kind::Dialog), std::vector<std::string>{"N\\x00x"});
}

// The digest counts each warning but keeps just the first few texts, so a badly damaged file needs
// neither a thousand boxes nor the memory for all texts.
TEST_F(ReaderWarningScopeTest, ADigestShowsOneBoxWithTheCountAndTheFirstTextsOnly) {
  TReaderWarningDigest Digest;
  Digest.Show("/lib/LendInfoList.DFM");
  EXPECT_TRUE(Desk.Entries().empty()) << "a box for no warning";

  for (int I = 1; I <= 1000; ++I)
    Digest.Add("warning " + std::to_string(I));
  EXPECT_EQ(Digest.Count(), 1000u);
  EXPECT_EQ(Digest.FirstTexts().size(), TReaderWarningDigest::TextsShown);
  Digest.Show("/lib/LendInfoList.DFM");
  // The two entries are one beep and one box. Five texts are listed, so the last line reports 1000
  // - 5 = 995 more.
  ASSERT_EQ(Desk.Entries().size(), 2u);
  EXPECT_EQ(Desk.Entries()[0].What, TRecordingDesktop::Kind::Beep);
  EXPECT_EQ(Desk.Entries()[1].DialogType, TMsgDlgType::mtWarning);
  EXPECT_EQ(Desk.Entries()[1].Text, "ﾌｧｲﾙ /lib/LendInfoList.DFM の読み込み中の警告 1000 件:\n"
                                    "warning 1\nwarning 2\nwarning 3\nwarning 4\nwarning 5\n"
                                    "ほか 995 件");
}

} // namespace
} // namespace velmora::test
