// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/faulty_file_system.h"

#include "platform/dos_error.h"

namespace brevanto {

namespace {

// A file of the inner file system whose operations may be made to fail.
class FaultyFile : public DosFile {
 public:
  // The file keeps a reference to its file system for the counters and armed faults, so the file
  // system must outlive every file it hands out.
  FaultyFile(FaultyFileSystem& owner, std::unique_ptr<DosFile> inner) : owner_(owner), inner_(std::move(inner)) {}
  int Read(void* buffer, std::size_t size, std::size_t& count) override {
    // The fault is checked before the inner file is touched, so a failed read moves no data and
    // leaves the inner position where it was.
    if (int e = owner_.Injected(FaultyFileSystem::Fault::kRead)) return Fail(e, count);
    return inner_->Read(buffer, size, count);
  }
  int Write(const void* buffer, std::size_t size, std::size_t& count) override {
    if (int e = owner_.Injected(FaultyFileSystem::Fault::kWrite)) return Fail(e, count);
    // A write of size 0 has no byte to lose and does not ask for the loss at all.
    const bool loses_byte = size > 0 && owner_.LosesLastByte();
    const int code = inner_->Write(buffer, loses_byte ? size - 1 : size, count);
    // The owner is told what really reached the inner file, before count is changed for the
    // caller: a 128-byte write that loses its last byte counts 127 here but reports 128 as a
    // success.
    owner_.CountWritten(count);
    if (loses_byte && code == dos::kOk) count = size;
    return code;
  }
  int Seek(std::uint64_t position) override {
    // Fail clears a count for its caller; operations without one pass this dummy.
    std::size_t ignored = 0;
    if (int e = owner_.Injected(FaultyFileSystem::Fault::kSeek)) return Fail(e, ignored);
    return inner_->Seek(position);
  }
  std::uint64_t Position() const override { return inner_->Position(); }
  int Size(std::uint64_t& size) override { return inner_->Size(size); }
  int Sync() override {
    std::size_t ignored = 0;
    if (int e = owner_.Injected(FaultyFileSystem::Fault::kSync)) return Fail(e, ignored);
    return inner_->Sync();
  }
  int Close() override {
    std::size_t ignored = 0;
    // The inner file is closed first, so an injected failure still releases it. The injected error
    // then takes the place of the inner result.
    const int code = inner_->Close();
    if (int e = owner_.Injected(FaultyFileSystem::Fault::kClose)) return Fail(e, ignored);
    return code;
  }
  // The inner file knows nothing of an injected failure, so the errno kept by Fail comes first.
  int LastHostError() const override { return injected_ ? injected_ : inner_->LastHostError(); }

 private:
  // Keeps the errno for LastHostError, reports nothing transferred and returns the matching DOS
  // code, as the caller expects from a real failure.
  int Fail(int host_errno, std::size_t& count) {
    injected_ = host_errno;
    count = 0;
    return DosErrorFromErrno(host_errno);
  }
  FaultyFileSystem& owner_;
  std::unique_ptr<DosFile> inner_;
  int injected_ = 0;
};

}  // namespace

// Counts from now, not from the start: after 3 writes, n = 1 fails the 4th. Each kind holds one
// armed fault, so a second call replaces the first.
void FaultyFileSystem::FailNth(Fault kind, int n, int host_errno) {
  int k = static_cast<int>(kind);
  fail_at_[k] = counts_[k] + n;
  fail_errno_[k] = host_errno;
}

// The counters belong to the file system, so operations on all its files count together. Returns
// the errno to fail with, or 0 to go ahead.
int FaultyFileSystem::Injected(Fault kind) {
  int k = static_cast<int>(kind);
  ++counts_[k];
  // The hook runs before the fault is looked up, so it also sees a write that is about to fail.
  if (kind == Fault::kWrite && before_write) before_write(counts_[k]);
  if (fail_at_[k] != 0 && counts_[k] == fail_at_[k]) {
    // Disarming makes the fault strike once; a retry goes through.
    fail_at_[k] = 0;
    return fail_errno_[k];
  }
  return 0;
}

int FaultyFileSystem::Open(std::string_view path, OpenMode mode, std::unique_ptr<DosFile>& file) {
  // Runs before the inner open, so the hook sees failed opens too, while the list of opened paths
  // below takes only successful ones.
  if (before_open) before_open(path);
  std::unique_ptr<DosFile> inner;
  int code = inner_.Open(path, mode, inner);
  if (code == dos::kOk) {
    file = std::make_unique<FaultyFile>(*this, std::move(inner));
    std::string full;
    // The full path makes entries comparable whatever the current directory was; if it cannot be
    // formed, the path is kept as given.
    opened.push_back(inner_.FullPath(path, full) == dos::kOk ? full : std::string(path));
  }
  return code;
}

int FaultyFileSystem::Create(std::string_view path, std::unique_ptr<DosFile>& file) {
  std::unique_ptr<DosFile> inner;
  int code = inner_.Create(path, inner);
  // The wrapper is what lets faults reach the new file. On failure the caller's pointer is left as
  // it was.
  if (code == dos::kOk) file = std::make_unique<FaultyFile>(*this, std::move(inner));
  return code;
}

int FaultyFileSystem::CreateWorkFile(std::string_view path, FileAccess access, const RewriteTarget& target,
                                     std::unique_ptr<DosFile>& file) {
  std::unique_ptr<DosFile> inner;
  int code = inner_.CreateWorkFile(path, access, target, inner);
  // Work files are wrapped too, so their writes, syncs and closes advance the same counters as
  // those of other files.
  if (code == dos::kOk) file = std::make_unique<FaultyFile>(*this, std::move(inner));
  return code;
}

int FaultyFileSystem::OpenHostForReading(std::string_view host_path, std::unique_ptr<DosFile>& file) {
  std::unique_ptr<DosFile> inner;
  int code = inner_.OpenHostForReading(host_path, inner);
  if (code == dos::kOk) file = std::make_unique<FaultyFile>(*this, std::move(inner));
  return code;
}

int FaultyFileSystem::CreateHostWorkFile(std::string_view host_target, std::string& work_host_path,
                                         std::unique_ptr<DosFile>& file) {
  std::unique_ptr<DosFile> inner;
  int code = inner_.CreateHostWorkFile(host_target, work_host_path, inner);
  if (code == dos::kOk) file = std::make_unique<FaultyFile>(*this, std::move(inner));
  return code;
}

int FaultyFileSystem::FreeSpace(std::uint64_t& bytes) {
  // The test is whether a value was set, not its size, so 0 can stand for a full drive.
  if (free_space_) {
    bytes = *free_space_;
    return dos::kOk;
  }
  return inner_.FreeSpace(bytes);
}

int FaultyFileSystem::FreeSpaceAt(std::string_view directory, std::uint64_t& bytes) {
  // The set value holds for every directory, which is not looked at in this case.
  if (free_space_) {
    bytes = *free_space_;
    return dos::kOk;
  }
  return inner_.FreeSpaceAt(directory, bytes);
}

}  // namespace brevanto
