#pragma once

// List boxes, the combo box and the file list box. Each holds its items (texts with objects)
// and its chosen index; a peer reads items on demand (Items()->Strings(I)) and hears of changes
// per item, or once per update (Items()->BeginUpdate() ... EndUpdate()).

#include "platform/ui/control.h"
#include "platform/ui/item_strings.h"

#include <memory>
#include <string>
#include <vector>

namespace velmora {

// What list boxes share: items, the chosen index, the item height and OnClick.
class TCustomListBox : public TWinControl {
  VELMORA_CLASS(TCustomListBox)
public:
  explicit TCustomListBox(TComponent* Owner);

  TItemStrings* Items() const { return FItems.get(); }
  void SetItems(TStrings* Value) { FItems->Assign(Value); }
  // -1 when no item is chosen. Setting it fires nothing; an index outside the items raises
  // EListError "ﾘｽﾄのｲﾝﾃﾞｯｸｽが範囲を超えています (%d)" (-1 is always accepted).
  std::int32_t ItemIndex() const { return FItemIndex; }
  void SetItemIndex(std::int32_t Value);
  std::int32_t ItemHeight() const { return FItemHeight; }
  void SetItemHeight(std::int32_t Value);

  // The user chose the item at Index (-1: none): ItemIndex, then OnClick through the dispatcher.
  void UserSelect(std::int32_t Index);

protected:
  // Keeps ItemIndex on its item as single items come and go; a change of the whole list (a
  // Clear, an Assign, sorting, the end of an update) drops it.
  virtual void ItemsChanged(const TPeerNotice& Notice);
  // The items as the string list the stream and the property listing see.
  TStrings* ItemList() const { return FItems.get(); }

private:
  std::unique_ptr<TItemStrings> FItems;
  std::int32_t FItemIndex = -1;
  std::int32_t FItemHeight = 16;
};

class TListBox : public TCustomListBox {
  VELMORA_CLASS(TListBox)
public:
  explicit TListBox(TComponent* Owner);

  bool Sorted() const { return Items()->Sorted(); }
  void SetSorted(bool Value);
};

enum class TComboBoxStyle {
  csDropDown,
  csSimple,
  csDropDownList,
  csOwnerDrawFixed,
  csOwnerDrawVariable
};
template <> struct TTypeInfoOf<TComboBoxStyle> { static const TTypeInfo* Get(); };

// A combo box; in the drop-down-list style the text is always the chosen item's (no typing).
class TComboBox : public TWinControl {
  VELMORA_CLASS(TComboBox)
public:
  explicit TComboBox(TComponent* Owner);

  TComboBoxStyle Style() const { return FStyle; }
  void SetStyle(TComboBoxStyle Value);
  TItemStrings* Items() const { return FItems.get(); }
  void SetItems(TStrings* Value) { FItems->Assign(Value); }
  // As a list box's; the text follows the chosen item.
  std::int32_t ItemIndex() const { return FItemIndex; }
  void SetItemIndex(std::int32_t Value);
  std::int32_t ItemHeight() const { return FItemHeight; }
  void SetItemHeight(std::int32_t Value);
  bool Sorted() const { return FItems->Sorted(); }
  void SetSorted(bool Value);
  const TNotifyEvent& OnChange() const { return FOnChange; }
  void SetOnChange(const TNotifyEvent& Value) { FOnChange = Value; }

  // The user chose the item at Index (-1: none): ItemIndex, OnChange, then OnClick.
  void UserSelect(std::int32_t Index);

protected:
  void TextChanged() override;

private:
  void ItemsChanged(const TPeerNotice& Notice);
  TStrings* ItemList() const { return FItems.get(); }
  // The text set to follow the chosen item, which is no change the user made.
  void ShowChosenItem();

  TComboBoxStyle FStyle = TComboBoxStyle::csDropDown;
  std::unique_ptr<TItemStrings> FItems;
  std::int32_t FItemIndex = -1;
  std::int32_t FItemHeight = 16;
  TNotifyEvent FOnChange;
  bool FFollowingItem = false;
};

// A list of the files of a directory that match a mask: ordinary files only (no directories,
// no hidden files, whose names begin with "."), names matched without regard to case against
// each of the mask's patterns ("*" and "?", several separated by ";"), sorted by name without
// regard to case (equal names in byte order). "*.*" matches every name, as "*" does.
class TFileListBox : public TCustomListBox {
  VELMORA_CLASS(TFileListBox)
public:
  explicit TFileListBox(TComponent* Owner);

  const std::string& Mask() const { return FMask; }
  void SetMask(const std::string& Value);
  // The directory listed, ending in "/"; empty until one is given.
  const std::string& Directory() const { return FDirectory; }
  void SetDirectory(const std::string& Value);
  // A directory, or a path whose last part holds a mask: lists that directory (with that
  // mask). A directory that cannot be read raises EFOpenError "ﾌｧｲﾙ %s は開けません" and leaves
  // the list as it was.
  void ApplyFilePath(const std::string& Path);
  // The chosen file's full path; empty when none is chosen.
  std::string FileName() const;
  // Lists the directory again.
  void Update();

private:
  // The names in Directory that match Mask, in list order; EFOpenError when it cannot be read.
  static std::vector<std::string> ListFiles(const std::string& Directory, const std::string& Mask);
  void Show(const std::vector<std::string>& Names);

  std::string FMask = "*.*";
  std::string FDirectory;
};

} // namespace velmora
