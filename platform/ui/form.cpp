/*
 * Carries a form from its resource to the screen and through closing. ReadForm loads and scales
 * it, fires OnCreate and shows it if it was stored visible. SetVisible and ShowModal both place
 * the form, fire OnShow and then focus a first control. Close ends a modal run or hides the form,
 * and on the main form it also ends the program's loop. The focus methods share FActiveControl,
 * which is cleared when its control leaves the form.
 */
#include "platform/ui/form.h"

#include "platform/classes/filer.h"
#include "platform/classes/lookup.h"
#include "platform/core/scope.h"
#include "platform/streaming/bytestream.h"
#include "platform/streaming/reader.h"
#include "platform/ui/application.h"
#include "platform/ui/menus.h"
#include "platform/ui/screen.h"
#include "platform/ui/standard_controls.h"
#include "platform/ui/ui_messages.h"

#include <string_view>
#include <vector>

namespace velmora {

const TTypeInfo* TTypeInfoOf<TPosition>::Get() {
  static const TTypeInfo Info = TTypeInfo::Enumeration(
      "TPosition", {"poDesigned", "poDefault", "poDefaultPosOnly", "poDefaultSizeOnly",
                    "poScreenCenter", "poDesktopCenter", "poMainFormCenter", "poOwnerFormCenter"});
  return &Info;
}

const TClassInfo& TCustomForm::StaticClassInfo() {
  using C = TCustomForm;
  static const TClassInfo Info =
      TClassBuilder<C, TWinControl>("TCustomForm")
          .Property("ActiveControl", &C::ActiveControl, &C::SetActiveControl)
          .Property("Caption", &C::Caption, &C::SetCaption)
          .Property("ClientHeight", &C::ClientHeight, &C::SetClientHeight, {.Stored = false})
          .Property("ClientWidth", &C::ClientWidth, &C::SetClientWidth, {.Stored = false})
          .Property("Enabled", &C::Enabled, &C::SetEnabled, {.Default = 1})
          .Property("Font", &C::Font, &C::SetFont)
          .Property("PopupMenu", &C::PopupMenu, &C::SetPopupMenu)
          .Property("Position", &C::Position, &C::SetPosition, {.Default = 0})
          .Property("Scaled", &C::Scaled, &C::SetScaled, {.Default = 1})
          .Property("Visible", &C::Visible, &C::SetVisible, {.Default = 0})
          .Property("OnClick", &C::OnClick, &C::SetOnClick)
          .Property("OnCreate", &C::OnCreate, &C::SetOnCreate)
          .Property("OnDestroy", &C::OnDestroy, &C::SetOnDestroy)
          .Property("OnShow", &C::OnShow, &C::SetOnShow)
          .Build();
  return Info;
}

TCustomForm::TCustomForm(TComponent* Owner) : TWinControl(Owner) {
  // A form is created hidden; the flag alone, for no screen knows the form yet.
  TControl::SetVisible(false);
  // Known to the global lookup by name, so a second form of a class reads under a name of its
  // own and references from other roots find it.
  AddScreenForm(this);
}

TCustomForm::~TCustomForm() {
  RemoveScreenForm(this);
}

void TCustomForm::DefineProperties(TFiler& Filer) {
  TWinControl::DefineProperties(Filer);
  // Stored after the events, and only for a form designed at another density than the usual.
  Filer.DefineProperty(
      "PixelsPerInch", [this](TReader& Reader) { FPixelsPerInch = Reader.ReadInteger(); },
      [this](TWriter& Writer) { Writer.WriteInteger(FPixelsPerInch); },
      FPixelsPerInch != DefaultPixelsPerInch);
}

void TCustomForm::Destroy() {
  // OnDestroy runs first, while the form's controls still exist for its handler; the screen is
  // told before the children are freed.
  DispatchEvent(FOnDestroy, this);
  FModal = false;
  Screen().FormDestroyed(*this);
  TWinControl::Destroy();
}

void TCustomForm::SetVisible(bool Value) {
  // While the form is read or destroyed only the flag and the peer follow; ReadForm does the real
  // showing later.
  if (Loading() || HasState(TComponentStateFlag::csDestroying)) {
    TControl::SetVisible(Value);
    return;
  }
  if (Value == Visible()) {
    if (Value)
      Screen().ShowForm(*this);
    return;
  }
  TControl::SetVisible(Value);
  if (Value) {
    // Placed before the screen shows it. The focus comes after OnShow, so a control the handler
    // made active is kept.
    PlaceOnScreen();
    Screen().ShowForm(*this);
    DispatchEvent(FOnShow, this);
    FocusFirstControl();
  } else {
    Screen().HideForm(*this);
  }
}

TModalResult TCustomForm::ShowModal() {
  if (FModal || Visible())
    throw EInvalidOperation(ui_messages::SShowModalTwice);
  FModalResult = mrNone;
  FModal = true;
  Application->FModalForms.push_back(this);
  // The form leaves the screen however the run ends.
  const TScopeExit End([this] {
    FModal = false;
    std::erase(Application->FModalForms, this);
    if (Visible()) {
      TControl::SetVisible(false);
      Screen().HideForm(*this);
    }
  });
  TControl::SetVisible(true);
  PlaceOnScreen();
  DispatchEvent(FOnShow, this);
  if (FModalResult == mrNone && Visible())
    FocusFirstControl();
  // When the program is ending, Close sets mrCancel, so RunModal is skipped and the caller gets
  // mrCancel at once. A result set in OnShow skips the run in the same way.
  if (FModalResult == mrNone && Application->Ending())
    Close();
  if (FModalResult == mrNone)
    Screen().RunModal(*this);
  return FModalResult;
}

void TCustomForm::SetModalResult(TModalResult Value) {
  FModalResult = Value;
  if (FModal && Value != mrNone)
    Screen().EndModal(*this);
}

void TCustomForm::Close() {
  if (FModal) {
    // A result already chosen is kept and only the run is ended; otherwise closing counts as
    // mrCancel.
    if (FModalResult == mrNone)
      SetModalResult(mrCancel);
    else
      Screen().EndModal(*this);
    return;
  }
  Hide();
  if (Application->MainForm() == this)
    Application->Terminate();
}

void TCustomForm::SetActiveControl(TWinControl* Value) {
  if (Loading()) {
    FActiveControl = Value;
    return;
  }
  if (Value)
    Value->SetFocus();
  else
    FocusControl(nullptr);
}

namespace {

// The first control in Parent's tab order, depth first, that can take the focus itself: a
// container with windowed children hands it on to them.
TWinControl* FirstFocusable(const TWinControl& Parent) {
  for (TWinControl* Child : Parent.TabList()) {
    // A hidden or disabled container rules out everything inside it. One whose windowed children
    // cannot take the focus is passed over, not focused itself.
    if (!Child->CanFocus())
      continue;
    if (Child->TabList().empty())
      return Child;
    if (TWinControl* Inner = FirstFocusable(*Child))
      return Inner;
  }
  return nullptr;
}

} // namespace

void TCustomForm::FocusFirstControl() {
  if (FActiveControl)
    return;
  if (TWinControl* First = FirstFocusable(*this))
    FocusControl(First);
}

void TCustomForm::FocusControl(TWinControl* Control) {
  if (Control == FActiveControl)
    return;
  TWinControl* Old = FActiveControl;
  // The new control is in place before OnExit runs, so the handler finds it active. If that
  // handler moves the focus elsewhere, the nested call fires its own OnEnter and the check below
  // skips this one.
  FActiveControl = Control;
  NotifyPeer(TPeerChange::ActiveControl);
  if (Old)
    Old->DoExit();
  if (Control && FActiveControl == Control)
    Control->DoEnter();
}

void TCustomForm::ControlLeaving(TControl* Control) {
  // The walk also catches a focused control deeper inside: removing a panel that holds the active
  // edit clears the focus. OnExit is not fired.
  for (TControl* Up = FActiveControl; Up; Up = Up->Parent())
    if (Up == Control) {
      FActiveControl = nullptr;
      NotifyPeer(TPeerChange::ActiveControl);
      return;
    }
}

namespace {

TButton* FindButtonIn(const TWinControl& Parent, bool Cancel) {
  for (int I = 0; I < Parent.ControlCount(); ++I) {
    TControl* Control = Parent.Controls(I);
    // Skipping a hidden or disabled container skips the buttons inside it too. The search goes in
    // child order, not tab order, and the first match wins.
    if (!Control->Visible() || !Control->Enabled())
      continue;
    if (Control->Is<TButton>()) {
      auto* Button = static_cast<TButton*>(Control);
      if (Cancel ? Button->Cancel() : Button->Default())
        return Button;
    } else if (Control->Is<TWinControl>()) {
      if (TButton* Found = FindButtonIn(*static_cast<TWinControl*>(Control), Cancel))
        return Found;
    }
  }
  return nullptr;
}

} // namespace

TButton* TCustomForm::FindButton(bool Cancel) const {
  return FindButtonIn(*this, Cancel);
}

void TCustomForm::UserPressEsc() {
  if (TButton* Button = FindButton(true))
    Button->Click();
}

void TCustomForm::UserPressEnter() {
  if (TButton* Button = FindButton(false))
    Button->Click();
}

void TCustomForm::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  TWinControl::GetChildren(Proc, Root);
  // Components that have no parent follow the controls. TControl answers true to HasParent even
  // while its parent is null, so a control is not handed out here.
  for (int I = 0; I < ComponentCount(); ++I) {
    TComponent* Component = Components(I);
    if (!Component->HasParent())
      Proc(Component);
  }
}

