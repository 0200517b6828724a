#pragma once

// The library's persistent classes: books in cabinets of one stack room, visitors in a visitor
// list, lending records in a lending list, and the library root that holds the three.

#include "framework/DataCmpo.h"
#include "platform/classes/strings.h"
#include "platform/core/numbers.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace velmora {

class TBook : public TDataComponent {
  VELMORA_CLASS(TBook)
public:
  explicit TBook(TComponent* Owner);

  const std::string& BookName() const { return FBookName; }
  void SetBookName(std::string Value) { FBookName = std::move(Value); }
  const std::string& Auther() const { return FAuther; }
  void SetAuther(std::string Value) { FAuther = std::move(Value); }
  const std::string& Publisher() const { return FPublisher; }
  void SetPublisher(std::string Value) { FPublisher = std::move(Value); }
  const std::string& ISBN() const { return FISBN; }
  void SetISBN(std::string Value) { FISBN = std::move(Value); }
  Currency Price() const { return FPrice; }
  void SetPrice(Currency Value) { FPrice = Value; }
  TDateTime PurchasedDate() const { return FPurchasedDate; }
  void SetPurchasedDate(TDateTime Value) { FPurchasedDate = Value; }
  TDateTime RegistrationDate() const { return FRegistrationDate; }
  void SetRegistrationDate(TDateTime Value) { FRegistrationDate = Value; }
  std::int32_t RegistrationNo() const { return FRegistrationNo; }
  void SetRegistrationNo(std::int32_t Value) { FRegistrationNo = Value; }
  const std::string& Category() const { return FCategory; }
  void SetCategory(std::string Value) { FCategory = std::move(Value); }
  const std::string& BookSize() const { return FBookSize; }
  void SetBookSize(std::string Value) { FBookSize = std::move(Value); }
  std::int32_t Page() const { return FPage; }
  void SetPage(std::int32_t Value) { FPage = Value; }
  std::int32_t LendCount() const { return FLendCount; }
  void SetLendCount(std::int32_t Value) { FLendCount = Value; }
  // The book's own list, part of the book; setting copies the lines into it.
  TStrings* Contents() const { return &FContents; }
  void SetContents(TStrings* Value) { FContents.Assign(Value); }

  // True when no lending record of the book's library refers to this book. The library of a
  // component is the library root it belongs to, LibraryRoot for one outside every library.
  bool IsLendable() const;

private:
  std::string FBookName;
  std::string FAuther;
  std::string FPublisher;
  std::string FISBN;
  Currency FPrice;
  TDateTime FPurchasedDate;
  TDateTime FRegistrationDate;
  std::int32_t FRegistrationNo = 0;
  std::string FCategory;
  std::string FBookSize;
  std::int32_t FPage = 0;
  std::int32_t FLendCount = 0;
  mutable TStringList FContents; // handed out through the const getter, as the property reads it
};

class TCabinet : public TCollectionModule {
  VELMORA_CLASS(TCabinet)
public:
  explicit TCabinet(TComponent* Owner);

  // The name the windows show, and the name of the cabinet's data file.
  const std::string& CabinetName() const { return FCabinetName; }
  void SetCabinetName(std::string Value) { FCabinetName = std::move(Value); }

private:
  std::string FCabinetName;
};

class TVisitor : public TDataComponent {
  VELMORA_CLASS(TVisitor)
public:
  explicit TVisitor(TComponent* Owner);

  const std::string& VisitorName() const { return FVisitorName; }
  void SetVisitorName(std::string Value) { FVisitorName = std::move(Value); }
  const std::string& Address() const { return FAddress; }
  void SetAddress(std::string Value) { FAddress = std::move(Value); }
  const std::string& PhoneNo() const { return FPhoneNo; }
  void SetPhoneNo(std::string Value) { FPhoneNo = std::move(Value); }
  TDateTime BirthDate() const { return FBirthDate; }
  void SetBirthDate(TDateTime Value) { FBirthDate = Value; }
  const std::string& VisitorID() const { return FVisitorID; }
  void SetVisitorID(std::string Value) { FVisitorID = std::move(Value); }
  std::int32_t MaxLendCount() const { return FMaxLendCount; }
  void SetMaxLendCount(std::int32_t Value) { FMaxLendCount = Value; }

