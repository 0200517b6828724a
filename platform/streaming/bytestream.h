#pragma once

// Byte sources and sinks under the component stream: memory and file descriptors. Files are
// read and written in blocks of 64 KiB; both sides hand out and take bytes through an inline
// window, so that a byte costs no virtual call.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// Reads bytes; running out raises EReadError "ｽﾄﾘｰﾑからの読み込みｴﾗｰ".
class TByteSource {
public:
  virtual ~TByteSource() = default;
  void Read(void* Buffer, std::size_t Count) {
    if (Count > 0 && Count <= Available()) {
      std::memcpy(Buffer, FNext, Count);
      FNext += Count;
      return;
    }
    ReadAcross(static_cast<std::uint8_t*>(Buffer), Count);
  }
  std::uint8_t ReadByte() {
    if (FNext == FEnd)
      NextWindow();
    return *FNext++;
  }
  std::uint8_t PeekByte() {
    if (FNext == FEnd)
      NextWindow();
    return *FNext;
  }
  // Count bytes, taken in bounded pieces so that a length field larger than the data behind it
  // fails at the end of the data instead of allocating what it claims.
  std::string ReadBytes(std::size_t Count);
  // Count bytes without a copy when they lie in the data at hand; otherwise they are gathered in
  // Scratch. The view lasts until the next read or until Scratch changes.
  std::string_view ReadView(std::size_t Count, std::string& Scratch);
  // Passes over Count bytes without keeping them.
  void Skip(std::size_t Count) {
    if (Count <= Available()) {
      FNext += Count;
      return;
    }
    SkipAcross(Count);
  }
  // Where the next byte lies in the window. A memory source's window is all of its data, so
  // there each byte has one address for the source's life.
  const std::uint8_t* Cursor() const { return FNext; }

protected:
  // Makes the next bytes the window, or leaves it empty at the end of the data.
  virtual void Refill() = 0;
  void SetWindow(const std::uint8_t* Begin, const std::uint8_t* End) {
    FNext = Begin;
    FEnd = End;
  }

private:
  std::size_t Available() const { return static_cast<std::size_t>(FEnd - FNext); }
  // Refills an exhausted window; raises at the end of the data.
  void NextWindow();
  void ReadAcross(std::uint8_t* Out, std::size_t Count);
  void SkipAcross(std::size_t Count);

  const std::uint8_t* FNext = nullptr;
  const std::uint8_t* FEnd = nullptr;
};

class TMemorySource final : public TByteSource {
public:
  explicit TMemorySource(std::string_view Bytes);

protected:
  void Refill() override;
};

// Reads an open file descriptor (not owned) in blocks of 64 KiB.
class TFileSource final : public TByteSource {
public:
  explicit TFileSource(int Descriptor);

protected:
  void Refill() override;

private:
  static constexpr std::size_t BlockSize = 64 * 1024;

  int FDescriptor;
  std::unique_ptr<std::uint8_t[]> FBlock;
};

// Takes bytes in order and can go back to overwrite bytes already taken (the header's data
// size, known only at the end).
class TByteSink {
public:
  virtual ~TByteSink() = default;
  void Write(const void* Data, std::size_t Count) {
    if (Count > 0 && Count <= static_cast<std::size_t>(FEnd - FNext)) {
      std::memcpy(FNext, Data, Count);
      FNext += Count;
      return;
    }
    WriteAcross(Data, Count);
  }
  void WriteByte(std::uint8_t Byte) {
    if (FNext == FEnd)
      WriteAcross(&Byte, 1);
    else
      *FNext++ = Byte;
  }
  virtual std::uint64_t Position() const = 0;
  virtual void Patch(std::uint64_t Offset, const void* Data, std::size_t Count) = 0;
  // Hands every buffered byte on.
  virtual void Flush() {}

protected:
  // Takes the bytes that do not fit in the window.
  virtual void WriteAcross(const void* Data, std::size_t Count) = 0;
  // Bytes written go to [Begin, End) until it is full.
  void SetWindow(std::uint8_t* Begin, std::uint8_t* End) {
    FNext = Begin;
    FEnd = End;
  }
  std::uint8_t* WindowNext() const { return FNext; }

private:
  std::uint8_t* FNext = nullptr;
  std::uint8_t* FEnd = nullptr;
};

// Keeps every byte in a string; it has no window, each write appends.
class TStringSink final : public TByteSink {
public:
  std::uint64_t Position() const override { return FBytes.size(); }
  void Patch(std::uint64_t Offset, const void* Data, std::size_t Count) override;
  const std::string& Bytes() const { return FBytes; }

protected:
  void WriteAcross(const void* Data, std::size_t Count) override;

private:
  std::string FBytes;
};

// Writes to an open file descriptor (not owned) through a 64 KiB buffer, the window; a write
// the system refuses raises EWriteError "ｽﾄﾘｰﾑへの書き込みｴﾗｰ". The system is asked to start
// writing the bytes out to the disk as they come, so that a later flush to the disk finds
// little left to do.
class TFileSink final : public TByteSink {
public:
  explicit TFileSink(int Descriptor);
  TFileSink(const TFileSink&) = delete; // the window points into its own buffer
  TFileSink& operator=(const TFileSink&) = delete;
  std::uint64_t Position() const override { return FWritten + Used(); }
  void Patch(std::uint64_t Offset, const void* Data, std::size_t Count) override;
  void Flush() override;

protected:
  void WriteAcross(const void* Data, std::size_t Count) override;

private:
  // Starts the disk write of every byte handed on, without waiting for it.
  void StartWriteback();
  std::size_t Used() const { return static_cast<std::size_t>(WindowNext() - FBuffer.data()); }

  int FDescriptor;
  std::vector<std::uint8_t> FBuffer = std::vector<std::uint8_t>(64 * 1024);
  std::uint64_t FWritten = 0;
  std::uint64_t FWritebackStarted = 0; // bytes whose disk write has been started
};

} // namespace velmora
