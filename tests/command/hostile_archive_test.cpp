// SPDX-License-Identifier: GPL-3.0-or-later
// RESTORE from archives made to do harm, built here with libarchive as any zip
// program could write them: names full of terminal controls, paths deeper than
// DOS can go, permission bits that would give a file away, and sizes that
// would fill the disk or that lie. Nothing of a name steers the terminal or
// becomes a host name with a control in it, no restored file gets a permission
// a new file of the user would not have, and an entry too large is refused
// before anything of it is written.
#include <gtest/gtest.h>

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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
  // The uncompressed size the archive's headers give, written over what
  // libarchive put there, as a forged archive has it; -1: as written.
  std::int64_t directory_says = -1;
};

void Put32At(std::string& bytes, std::size_t at, std::uint32_t value) {
  for (int k = 0; k < 4; ++k) bytes[at + static_cast<std::size_t>(k)] = static_cast<char>((value >> (8 * k)) & 0xFF);
}

// The offset of the header of an entry: the first with the signature whose
// name stands at name_offset.
std::size_t HeaderOf(const std::string& zip, const char* signature, std::size_t name_offset, const std::string& name) {
  std::size_t at = zip.find(signature);
  while (at != std::string::npos && zip.compare(at + name_offset, name.size(), name) != 0)
    at = zip.find(signature, at + 4);
  return at;
}

// Writes the sizes of directory_says into the headers of the entries: the
// central directory's record (signature PK 1 2, the uncompressed size at
// offset 24, the name at 46) and the local header (PK 3 4, the size at 22,
// the name at 30), which libarchive fills in too when it knows the size.
void ForgeDirectorySizes(const std::string& path, const std::vector<Entry>& entries) {
  std::string zip;
  {
    std::ifstream in(path, std::ios::binary);
    zip.assign(std::istreambuf_iterator<char>(in), {});
  }
  for (const Entry& e : entries) {
    if (e.directory_says < 0) continue;
    const std::size_t central = HeaderOf(zip, "PK\x01\x02", 46, e.name);
    const std::size_t local = HeaderOf(zip, "PK\x03\x04", 30, e.name);
    ASSERT_NE(central, std::string::npos) << e.name;
    ASSERT_NE(local, std::string::npos) << e.name;
    Put32At(zip, central + 24, static_cast<std::uint32_t>(e.directory_says));
    Put32At(zip, local + 22, static_cast<std::uint32_t>(e.directory_says));
  }
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(zip.data(), static_cast<std::streamsize>(zip.size()));
}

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
  ForgeDirectorySizes(path, entries);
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

// An open file that notes the most bytes it ever held after a write.
class WatchedFile : public DosFile {
 public:
  WatchedFile(std::unique_ptr<DosFile> file, std::uint64_t& most) : file_(std::move(file)), most_(most) {}
  int Read(void* buffer, std::size_t size, std::size_t& count) override { return file_->Read(buffer, size, count); }
  int Write(const void* buffer, std::size_t size, std::size_t& count) override {
    const int code = file_->Write(buffer, size, count);
    most_ = std::max(most_, file_->Position());
    return code;
  }
  int Seek(std::uint64_t position) override { return file_->Seek(position); }
  std::uint64_t Position() const override { return file_->Position(); }
  int Size(std::uint64_t& size) override { return file_->Size(size); }
  int Sync() override { return file_->Sync(); }
  int Close() override { return file_->Close(); }
  int LastHostError() const override { return file_->LastHostError(); }

 private:
  std::unique_ptr<DosFile> file_;
  std::uint64_t& most_;
};

