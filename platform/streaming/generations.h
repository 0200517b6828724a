#pragma once

// The generations of a library's data files: every save keeps the files it replaces or removes
// in the folder "backups" beside them, one folder per moment (the save's start, UTC, to the
// millisecond) named like "2027-01-02T21-15-03.123Z", each file under its own name, as it stood
// just before that save. A save that makes a file which was not there notes its name in the
// moment's "new-files.txt", so that a restore knows the file did not exist before.

#include "platform/core/files.h"

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

inline constexpr const char* BackupsFolderName = "backups";
inline constexpr const char* NewFilesRecordName = "new-files.txt";
// How many moments the saves keep; older ones are removed, however old the kept ones are.
inline constexpr std::size_t KeptMoments = 50;

// A moment: milliseconds since 1970-01-01T00:00:00Z.
struct TMoment {
  std::int64_t Milliseconds = 0;
  auto operator<=>(const TMoment&) const = default;
};

// The moment now, by the system's clock.
TMoment MomentNow();
// "2027-01-02T21:15:03.123Z", as people read and give it.
std::string MomentText(TMoment Moment);
// The moment of such a text; none for any other text.
std::optional<TMoment> ParseMomentText(std::string_view Text);
// "2027-01-02T21-15-03.123Z", the name of the moment's folder in "backups".
std::string MomentFolderName(TMoment Moment);
std::optional<TMoment> ParseMomentFolderName(std::string_view Name);

// What one folder of "backups" holds: the files kept (replaced or removed) at its moment, sorted,
// and the files its save made anew. A save that only made files anew keeps none.
struct TMomentRecord {
  TMoment Moment;
  std::vector<std::string> Kept;
  std::vector<std::string> Created;
};

// The moments of Folder's "backups", oldest first; none when there is no such folder. Entries
// of "backups" that are no moment's folder are passed over.
std::vector<TMomentRecord> ReadMoments(const TFolder& Folder);

// One file of the library as it stood just before a moment: its generation, or none when the
// file did not exist then.
struct TFileAtMoment {
  std::string Name;
  std::optional<TMoment> Generation; // the folder of "backups" that holds it
};
// The files that the saves from Moment on replaced, removed or made, as they stood just before
// Moment: for each, the oldest moment from Moment on that names it decides. The files no moment
// names stand as they stood then. None when Moment is none of ReadMoments.
std::optional<std::vector<TFileAtMoment>> FilesAtMoment(const TFolder& Folder, TMoment Moment);

// The generations one save keeps in Folder (the library's folder, held by the saver), all under
// the moment the object was made. The moment's folder is made by the first file kept: a moment
// is never earlier than one kept already, and two saves never share one.
class TSaveGenerations {
public:
  explicit TSaveGenerations(const TFolder& Folder);
  TSaveGenerations(const TSaveGenerations&) = delete;
  TSaveGenerations& operator=(const TSaveGenerations&) = delete;

  // To be called before the file Name of the folder is replaced or removed: keeps the ordinary
  // file there as a generation, a hard link where the file system allows one and a copy written
  // safely otherwise; notes that the save makes Name when nothing stands there. Raises what kept
  // the generation from being kept (EFCreateError naming the folder or file that cannot be made,
  // also for a "backups" that is no folder); the file there must then stay as it is.
  void KeepBeforeReplacing(const std::string& Name);

  // The save's moment, once its folder is made: by the first file kept, or by the first file
  // made anew where "backups" is there already.
  const std::optional<TMoment>& Moment() const { return FMoment; }

  // After the save went well: flushes the moment's folder to the disk, then removes the folders
  // of all moments but the last KeptMoments. What cannot be removed stays until the next save.
  void CompleteSave() const;

private:
  void MakeMomentFolder();
  void WriteNewFilesRecord();

  const TFolder& FFolder;
  const TMoment FStart;
  std::optional<TFolder> FBackups;
  std::optional<TFolder> FMomentFolder;
  std::optional<TMoment> FMoment;
  std::vector<std::string> FKept;
  std::vector<std::string> FCreated;
};

} // namespace velmora
