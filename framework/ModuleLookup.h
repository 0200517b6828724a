#pragma once

// How collection modules enter and leave the list that FindModule searches.

namespace velmora {

class TCollectionModule;

// Appends Module to ModuleList (nothing outside start-up and shut-down).
void EnterModuleList(TCollectionModule* Module);
// Takes Module out of ModuleList, if it is there.
void LeaveModuleList(TCollectionModule* Module);

} // namespace velmora