// The drives of a TempDrive, with a file system that reports a given free
// space and notes, by the name of its target, the most bytes ever written into
// a work file.
class WatchedFileSystem : public HostFileSystem {
 public:
  explicit WatchedFileSystem(const TempDrive& drive, std::uint64_t free = UINT64_MAX)
      : HostFileSystem(ConfigOf(drive)), free_(free) {}
  int HostFreeSpace(const std::string&, std::uint64_t& bytes) const override {
    bytes = free_;
    return 0;
  }
  int CreateHostWorkFile(std::string_view target, std::string& work, std::unique_ptr<DosFile>& file) override {
    const int code = HostFileSystem::CreateHostWorkFile(target, work, file);
    if (code == 0) {
      file = std::make_unique<WatchedFile>(std::move(file), most_written[fs::path(target).filename().string()]);
    }
    return code;
  }
  std::map<std::string, std::uint64_t> most_written;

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

// No host name gets a control: the entries are refused, each named in its
// refusal as the program's screen shows it, as is each that leads outside.
TEST_F(HostileArchiveTest, NamesWithControlCharactersAreRefusedAndShownVisibly) {
  std::vector<Entry> entries;
  for (const std::string& name : kControlNames) {
    entries.push_back({name, "hier"});
    entries.push_back({"../" + name, "hinaus"});
  }
  entries.push_back({"GUT.QMD", "gut"});
  EXPECT_EQ(Restore(entries), 2) << output;
  EXPECT_EQ(FirstControl(output), "") << output;
  for (const std::string shown : {"←[2J←[HKLAR.QMD", "←]0;owned•TITEL.QMD", "ALT♪NEU.QMD", "WEG◘◘◘DA.QMD", "DEL⌂.QMD",
                                  "CSI?31m.QMD", "ROH?31m.QMD", "←P+q•DCS.QMD"}) {
    EXPECT_NE(output.find("Eintrag abgewiesen, sein Name enthält Steuerzeichen: " + shown + "\n"), std::string::npos)
        << shown << "\n"
        << output;
    EXPECT_NE(output.find("Eintrag abgewiesen, sein Pfad führt aus dem Ziel hinaus: ../" + shown + "\n"),
              std::string::npos)
        << shown << "\n"
        << output;
  }
  EXPECT_EQ(Tree(drive.root()), (std::map<std::string, std::string>{{"GUT.QMD", "gut"}})) << output;
}

// What counts as a control in a name: C0, DEL and C1, as raw bytes or in
// UTF-8, in the file's name or a directory's. The characters around them, in
// UTF-8 or as raw bytes of another code page, come back under their names.
TEST_F(HostileArchiveTest, ControlCharactersNeverReachAHostName) {
  struct Case {
    std::string name;
    bool refused;
  };
  const std::vector<Case> cases = {
      {"TAB\t.QMD", true},
      {"\x01"
       "EINS.QMD",
       true},
      {"US\x1f.QMD", true},
      {"DEL\x7f.QMD", true},
      {"C1\xc2\x80.QMD", true},  // U+0080 and U+009F in UTF-8
      {"C1\xc2\x9f.QMD", true},
      {"ROH\x80.QMD", true},  // the same as raw bytes
      {"ROH\x9f.QMD", true},
      {"LANG\xc0\x9b.QMD", true},  // an ESC in too long a form is no UTF-8: a raw CSI
      {"ESC\x1b/IN.QMD", true},    // a directory's name: no such directory is made
      {"SUB/CR\r.QMD", true},
      {"SUR\xed\xa0\x80.QMD", true},          // a surrogate is no UTF-8: its raw 0x80 is C1
      {"HOCH\xf4\x90\x80\x80.QMD", true},     // nor is what lies beyond U+10FFFF
      {"CUT\xe2\x82.QMD", true},              // nor a sequence cut short: a raw 0x82
      {"NBSP\xc2\xa0.QMD", false},            // U+00A0, the first character behind C1
      {"EURO\xe2\x82\xac.QMD", false},        // UTF-8 with bytes of 0x80 to 0x9F inside it
      {"LACHEN\xf0\x9f\x98\x80.QMD", false},  // so in four octets, U+1F600
      {"M\xc3\xbcLLER.QMD", false},           // ü in UTF-8
      {"M\xfcLLER.QMD", false},               // ü in Latin-1: no UTF-8, but no control
      {"WEIT/ \xe4 ~ \xa0.QMD", false},       // blanks, Latin-1 ä and NBSP
  };
  std::vector<Entry> entries;
  std::map<std::string, std::string> expected;
  std::size_t refused = 0;
  for (const Case& c : cases) {
    entries.push_back({c.name, "daten"});
    if (c.refused) {
      ++refused;
    } else {
      expected[c.name] = "daten";
      if (c.name.find('/') != std::string::npos) expected[c.name.substr(0, c.name.find('/'))] = "dir";
    }
  }
  EXPECT_EQ(Restore(entries), 2) << output;
  EXPECT_EQ(Tree(drive.root()), expected) << output;
  std::size_t refusals = 0;
  for (std::size_t at = 0; (at = output.find("sein Name enthält Steuerzeichen", at)) != std::string::npos; ++at)
    ++refusals;
  EXPECT_EQ(refusals, refused) << output;
  EXPECT_EQ(FirstControl(output), "") << output;
}

// A name refused shows its characters in CP437 where they have a form, and
// "?" where not. A sequence that has all its continuation bytes but is no
// character (overlong, a surrogate, beyond U+10FFFF) is one "?"; a cut one, or
// a byte that begins none, is one "?" per byte.
TEST_F(HostileArchiveTest, BrokenUtf8InARefusedNameShowsAsQuestionMarks) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"M\xc3\xbcLLER.QMD", "MüLLER.QMD"},
      {"EURO\xe2\x82\xac.QMD", "EURO?.QMD"},  // no CP437 form
      {"LACHEN\xf0\x9f\x98\x80.QMD", "LACHEN?.QMD"},
      {"LANG\xc0\xaf.QMD", "LANG?.QMD"},  // "/" overlong
      {"LANG\xe0\x80\xaf.QMD", "LANG?.QMD"},
      {"SUR\xed\xa0\x80.QMD", "SUR?.QMD"},
      {"HOCH\xf4\x90\x80\x80.QMD", "HOCH?.QMD"},
      {"HOCH\xf7\xbf\xbf\xbf.QMD", "HOCH?.QMD"},
      {"CUT\xe2\x82.QMD", "CUT??.QMD"},
      {"CUT\xf0\x9f\x98.QMD", "CUT???.QMD"},
      {"ROH\xe4.QMD", "ROH?.QMD"},  // Latin-1
      {"ROH\xa0\xbf.QMD", "ROH??.QMD"},
      {"F8\xf8\x88\x80\x80\x80.QMD", "F8?????.QMD"},
  };
  std::vector<Entry> entries;
  for (const auto& [name, shown] : cases) entries.push_back({"../" + name, "hinaus"});
  Restore(entries);
  EXPECT_EQ(FirstControl(output), "") << output;
  for (const auto& [name, shown] : cases)
    EXPECT_NE(output.find("Eintrag abgewiesen, sein Pfad führt aus dem Ziel hinaus: ../" + shown + "\n"),
              std::string::npos)
        << shown << "\n"
        << output;
}

