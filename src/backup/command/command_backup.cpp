/*
 * Saves the files that match a DOS pattern into one archive on another drive. RunBackup checks the
 * command line and both drives, then hands over to BackupRun, which first collects the whole list
 * of files and then writes them. The archive grows in a work file beside the previous backup and a
 * single rename puts it in place, so a failure up to that point leaves the old backup untouched.
 * Interruption is polled through io after the walk and between files; progress and errors go out
 * through io as well.
 */
#include "backup/command/command_interpreter.h"

#include <cerrno>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "backup/command/archive_names.h"
#include "backup/command/backup_archive.h"
#include "backup/command/backup_walk.h"
#include "backup/command/command_messages.h"
#include "backup/command/command_paths.h"
#include "backup/command/host_files.h"
#include "platform/dos_error.h"

namespace {

using namespace command_exit;

struct BackupRun {
  DosFileSystem& fs;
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
      io.Write("Auf Laufwerk " + target + " kann nicht geschrieben werden (schreibgeschützt?). Sicherung abgebrochen.\n");
    } else {
      io.Write("Schreibfehler auf Laufwerk " + target + ": " + HostErrorReason(error) + ". Sicherung abgebrochen.\n");
    }
    // Holds for every caller, because the errors reported here come before the rename or from the
    // rename itself.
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
  int Run(const ResolvedPattern& source, bool subdirectories, int target_drive);
};

// A work file that is closed, and removed unless kept, when it goes.
struct WorkFile {
  std::string path;
  int fd;
  bool keep = false;
  // An fd of -1 means WriteArchive has already closed the file. keep is set only after the rename,
  // so any earlier return removes the unfinished archive.
  ~WorkFile() {
    if (fd >= 0) close(fd);
    if (!keep) unlink(path.c_str());
  }
};

std::vector<BackupSource> BackupRun::FindSources(const ResolvedPattern& source, bool subdirectories,
                                                 int target_drive) {
  BackupWalk walk;
  walk.root = source.root;
  walk.host_dirs = source.host_dirs;
  walk.pattern = source.pattern;
  walk.subdirectories = subdirectories;
  walk.stopped = [this] { return io.Interrupted(); };
  struct stat target_root {};
  // The target's root is identified by device and inode, which match however its path is spelled.
  // If stat fails, has_skip is not set here, so the empty values are not passed off as a
  // directory.
  if (stat(DriveHostRoot(fs, target_drive).c_str(), &target_root) == 0) {
    walk.skip_device = target_root.st_dev;
    walk.skip_inode = target_root.st_ino;
    walk.has_skip = true;
  }
  auto unreadable = [&](const std::vector<std::string>& dirs) {
    io.Write("Verzeichnis nicht lesbar, übergangen: " + ShownPath(DosPathOf(dirs)) + "\n");
  };
  return FindBackupSources(walk, unreadable);
}

int BackupRun::WriteArchive(const std::vector<BackupSource>& sources, const std::string& archive_path, long& saved,
                            long& left_out, unsigned long long& bytes) {
  std::string work_path;
  int fd = -1;
  if (int error = MakeWorkFile(archive_path, work_path, fd)) return WriteFailed(error);
  WorkFile work{work_path, fd};

  ArchiveWriter writer;
  if (int error = writer.Open(work.fd)) return WriteFailed(error);
  for (const BackupSource& file : sources) {
    if (io.Interrupted()) break;
    // Each file is held whole in memory, so a read error shows before anything of that file enters
    // the archive. Such a file is counted in left_out and the run goes on.
    std::string data;
    struct stat st {};
    if (int error = ReadWholeFile(file.host_path, data, st)) {
      io.Write("Datei nicht lesbar, übergangen: " + ShownPath(DosPathOf(file.components)) + " (" +
               HostErrorReason(error) + ")\n");
      ++left_out;
      continue;
    }
    io.Write(ShownPath(DosPathOf(file.components)) + "\n");
    if (int error = writer.Add(EntryName(file.components), data, st.st_mtim, st.st_mode)) {
      return io.Interrupted() ? kInterrupted : WriteFailed(error);
    }
    ++saved;
    bytes += data.size();
  }
  // A loop left early ends here, before Close and the rename, so an archive cut short never
  // replaces the previous one.
  if (io.Interrupted()) return Interrupted();
  if (int error = writer.Close()) return WriteFailed(error);
  // The data must reach the disk before the rename; otherwise a power loss could leave the final
  // name on an incomplete archive.
  if (fsync(work.fd) != 0) return WriteFailed(errno);
  const int closed = close(work.fd);
  // Cleared before the result is checked: the destructor would otherwise close the same number
  // again, which may by then belong to another file.
  work.fd = -1;
  if (closed != 0) return WriteFailed(errno);
  if (rename(work.path.c_str(), archive_path.c_str()) != 0) return WriteFailed(errno);
  work.keep = true;
  SyncDirectoryOf(archive_path);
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
  io.Write("\n" + FileCount(saved) + " gesichert (" + std::to_string(bytes) + " Bytes) in " + archive_name + "\n");
  if (left_out > 0) io.Write(FileCount(left_out) + " nicht gesichert.\n");
  // With three files found and one of them unreadable, saved is 2 and left_out is 1: both lines
  // are printed and the exit code is 2.
  return left_out > 0 ? kSomeLeftOut : kDone;
}

}  // namespace

int RunBackup(DosFileSystem& fs, const DosCommand& command, CommandIo& io) {
  auto refuse = [&](const std::string& message) {
    io.Write(message + "\n");
    return kFailed;
  };
  // Must come first: past it there are exactly two parameters, so the indexing below stays in
  // range.
  if (auto problem = ParameterProblem(command, "S")) return refuse(*problem);

  int target_drive = DriveOfArgument(command.parameters[1]);
  if (target_drive == 0) return refuse("Ungültiges Ziellaufwerk - " + ShownPath(command.parameters[1]));
  ResolvedPattern source;
  if (int code = ResolveFilePattern(fs, command.parameters[0], false, source))
    return refuse("Quelle " + ShownPath(command.parameters[0]) + ": " + ErrorReason(code));
  if (source.drive == target_drive) return refuse("Quell- und Ziellaufwerk dürfen nicht gleich sein");
  std::uint64_t capacity = 0;
  // Asked only to learn whether the drive is ready; the capacity itself is not used.
  if (int code = fs.DriveCapacity(target_drive, capacity))
    return refuse("Laufwerk " + DriveName(target_drive) + " nicht bereit: " + ErrorReason(code));

  BackupRun run{fs, io, DriveName(target_drive)};
  return run.Run(source, command.HasSwitch("S"), target_drive);
}
