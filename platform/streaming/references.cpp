#include "platform/streaming/references.h"

#include "platform/classes/collection.h"
#include "platform/classes/component.h"
#include "platform/classes/typinfo.h"
#include "platform/core/text.h"
#include "platform/streaming/fixups.h"

#include <memory>
#include <unordered_map>

namespace velmora {

std::string StreamObjectName(TObject* Object) {
  if (Object->Is<TComponent>()) {
    const std::string& Name = static_cast<TComponent*>(Object)->Name();
    if (!Name.empty())
      return Name;
  }
  return std::string(Object->ClassName());
}

TObject* ResolveSiteObject(const TReferenceSite& Site) {
  TObject* Object = Site.Guard;
  for (const TPathStep& Step : Site.Path) {
    if (Step.Item >= 0) {
      if (!Object->Is<TCollection>())
        return nullptr;
      auto* Collection = static_cast<TCollection*>(Object);
      if (Step.Item >= Collection->Count())
        return nullptr;
      Object = Collection->Items(Step.Item);
    } else {
      const TPropInfo* Prop = Object->ClassType()->FindPropertyIgnoreCase(Step.Property);
      if (!Prop || Prop->PropType->Kind() != TTypeKind::tkClass)
        return nullptr;
      Object = GetObjectProp(Object, Prop);
      if (!Object)
        return nullptr;
    }
  }
  return Object;
}

const TPropInfo* ResolveSiteProperty(TObject* Object, const TReferenceSite& Site) {
  const TPropInfo* Prop = Object->ClassType()->FindPropertyIgnoreCase(Site.PropName);
  if (!Prop || Prop->PropType->Kind() != TTypeKind::tkClass)
    return nullptr;
  return Prop;
}

namespace {

class TPendingList;

// Takes the free notification of one component that pending entries mention, so that they
// leave the list when it is destroyed. One watcher per component keeps every registration
// and withdrawal cheap however many entries wait.
class TFixupWatcher final : public TComponent {
public:
  TFixupWatcher(TPendingList& List, TComponent* Watched);
  void Retire() { FWatched = nullptr; }
  void Notification(TComponent* AComponent, TOperation Operation) override;

private:
  TPendingList& FList;
  TComponent* FWatched;
};

struct TEntry {
  TPendingReference Reference;
  bool Live = true;
  bool Watched = false;
};

class TPendingList {
public:
  void Add(TPendingReference Reference);
  void DropUnwatched(const std::function<bool(TComponent*)>& IsGone);
  void Resolve(const std::function<bool(const TPendingReference&)>& Try);
  void Remove(TComponent* Root, std::string_view Name);
  // The watched component is being destroyed.
  void Forget(TComponent* Watched);
  std::size_t Count() const { return FEntries.size() - FDead; }

private:
  struct TWatch {
    TFixupWatcher* Watcher = nullptr;
    std::vector<std::shared_ptr<TEntry>> Entries;
    std::size_t Live = 0;
  };

  void Watch(TComponent* Component, const std::shared_ptr<TEntry>& Entry);
  void WatchTheUnwatched();
  void Kill(TEntry& Entry, TComponent* Except = nullptr);
  void Release(TComponent* Component);
  void Retire(std::unordered_map<TComponent*, TWatch>::iterator Watch);
  void Compact();
  // Frees the watchers retired since; only between reads, never inside a notification.
  void FreeRetired();

  std::vector<std::shared_ptr<TEntry>> FEntries; // read order
  // The entries of the read in progress: that read answers for their components until its
  // end, when those still waiting get watchers.
  std::vector<std::shared_ptr<TEntry>> FUnwatched;
  std::size_t FDead = 0;
  int FIterating = 0;
  std::unordered_map<TComponent*, TWatch> FWatches;
  std::vector<TFixupWatcher*> FRetired;
};

TFixupWatcher::TFixupWatcher(TPendingList& List, TComponent* Watched)
    : TComponent(nullptr), FList(List), FWatched(Watched) {
  FreeNotification(Watched);
}

void TFixupWatcher::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == TOperation::opRemove && AComponent == FWatched)
    FList.Forget(AComponent);
}

void TPendingList::Add(TPendingReference Reference) {
  auto Entry = std::make_shared<TEntry>(TEntry{std::move(Reference)});
  FUnwatched.push_back(Entry);
  FEntries.push_back(std::move(Entry));
}

void TPendingList::DropUnwatched(const std::function<bool(TComponent*)>& IsGone) {
  for (const std::shared_ptr<TEntry>& Entry : FUnwatched)
    if (Entry->Live && IsGone(Entry->Reference.Site.Guard))
      Kill(*Entry);
  Compact();
}

