// SPDX-License-Identifier: GPL-3.0-or-later
#include "command/command_interpreter.h"

#include <cerrno>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "command/archive_names.h"
#include "command/backup_archive.h"
#include "command/command_messages.h"
#include "command/command_paths.h"
#include "command/work_file_guard.h"
#include "host/host_directory.h"  // JoinHostPath
#include "platform/dos_error.h"
#include "platform/dos_names.h"

namespace brevanto {

namespace {

using namespace command_exit;

enum class Outcome { kRestored, kDeclined, kRefused, kNotWritten, kDiskFull, kDamaged };

using Kind = HostEntryStatus::Kind;

// The most bytes an entry may bring back under its host name: an address file
// no more than an address file can hold, any other file no more than a file on
// a DOS (FAT) drive.
std::int64_t LargestFileNamed(const std::string& host_name) {
  return NamesAddressFile(host_name) ? kLargestAddressFile : ArchiveReader::kMaximumFileSize;
}

// The DOS path of an entry whose directories are too long for DOS, for its
// message: the first kLongestDosDirectoryPath characters of them, "...", and
// the file's DOS name.
std::string ShownTooLongPath(const std::vector<std::string>& components) {
  const std::string dirs = DosPathOf({components.begin(), components.end() - 1});
  return ShownPath(dirs.substr(0, kLongestDosDirectoryPath)) + "...\\" + ShownPath(DosNameOf(components.back()));
}

// The host name under which `name` stands in dir: the exact one, else one that
// names the same entry the DOS way; empty when there is none.
std::string ExistingName(CommandFileSystem& fs, const std::string& dir, const std::string& name) {
  HostEntryStatus st;
  if (fs.StatHost(JoinHostPath(dir, name), false, st) == 0) return name;
  std::vector<HostListingEntry> entries;
  if (fs.ListHost(dir, entries) != 0) return "";
  const std::string key = NameKey(name);
  for (const HostListingEntry& e : entries)
    if (NameKey(e.host_name) == key) return e.host_name;
  return "";
}

// The permission bits of a restored file: those of a new file of the user, or
// those of the file it replaces (less set-id bits and write for others). The
// archive only says whether its copy was read-only, as DOS keeps files: then
// nobody may write the restored file, else its owner may.
std::uint32_t RestoredMode(CommandFileSystem& fs, const ArchivedFile& file, const HostEntryStatus* replaced) {
  constexpr std::uint32_t kWriteOthers = 0002, kWriteOwner = 0200, kWriteAll = 0222;
  const std::uint32_t mode = replaced ? replaced->permissions & 0777 & ~kWriteOthers : fs.NewFilePermissions();
  return (file.mode & kWriteOwner) == 0 ? mode & ~kWriteAll : mode | kWriteOwner;
}

// Whether an open file holds the same bytes as another, both read from their start.
bool SameContents(DosFile& a, DosFile& b) {
  if (a.Seek(0) != 0 || b.Seek(0) != 0) return false;
  constexpr std::size_t kChunk = std::size_t{64} * 1024;
  std::string block_a(kChunk, '\0'), block_b(kChunk, '\0');
  // Fills a block as far as the file goes; false on a read error.
  auto fill = [](DosFile& from, std::string& block, std::size_t& got) {
    got = 0;
    while (got < block.size()) {
      std::size_t count = 0;
      if (from.Read(block.data() + got, block.size() - got, count) != 0) return false;
      if (count == 0) break;
      got += count;
    }
    return true;
  };
  for (;;) {
    std::size_t got_a = 0, got_b = 0;
    if (!fill(a, block_a, got_a) || !fill(b, block_b, got_b)) return false;
    if (got_a != got_b || block_a.compare(0, got_a, block_b, 0, got_b) != 0) return false;
    if (got_a < kChunk) return true;
  }
}

struct RestoreRun {
  CommandFileSystem& fs;
  ArchiveReader& reader;
  CommandIo& io;
  std::string target;  // "C:"
  bool ask;

  // The directory for a file's components below the root, made where missing.
  // Empty when the way passes a symbolic link or something that is no directory.
  std::string DirectoryFor(const std::string& root, const std::vector<std::string>& dirs, int& error) {
    std::string dir = root;
    for (const std::string& name : dirs) {
      std::string existing = ExistingName(fs, dir, name);
      std::string path = JoinHostPath(dir, existing.empty() ? name : existing);
      HostEntryStatus st;
      if (existing.empty())
        if (int code = fs.MakeHostDirectory(path); code != 0 && fs.StatHost(path, false, st) != 0) {
          error = HostErrnoOf(code);
          return "";
        }
      if (fs.StatHost(path, false, st) != 0 || st.kind != Kind::kDirectory) {
        error = ENOTDIR;
        return "";
      }
      dir = path;
    }
    return dir;
  }

