/*
 * Joins directory and file name; an empty directory gives the bare file name.
 */
#include "persistence/paths.h"

namespace velmora {

std::string PathInDirectory(std::string_view Directory, std::string_view FileName) {
  std::string Path(Directory);
  if (!Path.empty() && Path.back() != '/')
    Path += '/';
  Path += FileName;
  return Path;
}

} // namespace velmora
