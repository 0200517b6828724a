#pragma once

// Keeps a tree's nodes from standing for freed components: each node's component is watched
// through a free notification, and when it is freed the node loses its data and the holder of
// the tree hears which component went.

#include <functional>
#include <vector>

namespace velmora {

class TComponent;
class TTreeNode;

class TNodeWatches {
public:
  // Freed is told of each watched component as it is freed; it may compare the pointer but
  // must not use the object, which is being destroyed.
  using TFreedEvent = std::function<void(TComponent* Freed)>;

  explicit TNodeWatches(TFreedEvent Freed);
  // Stops watching.
  ~TNodeWatches();
  TNodeWatches(const TNodeWatches&) = delete;
  TNodeWatches& operator=(const TNodeWatches&) = delete;

  // From now on Node's data is set to none once Component is freed. Without a node only the
  // freeing is told.
  void Watch(TTreeNode* Node, TComponent* Component);
  // Stops watching every node, without notices to the components; do it before the nodes go.
  void Clear() noexcept;

private:
  class TWatch;
  friend class TWatch;

  std::vector<TWatch*> FWatches;
  TFreedEvent FFreed;
};

} // namespace velmora