  // Whether an existing file may be replaced by the archived copy in the work
  // file: without /P always, with /P when it holds the same bytes and is
  // writable, or when the user says so.
  bool MayReplace(const std::string& path, const std::string& shown, DosFile& work, const HostEntryStatus& st) {
    if (!ask) return true;
    std::unique_ptr<DosFile> existing;
    bool changed = fs.OpenHostForReading(path, existing) != 0 || !SameContents(work, *existing);
    if (existing) (void)existing->Close();
    bool read_only = st.read_only;
    if (!changed && !read_only) return true;
    std::string why = read_only ? " ist schreibgeschützt." : " wurde seit der Sicherung geändert.";
    return AskYesNo(io, shown + why + " Ersetzen (J/N)? ");
  }

  // Whether the space free in a host directory is known, and how much it is.
  bool FreeSpaceOf(const std::string& dir, std::uint64_t& free) {
    std::string dos_dir;
    return fs.DosPathOfHost(dir, dos_dir) == dos::kOk && fs.FreeSpaceAt(dos_dir, free) == dos::kOk;
  }

  // Holds an existing file through the program's file system, as a BREVANTO
  // holds the files it works on; true when another program has it open.
  bool HeldElsewhere(const std::string& host_path, std::unique_ptr<DosFile>& hold) {
    std::string dos_path;
    return fs.DosPathOfHost(host_path, dos_path) == dos::kOk && HoldFile(fs, dos_path, hold) == dos::kSharingViolation;
  }

  Outcome NotWritten(const std::string& shown, int error) {
    if (error == ENOSPC || error == EDQUOT || error == EFBIG) {
      io.Write("Ziellaufwerk " + target + " ist voll. Rücksicherung abgebrochen.\n");
      return Outcome::kDiskFull;
    }
    io.Write(shown + ": nicht zurückgeschrieben (" + HostErrorReason(error) + ")\n");
    return Outcome::kNotWritten;
  }

  // An entry whose name no host name may have, or whose path no DOS path can
  // be, is refused before anything is made for it: the outcome then, else nullopt.
  std::optional<Outcome> RefusedName(const ArchivedFile& file, const std::vector<std::string>& components) {
    if (HasControlCharacter(file.name)) {
      io.Write("Eintrag abgewiesen, sein Name enthält Steuerzeichen: " + ShownName(file.name) + "\n");
      return Outcome::kRefused;
    }
    if (!FitsDosPathLength(components)) {
      io.Write("Eintrag abgewiesen, sein Pfad ist länger als DOS erlaubt (Verzeichnisse höchstens " +
               std::to_string(kLongestDosDirectoryPath) + " Zeichen): " + ShownTooLongPath(components) + "\n");
      return Outcome::kRefused;
    }
    return std::nullopt;
  }

  // Where an entry goes, as the checks before any write found it.
  struct Place {
    std::string shown;    // its DOS path, for the messages
    std::string path;     // the host path of the file
    bool exists = false;  // a file stands there, which it replaces
    HostEntryStatus st;   // and that file's status
    bool free_known = false;
    std::uint64_t free = 0;                                  // the space free in its directory
    std::int64_t largest = ArchiveReader::kMaximumFileSize;  // the most bytes a file of its name may hold
  };

  // An entry that declares more than a file of its name may hold is refused:
  // the outcome then, else nullopt.
  std::optional<Outcome> RefusedSize(const Place& place, std::int64_t declared) {
    if (declared <= place.largest) return std::nullopt;
    if (place.largest == kLargestAddressFile)
      io.Write(place.shown + ": zu groß für eine Adressdatei (" + std::to_string(declared) + " Bytes, höchstens " +
               std::to_string(kLargestAddressFile) + ") - nicht zurückgeschrieben\n");
    else io.Write(place.shown + ": zu groß (" + std::to_string(declared) + " Bytes) - nicht zurückgeschrieben\n");
    return Outcome::kRefused;
  }

