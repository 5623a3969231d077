// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brevanto {

// The file system as the program sees it: DOS paths in CP437 ("C:\DATEN\PRIVAT.QMD",
// backslashes, a drive letter or none, "." and ".."), a current drive and a current
// directory on each drive, names matched without regard to case, with blanks before
// the extension and at the end not counting. Every operation returns a DOS error
// code (dos_error.h), 0 for success; none throws.
//
// Drives are numbered 1 = A, 2 = B, ... 26 = Z; 0 means the current drive.

// Directory entry attributes, as DOS stores them.
enum DosAttribute : std::uint8_t {
  kAttrReadOnly = 0x01,
  kAttrHidden = 0x02,
  kAttrSystem = 0x04,
  kAttrVolumeLabel = 0x08,
  kAttrDirectory = 0x10,
  kAttrArchive = 0x20,
  kAttrAnyFile = 0x3F,
};

// A time stamp in local time.
struct DosDateTime {
  int year = 1980, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0;
};

struct DosDirEntry {
  std::string name;  // the DOS name in CP437: "ABC.QMD", "LANGER~1.TXT", ".", ".."
  std::uint8_t attributes = 0;
  std::uint64_t size = 0;  // bytes; 0 for a directory
  DosDateTime modified;
};

// The entries of one directory search, handed out one by one.
class DirectorySearch {
 public:
  DirectorySearch() = default;  // a search that found nothing
  explicit DirectorySearch(std::vector<DosDirEntry> entries) : entries_(std::move(entries)) {}
  // A search that failed: its first Next returns the code.
  static DirectorySearch Failed(int code);
  // Returns 0 and the next entry; at the end 18 (no more files), for good. A
  // failed search returns its code once, then 18.
  int Next(DosDirEntry& entry);

 private:
  std::vector<DosDirEntry> entries_;
  std::size_t next_ = 0;
  int failure_ = 0;
};

// An open file: a byte stream with a position.
class DosFile {
 public:
  virtual ~DosFile() = default;
  // Moves up to size bytes from the position on and advances it by the count
  // moved. A read at the end moves 0 bytes and succeeds; a write that moves fewer
  // bytes than asked (a full disk) returns an error code with the count moved.
  [[nodiscard]] virtual int Read(void* buffer, std::size_t size, std::size_t& count) = 0;
  [[nodiscard]] virtual int Write(const void* buffer, std::size_t size, std::size_t& count) = 0;
  // Byte position from the start; a position behind the end is allowed.
  [[nodiscard]] virtual int Seek(std::uint64_t position) = 0;
  virtual std::uint64_t Position() const = 0;
  [[nodiscard]] virtual int Size(std::uint64_t& size) = 0;
  // Flushes the file's contents to the disk.
  [[nodiscard]] virtual int Sync() = 0;
  // Further use of a closed file fails with kInvalidHandle.
  [[nodiscard]] virtual int Close() = 0;
  // The host errno of the last failed operation (for the I/O error report), 0 if none.
  virtual int LastHostError() const = 0;
};

enum class OpenMode { kRead, kWrite, kReadWrite };

// Who may read a file the program creates.
enum class FileAccess {
  kShared,     // whoever the host's defaults allow (mode 0666 less the umask)
  kOwnerOnly,  // its owner only (mode 0600), for files that hold secrets
};

// The file a work file is made to replace, and what its rewrite does when
// that file is a symbolic link.
struct RewriteTarget {
  std::string_view path;  // its DOS path; empty when the rewrite follows no link
  // Whether a link the user made in the file's place is followed: a symbolic
  // link the user owns that leads straight to a regular file the user owns
  // (the address file, the notepad page). The work file is then made beside
  // that file, in its own directory, and takes its place there; the link
  // stays a link. Any other link, and every link when this is false, is
  // refused by Replace (kAccessDenied), leaving it and what it leads to alone.
  bool follow_own_link = false;
};

class DosFileSystem {
 public:
  virtual ~DosFileSystem() = default;

  // Drives and directories.
  virtual int CurrentDrive() const = 0;
  // Whether the drive letter is mapped (A: and B: count as existing drives
  // without a disk when they are not mapped).
  virtual bool DriveExists(int drive) const = 0;
  // "C:\" for a root, "C:\DATEN" below it (no trailing backslash); drive 0 is the
  // current drive. Fails with kInvalidDrive for a drive that does not exist.
  [[nodiscard]] virtual int CurrentDirectoryOf(int drive, std::string& path) const = 0;
  // The current directory of the current drive.
  std::string CurrentDirectory() const;
  // Changes the current directory; a path with a drive letter also makes that
  // drive current, and "X:" alone makes drive X current in its own directory.
  [[nodiscard]] virtual int ChangeDirectory(std::string_view path) = 0;
  // The full DOS path of a path as it names its entry: drive letter, the DOS names
  // of the existing components, the last one in upper case when it does not exist.
  // Fails when a directory on the way does not exist.
  [[nodiscard]] virtual int FullPath(std::string_view path, std::string& full) const = 0;
  // The host path a DOS path names, for handing paths to other programs; the last
  // component may be missing (then it is the upper-case name a create would make).
  [[nodiscard]] virtual int HostPath(std::string_view path, std::string& host) const = 0;
  // The other way round: the full DOS path under which an existing host entry is
  // reached (the drive whose root holds it, the DOS names of its components), for
  // a program such as the backup that keeps host names. Fails with kPathNotFound
  // for a host path outside every drive or one that does not exist.
  [[nodiscard]] virtual int DosPathOfHost(std::string_view host, std::string& path) const = 0;

