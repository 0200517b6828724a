#pragma once

// The cabinet files of a library directory: which files the start-up reads as cabinets, and
// which file each cabinet is saved to.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

class TCabinet;
class TFolder;
class TSaveGenerations;
class TStackRoom;

// The cabinet files in Directory, as the start-up reads them: ordinary files (not directories),
// not hidden (a name beginning with "."), names matching "*.CBT" ignoring case, sorted ignoring
// case. File names only, without the directory.
std::vector<std::string> ListCabinetFiles(const std::string& Directory);
// Whether FileName ends in ".CBT", ignoring case: the files the start-up reads as cabinets.
bool HasCabinetExtension(std::string_view FileName);

// The file name Cabinet is saved under: its CabinetName followed by ".CBT".
std::string CabinetFileName(const TCabinet& Cabinet);

// Raises EFCreateError "ﾌｧｲﾙ %s を作成できません" naming Cabinet's file in Directory when the
// start-up would not read that file back or it would land outside the directory (a CabinetName
// empty, beginning with ".", holding "/", "\", a line break or another control character, longer
// than 255 bytes with ".CBT").
void CheckCabinetFileName(const std::string& Directory, const TCabinet& Cabinet);

// "書架の名称 %s が重複しているため保存できません" naming the CabinetName a cabinet before it
// takes.
std::string DuplicateCabinetNameText(const std::string& CabinetName);

// Raises Exception DuplicateCabinetNameText with the later name when two cabinets of the stack
// room would be saved to file names that are equal ignoring case.
void CheckDistinctCabinetFiles(const TStackRoom& StackRoom);

// Answers whether the save passes a cabinet over, asked before its file is named.
using TCabinetFileSkip = std::function<bool(const TCabinet& Cabinet)>;

// Writes every cabinet of the stack room to its file in Folder, in order, after checking
// that no two share a file, passing over the cabinets that Skip (when given) answers true for;
// stops at the first cabinet that cannot be written, the ones before it written. Written gets
// the name of each file once it is in place, also when a later cabinet fails. With Generations,
// each file replaced is kept there first.
void WriteCabinetFiles(const TFolder& Folder, const TStackRoom& StackRoom,
                       const TCabinetFileSkip& Skip, std::vector<std::string>& Written,
                       TSaveGenerations* Generations = nullptr);

} // namespace velmora
