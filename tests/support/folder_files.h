#pragma once

// The files of a test's folder as the tests compare them: whole, as bytes.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::test {

// The bytes of a file; "" when it is missing or cannot be read.
std::string ReadBytes(const std::filesystem::path& Path);
void WriteBytes(const std::filesystem::path& Path, std::string_view Bytes);

// The names a folder holds, sorted.
std::vector<std::string> FileNames(const std::filesystem::path& Folder);

// What a folder holds: file name -> bytes, "<directory>" for a folder in it.
using TFolderBytes = std::map<std::string, std::string>;
TFolderBytes FolderBytes(const std::filesystem::path& Folder);

// The bytes of a committed fixture file, named by its path below tests/fixtures.
std::string FixtureBytes(const std::string& Name);

} // namespace velmora::test
