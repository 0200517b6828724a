#pragma once

// The texts of a list in order, so that a test compares a whole list at once: a text list, a
// control's items, anything with Count() and Strings(Index).

#include <string>
#include <vector>

namespace velmora::test {

template <class TList> std::vector<std::string> Lines(const TList& List) {
  std::vector<std::string> Result;
  for (int I = 0; I < List.Count(); ++I)
    Result.push_back(List.Strings(I));
  return Result;
}

} // namespace velmora::test
