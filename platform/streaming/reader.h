#pragma once

// Reads a binary component stream into an existing root: creates the stored children, sets
// the stored properties through their setters, reports what cannot be read through the error
// event, and resolves the references at the end.
//
// Each child record: the component is created (owned by the enclosing component's
// GetChildOwner, the root when that is none) and named; a component the root owns sets the
// root's published field of its name; SetParentComponent gets the enclosing component; then
// the record's properties and children are read. Event properties take the root's published
// method of the stored name, bound to the root.
//
// Loaded runs once the root's content and its local references are read, on every component
// the read created or read into, in this order: the root first, then each child as its record
// ended, so a component's children (by record) before the component, siblings in record order.
// The references to other roots are resolved after that.

#include "platform/classes/filer.h"
#include "platform/streaming/references.h"
#include "platform/streaming/streamvalue.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

class TByteSource;
class TComponent;
class TDecodedTexts;
class TObject;
struct TClassInfo;
struct TPropInfo;

class TStreamReader final : public TReader, private TFiler {
public:
  // With Texts, the string values of Source (a memory source over their file) decoded ahead.
  explicit TStreamReader(TByteSource& Source, TDecodedTexts* Texts = nullptr)
      : FSource(Source), FParser(Source, Texts) {}

  // The resource header, then the stream.
  void ReadResource(TComponent* Root);
  // "TPF0", then Root's record: Root takes the stored name made unique against the global
  // lookup, and its content is read.
  void ReadRootComponent(TComponent* Root);

  // Reads Instance's property entries and child records (ReadState's default).
  void ReadData(TComponent* Instance) override;

  // Value access for own stored values; valid while one of them is being read.
  void ReadListBegin() override;
  bool EndOfList() override;
  void ReadListEnd() override;
  std::string ReadString() override;
  std::int32_t ReadInteger() override;

private:
  struct TLoadedObject {
    TComponent* Component;
    bool Created; // by this read, not found as an existing component
  };
  // A reference to a component of the root, kept until the root's content is read.
  struct TLocalReference {
    TComponent* Guard;
    TObjectPath Path;
    std::string PropName;
    std::string ObjectName;
    std::string PropPath;
    std::string Name;

    TReferenceSite Site() const { return {Guard, Path, PropName, ObjectName, PropPath}; }
  };
  // The value an own stored value is read from, and the lists entered in it. A list value is
  // left in the stream instead (FirstTag, its tag, already read) and read as it is asked for.
  struct TValueCursor {
    const TStreamValue* Value = nullptr;
    bool Taken = false;
    std::vector<std::pair<const std::vector<TStreamValue>*, std::size_t>> Lists;
    std::optional<std::uint8_t> FirstTag;
    int OpenLists = 0;      // lists of the stream entered and not yet ended
    bool ListAhead = false; // the last value handed out is a list not yet entered
    TStreamValue Scratch;   // the last value handed out
  };
  // Who takes an entry: nothing, a published property or an own value.
  enum class TEntryTaker { None, Property, OwnValue };
  // Where the entry being read stands, for the references it may hold.
  struct TEntryPlace {
    std::span<const TPathStep> Path; // from the component being read to the object
    std::string_view ObjectName;
    std::string_view PropPath;
  };
  struct TDefineRequest {
    std::string_view Name;
    const TStreamValue* Value; // none: only whether the name is taken
    bool Taken = false;
  };

  void DefineProperty(std::string_view Name, const std::function<void(TReader&)>& ReadData,
                      const std::function<void(TWriter&)>& WriteData, bool HasData) override;

  void NameRoot(TComponent* Root, const std::string& StoredName);
  void ReadProperties(TComponent* Instance);
  // An entry parsed ahead; Value is storage for it when it goes to ReadEntry.
  void ReadReadyEntry(TComponent* Instance, const std::string& ObjectName, const TReadyEntry& Entry,
                      TStreamValue& Value);
  // One stored entry, its name read: reads or passes over its value and hands it to ReadEntry.
  void ReadStoredEntry(TObject* Instance, const std::string& ObjectName, std::string_view PropPath,
                       TStreamValue& Value);
  void ReadChildren(TComponent* Instance);
  void ReadChild(TComponent* Parent, std::uint8_t First);
  // The registered class of a record's stored class name: the records of a module are of one
  // class, so the one found last is most likely the one.
  const TClassInfo* RecordClass(std::string_view StoredName);
  // Sets the root's published field named as Child, when Child is the root's and there is one.
  void BindField(TComponent* Child);
  // Frees a child whose record failed, with the components created inside its record, and
  // drops them from the objects read and the references.
  void FreeFailedChild(TComponent* Child, std::size_t LoadedMark);

