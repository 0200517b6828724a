#include "platform/classes/free_watch.h"

#include "platform/classes/component.h"

namespace velmora {

// The free-notification partner of the watched components: a component without owner, so
// that every watched component takes it as a partner whoever owns that one.
class TFreeWatch::TListener : public TComponent {
public:
  explicit TListener(TFreedEvent Freed) : TComponent(nullptr), FFreed(std::move(Freed)) {}

  void Notification(TComponent* AComponent, TOperation Operation) override {
    // The freed component has left the partners already.
    if (Operation == TOperation::opRemove)
      FFreed(AComponent);
  }

private:
  TFreedEvent FFreed;
};

TFreeWatch::TFreeWatch(TFreedEvent Freed) : FListener(new TListener(std::move(Freed))) {}

TFreeWatch::~TFreeWatch() {
  Clear();
}

void TFreeWatch::WatchOnly(std::initializer_list<TComponent*> Components) {
  Clear();
  for (TComponent* Component : Components)
    if (Component)
      Component->FreeNotification(FListener.get());
}

void TFreeWatch::Clear() noexcept {
  while (!FListener->FreeNotifies().empty())
    FListener->RemoveFreeNotification(FListener->FreeNotifies().back());
}

} // namespace velmora
