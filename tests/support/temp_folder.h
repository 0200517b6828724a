#pragma once

// A folder of its own for a test under the system's temporary folder, removed with all it holds
// when the object goes.

#include <filesystem>
#include <string>
#include <string_view>

namespace velmora::test {

class TTempFolder {
public:
  // Prefix begins the folder's name, so that a folder left behind by a crash tells whose it was.
  // Throws when no folder can be made.
  explicit TTempFolder(std::string_view Prefix = "velmora-test");
  ~TTempFolder();
  TTempFolder(const TTempFolder&) = delete;
  TTempFolder& operator=(const TTempFolder&) = delete;

  const std::filesystem::path& Path() const { return FPath; }
  std::string PathOf(const std::string& Name) const { return (FPath / Name).string(); }

private:
  std::filesystem::path FPath;
};

} // namespace velmora::test
