// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_file_system.h"

namespace brevanto {

// A typed file: records of one fixed size over a DosFileSystem, addressed by
// number from 0. The file holds as many records as whole records fit into its
// size; the bytes of an incomplete last record are no record to it (a write of
// that record covers them), and ReadPartialRecord and WritePartialRecord give
// callers that must keep them (the append, the rewrites) their bytes. All
// operations return a DOS error code, 0 for success.
class RecordFile {
 public:
  RecordFile(DosFileSystem& fs, int record_size);
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;
  ~RecordFile();  // closes the file

  // Binds the file variable to a DOS path (closing an open file first).
  void Bind(std::string_view path);
  const std::string& Path() const { return path_; }
  // The full DOS path the file was opened under (for reports); the bound path
  // when it could not be resolved.
  const std::string& FullPath() const { return full_path_; }

  // Opens the existing file at record 0; fails when it does not exist, and with
  // kSharingViolation when another program has it open (file_lock.h). An open
  // file is closed once the new open is done, so that reopening a file keeps
  // it locked throughout.
  int Open(OpenMode mode = OpenMode::kReadWrite);
  // Open, telling what closing the file that was open found: close_code gets
  // its code (a failure reports writes that never reached the disk), and then
  // LastHostError gives the close's host errno. Returns the open's code.
  int Reopen(OpenMode mode, int& close_code);
  // Creates an empty file, emptying one of that name, open for reading and writing.
  int Create();
  // Creates the file as the work file of a rewrite of `target`
  // (DosFileSystem::CreateWorkFile).
  int CreateWork(FileAccess access, const RewriteTarget& target = {});
  int Close();
  bool IsOpen() const { return file_ != nullptr; }

  // Positions the file to a record; any number from 0 is allowed, behind the end too.
  int Seek(std::int64_t record);
  // Reads the record at the position into buffer (record_size bytes) and
  // advances. Fails with kReadFault when no whole record stands there, and with
  // the code of the host's failure (never kReadFault) when the read itself
  // fails; the position then stays.
  int Read(void* buffer);
  // Writes the record at the position and advances; at the end the file grows.
  // When buffered, a failure to hand earlier records over to the host is
  // reported by the next Write, Read, Flush, Sync or Close; the position then
  // stands on the first record that was not written.
  int Write(const void* buffer);
  // Hands buffered records over to the host (not yet to the disk).
  int Flush();
  // Flushes the records to the disk.
  int Sync();

  // Buffered access until the file is closed: reads fetch the whole block of
  // about 64 KB around a record, and keep up to `read_bytes` of such blocks
  // (at least one); writes of consecutive records are gathered up to a block.
  // A pass over a whole file then takes a few host calls instead of one per
  // record. For files that nothing else changes meanwhile (a buffered read
  // does not see later changes by others); what is written is the same as
  // without.
  void SetBuffered(std::int64_t read_bytes = 0);

  // Number of whole records (written ones still in the buffer included); 0
  // when the file is not open or its size cannot be read.
  std::int64_t RecordCount() const;
  // The bytes behind the last whole record: fewer than a record, 0 for a
  // file of whole records (or one that is not open, or holds written
  // records in its buffer: Flush first).
  std::int64_t PartialRecordSize() const;
  // Reads those bytes (none for a file of whole records); the position stays.
  int ReadPartialRecord(std::string& bytes);
  // Writes bytes of an incomplete record (fewer than a record) behind the
  // last whole record, where such bytes stood in the file a rewrite copies,
  // so that they stay as they were; the position stays on that record.
  int WritePartialRecord(std::string_view bytes);
  std::int64_t Position() const { return position_; }
  // True when the position stands at or behind the number of records.
  bool Eof() const { return position_ >= RecordCount(); }

  // On a closed file: erase it by its bound path; rename it (the file variable
  // is bound to the new path afterwards).
  int Erase();
  int Rename(std::string_view new_path);

  int RecordSize() const { return record_size_; }
  DosFileSystem& FileSystem() { return fs_; }
  // The host errno of the last failed operation, 0 if none; for a failed open
  // or create, the errno of the meaning of its DOS code.
  int LastHostError() const { return last_host_error_; }
  // True when a write failed since the file was last opened or created.
  bool WriteFailed() const { return write_failed_; }

 private:
  int Fail(int code);
  // Open and Reopen: close_code and close_errno get what closing the file that was open gave.
  int OpenInPlace(OpenMode mode, int& close_code, int& close_errno);
  int PlaceHostAt(std::int64_t record);
  // Create and CreateWork: the file the file system made, or its code.
  int Created(int code);

  DosFileSystem& fs_;
  int record_size_;
  std::string path_;
  std::string full_path_;
  std::unique_ptr<DosFile> file_;
  std::int64_t position_ = 0;
  int last_host_error_ = 0;
  bool write_failed_ = false;

  // Buffered access. A read block holds the records from number
  // index * block_records_ on, as many as the file had there when it was read.
  struct ReadBlock {
    std::int64_t index = -1;
    std::int64_t records = 0;
    std::vector<unsigned char> bytes;
  };
  ReadBlock& BlockFor(std::int64_t record);
  int FillBlock(ReadBlock& block, std::int64_t index);
  bool buffered_ = false;
  std::int64_t block_records_ = 1;
  std::vector<ReadBlock> read_blocks_;
  std::size_t next_eviction_ = 0;
  // Records write_first_ to write_first_ + write_records_ - 1, written and not
  // yet handed over (dirty_).
  std::vector<unsigned char> write_buffer_;
  std::int64_t write_first_ = 0;
  std::int64_t write_records_ = 0;
  bool dirty_ = false;
};

}  // namespace brevanto
