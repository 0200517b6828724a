#pragma once

// The units' start-up and shut-down of the program, in their fixed order. main() calls them
// around the application's run; the window tests call them around each test.

namespace velmora {

// The user's locale settings for the conversions, the framework (module list and global
// lookup), the library classes and file names, the controls, the Object Explorer, then every
// window unit built into the program.
void InitializeProgramUnits();
// The framework's shut-down: releases the module list.
void FinalizeProgramUnits();

} // namespace velmora
