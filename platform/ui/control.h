#pragma once

// The base of every control: a component that holds its own state (position, text, visibility,
// font ...) and tells its screen peer of every change. TWinControl adds child controls, the tab
// order and the focus.

#include "platform/classes/component.h"
#include "platform/core/exceptions.h"
#include "platform/ui/font.h"
#include "platform/ui/peer.h"

#include <memory>
#include <string>
#include <vector>

namespace velmora {

class TCustomForm;
class TPopupMenu;
class TWinControl;

// An operation the control's state does not allow (focusing a hidden control, showing a form
// modally twice).
class EInvalidOperation : public Exception {
public:
  using Exception::Exception;
};

// Where a control stands in its parent's client area: at its own bounds, or against an edge
// (taking its parent's full width or height), or filling what the others leave.
enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
template <> struct TTypeInfoOf<TAlign> { static const TTypeInfo* Get(); };

class TControl : public TComponent {
  VELMORA_CLASS(TControl)
public:
  explicit TControl(TComponent* Owner);
  // Lets the peer go and leaves the parent.
  ~TControl() override;

  // The parent is the control whose child list holds this one; it is independent of the owner.
  TWinControl* Parent() const { return FParent; }
  // Moves the control to the end of Value's child list; none takes it out of its parent's.
  void SetParent(TWinControl* Value);
  // The stream's parent hooks: the reader sets the enclosing record's control as parent.
  bool HasParent() const override;
  TComponent* GetParentComponent() const override;
  void SetParentComponent(TComponent* Value) override;
  // The form this control stands on (itself for a form), or none.
  TCustomForm* GetParentForm() const;

  std::int32_t Left() const { return FLeft; }
  void SetLeft(std::int32_t Value) { SetBounds(Value, FTop, FWidth, FHeight); }
  std::int32_t Top() const { return FTop; }
  void SetTop(std::int32_t Value) { SetBounds(FLeft, Value, FWidth, FHeight); }
  std::int32_t Width() const { return FWidth; }
  void SetWidth(std::int32_t Value) { SetBounds(FLeft, FTop, Value, FHeight); }
  std::int32_t Height() const { return FHeight; }
  void SetHeight(std::int32_t Value) { SetBounds(FLeft, FTop, FWidth, Value); }
  // Also what the peer calls when the user resizes a window. Aligned children follow.
  virtual void SetBounds(std::int32_t ALeft, std::int32_t ATop, std::int32_t AWidth,
                         std::int32_t AHeight);
  // The size of the area children are placed in: the control's own size, a form's client area.
  virtual std::int32_t ClientWidth() const { return FWidth; }
  virtual std::int32_t ClientHeight() const { return FHeight; }
  TAlign Align() const { return FAlign; }
  void SetAlign(TAlign Value);

  bool Visible() const { return FVisible; }
  virtual void SetVisible(bool Value);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  // Visible, and so are all its parents.
  bool Showing() const;
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);

  // The control's own font; while it holds no value the control shows its parent's.
  TFont* Font() const { return FFont.get(); }
  void SetFont(TFont* Value) { FFont->Assign(Value); }
  // The font the control shows: its own, or the nearest parent's that has one.
  const TFont& ShownFont() const;

  // Caption and Text are one text under two names; classes publish the one they show.
  const std::string& Caption() const { return FText; }
  void SetCaption(const std::string& Value) { SetText(Value); }
  const std::string& Text() const { return FText; }
  // A text different from the current one is stored in the control's form of it (HeldText),
  // shown and announced (TextChanged).
  void SetText(const std::string& Value);

  TPopupMenu* PopupMenu() const { return FPopupMenu; }
  void SetPopupMenu(TPopupMenu* Value);

  // What a click does: the OnClick handler through the dispatcher (buttons add their own).
  virtual void Click();
  const TNotifyEvent& OnClick() const { return FOnClick; }
  void SetOnClick(const TNotifyEvent& Value) { FOnClick = Value; }

  // The screen peer, none without a screen. The peer is not owned.
  TControlPeer* Peer() const { return FPeer; }
  void SetPeer(TControlPeer* Value) { FPeer = Value; }

