/*
 * Runs the initializers and class registrations before Library.Start loads the folder, and stops
 * the library before FinalizeDataCmpo.
 */
#include "tests/windows/lending_fixture.h"

#include "platform/ui/ui_classes.h"

namespace velmora {

void LendingWindowTest::SetUp() {
  InitializeDataCmpo();
  InitializeVelmora1();
  RegisterUiClasses();
  RegisterUnit4Classes();
  RegisterUnit5Classes();
  Library.Start();
}

void LendingWindowTest::TearDown() {
  Library.Stop();
  FinalizeDataCmpo();
}

} // namespace velmora
