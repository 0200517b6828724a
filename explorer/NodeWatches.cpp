#include "explorer/NodeWatches.h"

#include "platform/classes/component.h"
#include "platform/classes/object.h"
#include "platform/ui/tree_view.h"

#include <array>
#include <cstddef>

namespace velmora {

// The free-notification partner of a few watched components: a component without owner, so
// that every watched component takes it as a partner whoever owns that one.
class TNodeWatches::TWatcher : public TComponent {
public:
  static constexpr std::size_t Capacity = 16;

  explicit TWatcher(TNodeWatches& Watches) : TComponent(nullptr), FWatches(Watches) {}

  bool Full() const { return FCount == Capacity; }

  void Add(TTreeNode* Node, TComponent* Target) {
    // The entry first: once registered, the target must be found here when it goes.
    FEntries[FCount++] = {Node, Target};
    try {
      Target->FreeNotification(this);
    } catch (...) {
      --FCount;
      throw;
    }
  }

  // Leaves the watched components' partners silently. Those that have gone are partners no
  // longer.
  void Release() noexcept {
    while (!FreeNotifies().empty())
      RemoveFreeNotification(FreeNotifies().back());
    FCount = 0;
  }

  void Notification(TComponent* AComponent, TOperation Operation) override {
    if (Operation != TOperation::opRemove)
      return;
    bool Watched = false;
    for (std::size_t I = 0; I < FCount; ++I) {
      TEntry& Entry = FEntries[I];
      if (Entry.Target != AComponent)
        continue;
      Watched = true;
      Entry.Target = nullptr;
      if (Entry.Node)
        Entry.Node->SetData(nullptr);
    }
    if (Watched)
      FWatches.FFreed(AComponent);
  }

private:
  struct TEntry {
    TTreeNode* Node;
    TComponent* Target;
  };

  TNodeWatches& FWatches;
  std::array<TEntry, Capacity> FEntries{};
  std::size_t FCount = 0;
};

TNodeWatches::TNodeWatches(TFreedEvent Freed) : FFreed(std::move(Freed)) {}

TNodeWatches::~TNodeWatches() {
  Clear();
}

void TNodeWatches::Watch(TTreeNode* Node, TComponent* Component) {
  if (FWatchers.empty() || FWatchers.back()->Full()) {
    TOwned<TWatcher> Watcher(new TWatcher(*this));
    FWatchers.push_back(Watcher.get());
    Watcher.release();
  }
  FWatchers.back()->Add(Node, Component);
}

void TNodeWatches::Clear() noexcept {
  for (TWatcher* Watcher : FWatchers) {
    if (!Watcher)
      continue;
    Watcher->Release();
    Watcher->Free();
  }
  FWatchers.clear();
}

} // namespace velmora
