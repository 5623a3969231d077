// SPDX-License-Identifier: GPL-3.0-or-later
#include "command/command_interpreter.h"

#include <cerrno>
#include <memory>
#include <string>

#include "command/archive_names.h"
#include "command/backup_archive.h"
#include "command/backup_walk.h"
#include "command/command_messages.h"
#include "command/command_paths.h"
#include "command/work_file_guard.h"
#include "platform/dos_error.h"

namespace brevanto {

namespace {

using namespace command_exit;

struct BackupRun {
  CommandFileSystem& fs;
  CommandIo& io;
  std::string target;  // "A:"

  int Refuse(const std::string& message) {
    io.Write(message + "\n");
    return kFailed;
  }

  // The message for a failed write of the archive.
  int WriteFailed(int error) {
    if (error == ENOSPC || error == EDQUOT || error == EFBIG) {
      io.Write("Ziellaufwerk " + target + " ist voll. Sicherung abgebrochen.\n");
    } else if (error == EACCES || error == EPERM || error == EROFS) {
      io.Write("Auf Laufwerk " + target +
               " kann nicht geschrieben werden (schreibgeschützt?). Sicherung abgebrochen.\n");
    } else {
      io.Write("Schreibfehler auf Laufwerk " + target + ": " + HostErrorReason(error) + ". Sicherung abgebrochen.\n");
    }
    io.Write("Die bisherige Sicherung bleibt unverändert.\n");
    return kFailed;
  }

  int Interrupted() {
    io.Write("\nSicherung abgebrochen. Die bisherige Sicherung bleibt unverändert.\n");
    return kInterrupted;
  }