  // The checks before anything is written: an entry larger than a file of its
  // name may be, or than the space free in its directory, is refused, as is a
  // place where something other than a file stands. Makes the directories on
  // the way. The outcome when the entry is refused, else nullopt and the place.
  std::optional<Outcome> Prepare(const std::string& root, const std::vector<std::string>& components, Place& place) {
    const std::int64_t declared = reader.DeclaredSize();
    place.largest = LargestFileNamed(components.back());
    if (std::optional<Outcome> refused = RefusedSize(place, declared)) return refused;
    int error = 0;
    std::string dir = DirectoryFor(root, {components.begin(), components.end() - 1}, error);
    if (dir.empty()) {
      io.Write(place.shown + ": Verzeichnis nicht anlegbar oder ein Verweis - nicht zurückgeschrieben (" +
               HostErrorReason(error) + ")\n");
      return Outcome::kRefused;
    }
    std::string existing = ExistingName(fs, dir, components.back());
    place.exists = !existing.empty();
    place.path = JoinHostPath(dir, place.exists ? existing : components.back());
    if (place.exists && (fs.StatHost(place.path, false, place.st) != 0 || place.st.kind != Kind::kFile)) {
      io.Write(place.shown + ": auf dem Laufwerk steht dort keine Datei - nicht zurückgeschrieben\n");
      return Outcome::kRefused;
    }
    place.free_known = FreeSpaceOf(dir, place.free);
    if (place.free_known && declared >= 0 && static_cast<std::uint64_t>(declared) > place.free) {
      io.Write(place.shown + ": " + std::to_string(declared) + " Bytes, auf Laufwerk " + target + " sind nur " +
               std::to_string(place.free) + " frei - nicht zurückgeschrieben\n");
      return Outcome::kRefused;
    }
    return std::nullopt;
  }

  // Makes the work file beside the place and streams the entry's contents
  // into it. The outcome when the contents did not come whole, else nullopt.
  std::optional<Outcome> FillWorkFile(WorkFileGuard& work, const Place& place) {
    int error = work.Create();
    if (error != 0) {
      io.Write(place.shown + "\n");
      return NotWritten(place.shown, error);
    }
    // The most that may come: what a file of its name holds, and the free space.
    const bool room_is_free_space = place.free_known && place.free < static_cast<std::uint64_t>(place.largest);
    const std::int64_t room = room_is_free_space ? static_cast<std::int64_t>(place.free) : place.largest;
    switch (reader.CopyData(work.File(), room, error)) {
      case ArchiveReader::Result::kOk: break;
      case ArchiveReader::Result::kNotWritten: io.Write(place.shown + "\n"); return NotWritten(place.shown, error);
      case ArchiveReader::Result::kTooLarge:
        io.Write(place.shown + ": zu groß für " +
                 (!room_is_free_space && room == kLargestAddressFile ? "eine Adressdatei" : "Laufwerk " + target) +
                 " - nicht zurückgeschrieben\n");
        return Outcome::kRefused;
      default:
        io.Write(place.shown + ": in der Sicherung beschädigt - nicht zurückgeschrieben\n");
        return Outcome::kDamaged;
    }
    return std::nullopt;
  }

  // Puts the filled work file in the place's stead (with /P only when the user
  // agrees to replace a changed file), flushed to the disk first, with the
  // entry's permissions and time stamp.
  Outcome PutInPlace(WorkFileGuard& work, const ArchivedFile& file, const Place& place) {
    if (place.exists && !MayReplace(place.path, place.shown, work.File(), place.st)) return Outcome::kDeclined;
    io.Write(place.shown + "\n");
    const std::uint32_t mode = RestoredMode(fs, file, place.exists ? &place.st : nullptr);
    if (int error = work.Commit(mode, file.has_time ? &file.modified : nullptr)) return NotWritten(place.shown, error);
    return Outcome::kRestored;
  }

