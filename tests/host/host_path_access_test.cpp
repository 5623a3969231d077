// SPDX-License-Identifier: GPL-3.0-or-later
// The host-path calls of the host file system that brevanto-command works
// with: links are reported and never followed or written through, work files
// are new files of the program's own, and another program's locks stand.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/host_file_system.h"
#include "platform/dos_error.h"
#include "support/temp_drive.h"

namespace brevanto {

namespace {

namespace stdfs = std::filesystem;
using Kind = HostEntryStatus::Kind;

// Each test gets a drive of its own. The file system under test is reached through files, while a
// second one from OtherProgram() on the same drive plays a program running beside it, so that
// locks and work files of two programs can meet.
struct HostPathAccessTest : ::testing::Test {
  TempDrive drive;
  // Bound to the drive's own file system, so it has to stay declared after drive: members are
  // initialised in the order of their declaration.
  HostFileSystem& files = drive.fs();

  std::string Path(const std::string& name) const { return drive.HostPath(name); }
  // Makes a work file for the target and writes the bytes into it, closed.
  std::string FilledWorkFile(const std::string& target, const std::string& bytes) {
    std::string work;
    std::unique_ptr<DosFile> file;
    // EXPECT and not ASSERT, because the ASSERT macros return without a value and so do not
    // compile in a function that returns a string.
    EXPECT_EQ(files.CreateHostWorkFile(target, work, file), dos::kOk);
    std::size_t count = 0;
    EXPECT_EQ(file->Write(bytes.data(), bytes.size(), count), dos::kOk);
    EXPECT_EQ(file->Close(), dos::kOk);
    return work;
  }
};

TEST_F(HostPathAccessTest, ListingAndStatusTellLinksFromWhatTheyPointTo) {
  drive.WriteFile("DATEN.QMD", "daten");
  drive.MakeDir("KUNDEN");
  ASSERT_EQ(symlink(Path("DATEN.QMD").c_str(), Path("VERWEIS.QMD").c_str()), 0);
  // A named pipe is neither file, directory nor link, so it has to come out as kOther.
  ASSERT_EQ(mkfifo(Path("ROHR").c_str(), 0600), 0);
  std::vector<HostListingEntry> entries;
  ASSERT_EQ(files.ListHost(drive.root(), entries), dos::kOk);
  std::map<std::string, Kind> kinds;
  // Keyed by DOS name, so the comparison below does not depend on the order in which the directory
  // is read.
  for (const HostListingEntry& e : entries) kinds[e.dos_name] = e.status.kind;
  EXPECT_EQ(kinds, (std::map<std::string, Kind>{{"DATEN.QMD", Kind::kFile},
                                                {"KUNDEN", Kind::kDirectory},
                                                {"ROHR", Kind::kOther},
                                                {"VERWEIS.QMD", Kind::kLink}}));
  HostEntryStatus status;
  // The flag decides whether a link is followed: with false the link itself is described, with
  // true the file it points to, so the same path gives kLink here and kFile below.
  ASSERT_EQ(files.StatHost(Path("VERWEIS.QMD"), false, status), dos::kOk);
  EXPECT_EQ(status.kind, Kind::kLink);
  ASSERT_EQ(files.StatHost(Path("VERWEIS.QMD"), true, status), dos::kOk);
  EXPECT_EQ(status.kind, Kind::kFile);
  EXPECT_EQ(files.StatHost(Path("FEHLT.QMD"), false, status), dos::kFileNotFound);
  EXPECT_NE(files.ListHost(Path("FEHLT"), entries), dos::kOk);
}

TEST_F(HostPathAccessTest, ReadingOpensOnlyRegularFilesAndRespectsAWriter) {
  drive.WriteFile("DATEN.QMD", "daten");
  ASSERT_EQ(symlink(Path("DATEN.QMD").c_str(), Path("VERWEIS.QMD").c_str()), 0);
  ASSERT_EQ(mkfifo(Path("ROHR").c_str(), 0600), 0);
  drive.MakeDir("KUNDEN");
  std::unique_ptr<DosFile> file;
  // The link leads to a regular file that could be opened, so its refusal shows that the link is
  // not followed. The pipe has no writer, so a plain blocking open for reading would hang the test
  // here.
  for (const char* name : {"VERWEIS.QMD", "ROHR", "KUNDEN"}) {
    EXPECT_EQ(files.OpenHostForReading(Path(name), file), dos::kAccessDenied) << name;
  }
  auto other = drive.OtherProgram();
  std::unique_ptr<DosFile> theirs;
  ASSERT_EQ(other->Open("DATEN.QMD", OpenMode::kRead, theirs), dos::kOk);
  EXPECT_EQ(files.OpenHostForReading(Path("DATEN.QMD"), file), dos::kOk) << "readers share";
  ASSERT_EQ(file->Close(), dos::kOk);
  ASSERT_EQ(theirs->Close(), dos::kOk);
  // The same file again, now held for writing as well: the reader that was let in beside another
  // reader gets a sharing violation.
  ASSERT_EQ(other->Open("DATEN.QMD", OpenMode::kReadWrite, theirs), dos::kOk);
  EXPECT_EQ(files.OpenHostForReading(Path("DATEN.QMD"), file), dos::kSharingViolation);
}

TEST_F(HostPathAccessTest, AWorkFileIsHiddenNewAndTakesThePlaceWithItsModeAndTime) {
  drive.WriteFile("DATEN.QMD", "alt");
  // A leftover of a run cut off goes; one a running program writes stays.
  drive.WriteFile(".DATEN.QMD-abc123", "übrig");
  std::string running_work;
  std::unique_ptr<DosFile> running;
  auto other = drive.OtherProgram();
  // Held open until after the replacement below, so the next work file for the same target is made
  // while this one is in use.
  ASSERT_EQ(other->CreateHostWorkFile(Path("DATEN.QMD"), running_work, running), dos::kOk);

  const std::string work = FilledWorkFile(Path("DATEN.QMD"), "neu");
  EXPECT_EQ(stdfs::path(work).parent_path(), stdfs::path(drive.root()));
  EXPECT_TRUE(stdfs::path(work).filename().string().starts_with(".DATEN.QMD-"));
  struct stat st {};
  ASSERT_EQ(stat(work.c_str(), &st), 0);
  // Until it takes the target's place, the work file can be read and written by its owner alone;
  // the mode asked for, 0640, shows only after the replacement.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_FALSE(drive.Exists(".DATEN.QMD-abc123"));
  EXPECT_TRUE(stdfs::exists(running_work));

  // A fixed time in the past, which a file written during the test could not bear by chance.
  const timespec when{1700000000, 0};
  ASSERT_EQ(files.ReplaceWithHostWorkFile(work, Path("DATEN.QMD"), 0640, &when), dos::kOk);
  EXPECT_EQ(drive.ReadFile("DATEN.QMD"), "neu");
  ASSERT_EQ(stat(Path("DATEN.QMD").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(st.st_mtim.tv_sec, when.tv_sec);
  EXPECT_FALSE(stdfs::exists(work));
  ASSERT_EQ(running->Close(), dos::kOk);
  EXPECT_EQ(other->DiscardHostWorkFile(running_work), dos::kOk);
  EXPECT_FALSE(stdfs::exists(running_work));
}

TEST_F(HostPathAccessTest, OnlyTheVeryWorkFileMovesAndNeverThroughALink) {
  drive.WriteFile("DATEN.QMD", "alt");
  drive.WriteFile("ZIEL.QMD", "ziel");
  // A file put under the work name in its stead is not moved.
  std::string work = FilledWorkFile(Path("DATEN.QMD"), "neu");
  ASSERT_EQ(unlink(work.c_str()), 0);
  // The same name now belongs to a different file, so a check of the path alone would let it
  // through.
  drive.WriteFile(stdfs::path(work).filename().string(), "fremd");
  EXPECT_EQ(files.ReplaceWithHostWorkFile(work, Path("DATEN.QMD"), std::nullopt, nullptr), dos::kAccessDenied);
  EXPECT_EQ(drive.ReadFile("DATEN.QMD"), "alt");
  EXPECT_EQ(files.DiscardHostWorkFile(work), dos::kAccessDenied) << "the stranger's file stays";
  EXPECT_TRUE(stdfs::exists(work));
  ASSERT_EQ(unlink(work.c_str()), 0);

  // A link as the target is itself replaced; what it points to stays.
  ASSERT_EQ(symlink(Path("ZIEL.QMD").c_str(), Path("VERWEIS.QMD").c_str()), 0);
  work = FilledWorkFile(Path("VERWEIS.QMD"), "neu");
  ASSERT_EQ(files.ReplaceWithHostWorkFile(work, Path("VERWEIS.QMD"), std::nullopt, nullptr), dos::kOk);
  HostEntryStatus status;
  ASSERT_EQ(files.StatHost(Path("VERWEIS.QMD"), false, status), dos::kOk);
  EXPECT_EQ(status.kind, Kind::kFile);
  EXPECT_EQ(drive.ReadFile("VERWEIS.QMD"), "neu");
  EXPECT_EQ(drive.ReadFile("ZIEL.QMD"), "ziel");

  // A directory as the target stays, as does a file another program has open.
  drive.MakeDir("ORDNER");
  work = FilledWorkFile(Path("ORDNER"), "neu");
  // A refused replacement leaves the work file where it is, and the caller has to discard it, as
  // the next line does.
  EXPECT_EQ(files.ReplaceWithHostWorkFile(work, Path("ORDNER"), std::nullopt, nullptr), dos::kAccessDenied);
  EXPECT_EQ(files.DiscardHostWorkFile(work), dos::kOk);
  auto other = drive.OtherProgram();
  std::unique_ptr<DosFile> theirs;
  ASSERT_EQ(other->Open("DATEN.QMD", OpenMode::kRead, theirs), dos::kOk);
  work = FilledWorkFile(Path("DATEN.QMD"), "neu");
  // A mere reader is enough to hold off the replacement, although it would not hold off another
  // reader.
  EXPECT_EQ(files.ReplaceWithHostWorkFile(work, Path("DATEN.QMD"), std::nullopt, nullptr), dos::kSharingViolation);
  EXPECT_EQ(drive.ReadFile("DATEN.QMD"), "alt");
  EXPECT_EQ(files.DiscardHostWorkFile(work), dos::kOk);
  // Of the work files made above, one was unlinked, one moved into place and two discarded, so
  // just the four named entries remain.
  EXPECT_EQ(drive.List(), (std::vector<std::string>{"DATEN.QMD", "ORDNER", "VERWEIS.QMD", "ZIEL.QMD"}));
}

}  // namespace

}  // namespace brevanto
