// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_file_system.h"

namespace brevanto {

// A host entry as a program that keeps host names (the backup) sees it.
struct HostEntryStatus {
  enum class Kind { kFile, kDirectory, kLink, kOther };
  Kind kind = Kind::kOther;
  std::uint64_t device = 0;  // the file system that holds it
  std::uint64_t inode = 0;
  std::uint32_t permissions = 0;  // the mode's permission bits (07777)
  timespec modified{};
  bool read_only = false;  // no write bits, or this user may not write it
};

// One entry of a host directory: its host name, its DOS name and its status
// (a link described as a link, never by what it points to).
struct HostListingEntry {
  std::string host_name;  // UTF-8 as the host has it
  std::string dos_name;   // CP437
  HostEntryStatus status;
};

// Host paths, for brevanto-command, which keeps the host names of the files it
// saves and brings back; the program itself works on DOS paths only. Each call
// returns a DOS error code, as those of DosFileSystem do.
class HostFileAccess {
 public:
  virtual ~HostFileAccess() = default;

  // The status of a host entry; a link is followed only when follow_link.
  [[nodiscard]] virtual int StatHost(std::string_view host_path, bool follow_link, HostEntryStatus& status) = 0;
  // The entries of a host directory ("." and ".." left out), each with the DOS
  // name a listing gives it; an entry whose status cannot be read is left out.
  [[nodiscard]] virtual int ListHost(std::string_view host_dir, std::vector<HostListingEntry>& entries) = 0;
  // Opens an existing regular host file for reading, never through a link (a
  // link, a directory, a pipe or a device: kAccessDenied), holding the shared
  // read lock while it is open: kSharingViolation while another program writes it.
  [[nodiscard]] virtual int OpenHostForReading(std::string_view host_path, std::unique_ptr<DosFile>& file) = 0;
  // Makes a directory (a new one of the user's) under exactly this host name.
  [[nodiscard]] virtual int MakeHostDirectory(std::string_view host_path) = 0;
  // Makes a new hidden work file beside a host file, to take its place later:
  // created exclusively under a random name (the target's, cut where it would
  // grow too long, after a dot, with a random tail), mode 0600, open for
  // reading and writing and marked as in use until it is replaced or
  // discarded. Work files of the same target that a run cut off left behind
  // are removed first, unless another run is still writing them.
  [[nodiscard]] virtual int CreateHostWorkFile(std::string_view host_target, std::string& work_host_path,
                                               std::unique_ptr<DosFile>& file) = 0;
  // Gives the very work file CreateHostWorkFile made (kAccessDenied for
  // anything else now under its name) what the file it replaces has (as
  // Replace does) and the permissions and the time stamp asked for
  // (nullopt: the replaced file's, or the work file's own 0600 where there
  // is none; nullptr: the time of its writing), flushes it, and moves it
  // over the host target in one atomic step, durably. A link standing as the
  // target is itself replaced, never what it points to; anything else that is
  // no regular file stays and the move fails (kAccessDenied), as it does while
  // another program has the target open (kSharingViolation). Close the file first.
  [[nodiscard]] virtual int ReplaceWithHostWorkFile(std::string_view work_host_path, std::string_view host_target,
                                                    std::optional<std::uint32_t> permissions,
                                                    const timespec* modified) = 0;
  // Erases a work file CreateHostWorkFile made that has not been moved;
  // whatever else stands under its name now stays. Close it first.
  [[nodiscard]] virtual int DiscardHostWorkFile(std::string_view work_host_path) = 0;
  // The permission bits a new file of the user gets: 0666 less the umask, and
  // never writable by others, whatever the umask allows.
  virtual std::uint32_t NewFilePermissions() const = 0;
};

// What brevanto-command works on: the DOS paths of its command lines and the
// host paths of the files it keeps, of one file system.
class CommandFileSystem : public DosFileSystem, public HostFileAccess {};

}  // namespace brevanto
