/*
 * Stores warnings as runs of indices into a list of file names and a table of distinct texts,
 * which ForEach expands again in the order of the Add calls.
 */
#include "tools/warning_log.h"

namespace velmora {

std::uint32_t TWarningLog::TextIndex(std::string_view Text) {
  if (auto Found = FTextIndex.find(Text); Found != FTextIndex.end())
    return Found->second;
  const auto Index = static_cast<std::uint32_t>(FTexts.size());
  // The key views the string stored in FTexts, not the caller's Text, which may not outlive the
  // call.
  FTextIndex.emplace(FTexts.emplace_back(Text), Index);
  return Index;
}

void TWarningLog::Add(std::string_view FileName, std::string_view Text) {
  ++FCount;
  // Only the last name is compared, so files a, b, a give three entries.
  if (FFiles.empty() || FFiles.back() != FileName)
    FFiles.emplace_back(FileName);
  const auto File = static_cast<std::uint32_t>(FFiles.size() - 1);
  const std::uint32_t Index = TextIndex(Text);
  if (!FRuns.empty() && FRuns.back().File == File && FRuns.back().Text == Index) {
    ++FRuns.back().Count;
    return;
  }
  FRuns.push_back({File, Index, 1});
}

void TWarningLog::ForEach(const std::function<void(const TReadWarning& Warning)>& Visit) const {
  for (const TRun& Run : FRuns) {
    const TReadWarning Warning{FFiles[Run.File], FTexts[Run.Text]};
    for (std::size_t I = 0; I < Run.Count; ++I)
      Visit(Warning);
  }
}

} // namespace velmora
