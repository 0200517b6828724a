/*
 * Keeps the state, parent links, layout, tab order and inherited fonts of controls. Setters such
 * as SetAlign and SetVisible return early on an unchanged value, store a new one, tell the peer
 * and have the parent place its aligned children again. SetParent works through RemoveControl and
 * InsertControl, which keep a child's FParent and its parent's two lists in step. A control that
 * is loading asks for no realignment; Loaded sorts the tab list and aligns the children at the
 * end.
 */
#include "platform/ui/control.h"

#include "platform/classes/messages.h"
#include "platform/core/format.h"
#include "platform/ui/application.h"
#include "platform/ui/form.h"
#include "platform/ui/menus.h"
#include "platform/ui/ui_messages.h"

#include <algorithm>

namespace velmora {

const TTypeInfo* TTypeInfoOf<TAlign>::Get() {
  // The list holds names alone, so their order must follow the enum: alTop is value 1 and stands
  // second.
  static const TTypeInfo Info = TTypeInfo::Enumeration(
      "TAlign", {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient"});
  return &Info;
}

const TClassInfo& TControl::StaticClassInfo() {
  static const TClassInfo Info = TClassBuilder<TControl, TComponent>("TControl")
                                     .Property("Left", &TControl::Left, &TControl::SetLeft)
                                     .Property("Top", &TControl::Top, &TControl::SetTop)
                                     .Property("Width", &TControl::Width, &TControl::SetWidth)
                                     .Property("Height", &TControl::Height, &TControl::SetHeight)
                                     .Build();
  return Info;
}

TControl::TControl(TComponent* Owner) : TComponent(Owner), FFont(std::make_unique<TFont>()) {
  FFont->SetOnChange([this] { FontChanged(); });
}

TControl::~TControl() {
  if (FPeer) {
    // The pointer is cleared before the call, so nothing the peer sets off in ControlDestroyed
    // reaches it again through NotifyPeer.
    TControlPeer* Peer = FPeer;
    FPeer = nullptr;
    Peer->ControlDestroyed();
  }
  if (FParent)
    FParent->RemoveControl(this);
}

void TControl::SetParent(TWinControl* Value) {
  if (Value == FParent)
    return;
  // Checked before anything changes: a control placed inside itself or its own descendant would
  // close a loop of parents, and upward walks such as Showing would not end.
  for (TWinControl* Up = Value; Up; Up = Up->Parent())
    if (Up == this)
      throw EInvalidOperation(ui_messages::SControlParentItself);
  if (FParent)
    FParent->RemoveControl(this);
  if (Value)
    Value->InsertControl(this);
}

bool TControl::HasParent() const {
  return true;
}

TComponent* TControl::GetParentComponent() const {
  return FParent;
}

void TControl::SetParentComponent(TComponent* Value) {
  SetParent(Value && Value->Is<TWinControl>() ? static_cast<TWinControl*>(Value) : nullptr);
}

TCustomForm* TControl::GetParentForm() const {
  const TControl* Control = this;
  while (Control->FParent)
    Control = Control->FParent;
  if (!Control->Is<TCustomForm>())
    return nullptr;
  return const_cast<TCustomForm*>(static_cast<const TCustomForm*>(Control));
}

void TControl::SetBounds(std::int32_t ALeft, std::int32_t ATop, std::int32_t AWidth,
                         std::int32_t AHeight) {
  if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight)
    return;
  // For an aligned control these bounds are only a request, as the parent lays out again: a
  // visible top-aligned child keeps a new height but gets its left, top and width back from the
  // layout.
  SetAlignedBounds(ALeft, ATop, AWidth, AHeight);
  if (FParent && FAlign != TAlign::alNone && !Loading())
    FParent->AlignControls();
}

// Leaves the parent alone because AlignControls itself calls this; going through SetBounds there
// would start the layout again from within.
void TControl::SetAlignedBounds(std::int32_t ALeft, std::int32_t ATop, std::int32_t AWidth,
                                std::int32_t AHeight) {
  if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight)
    return;
  FLeft = ALeft;
  FTop = ATop;
  FWidth = AWidth;
  FHeight = AHeight;
  NotifyPeer(TPeerChange::Bounds);
}

void TControl::SetAlign(TAlign Value) {
  if (Value == FAlign)
    return;
  FAlign = Value;
  NotifyPeer(TPeerChange::Settings);
  // Done for alNone too: the control keeps its present bounds, and its aligned siblings take the
  // room it gave up.
  if (FParent && !Loading())
    FParent->AlignControls();
}

void TControl::SetVisible(bool Value) {
  if (Value == FVisible)
    return;
  FVisible = Value;
  NotifyPeer(TPeerChange::Visible);
  if (FParent && FAlign != TAlign::alNone && !Loading())
    FParent->AlignControls();
}

bool TControl::Showing() const {
  for (const TControl* Control = this; Control; Control = Control->FParent)
    if (!Control->FVisible)
      return false;
  return true;
}

void TControl::SetEnabled(bool Value) {
  if (Value == FEnabled)
    return;
  FEnabled = Value;
  NotifyPeer(TPeerChange::Enabled);
}

const TFont& TControl::ShownFont() const {
  for (const TControl* Control = this; Control; Control = Control->FParent)
    if (!Control->FFont->IsEmpty())
      return *Control->FFont;
  // No font is set anywhere up the chain, so the caller gets the control's own empty one.
  return *FFont;
}

void TControl::FontChanged() {
  NotifyPeer(TPeerChange::Font);
  if (!Is<TWinControl>())
    return;
  const auto* Self = static_cast<const TWinControl*>(this);
  // A child with a font of its own shows no change, and neither do the controls that inherit from
  // it, so the descent stops there.
  for (TControl* Child : Self->FControls)
    if (Child->FFont->IsEmpty())
      Child->FontChanged();
}

void TControl::SetText(const std::string& Value) {
  std::string Held = HeldText(Value);
  if (Held == FText) {
    // The screen may still show the text as it was given rather than as it is held.
    if (Value != Held)
      NotifyPeer(TPeerChange::Text);
    return;
  }
  FText = std::move(Held);
  NotifyPeer(TPeerChange::Text);
  TextChanged();
}

void TControl::SetPopupMenu(TPopupMenu* Value) {
  if (Value == FPopupMenu)
    return;
  if (FPopupMenu)
    FPopupMenu->RemoveFreeNotification(this);
  FPopupMenu = Value;
  if (Value)
    Value->FreeNotification(this);
  NotifyPeer(TPeerChange::Settings);
}

void TControl::Click() {
  DispatchEvent(FOnClick, this);
}

void TControl::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == TOperation::opRemove && AComponent == FPopupMenu)
    FPopupMenu = nullptr;
}

