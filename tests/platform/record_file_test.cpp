#include "platform/record_file.h"

#include <gtest/gtest.h>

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

}  // namespace
