/*
 * Directs reader warnings to the innermost live scope and condenses a file's warnings into one
 * message box. Scopes form a stack linked through FOuter, so they have to end in the reverse order
 * of their creation. ReaderError asks for the current sink at each warning and shows its own box
 * when there is none.
 */
#include "framework/ReaderWarnings.h"

#include "platform/core/desktop.h"
#include "platform/core/format.h"
#include "platform/core/text.h"

namespace velmora {

namespace {

TReaderWarningScope* InnermostScope = nullptr;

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
  // Seven warnings give five texts and a last line counting the other 2.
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
    const int Byte = EscapedByteAt(Text, I);
    if (Byte < 0) {
      ++I;
      continue;
    }
    // The run before the escaped byte goes through Printable on its own; the "\x" is added
    // afterwards so that its backslash is not escaped again.
    Shown += Printable(Text.substr(RunStart, I - RunStart));
    Shown += "\\x";
    // High half first: 0x8F gives "8", then "f".
    Shown += HexDigits[Byte >> 4];
    Shown += HexDigits[Byte & 0xF];
    I += 3;
    RunStart = I;
  }
  Shown += Printable(Text.substr(RunStart));
  return Shown;
}

} // namespace velmora
