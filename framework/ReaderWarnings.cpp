#include "framework/ReaderWarnings.h"

#include "platform/core/desktop.h"
#include "platform/core/format.h"
#include "platform/core/text.h"

namespace velmora {

namespace {

TReaderWarningScope* InnermostScope = nullptr;

// The byte that an undecodable code page 932 byte became: U+DC80..U+DCFF, in UTF-8 ED B2 80 to
// ED B3 BF. None when Text does not start with one.
int UndecodableByteAt(std::string_view Text) {
  if (Text.size() < 3 || static_cast<unsigned char>(Text[0]) != 0xED)
    return -1;
  const auto Second = static_cast<unsigned char>(Text[1]);
  const auto Third = static_cast<unsigned char>(Text[2]);
  if ((Second != 0xB2 && Second != 0xB3) || Third < 0x80 || Third > 0xBF)
    return -1;
  const int CodePoint = 0xD000 | ((Second & 0x3F) << 6) | (Third & 0x3F);
  return CodePoint - 0xDC00;
}

} // namespace

TReaderWarningScope::TReaderWarningScope(TReaderWarningSink Sink)
    : FSink(std::move(Sink)), FOuter(InnermostScope) {
  InnermostScope = this;
}

TReaderWarningScope::~TReaderWarningScope() {
  InnermostScope = FOuter;
}

const TReaderWarningSink* CurrentReaderWarningSink() {
  return InnermostScope ? &InnermostScope->FSink : nullptr;
}

void TReaderWarningDigest::Add(const std::string& Text) {
  ++FCount;
  if (FFirstTexts.size() < TextsShown)
    FFirstTexts.push_back(Text);
}

std::string TReaderWarningDigest::Text(const std::string& FilePath) const {
  std::string Shown =
      Format("ﾌｧｲﾙ %s の読み込み中の警告 %d 件:", {FilePath, static_cast<int>(FCount)});
  for (const std::string& Warning : FFirstTexts)
    Shown += "\n" + ShownStoredText(Warning);
  if (FCount > FFirstTexts.size())
    Shown += Format("\nほか %d 件", {static_cast<int>(FCount - FFirstTexts.size())});
  return Shown;
}

void TReaderWarningDigest::Show(const std::string& FilePath) const {
  if (FCount == 0)
    return;
  Desktop().MessageBeep(TBeepKind::Exclamation);
  Desktop().MessageDlg(Text(FilePath), TMsgDlgType::mtWarning, {TMsgDlgBtn::mbOK});
}

std::string ShownStoredText(std::string_view Text) {
  constexpr char HexDigits[] = "0123456789abcdef";
  std::string Shown;
  Shown.reserve(Text.size());
  std::size_t RunStart = 0;
  for (std::size_t I = 0; I < Text.size();) {
    const int Byte = UndecodableByteAt(Text.substr(I));
    if (Byte < 0) {
      ++I;
      continue;
    }
    Shown += Printable(Text.substr(RunStart, I - RunStart));
    Shown += "\\x";
    Shown += HexDigits[Byte >> 4];
    Shown += HexDigits[Byte & 0xF];
    I += 3;
    RunStart = I;
  }
  Shown += Printable(Text.substr(RunStart));
  return Shown;
}

} // namespace velmora
