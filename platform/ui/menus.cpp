/*
 * Keeps a tree of menu entries through plain pointers in both directions: a menu lists its items,
 * and an item knows its parent. Add and Remove change both ends together, and the two destructors
 * cut whichever links are left, so menu and item may be destroyed in either order. An item is
 * itself a menu, which is how submenus nest.
 */
#include "platform/ui/menus.h"

#include "platform/classes/messages.h"
#include "platform/core/exceptions.h"
#include "platform/core/format.h"
#include "platform/ui/application.h"

#include <algorithm>

namespace velmora {

// TMenu

const TClassInfo& TMenu::StaticClassInfo() {
  static const TClassInfo Info = TClassBuilder<TMenu, TComponent>("TMenu").Build();
  return Info;
}

TMenu::TMenu(TComponent* Owner) : TComponent(Owner) {}

// The items are only unlinked, since their owner frees them. Calling Remove here would erase from
// the vector being walked.
TMenu::~TMenu() {
  for (TMenuItem* Item : FItems)
    Item->FParent = nullptr;
}

TMenuItem* TMenu::Items(int Index) const {
  if (Index < 0 || Index >= Count())
    throw EListError(Format(classes_messages::SListIndexError, {Index}));
  return FItems[static_cast<std::size_t>(Index)];
}

void TMenu::Add(TMenuItem* Item) {
  // Runs even when the item is already in this menu, so adding it again moves it to the end: A, B,
  // C becomes B, C, A.
  if (Item->FParent)
    Item->FParent->Remove(Item);
  FItems.push_back(Item);
  Item->FParent = this;
}

void TMenu::Remove(TMenuItem* Item) {
  if (Item->FParent != this)
    return;
  std::erase(FItems, Item);
  Item->FParent = nullptr;
}

void TMenu::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  for (TMenuItem* Item : FItems)
    if (Item->Owner() == Root)
      Proc(Item);
}

// TPopupMenu

const TClassInfo& TPopupMenu::StaticClassInfo() {
  static const TClassInfo Info = TClassBuilder<TPopupMenu, TMenu>("TPopupMenu").Build();
  return Info;
}

TPopupMenu::TPopupMenu(TComponent* Owner) : TMenu(Owner) {}

// TMenuItem

const TClassInfo& TMenuItem::StaticClassInfo() {
  using C = TMenuItem;
  static const TClassInfo Info =
      TClassBuilder<C, TMenu>("TMenuItem")
          .Property("Caption", &C::Caption, &C::SetCaption)
          .Property("Enabled", &C::Enabled, &C::SetEnabled, {.Default = 1})
          .Property("Visible", &C::Visible, &C::SetVisible, {.Default = 1})
          .Property("OnClick", &C::OnClick, &C::SetOnClick)
          .Build();
  return Info;
}

TMenuItem::TMenuItem(TComponent* Owner) : TMenu(Owner) {}

TMenuItem::~TMenuItem() {
  if (FParent)
    FParent->Remove(this);
}

bool TMenuItem::HasParent() const {
  return true;
}

TComponent* TMenuItem::GetParentComponent() const {
  return FParent;
}

// A null value, or a component that is no menu, detaches the item.
void TMenuItem::SetParentComponent(TComponent* Value) {
  if (Value && Value->Is<TMenu>())
    static_cast<TMenu*>(Value)->Add(this);
  else if (FParent)
    FParent->Remove(this);
}

void TMenuItem::Click() {
  if (FEnabled)
    DispatchEvent(FOnClick, this);
}

} // namespace velmora
