/*
 * Checks that the scope guards act when a scope is left, whether normally or by an exception. The
 * throwing tests catch outside the guard's scope, so the guard has been destroyed before the final
 * expectation runs.
 */
#include "platform/core/scope.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace velmora {
namespace {

TEST(Scope, RestoreSetsAValueForTheScopeAndPutsTheOldOneBackEvenOnAnError) {
  std::string Member = "outer";
  try {
    const TRestore<std::string> Inner(Member, "inner");
    EXPECT_EQ(Member, "inner");
    throw std::runtime_error("unwinding");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(Member, "outer");
}

TEST(Scope, RestoreWithoutAValueUndoesWhateverTheScopeChanged) {
  int Depth = 1;
  {
    const TRestore<int> Saved(Depth);
    Depth = 7;
  }
  EXPECT_EQ(Depth, 1);
}

TEST(Scope, NestedRestoresUnwindInOrder) {
  int Depth = 0;
  {
    // Depth + 1 is worked out before the guard changes Depth, so the values go 0, 1, 2 and back.
    const TRestore<int> First(Depth, Depth + 1);
    {
      const TRestore<int> Second(Depth, Depth + 1);
      EXPECT_EQ(Depth, 2);
    }
    EXPECT_EQ(Depth, 1);
  }
  EXPECT_EQ(Depth, 0);
}

TEST(Scope, ScopeExitRunsOnceWhenTheScopeIsLeftByAnError) {
  int Runs = 0;
  try {
    const TScopeExit Count([&] { ++Runs; });
    throw std::runtime_error("unwinding");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(Runs, 1);
}

} // namespace
} // namespace velmora
