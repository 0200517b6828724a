#pragma once

namespace velmora {

// Registers every control, form and menu class of the user-interface layer, so form files can
// name them. Called once at start-up (and in each test's setup); calling it again does no harm.
void RegisterUiClasses();

} // namespace velmora
