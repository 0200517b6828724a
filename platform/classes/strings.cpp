/*
 * Implements string lists in two layers. TStrings builds searching, whole-text conversion,
 * assignment and streaming on a few item operations such as Count, Strings and InsertObject;
 * TStringList supplies item access over a vector of text and object pairs. Whatever replaces the
 * content clears the list first and then appends line by line.
 */
#include "platform/classes/strings.h"

#include "platform/classes/filer.h"
#include "platform/classes/messages.h"
#include "platform/core/exceptions.h"
#include "platform/core/format.h"

namespace velmora {

const TClassInfo& TStrings::StaticClassInfo() {
  static const TClassInfo Info = TClassBuilder<TStrings, TPersistent>("TStrings").Build();
  return Info;
}

int TStrings::AddObject(std::string Text, TObject* Object) {
  // The count before the insertion is the new item's index.
  const int Index = Count();
  InsertObject(Index, std::move(Text), Object);
  return Index;
}

// Compares exactly, case included, and gives the first match or -1.
int TStrings::IndexOf(std::string_view Text) const {
  for (int I = 0; I < Count(); ++I)
    if (Strings(I) == Text)
      return I;
  return -1;
}

// Every line gets a line feed, the last one too, so an empty list gives "" and a single empty line
// gives "\n".
std::string TStrings::Text() const {
  std::string Result;
  for (int I = 0; I < Count(); ++I) {
    Result += Strings(I);
    Result += '\n';
  }
  return Result;
}

// A final line feed ends the last line and starts no new one: "a\r\n\nb\n" gives "a", "" and "b".
// Text() output therefore reads back with the same number of lines, unless an item itself contains
// a line feed.
void TStrings::SetText(std::string_view Value) {
  Clear();
  while (!Value.empty()) {
    const std::size_t End = Value.find('\n');
    std::string_view Line = Value.substr(0, End);
    // A carriage return is dropped only directly before a line feed; one at the end of
    // unterminated text stays.
    if (End != std::string_view::npos && !Line.empty() && Line.back() == '\r')
      Line.remove_suffix(1);
    Add(std::string(Line));
    Value = End == std::string_view::npos ? std::string_view() : Value.substr(End + 1);
  }
}

void TStrings::Assign(TPersistent* Source) {
  // Without this, the Clear() below would empty the source before it is copied.
  if (Source == this)
    return;
  if (Source && Source->Is<TStrings>()) {
    const auto* From = static_cast<TStrings*>(Source);
    Clear();
    // The object pointers are passed on as they are, so both lists then refer to the same objects.
    for (int I = 0; I < From->Count(); ++I)
      AddObject(From->Strings(I), From->Objects(I));
    return;
  }
  // For a source that is no string list, or none at all, the base lets the source try AssignTo or
  // raises.
  TPersistent::Assign(Source);
}

void TStrings::DefineProperties(TFiler& Filer) {
  Filer.DefineProperty(
      "Strings",
      [this](TReader& Reader) {
        // Reading replaces the present lines instead of adding to them.
        Clear();
        Reader.ReadListBegin();
        while (!Reader.EndOfList())
          Add(Reader.ReadString());
        Reader.ReadListEnd();
      },
      [this](TWriter& Writer) {
        Writer.WriteListBegin();
        for (int I = 0; I < Count(); ++I)
          Writer.WriteString(Strings(I));
        Writer.WriteListEnd();
      },
      Count() > 0);
}

const TClassInfo& TStringList::StaticClassInfo() {
  static const TClassInfo Info = TClassBuilder<TStringList, TStrings>("TStringList").Build();
  return Info;
}

namespace {

// Limit is exclusive: valid indexes run from 0 to Limit - 1, so an empty list accepts none.
void CheckIndex(int Index, int Limit) {
  if (Index < 0 || Index >= Limit)
    throw EListError(Format(classes_messages::SListIndexError, {Index}));
}

} // namespace

const std::string& TStringList::Strings(int Index) const {
  CheckIndex(Index, Count());
  return FItems[static_cast<std::size_t>(Index)].Text;
}

void TStringList::SetStrings(int Index, const std::string& Text) {
  CheckIndex(Index, Count());
  FItems[static_cast<std::size_t>(Index)].Text = Text;
}

TObject* TStringList::Objects(int Index) const {
  CheckIndex(Index, Count());
  return FItems[static_cast<std::size_t>(Index)].Object;
}

void TStringList::SetObjects(int Index, TObject* Object) {
  CheckIndex(Index, Count());
  FItems[static_cast<std::size_t>(Index)].Object = Object;
}

void TStringList::InsertObject(int Index, std::string Text, TObject* Object) {
  // One more than the count is allowed, so that Index == Count() appends; with three items, 3
  // passes and 4 raises.
  CheckIndex(Index, Count() + 1);
  FItems.insert(FItems.begin() + Index, Item{std::move(Text), Object});
}

void TStringList::Delete(int Index) {
  CheckIndex(Index, Count());
  FItems.erase(FItems.begin() + Index);
}

} // namespace velmora
