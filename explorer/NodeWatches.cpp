#include "explorer/NodeWatches.h"

#include "platform/classes/component.h"
#include "platform/ui/tree_view.h"

namespace velmora {

// One watched node: a component without owner, so that the watched component takes it as a
// free-notification partner whoever owns that one.
class TNodeWatches::TWatch : public TComponent {
public:
  TWatch(TNodeWatches& Watches, TTreeNode* Node, TComponent* Target)
      : TComponent(nullptr), FWatches(Watches), FNode(Node), FTarget(Target) {
    FTarget->FreeNotification(this);
  }

  // Leaves the target's partners silently. A target that has gone is no longer a partner.
  void Release() noexcept {
    if (!FreeNotifies().empty())
      RemoveFreeNotification(FreeNotifies().front());
    FTarget = nullptr;
  }

  void Notification(TComponent* AComponent, TOperation Operation) override {
    if (Operation != TOperation::opRemove || AComponent != FTarget)
      return;
    FTarget = nullptr;
    if (FNode)
      FNode->SetData(nullptr);
    FWatches.FFreed(AComponent);
  }

private:
  TNodeWatches& FWatches;
  TTreeNode* FNode;
  TComponent* FTarget;
};

TNodeWatches::TNodeWatches(TFreedEvent Freed) : FFreed(std::move(Freed)) {}

TNodeWatches::~TNodeWatches() {
  Clear();
}

void TNodeWatches::Watch(TTreeNode* Node, TComponent* Component) {
  // The slot first: once made, the watch is registered with the component and must be kept.
  FWatches.push_back(nullptr);
  FWatches.back() = new TWatch(*this, Node, Component);
}

void TNodeWatches::Clear() noexcept {
  for (TWatch* Watch : FWatches) {
    if (!Watch)
      continue;
    Watch->Release();
    Watch->Free();
  }
  FWatches.clear();
}

} // namespace velmora
