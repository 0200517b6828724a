/*
 * Gives the test components their run-time class descriptions, constructors and reference setters.
 * Each description pairs property names with a getter and a setter, through which streaming
 * reaches the values. The module constructors choose the class of their items, and
 * RegisterTestClasses has to run before a file naming these classes is read.
 */
#include "test_classes.h"

#include "platform/classes/registry.h"

namespace velmora::test {

const TClassInfo& TTestBook::StaticClassInfo() {
  // Built on the first call and kept for the whole run, so its address can stand for the class, as
  // in the SetItemClass calls below.
  static const TClassInfo Info = TClassBuilder<TTestBook, TDataComponent>("TTestBook")
                                     .Property("Title", &TTestBook::Title, &TTestBook::SetTitle)
                                     .Build();
  return Info;
}

const TClassInfo& TTestRecord::StaticClassInfo() {
  static const TClassInfo Info =
      TClassBuilder<TTestRecord, TDataComponent>("TTestRecord")
          .Property("Book", &TTestRecord::Book, &TTestRecord::SetBook)
          .Property("Visitor", &TTestRecord::Visitor, &TTestRecord::SetVisitor)
          .Property("Notes", &TTestRecord::Notes, &TTestRecord::SetNotes)
          .Build();
  return Info;
}

// The list has to exist from the start because SetNotes copies into it and never creates one.
TTestRecord::TTestRecord(TComponent* Owner)
    : TDataComponent(Owner), FNotes(std::make_unique<TStringList>()) {}

TTestRecord::~TTestRecord() = default;

void TTestRecord::SetBook(TTestBook* Value) {
  // Null just empties the field; any other target also records this object among its referrers.
  FBook = Value;
  if (Value)
    AddReference(Value);
}

void TTestRecord::SetVisitor(TDataComponent* Value) {
  FVisitor = Value;
  if (Value)
    AddReference(Value);
}

const TClassInfo& TTestShelf::StaticClassInfo() {
  static const TClassInfo Info = TClassBuilder<TTestShelf, TCollectionModule>("TTestShelf").Build();
  return Info;
}

TTestShelf::TTestShelf(TComponent* Owner) : TCollectionModule(Owner) {
  SetItemClass(&TTestBook::StaticClassInfo());
}

const TClassInfo& TTestRecordList::StaticClassInfo() {
  static const TClassInfo Info =
      TClassBuilder<TTestRecordList, TCollectionModule>("TTestRecordList").Build();
  return Info;
}

TTestRecordList::TTestRecordList(TComponent* Owner) : TCollectionModule(Owner) {
  // Choosing the item class also fills the restriction rules with that class's defaults.
  SetItemClass(&TTestRecord::StaticClassInfo());
}

const TClassInfo& TTestRoot::StaticClassInfo() {
  static const TClassInfo Info =
      TClassBuilder<TTestRoot, TCollectionModule>("TTestRoot")
          .Property("Shelf", &TTestRoot::Shelf, &TTestRoot::SetShelf)
          .Property("Records", &TTestRoot::Records, &TTestRoot::SetRecords)
          .Build();
  return Info;
}

TTestRoot::TTestRoot(TComponent* Owner) : TCollectionModule(Owner) {
  // Drops the generated name, so the root starts unnamed.
  SetName("");
  // Passing this as owner puts the modules into the root's component list in creation order:
  // records at 0, shelf at 1. The two fields only point at them.
  FRecords = new TTestRecordList(this);
  FShelf = new TTestShelf(this);
}

void RegisterTestClasses() {
  RegisterClasses({&TTestBook::StaticClassInfo(), &TTestRecord::StaticClassInfo(),
                   &TTestShelf::StaticClassInfo(), &TTestRecordList::StaticClassInfo(),
                   &TTestRoot::StaticClassInfo()});
}

} // namespace velmora::test