  // The files of the source that the backup saves, in the order it saves them.
  std::vector<BackupSource> FindSources(const ResolvedPattern& source, bool subdirectories, int target_drive);
  // Writes the files into a new archive, which replaces the previous backup at
  // archive_path only once it is complete and on the disk; counts what was saved.
  int WriteArchive(const std::vector<BackupSource>& sources, const std::string& archive_path, long& saved,
                   long& left_out, unsigned long long& bytes);
  // Reads a file to save whole, through the file system and under its shared
  // read lock, with the status of what was read. False, the reason told, when
  // it cannot be read or another program is writing it.
  bool ReadSource(const BackupSource& file, std::string& data, HostEntryStatus& status);
  int Run(const ResolvedPattern& source, bool subdirectories, int target_drive);
};

// Reads an open file whole; 0 or the DOS code of the failed read.
int ReadWhole(DosFile& file, std::string& data) {
  data.clear();
  std::string block(std::size_t{64} * 1024, '\0');
  for (;;) {
    std::size_t count = 0;
    if (int code = file.Read(block.data(), block.size(), count)) return code;
    if (count == 0) return 0;
    data.append(block, 0, count);
  }
}

std::vector<BackupSource> BackupRun::FindSources(const ResolvedPattern& source, bool subdirectories, int target_drive) {
  BackupWalk walk;
  walk.root = source.root;
  walk.host_dirs = source.host_dirs;
  walk.pattern = source.pattern;
  walk.subdirectories = subdirectories;
  walk.stopped = [this] { return io.Interrupted(); };
  HostEntryStatus target_root;
  if (fs.StatHost(DriveHostRoot(fs, target_drive), true, target_root) == 0) {
    walk.skip_device = target_root.device;
    walk.skip_inode = target_root.inode;
    walk.has_skip = true;
  }
  auto unreadable = [&](const std::vector<std::string>& dirs) {
    io.Write("Verzeichnis nicht lesbar, übergangen: " + ShownPath(DosPathOf(dirs)) + "\n");
  };
  return FindBackupSources(fs, walk, unreadable);
}

bool BackupRun::ReadSource(const BackupSource& file, std::string& data, HostEntryStatus& status) {
  const std::string shown = ShownPath(DosPathOf(file.components));
  std::unique_ptr<DosFile> opened;
  int code = fs.OpenHostForReading(file.host_path, opened);
  if (code == dos::kSharingViolation) {
    // Another BREVANTO is writing it: a copy now could be half old, half new.
    io.Write(shown + ": nicht gesichert (" + ErrorReason(code) + ")\n");
    return false;
  }
  if (code == dos::kOk) {
    code = ReadWhole(*opened, data);
    if (code != dos::kOk) code = DosErrorFromErrno(HostErrnoOf(*opened, code));
    // The status of the very contents read, while the lock keeps writers out.
    if (code == dos::kOk && fs.StatHost(file.host_path, false, status) != 0) status = file.status;
    (void)opened->Close();
  }
  if (code != dos::kOk) {
    io.Write("Datei nicht lesbar, übergangen: " + shown + " (" + ErrorReason(code) + ")\n");
    return false;
  }
  return true;
}

int BackupRun::WriteArchive(const std::vector<BackupSource>& sources, const std::string& archive_path, long& saved,
                            long& left_out, unsigned long long& bytes) {
  WorkFileGuard work(fs, archive_path);
  if (int error = work.Create()) return WriteFailed(error);

  ArchiveWriter writer;
  if (int error = writer.Open(work.File())) return WriteFailed(error);
  for (const BackupSource& file : sources) {
    if (io.Interrupted()) break;
    std::string data;
    HostEntryStatus status;
    if (!ReadSource(file, data, status)) {
      ++left_out;
      continue;
    }
    io.Write(ShownPath(DosPathOf(file.components)) + "\n");
    if (int error = writer.Add(EntryName(file.components), data, status.modified, status.permissions)) {
      return io.Interrupted() ? kInterrupted : WriteFailed(error);
    }
    ++saved;
    bytes += data.size();
  }
  if (io.Interrupted()) return Interrupted();
  if (int error = writer.Close()) return WriteFailed(error);
  if (int error = work.Commit(std::nullopt, nullptr)) return WriteFailed(error);
  return kDone;
}

int BackupRun::Run(const ResolvedPattern& source, bool subdirectories, int target_drive) {
  std::string archive_path;
  if (int code = fs.HostPath(target + "\\" + kBackupArchiveName, archive_path))
    return Refuse("Laufwerk " + target + " nicht bereit: " + ErrorReason(code));

  // Named first: the walk of a whole drive can take a while.
  io.Write("*** Dateien werden auf Laufwerk " + target + " gesichert ***\n\n");
  std::vector<BackupSource> sources = FindSources(source, subdirectories, target_drive);
  if (io.Interrupted()) return Interrupted();
  if (sources.empty()) {
    io.Write("Warnung! Keine Dateien gefunden.\n");
    return kNothingFound;
  }

  long saved = 0, left_out = 0;
  unsigned long long bytes = 0;
  if (int code = WriteArchive(sources, archive_path, saved, left_out, bytes); code != kDone) return code;

  std::string archive_name = target + "\\" + kBackupArchiveName;
  io.Write("\n");
  io.Write(FileCount(saved) + " gesichert (" + std::to_string(bytes) + " Bytes) in " + archive_name + "\n");
  if (left_out > 0) io.Write(FileCount(left_out) + " nicht gesichert.\n");
  return left_out > 0 ? kSomeLeftOut : kDone;
}

}  // namespace

int RunBackup(CommandFileSystem& fs, const DosCommand& command, CommandIo& io) {
  auto refuse = [&](const std::string& message) {
    io.Write(message + "\n");
    return kFailed;
  };
  if (auto problem = ParameterProblem(command, "S")) return refuse(*problem);

  int target_drive = DriveOfArgument(command.parameters[1]);
  if (target_drive == 0) return refuse("Ungültiges Ziellaufwerk - " + ShownPath(command.parameters[1]));
  ResolvedPattern source;
  if (int code = ResolveFilePattern(fs, command.parameters[0], false, source))
    return refuse("Quelle " + ShownPath(command.parameters[0]) + ": " + ErrorReason(code));
  if (source.drive == target_drive) return refuse("Quell- und Ziellaufwerk dürfen nicht gleich sein");
  std::uint64_t capacity = 0;
  if (int code = fs.DriveCapacity(target_drive, capacity))
    return refuse("Laufwerk " + DriveName(target_drive) + " nicht bereit: " + ErrorReason(code));

  BackupRun run{fs, io, DriveName(target_drive)};
  return run.Run(source, command.HasSwitch("S"), target_drive);
}

}  // namespace brevanto
