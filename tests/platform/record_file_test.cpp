#include "platform/record_file.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "platform/dos_error.h"
#include "support/temp_drive.h"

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

}  // namespace
