#include "framework/ReferenceGuard.h"

#include "framework/DataCmpo.h"
#include "platform/core/desktop.h"
#include "platform/core/exceptions.h"

namespace velmora {

namespace {

int DestructionDepth = 0;

TDataComponent* AsDataComponent(TComponent* Component) {
  return Component->Is<TDataComponent>() ? static_cast<TDataComponent*>(Component) : nullptr;
}

template <class Visit> void ForEachInSubtree(TComponent& Root, const Visit& Visitor) {
  Visitor(Root);
  for (int I = 0; I < Root.ComponentCount(); ++I)
    ForEachInSubtree(*Root.Components(I), Visitor);
}

bool IsRegisteredReferrer(TComponent& Target, const TDataComponent& Referrer) {
  const TDataComponent* Data = AsDataComponent(&Target);
  return Data && Data->HasReferrer(&Referrer);
}

// Raises "参照制約エラー" when Recipient, lying outside the freed subtree, would refuse the
// removal notice of Removed: it refers to it through a deny-delete rule that was never
// registered in Removed's Referrers (registered referrers are cleared before the notice).
void CheckRecipient(TComponent& Recipient, TComponent& Removed, const TComponent& Freed) {
  TDataComponent* Referrer = AsDataComponent(&Recipient);
  if (!Referrer || IsWithin(Referrer, &Freed) ||
      Referrer->HasState(TComponentStateFlag::csDestroying) ||
      IsRegisteredReferrer(Removed, *Referrer))
    return;
  if (Referrer->GetRestriction(&Removed) == TRestrictionType::rtDenyDelete)
    throw EDestructionRefused();
}

// Freeing Freed sends the removal notice of every component of its subtree to that component's
// free-notification partners, and Freed's own to its owner, which passes it through its subtree.
void CheckRemovalNotices(TDataComponent& Freed) {
  ForEachInSubtree(Freed, [&Freed](TComponent& Removed) {
    for (TComponent* Partner : Removed.FreeNotifies())
      CheckRecipient(*Partner, Removed, Freed);
  });
  if (TComponent* Owner = Freed.Owner())
    ForEachInSubtree(*Owner,
                     [&Freed](TComponent& Recipient) { CheckRecipient(Recipient, Freed, Freed); });
}

bool IsProtectedWithin(TComponent& Component, const TComponent& Discarded) {
  if (const TDataComponent* Data = AsDataComponent(&Component)) {
    for (TDataComponent* Referrer : Data->Referrers())
      if (!IsWithin(Referrer, &Discarded) &&
          Referrer->GetRestriction(&Component) == TRestrictionType::rtDenyDelete)
        return true;
  }
  for (int I = 0; I < Component.ComponentCount(); ++I)
    if (IsProtectedWithin(*Component.Components(I), Discarded))
      return true;
  return false;
}

} // namespace

TDestructionScope::TDestructionScope(TDataComponent& Freed) {
  if (DestructionDepth == 0)
    CheckRemovalNotices(Freed);
  ++DestructionDepth;
}

TDestructionScope::TDestructionScope(TUnrefusable) {
  ++DestructionDepth;
}

TDestructionScope::~TDestructionScope() {
  --DestructionDepth;
}

bool TDestructionScope::InProgress() {
  return DestructionDepth > 0;
}

bool IsWithin(const TComponent* Component, const TComponent* Root) {
  for (; Component; Component = Component->Owner())
    if (Component == Root)
      return true;
  return false;
}

bool IsProtectedFromDiscard(TDataComponent& Component) {
  return IsProtectedWithin(Component, Component);
}

bool DiscardComponent(TDataComponent* Component) {
  if (!Component)
    return false;
  if (IsProtectedFromDiscard(*Component)) {
    Desktop().ShowMessage("参照制約が設定されているため破棄できません");
    return false;
  }
  TDestructionScope Scope(*Component);
  const TDestroyingState State(*Component);
  Component->Free();
  return true;
}

void ClearReferencesTo(TComponent& Holder, const TComponent* Target) {
  const TObject* Value = Target;
  for (const TPropInfo* Prop : GetPropInfos(Holder.ClassType()))
    if (Prop->PropType->Kind() == TTypeKind::tkClass && Prop->IsWritable() &&
        GetObjectProp(&Holder, Prop) == Value)
      SetObjectProp(&Holder, Prop, nullptr);
}

} // namespace velmora
