// The warnings check keeps of a read come back as they were added, however they are stored.

#include "tools/warning_log.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(WarningLogTest, GivesBackEveryWarningInOrderWithItsFile) {
  const std::vector<std::pair<std::string, std::string>> Added = {
      {"A.CBT", "x"}, {"A.CBT", "x"}, {"A.CBT", "y"}, {"A.CBT", "x"}, {"B.CBT", "x"},
      {"B.CBT", "x"}, {"A.CBT", "x"}, {"A.CBT", ""},  {"A.CBT", ""},
  };
  TWarningLog Log;
  for (const auto& [File, Text] : Added)
    Log.Add(File, Text);
  std::vector<std::pair<std::string, std::string>> Given;
  Log.ForEach(
      [&](const TReadWarning& Warning) { Given.emplace_back(Warning.FileName, Warning.Text); });
  EXPECT_EQ(Given, Added);
  EXPECT_EQ(Log.size(), Added.size());
}

} // namespace
} // namespace velmora