// A DOS path holds at most 64 characters of directories (the backslashes and
// 8.3 names from the root on): an entry whose directories would make a longer
// one is refused before any directory of it is made, and its refusal names
// it cut short. The bound is on the DOS names: long host names whose DOS
// names fit come back.
TEST_F(HostileArchiveTest, PathsLongerThanADosPathAreRefused) {
  std::string six;
  for (int k = 0; k < 6; ++k) six += "ABCDEFGH/";         // 54 characters as "\ABCDEFGH" each
  const std::string fits = six + "ABCDEF.GH/X.QMD";       // "\ABCDEF.GH": 64 in all
  const std::string one_more = six + "ABCDEF.GHI/X.QMD";  // "\ABCDEF.GHI": 65
  std::string long_hosts;                                 // "\VVVVVV~1" seven times: 63
  for (int k = 0; k < 7; ++k) long_hosts += std::string(30, 'v') + std::to_string(k) + "/";
  long_hosts += "LANG.QMD";
  std::string deep;
  for (int k = 0; k < 2000; ++k) deep += "A/";
  deep += "X.QMD";
  EXPECT_EQ(Restore({{fits, "passt"}, {one_more, "zu tief"}, {long_hosts, "lang"}, {deep, "zu tief"}}), 2) << output;
  EXPECT_EQ(ReadHost(drive.HostPath(fits)), "passt") << output;
  EXPECT_EQ(ReadHost(drive.HostPath(long_hosts)), "lang") << output;
  EXPECT_FALSE(fs::exists(drive.HostPath(six + "ABCDEF.GHI"))) << output;
  EXPECT_FALSE(fs::exists(drive.HostPath("A"))) << output;
  const std::string refusal =
      "Eintrag abgewiesen, sein Pfad ist länger als DOS erlaubt (Verzeichnisse höchstens 64 Zeichen): ";
  EXPECT_NE(
      output.find(refusal + "\\ABCDEFGH\\ABCDEFGH\\ABCDEFGH\\ABCDEFGH\\ABCDEFGH\\ABCDEFGH\\ABCDEF.GH...\\X.QMD\n"),
      std::string::npos)
      << output;
  std::string first_64;
  for (int k = 0; k < 32; ++k) first_64 += "\\A";
  EXPECT_NE(output.find(refusal + first_64 + "...\\X.QMD\n"), std::string::npos) << output;
  EXPECT_LT(output.size(), 1000u) << "a refusal names a deep path cut short";
  ExpectNoWorkFileLeft();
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
// fits is streamed to the disk whole. (A file that is no address file: those
// have a bound of their own, below.)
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
       {"RIESIG.DAT", "klein", 0644, 5'000'000'000LL},
       UINT64_MAX,
       false,
       "\\RIESIG.DAT: zu groß (5000000000 Bytes) - nicht zurückgeschrieben\n"},
      {"beyond the free space",
       {"RIESIG.DAT", big},
       1 << 20,
       false,
       "\\RIESIG.DAT: 3145728 Bytes, auf Laufwerk C: sind nur 1048576 frei - nicht zurückgeschrieben\n"},
      {"one byte beyond it", {"RIESIG.DAT", big}, (3 << 20) - 1, false, "sind nur 3145727 frei"},
      {"declared beyond it, the data small",
       {"RIESIG.DAT", "klein", 0644, 1 << 30},
       1 << 20,
       false,
       "\\RIESIG.DAT: 1073741824 Bytes, auf Laufwerk C: sind nur 1048576 frei"},
      {"just fitting", {"RIESIG.DAT", big}, 3 << 20, true, "\\RIESIG.DAT\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    drive.WriteFile("RIESIG.DAT", "alt");
    WriteZip(ArchivePath(), {c.entry, {"KLEIN.QMD", "passt"}});
    fs::remove(drive.HostPath("KLEIN.QMD"));
    WatchedFileSystem files(drive, c.free);
    EXPECT_EQ(Restore(files), c.restored ? 0 : 2) << output;
    EXPECT_NE(output.find(c.message), std::string::npos) << output;
    EXPECT_EQ(ReadHost(drive.HostPath("RIESIG.DAT")), c.restored ? c.entry.data : "alt");
    EXPECT_EQ(ReadHost(drive.HostPath("KLEIN.QMD")), "passt") << "the entries behind come back";
    ExpectNoWorkFileLeft();
  }
}

