#pragma once

// A component whose first freeing fails, as a peer or a watcher may; placed in an editor, it
// makes freeing the editor raise once.

#include "platform/classes/component.h"
#include "platform/core/exceptions.h"

namespace velmora {

class TFailingFirstFree : public TComponent {
public:
  using TComponent::TComponent;

protected:
  void Destroy() override {
    if (!FFailed) {
      FFailed = true;
      throw Exception("freeing failed");
    }
    TComponent::Destroy();
  }

private:
  bool FFailed = false;
};

} // namespace velmora
