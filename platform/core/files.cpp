#include "platform/core/files.h"

#include "platform/core/exceptions.h"

#include <sys/stat.h>
#include <unistd.h>

namespace velmora {

bool FileExists(const std::string& FileName) {
  struct stat Info;
  return stat(FileName.c_str(), &Info) == 0 && !S_ISDIR(Info.st_mode);
}

std::string ExtractFilePath(std::string_view FileName) {
  std::size_t Slash = FileName.rfind('/');
  return Slash == FileName.npos ? std::string() : std::string(FileName.substr(0, Slash + 1));
}

std::string ExecutableDirectory() {
  std::string Path(256, '\0');
  for (;;) {
    ssize_t Length = readlink("/proc/self/exe", Path.data(), Path.size());
    if (Length < 0)
      throw Exception("実行ファイルの場所を取得できません");
    if (static_cast<std::size_t>(Length) < Path.size()) {
      Path.resize(static_cast<std::size_t>(Length));
      return ExtractFilePath(Path);
    }
    Path.resize(Path.size() * 2); // the link may have been cut short
  }
}

} // namespace velmora
