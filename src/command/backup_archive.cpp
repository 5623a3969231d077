// SPDX-License-Identifier: GPL-3.0-or-later
#include "command/backup_archive.h"

#include <archive.h>
#include <archive_entry.h>
#include <sys/stat.h>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <vector>

#include "command/command_messages.h"

namespace brevanto {

namespace {

// The size of the blocks read from and written to the files.
constexpr std::size_t kBlockBytes = std::size_t{64} * 1024;

// Lets a unique_ptr own a libarchive entry, so each early return in Add frees it.
struct EntryDeleter {
  void operator()(archive_entry* entry) const { archive_entry_free(entry); }
};

// Writes all bytes into the file; 0 or the errno of the failure.
int WriteWhole(DosFile& file, const char* data, std::size_t size) {
  // A write may take fewer bytes than offered: if 40000 of 65536 go out, the next round offers the
  // remaining 25536.
  while (size > 0) {
    std::size_t count = 0;
    if (int code = file.Write(data, size, count)) return HostErrnoOf(file, code);
    // Success with no bytes written would otherwise repeat this loop forever.
    if (count == 0) return EIO;
    data += count;
    size -= count;
  }
  return 0;
}

}  // namespace

ArchiveWriter::ArchiveWriter() : archive_(archive_write_new()) {
  // Format and options have to be set before Open starts the archive. A last block of 1 byte means
  // no padding, so the file ends where the zip data ends.
  archive_write_set_format_zip(archive_);
  archive_write_set_options(archive_, "zip:hdrcharset=UTF-8");
  archive_write_set_bytes_in_last_block(archive_, 1);
}

// Freeing an archive that is open but not closed makes the library finish it, which can still call
// WriteBlock. The file given to Open must therefore outlive this object, even when Close was never
// reached.
ArchiveWriter::~ArchiveWriter() { archive_write_free(archive_); }

// The kept write error comes first because the library never hears of it. The library's own number
// can be zero or negative, and then EIO stands in, so a failure never looks like the 0 of success.
int ArchiveWriter::Failure() {
  if (write_error_) return write_error_;
  int error = archive_errno(archive_);
  return error > 0 ? error : EIO;
}

la_ssize_t ArchiveWriter::WriteBlock(archive*, void* data, const void* buffer, std::size_t size) {
  auto& writer = *static_cast<ArchiveWriter*>(data);
  // Only the first failure is kept; later blocks skip the file altogether.
  if (writer.write_error_ == 0) writer.write_error_ = WriteWhole(*writer.file_, static_cast<const char*>(buffer), size);
  return static_cast<la_ssize_t>(size);
}

int ArchiveWriter::Open(DosFile& file) {
  // Both fields are set before the library receives `this`, since WriteBlock relies on them.
  file_ = &file;
  write_error_ = 0;
  if (archive_write_open(archive_, this, nullptr, &WriteBlock, nullptr) != ARCHIVE_OK) return Failure();
  open_ = true;
  return 0;
}

int ArchiveWriter::Add(const std::string& name, std::string_view data, const timespec& modified, mode_t mode) {
  // After a failed write nothing more can reach the file, so the next entry is refused before any
  // work is spent on it.
  if (write_error_) return write_error_;
  std::unique_ptr<archive_entry, EntryDeleter> entry(archive_entry_new());
  archive_entry_set_pathname_utf8(entry.get(), name.c_str());
  archive_entry_set_filetype(entry.get(), AE_IFREG);
  // Keeps the permission, set-id and sticky bits and drops the file type: 0100644 becomes 0644.
  archive_entry_set_perm(entry.get(), mode & 07777);
  archive_entry_set_size(entry.get(), static_cast<la_int64_t>(data.size()));
  archive_entry_set_mtime(entry.get(), modified.tv_sec, modified.tv_nsec);
  if (archive_write_header(archive_, entry.get()) != ARCHIVE_OK) return Failure();
  std::size_t done = 0;
  while (done < data.size()) {
    la_ssize_t n = archive_write_data(archive_, data.data() + done, data.size() - done);
    // Zero counts as a failure too, as `done` would no longer advance.
    if (n <= 0) return Failure();
    done += static_cast<std::size_t>(n);
  }
  if (archive_write_finish_entry(archive_) != ARCHIVE_OK) return Failure();
  // The library reports success even when WriteBlock dropped bytes, so the kept error decides.
  // Bytes still buffered in the library may fail only in a later Add or in Close.
  return write_error_;
}

// Returns 0 without touching the library when the archive was never opened or Close has already
// run.
int ArchiveWriter::Close() {
  if (!open_) return 0;
  open_ = false;
  return archive_write_close(archive_) == ARCHIVE_OK ? write_error_ : Failure();
}

struct ArchiveReader::Source {
  std::unique_ptr<DosFile> file;
  std::vector<char> block = std::vector<char>(kBlockBytes);

  // A failed read or seek of the file, for the library's error text.
  void Failed(archive* a, const char* what) const {
    const int error = file->LastHostError() > 0 ? file->LastHostError() : EIO;
    archive_set_error(a, error, "%s (%s)", what, HostErrorReason(error).c_str());
  }

