// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cerrno>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host_file_access.h"

namespace brevanto {

// Forwards every call to another file system and injects faults: the n-th write,
// read, seek, flush or close from now on (over all files opened through it)
// fails with a host errno, and the free space can be set to any number. A close
// that fails still closes the file, as on Linux.
class FaultyFileSystem : public CommandFileSystem {
 public:
  explicit FaultyFileSystem(CommandFileSystem& inner) : inner_(inner) {}

  enum class Fault { kWrite, kRead, kSeek, kSync, kClose };
  // n = 1 fails the next operation of that kind; the fault fires once.
  void FailNth(Fault kind, int n, int host_errno = EIO);
  void FailWrite(int n, int host_errno = EIO) { FailNth(Fault::kWrite, n, host_errno); }
  // The n-th write from now on leaves out its last byte and reports every
  // byte written (a drive that loses data without a word); it fires once.
  void LoseLastByteOfWrite(int n) { lose_byte_at_ = counts_[static_cast<int>(Fault::kWrite)] + n; }
  // Whether the write just counted is the one to lose its last byte.
  bool LosesLastByte() const { return lose_byte_at_ != 0 && counts_[static_cast<int>(Fault::kWrite)] == lose_byte_at_; }
  // The free space FreeSpace and FreeSpaceAt report from now on; nullopt reports the real one.
  void SetFreeSpace(std::optional<std::uint64_t> bytes) { free_space_ = bytes; }
  int writes() const { return counts_[static_cast<int>(Fault::kWrite)]; }
  // The operations of a kind done so far (the failed one counted).
  int operations(Fault kind) const { return counts_[static_cast<int>(kind)]; }
  // Called before every write with its number (1 for the first write from the
  // start): lets a test send a signal in the middle of a command's writes.
  std::function<void(int write_number)> before_write;
  // Called before every Open with the path it was given: lets a test see
  // whether another program gets into a file at the moment this one opens it.
  std::function<void(std::string_view path)> before_open;
  // The full DOS path of every file Open opened, in order (Create and the work
  // files not counted).
  std::vector<std::string> opened;
  // The bytes written to files opened through it.
  std::uint64_t bytes_written() const { return bytes_written_; }
  void CountWritten(std::size_t bytes) { bytes_written_ += bytes; }

  // Called by the files it hands out: returns the errno to fail with, or 0.
  int Injected(Fault kind);

  int CurrentDrive() const override { return inner_.CurrentDrive(); }
  bool DriveExists(int drive) const override { return inner_.DriveExists(drive); }
  int CurrentDirectoryOf(int drive, std::string& path) const override { return inner_.CurrentDirectoryOf(drive, path); }
  int ChangeDirectory(std::string_view path) override { return inner_.ChangeDirectory(path); }
  int FullPath(std::string_view path, std::string& full) const override { return inner_.FullPath(path, full); }
  int HostPath(std::string_view path, std::string& host) const override { return inner_.HostPath(path, host); }
  int DosPathOfHost(std::string_view host, std::string& path) const override {
    return inner_.DosPathOfHost(host, path);
  }
  int Open(std::string_view path, OpenMode mode, std::unique_ptr<DosFile>& file) override;
  int Create(std::string_view path, std::unique_ptr<DosFile>& file) override;
  int CreateWorkFile(std::string_view path, FileAccess access, const RewriteTarget& target,
                     std::unique_ptr<DosFile>& file) override;
  int DiscardWorkFile(std::string_view path) override { return inner_.DiscardWorkFile(path); }
  DirectorySearch Find(std::string_view pattern, std::uint8_t attributes) override {
    return inner_.Find(pattern, attributes);
  }
  int MakeDirectory(std::string_view path) override { return inner_.MakeDirectory(path); }
  int RemoveDirectory(std::string_view path) override { return inner_.RemoveDirectory(path); }
  int Rename(std::string_view from, std::string_view to) override { return inner_.Rename(from, to); }
  int Replace(std::string_view work, std::string_view target) override { return inner_.Replace(work, target); }
  int Erase(std::string_view path) override { return inner_.Erase(path); }
  int StatHost(std::string_view host_path, bool follow_link, HostEntryStatus& status) override {
    return inner_.StatHost(host_path, follow_link, status);
  }
  int ListHost(std::string_view host_dir, std::vector<HostListingEntry>& entries) override {
    return inner_.ListHost(host_dir, entries);
  }
  int OpenHostForReading(std::string_view host_path, std::unique_ptr<DosFile>& file) override;
  int MakeHostDirectory(std::string_view host_path) override { return inner_.MakeHostDirectory(host_path); }
  int CreateHostWorkFile(std::string_view host_target, std::string& work_host_path,
                         std::unique_ptr<DosFile>& file) override;
  int ReplaceWithHostWorkFile(std::string_view work_host_path, std::string_view host_target,
                              std::optional<std::uint32_t> permissions, const timespec* modified) override {
    return inner_.ReplaceWithHostWorkFile(work_host_path, host_target, permissions, modified);
  }
  int DiscardHostWorkFile(std::string_view work_host_path) override {
    return inner_.DiscardHostWorkFile(work_host_path);
  }
  std::uint32_t NewFilePermissions() const override { return inner_.NewFilePermissions(); }
  int FreeSpace(std::uint64_t& bytes) override;
  // The set free space too, for every directory.
  int FreeSpaceAt(std::string_view directory, std::uint64_t& bytes) override;
  int DriveCapacity(int drive, std::uint64_t& bytes) override {
    capacity_queries.push_back(drive);
    return inner_.DriveCapacity(drive, bytes);
  }
  // The drive numbers DriveCapacity was asked for, in order.
  std::vector<int> capacity_queries;

 private:
  CommandFileSystem& inner_;
  std::optional<std::uint64_t> free_space_;
  std::uint64_t bytes_written_ = 0;
  static constexpr int kFaults = 5;
  int counts_[kFaults] = {};
  int fail_at_[kFaults] = {};
  int fail_errno_[kFaults] = {};
  int lose_byte_at_ = 0;
};

}  // namespace brevanto