  // Files. Open fails when the file does not exist or is a directory; Create
  // makes an empty file, emptying a file of that name; it never writes through
  // a link standing under the name (kAccessDenied, the link stays).
  [[nodiscard]] virtual int Open(std::string_view path, OpenMode mode, std::unique_ptr<DosFile>& file) = 0;
  [[nodiscard]] virtual int Create(std::string_view path, std::unique_ptr<DosFile>& file) = 0;
  // Makes the work file of a rewrite, empty and open, as a new file of its own:
  // created exclusively, never through a link, with `access` from the moment it
  // exists. A regular file of that name (left behind by a rewrite that was cut
  // off) is removed first, unless another program holds it right now (then
  // kSharingViolation, and it stays); anything else under the name (a link, a
  // directory) stays untouched and the create fails with kAccessDenied, as it
  // does for a read-only file. `target` names the file it is to replace
  // when a link there is to be followed (RewriteTarget); a target that is
  // such a link but not one to follow gives kAccessDenied.
  [[nodiscard]] virtual int CreateWorkFile(std::string_view path, FileAccess access, const RewriteTarget& target,
                                           std::unique_ptr<DosFile>& file) = 0;
  // Erases a work file CreateWorkFile made that has not been moved (a rewrite
  // that failed); whatever else stands under its name now stays. Close it first.
  [[nodiscard]] virtual int DiscardWorkFile(std::string_view path) = 0;
  // Entries matching a pattern of the last component ("*.*", "*.QMD", "A?C.TXT",
  // or a plain name). Files without hidden or system attributes always match;
  // hidden, system and directory entries only when the attributes ask for them.
  // A subdirectory also yields "." and "..".
  virtual DirectorySearch Find(std::string_view pattern, std::uint8_t attributes) = 0;

  [[nodiscard]] virtual int MakeDirectory(std::string_view path) = 0;
  // Fails with kAccessDenied when the directory still holds entries, and with
  // kCurrentDirectory for the current directory of the current drive.
  [[nodiscard]] virtual int RemoveDirectory(std::string_view path) = 0;
  // A file or directory to a new name or place on the same drive; fails with
  // kNotSameDevice across drives and kAccessDenied when the new name exists.
  [[nodiscard]] virtual int Rename(std::string_view from, std::string_view to) = 0;
  // Moves a work file over a file in one atomic step, replacing it, and makes the
  // change durable; the target need not exist. The new file keeps the
  // target's owner and group (as far as the user may give them), its
  // extended attributes and ACL, and its permission bits (host_rewrite.h);
  // a new target gets the permissions of a new file of the user's. A work
  // file made kOwnerOnly keeps only the owner's permission bits and no
  // access ACL, whatever the target allowed: a secret stays its owner's. Only the very file CreateWorkFile made
  // is moved (kAccessDenied when another stands under the work name), and never
  // over a link (kAccessDenied; the link and what it points to stay as they
  // are), except a link of the user's own that the work file was made to
  // follow (RewriteTarget): then what it leads to is replaced.
  [[nodiscard]] virtual int Replace(std::string_view work, std::string_view target) = 0;
  // Erases a file (not a directory; not a read-only file).
  [[nodiscard]] virtual int Erase(std::string_view path) = 0;

  // Space. FreeSpace is for the current drive; DriveCapacity fails with
  // kDriveNotReady for a drive without a disk and kInvalidDrive for none.
  [[nodiscard]] virtual int FreeSpace(std::uint64_t& bytes) = 0;
  // The space free on the disk that holds an existing directory (a directory
  // may lie on another disk than its drive's root).
  [[nodiscard]] virtual int FreeSpaceAt(std::string_view directory, std::uint64_t& bytes) = 0;
  [[nodiscard]] virtual int DriveCapacity(int drive, std::uint64_t& bytes) = 0;
};

// The directory entry of one named file or directory (all attributes allowed).
// A path with a wildcard ("*", "?") names no entry: kFileNotFound.
int LookupEntry(DosFileSystem& fs, std::string_view path, DosDirEntry& entry);
// Whether the path names an existing file that opens for reading (or that
// another program holds open, so that it cannot).
bool FileExists(DosFileSystem& fs, std::string_view path);
// Opens a file only to hold it: while `hold` is open, other programs cannot
// open the file, and this program's own opens of it, closes and rewrites keep
// it held (for writing where the file may be written, else for reading).
// Returns 0, kSharingViolation when another program has it open, or the code
// of the failed open.
int HoldFile(DosFileSystem& fs, std::string_view path, std::unique_ptr<DosFile>& hold);

}  // namespace brevanto