void TCustomForm::Notification(TComponent* AComponent, TOperation Operation) {
  TWinControl::Notification(AComponent, Operation);
  if (Operation == TOperation::opRemove && AComponent == FActiveControl)
    FActiveControl = nullptr;
}

void TCustomForm::PlaceOnScreen() {
  const TCustomForm* Around = nullptr;
  switch (FPosition) {
  case TPosition::poMainFormCenter:
    Around = Application->MainForm();
    break;
  case TPosition::poOwnerFormCenter:
    if (Owner() && Owner()->Is<TCustomForm>())
      Around = static_cast<const TCustomForm*>(Owner());
    break;
  case TPosition::poScreenCenter:
  case TPosition::poDesktopCenter:
    break;
  default:
    return;
  }
  // The form itself or a hidden form gives no area to centre on; the screen is used instead.
  if (Around == this || (Around && !Around->Visible()))
    Around = nullptr;
  const std::int32_t AreaLeft = Around ? Around->Left() : 0;
  const std::int32_t AreaTop = Around ? Around->Top() : 0;
  const std::int32_t AreaWidth = Around ? Around->Width() : Screen().Width();
  const std::int32_t AreaHeight = Around ? Around->Height() : Screen().Height();
  // A 400 by 300 form centred on one at 100, 50 of 800 by 600 goes to 300, 200. A form wider than
  // the area starts to the left of it.
  SetBounds(AreaLeft + (AreaWidth - Width()) / 2, AreaTop + (AreaHeight - Height()) / 2, Width(),
            Height());
}

