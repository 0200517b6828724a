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
  void WriteProperties(TObject* Instance, const std::string& Prefix);
  void WriteProperty(TObject* Instance, const TPropInfo* Prop, const std::string& Prefix);
  void WriteCollection(TObject* Collection);
  void WriteOwnValues(TObject* Instance, const std::string& Prefix);

  void WritePropName(std::string_view Name);
  void WriteShortString(std::string_view Cp932);
  void WriteStringBytes(std::string_view Cp932);
  void WriteIdent(std::string_view Ident);
  void WriteValueType(std::uint8_t Tag) { WriteRaw(&Tag, 1); }
  void WriteRaw(const void* Data, std::size_t Count);
  std::string ReferenceText(TComponent* Component) const;
  // Code page 932 of Text; a text it cannot hold fails naming the object and property.
  std::string Encode(std::string_view Text, std::string_view PropPath) const;

  TByteSink& FSink;
  TComponent* FRoot = nullptr;
  std::string FObjectName;   // the object whose entries are being written, for messages
  std::string FDefinePrefix; // the path in front of own stored values being defined
};

} // namespace velmora