  // A count of 0 tells the library that the file has ended. The library gets a pointer into
  // `block`, which stays valid until the next Read refills it.
  static la_ssize_t Read(archive* a, void* data, const void** block) {
    auto& source = *static_cast<Source*>(data);
    std::size_t count = 0;
    if (source.file->Read(source.block.data(), source.block.size(), count) != 0) {
      source.Failed(a, "Lesefehler");
      return -1;
    }
    *block = source.block.data();
    return static_cast<la_ssize_t>(count);
  }

  // SEEK_SET keeps the base at 0. From the end of a 1000 byte file, an offset of -22 gives
  // position 978.
  static la_int64_t Seek(archive* a, void* data, la_int64_t offset, int whence) {
    auto& source = *static_cast<Source*>(data);
    std::int64_t base = 0;
    if (whence == SEEK_CUR) base = static_cast<std::int64_t>(source.file->Position());
    if (whence == SEEK_END) {
      std::uint64_t size = 0;
      if (source.file->Size(size) != 0) {
        source.Failed(a, "Lesefehler");
        return ARCHIVE_FATAL;
      }
      base = static_cast<std::int64_t>(size);
    }
    const std::int64_t position = base + offset;
    // The sign is tested before the cast, which would turn a negative position into a huge
    // unsigned one.
    if (position < 0 || source.file->Seek(static_cast<std::uint64_t>(position)) != 0) {
      source.Failed(a, "Positionierfehler");
      return ARCHIVE_FATAL;
    }
    return position;
  }

  // The library expects the number of bytes skipped here, not the new position that Seek returns.
  static la_int64_t Skip(archive* a, void* data, la_int64_t request) {
    return Seek(a, data, request, SEEK_CUR) < 0 ? ARCHIVE_FATAL : request;
  }
};

ArchiveReader::ArchiveReader() : archive_(archive_read_new()) { archive_read_support_format_zip_seekable(archive_); }

// Runs before source_ is destroyed, so the callbacks still have their data while the library
// closes the archive.
ArchiveReader::~ArchiveReader() { archive_read_free(archive_); }

ArchiveReader::Result ArchiveReader::Open(std::unique_ptr<DosFile> file) {
  source_ = std::make_unique<Source>();
  source_->file = std::move(file);
  // The library keeps this raw pointer, so the Source must stay alive as long as the archive. All
  // callbacks have to be in place before the open, which already reads and seeks.
  archive_read_set_callback_data(archive_, source_.get());
  archive_read_set_read_callback(archive_, &Source::Read);
  archive_read_set_seek_callback(archive_, &Source::Seek);
  archive_read_set_skip_callback(archive_, &Source::Skip);
  return archive_read_open1(archive_) == ARCHIVE_OK ? Result::kOk : Result::kDamaged;
}

ArchiveReader::Result ArchiveReader::Next(ArchivedFile& file) {
  archive_entry* entry = nullptr;
  // Moving on also passes over contents of the previous entry that were not read, so a caller may
  // skip CopyData.
  int r = archive_read_next_header(archive_, &entry);
  if (r == ARCHIVE_EOF) return Result::kEnd;
  // A warning still delivers a usable entry, for example when its name could not be converted.
  if (r != ARCHIVE_OK && r != ARCHIVE_WARN) return Result::kDamaged;
  file = ArchivedFile{};
  const char* name = archive_entry_pathname_utf8(entry);
  // Falls back to the name in its other form when there is no UTF-8 one; with neither, the name
  // stays empty.
  if (name == nullptr) name = archive_entry_pathname(entry);
  file.name = name ? name : "";
  file.regular = archive_entry_filetype(entry) == AE_IFREG;
  file.has_time = archive_entry_mtime_is_set(entry);
  file.modified = {archive_entry_mtime(entry), archive_entry_mtime_nsec(entry)};
  file.mode = archive_entry_perm(entry);
  expected_size_ = archive_entry_size_is_set(entry) ? archive_entry_size(entry) : -1;
  return Result::kOk;
}

ArchiveReader::Result ArchiveReader::CopyData(DosFile& into, std::int64_t largest, int& write_error) {
  write_error = 0;
  const bool declared = expected_size_ >= 0;
  const std::int64_t limit = declared ? std::min(expected_size_, largest) : largest;
  std::vector<char> buffer(kBlockBytes);
  std::int64_t copied = 0;
  for (;;) {
    la_ssize_t n = archive_read_data(archive_, buffer.data(), buffer.size());
    if (n == 0) break;
    if (n < 0) return Result::kDamaged;  // a bad checksum or broken data
    // Data beyond what may come is never written: the entry stops here.
    if (n > limit - copied) return declared && expected_size_ <= largest ? Result::kDamaged : Result::kTooLarge;
    if ((write_error = WriteWhole(into, buffer.data(), static_cast<std::size_t>(n)))) return Result::kNotWritten;
    copied += n;
  }
  // The loop has already stopped surplus data, so a difference here means that the entry ended
  // early.
  return declared && copied != expected_size_ ? Result::kDamaged : Result::kOk;
}

std::string ArchiveReader::Error() const {
  const char* text = archive_error_string(archive_);
  return text ? text : "";
}

}  // namespace brevanto
