#pragma once

// A pointer to a component its holder does not own: it reads as the pointer and becomes none
// when the component is freed, so the holder never keeps a dangling one.

#include "platform/classes/free_watch.h"

namespace velmora {

template <class T> class TWatched {
public:
  TWatched() : FWatch([this](TComponent*) { FObject = nullptr; }) {}
  TWatched(const TWatched&) = delete;
  TWatched& operator=(const TWatched&) = delete;

  // Watches Object from now on, and the one held before no longer.
  TWatched& operator=(T* Object) {
    FWatch.WatchOnly({Object});
    FObject = Object;
    return *this;
  }

  operator T*() const { return FObject; }
  T* operator->() const { return FObject; }

private:
  T* FObject = nullptr;
  TFreeWatch FWatch;
};

} // namespace velmora