  // One property entry on Instance (a component, an item or an object below one, which FPath
  // leads to), its errors wrapped with the object's name and the path (UTF-8) and offered to
  // the error event.
  void ReadEntry(TObject* Instance, std::string_view ObjectName, std::string_view PropPath,
                 const TStreamValue& Value);
  // Runs a step of the entry's reading, its errors wrapped and offered as ReadEntry's are.
  template <class Step>
  void GuardEntry(std::string_view ObjectName, std::string_view PropPath, const Step& Read);
  void SetProperty(TObject* Instance, const TPropInfo* Prop, const TStreamValue& Value,
                   const TEntryPlace& Place);
  // A property of a kind that takes a plain value.
  void SetPlainProperty(TObject* Instance, const TPropInfo* Prop, const TPlainValue& Value);
  void SetReference(TObject* Instance, const TPropInfo* Prop, const TStreamValue& Value,
                    const TEntryPlace& Place);
  // An event: the root's published method of the stored name, bound to the root.
  void SetMethod(TObject* Instance, const TPropInfo* Prop, const TStreamValue& Value);
  // A collection's items, read from the stream (the value's tag is FUnreadTag).
  void ReadCollection(TObject* Instance, const TPropInfo* Prop, const TStreamValue& Value,
                      const TEntryPlace& Place);
  bool ReadOwnValue(TObject* Instance, std::string_view Name, const TStreamValue& Value);
  // The property Name of Object, the object an entry's path leads to.
  const TPropInfo* FindProperty(TObject* Object, std::string_view Name);
  // What an entry of PropPath on Instance reaches, found without reading its value.
  TEntryTaker EntryTaker(TObject* Instance, std::string_view PropPath);
  const TStreamValue& NextUnreadValue(TValueCursor& Cursor);
  // Passes over what an own value left unread of a value in the stream.
  void SkipUnread(TValueCursor& Cursor);
  // Sets a resolved reference; an error is one of that property's.
  void StoreReference(const TReferenceSite& Site, TObject* Instance, const TPropInfo* Prop,
                      TComponent* Target);

  void ResolveLocalReferences();
  void ResolveGlobalReferences();
  void EndLoading();

  std::span<const TPathStep> ObjectPath() const {
    return std::span<const TPathStep>(FPath).subspan(FPathBase);
  }
  // Offers a message to the error event; raises it as a read error when it is not handled.
  void PropertyError(const std::string& Message);
  const TStreamValue& NextValue();

  TByteSource& FSource;
  TValueParser FParser;
  TComponent* FRoot = nullptr;
  TComponent* FCurrent = nullptr; // the component whose record is being read
  TReaderError FRootHandler;      // the error event while the root's content is read
  std::vector<TLoadedObject> FLoaded;
  std::size_t FLoadedDone = 0;
  std::vector<TLocalReference> FLocalReferences;
  TDefineRequest* FDefine = nullptr;
  // The tag of the entry's value while the value itself is still unread in the stream.
  std::optional<std::uint8_t> FUnreadTag;
  TValueCursor* FCursor = nullptr;
  // From the component being read (at FPathBase) to the object whose entry is being read.
  TObjectPath FPath;
  std::size_t FPathBase = 0;
  // Storage used again from record to record, so that reading an entry allocates nothing
  // for a short name and a small value.
  TStreamValue FValue;
  std::string FObjectName;
  std::string FReferenceText;
  // A record stores its component's properties in the order its class declares them, each under
  // its declared name: the place among them after the property the record's last entry named.
  std::size_t FNextDeclared = 0;
  struct TClassFound {
    std::string StoredName;
    const TClassInfo* Class = nullptr;
  };
  TClassFound FLastClass;
};

} // namespace velmora
