// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/record_file.h"

#include <algorithm>
#include <cstring>

#include "platform/dos_error.h"

namespace brevanto {

namespace {

// A block of buffered access holds as many whole records as fit in 64 KB.
constexpr std::size_t kBufferBytes = 64 * 1024;

}  // namespace

RecordFile::RecordFile(DosFileSystem& fs, int record_size) : fs_(fs), record_size_(record_size) {}

RecordFile::~RecordFile() { Close(); }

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
  int close_code = dos::kOk, close_errno = 0;
  return OpenInPlace(mode, close_code, close_errno);
}

int RecordFile::Reopen(OpenMode mode, int& close_code) {
  int close_errno = 0;
  const int code = OpenInPlace(mode, close_code, close_errno);
  if (close_code != dos::kOk) last_host_error_ = close_errno;
  return code;
}

int RecordFile::OpenInPlace(OpenMode mode, int& close_code, int& close_errno) {
  // The file is opened again before the old one is closed: a file held open
  // stays locked against other programs through its reopening.
  std::unique_ptr<DosFile> opened;
  std::string full;
  const std::string full_path = fs_.FullPath(path_, full) == dos::kOk ? full : path_;
  const int code = fs_.Open(path_, mode, opened);
  close_code = Close();
  close_errno = close_code == dos::kOk ? 0 : last_host_error_;
  last_host_error_ = ErrnoForDosError(code);
  write_failed_ = false;
  full_path_ = full_path;
  position_ = 0;
  file_ = std::move(opened);
  return code;
}

int RecordFile::Create() {
  Close();
  return Created(fs_.Create(path_, file_));
}

int RecordFile::CreateWork(FileAccess access, const RewriteTarget& target) {
  Close();
  return Created(fs_.CreateWorkFile(path_, access, target, file_));
}

int RecordFile::Created(int code) {
  write_failed_ = false;
  position_ = 0;
  last_host_error_ = ErrnoForDosError(code);
  std::string full;
  full_path_ = fs_.FullPath(path_, full) == dos::kOk ? full : path_;
  return code;
}

int RecordFile::Close() {
  if (!file_) return dos::kOk;
  // Records still in the buffer go to the host first; their failure is the close's.
  int code = Flush();
  const int close_code = file_->Close();
  if (code == dos::kOk) code = close_code;
  if (close_code != dos::kOk) last_host_error_ = file_->LastHostError();
  file_.reset();
  position_ = 0;
  buffered_ = false;
  read_blocks_.clear();
  write_buffer_.clear();
  write_buffer_.shrink_to_fit();
  write_records_ = 0;
  return code;
}

void RecordFile::SetBuffered(std::int64_t read_bytes) {
  if (!file_ || buffered_) return;
  buffered_ = true;
  block_records_ = std::max<std::int64_t>(1, static_cast<std::int64_t>(kBufferBytes) / record_size_);
  const std::int64_t block_bytes = block_records_ * record_size_;
  const std::int64_t blocks = std::max<std::int64_t>(1, (read_bytes + block_bytes - 1) / block_bytes);
  read_blocks_.assign(static_cast<std::size_t>(blocks), ReadBlock{});
  next_eviction_ = 0;
  write_buffer_.resize(static_cast<std::size_t>(block_bytes));
  write_records_ = 0;
  dirty_ = false;
}

int RecordFile::Seek(std::int64_t record) {
  if (!file_) return dos::kInvalidHandle;
  if (record < 0) return dos::kSeekError;
  int code = file_->Seek(static_cast<std::uint64_t>(record) * static_cast<std::uint64_t>(record_size_));
  if (code != dos::kOk) return Fail(code);
  position_ = record;
  return dos::kOk;
}

// Moves the host file to the record, unless it stands there already.
int RecordFile::PlaceHostAt(std::int64_t record) {
  const std::uint64_t byte = static_cast<std::uint64_t>(record) * static_cast<std::uint64_t>(record_size_);
  if (file_->Position() == byte) return dos::kOk;
  int code = file_->Seek(byte);
  return code == dos::kOk ? code : Fail(code);
}