// An address file holds at most 2000 records of 371 bytes and a partial one
// (742,370 bytes): an entry that names one ("*.QMD" by its DOS name, in any
// case, an alias too) and is larger is refused before anything is written,
// whatever the space free; other files keep the free-space rule alone.
TEST_F(HostileArchiveTest, AnAddressFileEntryIsNeverLargerThanAnAddressFileCanBe) {
  constexpr std::int64_t kLargest = 2000 * 371 + 370;
  const std::string full(kLargest, 'a');
  const std::string over(kLargest + 1, 'a');
  struct Case {
    const char* what;
    Entry entry;
    bool restored;
    const char* message;
  };
  const Case cases[] = {
      {"as large as it can be", {"VOLL.QMD", full}, true, "\\VOLL.QMD\n"},
      {"one byte more",
       {"VOLL.QMD", over},
       false,
       "\\VOLL.QMD: zu groß für eine Adressdatei (742371 Bytes, höchstens 742370) - nicht zurückgeschrieben\n"},
      {"in lower case", {"voll.qmd", over}, false, "\\VOLL.QMD: zu groß für eine Adressdatei (742371 Bytes"},
      {"under an alias",
       {"Sehr langer Name.qmd", over},
       false,
       "\\SEHRLA~1.QMD: zu groß für eine Adressdatei (742371 Bytes"},
      {"declaring 2 GiB", {"VOLL.QMD", "klein", 0644, 2LL << 30}, false, "(2147483648 Bytes, höchstens 742370)"},
      {"no address file", {"VOLL.DAT", over}, true, "\\VOLL.DAT\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& [path, bytes] : Tree(drive.root())) fs::remove(drive.HostPath(path));
    drive.WriteFile(c.entry.name, "alt");
    WriteZip(ArchivePath(), {c.entry, {"KLEIN.QMD", "passt"}});
    WatchedFileSystem files(drive);
    EXPECT_EQ(Restore(files), c.restored ? 0 : 2) << output;
    EXPECT_NE(output.find(c.message), std::string::npos) << output;
    EXPECT_EQ(ReadHost(drive.HostPath(c.entry.name)), c.restored ? c.entry.data : "alt");
    EXPECT_EQ(ReadHost(drive.HostPath("KLEIN.QMD")), "passt") << "the entries behind come back";
    EXPECT_EQ(files.most_written.count(c.entry.name), c.restored ? 1u : 0u) << "a work file made for it";
    ExpectNoWorkFileLeft();
  }
}

// A size in the archive may lie: an address file of 3 MiB (a few KiB
// compressed) whose directory gives a size it may have is read no further
// than that size, and refused as damaged; the entries behind come back.
TEST_F(HostileArchiveTest, AnAddressFileThatUnderstatesItsSizeIsReadNoFurtherThanItSays) {
  const std::string big(3 << 20, '\0');
  for (const std::int64_t says : {std::int64_t{0}, std::int64_t{371}, std::int64_t{2000 * 371 + 370}}) {
    SCOPED_TRACE(says);
    drive.WriteFile("BOMBE.QMD", "alt");
    fs::remove(drive.HostPath("KLEIN.QMD"));
    Entry bomb{"BOMBE.QMD", big};
    bomb.directory_says = says;
    WriteZip(ArchivePath(), {bomb, {"KLEIN.QMD", "passt"}});
    WatchedFileSystem files(drive);
    EXPECT_EQ(Restore(files), 2) << output;
    EXPECT_NE(output.find("\\BOMBE.QMD: in der Sicherung beschädigt - nicht zurückgeschrieben\n"), std::string::npos)
        << output;
    EXPECT_LE(files.most_written["BOMBE.QMD"], static_cast<std::uint64_t>(says)) << "no byte beyond the size it gave";
    EXPECT_EQ(ReadHost(drive.HostPath("BOMBE.QMD")), "alt");
    EXPECT_EQ(ReadHost(drive.HostPath("KLEIN.QMD")), "passt");
    ExpectNoWorkFileLeft();
  }
}

}  // namespace

}  // namespace brevanto
