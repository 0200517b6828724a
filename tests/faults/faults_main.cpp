// The fault tests: the file-call gate's own tests and the campaign, sampled by default, every
// point with --every-point (make faults). The campaign's figures come last.

#include "tests/faults/campaign.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iostream>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  for (int I = 1; I < argc; ++I)
    if (std::strcmp(argv[I], "--every-point") == 0)
      velmora::test::SetCampaignCoverage(velmora::test::TCoverage::Every);
  const int Result = RUN_ALL_TESTS();
  if (velmora::test::CampaignFigures().Points > 0)
    std::cout << velmora::test::CampaignLine() << std::endl;
  return Result;
}
