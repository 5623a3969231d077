#pragma once
#include <string>
#include <sys/stat.h>

// Plain host file steps of the backup and the restore. Each returns 0 or errno.

// Reads a regular file whole, without following a symbolic link unless
// follow_links; st gets its status. Anything but a regular file gives EINVAL.
int ReadWholeFile(const std::string& path, std::string& data, struct stat& st, bool follow_links = false);
// Writes all bytes, going on after short writes and interruptions by no signal.
int WriteAll(int fd, const char* data, std::size_t size);
// Makes a new hidden work file beside `target` (mode 0600), exclusively, and
// opens it for writing, marked as in use while it stays open; its name is the
// target's, cut where it would grow too long, with a random tail. Work files of
// the same target that an interrupted run left behind are removed first.
int MakeWorkFile(const std::string& target, std::string& work_path, int& fd);
// The permission bits a new file of the user gets: 0666 less the umask, and
// never writable by others, whatever the umask allows.
mode_t NewFileMode();
// Whether two files hold the same bytes: the one at `path` (not followed when it
// is a link) and the open `fd`, read from its start. 0 or errno.
int SameContents(const std::string& path, int fd, bool& same);
// Makes a rename in the directory of `path` durable.
int SyncDirectoryOf(const std::string& path);
// The directory part of a host path ("/" for "/x").
std::string DirectoryOf(const std::string& path);
