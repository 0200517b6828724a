#pragma once

// The page control and its tab sheets. A sheet is a page of the control that is its parent;
// the pages stand in the order they were given that parent.

#include "platform/ui/control.h"

#include <vector>

namespace velmora {

class TPageControl;

class TTabSheet : public TWinControl {
  VELMORA_CLASS(TTabSheet)
public:
  explicit TTabSheet(TComponent* Owner);

  // The page control this sheet is a page of (its parent), or none.
  TPageControl* PageControl() const;
  void SetPageControl(TPageControl* Value);
  // The position among the pages; -1 without a page control.
  int PageIndex() const;
};

class TPageControl : public TWinControl {
  VELMORA_CLASS(TPageControl)
public:
  explicit TPageControl(TComponent* Owner);

  int PageCount() const { return static_cast<int>(FPages.size()); }
  // EListError "ﾘｽﾄのｲﾝﾃﾞｯｸｽが範囲を超えています (%d)" for an index outside the pages.
  TTabSheet* Pages(int Index) const;
  // The page in front; the first page once there is one, until another is chosen. A sheet
  // that is no page of this control raises EListError.
  TTabSheet* ActivePage() const { return FActivePage; }
  void SetActivePage(TTabSheet* Value);
  int ActivePageIndex() const;
  void SetActivePageIndex(int Value);
  const TNotifyEvent& OnChange() const { return FOnChange; }
  void SetOnChange(const TNotifyEvent& Value) { FOnChange = Value; }

  // The user chose the tab at Index: the page comes to the front, then OnChange runs through
  // the dispatcher.
  void UserSelectPage(int Index);

  void Notification(TComponent* AComponent, TOperation Operation) override;

protected:
  // Sheets given this parent become its pages.
  void ControlInserted(TControl* Control) override;
  void ControlRemoved(TControl* Control) override;

private:
  friend class TTabSheet;
  void InsertPage(TTabSheet* Page);
  void RemovePage(TTabSheet* Page);

  std::vector<TTabSheet*> FPages;
  TTabSheet* FActivePage = nullptr;
  TNotifyEvent FOnChange;
};

} // namespace velmora
