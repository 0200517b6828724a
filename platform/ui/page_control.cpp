/*
 * Turns parenthood into pages: a sheet that gets a page control as parent is appended to its page
 * list, and one that leaves is taken out. The active page is kept as a pointer into that list, so
 * insertion and removal also decide which page is in front. The peer hears of each change of the
 * active page, while OnChange is dispatched only for the user's choice.
 */
#include "platform/ui/page_control.h"

#include "platform/classes/messages.h"
#include "platform/core/format.h"
#include "platform/ui/application.h"
#include "platform/ui/menus.h"
#include "platform/ui/ui_messages.h"

#include <algorithm>

namespace velmora {

// TTabSheet

const TClassInfo& TTabSheet::StaticClassInfo() {
  using C = TTabSheet;
  static const TClassInfo Info =
      TClassBuilder<C, TWinControl>("TTabSheet")
          .Property("Caption", &C::Caption, &C::SetCaption)
          .Property("Enabled", &C::Enabled, &C::SetEnabled, {.Default = 1})
          .Property("Font", &C::Font, &C::SetFont)
          .Property("PopupMenu", &C::PopupMenu, &C::SetPopupMenu)
          .Property("Visible", &C::Visible, &C::SetVisible, {.Default = 1})
          .Property("OnEnter", &C::OnEnter, &C::SetOnEnter)
          .Property("OnExit", &C::OnExit, &C::SetOnExit)
          .Build();
  return Info;
}

TTabSheet::TTabSheet(TComponent* Owner) : TWinControl(Owner) {}

// A sheet may sit in some other kind of parent, which counts as having no page control.
TPageControl* TTabSheet::PageControl() const {
  TWinControl* Holder = Parent();
  return Holder && Holder->Is<TPageControl>() ? static_cast<TPageControl*>(Holder) : nullptr;
}

void TTabSheet::SetPageControl(TPageControl* Value) {
  SetParent(Value);
}

// Also -1 when the parent is a page control that has already dropped the sheet from its list, as
// happens while the sheet is being freed.
int TTabSheet::PageIndex() const {
  const TPageControl* Pages = PageControl();
  if (!Pages)
    return -1;
  const auto& List = Pages->FPages;
  const auto Found = std::find(List.begin(), List.end(), this);
  return Found == List.end() ? -1 : static_cast<int>(Found - List.begin());
}

// TPageControl

const TClassInfo& TPageControl::StaticClassInfo() {
  using C = TPageControl;
  static const TClassInfo Info =
      TClassBuilder<C, TWinControl>("TPageControl")
          .Property("Align", &C::Align, &C::SetAlign, {.Default = 0})
          .Property("ActivePage", &C::ActivePage, &C::SetActivePage)
          .Property("Enabled", &C::Enabled, &C::SetEnabled, {.Default = 1})
          .Property("Font", &C::Font, &C::SetFont)
          .Property("PopupMenu", &C::PopupMenu, &C::SetPopupMenu)
          .Property("TabOrder", &C::TabOrder, &C::SetTabOrder)
          .Property("Visible", &C::Visible, &C::SetVisible, {.Default = 1})
          .Property("OnChange", &C::OnChange, &C::SetOnChange)
          .Property("OnEnter", &C::OnEnter, &C::SetOnEnter)
          .Property("OnExit", &C::OnExit, &C::SetOnExit)
          .Build();
  return Info;
}

TPageControl::TPageControl(TComponent* Owner) : TWinControl(Owner) {}

TTabSheet* TPageControl::Pages(int Index) const {
  if (Index < 0 || Index >= PageCount())
    throw EListError(Format(classes_messages::SListIndexError, {Index}));
  return FPages[static_cast<std::size_t>(Index)];
}

// Null is accepted and leaves no page in front. The field is set before the notice because the
// peer reads the new page from the control.
void TPageControl::SetActivePage(TTabSheet* Value) {
  if (Value == FActivePage)
    return;
  if (Value && Value->PageControl() != this)
    throw EListError(ui_messages::SNotAPage);
  FActivePage = Value;
  NotifyPeer(TPeerChange::ActivePage);
}

int TPageControl::ActivePageIndex() const {
  return FActivePage ? FActivePage->PageIndex() : -1;
}

// Any negative index clears the active page; one past the end raises EListError in Pages.
void TPageControl::SetActivePageIndex(int Value) {
  SetActivePage(Value < 0 ? nullptr : Pages(Value));
}

// OnChange is dispatched even when the page was already in front. A bad index raises first, so the
// handler does not run.
void TPageControl::UserSelectPage(int Index) {
  SetActivePageIndex(Index);
  DispatchEvent(FOnChange, this);
}

void TPageControl::ControlInserted(TControl* Control) {
  if (Control->Is<TTabSheet>())
    InsertPage(static_cast<TTabSheet*>(Control));
}

void TPageControl::ControlRemoved(TControl* Control) {
  if (Control->Is<TTabSheet>())
    RemovePage(static_cast<TTabSheet*>(Control));
}

void TPageControl::InsertPage(TTabSheet* Page) {
  FPages.push_back(Page);
  // Also true when the active page was cleared with pages present: the next sheet added then comes
  // to the front.
  if (!FActivePage) {
    FActivePage = Page;
    NotifyPeer(TPeerChange::ActivePage);
  }
}

// May be called twice for one sheet, from Notification and again from ControlRemoved; the second
// call finds nothing and returns.
void TPageControl::RemovePage(TTabSheet* Page) {
  const auto Found = std::find(FPages.begin(), FPages.end(), Page);
  if (Found == FPages.end())
    return;
  // Taken before the erase, which invalidates Found. With A, B, C and B active, removing B gives
  // index 1 and brings C to the front; with C active, index 2 is capped to 1 and B comes forward.
  const auto Index = Found - FPages.begin();
  FPages.erase(Found);
  if (FActivePage != Page)
    return;
  // The page that takes the removed one's place comes to the front, else the one before it.
  if (FPages.empty())
    FActivePage = nullptr;
  else
    FActivePage = FPages[static_cast<std::size_t>(
        std::min<std::ptrdiff_t>(Index, static_cast<std::ptrdiff_t>(FPages.size()) - 1))];
  NotifyPeer(TPeerChange::ActivePage);
}

// An opRemove for a sheet that is not being destroyed changes no pages, as the sheet may still
// have this parent. A sheet of another page control is not found by RemovePage and is ignored.
void TPageControl::Notification(TComponent* AComponent, TOperation Operation) {
  TWinControl::Notification(AComponent, Operation);
  // A page being freed leaves the pages before its own destruction takes it from the parent.
  if (Operation == TOperation::opRemove && AComponent && AComponent->Is<TTabSheet>() &&
      AComponent->HasState(TComponentStateFlag::csDestroying))
    RemovePage(static_cast<TTabSheet*>(AComponent));
}

} // namespace velmora
