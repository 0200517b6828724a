#include "platform/classes/watched.h"

#include "platform/classes/component.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(Watched, ClearsWhenItsComponentIsFreedAloneOrWithItsOwner) {
  TOwned<TComponent> Owner(new TComponent(nullptr));
  TComponent* Alone = new TComponent(Owner.get());
  TComponent* WithOwner = new TComponent(Owner.get());
  TWatched<TComponent> First, Second;
  First = Alone;
  Second = WithOwner;
  EXPECT_EQ(First, Alone);
  EXPECT_EQ(Second->Owner(), Owner.get());

  Alone->Free();
  EXPECT_EQ(First, nullptr);
  EXPECT_EQ(Second, WithOwner);
  Owner.reset();
  EXPECT_EQ(Second, nullptr);
}

// A component without owner, like the library root, is watched as well.
TEST(Watched, WatchesAComponentWithoutOwner) {
  TComponent* Root = new TComponent(nullptr);
  TWatched<TComponent> Pointer;
  Pointer = Root;
  Root->Free();
  EXPECT_EQ(Pointer, nullptr);
}

// Pointing elsewhere, or going, withdraws from the component watched before: its freeing later
// reaches no watcher that is gone or looks elsewhere.
TEST(Watched, LetsGoOfTheComponentItNoLongerPointsAt) {
  TOwned<TComponent> Owner(new TComponent(nullptr));
  TComponent* Old = new TComponent(Owner.get());
  TComponent* New = new TComponent(Owner.get());
  TWatched<TComponent> Pointer;
  Pointer = Old;
  Pointer = New;
  EXPECT_TRUE(Old->FreeNotifies().empty());
  Old->Free();
  EXPECT_EQ(Pointer, New);
  {
    TWatched<TComponent> ShortLived;
    ShortLived = New;
  }
  EXPECT_EQ(New->FreeNotifies().size(), 1u);
  Pointer = nullptr;
  EXPECT_TRUE(New->FreeNotifies().empty());
}

} // namespace
} // namespace velmora
