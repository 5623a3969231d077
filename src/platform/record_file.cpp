#include "platform/record_file.h"

#include "platform/dos_error.h"

RecordFile::RecordFile(DosFileSystem& fs, int record_size) : fs_(fs), record_size_(record_size) {}

RecordFile::~RecordFile() {
  if (file_) file_->Close();
}

void RecordFile::Bind(std::string_view path) {
  Close();
  path_ = std::string(path);
  full_path_ = path_;
}

int RecordFile::Fail(int code) {
  if (file_) last_host_error_ = file_->LastHostError();
  return code;
}

int RecordFile::Open(OpenMode mode) {
  // The file is opened again before the old one is closed: a file held open
  // stays locked against other programs through its reopening.
  std::unique_ptr<DosFile> opened;
  std::string full;
  const std::string full_path = fs_.FullPath(path_, full) == dos::kOk ? full : path_;
  const int code = fs_.Open(path_, mode, opened);
  Close();
  last_host_error_ = ErrnoForDosError(code);
  write_failed_ = false;
  full_path_ = full_path;
  position_ = 0;
  file_ = std::move(opened);
  return code;
}

int RecordFile::Create(FileAccess access) {
  Close();
  last_host_error_ = 0;
  write_failed_ = false;
  position_ = 0;
  int code = access == FileAccess::kOwnerOnly ? fs_.CreateOwnerOnly(path_, file_) : fs_.Create(path_, file_);
  last_host_error_ = ErrnoForDosError(code);
  std::string full;
  full_path_ = fs_.FullPath(path_, full) == dos::kOk ? full : path_;
  return code;
}

int RecordFile::Close() {
  if (!file_) return dos::kOk;
  int code = file_->Close();
  if (code != dos::kOk) last_host_error_ = file_->LastHostError();
  file_.reset();
  position_ = 0;
  return code;
}

int RecordFile::Seek(std::int64_t record) {
  if (!file_) return dos::kInvalidHandle;
  if (record < 0) return dos::kSeekError;
  int code = file_->Seek(static_cast<std::uint64_t>(record) * static_cast<std::uint64_t>(record_size_));
  if (code != dos::kOk) return Fail(code);
  position_ = record;
  return dos::kOk;
}

int RecordFile::Read(void* buffer) {
  if (!file_) return dos::kInvalidHandle;
  if (position_ >= RecordCount()) return dos::kReadFault;
  std::size_t count = 0;
  int code = file_->Read(buffer, static_cast<std::size_t>(record_size_), count);
  if (code != dos::kOk) return Fail(code);
  if (count != static_cast<std::size_t>(record_size_)) {
    // The file shrank under us; put the position back on the record.
    file_->Seek(static_cast<std::uint64_t>(position_) * static_cast<std::uint64_t>(record_size_));
    return dos::kReadFault;
  }
  ++position_;
  return dos::kOk;
}

int RecordFile::Write(const void* buffer) {
  if (!file_) return dos::kInvalidHandle;
  std::size_t count = 0;
  int code = file_->Write(buffer, static_cast<std::size_t>(record_size_), count);
  if (code == dos::kOk && count != static_cast<std::size_t>(record_size_)) code = dos::kWriteFault;
  if (code != dos::kOk) {
    write_failed_ = true;
    Fail(code);
    // Leave the position on the record that was not written.
    file_->Seek(static_cast<std::uint64_t>(position_) * static_cast<std::uint64_t>(record_size_));
    return code;
  }
  ++position_;
  return dos::kOk;
}

int RecordFile::Sync() {
  if (!file_) return dos::kInvalidHandle;
  int code = file_->Sync();
  return code == dos::kOk ? code : Fail(code);
}

std::int64_t RecordFile::RecordCount() const {
  if (!file_) return 0;
  std::uint64_t size = 0;
  if (file_->Size(size) != dos::kOk) return 0;
  return static_cast<std::int64_t>(size / static_cast<std::uint64_t>(record_size_));
}

int RecordFile::Erase() {
  if (file_) return dos::kAccessDenied;
  return fs_.Erase(path_);
}

int RecordFile::Rename(std::string_view new_path) {
  if (file_) return dos::kAccessDenied;
  int code = fs_.Rename(path_, new_path);
  if (code == dos::kOk) Bind(new_path);
  return code;
}
