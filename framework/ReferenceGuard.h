#pragma once

// The guards that keep references between data components sound while components are freed:
// the subtree check of Discard, the check made before a destruction starts, and the clearing
// of references to a component that goes away.

namespace velmora {

class TComponent;
class TDataComponent;

// Marks a data component's destruction as in progress. The outermost one first checks that no
// removal notice of the freed subtree will meet a deny-delete reference that is not registered
// in Referrers (those are cleared instead), raising "参照制約エラー" before anything changes.
class TDestructionScope {
public:
  explicit TDestructionScope(TDataComponent& Freed);
  // A destruction nothing may refuse (a destructor reached without Free): no check is made.
  enum TUnrefusable { Unrefusable };
  explicit TDestructionScope(TUnrefusable);
  ~TDestructionScope();
  TDestructionScope(const TDestructionScope&) = delete;
  TDestructionScope& operator=(const TDestructionScope&) = delete;

  static bool InProgress();
};

// Whether Root lies at or above Component in the ownership tree.
bool IsWithin(const TComponent* Component, const TComponent* Root);

// Whether a deny-delete referrer outside Component's subtree still protects Component or
// something it owns, at any depth.
bool IsProtectedFromDiscard(TDataComponent& Component);

// Discard's work: refuses with the message box or destroys; true when Component was destroyed.
bool DiscardComponent(TDataComponent* Component);

// Sets every writable published class-typed property of Holder whose value is Target to none,
// through its setter.
void ClearReferencesTo(TComponent& Holder, const TComponent* Target);

} // namespace velmora
