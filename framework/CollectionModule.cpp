/*
 * Keeps a collection module's item class and the rules for what a reference does when its target
 * is destroyed. SetItemClass derives default rules from the published type information, and an
 * item's RuleFor later asks its owning module's GetRestrictionType for the property holding the
 * target. The item class has to be set before rules are written by name: SetPropName resolves
 * against it, and SetItemClass clears whatever rules were there.
 */
#include "framework/DataCmpo.h"

#include "framework/ModuleLookup.h"
#include "framework/ReferenceGuard.h"
#include "platform/classes/registry.h"
#include "platform/core/scope.h"
#include "platform/streaming/fixups.h"

#include <utility>

namespace velmora {

const TClassInfo& TRestriction::StaticClassInfo() {
  static const TClassInfo Info =
      TClassBuilder<TRestriction, TCollectionItem>("TRestriction")
          .Property("RestrictionType", &TRestriction::RestrictionType,
                    &TRestriction::SetRestrictionType)
          .Property("PropName", &TRestriction::PropName, &TRestriction::SetPropName)
          .Build();
  return Info;
}

TRestriction::TRestriction(TCollection* Collection) : TCollectionItem(Collection) {}

std::string TRestriction::PropName() const {
  return FPropInfo ? FPropInfo->Name : std::string();
}

void TRestriction::SetPropName(const std::string& Name) {
  TCollection* Rules = Collection();
  if (!Rules || !Rules->Is<TRestrictionCollection>())
    return;
  // With an item class set, a name it does not publish makes the rule unresolved; without one, the
  // previous FPropInfo stays.
  if (TClass ItemClass = static_cast<TRestrictionCollection*>(Rules)->Module()->ItemClass())
    FPropInfo = FindPropByName(ItemClass, Name);
}

void TRestriction::Assign(TPersistent* Source) {
  if (Source && Source->Is<TRestriction>()) {
    auto* Rule = static_cast<TRestriction*>(Source);
    FRestrictionType = Rule->RestrictionType();
    // The name is copied rather than the pointer, so that the rule resolves against the item class
    // of its own module, which may differ from the source's.
    SetPropName(Rule->PropName());
    return;
  }
  TCollectionItem::Assign(Source);
}

const TClassInfo& TRestrictionCollection::StaticClassInfo() {
  static const TClassInfo Info =
      TClassBuilder<TRestrictionCollection, TCollection>("TRestrictionCollection").Build();
  return Info;
}

TRestrictionCollection::TRestrictionCollection(TCollectionModule* Module)
    : TCollection(&TRestriction::StaticClassInfo()), FModule(Module) {}

TRestriction* TRestrictionCollection::Items(int Index) const {
  return static_cast<TRestriction*>(TCollection::Items(Index));
}

TRestriction* TRestrictionCollection::Add() {
  return static_cast<TRestriction*>(TCollection::Add());
}

const TClassInfo& TCollectionModule::StaticClassInfo() {
  static const TClassInfo Info =
      TClassBuilder<TCollectionModule, TDataComponent>("TCollectionModule")
          .Property("ItemClassName", &TCollectionModule::ItemClassName,
                    &TCollectionModule::SetItemClassName)
          .Property("RestrictionTypes", &TCollectionModule::RestrictionTypes,
                    &TCollectionModule::SetRestrictionTypes)
          .Build();
  return Info;
}

TCollectionModule::TCollectionModule(TComponent* Owner)
    : TDataComponent(Owner), FRestrictionTypes(std::make_unique<TRestrictionCollection>(this)) {
  // Any generated name was set in the base constructor, which does not reach the SetName override
  // here, so this call is what first files the module under it.
  EnterModuleList(this);
}

// Also reached without Destroy when a descendant's constructor fails.
TCollectionModule::~TCollectionModule() {
  // Destruction runs while FRestrictionTypes still exists, since items may ask for their rules
  // during it; the list then drops its plain pointer before the object is gone.
  DestroyUnlessFreed();
  LeaveModuleList(this);
}

void TCollectionModule::SetName(std::string NewName) {
  TDataComponent::SetName(std::move(NewName));
  ModuleRenamed(this);
}

void TCollectionModule::Destroy() {
  // The scope can refuse by raising, so it comes before the destroying state and the fixups are
  // touched.
  TDestructionScope Scope(*this);
  const TDestroyingState State(*this);
  RemoveFixupReferences(this);
  TDataComponent::Destroy();
}

void TCollectionModule::SetItemClass(TClass Class) {
  FItemClass = Class;
  FRestrictionTypes->Clear();
  if (!Class)
    return;
  const TClass DataComponentClass = &TDataComponent::StaticClassInfo();
  for (const TPropInfo* Prop : GetPropInfos(Class)) {
    if (Prop->PropType->Kind() != TTypeKind::tkClass)
      continue;
    TClass Declared = GetTypeData(Prop->PropType).ClassType;
    // The declared class decides, not the value held: a property declared as TComponent gets no
    // rule, so GetRestrictionType answers rtNone for it even when it holds a data component.
    if (Declared && Declared->InheritsFrom(DataComponentClass))
      FRestrictionTypes->Add()->SetPropInfo(Prop);
  }
}

TRestrictionType TCollectionModule::GetRestrictionType(const TPropInfo* Prop) const {
  // Rules match by the address of the property information, and the earliest match wins.
  for (int I = 0; I < FRestrictionTypes->Count(); ++I)
    if (FRestrictionTypes->Items(I)->PropInfo() == Prop)
      return FRestrictionTypes->Items(I)->RestrictionType();
  return TRestrictionType::rtNone;
}

bool TCollectionModule::AcceptsChildClass(TClass Class) const {
  const TClass Items = FItemClassBeforeRead ? FItemClassBeforeRead : FItemClass;
  return !Items || (Class && Class->InheritsFrom(Items));
}

void TCollectionModule::ReadState(TReader& Reader) {
  // Puts the earlier value back even when reading raises. A nested read keeps the class recorded
  // by the outer one.
  const TRestore<TClass> Restore(FItemClassBeforeRead);
  if (!FItemClassBeforeRead)
    FItemClassBeforeRead = FItemClass;
  TDataComponent::ReadState(Reader);
}

std::string TCollectionModule::ItemClassName() const {
  return FItemClass ? FItemClass->ClassName : std::string();
}

void TCollectionModule::SetItemClassName(const std::string& Name) {
  if (TClass Class = GetClass(Name))
    SetItemClass(Class);
}

void TCollectionModule::SetRestrictionTypes(TRestrictionCollection* Value) {
  // Copying the collection onto itself would first clear it.
  if (Value != FRestrictionTypes.get())
    FRestrictionTypes->Assign(Value);
}

const TPropInfo* FindPropByName(TClass Class, std::string_view Name) {
  if (!Class)
    return nullptr;
  for (const TPropInfo* Prop : GetPropInfos(Class))
    if (Prop->Name == Name)
      return Prop;
  return nullptr;
}

} // namespace velmora