  // Brings back the current entry of the reader: its contents go straight into
  // a work file, which takes the file's place only when all of them came whole.
  Outcome Restore(const std::string& root, const std::vector<std::string>& components, const ArchivedFile& file) {
    if (std::optional<Outcome> refused = RefusedName(file, components)) return *refused;
    Place place;
    place.shown = ShownPath(DosPathOf(components));
    if (std::optional<Outcome> refused = Prepare(root, components, place)) return *refused;
    // Held from here until it is replaced: a file another program has open
    // stays as it is, and none opens it while its archived copy takes its place.
    std::unique_ptr<DosFile> hold;
    if (place.exists && HeldElsewhere(place.path, hold)) {
      io.Write(place.shown + ": nicht zurückgeschrieben (" + ErrorReason(dos::kSharingViolation) + ")\n");
      return Outcome::kNotWritten;
    }
    WorkFileGuard work(fs, place.path);
    if (std::optional<Outcome> failed = FillWorkFile(work, place)) return *failed;
    return PutInPlace(work, file, place);
  }
};

// Whether an entry's directories lie in the target directory (or below it, with /S).
bool Selected(const std::vector<std::string>& components, const std::vector<std::string>& target_dirs,
              const std::string& pattern, bool subdirectories) {
  std::size_t dirs = components.size() - 1;
  if (dirs < target_dirs.size() || (!subdirectories && dirs != target_dirs.size())) return false;
  for (std::size_t i = 0; i < target_dirs.size(); ++i)
    if (NameKey(components[i]) != NameKey(target_dirs[i])) return false;
  return MatchesDosPattern(DosNameOf(components.back()), pattern);
}

// What a restore brought back.
struct Tally {
  long matched = 0, restored = 0, declined = 0, left_out = 0;
  bool damaged = false, full = false;
};

int Refuse(CommandIo& io, const std::string& message, int code = kFailed) {
  io.Write(message + "\n");
  return code;
}

// Checks the command line and opens the archive on the source drive's root:
// kDone when the restore can begin, else the exit code, its message given.
int StartRestore(CommandFileSystem& fs, const DosCommand& command, CommandIo& io, ResolvedPattern& target,
                 std::string& source, ArchiveReader& reader) {
  if (auto problem = ParameterProblem(command, "SP")) return Refuse(io, *problem);
  int source_drive = DriveOfArgument(command.parameters[0]);
  if (source_drive == 0) return Refuse(io, "Ungültiges Quellaufwerk - " + ShownPath(command.parameters[0]));
  if (int code = ResolveFilePattern(fs, command.parameters[1], true, target))
    return Refuse(io, "Ziel " + ShownPath(command.parameters[1]) + ": " + ErrorReason(code));
  if (target.drive == source_drive) return Refuse(io, "Quell- und Ziellaufwerk dürfen nicht gleich sein");

  source = DriveName(source_drive);
  const std::string archive_name = source + "\\" + kBackupArchiveName;
  std::string archive_path;
  if (int code = fs.HostPath(archive_name, archive_path))
    return Refuse(io, "Laufwerk " + source + " nicht bereit: " + ErrorReason(code));
  HostEntryStatus st;
  if (fs.StatHost(archive_path, true, st) != 0 || st.kind != Kind::kFile)
    return Refuse(io, "Keine Sicherung auf Laufwerk " + source + " gefunden (" + archive_name + ").", kNothingFound);
  std::unique_ptr<DosFile> archive_file;
  if (fs.Open(archive_name, OpenMode::kRead, archive_file) != dos::kOk ||
      reader.Open(std::move(archive_file)) != ArchiveReader::Result::kOk)
    return Refuse(io, "Die Sicherung " + archive_name + " ist beschädigt oder unlesbar. Nichts zurückgeschrieben.");
  return kDone;
}

// Goes through the archive's entries and restores those selected, until its
// end, an interruption, a damage or a full disk; counts what became of them.
void RestoreEntries(RestoreRun& run, const ResolvedPattern& target, bool subdirectories,
                    const std::string& archive_name, Tally& tally) {
  ArchivedFile file;
  while (!run.io.Interrupted() && !tally.full) {
    ArchiveReader::Result next = run.reader.Next(file);
    if (next == ArchiveReader::Result::kEnd) break;
    if (next == ArchiveReader::Result::kDamaged) {
      run.io.Write("Die Sicherung " + archive_name + " ist beschädigt: " + ShownName(run.reader.Error()) + "\n");
      tally.damaged = true;
      break;
    }
    if (!file.regular) continue;
    auto components = EntryComponents(file.name);
    if (!components) {
      run.io.Write("Eintrag abgewiesen, sein Pfad führt aus dem Ziel hinaus: " + ShownName(file.name) + "\n");
      ++tally.left_out;
      continue;
    }
    if (!Selected(*components, target.host_dirs, target.pattern, subdirectories)) continue;
    ++tally.matched;
    switch (run.Restore(target.root, *components, file)) {
      case Outcome::kRestored: ++tally.restored; break;
      case Outcome::kDeclined: ++tally.declined; break;
      case Outcome::kDiskFull: tally.full = true; break;
      // A damaged entry is one file left out: the entries behind it come back.
      case Outcome::kDamaged:
      case Outcome::kRefused:
      case Outcome::kNotWritten: ++tally.left_out; break;
    }
  }
}

}  // namespace

int RunRestore(CommandFileSystem& fs, const DosCommand& command, CommandIo& io) {
  ResolvedPattern target;
  std::string source;
  ArchiveReader reader;
  if (int code = StartRestore(fs, command, io, target, source, reader); code != kDone) return code;

  io.Write("*** Dateien werden von Laufwerk " + source + " zurückgeschrieben ***\n\n");
  RestoreRun run{fs, reader, io, DriveName(target.drive), command.HasSwitch("P")};
  Tally tally;
  RestoreEntries(run, target, command.HasSwitch("S"), source + "\\" + kBackupArchiveName, tally);
  if (io.Interrupted()) return Refuse(io, "\nRücksicherung abgebrochen.", kInterrupted);
  if (tally.matched == 0 && !tally.damaged)
    return Refuse(io, "Warnung! Keine passenden Dateien in der Sicherung gefunden.", kNothingFound);
  io.Write("\n");
  io.Write(FileCount(tally.restored) + " zurückgeschrieben.\n");
  if (tally.declined > 0) io.Write(FileCount(tally.declined) + " nicht ersetzt.\n");
  if (tally.damaged || tally.full) return kFailed;
  return tally.left_out > 0 ? kSomeLeftOut : kDone;
}

}  // namespace brevanto
