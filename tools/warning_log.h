#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace velmora {

// A warning of the read, and the data file (name without directory) being read then.
struct TReadWarning {
  std::string FileName;
  std::string Text;
};

// The warnings of a library's read, in order, kept small: each file name and each distinct text
// once, and a warning equal to the one before it as a count. A crafted file can give a warning
// for every few bytes it holds, nearly all alike; kept as a pair of strings each, they took
// four times the memory of the library they came from.
class TWarningLog {
public:
  void Add(std::string_view FileName, std::string_view Text);
  std::size_t size() const { return FCount; }
  bool empty() const { return FCount == 0; }
  // Each warning in order, repeats as often as they came.
  void ForEach(const std::function<void(const TReadWarning& Warning)>& Visit) const;

private:
  // Equal warnings in a row.
  struct TRun {
    std::uint32_t File;
    std::uint32_t Text;
    std::size_t Count;
  };

  std::uint32_t TextIndex(std::string_view Text);

  std::vector<std::string> FFiles;
  // A deque, so that the index's views stay valid as texts are added.
  std::deque<std::string> FTexts;
  std::unordered_map<std::string_view, std::uint32_t> FTextIndex;
  std::vector<TRun> FRuns;
  std::size_t FCount = 0;
};

} // namespace velmora
