/*
 * Implements a list box, a combo box and a file list box around one pattern: the item list calls
 * ItemsChanged for every change it announces, and the control passes that to its peer, then moves
 * or drops its chosen index. Setting the index only notifies the peer, while UserSelect also runs
 * the events. The combo box keeps its text in step with the chosen item, with a flag that mutes
 * its own text changes. The file list box fills its items through ListFiles and Show, and stores a
 * new directory or mask only after any listing it needs has succeeded.
 */
#include "platform/ui/list_controls.h"

#include "platform/classes/messages.h"
#include "platform/core/exceptions.h"
#include "platform/core/files.h"
#include "platform/core/format.h"
#include "platform/core/utf8.h"
#include "platform/ui/application.h"
#include "platform/ui/menus.h"
#include "platform/ui/ui_messages.h"

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace velmora {

namespace {

[[noreturn]] void RaiseListIndex(int Index) {
  throw EListError(Format(classes_messages::SListIndexError, {Index}));
}

// Where the chosen index goes when the items change under it; -1 when its item went.
std::int32_t FollowItem(std::int32_t Chosen, const TPeerNotice& Notice, int Count) {
  // With nothing chosen no change can alter that, and a deletion notice is never compared with -1.
  if (Chosen < 0)
    return Chosen;
  switch (Notice.What) {
  case TPeerChange::ItemInserted:
    // An insertion at the chosen place pushes the chosen item down: with 2 chosen, inserting at 2
    // gives 3, inserting at 3 leaves 2.
    return Notice.Index <= Chosen ? Chosen + 1 : Chosen;
  case TPeerChange::ItemDeleted:
    if (Notice.Index == Chosen)
      return -1;
    // Only a deletion above the chosen item moves it: with 2 chosen, deleting 0 gives 1, deleting
    // 3 leaves 2.
    return Notice.Index < Chosen ? Chosen - 1 : Chosen;
  case TPeerChange::ItemsReset:
    return -1;
  default:
    // A changed text or object moves nothing; the check against Count only keeps the index inside
    // the list.
    return Chosen < Count ? Chosen : -1;
  }
}

// Only A to Z are folded, so the bytes of multi-byte UTF-8 characters pass through unchanged and
// letters outside ASCII stay case-sensitive.
char LowerAscii(char C) {
  return C >= 'A' && C <= 'Z' ? static_cast<char>(C - 'A' + 'a') : C;
}

// The characters of a UTF-8 text, each as its bytes, so "?" stands for one character.
std::vector<std::string_view> Characters(std::string_view Text) {
  std::vector<std::string_view> Result;
  std::size_t Start = 0;
  // A character ends where the next byte is no continuation byte, or at the end of the text. The
  // end test comes first so that Text[I] is never read past the last byte. An empty text gives no
  // characters. The results are views into Text, which must outlive them.
  for (std::size_t I = 1; I <= Text.size(); ++I)
    if (I == Text.size() || !IsUtf8Continuation(Text[I])) {
      Result.push_back(Text.substr(Start, I - Start));
      Start = I;
    }
  return Result;
}

bool SameCharacter(std::string_view A, std::string_view B) {
  // The sizes are compared first because std::equal reads as many bytes from B as A has.
  return A.size() == B.size() && std::equal(A.begin(), A.end(), B.begin(), [](char X, char Y) {
           return LowerAscii(X) == LowerAscii(Y);
         });
}

// A name against one pattern of "*" (any run) and "?" (one character), ignoring case.
bool MatchesPattern(std::string_view Name, std::string_view Pattern) {
  // Without this case the pattern would demand a dot, and a name such as "README" would not match.
  if (Pattern == "*.*")
    return true;
  const auto N = Characters(Name), P = Characters(Pattern);
  // StarAt is the last "*" met and ResumeAt the character of the name where its run currently
  // ends. Going back to the latest star alone is enough, so no recursion is needed.
  std::size_t I = 0, J = 0, StarAt = std::string_view::npos, ResumeAt = 0;
  while (I < N.size()) {
    if (J < P.size() && P[J] == "*") {
      StarAt = J++;
      ResumeAt = I;
    } else if (J < P.size() && (P[J] == "?" || SameCharacter(P[J], N[I]))) {
      ++I;
      ++J;
    } else if (StarAt != std::string_view::npos) {
      // On a mismatch the last star takes in one more character and matching restarts just behind
      // it. For "a.b.c" against "*.c", the first dot matches but "b" is not "c", so the star grows
      // until it covers "a.b" and the rest fits.
      J = StarAt + 1;
      I = ++ResumeAt;
    } else {
      return false;
    }
  }
  // The name is used up, so what is left of the pattern may only be stars, which match an empty
  // run.
  while (J < P.size() && P[J] == "*")
    ++J;
  return J == P.size();
}

bool MatchesMask(std::string_view Name, std::string_view Mask) {
  // Takes the patterns from left to right and stops at the first match. "*.txt; *.log" is tried as
  // "*.txt" and then "*.log", with the spaces around each trimmed. Empty parts are skipped, so an
  // empty mask matches no name.
  while (true) {
    const std::size_t End = Mask.find(';');
    std::string_view Pattern = Mask.substr(0, End);
    while (!Pattern.empty() && Pattern.front() == ' ')
      Pattern.remove_prefix(1);
    while (!Pattern.empty() && Pattern.back() == ' ')
      Pattern.remove_suffix(1);
    if (!Pattern.empty() && MatchesPattern(Name, Pattern))
      return true;
    if (End == std::string_view::npos)
      return false;
    Mask.remove_prefix(End + 1);
  }
}

bool HasWildcard(std::string_view Text) {
  return Text.find_first_of("*?") != std::string_view::npos;
}

// Names ignoring the case of ASCII letters; equal ones in byte order.
bool NameBefore(const std::string& A, const std::string& B) {
  // Compared as unsigned bytes, so that non-ASCII names sort after ASCII ones whether or not char
  // is signed.
  const auto Folded = [](char X, char Y) {
    return static_cast<unsigned char>(LowerAscii(X)) < static_cast<unsigned char>(LowerAscii(Y));
  };
  if (std::lexicographical_compare(A.begin(), A.end(), B.begin(), B.end(), Folded))
    return true;
  if (std::lexicographical_compare(B.begin(), B.end(), A.begin(), A.end(), Folded))
    return false;
  // Reached only when the names differ at most in case. The byte order then settles it, "A.txt"
  // before "a.txt", which gives std::sort a consistent order and makes the list the same on each
  // listing.
  return A < B;
}

std::string WithSlash(std::string Directory) {
  // An empty directory stays empty instead of turning into "/", the root; SetDirectory relies on
  // this to recognise "no directory".
  if (!Directory.empty() && Directory.back() != '/')
    Directory += '/';
  return Directory;
}

} // namespace

// --- TCustomListBox ----------------------------------------------------------------------------

const TClassInfo& TCustomListBox::StaticClassInfo() {
  static const TClassInfo Info =
      TClassBuilder<TCustomListBox, TWinControl>("TCustomListBox").Build();
  return Info;
}

// The item list's callback holds a bare pointer to this control, which owns the list through
// FItems, so the two must not be separated.
TCustomListBox::TCustomListBox(TComponent* Owner)
    : TWinControl(Owner),
      FItems(std::make_unique<TItemStrings>([this](const TPeerNotice& N) { ItemsChanged(N); })) {
  SetBounds(Left(), Top(), 121, 97);
}

void TCustomListBox::SetItemIndex(std::int32_t Value) {
  // The range is checked before anything is changed, so a refused index leaves the old choice in
  // place.
  if (Value < -1 || Value >= FItems->Count())
    RaiseListIndex(Value);
  if (Value == FItemIndex)
    return;
  FItemIndex = Value;
  NotifyPeer(TPeerChange::ItemIndex);
}

void TCustomListBox::SetItemHeight(std::int32_t Value) {
  // Zero and negative heights are ignored without an error.
  if (Value <= 0 || Value == FItemHeight)
    return;
  FItemHeight = Value;
  NotifyPeer(TPeerChange::Settings);
}

void TCustomListBox::UserSelect(std::int32_t Index) {
  SetItemIndex(Index);
  // Runs even when the index did not change, so choosing the same item again still clicks. An
  // index out of range raises above, before any event.
  Click();
}

void TCustomListBox::ItemsChanged(const TPeerNotice& Notice) {
  // The peer hears of the item change before the index change, so that a new index refers to items
  // it already knows of. During this first notice ItemIndex still has its old value.
  NotifyPeer(Notice.What, Notice.Index);
  const std::int32_t Chosen = FollowItem(FItemIndex, Notice, FItems->Count());
  if (Chosen == FItemIndex)
    return;
  FItemIndex = Chosen;
  NotifyPeer(TPeerChange::ItemIndex);
}

// --- TListBox ----------------------------------------------------------------------------------

const TClassInfo& TListBox::StaticClassInfo() {
  using C = TListBox;
  // The defaults for ItemIndex and Sorted repeat the initial values of the fields behind them and
  // have to change together with those.
  static const TClassInfo Info =
      TClassBuilder<C, TCustomListBox>("TListBox")
          .Property("Align", &C::Align, &C::SetAlign, {.Default = 0})
          .Property("Enabled", &C::Enabled, &C::SetEnabled, {.Default = 1})
          .Property("Font", &C::Font, &C::SetFont)
          .Property("ItemHeight", &C::ItemHeight, &C::SetItemHeight)
          .Property("Items", &C::ItemList, &C::SetItems)
          .Property("ItemIndex", &C::ItemIndex, &C::SetItemIndex, {.Default = -1})
          .Property("PopupMenu", &C::PopupMenu, &C::SetPopupMenu)
          .Property("Sorted", &C::Sorted, &C::SetSorted, {.Default = 0})
          .Property("TabOrder", &C::TabOrder, &C::SetTabOrder)
          .Property("Visible", &C::Visible, &C::SetVisible, {.Default = 1})
          .Property("OnClick", &C::OnClick, &C::SetOnClick)
          .Property("OnEnter", &C::OnEnter, &C::SetOnEnter)
          .Property("OnExit", &C::OnExit, &C::SetOnExit)
          .Build();
  return Info;
}

TListBox::TListBox(TComponent* Owner) : TCustomListBox(Owner) {}

void TListBox::SetSorted(bool Value) {
  if (Value == Sorted())
    return;
  Items()->SetSorted(Value);
  NotifyPeer(TPeerChange::Settings);
}

// --- TComboBox ---------------------------------------------------------------------------------

const TTypeInfo* TTypeInfoOf<TComboBoxStyle>::Get() {
  // The names stand in the order of the enumerators, so a new style has to be added at the same
  // position in both.
  static const TTypeInfo Info =
      TTypeInfo::Enumeration("TComboBoxStyle", {"csDropDown", "csSimple", "csDropDownList",
                                                "csOwnerDrawFixed", "csOwnerDrawVariable"});
  return &Info;
}

const TClassInfo& TComboBox::StaticClassInfo() {
  using C = TComboBox;
  static const TClassInfo Info =
      TClassBuilder<C, TWinControl>("TComboBox")
          .Property("Style", &C::Style, &C::SetStyle, {.Default = 0})
          .Property("Align", &C::Align, &C::SetAlign, {.Default = 0})
          .Property("Enabled", &C::Enabled, &C::SetEnabled, {.Default = 1})
          .Property("Font", &C::Font, &C::SetFont)
          .Property("ItemHeight", &C::ItemHeight, &C::SetItemHeight)
          .Property("Items", &C::ItemList, &C::SetItems)
          .Property("ItemIndex", &C::ItemIndex, &C::SetItemIndex, {.Default = -1})
          .Property("PopupMenu", &C::PopupMenu, &C::SetPopupMenu)
          .Property("Sorted", &C::Sorted, &C::SetSorted, {.Default = 0})
          .Property("TabOrder", &C::TabOrder, &C::SetTabOrder)
          .Property("Text", &C::Text, &C::SetText)
          .Property("Visible", &C::Visible, &C::SetVisible, {.Default = 1})
          .Property("OnChange", &C::OnChange, &C::SetOnChange)
          .Property("OnClick", &C::OnClick, &C::SetOnClick)
          .Property("OnEnter", &C::OnEnter, &C::SetOnEnter)
          .Property("OnExit", &C::OnExit, &C::SetOnExit)
          .Build();
  return Info;
}

TComboBox::TComboBox(TComponent* Owner)
    : TWinControl(Owner),
      FItems(std::make_unique<TItemStrings>([this](const TPeerNotice& N) { ItemsChanged(N); })) {
  SetBounds(Left(), Top(), 145, 23);
}

void TComboBox::SetStyle(TComboBoxStyle Value) {
  if (Value == FStyle)
    return;
  FStyle = Value;
  NotifyPeer(TPeerChange::Settings);
  // The new style allows no free text, so a typed text gives way at once to the chosen item's, or
  // to an empty one if none is chosen.
  if (FStyle == TComboBoxStyle::csDropDownList)
    ShowChosenItem();
}

void TComboBox::SetItemIndex(std::int32_t Value) {
  if (Value < -1 || Value >= FItems->Count())
    RaiseListIndex(Value);
  if (Value != FItemIndex) {
    FItemIndex = Value;
    NotifyPeer(TPeerChange::ItemIndex);
  }
  // Called even when the index is unchanged, because the user may have typed over the item's text:
  // with "Red" chosen and "Re" typed, setting the same index brings back "Red".
  ShowChosenItem();
}

void TComboBox::SetItemHeight(std::int32_t Value) {
  if (Value <= 0 || Value == FItemHeight)
    return;
  FItemHeight = Value;
  NotifyPeer(TPeerChange::Settings);
}

void TComboBox::SetSorted(bool Value) {
  if (Value == Sorted())
    return;
  FItems->SetSorted(Value);
  NotifyPeer(TPeerChange::Settings);
}

void TComboBox::UserSelect(std::int32_t Index) {
  SetItemIndex(Index);
  // OnChange is raised here because the text change made by SetItemIndex is muted by
  // FFollowingItem; otherwise an editable style would report one choice twice.
  DispatchEvent(FOnChange, static_cast<TObject*>(this));
  Click();
}

void TComboBox::ShowChosenItem() {
  // Without a chosen item a typed text stays; a drop-down list shows nothing then.
  if (FItemIndex < 0 && FStyle != TComboBoxStyle::csDropDownList)
    return;
  const std::string Shown = FItemIndex >= 0 ? FItems->Strings(FItemIndex) : std::string();
  // While this is set TextChanged returns at once, so the control's own text change neither fires
  // OnChange nor looks up an item.
  FFollowingItem = true;
  try {
    SetText(Shown);
  } catch (...) {
    // The flag has to be cleared on failure too, or TextChanged would go on ignoring everything
    // the user types.
    FFollowingItem = false;
    throw;
  }
  FFollowingItem = false;
}

void TComboBox::TextChanged() {
  // While the form is being loaded a text neither fires OnChange nor picks an item.
  if (FFollowingItem || HasState(TComponentStateFlag::csLoading))
    return;
  if (FStyle == TComboBoxStyle::csDropDownList) {
    // Nothing can be typed here: a text chooses the item that shows it, any other is refused.
    const int Found = FItems->IndexOf(Text());
    // With "Red" and "Green" listed and "Red" chosen, the text "Green" moves the index to 1, while
    // "Blue" is replaced by "Red" again below. OnChange does not run in this style here; it comes
    // from UserSelect.
    if (Found >= 0 && Found != FItemIndex) {
      FItemIndex = Found;
      NotifyPeer(TPeerChange::ItemIndex);
    }
    if (Found < 0)
      ShowChosenItem();
    return;
  }
  DispatchEvent(FOnChange, static_cast<TObject*>(this));
}

void TComboBox::ItemsChanged(const TPeerNotice& Notice) {
  NotifyPeer(Notice.What, Notice.Index);
  const std::int32_t Chosen = FollowItem(FItemIndex, Notice, FItems->Count());
  if (Chosen != FItemIndex) {
    FItemIndex = Chosen;
    NotifyPeer(TPeerChange::ItemIndex);
  }
  // Not tied to a changed index: the chosen item may have kept its place and got a new text. When
  // the chosen item goes, an editable style keeps its text and a drop-down list is emptied.
  if (Chosen >= 0 || FStyle == TComboBoxStyle::csDropDownList)
    ShowChosenItem();
}

// --- TFileListBox ------------------------------------------------------------------------------

const TClassInfo& TFileListBox::StaticClassInfo() {
  using C = TFileListBox;
  // Items, ItemIndex and Sorted are not published here: the content comes from a directory
  // listing, and each Show replaces it.
  static const TClassInfo Info =
      TClassBuilder<C, TCustomListBox>("TFileListBox")
          .Property("Align", &C::Align, &C::SetAlign, {.Default = 0})
          .Property("Enabled", &C::Enabled, &C::SetEnabled, {.Default = 1})
          .Property("Font", &C::Font, &C::SetFont)
          .Property("ItemHeight", &C::ItemHeight, &C::SetItemHeight)
          .Property("Mask", &C::Mask, &C::SetMask)
          .Property("PopupMenu", &C::PopupMenu, &C::SetPopupMenu)
          .Property("TabOrder", &C::TabOrder, &C::SetTabOrder)
          .Property("Visible", &C::Visible, &C::SetVisible, {.Default = 1})
          .Property("OnClick", &C::OnClick, &C::SetOnClick)
          .Property("OnEnter", &C::OnEnter, &C::SetOnEnter)
          .Property("OnExit", &C::OnExit, &C::SetOnExit)
          .Build();
  return Info;
}

TFileListBox::TFileListBox(TComponent* Owner) : TCustomListBox(Owner) {}

std::vector<std::string> TFileListBox::ListFiles(const std::string& Directory,
                                                 const std::string& Mask) {
  namespace fs = std::filesystem;
  std::error_code Error;
  // The error_code form keeps the library from throwing its own exception, so a directory that
  // cannot be opened is reported as EFOpenError.
  fs::directory_iterator Entry(fs::path(Directory), Error);
  if (Error)
    throw EFOpenError(Format(SFOpenError, {Directory}));
  std::vector<std::string> Names;
  for (; Entry != fs::directory_iterator(); Entry.increment(Error)) {
    if (Error)
      throw EFOpenError(Format(SFOpenError, {Directory}));
    std::string Name = Entry->path().filename().string();
    std::error_code Ignored;
    // An entry whose type cannot be determined counts as no regular file and is left out. Symbolic
    // links are followed, so a link to a file is listed.
    if (Name.empty() || Name.front() == '.' || !Entry->is_regular_file(Ignored))
      continue;
    if (MatchesMask(Name, Mask))
      Names.push_back(std::move(Name));
  }
  // The directory iterator promises no order.
  std::sort(Names.begin(), Names.end(), NameBefore);
  return Names;
}

void TFileListBox::Show(const std::vector<std::string>& Names) {
  TStringList List;
  for (const std::string& Name : Names)
    List.Add(Name);
  // Assign replaces the list with a single ItemsReset, which also drops the chosen index through
  // ItemsChanged; FileName is then empty until a file is chosen again.
  Items()->Assign(&List);
}

void TFileListBox::SetMask(const std::string& Value) {
  if (Value == FMask)
    return;
  // Listing comes before storing: if the directory cannot be opened, the exception leaves both the
  // old mask and the old list. Without a directory the mask is only kept for later.
  if (!FDirectory.empty())
    Show(ListFiles(FDirectory, Value));
  FMask = Value;
  NotifyPeer(TPeerChange::Settings);
}

void TFileListBox::SetDirectory(const std::string& Value) {
  // FDirectory is thus either empty or ends in "/", which ApplyFilePath and FileName build on.
  const std::string Directory = WithSlash(Value);
  if (Directory.empty()) {
    FDirectory.clear();
    Items()->Clear();
    return;
  }
  // The same directory given again is not skipped but read anew. FDirectory changes only after the
  // listing worked.
  Show(ListFiles(Directory, FMask));
  FDirectory = Directory;
}

void TFileListBox::ApplyFilePath(const std::string& Path) {
  namespace fs = std::filesystem;
  std::error_code Error;
  // An existing directory is recognised before wildcards are looked for, so one with "*" in its
  // name can still be opened. A failed check counts as "no directory".
  if (!Path.empty() && (Path.back() == '/' || fs::is_directory(fs::path(Path), Error))) {
    SetDirectory(Path);
    return;
  }
  const std::size_t Slash = Path.rfind('/');
  const std::string Directory = Slash == std::string::npos ? FDirectory : Path.substr(0, Slash + 1);
  const std::string Name = Slash == std::string::npos ? Path : Path.substr(Slash + 1);
  if (Directory.empty())
    throw EFOpenError(Format(SFOpenError, {Path}));
  if (HasWildcard(Name)) {
    // The last part is a mask: that directory, listed with it.
    Show(ListFiles(Directory, Name));
    FDirectory = Directory;
    // The mask is set directly because SetMask would read the directory a second time.
    if (Name != FMask) {
      FMask = Name;
      NotifyPeer(TPeerChange::Settings);
    }
    return;
  }
  // A file: its directory, with that file chosen when the mask lists it.
  SetDirectory(Directory);
  // The name must match exactly, case included, unlike the mask. If it is not listed, nothing is
  // chosen and no error is raised. SetItemIndex fires no OnClick.
  for (int I = 0; I < Items()->Count(); ++I)
    if (Items()->Strings(I) == Name) {
      SetItemIndex(I);
      break;
    }
}

std::string TFileListBox::FileName() const {
  // Also keeps -1 from being used as an index into the items.
  if (ItemIndex() < 0)
    return std::string();
  return PathInDirectory(FDirectory, Items()->Strings(ItemIndex()));
}

void TFileListBox::Update() {
  // Does nothing before a directory is given. The chosen file is dropped even if it is still
  // there, so a caller wanting to keep it has to choose it again.
  if (!FDirectory.empty())
    Show(ListFiles(FDirectory, FMask));
}

} // namespace velmora