int RecordFile::Flush() {
  if (!file_) return dos::kInvalidHandle;
  if (!dirty_) return dos::kOk;
  const std::int64_t first = write_first_;
  const std::size_t bytes = static_cast<std::size_t>(write_records_) * static_cast<std::size_t>(record_size_);
  // Whatever happens, the records leave the buffer: a failure is reported once.
  dirty_ = false;
  write_records_ = 0;
  int code = PlaceHostAt(first);
  std::size_t count = 0;
  if (code == dos::kOk) {
    code = file_->Write(write_buffer_.data(), bytes, count);
    if (code == dos::kOk && count != bytes) code = dos::kWriteFault;
    if (code != dos::kOk) Fail(code);
  }
  if (code != dos::kOk) {
    write_failed_ = true;
    // What the file holds there is unknown now: nothing read before is kept.
    for (ReadBlock& block : read_blocks_) block.index = -1;
    // The position goes back to the first record that was not written.
    position_ = first;
    // The write's failure is the one reported; a failed seek back shows in the next access.
    (void)file_->Seek(static_cast<std::uint64_t>(first) * static_cast<std::uint64_t>(record_size_));
    return code;
  }
  return dos::kOk;
}

// The block that holds the record, or the one to be read anew for it: the
// one of its number, else an unused one, else each in turn.
RecordFile::ReadBlock& RecordFile::BlockFor(std::int64_t record) {
  const std::int64_t index = record / block_records_;
  for (ReadBlock& block : read_blocks_)
    if (block.index == index) return block;
  for (ReadBlock& block : read_blocks_)
    if (block.index < 0) return block;
  ReadBlock& block = read_blocks_[next_eviction_];
  next_eviction_ = (next_eviction_ + 1) % read_blocks_.size();
  return block;
}

// Reads block `index` of the file into the block.
int RecordFile::FillBlock(ReadBlock& block, std::int64_t index) {
  block.index = -1;
  const std::size_t block_bytes = static_cast<std::size_t>(block_records_) * static_cast<std::size_t>(record_size_);
  block.bytes.resize(block_bytes);
  int code = PlaceHostAt(index * block_records_);
  std::size_t count = 0;
  if (code == dos::kOk) {
    code = file_->Read(block.bytes.data(), block_bytes, count);
    if (code != dos::kOk) Fail(code);
  }
  if (code != dos::kOk) {
    // The read's failure is the one reported; a failed seek back shows in the next access.
    (void)file_->Seek(static_cast<std::uint64_t>(position_) * static_cast<std::uint64_t>(record_size_));
    return code;
  }
  block.index = index;
  block.records = static_cast<std::int64_t>(count / static_cast<std::size_t>(record_size_));
  return dos::kOk;
}

int RecordFile::Read(void* buffer) {
  if (!file_) return dos::kInvalidHandle;
  if (buffered_) {
    if (int code = Flush()) return code;
    const std::int64_t index = position_ / block_records_;
    const std::int64_t within = position_ - index * block_records_;
    ReadBlock& block = BlockFor(position_);
    // A block read when the file was shorter is read again.
    if (block.index != index || within >= block.records) {
      if (int code = FillBlock(block, index)) return code;
      if (within >= block.records) return dos::kReadFault;
    }
    const std::size_t at = static_cast<std::size_t>(within) * static_cast<std::size_t>(record_size_);
    std::memcpy(buffer, block.bytes.data() + at, static_cast<std::size_t>(record_size_));
    ++position_;
    return dos::kOk;
  }
  // No size is asked for first: a read behind the end or of an incomplete
  // last record comes back short.
  std::size_t count = 0;
  int code = file_->Read(buffer, static_cast<std::size_t>(record_size_), count);
  if (code != dos::kOk) return Fail(code);
  if (count != static_cast<std::size_t>(record_size_)) {
    // No whole record there; put the position back on the record. The read
    // fault is what counts; a failed seek back adds nothing to it.
    (void)file_->Seek(static_cast<std::uint64_t>(position_) * static_cast<std::uint64_t>(record_size_));
    return dos::kReadFault;
  }
  ++position_;
  return dos::kOk;
}

