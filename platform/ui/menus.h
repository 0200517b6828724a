#pragma once

// The popup menu and its items. Items are components owned by the form; their parent is the
// menu (or the item) whose record encloses them in the form file.

#include "platform/classes/component.h"

#include <vector>

namespace velmora {

class TMenuItem;

// What menus and items share: the item list.
class TMenu : public TComponent {
  VELMORA_CLASS(TMenu)
public:
  explicit TMenu(TComponent* Owner);
  ~TMenu() override;

  int Count() const { return static_cast<int>(FItems.size()); }
  // EListError "ﾘｽﾄのｲﾝﾃﾞｯｸｽが範囲を超えています (%d)" for an index outside the items.
  TMenuItem* Items(int Index) const;
  // Appends Item (taking it from the menu it was in).
  void Add(TMenuItem* Item);
  void Remove(TMenuItem* Item);

  // Hands out the items that Root owns.
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;

private:
  std::vector<TMenuItem*> FItems;
};

// A context menu: the screen shows its items when the user asks for the menu of a control
// whose PopupMenu it is, and calls Click() on the item chosen.
class TPopupMenu : public TMenu {
  VELMORA_CLASS(TPopupMenu)
public:
  explicit TPopupMenu(TComponent* Owner);
};

class TMenuItem : public TMenu {
  VELMORA_CLASS(TMenuItem)
public:
  explicit TMenuItem(TComponent* Owner);
  ~TMenuItem() override;

  // The menu or item that holds this item, or none.
  TMenu* Parent() const { return FParent; }
  bool HasParent() const override;
  TComponent* GetParentComponent() const override;
  void SetParentComponent(TComponent* Value) override;

  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& Value) { FCaption = Value; }
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value) { FEnabled = Value; }
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value) { FVisible = Value; }
  const TNotifyEvent& OnClick() const { return FOnClick; }
  void SetOnClick(const TNotifyEvent& Value) { FOnClick = Value; }

  // What choosing the item does: OnClick through the dispatcher; a disabled item does nothing.
  void Click();

private:
  friend class TMenu;
  TMenu* FParent = nullptr;
  std::string FCaption;
  bool FEnabled = true;
  bool FVisible = true;
  TNotifyEvent FOnClick;
};

} // namespace velmora
