#pragma once

// Tells its holder when a component it watches is freed, through the component's free
// notification; the holder keeps no pointer to a freed component that way.

#include "platform/classes/object.h"

#include <functional>
#include <initializer_list>

namespace velmora {

class TComponent;

class TFreeWatch {
public:
  // Freed hears of each watched component as it is freed; it may compare the pointer but must
  // not use the object, which is being destroyed.
  using TFreedEvent = std::function<void(TComponent* Freed)>;

  explicit TFreeWatch(TFreedEvent Freed);
  ~TFreeWatch();
  TFreeWatch(const TFreeWatch&) = delete;
  TFreeWatch& operator=(const TFreeWatch&) = delete;

  // From now on watches these components and no others; none in the list are passed over.
  void WatchOnly(std::initializer_list<TComponent*> Components);
  // Watches nothing, and tells the components nothing.
  void Clear() noexcept;

private:
  class TListener;
  TOwned<TListener> FListener;
};

} // namespace velmora