int RecordFile::Write(const void* buffer) {
  if (!file_) return dos::kInvalidHandle;
  if (buffered_) {
    const bool continues = dirty_ && position_ == write_first_ + write_records_ && write_records_ < block_records_;
    if (!continues) {
      if (int code = Flush()) return code;
      write_first_ = position_;
      write_records_ = 0;
      dirty_ = true;
    }
    const std::size_t size = static_cast<std::size_t>(record_size_);
    std::memcpy(write_buffer_.data() + static_cast<std::size_t>(write_records_) * size, buffer, size);
    ++write_records_;
    // A block read before shows the record as written from now on.
    const std::int64_t index = position_ / block_records_;
    const std::int64_t within = position_ - index * block_records_;
    for (ReadBlock& block : read_blocks_)
      if (block.index == index && within < block.records)
        std::memcpy(block.bytes.data() + static_cast<std::size_t>(within) * size, buffer, size);
    ++position_;
    return dos::kOk;
  }
  std::size_t count = 0;
  int code = file_->Write(buffer, static_cast<std::size_t>(record_size_), count);
  if (code == dos::kOk && count != static_cast<std::size_t>(record_size_)) code = dos::kWriteFault;
  if (code != dos::kOk) {
    write_failed_ = true;
    Fail(code);
    // Leave the position on the record that was not written; the write
    // error is the one reported.
    (void)file_->Seek(static_cast<std::uint64_t>(position_) * static_cast<std::uint64_t>(record_size_));
    return code;
  }
  ++position_;
  return dos::kOk;
}

int RecordFile::Sync() {
  if (!file_) return dos::kInvalidHandle;
  if (int code = Flush()) return code;
  int code = file_->Sync();
  return code == dos::kOk ? code : Fail(code);
}

std::int64_t RecordFile::RecordCount() const {
  if (!file_) return 0;
  std::uint64_t size = 0;
  if (file_->Size(size) != dos::kOk) return 0;
  const auto on_host = static_cast<std::int64_t>(size / static_cast<std::uint64_t>(record_size_));
  return dirty_ ? std::max(on_host, write_first_ + write_records_) : on_host;
}

std::int64_t RecordFile::PartialRecordSize() const {
  if (!file_ || dirty_) return 0;
  std::uint64_t size = 0;
  if (file_->Size(size) != dos::kOk) return 0;
  return static_cast<std::int64_t>(size % static_cast<std::uint64_t>(record_size_));
}

int RecordFile::ReadPartialRecord(std::string& bytes) {
  bytes.clear();
  if (!file_) return dos::kInvalidHandle;
  if (int code = Flush()) return code;
  const std::int64_t tail = PartialRecordSize();
  if (tail == 0) return dos::kOk;
  if (int code = PlaceHostAt(RecordCount())) return code;
  bytes.resize(static_cast<std::size_t>(tail));
  std::size_t count = 0;
  int code = file_->Read(bytes.data(), bytes.size(), count);
  if (code == dos::kOk && count != bytes.size()) code = dos::kReadFault;
  if (code != dos::kOk) bytes.clear();
  // The host file goes back to the position, for the reads and writes that follow.
  const int back = PlaceHostAt(position_);
  if (code != dos::kOk) return Fail(code);
  return back;
}

int RecordFile::WritePartialRecord(std::string_view bytes) {
  if (!file_) return dos::kInvalidHandle;
  if (bytes.size() >= static_cast<std::size_t>(record_size_)) return dos::kWriteFault;
  if (bytes.empty()) return dos::kOk;
  if (int code = Flush()) return code;
  if (int code = PlaceHostAt(RecordCount())) return code;
  std::size_t count = 0;
  int code = file_->Write(bytes.data(), bytes.size(), count);
  if (code == dos::kOk && count != bytes.size()) code = dos::kWriteFault;
  if (code != dos::kOk) {
    write_failed_ = true;
    Fail(code);
  }
  const int back = PlaceHostAt(position_);
  return code != dos::kOk ? code : back;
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

}  // namespace brevanto
