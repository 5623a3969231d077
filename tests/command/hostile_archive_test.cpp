// SPDX-License-Identifier: GPL-3.0-or-later
// RESTORE from archives made to do harm, built here with libarchive as any zip
// program could write them: names full of terminal controls, permission bits
// that would give a file away, and sizes that would fill the disk. Nothing of a
// name steers the terminal, no restored file gets a permission a new file of
// the user would not have, and an entry too large is refused before anything
// of it is written.
#include <gtest/gtest.h>

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "command/command_interpreter.h"
#include "support/scripted_command_io.h"
#include "support/temp_drive.h"

extern char** environ;

namespace brevanto {

namespace {

namespace fs = std::filesystem;

struct Entry {
  std::string name;  // the bytes the archive holds, as they are
  std::string data;
  mode_t perm = 0644;          // permission bits, set-id bits included
  std::int64_t declared = -1;  // the size the archive gives; -1: the true one
};

// A zip file of the entries, compressed, written by libarchive.
void WriteZip(const std::string& path, const std::vector<Entry>& entries) {
  archive* zip = archive_write_new();
  ASSERT_EQ(archive_write_set_format_zip(zip), ARCHIVE_OK);
  ASSERT_EQ(archive_write_set_options(zip, "zip:compression=deflate"), ARCHIVE_OK);
  ASSERT_EQ(archive_write_open_filename(zip, path.c_str()), ARCHIVE_OK);
  for (const Entry& e : entries) {
    archive_entry* entry = archive_entry_new();
    archive_entry_copy_pathname(entry, e.name.c_str());
    archive_entry_set_filetype(entry, AE_IFREG);
    archive_entry_set_perm(entry, e.perm);
    archive_entry_set_size(entry, e.declared < 0 ? static_cast<la_int64_t>(e.data.size()) : e.declared);
    archive_entry_set_mtime(entry, 631152000, 0);
    // (A name that is no UTF-8 is written as it is, with a warning.)
    ASSERT_GE(archive_write_header(zip, entry), ARCHIVE_WARN) << archive_error_string(zip);
    if (!e.data.empty()) {
      ASSERT_EQ(archive_write_data(zip, e.data.data(), e.data.size()), static_cast<la_ssize_t>(e.data.size()));
    }
    archive_entry_free(entry);
  }
  ASSERT_EQ(archive_write_close(zip), ARCHIVE_OK);
  archive_write_free(zip);
}

std::string ReadHost(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every entry below a directory with its bytes ("dir" for a directory).
std::map<std::string, std::string> Tree(const std::string& root) {
  std::map<std::string, std::string> tree;
  for (auto& it : fs::recursive_directory_iterator(root))
    tree[fs::relative(it.path(), root).string()] = it.is_directory() ? "dir" : ReadHost(it.path().string());
  return tree;
}

// What a terminal would take for a control: a byte below 32 other than the
// line end, DEL, a C1 control in UTF-8, or a byte that is no UTF-8 at all.
// Empty when there is none, else a description of the first.
std::string FirstControl(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) {
      if ((b < 0x20 && b != '\n') || b == 0x7F) return "byte " + std::to_string(b) + " at " + std::to_string(i);
      ++i;
      continue;
    }
    const std::size_t length = (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
    if (length == 0 || i + length > text.size()) return "no UTF-8 at " + std::to_string(i);
    for (std::size_t k = 1; k < length; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return "no UTF-8 at " + std::to_string(i);
    if (b == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0) return "C1 control at " + std::to_string(i);
    i += length;
  }
  return "";
}

// The drives of a TempDrive, with a file system that reports a given free space.
class SpaceLimitedFileSystem : public HostFileSystem {
 public:
  SpaceLimitedFileSystem(const TempDrive& drive, std::uint64_t free) : HostFileSystem(ConfigOf(drive)), free_(free) {}
  int HostFreeSpace(const std::string&, std::uint64_t& bytes) const override {
    bytes = free_;
    return 0;
  }

 private:
  static HostDriveConfig ConfigOf(const TempDrive& drive) {
    HostDriveConfig config;
    config.roots['A' - 'A'] = drive.RootOf('A');
    config.roots['C' - 'A'] = drive.root();
    config.start_directory = drive.root();
    return config;
  }
  std::uint64_t free_;
};

struct HostileArchiveTest : ::testing::Test {
  TempDrive drive{"A"};
  std::string output;

  std::string ArchivePath() const { return drive.RootOf('A') + "/BACKUP.ZIP"; }
  int Restore(HostFileSystem& files, const std::string& line = "restore a: C:\\*.* /s") {
    ScriptedCommandIo io;
    int code = RunInterpreter({"/C", line}, files, io);
    output = io.output;
    return code;
  }
  int Restore(const std::vector<Entry>& entries, const std::string& line = "restore a: C:\\*.* /s") {
    WriteZip(ArchivePath(), entries);
    return Restore(drive.fs(), line);
  }
  void ExpectNoWorkFileLeft() {
    for (const auto& [path, bytes] : Tree(drive.root()))
      EXPECT_NE(fs::path(path).filename().string().front(), '.') << "a work file is left: " << path;
  }
};

// Names from a hostile archive: ESC sequences that would clear the screen or
// set the window title, CR and BS that would overwrite what stands before,
// BEL, DEL, the C1 control CSI in UTF-8 and a raw byte that is no UTF-8.
const std::vector<std::string> kControlNames = {
    "\x1b[2J\x1b[HKLAR.QMD",
    "\x1b]0;owned\x07TITEL.QMD",
    "ALT\rNEU.QMD",
    "WEG\b\b\bDA.QMD",
    "DEL\x7f.QMD",
    "CSI\xc2\x9b"
    "31m.QMD",
    "ROH\x9b"
    "31m.QMD",
    "\x1bP+q\x07"
    "DCS.QMD",
};

TEST_F(HostileArchiveTest, NamesShowTheirControlCharactersVisibly) {
  std::vector<Entry> entries;
  for (const std::string& name : kControlNames) {
    entries.push_back({name, "hier"});
    entries.push_back({"../" + name, "hinaus"});  // refused, and named in the refusal
  }
  EXPECT_EQ(Restore(entries), 2) << output;
  EXPECT_EQ(FirstControl(output), "") << output;
  // The refusals name each entry as the program's screen shows it.
  for (const char* shown : {"../←[2J←[HKLAR.QMD", "../←]0;owned•TITEL.QMD", "../ALT♪NEU.QMD", "../WEG◘◘◘DA.QMD",
                            "../DEL⌂.QMD", "../CSI?31m.QMD", "../ROH?31m.QMD", "../←P+q•DCS.QMD"})
    EXPECT_NE(output.find("Eintrag abgewiesen, sein Pfad führt aus dem Ziel hinaus: " + std::string(shown) + "\n"),
              std::string::npos)
        << shown << "\n"
        << output;
  // The files inside the target come back under their own names.
  for (const std::string& name : kControlNames) EXPECT_EQ(ReadHost(drive.HostPath(name)), "hier") << name;
}

// The same run of the real brevanto-command, as a user starts it from a shell:
// what reaches its standard output holds no control either.
TEST_F(HostileArchiveTest, TheInterpreterProgramWritesNoControlToItsTerminal) {
  std::vector<Entry> entries;
  for (const std::string& name : kControlNames) entries.push_back({"../" + name, "hinaus"});
  WriteZip(ArchivePath(), entries);
  char self[PATH_MAX] = {};
  ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
  const std::string program = (fs::path(self).parent_path() / "brevanto-command").string();
  ASSERT_TRUE(fs::exists(program)) << program;

  int pipe_fds[2];
  ASSERT_EQ(pipe(pipe_fds), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDERR_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
  posix_spawn_file_actions_addchdir_np(&actions, drive.root().c_str());
  std::vector<std::string> env_text = {"BREVANTO_DRIVE_C=" + drive.root(), "BREVANTO_DRIVE_A=" + drive.RootOf('A'),
                                       "LANG=C.UTF-8", "PATH=/usr/bin:/bin"};
  std::vector<char*> env;
  for (std::string& e : env_text) env.push_back(e.data());
  env.push_back(nullptr);
  std::string slash_c = "/C", line = "restore a: C:\\*.* /s";
  std::vector<char*> argv = {const_cast<char*>(program.c_str()), slash_c.data(), line.data(), nullptr};
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), env.data()), 0);
  posix_spawn_file_actions_destroy(&actions);
  close(pipe_fds[1]);
  std::string out;
  char buffer[4096];
  for (ssize_t n; (n = read(pipe_fds[0], buffer, sizeof buffer)) != 0;)
    if (n > 0) out.append(buffer, static_cast<std::size_t>(n));
    else if (errno != EINTR) break;
  close(pipe_fds[0]);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_NE(out.find("Eintrag abgewiesen"), std::string::npos) << out;
  EXPECT_EQ(FirstControl(out), "") << out;
}

// Whatever permission bits the archive gives, a restored file gets those of a
// new file of the user (the umask applies, never write for others, never a
// set-id bit), read-only when the archived copy was; a replaced file keeps
// what it had, less set-id bits and write for others.
TEST_F(HostileArchiveTest, RestoredFilesGetTheModeOfANewFileOfTheUser) {
  struct Case {
    mode_t archived;
    mode_t umask;
    int existing;  // the mode of the file it replaces, -1 for none
    mode_t restored;
  };
  const Case cases[] = {
      {04777, 022, -1, 0644},  {06755, 022, -1, 0644},  {02777, 0, -1, 0664},   {0777, 0, -1, 0664},
      {0666, 077, -1, 0600},   {0644, 027, -1, 0640},   {0444, 022, -1, 0444},  {0400, 022, -1, 0444},
      {0, 022, -1, 0444},      {0777, 0, 0600, 0600},   {04777, 0, 0666, 0664}, {0644, 022, 04755, 0755},
      {0444, 022, 0640, 0440}, {0644, 022, 0444, 0644},
  };
  const mode_t saved = umask(022);
  for (const Case& c : cases) {
    SCOPED_TRACE("archived " + std::to_string(c.archived) + " umask " + std::to_string(c.umask) + " existing " +
                 std::to_string(c.existing));
    fs::remove(drive.HostPath("RECHTE.QMD"));
    if (c.existing >= 0) {
      drive.WriteFile("RECHTE.QMD", "alt");
      ASSERT_EQ(chmod(drive.HostPath("RECHTE.QMD").c_str(), static_cast<mode_t>(c.existing)), 0);
    }
    umask(c.umask);
    const int code = Restore({{"RECHTE.QMD", "neu", c.archived}});
    umask(022);
    EXPECT_EQ(code, 0) << output;
    struct stat st {};
    ASSERT_EQ(lstat(drive.HostPath("RECHTE.QMD").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, c.restored);
    EXPECT_EQ(ReadHost(drive.HostPath("RECHTE.QMD")), "neu");
  }
  umask(saved);
}

// An entry is refused before anything of it is written when it declares more
// than a file may hold, or more than the space free where it goes; one that
// fits is streamed to the disk whole.
TEST_F(HostileArchiveTest, SizesAreCheckedBeforeAnythingIsWritten) {
  const std::string big(3 << 20, '\0');  // 3 MiB of zeros, a few KiB compressed
  struct Case {
    const char* what;
    Entry entry;
    std::uint64_t free;
    bool restored;
    const char* message;
  };
  const Case cases[] = {
      {"beyond any file",
       {"RIESIG.QMD", "klein", 0644, 5'000'000'000LL},
       UINT64_MAX,
       false,
       "\\RIESIG.QMD: zu groß (5000000000 Bytes) - nicht zurückgeschrieben\n"},
      {"beyond the free space",
       {"RIESIG.QMD", big},
       1 << 20,
       false,
       "\\RIESIG.QMD: 3145728 Bytes, auf Laufwerk C: sind nur 1048576 frei - nicht zurückgeschrieben\n"},
      {"one byte beyond it", {"RIESIG.QMD", big}, (3 << 20) - 1, false, "sind nur 3145727 frei"},
      {"declared beyond it, the data small",
       {"RIESIG.QMD", "klein", 0644, 1 << 30},
       1 << 20,
       false,
       "\\RIESIG.QMD: 1073741824 Bytes, auf Laufwerk C: sind nur 1048576 frei"},
      {"just fitting", {"RIESIG.QMD", big}, 3 << 20, true, "\\RIESIG.QMD\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    drive.WriteFile("RIESIG.QMD", "alt");
    WriteZip(ArchivePath(), {c.entry, {"KLEIN.QMD", "passt"}});
    fs::remove(drive.HostPath("KLEIN.QMD"));
    SpaceLimitedFileSystem files(drive, c.free);
    EXPECT_EQ(Restore(files), c.restored ? 0 : 2) << output;
    EXPECT_NE(output.find(c.message), std::string::npos) << output;
    EXPECT_EQ(ReadHost(drive.HostPath("RIESIG.QMD")), c.restored ? c.entry.data : "alt");
    EXPECT_EQ(ReadHost(drive.HostPath("KLEIN.QMD")), "passt") << "the entries behind come back";
    ExpectNoWorkFileLeft();
  }
}

}  // namespace

}  // namespace brevanto
