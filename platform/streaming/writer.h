#pragma once

// Writes a component and everything its GetChildren hands out as a binary component stream.

#include "platform/classes/filer.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace velmora {

class TByteSink;
class TComponent;
class TObject;
struct TPropInfo;

class TStreamWriter final : public TWriter, private TFiler {
public:
  explicit TStreamWriter(TByteSink& Sink) : FSink(Sink) {}

  // The resource header, then the stream; the header's data size is patched at the end.
  void WriteResource(TComponent* Root);
  // "TPF0", then Root's record.
  void WriteRootComponent(TComponent* Root);

  // Value access for own stored values. Strings are UTF-8 and stored in code page 932.
  void WriteListBegin() override;
  void WriteListEnd() override;
  void WriteString(std::string_view Value) override;
  void WriteInteger(std::int32_t Value) override;

private:
  void DefineProperty(std::string_view Name, const std::function<void(TReader&)>& ReadData,
                      const std::function<void(TWriter&)>& WriteData, bool HasData) override;

  void WriteComponent(TComponent* Component);
  // The published properties that are stored, then the own stored values, each name behind
  // Prefix.
  void WriteProperties(TObject* Instance, std::string_view Prefix);
  void WriteProperty(TObject* Instance, const TPropInfo* Prop, std::string_view Prefix);
  void WriteCollection(TObject* Collection);
  void WriteOwnValues(TObject* Instance, std::string_view Prefix);

  void WritePropName(std::string_view Name);
  void WriteShortString(std::string_view Cp932);
  void WriteStringBytes(std::string_view Cp932);
  void WriteIdent(std::string_view Ident);
  void WriteValueType(std::uint8_t Tag) { WriteRaw(&Tag, 1); }
  void WriteRaw(const void* Data, std::size_t Count);
  // How a reference to Component is written; a joined text is built in Buffer.
  std::string_view ReferenceText(TComponent* Component, std::string& Buffer) const;
  // Code page 932 of Text, in Buffer unless Text is ASCII; a text it cannot hold fails naming
  // the object and property.
  std::string_view Encode(std::string_view Text, std::string_view PropPath,
                          std::string& Buffer) const;

  TByteSink& FSink;
  TComponent* FRoot = nullptr;
  std::string_view FObjectName;   // the object whose entries are being written, for messages
  std::string_view FDefinePrefix; // the path in front of own stored values being defined
  // Reused buffers, so that writing a value allocates nothing: encoded names (property names,
  // class and component names, identifiers), encoded values, joined reference texts, and the
  // values of string properties that their objects do not hold.
  std::string FNameBytes;
  std::string FValueBytes;
  std::string FReferenceText;
  std::string FHeldText;
};

} // namespace velmora
