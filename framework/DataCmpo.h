#pragma once

// The data component framework: persistent components with generated names, reference
// tracking with referential rules, guarded deletion, and collection modules found by name.

#include "framework/ShortPtrList.h"
#include "platform/classes/collection.h"
#include "platform/classes/component.h"
#include "platform/classes/lookup.h"
#include "platform/classes/typinfo.h"
#include "platform/core/exceptions.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// "参照制約エラー": a removal notice met a reference whose rule is rtDenyDelete.
class EReferenceConstraintError : public Exception {
public:
  EReferenceConstraintError() : Exception("参照制約エラー") {}
};

// The same refusal found before a destruction began: nothing was changed.
class EDestructionRefused : public EReferenceConstraintError {};

// The rule for a reference property, stored by name.
enum class TRestrictionType : std::uint8_t { rtNone = 0, rtCascadeDelete = 1, rtDenyDelete = 2 };

template <> struct TTypeInfoOf<TRestrictionType> { static const TTypeInfo* Get(); };

class TDataComponent : public TComponent {
  VELMORA_CLASS(TDataComponent)
public:
  // Gives the component a generated name ("N" and the 32 digits of a new GUID) unless its owner
  // is being loaded; raises Exception "Connot Create GUID" when no GUID can be made.
  explicit TDataComponent(TComponent* Owner);
  ~TDataComponent() override;

  // Destroys Component unless a deny-delete referrer protects it or something it owns; a
  // refusal is shown as "参照制約が設定されているため破棄できません" and changes nothing.
  // None is allowed and does nothing.
  static void Discard(TDataComponent* Component);

  // The owned component at Index, which must be a data component (EListError, EInvalidCast).
  TDataComponent* GetDataComponent(int Index) const;
  // The first published class-typed property whose value is C; none when there is none.
  const TPropInfo* FindReferenceProp(TComponent* C);

  // The reader's error handler while this component is read: warns (unless
  // SilentReaderErrors), to the gathering reader-warning scope when there is one, and always
  // marks the error handled.
  virtual void ReaderError(TReader& Reader, const std::string& Message, bool& Handled);
  virtual TRestrictionType GetRestriction(TComponent* C);
  // Registers that this component now refers to C (the property already holds C).
  virtual void AddReference(TComponent* C);
  // Withdraws this component from the Referrers of every component it registered with, the
  // ones a moved reference left behind included; owner and rules are not needed for it.
  virtual void RemoveReferences();

  // On the removal of a destroyed component this one refers to, applies the rule of the first
  // property holding it: rtNone clears every property holding it, rtCascadeDelete discards this
  // component (and clears when that is refused), rtDenyDelete raises "参照制約エラー" unless a
  // checked destruction is under way, which cannot stop half-way and clears instead.
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void ReadState(TReader& Reader) override;
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
  TComponent* GetChildOwner() override;

  // The components that registered a deny-delete reference to this one, in order of
  // registration; empty until the first registration and again once all have gone.
  std::vector<TDataComponent*> Referrers() const { return FReferrers.Entries(); }
  bool HasReferrer(const TDataComponent* Referrer) const { return FReferrers.Contains(Referrer); }

protected:
  // Clears the properties of the remaining referrers that still hold this component, withdraws
  // from what it refers to, then the platform's destruction. Raises "参照制約エラー" before
  // anything changes when a removal notice would meet an unregistered deny-delete reference.
  void Destroy() override;
  // TComponent's, with every referrer's rule giving way: nothing can refuse a destructor.
  void DestroyUnlessFreed() noexcept;

private:
  friend void AddReferrer(TDataComponent* Target, TDataComponent* Referrer);
  friend void RemoveReferrer(TDataComponent* Target, TDataComponent* Referrer);
  TRestrictionType RuleFor(const TPropInfo* Prop) const;
  void ReleaseReferrers();

  // A book is referred to by its one lending record at most, a visitor by a few.
  TShortPtrList<TDataComponent, 1> FReferrers;
  // The components in whose Referrers this one stands, stale entries included, so that it can
  // withdraw from all of them wherever it is when it is destroyed.
  TShortPtrList<TDataComponent, 2> FReferenceTargets;
};

