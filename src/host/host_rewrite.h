// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <sys/stat.h>
#include <sys/types.h>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace brevanto {

// Writes all of `bytes` to fd, going on after short writes and after
// interruptions by a signal. Returns 0 or the errno of the failure (ENOSPC
// for a write that moves nothing).
int WriteAll(int fd, std::string_view bytes);

// The one way a host file is written over. Every rewrite of the programs goes
// through it: the address file's sort and delete, the exports, the notepad
// page, the password file, brevanto-command's archive and RESTORE,
// brevanto-convert's and brevanto-print's output files.
//
//  1. Begin makes a work file beside the target: a new file of the program's
//     own, created exclusively (nothing that stands under its name is opened,
//     followed or taken over), mode 0600 while it is written.
//  2. The caller writes it whole (Write, or its own writes to fd()).
//  3. Commit flushes it to the disk, gives it what the file it replaces had
//     (owner, group, extended attributes, mode), checks that the work name
//     still names this very file, moves it over the target in one atomic
//     rename and flushes the directory.
// Until the rename the target is exactly as it was; a rewrite that is
// abandoned, or whose object goes without a Commit, removes its work file.
class HostRewrite {
 public:
  HostRewrite() = default;
  ~HostRewrite();
  HostRewrite(const HostRewrite&) = delete;
  HostRewrite& operator=(const HostRewrite&) = delete;
  HostRewrite(HostRewrite&& other) noexcept;
  HostRewrite& operator=(HostRewrite&& other) noexcept;

  // The work file under exactly this host path (a work name of the DOS
  // programs, such as "SORT.DAT"): created with O_CREAT | O_EXCL |
  // O_NOFOLLOW, so that a link, a file or anything else standing there fails
  // it with EEXIST and stays untouched. Returns 0 or errno.
  int BeginAt(const std::string& work_path);
  // The work file beside `target` under a fresh hidden name (MakeWorkFile:
  // the target's name after a dot, with a random tail), work files of the
  // same target that an interrupted run left behind removed first. Marked as
  // in use (MarkWorkFileInUse) until the commit. Returns 0 or errno.
  int BeginBeside(const std::string& target);

  bool started() const { return fd_ >= 0; }
  // The open work file, for reading and writing (valid until Commit or Abandon).
  int fd() const { return fd_; }
  const std::string& work_path() const { return work_path_; }
  // Whether an entry's status is that of the work file (same device and inode).
  bool Is(const struct stat& st) const { return st.st_dev == device_ && st.st_ino == inode_; }
  // A descriptor of the work file of its own (another open file description
  // of the same file, so that a lock taken on it is no lock of fd()), with
  // open(2) flags such as O_RDWR; -1 with errno on failure.
  int OpenAgain(int flags) const;
  // WriteAll at the work file's current offset.
  int Write(std::string_view bytes) const { return WriteAll(fd_, bytes); }

  struct Finish {
    // The permission bits the new file gets; nullopt: those of the regular
    // file it replaces, or new_file_mode when there is none.
    std::optional<mode_t> mode;
    mode_t new_file_mode = 0600;
    // For a file that holds secrets (the password file): whatever the old
    // file allowed, nobody but its owner gets in. It keeps only its owner's
    // permission bits and no access ACL; owner, group and the other
    // extended attributes it keeps as every file does.
    bool owner_only = false;
    // The modification time the new file gets; nullptr: the time of its writing.
    const timespec* modified = nullptr;
    // Whether a symbolic link standing as the target is replaced by the new
    // file (the link goes, what it leads to stays). Otherwise a link is
    // refused with ELOOP.
    bool replace_link = false;
    // The caller's last step before the rename (taking locks): an errno stops
    // the rewrite there, with the target as it was.
    std::function<int()> before_move;
  };
  // Flushes the work file, gives it what the regular file it replaces has,
  // checks that it still stands under its name, and renames it over `target`
  // (which need not exist), then flushes the target's directory. A target
  // that is a directory (EISDIR) or anything else but a regular file or a
  // link (EINVAL) is refused. Returns 0 once the new file stands in the
  // target's place (a directory that cannot be flushed does not undo that),
  // else errno; the work file then stays for Abandon, and the target is as
  // it was.
  //
  // What the new file keeps of the file it replaces:
  //  - its owner and group, where the process may set them. A process without
  //    the right to give a file away (every user but root) keeps the old
  //    group when it belongs to that group, and otherwise the file stays its
  //    own, owner and group; that never fails the rewrite;
  //  - its extended attributes, the access ACL (system.posix_acl_access)
  //    among them, where the file system has them; an ACL the new file took
  //    from the directory's default ACL, which the old file did not have,
  //    goes. An attribute the process may not set is left out, never failing
  //    the rewrite;
  //  - its permission bits (07777, set after the owner, which clears set-id
  //    bits), unless Finish::mode says otherwise. A failure to set them
  //    fails the rewrite (the work file keeps its mode 0600 and is not moved).
  int Commit(const std::string& target, const Finish& finish);
  // Closes the work file and removes it, if its name still names it (whatever
  // else stands there now stays). Nothing after a Commit.
  void Abandon();

 private:
  int Opened(int fd);
  void Close();

  int fd_ = -1;
  std::string work_path_;
  dev_t device_ = 0;
  ino_t inode_ = 0;
  bool marked_ = false;
};

// For a rewrite through a link the user made: whether `link` is a symbolic
// link owned by the process's user that leads straight (not through a
// further link) to an existing regular file owned by that user. Returns 0
// and that file's host path, its directory as it really is, so that a work
// file beside it and the rename stay there; EINVAL when `link` is no link;
// EACCES for a link of another user, a link to a file of another user, to a
// link, to a directory or to anything else that is no regular file; ENOENT
// for a link that leads nowhere; else errno.
int OwnLinkTarget(const std::string& link, std::string& followed);

// The whole `bytes` as the new contents of a host file, in one HostRewrite:
// the work file beside it under a hidden name. The new file keeps what the
// old one had (HostRewrite::Commit); a new target gets new_file_mode. A target
// that is a symbolic link is refused (ELOOP) unless replace_link. Returns 0
// or errno; on a failure the target is as it was.
int ReplaceHostFile(const std::string& target, std::string_view bytes, mode_t new_file_mode, bool replace_link = false);

}  // namespace brevanto
