#pragma once

// What the component model needs of the stream reader and writer: the reader's error event,
// reading a component's content, and the value-level access that an object's own stored values
// (DefineProperties) use. The streaming layer implements these.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace velmora {

class TComponent;
class TReader;
class TWriter;

// The reader's error event: the handler gets the message and sets Handled to have the failed
// entry skipped.
using TReaderError =
    std::function<void(TReader& Reader, const std::string& Message, bool& Handled)>;

class TReader {
public:
  virtual ~TReader() = default;

  const TReaderError& OnError() const { return FOnError; }
  void SetOnError(TReaderError Handler) { FOnError = std::move(Handler); }

  // Reads Instance's content: its property entries, then its child records.
  virtual void ReadData(TComponent* Instance) = 0;

  // Value access for own stored values.
  virtual void ReadListBegin() = 0;
  virtual bool EndOfList() = 0;
  virtual void ReadListEnd() = 0;
  virtual std::string ReadString() = 0;
  virtual std::int32_t ReadInteger() = 0;

private:
  TReaderError FOnError;
};

class TWriter {
public:
  virtual ~TWriter() = default;
  virtual void WriteListBegin() = 0;
  virtual void WriteListEnd() = 0;
  virtual void WriteString(std::string_view Value) = 0;
  virtual void WriteInteger(std::int32_t Value) = 0;
};

// Offered to TPersistent::DefineProperties by the reader and the writer.
class TFiler {
public:
  virtual ~TFiler() = default;
  // Declares one own stored value: how it is read, how it is written, and whether there is
  // anything to write.
  virtual void DefineProperty(std::string_view Name, const std::function<void(TReader&)>& ReadData,
                              const std::function<void(TWriter&)>& WriteData, bool HasData) = 0;
};

} // namespace velmora
