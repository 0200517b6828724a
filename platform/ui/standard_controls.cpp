/*
 * Gives the standard controls their published properties and the behaviour behind them. Each
 * StaticClassInfo builds its table once, on the first call, tying property names to getters,
 * setters and defaults. The setters defined here share one pattern: an equal value returns at
 * once, a new one is stored and then the peer is notified. Changes of text, lines and checks go on
 * to dispatch an event, which is held back while the control is loading. Button, radio button and
 * splitter also turn a user's gesture into a change of the form, the siblings or the neighbour.
 */
#include "platform/ui/standard_controls.h"

#include "platform/core/text.h"
#include "platform/ui/application.h"
#include "platform/ui/form.h"
#include "platform/ui/menus.h"

#include <algorithm>

namespace velmora {

// Enumerations

const TTypeInfo* TTypeInfoOf<TImeMode>::Get() {
  // The names stand in the order of the enumerators, so a name's position equals the enumerator's
  // value: imDontCare is 3 in both. A new enumerator needs its name at the same place here.
  static const TTypeInfo Info = TTypeInfo::Enumeration(
      "TImeMode", {"imDisable", "imClose", "imOpen", "imDontCare", "imSAlpha", "imAlpha", "imHira",
                   "imSKata", "imKata", "imChinese", "imSHanguel", "imHanguel"});
  return &Info;
}

const TTypeInfo* TTypeInfoOf<TScrollStyle>::Get() {
  static const TTypeInfo Info =
      TTypeInfo::Enumeration("TScrollStyle", {"ssNone", "ssHorizontal", "ssVertical", "ssBoth"});
  return &Info;
}

const TTypeInfo* TTypeInfoOf<TPanelBevel>::Get() {
  static const TTypeInfo Info =
      TTypeInfo::Enumeration("TPanelBevel", {"bvNone", "bvLowered", "bvRaised", "bvSpace"});
  return &Info;
}

namespace {

// The default of bool properties that start out true, written as a number like the plain 0 used
// for false.
constexpr std::int32_t True = 1;

} // namespace

// TButton

const TClassInfo& TButton::StaticClassInfo() {
  using C = TButton;
  // The defaults of Cancel and Default repeat the initial values of FCancel and FDefault in the
  // class; the two places have to change together.
  static const TClassInfo Info =
      TClassBuilder<C, TWinControl>("TButton")
          .Property("Align", &C::Align, &C::SetAlign, {.Default = 0})
          .Property("Caption", &C::Caption, &C::SetCaption)
          .Property("Cancel", &C::Cancel, &C::SetCancel, {.Default = 0})
          .Property("Default", &C::Default, &C::SetDefault, {.Default = 0})
          .Property("Enabled", &C::Enabled, &C::SetEnabled, {.Default = True})
          .Property("Font", &C::Font, &C::SetFont)
          .Property("ModalResult", &C::ModalResult, &C::SetModalResult, {.Default = 0})
          .Property("PopupMenu", &C::PopupMenu, &C::SetPopupMenu)
          .Property("TabOrder", &C::TabOrder, &C::SetTabOrder)
          .Property("Visible", &C::Visible, &C::SetVisible, {.Default = True})
          .Property("OnClick", &C::OnClick, &C::SetOnClick)
          .Property("OnEnter", &C::OnEnter, &C::SetOnEnter)
          .Property("OnExit", &C::OnExit, &C::SetOnExit)
          .Build();
  return Info;
}

TButton::TButton(TComponent* Owner) : TWinControl(Owner) {}

void TButton::SetCancel(bool Value) {
  if (Value == FCancel)
    return;
  FCancel = Value;
  // The peer is told after the field is stored, so it reads the new value if it asks back during
  // the notice.
  NotifyPeer(TPeerChange::Settings);
}

void TButton::SetDefault(bool Value) {
  if (Value == FDefault)
    return;
  FDefault = Value;
  NotifyPeer(TPeerChange::Settings);
}

// A disabled or hidden button stops before the modal result too, so calling Click from code cannot
// close a form through it.
void TButton::Click() {
  if (!Enabled() || !Visible())
    return;
  // With mrNone the form keeps whatever result it has. A button without a parent form skips this
  // step and still goes on to the click itself.
  if (FModalResult != mrNone)
    if (TCustomForm* Form = GetParentForm())
      Form->SetModalResult(FModalResult);
  // Comes after the result is set, so an OnClick handler finds the form's result in place and can
  // still replace it.
  TWinControl::Click();
}

// TLabel

const TClassInfo& TLabel::StaticClassInfo() {
  using C = TLabel;
  // A label is a TControl, not a TWinControl, and its table has no TabOrder, OnEnter or OnExit.
  static const TClassInfo Info =
      TClassBuilder<C, TControl>("TLabel")
          .Property("Align", &C::Align, &C::SetAlign, {.Default = 0})
          .Property("Caption", &C::Caption, &C::SetCaption)
          .Property("Enabled", &C::Enabled, &C::SetEnabled, {.Default = True})
          .Property("Font", &C::Font, &C::SetFont)
          .Property("PopupMenu", &C::PopupMenu, &C::SetPopupMenu)
          .Property("Visible", &C::Visible, &C::SetVisible, {.Default = True})
          .Property("OnClick", &C::OnClick, &C::SetOnClick)
          .Build();
  return Info;
}

TLabel::TLabel(TComponent* Owner) : TControl(Owner) {}

// TEdit

const TClassInfo& TEdit::StaticClassInfo() {
  using C = TEdit;
  // ImeMode's default is taken from the enumerator that also initialises FImeMode, so the table
  // and a fresh edit agree.
  static const TClassInfo Info =
      TClassBuilder<C, TWinControl>("TEdit")
          .Property("Align", &C::Align, &C::SetAlign, {.Default = 0})
          .Property("Enabled", &C::Enabled, &C::SetEnabled, {.Default = True})
          .Property("Font", &C::Font, &C::SetFont)
          .Property("ImeMode", &C::ImeMode, &C::SetImeMode,
                    {.Default = static_cast<std::int32_t>(TImeMode::imDontCare)})
          .Property("PopupMenu", &C::PopupMenu, &C::SetPopupMenu)
          .Property("ReadOnly", &C::ReadOnly, &C::SetReadOnly, {.Default = 0})
          .Property("TabOrder", &C::TabOrder, &C::SetTabOrder)
          .Property("Text", &C::Text, &C::SetText)
          .Property("Visible", &C::Visible, &C::SetVisible, {.Default = True})
          .Property("OnChange", &C::OnChange, &C::SetOnChange)
          .Property("OnClick", &C::OnClick, &C::SetOnClick)
          .Property("OnEnter", &C::OnEnter, &C::SetOnEnter)
          .Property("OnExit", &C::OnExit, &C::SetOnExit)
          .Build();
  return Info;
}

TEdit::TEdit(TComponent* Owner) : TWinControl(Owner) {}

// Affects the peer alone: neither HeldText nor TextChanged looks at FReadOnly, so this class does
// not stop the program from changing the text.
void TEdit::SetReadOnly(bool Value) {
  if (Value == FReadOnly)
    return;
  FReadOnly = Value;
  NotifyPeer(TPeerChange::Settings);
}

void TEdit::SetImeMode(TImeMode Value) {
  if (Value == FImeMode)
    return;
  FImeMode = Value;
  NotifyPeer(TPeerChange::Settings);
}

// Uses the same conversion that TMemo hands to its lines, so one-line and multi-line texts are
// held in the same form.
std::string TEdit::HeldText(const std::string& Value) const {
  return Cp932ReadBackForm(Value);
}

// Text read while the control is loading fires nothing, so a handler does not run for values that
// merely come from the form's description.
void TEdit::TextChanged() {
  if (!Loading())
    DispatchEvent(FOnChange, this);
}

// TMemo

const TClassInfo& TMemo::StaticClassInfo() {
  using C = TMemo;
  // Lines is written through SetLines, which assigns into the memo's own list; the list object
  // given by the caller does not replace it.
  static const TClassInfo Info =
      TClassBuilder<C, TWinControl>("TMemo")
          .Property("Align", &C::Align, &C::SetAlign, {.Default = 0})
          .Property("Enabled", &C::Enabled, &C::SetEnabled, {.Default = True})
          .Property("Font", &C::Font, &C::SetFont)
          .Property("Lines", &C::Lines, &C::SetLines)
          .Property("PopupMenu", &C::PopupMenu, &C::SetPopupMenu)
          .Property("ReadOnly", &C::ReadOnly, &C::SetReadOnly, {.Default = 0})
          .Property("ScrollBars", &C::ScrollBars, &C::SetScrollBars, {.Default = 0})
          .Property("TabOrder", &C::TabOrder, &C::SetTabOrder)
          .Property("Visible", &C::Visible, &C::SetVisible, {.Default = True})
          .Property("WordWrap", &C::WordWrap, &C::SetWordWrap, {.Default = True})
          .Property("OnChange", &C::OnChange, &C::SetOnChange)
          .Property("OnClick", &C::OnClick, &C::SetOnClick)
          .Property("OnEnter", &C::OnEnter, &C::SetOnEnter)
          .Property("OnExit", &C::OnExit, &C::SetOnExit)
          .Build();
  return Info;
}

// The list reports its changes to LinesChanged through the callback, which holds a plain pointer
// to this memo, so the list must not outlive it. FLines is declared before FOnChange and thus
// built before it and destroyed after it; the callback must not run during either, since it uses
// FOnChange.
TMemo::TMemo(TComponent* Owner)
    : TWinControl(Owner),
      FLines(std::make_unique<TItemStrings>([this](const TPeerNotice& N) { LinesChanged(N); },
                                            &Cp932ReadBackForm)) {}

// Passes the notice on to the peer with its index, also while loading, and only then fires
// OnChange, so a handler runs after the peer has heard of the change.
void TMemo::LinesChanged(const TPeerNotice& Notice) {
  NotifyPeer(Notice.What, Notice.Index);
  if (!Loading())
    DispatchEvent(FOnChange, this);
}

void TMemo::SetScrollBars(TScrollStyle Value) {
  if (Value == FScrollBars)
    return;
  FScrollBars = Value;
  NotifyPeer(TPeerChange::Settings);
}

void TMemo::SetReadOnly(bool Value) {
  if (Value == FReadOnly)
    return;
  FReadOnly = Value;
  NotifyPeer(TPeerChange::Settings);
}

void TMemo::SetWordWrap(bool Value) {
  if (Value == FWordWrap)
    return;
  FWordWrap = Value;
  NotifyPeer(TPeerChange::Settings);
}

// TRadioButton

const TClassInfo& TRadioButton::StaticClassInfo() {
  using C = TRadioButton;
  // OnClick is published as an ordinary event, but it is SetChecked that fires it, so a change of
  // Checked by the program reaches the handler as well.
  static const TClassInfo Info =
      TClassBuilder<C, TWinControl>("TRadioButton")
          .Property("Align", &C::Align, &C::SetAlign, {.Default = 0})
          .Property("Caption", &C::Caption, &C::SetCaption)
          .Property("Checked", &C::Checked, &C::SetChecked, {.Default = 0})
          .Property("Enabled", &C::Enabled, &C::SetEnabled, {.Default = True})
          .Property("Font", &C::Font, &C::SetFont)
          .Property("PopupMenu", &C::PopupMenu, &C::SetPopupMenu)
          .Property("TabOrder", &C::TabOrder, &C::SetTabOrder)
          .Property("Visible", &C::Visible, &C::SetVisible, {.Default = True})
          .Property("OnClick", &C::OnClick, &C::SetOnClick)
          .Property("OnEnter", &C::OnEnter, &C::SetOnEnter)
          .Property("OnExit", &C::OnExit, &C::SetOnExit)
          .Build();
  return Info;
}

TRadioButton::TRadioButton(TComponent* Owner) : TWinControl(Owner) {}

// With A checked, B.SetChecked(true) marks B, notifies its peer, calls A.SetChecked(false) and
// then fires B's OnClick. For a moment both are marked. Checking a button that is already checked
// does nothing and fires nothing.
void TRadioButton::SetChecked(bool Value) {
  if (Value == FChecked)
    return;
  FChecked = Value;
  NotifyPeer(TPeerChange::Checked);
  // Unchecking ends here: no sibling is checked instead, so a group may be left with none, and no
  // OnClick runs. This also stops the calls made by the loop below from going round the group
  // again.
  if (!Value)
    return;
  // The group is the parent's direct children, so radio buttons on two panels do not affect each
  // other. Without a parent there is nothing to uncheck.
  if (TWinControl* Group = Parent())
    for (int I = 0; I < Group->ControlCount(); ++I) {
      TControl* Sibling = Group->Controls(I);
      if (Sibling != this && Sibling->Is<TRadioButton>())
        static_cast<TRadioButton*>(Sibling)->SetChecked(false);
    }
  // Fired after the loop, so the handler sees the siblings already unchecked. While loading, the
  // siblings are still unchecked but the event is left out.
  if (!Loading())
    DispatchEvent(OnClick(), this);
}

// Does not call the inherited Click: SetChecked fires OnClick itself, and a second route would run
// the handler twice.
void TRadioButton::Click() {
  if (Enabled() && Visible())
    SetChecked(true);
}

// TPanel

const TClassInfo& TPanel::StaticClassInfo() {
  using C = TPanel;
  static const TClassInfo Info =
      TClassBuilder<C, TWinControl>("TPanel")
          .Property("Align", &C::Align, &C::SetAlign, {.Default = 0})
          .Property("BevelOuter", &C::BevelOuter, &C::SetBevelOuter,
                    {.Default = static_cast<std::int32_t>(TPanelBevel::bvRaised)})
          .Property("Caption", &C::Caption, &C::SetCaption)
          .Property("Enabled", &C::Enabled, &C::SetEnabled, {.Default = True})
          .Property("Font", &C::Font, &C::SetFont)
          .Property("PopupMenu", &C::PopupMenu, &C::SetPopupMenu)
          .Property("TabOrder", &C::TabOrder, &C::SetTabOrder)
          .Property("Visible", &C::Visible, &C::SetVisible, {.Default = True})
          .Property("OnClick", &C::OnClick, &C::SetOnClick)
          .Property("OnEnter", &C::OnEnter, &C::SetOnEnter)
          .Property("OnExit", &C::OnExit, &C::SetOnExit)
          .Build();
  return Info;
}

TPanel::TPanel(TComponent* Owner) : TWinControl(Owner) {}

void TPanel::SetBevelOuter(TPanelBevel Value) {
  if (Value == FBevelOuter)
    return;
  FBevelOuter = Value;
  NotifyPeer(TPeerChange::Settings);
}

// TSplitter

const TClassInfo& TSplitter::StaticClassInfo() {
  using C = TSplitter;
  // The defaults of Align and MinSize match what the constructor and the FMinSize initialiser set;
  // keep them in step.
  static const TClassInfo Info =
      TClassBuilder<C, TControl>("TSplitter")
          .Property("Align", &C::Align, &C::SetAlign,
                    {.Default = static_cast<std::int32_t>(TAlign::alLeft)})
          .Property("MinSize", &C::MinSize, &C::SetMinSize, {.Default = 30})
          .Property("Visible", &C::Visible, &C::SetVisible, {.Default = True})
          .Build();
  return Info;
}

TSplitter::TSplitter(TComponent* Owner) : TControl(Owner) {
  SetAlign(TAlign::alLeft);
}

// With left-aligned A and B, then this splitter, then C, the result is B, or A when B is hidden.
// The order is that of the parent's control list, not of positions on the screen.
TControl* TSplitter::Neighbour() const {
  TWinControl* Group = Parent();
  if (!Group || Align() == TAlign::alNone || Align() == TAlign::alClient)
    return nullptr;
  TControl* Found = nullptr;
  for (int I = 0; I < Group->ControlCount(); ++I) {
    TControl* Sibling = Group->Controls(I);
    // Reaching itself ends the search, so later siblings do not count; Found is still null when
    // none before it fits.
    if (Sibling == this)
      return Found;
    if (Sibling->Align() == Align() && Sibling->Visible())
      Found = Sibling;
  }
  return nullptr;
}

// The limit applies to the result, not to the step: at MinSize 30, a width of 100 moved by -90
// becomes 30, not 10. A neighbour already below the limit is raised to it, even by a small move.
void TSplitter::MoveBy(std::int32_t Delta) {
  TControl* Other = Neighbour();
  if (!Other || Delta == 0)
    return;
  switch (Align()) {
  case TAlign::alLeft:
    Other->SetWidth(std::max(FMinSize, Other->Width() + Delta));
    break;
  case TAlign::alRight:
    // A neighbour on the right lies beyond the bar, so dragging right shrinks it: width 100 and
    // Delta 20 give 80. The bottom edge works the same way with heights.
    Other->SetWidth(std::max(FMinSize, Other->Width() - Delta));
    break;
  case TAlign::alTop:
    Other->SetHeight(std::max(FMinSize, Other->Height() + Delta));
    break;
  case TAlign::alBottom:
    Other->SetHeight(std::max(FMinSize, Other->Height() - Delta));
    break;
  // Not reached for alNone and alClient, for which Neighbour has already returned null.
  default:
    break;
  }
}

} // namespace velmora