// TWinControl

const TClassInfo& TWinControl::StaticClassInfo() {
  static const TClassInfo Info = TClassBuilder<TWinControl, TControl>("TWinControl").Build();
  return Info;
}

TWinControl::TWinControl(TComponent* Owner) : TControl(Owner) {}

TWinControl::~TWinControl() {
  // Children that outlive their parent (a failed construction, a destructor without Free)
  // are left without one.
  for (TControl* Child : FControls)
    Child->FParent = nullptr;
}

void TWinControl::Destroy() {
  // Each freed child leaves FControls through RemoveControl in its destructor, which is what lets
  // the loop end.
  while (!FControls.empty())
    FControls.back()->Free();
  TControl::Destroy();
}

TControl* TWinControl::Controls(int Index) const {
  if (Index < 0 || Index >= ControlCount())
    throw EListError(Format(classes_messages::SListIndexError, {Index}));
  return FControls[static_cast<std::size_t>(Index)];
}

void TWinControl::InsertControl(TControl* Control) {
  // List and FParent are set first, so that ControlInserted, the peer and the font walk find the
  // child in place. A child without a font of its own now shows this parent's, hence the
  // FontChanged call.
  FControls.push_back(Control);
  Control->FParent = this;
  if (Control->Is<TWinControl>())
    FTabList.push_back(static_cast<TWinControl*>(Control));
  ControlInserted(Control);
  NotifyPeer(TPeerChange::Children);
  if (Control->FFont->IsEmpty())
    Control->FontChanged();
  if (!Loading())
    AlignControls();
}

void TWinControl::RemoveControl(TControl* Control) {
  // The form drops its active control if that is the leaving one or stands inside it. A parent
  // being destroyed skips the layout below, since its remaining children are going too.
  if (TCustomForm* Form = GetParentForm())
    Form->ControlLeaving(Control);
  std::erase(FControls, Control);
  std::erase(FTabList, Control);
  Control->FParent = nullptr;
  ControlRemoved(Control);
  NotifyPeer(TPeerChange::Children);
  if (!Loading() && !HasState(TComponentStateFlag::csDestroying))
    AlignControls();
}

std::int32_t TWinControl::TabOrder() const {
  if (Loading() && FStoredTabOrder >= 0)
    return FStoredTabOrder;
  if (!Parent())
    return -1;
  const auto& List = Parent()->FTabList;
  return static_cast<std::int32_t>(std::find(List.begin(), List.end(), this) - List.begin());
}

