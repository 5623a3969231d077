/*
 * Writes and reads ZIP archives through libarchive, for one archive per object. A writer is opened
 * on a descriptor, given whole files from memory and then closed, with 0 for success and an errno
 * value for failure. A reader is opened on a path and stepped from entry to entry. Stepping
 * remembers the entry's declared size, which the copy that follows uses as its limit, so data can
 * be copied only after a successful step.
 */
#include "backup/command/backup_archive.h"

#include <archive.h>
#include <archive_entry.h>
#include <cerrno>
#include <memory>
#include <sys/stat.h>
#include <vector>

#include "backup/command/host_files.h"

namespace {

struct EntryDeleter {
  void operator()(archive_entry* entry) const { archive_entry_free(entry); }
};

}  // namespace

ArchiveWriter::ArchiveWriter() : archive_(archive_write_new()) {
  archive_write_set_format_zip(archive_);
  archive_write_set_options(archive_, "zip:hdrcharset=UTF-8");
  // A last block size of 1 keeps libarchive from padding the end of the output to a full block.
  archive_write_set_bytes_in_last_block(archive_, 1);
}

// Freeing also closes an archive that is still open, but the result is lost. Call Close first to
// learn whether the end of the archive was written.
ArchiveWriter::~ArchiveWriter() { archive_write_free(archive_); }

int ArchiveWriter::Failure() {
  int error = archive_errno(archive_);
  // libarchive can report an error without a positive errno. EIO stands in then, so a failure
  // never looks like the 0 of success.
  return error > 0 ? error : EIO;
}

int ArchiveWriter::Open(int fd) {
  if (archive_write_open_fd(archive_, fd) != ARCHIVE_OK) return Failure();
  // Set only after a successful open, so Close does nothing for a writer that never got that far.
  open_ = true;
  return 0;
}

int ArchiveWriter::Add(const std::string& name, std::string_view data, const timespec& modified, mode_t mode) {
  std::unique_ptr<archive_entry, EntryDeleter> entry(archive_entry_new());
  archive_entry_set_pathname_utf8(entry.get(), name.c_str());
  archive_entry_set_filetype(entry.get(), AE_IFREG);
  // Keeps the permission bits and drops the file type: 0100644 becomes 0644.
  archive_entry_set_perm(entry.get(), mode & 07777);
  archive_entry_set_size(entry.get(), static_cast<la_int64_t>(data.size()));
  archive_entry_set_mtime(entry.get(), modified.tv_sec, modified.tv_nsec);
  if (archive_write_header(archive_, entry.get()) != ARCHIVE_OK) return Failure();
  std::size_t done = 0;
  // One call may take only part of the data, so the loop goes on behind what was accepted. Empty
  // data skips it, and a result of 0 counts as a failure because the loop would otherwise never
  // end.
  while (done < data.size()) {
    la_ssize_t n = archive_write_data(archive_, data.data() + done, data.size() - done);
    if (n <= 0) return Failure();
    done += static_cast<std::size_t>(n);
  }
  if (archive_write_finish_entry(archive_) != ARCHIVE_OK) return Failure();
  return 0;
}

int ArchiveWriter::Close() {
  if (!open_) return 0;
  // Cleared before closing, so a second call returns 0 even if this one fails.
  open_ = false;
  return archive_write_close(archive_) == ARCHIVE_OK ? 0 : Failure();
}

// The seekable ZIP reader works from the directory at the end of the archive and so needs a file
// it can seek in.
ArchiveReader::ArchiveReader() : archive_(archive_read_new()) { archive_read_support_format_zip_seekable(archive_); }

ArchiveReader::~ArchiveReader() { archive_read_free(archive_); }

ArchiveReader::Result ArchiveReader::Open(const std::string& host_path, bool& no_file) {
  struct stat st {};
  no_file = stat(host_path.c_str(), &st) != 0 || !S_ISREG(st.st_mode);
  // kEnd is also the normal result after the last entry, so the caller must look at no_file to
  // tell a missing file apart.
  if (no_file) return Result::kEnd;
  return archive_read_open_filename(archive_, host_path.c_str(), 64 * 1024) == ARCHIVE_OK ? Result::kOk
                                                                                          : Result::kDamaged;
}

ArchiveReader::Result ArchiveReader::Next(ArchivedFile& file) {
  archive_entry* entry = nullptr;
  int r = archive_read_next_header(archive_, &entry);
  if (r == ARCHIVE_EOF) return Result::kEnd;
  // A warning still leaves a usable entry, so only worse results count as damage.
  if (r != ARCHIVE_OK && r != ARCHIVE_WARN) return Result::kDamaged;
  file = ArchivedFile{};
  const char* name = archive_entry_pathname_utf8(entry);
  if (name == nullptr) name = archive_entry_pathname(entry);
  file.name = name ? name : "";
  file.regular = archive_entry_filetype(entry) == AE_IFREG;
  file.has_time = archive_entry_mtime_is_set(entry);
  file.modified = {archive_entry_mtime(entry), archive_entry_mtime_nsec(entry)};
  file.mode = archive_entry_perm(entry);
  // -1 marks an entry without a declared size, for which CopyData uses the caller's limit.
  expected_size_ = archive_entry_size_is_set(entry) ? archive_entry_size(entry) : -1;
  return Result::kOk;
}

// Copies the current entry to fd in blocks and checks each block before writing it. With 100 bytes
// declared and 90 copied, a block of 20 exceeds the remaining 10 and gives kDamaged. The 90 bytes
// already written stay in fd for the caller to deal with.
ArchiveReader::Result ArchiveReader::CopyData(int fd, std::int64_t undeclared_limit, int& write_error) {
  write_error = 0;
  const bool declared = expected_size_ >= 0;
  const std::int64_t limit = declared ? expected_size_ : undeclared_limit;
  std::vector<char> buffer(64 * 1024);
  std::int64_t copied = 0;
  for (;;) {
    la_ssize_t n = archive_read_data(archive_, buffer.data(), buffer.size());
    if (n == 0) break;
    if (n < 0) return Result::kDamaged;  // a bad checksum or broken data
    // Data beyond what may come is never written: the entry stops here.
    if (n > limit - copied) return declared ? Result::kDamaged : Result::kTooLarge;
    if ((write_error = WriteAll(fd, buffer.data(), static_cast<std::size_t>(n)))) return Result::kNotWritten;
    copied += n;
  }
  // An entry that ends short of its declared size is damaged too. Without a declared size, any
  // length within the limit is accepted.
  return declared && copied != expected_size_ ? Result::kDamaged : Result::kOk;
}

std::string ArchiveReader::Error() const {
  const char* text = archive_error_string(archive_);
  return text ? text : "";
}
