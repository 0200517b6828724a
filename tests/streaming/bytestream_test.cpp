#include "stream_fixture.h"

#include "platform/core/exceptions.h"
#include "platform/streaming/bytestream.h"
#include "platform/streaming/streamvalue.h"

#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace velmora::streaming_test {
namespace {

namespace fs = std::filesystem;

// A temporary file holding Bytes, open for reading.
class TTemporaryFile {
public:
  explicit TTemporaryFile(const std::string& Bytes) {
    const std::string Path = FFolder.PathOf("bytes");
    test::WriteBytes(Path, Bytes);
    FDescriptor = ::open(Path.c_str(), O_RDONLY);
  }
  ~TTemporaryFile() { ::close(FDescriptor); }
  int Descriptor() const { return FDescriptor; }

private:
  test::TTempFolder FFolder{"velmora-bytestream"};
  int FDescriptor = -1;
};

// The file is read in blocks of 64 KiB: texts that a block boundary cuts must come out whole,
// the class name too while the name after it is read and the next block fills the buffer.
TEST(FileSourceTest, RecordHeadCutByABlockBoundaryIsReadWhole) {
  constexpr std::size_t Block = 64 * 1024;
  const std::string Head = Hex("05") + "TBook" + Short("B1234567") + Short("Price");
  const std::string Rest(Block, 'y');
  for (std::size_t Start = Block - Head.size(); Start <= Block; ++Start) {
    SCOPED_TRACE(Start);
    TTemporaryFile File(std::string(Start, 'x') + Head + Rest);
    TFileSource Source(File.Descriptor());
    std::string Padding(Start, '\0');
    Source.Read(Padding.data(), Padding.size());
    TValueParser Parser(Source);
    const TRecordHeadView Record = Parser.ReadRecordHeadView(Parser.ReadByte());
    EXPECT_EQ(Record.ClassName, "TBook");
    EXPECT_EQ(Record.Name, "B1234567");
    EXPECT_EQ(Parser.ReadShortView(), "Price");
    EXPECT_EQ(Source.ReadBytes(Rest.size()), Rest);
    EXPECT_THROW(Source.ReadByte(), EReadError);
  }
}

} // namespace
} // namespace velmora::streaming_test
