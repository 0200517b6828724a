#pragma once

// Forms: the top-level windows. A form class of the program derives from TForm, declares its
// control fields and handlers, publishes them in its class info, and reads its form file in its
// constructor:
//
//   class TForm2 : public TForm {
//     VELMORA_CLASS(TForm2)
//   public:
//     explicit TForm2(TComponent* AOwner) : TForm(AOwner) { ReadForm(FormResource_TForm2()); }
//     TButton* OKBtn = nullptr;
//     void OKBtnClick(TObject* Sender);
//   };
//
//   const TClassInfo& TForm2::StaticClassInfo() {
//     static const TClassInfo Info = TClassBuilder<TForm2, TForm>("TForm2")
//         .Field("OKBtn", &TForm2::OKBtn)
//         .Method("OKBtnClick", &TForm2::OKBtnClick)
//         .Build();
//     return Info;
//   }
//
// ReadForm must be called from the constructor body of the most derived class: only then are
// the fields initialised and the virtual functions the form's own.

#include "platform/core/desktop.h"
#include "platform/ui/control.h"

#include <cstdint>
#include <span>

namespace velmora {

class TButton;

// Where a form appears when it is shown: at its designed Left and Top, or centred on the
// screen (other values are kept for the form files and behave as poDesigned).
enum class TPosition {
  poDesigned,
  poDefault,
  poDefaultPosOnly,
  poDefaultSizeOnly,
  poScreenCenter,
  poDesktopCenter,
  poMainFormCenter,
  poOwnerFormCenter
};
template <> struct TTypeInfoOf<TPosition> { static const TTypeInfo* Get(); };

class TCustomForm : public TWinControl {
  VELMORA_CLASS(TCustomForm)
public:
  // The window frame around the client area: two borders across, a caption and two borders
  // down. Width and Height are the outer size; controls stand in the client area.
  static constexpr std::int32_t FrameWidth = 8;
  static constexpr std::int32_t FrameHeight = 27;

  // A form without controls, hidden. A form class reads its form file with ReadForm.
  explicit TCustomForm(TComponent* Owner);
  ~TCustomForm() override;

  std::int32_t ClientWidth() const override { return Width() - FrameWidth; }
  void SetClientWidth(std::int32_t Value) { SetWidth(Value + FrameWidth); }
  std::int32_t ClientHeight() const override { return Height() - FrameHeight; }
  void SetClientHeight(std::int32_t Value) { SetHeight(Value + FrameHeight); }

  TPosition Position() const { return FPosition; }
  void SetPosition(TPosition Value) { FPosition = Value; }
  // A scaled form designed at PixelsPerInch is scaled to the screen's density when it is read:
  // the bounds of the form and its controls and the font heights, by screen / designed.
  bool Scaled() const { return FScaled; }
  void SetScaled(bool Value) { FScaled = Value; }
  // Stored as an own value "PixelsPerInch" after the events, when it is not the usual 96.
  static constexpr std::int32_t DefaultPixelsPerInch = 96;
  std::int32_t PixelsPerInch() const { return FPixelsPerInch; }
  void SetPixelsPerInch(std::int32_t Value) { FPixelsPerInch = Value; }

  // Showing: Show() (SetVisible(true)) shows the form modeless; OnShow runs each time it
  // becomes visible. Hide() takes it off the screen.
  void SetVisible(bool Value) override;

  // Shows the form modally and returns once its modal result is set (by a button with a modal
  // result, by SetModalResult, or by Close, which gives mrCancel): the form is then hidden and
  // the result returned. The modal result is mrNone when the call begins. While the program is
  // ending (Application->EndProgram) the form closes as it opens. Showing a form that is already
  // shown modally raises EInvalidOperation.
  TModalResult ShowModal();
  bool Modal() const { return FModal; }
  TModalResult ModalResult() const { return FModalResult; }
  // On a modal form a result other than mrNone ends ShowModal once the running handler is done.
  void SetModalResult(TModalResult Value);

  // Closes the form: a modal form ends its ShowModal (with mrCancel unless a result is set
  // already), the main form ends the application's main loop, another form is hidden. This is
  // also what the window's close box does.
  void Close();

  // The focused control, none before a control took the focus. Setting it moves the focus.
  TWinControl* ActiveControl() const { return FActiveControl; }
  void SetActiveControl(TWinControl* Value);

  // The keys a form handles itself: Esc clicks the visible, enabled Cancel button, Enter the
  // Default button (or, when none, nothing). The peer calls these; a script plays them.
  void UserPressEsc();
  void UserPressEnter();

  const TNotifyEvent& OnCreate() const { return FOnCreate; }
  void SetOnCreate(const TNotifyEvent& Value) { FOnCreate = Value; }
  const TNotifyEvent& OnShow() const { return FOnShow; }
  void SetOnShow(const TNotifyEvent& Value) { FOnShow = Value; }
  const TNotifyEvent& OnDestroy() const { return FOnDestroy; }
  void SetOnDestroy(const TNotifyEvent& Value) { FOnDestroy = Value; }

  // Hands out the controls by parent, then the components without a parent (menus ...), as the
  // form file stores them.
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;

  void Notification(TComponent* AComponent, TOperation Operation) override;
  void DefineProperties(TFiler& Filer) override;

protected:
  // Reads the form's stored stream (the binary component stream "TPF0...", as the build links
  // it in) into this form as the root: the controls are created by class from the registry,
  // owned by the form, their parents set before their properties, their events bound to the
  // form's published methods, the form's fields bound to them by name; then Loaded runs on
  // every component, the form is scaled when asked, and OnCreate runs through the dispatcher.
  // What cannot be read (an unknown class, property or handler) is a read warning (a warning
  // box through the desktop) and the rest is read on: the form still opens. A stream that is
  // broken beyond that raises EReadError.
  void ReadForm(std::span<const std::uint8_t> Resource);

  // OnDestroy runs here, through the dispatcher, before the controls go.
  void Destroy() override;

private:
  friend class TWinControl;
  // Scales the bounds and fonts of the form and its controls by M / D.
  void ScaleBy(std::int32_t M, std::int32_t D);
  void PlaceOnScreen();
  // A form that is shown with no active control gives the focus to the first control of its
  // tab order that can take it, looking into containers as the Tab key does.
  void FocusFirstControl();
  // The focus moves from the active control to Control, with OnExit and OnEnter.
  void FocusControl(TWinControl* Control);
  // Control leaves its parent: the focus leaves it and what it holds.
  void ControlLeaving(TControl* Control);
  TButton* FindButton(bool Cancel) const;

  TPosition FPosition = TPosition::poDesigned;
  bool FScaled = true;
  std::int32_t FPixelsPerInch = DefaultPixelsPerInch;
  bool FModal = false;
  bool FShownOnScreen = false;
  TModalResult FModalResult = mrNone;
  TWinControl* FActiveControl = nullptr;
  TNotifyEvent FOnCreate;
  TNotifyEvent FOnShow;
  TNotifyEvent FOnDestroy;
};

// The form class every window of the program derives from.
class TForm : public TCustomForm {
  VELMORA_CLASS(TForm)
public:
  explicit TForm(TComponent* Owner);
};

} // namespace velmora
