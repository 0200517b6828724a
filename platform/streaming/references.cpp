#include "platform/streaming/references.h"

#include "platform/classes/collection.h"
#include "platform/classes/component.h"
#include "platform/classes/typinfo.h"
#include "platform/core/text.h"
#include "platform/streaming/fixups.h"
#include "platform/streaming/text_arena.h"

#include <algorithm>
#include <array>
#include <deque>
#include <memory>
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

// One waiting reference, kept compact because a lending file leaves tens of thousands of them
// waiting until its read ends: its texts are kept in the list's arena, and a site that is not
// simply a property of the component under its own name carries its details apart.
class TEntry {
public:
  TEntry(const TPendingReference& Reference, TTextArena& Texts);
  TPendingReference View(const TTextArena& Texts) const;
  std::string_view RootName(const TTextArena& Texts) const { return Texts.View(FTexts[RootText]); }
  TComponent* Root() const { return FRoot; }
  TComponent* Guard() const { return FGuard; }
  // Keeps the texts in To from now on.
  void MoveTexts(const TTextArena& From, TTextArena& To);

  bool Live = true;
  bool Watched = false;

private:
  // The path to the object below the component, and the object's name and the property path
  // as messages show them.
  struct TSiteDetail {
    TObjectPath Path;
    std::string ObjectName;
    std::string PropPath;
  };
  enum TText { PropText, RootText, NameText, TextCount };

  TComponent* FRoot;
  TComponent* FGuard; // outlives the entry
  // None when the property is the component's own and is shown as the component's name and
  // the property's name.
  std::unique_ptr<const TSiteDetail> FDetail;
  std::array<TTextArena::TText, TextCount> FTexts;
};

TEntry::TEntry(const TPendingReference& Reference, TTextArena& Texts)
    : FRoot(Reference.Root), FGuard(Reference.Site.Guard) {
  const TReferenceSite& Site = Reference.Site;
  if (!Site.Path.empty() || Site.ObjectName != StreamObjectName(FGuard) ||
      Site.PropPath != Site.PropName)
    FDetail = std::make_unique<const TSiteDetail>(
        TSiteDetail{TObjectPath(Site.Path.begin(), Site.Path.end()), std::string(Site.ObjectName),
                    std::string(Site.PropPath)});
  FTexts = {Texts.Add(Site.PropName), Texts.Add(Reference.RootName), Texts.Add(Reference.Name)};
}

void TEntry::MoveTexts(const TTextArena& From, TTextArena& To) {
  for (TTextArena::TText& Kept : FTexts)
    Kept = To.Add(From.View(Kept));
}

TPendingReference TEntry::View(const TTextArena& Texts) const {
  const std::string_view PropName = Texts.View(FTexts[PropText]);
  const TReferenceSite Site =
      FDetail
          ? TReferenceSite{FGuard, FDetail->Path, PropName, FDetail->ObjectName, FDetail->PropPath}
          : TReferenceSite{FGuard, {}, PropName, StreamObjectName(FGuard), PropName};
  return {FRoot, Site, RootName(Texts), Texts.View(FTexts[NameText])};
}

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
  void Kill(TEntry& Entry, TComponent* Except = nullptr);
  void Release(TComponent* Component);
  void Retire(std::unordered_map<TComponent*, TWatch>::iterator Watch);
  // Drops the entries that left the list once they are the majority, so that a stream of
  // withdrawals costs linear time, and the texts that only they used.
  void Compact();
  // Frees the watchers retired since; only between reads, never inside a notification.
  void FreeRetired();

  // Read order. A deque, because entries must keep their place while a pass hands them out and
  // entries are added, and because it grows without copying.
  std::deque<TEntry> FEntries;
  TTextArena FTexts;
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

void TPendingList::Add(const TPendingReference& Reference) {
  FEntries.emplace_back(Reference, FTexts);
}

void TPendingList::DropUnwatched(const std::function<bool(TComponent*)>& IsGone) {
  for (std::size_t I = FFirstUnwatched; I < FEntries.size(); ++I)
    if (FEntries[I].Live && IsGone(FEntries[I].Guard()))
      Kill(FEntries[I]);
  Compact();
}

void TPendingList::WatchTheUnwatched() {
  for (; FFirstUnwatched < FEntries.size(); ++FFirstUnwatched) {
    TEntry& Entry = FEntries[FFirstUnwatched];
    if (!Entry.Live)
      continue;
    Watch(Entry.Root(), FFirstUnwatched);
    if (Entry.Guard() != Entry.Root())
      Watch(Entry.Guard(), FFirstUnwatched);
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
  TComponent* Root = Entry.Root();
  TComponent* Guard = Entry.Guard();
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
  std::vector<std::size_t> Entries = std::move(Found->second.Entries);
  Retire(Found);
  for (std::size_t I : Entries)
    if (FEntries[I].Live)
      Kill(FEntries[I], Watched);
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
  // Entries added while the pass runs wait for the next one; adding keeps the entries in place.
  const std::size_t Count = FEntries.size();
  for (std::size_t I = 0; I < Count; ++I) {
    TEntry& Entry = FEntries[I];
    if (!Entry.Live)
      continue;
    bool Leaves;
    try {
      Leaves = Try(Entry.View(FTexts));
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
  for (TEntry& Entry : FEntries)
    if (Entry.Live && Entry.Root() == Root &&
        (Name.empty() || SameText(Entry.RootName(FTexts), Name)))
      Kill(Entry);
  Compact();
}

void TPendingList::Compact() {
  if (FIterating > 0 || FDead == 0 || 2 * FDead < FEntries.size())
    return;
  auto Left = [](const TEntry& Entry) { return !Entry.Live; };
  if (!FWatches.empty()) {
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
  }
  const auto FirstUnwatched = FEntries.begin() + static_cast<std::ptrdiff_t>(FFirstUnwatched);
  FFirstUnwatched -=
      static_cast<std::size_t>(std::count_if(FEntries.begin(), FirstUnwatched, Left));
  std::erase_if(FEntries, Left);
  FDead = 0;
  TTextArena Kept;
  for (TEntry& Entry : FEntries)
    Entry.MoveTexts(FTexts, Kept);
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