  // The books of its library's lending records that name this visitor, in the lending list's
  // order, each with its book as the entry's object; a record without a book gives the entry
  // "Invalid book" with no object.
  TOwned<TStringList> GetLentBooks() const;

private:
  std::string FVisitorName;
  std::string FAddress;
  std::string FPhoneNo;
  TDateTime FBirthDate;
  std::string FVisitorID;
  std::int32_t FMaxLendCount = 3;
};

class TVisitorCard : public TDataComponent {
  VELMORA_CLASS(TVisitorCard)
public:
  using TDataComponent::TDataComponent;

  TVisitor* Visitor() const { return FVisitor; }
  void SetVisitor(TVisitor* Value) { FVisitor = Value; }
  const std::string& CardNo() const { return FCardNo; }
  void SetCardNo(std::string Value) { FCardNo = std::move(Value); }
  const std::string& LibCode() const { return FLibCode; }
  void SetLibCode(std::string Value) { FLibCode = std::move(Value); }

private:
  TVisitor* FVisitor = nullptr;
  std::string FCardNo;
  std::string FLibCode;
};

class TVisitorList : public TCollectionModule {
  VELMORA_CLASS(TVisitorList)
public:
  explicit TVisitorList(TComponent* Owner);

  std::int32_t VisitorIDMax() const { return FVisitorIDMax; }
  void SetVisitorIDMax(std::int32_t Value) { FVisitorIDMax = Value; }

  // The names of the visitors of its library's visitor list in order, each with its visitor as
  // the entry's object (whichever visitor list of the library it is called on).
  TOwned<TStringList> GetVisitorNames() const;

private:
  std::int32_t FVisitorIDMax = 0;
};

class TLendInfo : public TDataComponent {
  VELMORA_CLASS(TLendInfo)
public:
  using TDataComponent::TDataComponent;

  // The reference setters store the value, then register it with AddReference.
  TBook* Book() const { return FBook; }
  void SetBook(TBook* Value);
  TVisitor* Visitor() const { return FVisitor; }
  void SetVisitor(TVisitor* Value);
  TDateTime LendDate() const { return FLendDate; }
  void SetLendDate(TDateTime Value) { FLendDate = Value; }
  TDateTime ReturningDate() const { return FReturningDate; }
  void SetReturningDate(TDateTime Value) { FReturningDate = Value; }

  // Today at midnight plus 14 days.
  static TDateTime DefaultReturningDate();

private:
  TBook* FBook = nullptr;
  TVisitor* FVisitor = nullptr;
  TDateTime FLendDate;
  TDateTime FReturningDate;
};

class TLendInfoList : public TCollectionModule {
  VELMORA_CLASS(TLendInfoList)
public:
  explicit TLendInfoList(TComponent* Owner);
};

class TStackRoom : public TCollectionModule {
  VELMORA_CLASS(TStackRoom)
public:
  explicit TStackRoom(TComponent* Owner);
};

// The library root: it owns the lending list, the visitor list and the stack room.
class TVelmora : public TCollectionModule {
  VELMORA_CLASS(TVelmora)
public:
  // Clears the generated name and creates the lending list, the visitor list and the stack
  // room, in that order.
  explicit TVelmora(TComponent* Owner);

  TStackRoom* StackRoom() const { return FStackRoom; }
  void SetStackRoom(TStackRoom* Value) { FStackRoom = Value; }
  TLendInfoList* LendInfoList() const { return FLendInfoList; }
  void SetLendInfoList(TLendInfoList* Value) { FLendInfoList = Value; }
  TVisitorList* VisitorList() const { return FVisitorList; }
  void SetVisitorList(TVisitorList* Value) { FVisitorList = Value; }

protected:
  // The lending list goes first, then the visitor list, then the stack room.
  void Destroy() override;

private:
  TStackRoom* FStackRoom = nullptr;
  TLendInfoList* FLendInfoList = nullptr;
  TVisitorList* FVisitorList = nullptr;
};

// The one library root of the running program; none before the start-up creates it.
extern TVelmora* LibraryRoot;

// Frees LibraryRoot with the whole tree under it, and sets it to none.
void FreeLibraryRoot();

// The fixed data file names, set by InitializeVelmora1.
extern std::string RootFileName;
extern std::string VisitorListFileName;
extern std::string LendInfoListFileName;

// Unit start-up, after InitializeDataCmpo: registers the library classes and sets the file
// names.
void InitializeVelmora1();

} // namespace velmora
