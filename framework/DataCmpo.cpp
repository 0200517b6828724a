#include "framework/DataCmpo.h"

#include "framework/ReaderWarnings.h"
#include "framework/ReferenceGuard.h"
#include "platform/core/desktop.h"
#include "platform/core/exceptions.h"
#include "platform/core/guid.h"
#include "platform/core/scope.h"

#include <optional>
#include <utility>

namespace velmora {

bool SilentReaderErrors = false;

const TTypeInfo* TTypeInfoOf<TRestrictionType>::Get() {
  static const TTypeInfo Info =
      TTypeInfo::Enumeration("TRestrictionType", {"rtNone", "rtCascadeDelete", "rtDenyDelete"});
  return &Info;
}

const TClassInfo& TDataComponent::StaticClassInfo() {
  static const TClassInfo Info =
      TClassBuilder<TDataComponent, TComponent>("TDataComponent").Build();
  return Info;
}

namespace {

// "N" and the 32 digits of a new GUID's text form, braces and hyphens dropped.
std::string GeneratedName() {
  std::optional<TGUID> Guid = CreateGUID();
  if (!Guid)
    throw Exception("Connot Create GUID");
  std::string Name = "N";
  for (char Digit : GUIDToString(*Guid))
    if (Digit != '{' && Digit != '}' && Digit != '-')
      Name += Digit;
  return Name;
}

} // namespace

TDataComponent::TDataComponent(TComponent* Owner) : TComponent(Owner) {
  FWantsInsertNotices = false;
  if (Owner && Owner->HasState(TComponentStateFlag::csLoading))
    return;
  SetName(GeneratedName());
}

void TDataComponent::Discard(TDataComponent* Component) {
  DiscardComponent(Component);
}

TDataComponent* TDataComponent::GetDataComponent(int Index) const {
  return As<TDataComponent>(Components(Index));
}

const TPropInfo* TDataComponent::FindReferenceProp(TComponent* C) {
  const TObject* Target = C;
  for (const TPropInfo* Prop : GetPropInfos(ClassType()))
    if (Prop->PropType->Kind() == TTypeKind::tkClass && GetObjectProp(this, Prop) == Target)
      return Prop;
  return nullptr;
}

void TDataComponent::ReaderError(TReader&, const std::string& Message, bool& Handled) {
  Handled = true;
  if (SilentReaderErrors)
    return;
  if (const TReaderWarningSink* Sink = CurrentReaderWarningSink()) {
    (*Sink)(Message);
    return;
  }
  Desktop().MessageBeep(TBeepKind::Exclamation);
  Desktop().MessageDlg(ShownStoredText(Message), TMsgDlgType::mtWarning, {TMsgDlgBtn::mbOK});
}

// The owner's rule for Prop. A component without an owner (the library root) has no rules, so
// its references are treated as rtNone.
TRestrictionType TDataComponent::RuleFor(const TPropInfo* Prop) const {
  if (!Owner())
    return TRestrictionType::rtNone;
  return As<TCollectionModule>(Owner())->GetRestrictionType(Prop);
}

TRestrictionType TDataComponent::GetRestriction(TComponent* C) {
  const TPropInfo* Prop = FindReferenceProp(C);
  return Prop ? RuleFor(Prop) : TRestrictionType::rtNone;
}

void TDataComponent::AddReference(TComponent* C) {
  if (GetRestriction(C) == TRestrictionType::rtDenyDelete)
    AddReferrer(As<TDataComponent>(C), this);
  else
    C->FreeNotification(this);
}

void TDataComponent::RemoveReferences() {
  while (!FReferenceTargets.Empty())
    RemoveReferrer(FReferenceTargets.Back(), this);
}

void TDataComponent::Notification(TComponent* AComponent, TOperation Operation) {
  if (Operation == TOperation::opRemove &&
      AComponent->HasState(TComponentStateFlag::csDestroying)) {
    if (const TPropInfo* Prop = FindReferenceProp(AComponent)) {
      if (HasState(TComponentStateFlag::csDestroying)) {
        // This component goes too; it only has to let go of the other one.
        ClearReferencesTo(*this, AComponent);
      } else {
        switch (RuleFor(Prop)) {
        case TRestrictionType::rtNone:
          ClearReferencesTo(*this, AComponent);
          break;
        case TRestrictionType::rtCascadeDelete:
          if (DiscardComponent(this))
            return;
          // Refused: this component stays, so it must not keep the destroyed one.
          ClearReferencesTo(*this, AComponent);
          break;
        case TRestrictionType::rtDenyDelete:
          // A checked destruction cannot be stopped half-way; its check has already refused
          // every deny-delete reference it could foresee.
          if (!TDestructionScope::InProgress())
            throw EReferenceConstraintError();
          ClearReferencesTo(*this, AComponent);
          break;
        }
      }
    }
  }
  TComponent::Notification(AComponent, Operation);
}

void TDataComponent::ReadState(TReader& Reader) {
  const TScopeExit RestoreHandler(
      [&Reader, Saved = Reader.OnError()]() mutable { Reader.SetOnError(std::move(Saved)); });
  Reader.SetOnError([this](TReader& R, const std::string& Message, bool& Handled) {
    ReaderError(R, Message, Handled);
  });
  TComponent::ReadState(Reader);
}

void TDataComponent::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  TComponent::GetChildren(Proc, Root);
  for (int I = 0; I < ComponentCount(); ++I)
    Proc(Components(I));
}

TComponent* TDataComponent::GetChildOwner() {
  return this;
}

TDataComponent::~TDataComponent() {
  DestroyUnlessFreed();
}

void TDataComponent::DestroyUnlessFreed() noexcept {
  // The component goes whatever its referrers' rules say: they let go of it instead.
  const TDestructionScope Scope(TDestructionScope::Unrefusable);
  TComponent::DestroyUnlessFreed();
}

void TDataComponent::Destroy() {
  TDestructionScope Scope(*this);
  const TDestroyingState State(*this);
  ReleaseReferrers();
  RemoveReferences();
  TComponent::Destroy();
  // Whatever registered itself while the destruction ran.
  ReleaseReferrers();
}

// Every referrer still holding this component lets go of it through its setters; the list goes.
void TDataComponent::ReleaseReferrers() {
  while (!FReferrers.Empty()) {
    const TShortPtrList<TDataComponent, 1> Referrers = std::exchange(FReferrers, {});
    Referrers.ForEach([this](TDataComponent* Referrer) {
      Referrer->FReferenceTargets.Erase(this);
      ClearReferencesTo(*Referrer, this);
    });
  }
}

void AddReferrer(TDataComponent* Target, TDataComponent* Referrer) {
  Target->FReferrers.AppendOnce(Referrer);
  Referrer->FReferenceTargets.AppendOnce(Target);
}

void RemoveReferrer(TDataComponent* Target, TDataComponent* Referrer) {
  Referrer->FReferenceTargets.Erase(Target);
  Target->FReferrers.Erase(Referrer);
}

} // namespace velmora