namespace {

std::int32_t MulDiv(std::int32_t Value, std::int32_t M, std::int32_t D) {
  // The 64-bit product cannot overflow. Half of D is added away from zero, so halves round
  // outward: 2 * 120 / 96 is 2.5 and gives 3, and -2 gives -3. D must be positive.
  const std::int64_t Product = static_cast<std::int64_t>(Value) * M;
  const std::int64_t Half = D / 2;
  return static_cast<std::int32_t>(Product >= 0 ? (Product + Half) / D : (Product - Half) / D);
}

void ScaleFont(TFont& Font, std::int32_t M, std::int32_t D) {
  if (Font.Height() != 0)
    Font.SetHeight(MulDiv(Font.Height(), M, D));
}

void ScaleChildren(TWinControl& Parent, std::int32_t M, std::int32_t D) {
  for (int I = 0; I < Parent.ControlCount(); ++I) {
    TControl* Control = Parent.Controls(I);
    // This may realign siblings that are not scaled yet; the AlignControls call at the end of
    // ScaleBy settles the aligned ones.
    Control->SetBounds(MulDiv(Control->Left(), M, D), MulDiv(Control->Top(), M, D),
                       MulDiv(Control->Width(), M, D), MulDiv(Control->Height(), M, D));
    ScaleFont(*Control->Font(), M, D);
    if (Control->Is<TWinControl>())
      ScaleChildren(*static_cast<TWinControl*>(Control), M, D);
  }
}

} // namespace

void TCustomForm::ScaleBy(std::int32_t M, std::int32_t D) {
  ScaleChildren(*this, M, D);
  // Only the client area is scaled and the frame is added at its own size: a client width of 320
  // at 120 to 96 becomes 400 plus FrameWidth. Left and Top stay.
  SetBounds(Left(), Top(), MulDiv(ClientWidth(), M, D) + FrameWidth,
            MulDiv(ClientHeight(), M, D) + FrameHeight);
  ScaleFont(*Font(), M, D);
  AlignControls();
}

void TCustomForm::ReadForm(std::span<const std::uint8_t> Resource) {
  TMemorySource Source(
      std::string_view(reinterpret_cast<const char*>(Resource.data()), Resource.size()));
  TStreamReader Reader(Source);
  Reader.SetOnError([](TReader&, const std::string& Message, bool& Handled) {
    Desktop().MessageBeep(TBeepKind::Exclamation);
    Desktop().MessageDlg(Message, TMsgDlgType::mtWarning, {TMsgDlgBtn::mbOK});
    Handled = true;
  });
  Reader.ReadRootComponent(this);
  const int ScreenDensity = Screen().PixelsPerInch();
  // The stored density becomes the divisor, so 0 or less rules scaling out. Scaling comes before
  // OnCreate, whose handler then sees the scaled sizes, and the density is updated to the one
  // those sizes now fit.
  if (FScaled && FPixelsPerInch > 0 && FPixelsPerInch != ScreenDensity) {
    ScaleBy(ScreenDensity, FPixelsPerInch);
    FPixelsPerInch = ScreenDensity;
  }
  DispatchEvent(FOnCreate, this);
  // A form stored visible is shown once it is created.
  if (Visible()) {
    // The base call clears the flag without HideForm, so that SetVisible sees a change and goes
    // through placing, OnShow and focus.
    TControl::SetVisible(false);
    SetVisible(true);
  }
}

// TForm

const TClassInfo& TForm::StaticClassInfo() {
  static const TClassInfo Info = TClassBuilder<TForm, TCustomForm>("TForm").Build();
  return Info;
}

TForm::TForm(TComponent* Owner) : TCustomForm(Owner) {}

} // namespace velmora
