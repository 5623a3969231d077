// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <sys/types.h>
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>

#include <archive.h>

#include "platform/dos_file_system.h"

struct archive;

namespace brevanto {

// The backup's archive: a zip file (readable by any unzip), one entry per file
// with its relative path (UTF-8), time stamp and permission bits.

// Writes a new archive into an open file; the file stays owned by the caller.
// Every step returns 0 or the errno of the failure (ENOSPC for a full disk;
// EIO when the library gives no errno).
class ArchiveWriter {
 public:
  ArchiveWriter();
  ~ArchiveWriter();
  ArchiveWriter(const ArchiveWriter&) = delete;
  ArchiveWriter& operator=(const ArchiveWriter&) = delete;

  // Writes into `file`, which must stay open until Close.
  int Open(DosFile& file);
  int Add(const std::string& name, std::string_view data, const timespec& modified, mode_t mode);
  // Writes the archive's directory; the archive is complete only after this.
  int Close();

 private:
  int Failure();
  // The library's write callback. A failed write is kept in write_error_ and
  // the rest of the bytes are dropped, never reported to the library, which
  // would otherwise leave its compressor unfinished (and its memory held).
  static la_ssize_t WriteBlock(archive* a, void* writer, const void* buffer, std::size_t size);
  archive* archive_;
  DosFile* file_ = nullptr;
  int write_error_ = 0;
  bool open_ = false;
};

struct ArchivedFile {
  std::string name;  // as stored (UTF-8), unchecked
  bool regular = false;
  timespec modified{};
  bool has_time = false;
  mode_t mode = 0644;
};

// Reads an archive entry by entry. The archive's directory at its end is read
// first, so a truncated archive fails to open.
class ArchiveReader {
 public:
  // The largest file restored: the most a file on a DOS (FAT) drive can hold.
  static constexpr std::int64_t kMaximumFileSize = (4LL << 30) - 1;

  ArchiveReader();
  ~ArchiveReader();
  ArchiveReader(const ArchiveReader&) = delete;
  ArchiveReader& operator=(const ArchiveReader&) = delete;

  enum class Result { kOk, kEnd, kDamaged, kTooLarge, kNotWritten };
  // Reads the archive from a file open for reading, which the reader keeps
  // (and reads and seeks in) until it goes. kOk, or kDamaged when it is not a
  // readable archive or a read of it fails.
  Result Open(std::unique_ptr<DosFile> file);
  Result Next(ArchivedFile& file);
  // The uncompressed size the current entry declares; -1 when it declares none.
  std::int64_t DeclaredSize() const { return expected_size_; }
  // Streams the current entry's contents into `into`, from where it stands, never
  // holding more than one buffer of them. Never writes more than `largest`
  // bytes, nor more than the entry declares, whatever its data holds: a size
  // in the archive may lie. kOk when exactly the declared bytes came (all
  // bytes, for an entry that declares no size), their checksum verified;
  // kDamaged for a bad checksum, broken data, or more or fewer bytes than
  // declared; kTooLarge for data beyond `largest` (of an entry that declares
  // no size, or more than `largest`); kNotWritten when a write fails
  // (write_error gets its errno).
  Result CopyData(DosFile& into, std::int64_t largest, int& write_error);
  // What went wrong last, in the library's words.
  std::string Error() const;

 private:
  // The open file the library reads through callbacks, and their buffer.
  struct Source;

  archive* archive_;
  std::unique_ptr<Source> source_;
  std::int64_t expected_size_ = -1;
};

}  // namespace brevanto
