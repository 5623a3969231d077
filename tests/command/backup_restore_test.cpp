// SPDX-License-Identifier: GPL-3.0-or-later
// BACKUP and RESTORE of brevanto-command on real temporary drives.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>

#include "command/backup_archive.h"
#include "command/backup_walk.h"
#include "command/command_interpreter.h"
#include "host/host_file.h"
#include "platform/dos_error.h"
#include "support/scripted_command_io.h"
#include "support/temp_drive.h"

namespace brevanto {

namespace {

namespace fs = std::filesystem;

// The generator is seeded, and the standard fixes what mt19937 yields, so the same size and seed
// give the same bytes on any run. Tests use this to rebuild an expected content later, as in
// RandomBytes(5 * 371, 3), instead of keeping a copy.
std::string RandomBytes(std::size_t size, unsigned seed) {
  std::mt19937 generator(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(generator() & 0xFF);
  return bytes;
}

// Reads through the host path, past the drive layer under test. A file that cannot be opened gives
// an empty string, not an error, so a comparison with expected bytes is what reveals a missing
// file.
std::string ReadHost(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The stream is a temporary: it is flushed and closed at the end of the statement, so the bytes
// are in the file before the next Command opens it. Old content is cut off first, which matters
// when the new bytes are shorter.
void WriteHost(const std::string& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The files below a host directory (relative paths, '/') with their bytes.
std::map<std::string, std::string> Tree(const std::string& root) {
  // The map is ordered by path, so two trees compare equal whatever order the host lists its
  // directories in. Empty directories leave no trace in it.
  std::map<std::string, std::string> files;
  // The iterator does not descend into linked directories, but is_regular_file follows a link to
  // its target. The extra is_symlink test is what keeps linked files out.
  for (auto& entry : fs::recursive_directory_iterator(root))
    if (entry.is_regular_file() && !entry.is_symlink())
      files[fs::relative(entry.path(), root).string()] = ReadHost(entry.path().string());
  return files;
}

// GoogleTest builds a new fixture for each test, so each starts with empty drives. Drive C: is
// drive.root(), and A: is a directory outside it, so the archive does not show up in
// Tree(drive.root()). A test lays out files, runs a line through Command and then checks the exit
// code, output, questions and the files on the host.
struct BackupRestoreTest : ::testing::Test {
  TempDrive drive{"A"};
  std::string output;

  // Runs one command line through the interpreter inside the test process. The answers are what
  // the user types at the J/N questions. Both output and questions are replaced by each call, so
  // they must be checked before the next one.
  int Command(const std::string& line, std::string_view answers = "", int interrupt_after = -1) {
    ScriptedCommandIo io(answers);
    // The default of -1 means no interruption at all; 0 would already be passed on as a request.
    if (interrupt_after >= 0) io.InterruptAfterWrites(interrupt_after);
    int code = RunInterpreter({"/C", line}, drive.fs(), io);
    output = io.output;
    questions = io.questions;
    return code;
  }
  std::string ArchivePath() const { return drive.RootOf('A') + "/BACKUP.ZIP"; }
  // A sample of address files: two at the root, two below, others that do not match.
  void WriteSample() {
    // The address files hold 3, 1, 5 and 1 times 371 bytes, 3710 together, which is the total the
    // first test expects in the closing message. A changed size here must be changed there too.
    drive.WriteFile("PRIVAT.QMD", RandomBytes(3 * 371, 1));
    // The name is in lower case so that tests can see two things: the pattern matches without
    // regard to case, and the restored file gets back its host spelling, although the output shows
    // \KUNDEN.QMD.
    drive.WriteFile("kunden.qmd", RandomBytes(371, 2));
    drive.WriteFile("NOTIZ.BLK", "notepad");
    drive.MakeDir("FIRMA");
    drive.WriteFile("FIRMA/LIEFER.QMD", RandomBytes(5 * 371, 3));
    drive.MakeDir("FIRMA/ALT");
    drive.WriteFile("FIRMA/ALT/1990.QMD", RandomBytes(371, 4));
    drive.WriteFile("FIRMA/ALT/readme.txt", "x");
  }
  // Gives what a backup of *.qmd with /s should contain, found without the code under test. Only
  // the endings .QMD and .qmd count; a sample file with a mixed-case ending would be missed.
  std::map<std::string, std::string> QmdFiles() {
    auto all = Tree(drive.root());
    std::map<std::string, std::string> qmd;
    for (auto& [path, bytes] : all)
      if (path.size() > 4 && (path.ends_with(".QMD") || path.ends_with(".qmd"))) qmd[path] = bytes;
    return qmd;
  }
  int questions = 0;
};

TEST_F(BackupRestoreTest, BackupWithSubdirectoriesThenRestoreIntoAnEmptyDrive) {
  WriteSample();
  const auto saved = QmdFiles();
  ASSERT_EQ(Command("backup C:\\*.qmd a: /s"), 0) << output;
  // The text also fixes the order of the archive: the files of a directory by name, then its
  // subdirectories. So \FIRMA\LIEFER.QMD comes after both root files and before \FIRMA\ALT.
  EXPECT_EQ(output,
            "*** Dateien werden auf Laufwerk A: gesichert ***\n\n"
            "\\KUNDEN.QMD\n\\PRIVAT.QMD\n\\FIRMA\\LIEFER.QMD\n\\FIRMA\\ALT\\1990.QMD\n\n"
            "4 Dateien gesichert (3710 Bytes) in A:\\BACKUP.ZIP\n");
  EXPECT_EQ(drive.List(), (std::vector<std::string>{"FIRMA", "NOTIZ.BLK", "PRIVAT.QMD", "kunden.qmd"}));
  EXPECT_EQ(fs::directory_iterator(drive.RootOf('A'))->path().filename(), "BACKUP.ZIP") << "no work file left";

  // Another machine: an empty drive C: and the floppy carried over.
  TempDrive other("A");
  fs::copy_file(ArchivePath(), other.RootOf('A') + "/BACKUP.ZIP");
  ScriptedCommandIo io;
  ASSERT_EQ(RunInterpreter({"/C", "restore a: C:\\*.qmd /s/p"}, other.fs(), io), 0) << io.output;
  // /P was given, but the drive is empty: nothing would be replaced, so there is nothing to ask.
  EXPECT_EQ(io.questions, 0);
  EXPECT_NE(io.output.find("\\FIRMA\\ALT\\1990.QMD\n"), std::string::npos) << io.output;
  EXPECT_NE(io.output.find("4 Dateien zurückgeschrieben."), std::string::npos) << io.output;
  auto restored = Tree(other.root());
  EXPECT_EQ(restored, saved) << "names as on the host, bytes as saved";
}

TEST_F(BackupRestoreTest, WithoutSlashSOnlyTheDirectoryItself) {
  WriteSample();
  ASSERT_EQ(Command("backup C:\\FIRMA\\*.QMD a:"), 0) << output;
  EXPECT_EQ(output.find("1990"), std::string::npos) << output;
  // Both files are deleted, so whatever exists afterwards came out of the archive. That 1990.QMD
  // stays away shows that it was never saved, not just missing from the listing.
  fs::remove(drive.HostPath("FIRMA/LIEFER.QMD"));
  fs::remove(drive.HostPath("FIRMA/ALT/1990.QMD"));
  // The entry remembers its directory: restored into C:\FIRMA, not the root.
  ASSERT_EQ(Command("restore a: C:\\*.qmd /s"), 0) << output;
  EXPECT_EQ(drive.ReadFile("FIRMA/LIEFER.QMD"), RandomBytes(5 * 371, 3));
  EXPECT_FALSE(drive.Exists("FIRMA/ALT/1990.QMD"));
  EXPECT_FALSE(drive.Exists("LIEFER.QMD"));
}

TEST_F(BackupRestoreTest, RestoreSelectsByDirectoryAndPattern) {
  WriteSample();
  ASSERT_EQ(Command("backup C:\\*.* a: /s"), 0) << output;
  const std::string before = drive.ReadFile("FIRMA/ALT/1990.QMD");
  struct Case {
    const char* line;
    std::vector<std::string> restored;
  };
  // Without /S only the named directory itself is restored; with it, the directories below too.
  // The third case therefore adds 1990.QMD to what the second restores, and the second shows that
  // a directory is found in lower case.
  const Case cases[] = {
      {"restore a: C:\\*.qmd", {"kunden.qmd", "PRIVAT.QMD"}},
      {"restore a: C:\\firma\\*.qmd", {"FIRMA/LIEFER.QMD"}},
      {"restore a: C:\\FIRMA\\*.qmd /s", {"FIRMA/LIEFER.QMD", "FIRMA/ALT/1990.QMD"}},
      {"restore a: C:\\*.txt /s", {"FIRMA/ALT/readme.txt"}},
      {"restore a: C:\\PRIVAT.QMD", {"PRIVAT.QMD"}},
  };
  for (const Case& c : cases) {
    // All five files are overwritten before each case, so a file no longer reading "changed" was
    // restored by this case and not by an earlier one.
    for (const char* name :
         {"PRIVAT.QMD", "kunden.qmd", "FIRMA/LIEFER.QMD", "FIRMA/ALT/1990.QMD", "FIRMA/ALT/readme.txt"})
      WriteHost(drive.HostPath(name), "changed");
    ASSERT_EQ(Command(c.line), 0) << c.line << "\n" << output;
    for (const std::string& name : c.restored) EXPECT_NE(drive.ReadFile(name), "changed") << c.line << " " << name;
    int unchanged = 0;
    for (const char* name :
         {"PRIVAT.QMD", "kunden.qmd", "FIRMA/LIEFER.QMD", "FIRMA/ALT/1990.QMD", "FIRMA/ALT/readme.txt"})
      unchanged += drive.ReadFile(name) == "changed";
    // The files left alone are counted as well, since the loop above would not notice one restored
    // too many. For C:\FIRMA\*.qmd /s two come back, so 5 - 2 = 3 must still read "changed".
    EXPECT_EQ(unchanged, 5 - static_cast<int>(c.restored.size())) << c.line;
  }
  EXPECT_EQ(Command("restore a: C:\\*.dbf /s"), 1);
  EXPECT_NE(output.find("Keine passenden Dateien"), std::string::npos) << output;
}

TEST_F(BackupRestoreTest, TimeStampsAndReadOnlyFilesComeBack) {
  drive.WriteFile("ALT.QMD", "alt");
  timespec times[2] = {{631152000, 0}, {631152000, 0}};  // 1990-01-01
  // The time is set after the file is written, because writing would move it to the present. The
  // restored file can then show 1990 only if the archive carried the time.
  ASSERT_EQ(utimensat(AT_FDCWD, drive.HostPath("ALT.QMD").c_str(), times, 0), 0);
  fs::permissions(drive.HostPath("ALT.QMD"), fs::perms::owner_read | fs::perms::group_read);
  ASSERT_EQ(Command("backup C:\\*.qmd a: /s"), 0) << output;
  fs::permissions(drive.HostPath("ALT.QMD"), fs::perms::owner_write, fs::perm_options::add);
  fs::remove(drive.HostPath("ALT.QMD"));
  ASSERT_EQ(Command("restore a: C:\\*.qmd /s/p"), 0) << output;
  struct stat st {};
  ASSERT_EQ(stat(drive.HostPath("ALT.QMD").c_str(), &st), 0);
  EXPECT_EQ(st.st_mtim.tv_sec, 631152000);
  // Read-only as it was saved, with the reading rights of a new file of the user
  // (the archive's own bits grant nothing).
  const mode_t mask = umask(022);
  // The umask can only be read by setting it, so the call before sets a passing value and this one
  // puts the old one back at once.
  umask(mask);
  // With a umask of 022 this expects 0444, with 077 it expects 0400. Computing it from the mask
  // lets the test pass under whatever umask it is started with.
  EXPECT_EQ(st.st_mode & 0777, 0444u & ~mask);
  EXPECT_EQ(drive.ReadFile("ALT.QMD"), "alt");
}

TEST_F(BackupRestoreTest, SlashPAsksOnlyForChangedAndReadOnlyFiles) {
  drive.WriteFile("GLEICH.QMD", "gleich");
  drive.WriteFile("ANDERS.QMD", "original");
  drive.WriteFile("GESCHUTZ.QMD", "geschützt");
  ASSERT_EQ(Command("backup C:\\*.qmd a:"), 0) << output;
  drive.WriteFile("ANDERS.QMD", "neuer Stand");
  // The protection is set after the backup and the content stays the same, so a question about
  // this file can only come from its being read-only.
  fs::permissions(drive.HostPath("GESCHUTZ.QMD"), fs::perms::owner_read);
  struct Case {
    std::string answers;
    bool replaced;
    int questions;
  };
  // An answer other than J or N repeats the question: with "xJ" the x is passed over and the J
  // accepted, which makes two questions. Both cases of the letter count.
  for (const Case& c : {Case{"n", false, 1}, Case{"xJ", true, 2}, Case{"j", true, 1}, Case{"", false, 1}}) {
    // An accepted question restores "original", so the changed content has to be put back for each
    // case.
    drive.WriteFile("ANDERS.QMD", "neuer Stand");
    // Order of the archive: ANDERS, GESCHUTZ, GLEICH; the read-only file is
    // asked about too, and declined (the script's end says no).
    ASSERT_EQ(Command("restore a: C:\\ANDERS.QMD /p", c.answers), 0) << output;
    EXPECT_EQ(drive.ReadFile("ANDERS.QMD"), c.replaced ? "original" : "neuer Stand") << c.answers;
    EXPECT_EQ(questions, c.questions) << c.answers << "\n" << output;
    EXPECT_NE(output.find("\\ANDERS.QMD wurde seit der Sicherung geändert. Ersetzen (J/N)? "), std::string::npos);
  }
  ASSERT_EQ(Command("restore a: C:\\G*.QMD /p", "j"), 0) << output;
  // The pattern matches GESCHUTZ.QMD and GLEICH.QMD, but only the first gives a reason to ask.
  EXPECT_EQ(questions, 1) << output;
  EXPECT_NE(output.find("\\GESCHUTZ.QMD ist schreibgeschützt. Ersetzen (J/N)? j\n"), std::string::npos) << output;
  EXPECT_EQ(output.find("GLEICH.QMD wurde"), std::string::npos) << "an unchanged file is not asked about";
  ASSERT_EQ(Command("restore a: C:\\*.QMD"), 0) << output;
  // ANDERS.QMD still holds "neuer Stand" here, since the last case above declined to replace it.
  // It differs from the archive and would be asked about under /P.
  EXPECT_EQ(questions, 0) << "without /P nothing is asked";
}

TEST_F(BackupRestoreTest, ANewBackupReplacesTheOldOneOnlyWhenComplete) {
  // Random bytes hardly compress, so the archive grows by about 2000 bytes per file. The size
  // limit further down depends on that.
  drive.WriteFile("EINS.QMD", RandomBytes(2000, 5));
  ASSERT_EQ(Command("backup C:\\*.qmd a: /s"), 0);
  const std::string first = ReadHost(ArchivePath());
  drive.WriteFile("ZWEI.QMD", RandomBytes(2000, 6));

  // Interrupted after the first file: the old backup stays, no work file.
  EXPECT_EQ(Command("backup C:\\*.qmd a: /s", "", 3), 3) << output;
  EXPECT_NE(output.find("Sicherung abgebrochen"), std::string::npos) << output;
  // The archive is compared byte for byte, so even a rewritten one with the same files would be
  // noticed.
  EXPECT_EQ(ReadHost(ArchivePath()), first);

  // Nothing matching: the old backup stays too.
  EXPECT_EQ(Command("backup C:\\*.dbf a: /s"), 1);
  EXPECT_NE(output.find("Keine Dateien gefunden"), std::string::npos) << output;
  EXPECT_EQ(ReadHost(ArchivePath()), first);

  // The target fills up while the archive is written.
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  // Going over the file size limit raises SIGXFSZ, which by default ends the process. With the
  // signal ignored the write fails with an error instead, and the backup can report it.
  auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // One file of 2000 random bytes fits below 3000, two do not, so the write fails partway through
  // the archive. Only the soft limit is lowered; the hard limit stays as it was, which is what
  // allows raising it again.
  small.rlim_cur = 3000;
  setrlimit(RLIMIT_FSIZE, &small);
  int code = Command("backup C:\\*.qmd a: /s");
  // The limit holds for the whole test process. It is lifted before anything is checked, so that a
  // failed check cannot leave it in force for later tests.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, old_handler);
  EXPECT_EQ(code, 4);
  EXPECT_NE(output.find("Ziellaufwerk A: ist voll. Sicherung abgebrochen."), std::string::npos) << output;
  EXPECT_NE(output.find("Die bisherige Sicherung bleibt unverändert."), std::string::npos) << output;
  EXPECT_EQ(ReadHost(ArchivePath()), first);
  EXPECT_EQ(std::distance(fs::directory_iterator(drive.RootOf('A')), {}), 1) << "no work file left";

  ASSERT_EQ(Command("backup C:\\*.qmd a: /s"), 0);
  EXPECT_NE(ReadHost(ArchivePath()), first);
}

TEST_F(BackupRestoreTest, ATargetThatCannotBeWrittenKeepsTheOldBackup) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only directories";
  drive.WriteFile("EINS.QMD", "eins");
  ASSERT_EQ(Command("backup C:\\*.qmd a: /s"), 0);
  // Without write permission on the directory no file can be created in it, while the old archive
  // can still be read.
  fs::permissions(drive.RootOf('A'), fs::perms::owner_read | fs::perms::owner_exec);
  EXPECT_EQ(Command("backup C:\\*.qmd a: /s"), 4);
  EXPECT_NE(output.find("Auf Laufwerk A: kann nicht geschrieben werden"), std::string::npos) << output;
  // Files in a directory can only be deleted while it is writable, so the permission has to come
  // back before the drive is cleared away. The checks before are EXPECT, not ASSERT, so a failure
  // still reaches this line.
  fs::permissions(drive.RootOf('A'), fs::perms::owner_all);
}

TEST_F(BackupRestoreTest, TheWalkTakesNoLinksNoHiddenEntriesAndNotTheTarget) {
  drive.WriteFile("ECHT.QMD", "echt");
  drive.MakeDir("SUB");
  drive.WriteFile("SUB/TIEF.QMD", "tief");
  fs::create_symlink(drive.HostPath("ECHT.QMD"), drive.HostPath("LINK.QMD"));
  // If this link were followed, TIEF.QMD would be saved a second time under LINKDIR. The next
  // link, to the root of the host, would lead the walk through its whole file system.
  fs::create_directory_symlink(drive.HostPath("SUB"), drive.HostPath("LINKDIR"));
  fs::create_directory_symlink("/", drive.HostPath("WURZEL"));
  drive.MakeDir(".versteckt");
  drive.WriteFile(".versteckt/GEHEIM.QMD", "x");
  drive.WriteFile(".ALT.QMD", "x");
  ASSERT_EQ(Command("backup C:\\*.qmd a: /s"), 0) << output;
  // The whole output is compared, so any extra file would show as a line of its own. The contents
  // "echt" and "tief" have 4 bytes each, 8 together.
  EXPECT_EQ(output,
            "*** Dateien werden auf Laufwerk A: gesichert ***\n\n\\ECHT.QMD\n\\SUB\\TIEF.QMD\n\n"
            "2 Dateien gesichert (8 Bytes) in A:\\BACKUP.ZIP\n");
}

TEST_F(BackupRestoreTest, AnInterruptionStopsTheWalkOfTheTree) {
  drive.WriteFile("A.QMD", "a");
  for (const char* dir : {"EINS", "ZWEI", "DREI"}) {
    drive.MakeDir(dir);
    drive.WriteFile(std::string(dir) + "/B.QMD", "b");
  }
  int asked = 0;
  BackupWalk walk;
  walk.root = drive.root();
  walk.pattern = "*.QMD";
  walk.subdirectories = true;
  // The first two calls let the walk go on and the third stops it, which is enough for the root
  // and one directory.
  walk.stopped = [&] { return ++asked > 2; };
  auto found = FindBackupSources(drive.fs(), walk, [](const std::vector<std::string>&) {});
  ASSERT_EQ(found.size(), 2u) << "the root and its first directory only";
  // Directories are visited by name, not in the order they were made: DREI comes before EINS and
  // ZWEI.
  EXPECT_EQ(found[1].components, (std::vector<std::string>{"DREI", "B.QMD"}));

  // Ctrl+C while the tree is walked: nothing saved, no archive made.
  EXPECT_EQ(Command("backup C:\\*.qmd a: /s", "", 1), 3) << output;
  // The interruption comes after one write, the heading. No file name follows it, so the run ended
  // before any file was saved.
  EXPECT_EQ(output,
            "*** Dateien werden auf Laufwerk A: gesichert ***\n\n"
            "\nSicherung abgebrochen. Die bisherige Sicherung bleibt unverändert.\n");
  EXPECT_TRUE(fs::is_empty(drive.RootOf('A')));
}

TEST_F(BackupRestoreTest, AFloppyInsideTheSourceDriveIsNoPartOfTheBackup) {
  drive.WriteFile("ECHT.QMD", "echt");
  drive.MakeDir("FLOPPY");
  drive.WriteFile("FLOPPY/ALT.QMD", "von der Diskette");
  HostDriveConfig config;
  // The roots are indexed by drive letter, 0 for A: and 2 for C:. The fixture's own A: lies
  // outside C:, so this test needs a file system of its own with A: pointing into the source.
  config.roots[2] = drive.root();
  config.roots[0] = drive.HostPath("FLOPPY");
  config.start_directory = drive.root();
  HostFileSystem files(config);
  for (int run = 0; run < 2; ++run) {  // the second finds the first's BACKUP.ZIP in the way
    ScriptedCommandIo io;
    ASSERT_EQ(RunInterpreter({"/C", "backup C:\\*.* a: /s"}, files, io), 0) << io.output;
    // Both runs must give the same text. One file of 4 bytes means that neither ALT.QMD nor, in
    // the second run, the first run's archive below FLOPPY was picked up.
    EXPECT_EQ(io.output,
              "*** Dateien werden auf Laufwerk A: gesichert ***\n\n\\ECHT.QMD\n\n"
              "1 Datei gesichert (4 Bytes) in A:\\BACKUP.ZIP\n");
  }
}

TEST_F(BackupRestoreTest, ATruncatedArchiveRestoresNothing) {
  WriteSample();
  ASSERT_EQ(Command("backup C:\\*.qmd a: /s"), 0);
  std::string archive = ReadHost(ArchivePath());
  // A zip file keeps its directory at the end, closed by a record of at least 22 bytes. Cutting 40
  // bytes removes that record, so the archive as a whole cannot be read, unlike one with a single
  // damaged entry.
  WriteHost(ArchivePath(), archive.substr(0, archive.size() - 40));
  // One file is changed and another deleted, so a restore that got partway would show in the tree
  // either as replaced content or as a file that reappears.
  drive.WriteFile("PRIVAT.QMD", "neuer");
  fs::remove(drive.HostPath("kunden.qmd"));
  const auto before = Tree(drive.root());
  EXPECT_EQ(Command("restore a: C:\\*.qmd /s"), 4);
  EXPECT_NE(output.find("Die Sicherung A:\\BACKUP.ZIP ist beschädigt oder unlesbar. Nichts zurückgeschrieben."),
            std::string::npos)
      << output;
  EXPECT_EQ(Tree(drive.root()), before);
  EXPECT_EQ(drive.List(), (std::vector<std::string>{"FIRMA", "NOTIZ.BLK", "PRIVAT.QMD"})) << "no work file left";
}

TEST_F(BackupRestoreTest, ADamagedFileInTheArchiveLeavesItsFileAlone) {
  const std::string content = RandomBytes(4000, 7);
  drive.WriteFile("A.QMD", content);
  drive.WriteFile("B.QMD", RandomBytes(400, 8));
  ASSERT_EQ(Command("backup C:\\*.qmd a:"), 0);
  std::string archive = ReadHost(ArchivePath());
  // Random bytes are stored as they are; flip one in the middle of A.QMD's.
  std::size_t at = archive.find(content.substr(2000, 32));
  ASSERT_NE(at, std::string::npos);
  // XOR with a value other than zero is sure to change the byte. The length stays the same, so the
  // archive still opens and only the content of A.QMD no longer fits its checksum.
  archive[at] = static_cast<char>(archive[at] ^ 0x55);
  WriteHost(ArchivePath(), archive);
  drive.WriteFile("A.QMD", "current");
  drive.WriteFile("B.QMD", "current");
  // One file left out, the others restored: exit code 2, as for any file left out.
  EXPECT_EQ(Command("restore a: C:\\*.qmd"), 2) << output;
  EXPECT_NE(output.find("\\A.QMD: in der Sicherung beschädigt - nicht zurückgeschrieben"), std::string::npos) << output;
  EXPECT_NE(output.find("\n1 Datei zurückgeschrieben.\n"), std::string::npos) << output;
  EXPECT_EQ(drive.ReadFile("A.QMD"), "current");
  EXPECT_EQ(drive.ReadFile("B.QMD"), RandomBytes(400, 8)) << "the sound file is restored";
}

TEST_F(BackupRestoreTest, EntriesLeadingOutsideTheTargetAreRefused) {
  {
    std::string path = ArchivePath();
    std::unique_ptr<DosFile> file;
    // The archive is written directly with ArchiveWriter, because BACKUP takes its names from a
    // walk below the source and would not produce such paths.
    ASSERT_EQ(OpenHostFile(path, O_WRONLY | O_CREAT | O_TRUNC, file, 0600), dos::kOk);
    ArchiveWriter writer;
    ASSERT_EQ(writer.Open(*file), 0);
    timespec now{1700000000, 0};
    for (const char* name : {"../EVIL.QMD", "FIRMA/../../EVIL2.QMD", "/tmp/EVIL3.QMD", "GUT.QMD"})
      ASSERT_EQ(writer.Add(name, "daten", now, 0644), 0);
    // The writer goes first: closing it still writes the zip directory into the file, which
    // therefore has to be open until then.
    ASSERT_EQ(writer.Close(), 0);
    ASSERT_EQ(file->Close(), dos::kOk);
  }
  // The refused entries do not stop the run. GUT.QMD, the last in the archive, is still restored,
  // and the exit code 2 reports that others were left out.
  EXPECT_EQ(Command("restore a: C:\\*.qmd /s"), 2) << output;
  EXPECT_NE(output.find("Eintrag abgewiesen, sein Pfad führt aus dem Ziel hinaus: ../EVIL.QMD"), std::string::npos)
      << output;
  EXPECT_NE(output.find("FIRMA/../../EVIL2.QMD"), std::string::npos) << output;
  EXPECT_NE(output.find("/tmp/EVIL3.QMD"), std::string::npos) << output;
  EXPECT_EQ(drive.List(), std::vector<std::string>{"GUT.QMD"});
  const std::string base = fs::path(drive.root()).parent_path().string();
  EXPECT_FALSE(fs::exists(base + "/EVIL.QMD"));
  EXPECT_FALSE(fs::exists(fs::path(base).parent_path() / "EVIL2.QMD"));
  EXPECT_FALSE(fs::exists("/tmp/EVIL3.QMD"));
}

TEST_F(BackupRestoreTest, RestoreFindsDirectoriesWithoutRegardToCaseAndNeverThroughLinks) {
  drive.MakeDir("FIRMA");
  drive.WriteFile("FIRMA/LIEFER.QMD", "liefer");
  ASSERT_EQ(Command("backup C:\\*.qmd a: /s"), 0);
  fs::remove_all(drive.HostPath("FIRMA"));
  // The archive says FIRMA, the host now has firma. The restore has to use the existing directory;
  // on a host that tells case apart, taking the name literally would create a second one beside
  // it.
  drive.MakeDir("firma");
  ASSERT_EQ(Command("restore a: C:\\*.qmd /s"), 0) << output;
  EXPECT_EQ(drive.List(), std::vector<std::string>{"firma"});
  EXPECT_EQ(drive.ReadFile("firma/LIEFER.QMD"), "liefer");

  // A link planted where the directory was does not lead the restore elsewhere.
  fs::remove_all(drive.HostPath("firma"));
  TempDrive elsewhere;
  fs::create_directory_symlink(elsewhere.root(), drive.HostPath("FIRMA"));
  EXPECT_EQ(Command("restore a: C:\\*.qmd /s"), 2) << output;
  EXPECT_TRUE(elsewhere.List().empty());
}

}  // namespace

namespace {

// lstat looks at the link itself, where stat would report on its target. A path that does not
// exist gives false, just as an ordinary file does.
bool IsLinkAt(const std::string& host) {
  struct stat st {};
  return lstat(host.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// The restore writes each file into a hidden work file of its own beside it
// (".NAME-" and a random tail) and then moves it into place. Entries of that
// form that a killed run left behind go with the next restore of the file;
// what is no leftover (a link, a work file another run is writing) stays, and
// nothing is ever written through a link.
TEST_F(BackupRestoreTest, RestoreClearsItsLeftoversAndNeverWritesThroughALink) {
  drive.WriteFile("PRIVAT.QMD", "gesichert");
  ASSERT_EQ(Command("backup C:\\*.qmd a:"), 0) << output;
  drive.WriteFile("PRIVAT.QMD", "seither geändert");
  // The path leads out of drive C: into the directory above it. This file is the target of the
  // links below, and its content shows whether anything was written through them.
  drive.WriteFile("../FREMD.TXT", "fremd");
  drive.WriteFile(".PRIVAT.QMD-Reste1", "abgebrochen");
  drive.WriteFile(".PRIVAT.QMD-Reste2", "abgebrochen");
  ASSERT_EQ(symlink(drive.HostPath("../FREMD.TXT").c_str(), drive.HostPath(".PRIVAT.QMD-Link01").c_str()), 0);
  drive.WriteFile(".PRIVAT.QMD-InUse1", "wird geschrieben");
  const int other = open(drive.HostPath(".PRIVAT.QMD-InUse1").c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(other, 0);
  // The zeros matter: a length of 0 locks to the end of the file, and F_OFD_SETLK requires l_pid
  // to be 0.
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  // This kind of lock belongs to the open file, not to the process. The interpreter runs in this
  // same process, where an ordinary F_SETLK lock would not conflict with its own attempt to lock
  // the file.
  ASSERT_EQ(fcntl(other, F_OFD_SETLK, &lock), 0);
  // The tail has seven characters where the other entries have six, so the name does not have the
  // form of a work file and must survive.
  drive.WriteFile(".PRIVAT.QMD-zu-lang", "kein Rest");

  ASSERT_EQ(Command("restore a: C:\\*.qmd"), 0) << output;
  // Closing the file releases the lock, so it must stay open until the restore has run.
  close(other);
  EXPECT_EQ(drive.ReadFile("PRIVAT.QMD"), "gesichert");
  EXPECT_FALSE(IsLinkAt(drive.HostPath("PRIVAT.QMD")));
  // Only the two entries ending in Reste1 and Reste2 are gone; the locked file, the link and the
  // name with the longer tail are still there.
  EXPECT_EQ(drive.List(), (std::vector<std::string>{".PRIVAT.QMD-InUse1", ".PRIVAT.QMD-Link01", ".PRIVAT.QMD-zu-lang",
                                                    "PRIVAT.QMD"}));
  EXPECT_TRUE(IsLinkAt(drive.HostPath(".PRIVAT.QMD-Link01")));
  EXPECT_EQ(drive.ReadFile(".PRIVAT.QMD-InUse1"), "wird geschrieben");
  EXPECT_EQ(drive.ReadFile("../FREMD.TXT"), "fremd");

  // A link in the file's place is refused, not written through or replaced.
  ASSERT_EQ(unlink(drive.HostPath("PRIVAT.QMD").c_str()), 0);
  ASSERT_EQ(symlink(drive.HostPath("../FREMD.TXT").c_str(), drive.HostPath("PRIVAT.QMD").c_str()), 0);
  EXPECT_EQ(Command("restore a: C:\\*.qmd"), 2) << output;
  EXPECT_NE(output.find("auf dem Laufwerk steht dort keine Datei"), std::string::npos) << output;
  EXPECT_TRUE(IsLinkAt(drive.HostPath("PRIVAT.QMD")));
  EXPECT_EQ(drive.ReadFile("../FREMD.TXT"), "fremd");
}

}  // namespace

}  // namespace brevanto
