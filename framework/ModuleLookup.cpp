#include "framework/ModuleLookup.h"

#include "framework/DataCmpo.h"
#include "platform/core/text.h"

#include <algorithm>

namespace velmora {

namespace {

std::unique_ptr<std::vector<TCollectionModule*>> Modules;
TFindGlobalComponent Previous = nullptr;

} // namespace

const std::vector<TCollectionModule*>& ModuleList() {
  static const std::vector<TCollectionModule*> None;
  return Modules ? *Modules : None;
}

TFindGlobalComponent PreviousLookup() {
  return Previous;
}

void EnterModuleList(TCollectionModule* Module) {
  if (Modules)
    Modules->push_back(Module);
}

void LeaveModuleList(TCollectionModule* Module) {
  if (Modules)
    Modules->erase(std::remove(Modules->begin(), Modules->end(), Module), Modules->end());
}

TComponent* FindModule(std::string_view Name) {
  for (TCollectionModule* Module : ModuleList())
    if (SameText(Module->Name(), Name))
      return Module;
  return Previous ? Previous(Name) : nullptr;
}

void InitializeDataCmpo() {
  SilentReaderErrors = false;
  if (Modules)
    return;
  Modules = std::make_unique<std::vector<TCollectionModule*>>();
  Previous = SetFindGlobalComponent(FindModule);
}

void FinalizeDataCmpo() {
  if (!Modules)
    return;
  SetFindGlobalComponent(Previous);
  Previous = nullptr;
  Modules.reset();
}

} // namespace velmora
