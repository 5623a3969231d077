// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/record_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <random>
#include <vector>

#include "platform/dos_error.h"
#include "support/faulty_file_system.h"
#include "support/temp_drive.h"

namespace brevanto {

namespace {

struct RecordFileTest : ::testing::Test {
  TempDrive drive;
  RecordFile file{drive.fs(), 7};
  char buffer[8] = {};

  void WriteRecord(const char* seven) { ASSERT_EQ(file.Write(seven), dos::kOk); }
  std::string ReadRecord() {
    if (file.Read(buffer) != dos::kOk) return "failed";
    return std::string(buffer, 7);
  }
};

TEST_F(RecordFileTest, CreateWriteSeekReadAndTheEndOfTheFile) {
  file.Bind("daten.rec");
  ASSERT_EQ(file.Create(), dos::kOk);
  EXPECT_EQ(file.FullPath(), "C:\\DATEN.REC");
  EXPECT_TRUE(file.Eof());
  WriteRecord("first..");
  WriteRecord("second.");
  WriteRecord("third..");
  EXPECT_EQ(file.RecordCount(), 3);
  EXPECT_EQ(file.Position(), 3);
  EXPECT_TRUE(file.Eof());
  ASSERT_EQ(file.Seek(1), dos::kOk);
  EXPECT_FALSE(file.Eof());
  EXPECT_EQ(ReadRecord(), "second.");
  EXPECT_EQ(file.Position(), 2);
  WriteRecord("THIRD..");  // overwrites in place
  EXPECT_EQ(file.RecordCount(), 3);
  ASSERT_EQ(file.Close(), dos::kOk);
  EXPECT_EQ(drive.ReadFile("DATEN.REC"), "first..second.THIRD..");
}

TEST_F(RecordFileTest, AnIncompleteLastRecordIsNotARecord) {
  drive.WriteFile("kurz.rec", "aaaaaaabbbbbbbcc");  // two records and two bytes
  file.Bind("KURZ.REC");
  ASSERT_EQ(file.Open(), dos::kOk);
  EXPECT_EQ(file.RecordCount(), 2);
  ASSERT_EQ(file.Seek(2), dos::kOk);
  EXPECT_TRUE(file.Eof());
  EXPECT_EQ(ReadRecord(), "failed");
  EXPECT_EQ(file.Position(), 2);
  ASSERT_EQ(file.Seek(9), dos::kOk);  // behind the end is a position too
  EXPECT_EQ(ReadRecord(), "failed");
  // Writing record 2 replaces the stray bytes.
  ASSERT_EQ(file.Seek(2), dos::kOk);
  WriteRecord("ccccccc");
  EXPECT_EQ(file.RecordCount(), 3);
  file.Close();
  EXPECT_EQ(drive.ReadFile("kurz.rec"), "aaaaaaabbbbbbbccccccc");
}

TEST_F(RecordFileTest, OpenEraseAndRenameByTheBoundPath) {
  file.Bind("FEHLT.REC");
  EXPECT_EQ(file.Open(), dos::kFileNotFound);
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(file.RecordCount(), 0);
  drive.WriteFile("ALT.REC", "1234567");
  file.Bind("alt.rec");
  ASSERT_EQ(file.Open(), dos::kOk);
  EXPECT_EQ(file.Rename("NEU.REC"), dos::kAccessDenied);  // only a closed file
  file.Close();
  ASSERT_EQ(file.Rename("NEU.REC"), dos::kOk);
  EXPECT_EQ(file.Path(), "NEU.REC");
  ASSERT_EQ(file.Open(), dos::kOk);
  EXPECT_EQ(ReadRecord(), "1234567");
  file.Close();
  ASSERT_EQ(file.Erase(), dos::kOk);
  EXPECT_EQ(drive.List(), std::vector<std::string>{});
}

// A file that cannot be opened gives the reason as a host errno too, so that an
// I/O error report names it instead of an incomplete transfer.
TEST_F(RecordFileTest, AFailedOpenKeepsItsReasonForTheReport) {
  drive.MakeDir("ordner");
  struct Case {
    const char* path;
    int code;
    int host_errno;
  } cases[] = {
      {"FEHLT.REC", dos::kFileNotFound, ENOENT},
      {"KEIN\\FEHLT.REC", dos::kPathNotFound, ENOENT},
      {"ORDNER", dos::kAccessDenied, EACCES},
  };
  for (const Case& c : cases) {
    file.Bind(c.path);
    EXPECT_EQ(file.Open(), c.code) << c.path;
    EXPECT_EQ(file.LastHostError(), c.host_errno) << c.path;
  }
  file.Bind("NEU.REC");
  ASSERT_EQ(file.Create(), dos::kOk);
  EXPECT_EQ(file.LastHostError(), 0);
}

// Buffered access over records of 5000 bytes: 13 to a block, so that a few
// dozen records span several blocks, and a read budget of two blocks, so that
// blocks are dropped and read again.
constexpr int kBigRecord = 5000;

std::string BigRecord(int tag) {
  std::string bytes(kBigRecord, static_cast<char>('a' + tag % 26));
  bytes[0] = static_cast<char>(tag % 251);
  return bytes;
}

// One run of a script of seeks, reads and writes; everything the caller sees.
std::vector<std::string> RunScript(RecordFile& file, std::uint32_t seed) {
  std::vector<std::string> seen;
  std::mt19937 random(seed);
  std::string buffer(kBigRecord, '\0');
  for (int step = 0; step < 400; ++step) {
    const int what = static_cast<int>(random() % 10);
    if (what < 3) {
      const int record = static_cast<int>(random() % 45);
      seen.push_back("seek " + std::to_string(record) + " " + std::to_string(file.Seek(record)));
    } else if (what < 7) {
      const int code = file.Read(buffer.data());
      seen.push_back("read " + std::to_string(code) + (code == dos::kOk ? " " + buffer.substr(0, 2) : ""));
    } else {
      seen.push_back("write " + std::to_string(file.Write(BigRecord(step).data())));
    }
    seen.push_back("at " + std::to_string(file.Position()) + " of " + std::to_string(file.RecordCount()));
  }
  return seen;
}

TEST_F(RecordFileTest, BufferedAccessBehavesAsDirectAccess) {
  // 30 records and half of one: an incomplete last record, read as none.
  std::string start;
  for (int r = 0; r < 30; ++r) start += BigRecord(100 + r);
  start += std::string(kBigRecord / 2, 'x');
  for (std::uint32_t seed : {1u, 2u, 3u, 4u}) {
    drive.WriteFile("DIREKT.REC", start);
    drive.WriteFile("PUFFER.REC", start);
    RecordFile direct(drive.fs(), kBigRecord), buffered(drive.fs(), kBigRecord);
    direct.Bind("DIREKT.REC");
    buffered.Bind("PUFFER.REC");
    ASSERT_EQ(direct.Open(), dos::kOk);
    ASSERT_EQ(buffered.Open(), dos::kOk);
    buffered.SetBuffered(2 * 13 * kBigRecord);
    EXPECT_EQ(RunScript(buffered, seed), RunScript(direct, seed)) << seed;
    EXPECT_EQ(buffered.Close(), dos::kOk);
    EXPECT_EQ(direct.Close(), dos::kOk);
    EXPECT_EQ(drive.ReadFile("PUFFER.REC"), drive.ReadFile("DIREKT.REC")) << seed;
  }
}

// Records written in a buffer reach the host together; when that fails, the
// failure is reported by the call that hands them over, and never lost.
TEST_F(RecordFileTest, AFailedBufferedWriteIsReportedWhereTheRecordsAreHandedOver) {
  struct Case {
    const char* name;
    std::function<int(RecordFile&)> hand_over;
  } cases[] = {
      {"flush", [](RecordFile& f) { return f.Flush(); }},
      {"sync", [](RecordFile& f) { return f.Sync(); }},
      {"close", [](RecordFile& f) { return f.Close(); }},
      {"a write elsewhere", [](RecordFile& f) { return f.Seek(0) == dos::kOk ? f.Write(BigRecord(9).data()) : -1; }},
      {"a read",
       [](RecordFile& f) {
         std::string b(kBigRecord, '\0');
         return f.Seek(0) == dos::kOk ? f.Read(b.data()) : -1;
       }},
  };
  for (const Case& c : cases) {
    FaultyFileSystem faulty(drive.fs());
    RecordFile work(faulty, kBigRecord);
    work.Bind("NEU.REC");
    ASSERT_EQ(work.Create(), dos::kOk);
    work.SetBuffered();
    ASSERT_EQ(work.Write(BigRecord(1).data()), dos::kOk);
    ASSERT_EQ(work.Write(BigRecord(2).data()), dos::kOk);
    EXPECT_EQ(work.RecordCount(), 2) << c.name;  // the records in the buffer count
    faulty.FailWrite(1, ENOSPC);
    EXPECT_EQ(c.hand_over(work), dos::kWriteFault) << c.name;
    EXPECT_TRUE(work.WriteFailed()) << c.name;
    EXPECT_EQ(work.LastHostError(), ENOSPC) << c.name;
    if (work.IsOpen()) {
      EXPECT_EQ(work.Position(), 0) << c.name << ": on the first record not written";
      EXPECT_EQ(work.Close(), dos::kOk) << c.name << ": reported once";
    }
    EXPECT_EQ(drive.ReadFile("NEU.REC"), "") << c.name;
  }
}

// A pass over the file takes a few host calls, not one per record.
TEST_F(RecordFileTest, BufferedPassesTakeAHostCallPerBlock) {
  std::string bytes;
  for (int r = 0; r < 40; ++r) bytes += BigRecord(r);
  drive.WriteFile("ALT.REC", bytes);
  FaultyFileSystem faulty(drive.fs());
  RecordFile in(faulty, kBigRecord), out(faulty, kBigRecord);
  in.Bind("ALT.REC");
  out.Bind("NEU.REC");
  ASSERT_EQ(in.Open(), dos::kOk);
  ASSERT_EQ(out.Create(), dos::kOk);
  in.SetBuffered();
  out.SetBuffered();
  std::string record(kBigRecord, '\0');
  while (in.Read(record.data()) == dos::kOk) ASSERT_EQ(out.Write(record.data()), dos::kOk);
  EXPECT_EQ(in.Position(), 40);
  ASSERT_EQ(out.Close(), dos::kOk);
  EXPECT_EQ(faulty.writes(), 4);  // 13 + 13 + 13 + 1 records
  EXPECT_EQ(drive.ReadFile("NEU.REC"), bytes);
}

}  // namespace

}  // namespace brevanto
