#pragma once

#include "platform/classes/filer.h"
#include "platform/classes/persistent.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

enum class TOperation { opInsert, opRemove };

enum class TComponentStateFlag : unsigned {
  csLoading = 1u << 0,
  csReading = 1u << 1,
  csWriting = 1u << 2,
  csDestroying = 1u << 3,
  csDesigning = 1u << 4,
};

using TGetChildProc = std::function<void(TComponent* Child)>;

// The platform component: an owner that owns, names, notifies and destroys its components.
// `new TFoo(Owner)` is owned by Owner at once: the insertion notice (Notification opInsert to the
// owner and on through its components) goes out from TComponent's constructor, while only the
// TComponent part of the new component exists.
class TComponent : public TPersistent {
  VELMORA_CLASS(TComponent)
public:
  // Owned by Owner at once, when given, with the insertion notice.
  explicit TComponent(TComponent* Owner);
  // Never throws. A component destroyed without Free (delete, a std::unique_ptr's default
  // deleter, the end of its scope) still sends its removal notices and frees what it owns; one
  // whose constructor failed is detached from its owner here.
  ~TComponent() override;

  TComponent* Owner() const { return FOwner; }
  int ComponentCount() const;
  // EListError "ﾘｽﾄのｲﾝﾃﾞｯｸｽが範囲を超えています (%d)" for an index outside the list.
  TComponent* Components(int Index) const;
  int ComponentIndex() const; // position in the owner's list, -1 without owner

  const std::string& Name() const { return FName; }
  // Empty, or a valid identifier unique among the owner's components ignoring case; other
  // names raise EComponentError.
  virtual void SetName(std::string NewName);
  std::int32_t Tag() const { return FTag; }
  void SetTag(std::int32_t Value) { FTag = Value; }

  bool HasState(TComponentStateFlag Flag) const { return FState & static_cast<unsigned>(Flag); }
  void SetDesigning(bool Value); // on this component and everything it owns
  // Loading: entered by the reader; Loaded() ends it.
  void Loading();
  virtual void Loaded();
  // Sets the destroying state on this component and, recursively, everything it owns.
  void Destroying();

  // After this, Other receives this component's removal notice, and this one Other's;
  // nothing is registered when both have the same owner.
  void FreeNotification(TComponent* Other);
  void RemoveFreeNotification(TComponent* Other);
  // The free-notification partners, in order of registration.
  const std::vector<TComponent*>& FreeNotifies() const;

  // The owned component of that name, ignoring case; none when absent. A hash lookup.
  TComponent* FindComponent(std::string_view Name) const;

  void InsertComponent(TComponent* Component); // with the insertion notice
  void RemoveComponent(TComponent* Component); // with the removal notice
  void DestroyComponents();                    // last first, each detached silently before

  // Streaming hooks: the children written inside this component's record, and the owner of
  // the children read inside it.
  virtual void GetChildren(const TGetChildProc& Proc, TComponent* Root);
  virtual TComponent* GetChildOwner();
  // Whether a stream may create a component of Class as this component's child; a record of
  // another class is a read error of that record alone.
  virtual bool AcceptsChildClass(TClass) const { return true; }
  virtual void ReadState(TReader& Reader);

  // The parent: the component whose record encloses this one in a stream, which need not be
  // its owner. Plain components have none; controls answer their parent control.
  virtual bool HasParent() const { return false; }
  virtual TComponent* GetParentComponent() const { return nullptr; }
  // Called by the reader before the component's properties are read.
  virtual void SetParentComponent(TComponent*) {}

  // Where a component without a parent sits on its form while the form is designed; stored as
  // the own values "Left" and "Top".
  std::int32_t DesignLeft() const { return FDesignLeft; }
  void SetDesignLeft(std::int32_t Value) { FDesignLeft = Value; }
  std::int32_t DesignTop() const { return FDesignTop; }
  void SetDesignTop(std::int32_t Value) { FDesignTop = Value; }
  void DefineProperties(TFiler& Filer) override;

  // Received for every component inserted into or removed from the owner (passed on to all
  // owned components) and for the removal of free-notification partners.
  virtual void Notification(TComponent* AComponent, TOperation Operation);

protected:
  // Removal notices to free-notification partners, destroying state, owned components
  // destroyed last first, detachment from the owner. A destruction that raises leaves the
  // component and what it still owns without the destroying state it set.
  void Destroy() override;
  // The first step of the destructor of every class that overrides Destroy: a component
  // destroyed without Free runs Destroy here, as far as that class, so that no notice is
  // skipped. Nothing can refuse at this point; what a raising step left is released silently.
  void DestroyUnlessFreed() noexcept;
  // Whether this component wants insertion notices passed on to it; data components decline,
  // which keeps a module of many items from turning every insertion into a broadcast. Set it
  // in the constructor: an owner stops passing insertion notices on once it reads false.
  bool FWantsInsertNotices = true;

private:
  // What only an owner needs (component.cpp), made on its first component and kept while it
  // lives, so a notice loop never sees it go.
  struct TOwnedComponents;

  // Attaching and detaching without notices.
  void Insert(TComponent* Component);
  void Remove(TComponent* Component);
  // Detaching that leaves the name index alone.
  void Detach(TComponent* Component);
  // A published field of this component's class that holds Component lets go of it.
  void ClearField(TComponent* Component) noexcept;
  // Indexes Component under its name; a name taken meanwhile is given up, not indexed twice.
  void IndexName(TComponent* Component);
  // Before all owned components go: clearing the index once is far cheaper than erasing every
  // name from it.
  void DropNameIndex();
  // Moves Component's entry in the index to NewName, refusing a name another one holds.
  void Rename(TComponent* Component, std::string&& NewName);
  void AddToFreeNotifications(TComponent* Other);
  void RemoveFromFreeNotifications(TComponent* Other);
  void EraseAt(std::vector<TComponent*>& List, std::size_t Index);
  // Passes a notice on to the owned components: an insertion to those that want it, a removal
  // to all but the removed component itself.
  void PassOn(TComponent* AComponent, TOperation Operation);
  // The destructor's cleanup: leaves partners, owned components and owner without notices.
  void ReleaseSilently() noexcept;
  // Takes the destroying state back from this component and everything it owns.
  void CancelDestroying() noexcept;
  friend class TDestroyingState;

  TComponent* FOwner = nullptr;
  std::string FName;
  std::unique_ptr<TOwnedComponents> FOwned; // none until the first component is inserted
  // Few components ever have a partner; the list exists only for those that do.
  std::unique_ptr<std::vector<TComponent*>> FFreeNotifies;
  std::int32_t FTag = 0;
  unsigned FState = 0;
  std::int32_t FDesignLeft = 0;
  std::int32_t FDesignTop = 0;
};

// Sets the destroying state on a component and what it owns for one attempt to destroy it; an
// attempt that ends by an exception takes the state back, unless the component had it before.
class TDestroyingState {
public:
  explicit TDestroyingState(TComponent& Component);
  ~TDestroyingState();
  TDestroyingState(const TDestroyingState&) = delete;
  TDestroyingState& operator=(const TDestroyingState&) = delete;

private:
  TComponent& FComponent;
  bool FHadIt;
  int FUncaught;
};

} // namespace velmora
