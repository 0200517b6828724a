#pragma once

// Buttons, labels, edits, the memo, radio buttons, panels and the splitter.

#include "platform/core/desktop.h"
#include "platform/ui/control.h"
#include "platform/ui/item_strings.h"

namespace velmora {

class TButton : public TWinControl {
  VELMORA_CLASS(TButton)
public:
  explicit TButton(TComponent* Owner);

  // The modal result a click gives the form before OnClick runs; mrNone gives none.
  TModalResult ModalResult() const { return FModalResult; }
  void SetModalResult(TModalResult Value) { FModalResult = Value; }
  // Esc presses the Cancel button of the form, Enter its Default button.
  bool Cancel() const { return FCancel; }
  void SetCancel(bool Value);
  bool Default() const { return FDefault; }
  void SetDefault(bool Value);

  // What a click does: the form's modal result is set from the button's, then OnClick runs
  // through the dispatcher. A disabled or hidden button does nothing.
  void Click() override;

private:
  TModalResult FModalResult = mrNone;
  bool FCancel = false;
  bool FDefault = false;
};

class TLabel : public TControl {
  VELMORA_CLASS(TLabel)
public:
  explicit TLabel(TComponent* Owner);
};

// The input method state an edit asks for when it receives the focus.
enum class TImeMode {
  imDisable,
  imClose,
  imOpen,
  imDontCare,
  imSAlpha,
  imAlpha,
  imHira,
  imSKata,
  imKata,
  imChinese,
  imSHanguel,
  imHanguel
};
template <> struct TTypeInfoOf<TImeMode> { static const TTypeInfo* Get(); };

// A one-line edit. Every change of its text, by the program or the user, fires OnChange. It holds
// its text as the data files will give it back (Cp932ReadBackForm), so what it shows is what a
// save and a restart show.
class TEdit : public TWinControl {
  VELMORA_CLASS(TEdit)
public:
  explicit TEdit(TComponent* Owner);

  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool Value);
  TImeMode ImeMode() const { return FImeMode; }
  void SetImeMode(TImeMode Value);
  const TNotifyEvent& OnChange() const { return FOnChange; }
  void SetOnChange(const TNotifyEvent& Value) { FOnChange = Value; }

protected:
  std::string HeldText(const std::string& Value) const override;
  void TextChanged() override;

private:
  bool FReadOnly = false;
  TImeMode FImeMode = TImeMode::imDontCare;
  TNotifyEvent FOnChange;
};

enum class TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };
template <> struct TTypeInfoOf<TScrollStyle> { static const TTypeInfo* Get(); };

// A multi-line edit; its text is its Lines, held as the data files will give them back.
class TMemo : public TWinControl {
  VELMORA_CLASS(TMemo)
public:
  explicit TMemo(TComponent* Owner);

  TStrings* Lines() const { return FLines.get(); }
  void SetLines(TStrings* Value) { FLines->Assign(Value); }
  TScrollStyle ScrollBars() const { return FScrollBars; }
  void SetScrollBars(TScrollStyle Value);
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool Value);
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool Value);
  // Fired when the lines change.
  const TNotifyEvent& OnChange() const { return FOnChange; }
  void SetOnChange(const TNotifyEvent& Value) { FOnChange = Value; }

private:
  void LinesChanged(const TPeerNotice& Notice);

  std::unique_ptr<TItemStrings> FLines;
  TScrollStyle FScrollBars = TScrollStyle::ssNone;
  bool FReadOnly = false;
  bool FWordWrap = true;
  TNotifyEvent FOnChange;
};

// One of the radio buttons of a parent: checking one unchecks its siblings. OnClick runs when
// it becomes checked, whether by the user's click or by the program (not while it is read).
class TRadioButton : public TWinControl {
  VELMORA_CLASS(TRadioButton)
public:
  explicit TRadioButton(TComponent* Owner);

  bool Checked() const { return FChecked; }
  void SetChecked(bool Value);
  // The user's click checks it.
  void Click() override;

private:
  bool FChecked = false;
};

enum class TPanelBevel { bvNone, bvLowered, bvRaised, bvSpace };
template <> struct TTypeInfoOf<TPanelBevel> { static const TTypeInfo* Get(); };

class TPanel : public TWinControl {
  VELMORA_CLASS(TPanel)
public:
  explicit TPanel(TComponent* Owner);

  TPanelBevel BevelOuter() const { return FBevelOuter; }
  void SetBevelOuter(TPanelBevel Value);

private:
  TPanelBevel FBevelOuter = TPanelBevel::bvRaised;
};

// A bar that moves the border between the control aligned to the same edge before it and
// the rest. It is aligned to the left by default.
class TSplitter : public TControl {
  VELMORA_CLASS(TSplitter)
public:
  explicit TSplitter(TComponent* Owner);

  // The smallest size the neighbour control is given.
  std::int32_t MinSize() const { return FMinSize; }
  void SetMinSize(std::int32_t Value) { FMinSize = Value; }
  // The neighbour this splitter resizes: the last sibling before it aligned to the same edge.
  TControl* Neighbour() const;
  // The user dragged the bar by Delta pixels (right or down positive): the neighbour grows by
  // that, kept at MinSize or more, and the parent realigns.
  void MoveBy(std::int32_t Delta);

private:
  std::int32_t FMinSize = 30;
};

} // namespace velmora