void AddReferrer(TDataComponent* Target, TDataComponent* Referrer);
void RemoveReferrer(TDataComponent* Target, TDataComponent* Referrer);

class TCollectionModule;
class TRestrictionCollection;

// One rule: a property of the module's item class and what happens when its target goes away.
class TRestriction : public TCollectionItem {
  VELMORA_CLASS(TRestriction)
public:
  explicit TRestriction(TCollection* Collection); // starts as rtDenyDelete, unresolved

  TRestrictionType RestrictionType() const { return FRestrictionType; }
  void SetRestrictionType(TRestrictionType Value) { FRestrictionType = Value; }
  const TPropInfo* PropInfo() const { return FPropInfo; }
  void SetPropInfo(const TPropInfo* Value) { FPropInfo = Value; }
  // The property's name, or empty while unresolved; writing resolves the name against the
  // module's item class (ignored while the module has none).
  std::string PropName() const;
  void SetPropName(const std::string& Name);

  void Assign(TPersistent* Source) override;

private:
  TRestrictionType FRestrictionType = TRestrictionType::rtDenyDelete;
  const TPropInfo* FPropInfo = nullptr;
};

class TRestrictionCollection : public TCollection {
  VELMORA_CLASS(TRestrictionCollection)
public:
  explicit TRestrictionCollection(TCollectionModule* Module);
  TCollectionModule* Module() const { return FModule; }
  TRestriction* Items(int Index) const;
  TRestriction* Add();

private:
  TCollectionModule* FModule;
};

// A data component that owns a set of like data components and carries the rules for their
// reference properties. Every live module is in ModuleList and answers FindModule.
class TCollectionModule : public TDataComponent {
  VELMORA_CLASS(TCollectionModule)
public:
  explicit TCollectionModule(TComponent* Owner);
  ~TCollectionModule() override;

  // Renames as the platform does; FindModule knows the module by its new name at once.
  void SetName(std::string NewName) override;

  TClass ItemClass() const { return FItemClass; }
  // Sets the item class and rebuilds the default rules: rtDenyDelete for every published
  // property whose declared class is TDataComponent or a descendant.
  void SetItemClass(TClass Class);
  TRestrictionType GetRestrictionType(const TPropInfo* Prop) const;

  std::string ItemClassName() const;
  void SetItemClassName(const std::string& Name); // unregistered names are ignored
  TRestrictionCollection* RestrictionTypes() const { return FRestrictionTypes.get(); }
  void SetRestrictionTypes(TRestrictionCollection* Value);

  // A stream creates only items of the item class (descendants included) under the module; the
  // item class the module had when its read began counts, whatever ItemClassName the stream
  // stores. A module without an item class takes any child.
  bool AcceptsChildClass(TClass Class) const override;
  void ReadState(TReader& Reader) override;

protected:
  void Destroy() override;

private:
  TClass FItemClass = nullptr;
  TClass FItemClassBeforeRead = nullptr; // while the module is read
  std::unique_ptr<TRestrictionCollection> FRestrictionTypes;
};

// The first published property of Class whose name equals Name exactly; none when Class is
// none or has no such property.
const TPropInfo* FindPropByName(TClass Class, std::string_view Name);

// Every live collection module, in order of creation; empty outside start-up and shut-down.
const std::vector<TCollectionModule*>& ModuleList();
// The global component lookup that FindModule replaced; none outside start-up and shut-down.
TFindGlobalComponent PreviousLookup();
// The first module in ModuleList whose Name equals Name ignoring ASCII case; otherwise the
// previous lookup's answer. Found through an index of the modules by name.
TComponent* FindModule(std::string_view Name);

// The switch that silences ReaderError; false at start-up.
extern bool SilentReaderErrors;

// Unit start-up: an empty ModuleList, FindModule installed as the global component lookup in
// front of the one in place (kept as PreviousLookup); a second start-up only resets
// SilentReaderErrors. Shut-down puts the previous lookup back, then releases ModuleList.
void InitializeDataCmpo();
void FinalizeDataCmpo();

} // namespace velmora
