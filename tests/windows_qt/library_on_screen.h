#pragma once

// The set-up the window tests on the Qt screen share: the offscreen screen, the program's units
// and a library folder of the test's own, started and stopped around each test.

#include "qt_test_screen.h"
#include "tests/support/library_folder.h"
#include "tests/support/program_units.h"

#include <gtest/gtest.h>

namespace velmora::test {

class LibraryOnScreen : public ::testing::Test {
protected:
  void SetUp() override {
    TestScreen();
    Library.Start();
  }
  void TearDown() override { Library.Stop(); }

  TProgramUnits Units; // first made, last gone
  TLibraryFolder Library{"velmora-qt"};
};

} // namespace velmora::test
