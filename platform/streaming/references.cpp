#include "platform/streaming/references.h"

#include "platform/classes/collection.h"
#include "platform/classes/component.h"
#include "platform/classes/typinfo.h"
#include "platform/core/scope.h"
#include "platform/core/text.h"
#include "platform/streaming/fixups.h"
#include "platform/streaming/text_arena.h"

#include <algorithm>
#include <deque>
#include <stdexcept>
#include <unordered_map>

namespace velmora {

std::string_view StreamObjectName(TObject* Object) {
  if (Object->Is<TComponent>()) {
    const std::string& Name = static_cast<TComponent*>(Object)->Name();
    if (!Name.empty())
      return Name;
  }
  return Object->ClassName();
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

// A waiting reference's site when it is not simply a property of the component under its own
// name: the path to the object below the component, and the object's name and the property
// path as messages show them.
struct TSiteDetail {
  TObjectPath Path;
  std::string ObjectName;
  std::string PropPath;
};

// What many waiting references share: the root of the read that met them, the property they
// set and the root they name. A lending file's tens of thousands of references have no more of
// these than the roots they name.
struct TContext {
  TComponent* Root;
  TTextArena::TText PropName;
  TTextArena::TText RootName;
};

// A context as it is looked up: by content, so that each is kept once.
struct TContextKey {
  TComponent* Root;
  std::string_view PropName;
  std::string_view RootName;
  bool operator==(const TContextKey&) const = default;
};

struct TContextKeyHash {
  std::size_t operator()(const TContextKey& Key) const {
    return std::hash<TComponent*>()(Key.Root) ^ QuickHash(Key.PropName) ^
           (QuickHash(Key.RootName) << 1);
  }
};

// An entry's context is one of at most 2^29.
constexpr unsigned ContextBits = 29;
constexpr std::uint32_t NoContext = UINT32_MAX;

// The texts of the waiting references, and their contexts.
class TEntryTexts {
public:
  std::uint32_t ContextOf(TComponent* Root, std::string_view PropName, std::string_view RootName);
  const TContext& Context(std::uint32_t Index) const { return FContexts[Index]; }
  std::size_t ContextCount() const { return FContexts.size(); }
  TTextArena::TText Add(std::string_view Text) { return FTexts.Add(Text); }
  std::string_view View(TTextArena::TText Text) const { return FTexts.View(Text); }

private:
  TTextArena FTexts;
  std::vector<TContext> FContexts;
  std::unordered_map<TContextKey, std::uint32_t, TContextKeyHash> FIndex; // texts in FTexts
};

// One waiting reference, kept to 16 bytes because a lending file leaves tens of thousands of
// them waiting until its read ends.
struct TEntry {
  TComponent* Guard; // outlives the entry
  TTextArena::TText Name;
  std::uint32_t Context : ContextBits;
  std::uint32_t HasDetail : 1; // its site's details are kept apart
  std::uint32_t Live : 1;
  std::uint32_t Watched : 1;
};
static_assert(sizeof(TEntry) == 16);

class TPendingList {
public:
  void Add(const TPendingReference& Reference);
  void DropUnwatched(const std::function<bool(TComponent*)>& IsGone);
  void Resolve(const std::function<bool(const TPendingReference&)>& Try);
  void Remove(TComponent* Root, std::string_view Name);
  // The watched component is being destroyed.
  void Forget(TComponent* Watched);
  std::size_t Count() const { return FEntries.size() - FDead; }

private:
  struct TWatch {
    TFixupWatcher* Watcher = nullptr;
    std::vector<std::size_t> Entries; // positions in FEntries
    std::size_t Live = 0;
  };

  void Watch(TComponent* Component, std::size_t Position);
  void WatchTheUnwatched();
  TPendingReference View(std::size_t Position) const;
  TComponent* Root(const TEntry& Entry) const { return FTexts.Context(Entry.Context).Root; }
  void Kill(TEntry& Entry, TComponent* Except = nullptr);
  void Release(TComponent* Component);
  void Retire(std::unordered_map<TComponent*, TWatch>::iterator Watch);
  // Drops the entries that left the list once they are the majority, so that a stream of
  // withdrawals costs linear time, and the texts, contexts and details that only they used.
  void Compact();
  // Frees the watchers retired since; only between reads, never inside a notification.
  void FreeRetired();

  // Read order. A deque, because entries must keep their place while a pass hands them out and
  // entries are added, and because it grows without copying.
  std::deque<TEntry> FEntries;
  TEntryTexts FTexts;
  std::unordered_map<std::size_t, TSiteDetail> FDetails; // by position in FEntries
  // The entries from here on belong to the read in progress: that read answers for their
  // components until its end, when those still waiting get watchers.
  std::size_t FFirstUnwatched = 0;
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

std::uint32_t TEntryTexts::ContextOf(TComponent* Root, std::string_view PropName,
                                     std::string_view RootName) {
  if (const auto Found = FIndex.find({Root, PropName, RootName}); Found != FIndex.end())
    return Found->second;
  if (FContexts.size() >= std::size_t{1} << ContextBits)
    throw std::length_error("too many kinds of waiting references");
  const TContext Context{Root, FTexts.Add(PropName), FTexts.Add(RootName)};
  const auto Index = static_cast<std::uint32_t>(FContexts.size());
  FContexts.push_back(Context);
  FIndex.emplace(TContextKey{Root, View(Context.PropName), View(Context.RootName)}, Index);
  return Index;
}

void TPendingList::Add(const TPendingReference& Reference) {
  const TReferenceSite& Site = Reference.Site;
  const bool HasDetail = !Site.Path.empty() || Site.ObjectName != StreamObjectName(Site.Guard) ||
                         Site.PropPath != Site.PropName;
  const std::uint32_t Context = FTexts.ContextOf(Reference.Root, Site.PropName, Reference.RootName);
  // A detail left at this position by an add that failed is replaced.
  if (HasDetail)
    FDetails.insert_or_assign(
        FEntries.size(), TSiteDetail{TObjectPath(Site.Path.begin(), Site.Path.end()),
                                     std::string(Site.ObjectName), std::string(Site.PropPath)});
  FEntries.push_back({Site.Guard, FTexts.Add(Reference.Name), Context, HasDetail, true, false});
}

TPendingReference TPendingList::View(std::size_t Position) const {
  const TEntry& Entry = FEntries[Position];
  const TContext& Context = FTexts.Context(Entry.Context);
  const std::string_view PropName = FTexts.View(Context.PropName);
  TReferenceSite Site{Entry.Guard, {}, PropName, StreamObjectName(Entry.Guard), PropName};
  if (Entry.HasDetail) {
    const TSiteDetail& Detail = FDetails.at(Position);
    Site.Path = Detail.Path;
    Site.ObjectName = Detail.ObjectName;
    Site.PropPath = Detail.PropPath;
  }
  return {Context.Root, Site, FTexts.View(Context.RootName), FTexts.View(Entry.Name)};
}

void TPendingList::DropUnwatched(const std::function<bool(TComponent*)>& IsGone) {
  for (std::size_t I = FFirstUnwatched; I < FEntries.size(); ++I)
    if (FEntries[I].Live && IsGone(FEntries[I].Guard))
      Kill(FEntries[I]);
  Compact();
}

void TPendingList::WatchTheUnwatched() {
  for (; FFirstUnwatched < FEntries.size(); ++FFirstUnwatched) {
    TEntry& Entry = FEntries[FFirstUnwatched];
    if (!Entry.Live)
      continue;
    Watch(Root(Entry), FFirstUnwatched);
    if (Entry.Guard != Root(Entry))
      Watch(Entry.Guard, FFirstUnwatched);
    Entry.Watched = true;
  }
}

void TPendingList::Watch(TComponent* Component, std::size_t Position) {
  TWatch& Watch = FWatches[Component];
  if (!Watch.Watcher)
    Watch.Watcher = new TFixupWatcher(*this, Component);
  // Entries that left the list are dropped from a watch once they are the majority.
  if (Watch.Entries.size() > 2 * Watch.Live + 8)
    std::erase_if(Watch.Entries, [this](std::size_t I) { return !FEntries[I].Live; });
  Watch.Entries.push_back(Position);
  ++Watch.Live;
}

void TPendingList::Kill(TEntry& Entry, TComponent* Except) {
  Entry.Live = false;
  ++FDead;
  if (!Entry.Watched)
    return;
  TComponent* EntryRoot = Root(Entry);
  if (EntryRoot != Except)
    Release(EntryRoot);
  if (Entry.Guard != EntryRoot && Entry.Guard != Except)
    Release(Entry.Guard);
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
  std::vector<std::size_t> Entries = std::move(Found->second.Entries);
  Retire(Found);
  for (std::size_t I : Entries)
    if (FEntries[I].Live)
      Kill(FEntries[I], Watched);
  Compact();
}

void TPendingList::Resolve(const std::function<bool(const TPendingReference&)>& Try) {
  FreeRetired();
  ++FIterating;
  const TScopeExit Iterated([this] {
    --FIterating;
    Compact();
  });
  // Entries added while the pass runs wait for the next one; adding keeps the entries in place.
  const std::size_t Count = FEntries.size();
  for (std::size_t I = 0; I < Count; ++I) {
    TEntry& Entry = FEntries[I];
    if (!Entry.Live)
      continue;
    bool Leaves;
    try {
      Leaves = Try(View(I));
    } catch (...) {
      if (Entry.Live)
        Kill(Entry);
      WatchTheUnwatched();
      throw;
    }
    if (Leaves && Entry.Live)
      Kill(Entry);
  }
  WatchTheUnwatched();
}

void TPendingList::Remove(TComponent* Root, std::string_view Name) {
  for (TEntry& Entry : FEntries) {
    if (!Entry.Live)
      continue;
    const TContext& Context = FTexts.Context(Entry.Context);
    if (Context.Root == Root && (Name.empty() || SameText(FTexts.View(Context.RootName), Name)))
      Kill(Entry);
  }
  Compact();
}

void TPendingList::Compact() {
  if (FIterating > 0 || FDead == 0 || 2 * FDead < FEntries.size())
    return;
  auto Left = [](const TEntry& Entry) { return !Entry.Live; };
  if (!FWatches.empty() || !FDetails.empty()) {
    // The entries that stay move down by the number of those that leave before them.
    std::vector<std::size_t> NewPosition(FEntries.size());
    std::size_t Kept = 0;
    for (std::size_t I = 0; I < FEntries.size(); ++I) {
      NewPosition[I] = Kept;
      Kept += FEntries[I].Live;
    }
    for (auto& [Component, Watch] : FWatches) {
      std::erase_if(Watch.Entries, [&](std::size_t I) { return Left(FEntries[I]); });
      for (std::size_t& I : Watch.Entries)
        I = NewPosition[I];
    }
    std::unordered_map<std::size_t, TSiteDetail> Details;
    for (auto& [Position, Detail] : FDetails)
      if (FEntries[Position].Live)
        Details.emplace(NewPosition[Position], std::move(Detail));
    FDetails = std::move(Details);
  }
  const auto FirstUnwatched = FEntries.begin() + static_cast<std::ptrdiff_t>(FFirstUnwatched);
  FFirstUnwatched -=
      static_cast<std::size_t>(std::count_if(FEntries.begin(), FirstUnwatched, Left));
  std::erase_if(FEntries, Left);
  FDead = 0;
  TEntryTexts Kept;
  std::vector<std::uint32_t> KeptContext(FTexts.ContextCount(), NoContext);
  for (TEntry& Entry : FEntries) {
    std::uint32_t& Context = KeptContext[Entry.Context];
    if (Context == NoContext) {
      const TContext& Old = FTexts.Context(Entry.Context);
      Context = Kept.ContextOf(Old.Root, FTexts.View(Old.PropName), FTexts.View(Old.RootName));
    }
    Entry.Context = Context;
    Entry.Name = Kept.Add(FTexts.View(Entry.Name));
  }
  FTexts = std::move(Kept);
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

void AddPendingReference(const TPendingReference& Reference) {
  PendingList().Add(Reference);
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
