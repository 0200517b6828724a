#pragma once

// The file-system calls of the writes, the locks and the opens, each behind one function of the
// same signature and meaning as the system call (-1 and errno on failure). Each asks the gate
// first: a test program installs one to make a chosen call fail or to stop the process there;
// the programs install none.

#include <sys/types.h>

namespace velmora {

enum class TFileCall {
  Open,
  Write,
  Flush,
  SyncFile,
  SyncFolder,
  Mode,
  Close,
  Rename,
  Link,
  Unlink,
  MakeFolder,
  Lock,
};

// Asked before every call: 0 lets it go ahead; an errno makes it fail with that errno, not made
// (a close is made all the same, as a failing close still frees the descriptor).
using TFileCallGate = int (*)(TFileCall Call);
// nullptr removes the gate.
void SetFileCallGate(TFileCallGate Gate);

int SysOpen(const char* Path, int Flags, mode_t Mode = 0);
int SysOpenAt(int Folder, const char* Name, int Flags, mode_t Mode = 0);
ssize_t SysWrite(int Descriptor, const void* Data, size_t Count);
ssize_t SysPwrite(int Descriptor, const void* Data, size_t Count, off_t Offset);
int SysSyncFileRange(int Descriptor, off_t Offset, off_t Count, unsigned int Flags);
int SysFdatasync(int Descriptor);
int SysFsync(int Descriptor);
int SysFchmod(int Descriptor, mode_t Mode);
int SysClose(int Descriptor);
int SysRename(const char* From, const char* To);
int SysRenameAt(int FromFolder, const char* From, int ToFolder, const char* To);
int SysLinkAt(int FromFolder, const char* From, int ToFolder, const char* To, int Flags);
int SysUnlink(const char* Path);
int SysUnlinkAt(int Folder, const char* Name, int Flags);
int SysRmdir(const char* Path);
int SysMkdir(const char* Path, mode_t Mode);
int SysMkdirAt(int Folder, const char* Name, mode_t Mode);
int SysFlock(int Descriptor, int Operation);

} // namespace velmora
