/*
 * Makes a uniquely named folder and removes it with its contents at the end.
 */
#include "tests/support/temp_folder.h"

#include <cstdlib>
#include <stdexcept>
#include <system_error>

namespace velmora::test {

TTempFolder::TTempFolder(std::string_view Prefix) {
  std::string Template =
      (std::filesystem::temp_directory_path() / (std::string(Prefix) + "-XXXXXX")).string();
  // mkdtemp overwrites the six X in place, so Template then holds the real name.
  if (::mkdtemp(Template.data()) == nullptr)
    throw std::runtime_error("no temporary folder could be made from " + Template);
  FPath = Template;
}

TTempFolder::~TTempFolder() {
  std::error_code Ignored;
  std::filesystem::remove_all(FPath, Ignored);
}

} // namespace velmora::test
