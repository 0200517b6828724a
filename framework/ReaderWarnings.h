#pragma once

// The warnings of data-file reads: handed to whoever gathers them for a file, and shown as one
// box per file instead of one box per record.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

using TReaderWarningSink = std::function<void(const std::string& Text)>;

// While it lives, the data components' ReaderError hands each warning to Sink instead of
// showing it; scopes nest, the innermost one receiving.
class TReaderWarningScope {
public:
  explicit TReaderWarningScope(TReaderWarningSink Sink);
  ~TReaderWarningScope();
  TReaderWarningScope(const TReaderWarningScope&) = delete;
  TReaderWarningScope& operator=(const TReaderWarningScope&) = delete;

private:
  TReaderWarningSink FSink;
  TReaderWarningScope* FOuter;

  friend const TReaderWarningSink* CurrentReaderWarningSink();
};

// The sink of the innermost scope, or none.
const TReaderWarningSink* CurrentReaderWarningSink();

// The warnings met while one file was read: their count and the first few texts, so that a file
// with a million bad records costs a counter, not a million texts.
class TReaderWarningDigest {
public:
  static constexpr std::size_t TextsShown = 5;

  void Add(const std::string& Text);
  std::size_t Count() const { return FCount; }
  const std::vector<std::string>& FirstTexts() const { return FFirstTexts; }
  // The box's text: the file, the count, the first texts, and how many more there were.
  std::string Text(const std::string& FilePath) const;
  // One warning beep and one warning box with Text; nothing when no warning was met.
  void Show(const std::string& FilePath) const;

private:
  std::size_t FCount = 0;
  std::vector<std::string> FFirstTexts;
};

// A text quoting bytes of a data file as a box shows it: whole, with control characters (a zero
// byte included) and backslashes escaped as Printable does, and each byte that is not code page
// 932 as "\x" and its two hexadecimal digits.
std::string ShownStoredText(std::string_view Text);

} // namespace velmora
