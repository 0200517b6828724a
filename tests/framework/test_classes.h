#pragma once

// Small library-like classes for the framework's tests: books on shelves, records that refer
// to books, and a root that holds its modules through plain stored references.

#include "framework/DataCmpo.h"
#include "platform/classes/strings.h"

#include <memory>
#include <string>

namespace velmora::test {

class TTestBook : public TDataComponent {
  VELMORA_CLASS(TTestBook)
public:
  using TDataComponent::TDataComponent;
  const std::string& Title() const { return FTitle; }
  void SetTitle(const std::string& Value) { FTitle = Value; }

private:
  std::string FTitle;
};

// A lending-record-like item: two references whose setters store, then register.
class TTestRecord : public TDataComponent {
  VELMORA_CLASS(TTestRecord)
public:
  explicit TTestRecord(TComponent* Owner);
  ~TTestRecord() override;

  TTestBook* Book() const { return FBook; }
  void SetBook(TTestBook* Value);
  TDataComponent* Visitor() const { return FVisitor; }
  void SetVisitor(TDataComponent* Value);
  TStringList* Notes() const { return FNotes.get(); }
  void SetNotes(TStringList* Value) { FNotes->Assign(Value); }

private:
  TTestBook* FBook = nullptr;
  TDataComponent* FVisitor = nullptr;
  std::unique_ptr<TStringList> FNotes;
};

class TTestShelf : public TCollectionModule {
  VELMORA_CLASS(TTestShelf)
public:
  explicit TTestShelf(TComponent* Owner);
};

class TTestRecordList : public TCollectionModule {
  VELMORA_CLASS(TTestRecordList)
public:
  explicit TTestRecordList(TComponent* Owner);
};

// A library-root-like module: no item class, references to the modules it owns by plain store.
class TTestRoot : public TCollectionModule {
  VELMORA_CLASS(TTestRoot)
public:
  explicit TTestRoot(TComponent* Owner);

  TTestShelf* Shelf() const { return FShelf; }
  void SetShelf(TTestShelf* Value) { FShelf = Value; }
  TTestRecordList* Records() const { return FRecords; }
  void SetRecords(TTestRecordList* Value) { FRecords = Value; }

private:
  TTestShelf* FShelf = nullptr;
  TTestRecordList* FRecords = nullptr;
};

void RegisterTestClasses();

} // namespace velmora::test