void TPendingList::WatchTheUnwatched() {
  std::vector<std::shared_ptr<TEntry>> Entries = std::move(FUnwatched);
  FUnwatched.clear();
  for (const std::shared_ptr<TEntry>& Entry : Entries) {
    if (!Entry->Live)
      continue;
    Watch(Entry->Reference.Root, Entry);
    if (Entry->Reference.Site.Guard != Entry->Reference.Root)
      Watch(Entry->Reference.Site.Guard, Entry);
    Entry->Watched = true;
  }
}

void TPendingList::Watch(TComponent* Component, const std::shared_ptr<TEntry>& Entry) {
  TWatch& Watch = FWatches[Component];
  if (!Watch.Watcher)
    Watch.Watcher = new TFixupWatcher(*this, Component);
  // Entries that left the list are dropped from a watch once they are the majority.
  if (Watch.Entries.size() > 2 * Watch.Live + 8)
    std::erase_if(Watch.Entries, [](const std::shared_ptr<TEntry>& E) { return !E->Live; });
  Watch.Entries.push_back(Entry);
  ++Watch.Live;
}

void TPendingList::Kill(TEntry& Entry, TComponent* Except) {
  Entry.Live = false;
  ++FDead;
  if (!Entry.Watched)
    return;
  TComponent* Root = Entry.Reference.Root;
  TComponent* Guard = Entry.Reference.Site.Guard;
  if (Root != Except)
    Release(Root);
  if (Guard != Root && Guard != Except)
    Release(Guard);
}

void TPendingList::Release(TComponent* Component) {
  auto Watch = FWatches.find(Component);
  if (Watch != FWatches.end() && --Watch->second.Live == 0)
    Retire(Watch);
}

void TPendingList::Retire(std::unordered_map<TComponent*, TWatch>::iterator Watch) {
  Watch->second.Watcher->Retire();
  FRetired.push_back(Watch->second.Watcher);
  FWatches.erase(Watch);
}

void TPendingList::Forget(TComponent* Watched) {
  auto Found = FWatches.find(Watched);
  if (Found == FWatches.end())
    return;
  std::vector<std::shared_ptr<TEntry>> Entries = std::move(Found->second.Entries);
  Retire(Found);
  for (const std::shared_ptr<TEntry>& Entry : Entries)
    if (Entry->Live)
      Kill(*Entry, Watched);
  Compact();
}

void TPendingList::Resolve(const std::function<bool(const TPendingReference&)>& Try) {
  FreeRetired();
  struct TIterating {
    TPendingList& List;
    explicit TIterating(TPendingList& L) : List(L) { ++List.FIterating; }
    ~TIterating() {
      --List.FIterating;
      List.Compact();
    }
  } Iterating(*this);
  // Entries added while the pass runs wait for the next one.
  const std::size_t Count = FEntries.size();
  for (std::size_t I = 0; I < Count; ++I) {
    std::shared_ptr<TEntry> Entry = FEntries[I];
    if (!Entry->Live)
      continue;
    bool Leaves;
    try {
      Leaves = Try(Entry->Reference);
    } catch (...) {
      if (Entry->Live)
        Kill(*Entry);
      WatchTheUnwatched();
      throw;
    }
    if (Leaves && Entry->Live)
      Kill(*Entry);
  }
  WatchTheUnwatched();
}

void TPendingList::Remove(TComponent* Root, std::string_view Name) {
  for (const std::shared_ptr<TEntry>& Entry : FEntries)
    if (Entry->Live && Entry->Reference.Root == Root &&
        (Name.empty() || SameText(Entry->Reference.RootName, Name)))
      Kill(*Entry);
  Compact();
}

void TPendingList::Compact() {
  if (FIterating > 0 || FDead == 0)
    return;
  std::erase_if(FEntries, [](const std::shared_ptr<TEntry>& E) { return !E->Live; });
  FDead = 0;
}

void TPendingList::FreeRetired() {
  std::vector<TFixupWatcher*> Retired = std::move(FRetired);
  FRetired.clear();
  for (TFixupWatcher* Watcher : Retired)
    Watcher->Free();
}

// Never destroyed: entries may wait until the process ends, and the components they watch
// may outlive any static destructor.
TPendingList& PendingList() {
  static TPendingList* List = new TPendingList;
  return *List;
}

} // namespace

void AddPendingReference(TPendingReference Reference) {
  PendingList().Add(std::move(Reference));
}

void DropPendingReferencesOf(const std::function<bool(TComponent*)>& IsGone) {
  PendingList().DropUnwatched(IsGone);
}

void ResolvePendingReferences(const std::function<bool(const TPendingReference&)>& Try) {
  PendingList().Resolve(Try);
}

void RemoveFixupReferences(TComponent* Root, std::string_view Name) {
  PendingList().Remove(Root, Name);
}

std::size_t PendingReferenceCount() {
  return PendingList().Count();
}

} // namespace velmora