  void Notification(TComponent* AComponent, TOperation Operation) override;

protected:
  // Tells the peer, when there is one.
  void NotifyPeer(TPeerChange What, int Index = -1, int Col = -1) const {
    if (FPeer)
      FPeer->Changed({What, Index, Col});
  }
  // The form in which the control holds a text it is given; the text itself unless a control
  // class says otherwise.
  virtual std::string HeldText(const std::string& Value) const { return Value; }
  // After the text changed: an edit fires OnChange here.
  virtual void TextChanged() {}
  // After the font changed, or the parent's that it shows: the peer hears of it, and so do the
  // children that show this font.
  void FontChanged();
  bool Loading() const { return HasState(TComponentStateFlag::csLoading); }

  // Bounds as aligning sets them: no realigning of the parent.
  void SetAlignedBounds(std::int32_t ALeft, std::int32_t ATop, std::int32_t AWidth,
                        std::int32_t AHeight);

private:
  friend class TWinControl;

  TWinControl* FParent = nullptr;
  TControlPeer* FPeer = nullptr;
  std::int32_t FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
  TAlign FAlign = TAlign::alNone;
  bool FVisible = true;
  bool FEnabled = true;
  std::unique_ptr<TFont> FFont;
  std::string FText;
  TPopupMenu* FPopupMenu = nullptr;
  TNotifyEvent FOnClick;
};

class TWinControl : public TControl {
  VELMORA_CLASS(TWinControl)
public:
  explicit TWinControl(TComponent* Owner);
  ~TWinControl() override;

  // The child controls, in the order they were given this parent.
  int ControlCount() const { return static_cast<int>(FControls.size()); }
  // EListError "ﾘｽﾄのｲﾝﾃﾞｯｸｽが範囲を超えています (%d)" for an index outside the list.
  TControl* Controls(int Index) const;

  // The position in the parent's tab list of windowed children. Setting it moves the control
  // there (clamped to the list). While the form is read the stored values are kept and the
  // parent's list is sorted by them when the read ends.
  std::int32_t TabOrder() const;
  void SetTabOrder(std::int32_t Value);
  // The windowed children in tab order.
  const std::vector<TWinControl*>& TabList() const { return FTabList; }

  // Focus: the form's active control. SetFocus moves the form's focus here, firing OnExit of
  // the control that had it and then OnEnter of this one; a peer calls it when the user moves
  // the focus, a script to play the same.
  bool Focused() const;
  virtual bool CanFocus() const;
  void SetFocus();
  const TNotifyEvent& OnEnter() const { return FOnEnter; }
  void SetOnEnter(const TNotifyEvent& Value) { FOnEnter = Value; }
  const TNotifyEvent& OnExit() const { return FOnExit; }
  void SetOnExit(const TNotifyEvent& Value) { FOnExit = Value; }

  // Places the aligned children: top, bottom, left and right ones against the edges of what is
  // left, in child order, then the client-aligned ones in the rest.
  void AlignControls();

  // Hands out the child controls that Root owns, in child order.
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
  void Loaded() override;
  void SetBounds(std::int32_t ALeft, std::int32_t ATop, std::int32_t AWidth,
                 std::int32_t AHeight) override;

protected:
  // A child control arrived or left; page controls keep their pages by these.
  virtual void ControlInserted(TControl*) {}
  virtual void ControlRemoved(TControl*) {}
  // The child controls go with their parent, before it.
  void Destroy() override;
  // The focus arrived or left; the form calls these as its active control changes.
  virtual void DoEnter();
  virtual void DoExit();
  friend class TCustomForm;

private:
  friend class TControl;
  void InsertControl(TControl* Control);
  void RemoveControl(TControl* Control);
  void SortTabList();

  std::vector<TControl*> FControls;
  std::vector<TWinControl*> FTabList;
  std::int32_t FStoredTabOrder = -1; // read from the form file, until the parent sorts
  TNotifyEvent FOnEnter;
  TNotifyEvent FOnExit;
};

} // namespace velmora
