#pragma once

// How collection modules enter and leave the list that FindModule searches, and how the name
// index of that list follows their renames.

namespace velmora {

class TCollectionModule;

// Appends Module to ModuleList (nothing outside start-up and shut-down).
void EnterModuleList(TCollectionModule* Module);
// Takes Module out of ModuleList, if it is there.
void LeaveModuleList(TCollectionModule* Module);
// Files Module under its current name, after its name has changed.
void ModuleRenamed(TCollectionModule* Module);

} // namespace velmora
