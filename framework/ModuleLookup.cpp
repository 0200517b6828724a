#include "framework/ModuleLookup.h"

#include "framework/DataCmpo.h"
#include "platform/core/text.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace velmora {

namespace {

// ModuleList with an index of it by name, so that resolving a file's references does not scan
// every module for every reference.
class TModuleRegistry {
public:
  const std::vector<TCollectionModule*>& Modules() const { return FModules; }

  void Enter(TCollectionModule* Module) {
    FModules.push_back(Module);
    FFiledNames.push_back(Module->Name());
    File(Module, FModules.size() - 1);
  }

  void Leave(TCollectionModule* Module) {
    // Modules mostly go last first.
    const auto Found = std::find(FModules.rbegin(), FModules.rend(), Module);
    if (Found == FModules.rend())
      return;
    const std::size_t Position = static_cast<std::size_t>(FModules.rend() - Found - 1);
    Unfile(Module, FFiledNames[Position]);
    FModules.erase(FModules.begin() + static_cast<std::ptrdiff_t>(Position));
    FFiledNames.erase(FFiledNames.begin() + static_cast<std::ptrdiff_t>(Position));
  }

  void Renamed(TCollectionModule* Module) {
    const auto Found = std::find(FModules.begin(), FModules.end(), Module);
    if (Found == FModules.end())
      return;
    const std::size_t Position = static_cast<std::size_t>(Found - FModules.begin());
    if (FFiledNames[Position] == Module->Name())
      return;
    Unfile(Module, FFiledNames[Position]);
    FFiledNames[Position] = Module->Name();
    File(Module, Position);
  }

  // The earliest created module bearing Name ignoring case, or none.
  TCollectionModule* Find(std::string_view Name) const {
    // The platform drops a clashing name without SetName when it puts back a component whose
    // free failed, so the index may miss a module that has just lost its name.
    if (Name.empty())
      return FirstUnnamed();
    const auto Bucket = FByName.find(Name);
    if (Bucket == FByName.end())
      return nullptr;
    // For the same reason a module filed under Name may have no name any more.
    for (TCollectionModule* Module : Bucket->second)
      if (!Module->Name().empty())
        return Module;
    return nullptr;
  }

private:
  TCollectionModule* FirstUnnamed() const {
    for (TCollectionModule* Module : FModules)
      if (Module->Name().empty())
        return Module;
    return nullptr;
  }

  std::size_t PositionOf(const TCollectionModule* Module) const {
    return static_cast<std::size_t>(std::find(FModules.begin(), FModules.end(), Module) -
                                    FModules.begin());
  }

  // Keeps each name's modules in order of creation, which is the order of FModules.
  void File(TCollectionModule* Module, std::size_t Position) {
    const std::string& Name = FFiledNames[Position];
    if (Name.empty())
      return;
    std::vector<TCollectionModule*>& Bucket = FByName[Name];
    const auto Later = std::find_if(Bucket.begin(), Bucket.end(), [&](TCollectionModule* Other) {
      return PositionOf(Other) > Position;
    });
    Bucket.insert(Later, Module);
  }

  void Unfile(TCollectionModule* Module, const std::string& Name) {
    const auto Bucket = FByName.find(Name);
    if (Bucket == FByName.end())
      return;
    std::erase(Bucket->second, Module);
    if (Bucket->second.empty())
      FByName.erase(Bucket);
  }

  std::vector<TCollectionModule*> FModules; // in order of creation
  std::vector<std::string> FFiledNames;     // the name each module is filed under, by position
  std::unordered_map<std::string, std::vector<TCollectionModule*>, CaseInsensitiveHash,
                     CaseInsensitiveEqual>
      FByName;
};

std::unique_ptr<TModuleRegistry> Registry;
TFindGlobalComponent Previous = nullptr;

} // namespace

const std::vector<TCollectionModule*>& ModuleList() {
  static const std::vector<TCollectionModule*> None;
  return Registry ? Registry->Modules() : None;
}

TFindGlobalComponent PreviousLookup() {
  return Previous;
}

void EnterModuleList(TCollectionModule* Module) {
  if (Registry)
    Registry->Enter(Module);
}

void LeaveModuleList(TCollectionModule* Module) {
  if (Registry)
    Registry->Leave(Module);
}

void ModuleRenamed(TCollectionModule* Module) {
  if (Registry)
    Registry->Renamed(Module);
}

TComponent* FindModule(std::string_view Name) {
  if (Registry)
    if (TCollectionModule* Module = Registry->Find(Name))
      return Module;
  return Previous ? Previous(Name) : nullptr;
}

void InitializeDataCmpo() {
  SilentReaderErrors = false;
  if (Registry)
    return;
  Registry = std::make_unique<TModuleRegistry>();
  Previous = SetFindGlobalComponent(FindModule);
}

void FinalizeDataCmpo() {
  if (!Registry)
    return;
  SetFindGlobalComponent(Previous);
  Previous = nullptr;
  Registry.reset();
}

} // namespace velmora
