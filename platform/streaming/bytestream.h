#pragma once

// Byte sources and sinks under the component stream: memory and file descriptors, the files
// read and written through a 4096-byte buffer.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace velmora {

// Reads bytes; running out raises EReadError "ｽﾄﾘｰﾑからの読み込みｴﾗｰ".
class TByteSource {
public:
  virtual ~TByteSource() = default;
  void Read(void* Buffer, std::size_t Count);
  std::uint8_t ReadByte();
  // Count bytes, taken in bounded pieces so that a length field larger than the data behind it
  // fails at the end of the data instead of allocating what it claims.
  std::string ReadBytes(std::size_t Count);

protected:
  // Up to Count bytes; 0 at the end of the data.
  virtual std::size_t ReadSome(void* Buffer, std::size_t Count) = 0;
};

class TMemorySource final : public TByteSource {
public:
  explicit TMemorySource(std::string_view Bytes) : FBytes(Bytes) {}

protected:
  std::size_t ReadSome(void* Buffer, std::size_t Count) override;

private:
  std::string_view FBytes;
  std::size_t FPosition = 0;
};

// Reads an open file descriptor (not owned) through a 4096-byte buffer.
class TFileSource final : public TByteSource {
public:
  explicit TFileSource(int Descriptor) : FDescriptor(Descriptor) {}

protected:
  std::size_t ReadSome(void* Buffer, std::size_t Count) override;

private:
  int FDescriptor;
  std::array<std::uint8_t, 4096> FBuffer{};
  std::size_t FStart = 0, FEnd = 0;
};

// Takes bytes in order and can go back to overwrite bytes already taken (the header's data
// size, known only at the end).
class TByteSink {
public:
  virtual ~TByteSink() = default;
  virtual void Write(const void* Data, std::size_t Count) = 0;
  virtual std::uint64_t Position() const = 0;
  virtual void Patch(std::uint64_t Offset, const void* Data, std::size_t Count) = 0;
  // Hands every buffered byte on.
  virtual void Flush() {}

  void WriteByte(std::uint8_t Byte) { Write(&Byte, 1); }
};

class TStringSink final : public TByteSink {
public:
  void Write(const void* Data, std::size_t Count) override;
  std::uint64_t Position() const override { return FBytes.size(); }
  void Patch(std::uint64_t Offset, const void* Data, std::size_t Count) override;
  const std::string& Bytes() const { return FBytes; }

private:
  std::string FBytes;
};

// Writes to an open file descriptor (not owned) through a 4096-byte buffer; a write the system
// refuses raises EWriteError "ｽﾄﾘｰﾑへの書き込みｴﾗｰ".
class TFileSink final : public TByteSink {
public:
  explicit TFileSink(int Descriptor) : FDescriptor(Descriptor) {}
  void Write(const void* Data, std::size_t Count) override;
  std::uint64_t Position() const override { return FWritten + FUsed; }
  void Patch(std::uint64_t Offset, const void* Data, std::size_t Count) override;
  void Flush() override;

private:
  int FDescriptor;
  std::array<std::uint8_t, 4096> FBuffer{};
  std::size_t FUsed = 0;
  std::uint64_t FWritten = 0;
};

} // namespace velmora