void TWinControl::SetTabOrder(std::int32_t Value) {
  if (Loading()) {
    FStoredTabOrder = Value;
    return;
  }
  if (!Parent())
    return;
  auto& List = Parent()->FTabList;
  std::erase(List, this);
  // Clamped to the size after the removal: in a list of three, 9 becomes 2, the last place, and -1
  // becomes 0.
  const auto Place = static_cast<std::size_t>(
      std::clamp<std::int32_t>(Value, 0, static_cast<std::int32_t>(List.size())));
  List.insert(List.begin() + static_cast<std::ptrdiff_t>(Place), this);
  Parent()->NotifyPeer(TPeerChange::TabOrder);
}

void TWinControl::SortTabList() {
  // Controls without a stored place keep theirs after the ones that have one.
  auto Key = [](const TWinControl* Control) {
    // Stored places 2, none and 0 sort as 0, 2, none. The stable sort keeps equal places in their
    // earlier order. The stored places are cleared afterwards, as the list itself now holds the
    // order.
    return Control->FStoredTabOrder < 0 ? INT32_MAX : Control->FStoredTabOrder;
  };
  std::stable_sort(FTabList.begin(), FTabList.end(),
                   [&](const TWinControl* A, const TWinControl* B) { return Key(A) < Key(B); });
  for (TWinControl* Control : FTabList)
    Control->FStoredTabOrder = -1;
}

bool TWinControl::Focused() const {
  const TCustomForm* Form = GetParentForm();
  return Form && Form->ActiveControl() == this;
}

bool TWinControl::CanFocus() const {
  for (const TControl* Control = this; Control; Control = Control->Parent()) {
    // The form's own visibility is not asked, so a control can take the focus while its form is
    // still hidden. A chain that ends without a form answers false.
    if (Control->Is<TCustomForm>())
      return Control->Enabled();
    if (!Control->Visible() || !Control->Enabled())
      return false;
  }
  return false;
}

void TWinControl::SetFocus() {
  TCustomForm* Form = GetParentForm();
  if (!Form || Form == this)
    return;
  if (!CanFocus())
    throw EInvalidOperation(ui_messages::SCannotFocus);
  Form->FocusControl(this);
}

void TWinControl::DoEnter() {
  DispatchEvent(FOnEnter, this);
}

void TWinControl::DoExit() {
  DispatchEvent(FOnExit, this);
}

void TWinControl::AlignControls() {
  // Each edge child shrinks the rectangle for those after it. In a 100 by 80 area, a top child 20
  // high and a bottom one 10 high leave a height of 50; a left child 30 wide then gets 0, 20, 30,
  // 50 and a client child 30, 20, 70, 50. Several client children get that same rectangle, and
  // hidden children take no room.
  std::int32_t Left = 0, Top = 0, Right = ClientWidth(), Bottom = ClientHeight();
  auto Place = [&](TAlign Align) {
    for (TControl* C : FControls) {
      if (C->FAlign != Align || !C->FVisible)
        continue;
      switch (Align) {
      case TAlign::alTop:
        C->SetAlignedBounds(Left, Top, Right - Left, C->FHeight);
        Top += C->FHeight;
        break;
      case TAlign::alBottom:
        Bottom -= C->FHeight;
        C->SetAlignedBounds(Left, Bottom, Right - Left, C->FHeight);
        break;
      case TAlign::alLeft:
        C->SetAlignedBounds(Left, Top, C->FWidth, std::max(0, Bottom - Top));
        Left += C->FWidth;
        break;
      case TAlign::alRight:
        Right -= C->FWidth;
        C->SetAlignedBounds(Right, Top, C->FWidth, std::max(0, Bottom - Top));
        break;
      case TAlign::alClient:
        C->SetAlignedBounds(Left, Top, std::max(0, Right - Left), std::max(0, Bottom - Top));
        break;
      case TAlign::alNone:
        break;
      }
      // SetAlignedBounds does not lay out the child's own children, so that is done here.
      if (C->Is<TWinControl>())
        static_cast<TWinControl*>(C)->AlignControls();
    }
  };
  for (TAlign Align :
       {TAlign::alTop, TAlign::alBottom, TAlign::alLeft, TAlign::alRight, TAlign::alClient})
    Place(Align);
}

void TWinControl::SetBounds(std::int32_t ALeft, std::int32_t ATop, std::int32_t AWidth,
                            std::int32_t AHeight) {
  // Compared before the call, which overwrites the old size; a mere move starts no layout of the
  // children from here.
  const bool Resized = AWidth != Width() || AHeight != Height();
  TControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  if (Resized && !Loading())
    AlignControls();
}

void TWinControl::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  for (TControl* Child : FControls)
    if (Child->Owner() == Root)
      Proc(Child);
}

void TWinControl::Loaded() {
  TControl::Loaded();
  SortTabList();
  AlignControls();
}

} // namespace velmora
