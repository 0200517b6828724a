/*
 * Puts a process-wide gate in front of system calls on files and folders. Each wrapper hands the
 * gate the kind of its call; a non-zero answer becomes errno and a return of -1, so a caller
 * handles an injected failure by the same path as a real one. The gate is a single atomic function
 * pointer, shared by the threads that make the calls.
 */
#include "platform/core/file_calls.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora {

namespace {

// Read on the saves' helper threads too.
std::atomic<TFileCallGate> Gate{nullptr};

// The errno the gate fails Call with, 0 to let it go ahead.
int Refusal(TFileCall Call) {
  // Loaded once into a local, so that the pointer tested is the pointer called even if another
  // thread removes the gate in between.
  const TFileCallGate Current = Gate.load(std::memory_order_acquire);
  return Current ? Current(Call) : 0;
}

// Result(-1) gives the failure value in the caller's own return type, int or ssize_t.
template <class Result> Result Failed(int Error) {
  errno = Error;
  return Result(-1);
}

} // namespace

void SetFileCallGate(TFileCallGate NewGate) {
  // Release pairs with the acquire in Refusal: what the installing thread wrote beforehand is
  // visible to the gate. A call that has already loaded the old gate may still run it afterwards.
  Gate.store(NewGate, std::memory_order_release);
}

int SysOpen(const char* Path, int Flags, mode_t Mode) {
  if (int Error = Refusal(TFileCall::Open))
    return Failed<int>(Error);
  return ::open(Path, Flags, Mode);
}

int SysOpenAt(int Folder, const char* Name, int Flags, mode_t Mode) {
  if (int Error = Refusal(TFileCall::Open))
    return Failed<int>(Error);
  return ::openat(Folder, Name, Flags, Mode);
}

ssize_t SysWrite(int Descriptor, const void* Data, size_t Count) {
  if (int Error = Refusal(TFileCall::Write))
    return Failed<ssize_t>(Error);
  return ::write(Descriptor, Data, Count);
}

ssize_t SysPwrite(int Descriptor, const void* Data, size_t Count, off_t Offset) {
  if (int Error = Refusal(TFileCall::Write))
    return Failed<ssize_t>(Error);
  return ::pwrite(Descriptor, Data, Count, Offset);
}

int SysSyncFileRange(int Descriptor, off_t Offset, off_t Count, unsigned int Flags) {
  if (int Error = Refusal(TFileCall::Flush))
    return Failed<int>(Error);
  return ::sync_file_range(Descriptor, Offset, Count, Flags);
}

int SysFdatasync(int Descriptor) {
  if (int Error = Refusal(TFileCall::SyncFile))
    return Failed<int>(Error);
  return ::fdatasync(Descriptor);
}

// Asks as SyncFolder whatever the descriptor stands for; the flush of a file's content goes
// through SysFdatasync.
int SysFsync(int Descriptor) {
  if (int Error = Refusal(TFileCall::SyncFolder))
    return Failed<int>(Error);
  return ::fsync(Descriptor);
}

int SysFchmod(int Descriptor, mode_t Mode) {
  if (int Error = Refusal(TFileCall::Mode))
    return Failed<int>(Error);
  return ::fchmod(Descriptor, Mode);
}

int SysClose(int Descriptor) {
  const int Error = Refusal(TFileCall::Close);
  const int Result = ::close(Descriptor);
  // The refusal's errno is set after the close, which could otherwise overwrite it.
  return Error ? Failed<int>(Error) : Result;
}

int SysRename(const char* From, const char* To) {
  if (int Error = Refusal(TFileCall::Rename))
    return Failed<int>(Error);
  return ::rename(From, To);
}

int SysRenameAt(int FromFolder, const char* From, int ToFolder, const char* To) {
  if (int Error = Refusal(TFileCall::Rename))
    return Failed<int>(Error);
  return ::renameat(FromFolder, From, ToFolder, To);
}

int SysLinkAt(int FromFolder, const char* From, int ToFolder, const char* To, int Flags) {
  if (int Error = Refusal(TFileCall::Link))
    return Failed<int>(Error);
  return ::linkat(FromFolder, From, ToFolder, To, Flags);
}

int SysUnlink(const char* Path) {
  if (int Error = Refusal(TFileCall::Unlink))
    return Failed<int>(Error);
  return ::unlink(Path);
}

int SysUnlinkAt(int Folder, const char* Name, int Flags) {
  if (int Error = Refusal(TFileCall::Unlink))
    return Failed<int>(Error);
  return ::unlinkat(Folder, Name, Flags);
}

// Shares the Unlink kind with the file removals, so a gate refusing that kind stops both.
int SysRmdir(const char* Path) {
  if (int Error = Refusal(TFileCall::Unlink))
    return Failed<int>(Error);
  return ::rmdir(Path);
}

int SysMkdir(const char* Path, mode_t Mode) {
  if (int Error = Refusal(TFileCall::MakeFolder))
    return Failed<int>(Error);
  return ::mkdir(Path, Mode);
}

int SysMkdirAt(int Folder, const char* Name, mode_t Mode) {
  if (int Error = Refusal(TFileCall::MakeFolder))
    return Failed<int>(Error);
  return ::mkdirat(Folder, Name, Mode);
}

// A gate that answers EWOULDBLOCK looks like a lock held elsewhere when Operation has LOCK_NB.
int SysFlock(int Descriptor, int Operation) {
  if (int Error = Refusal(TFileCall::Lock))
    return Failed<int>(Error);
  return ::flock(Descriptor, Operation);
}

} // namespace velmora
