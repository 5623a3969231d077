// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/address_file.h"

#include <gtest/gtest.h>

#include "platform/dos_error.h"
#include "platform/io_error.h"
#include "support/console_fixture.h"
#include "support/faulty_file_system.h"
#include "support/temp_drive.h"
#include "text/cp437.h"

namespace brevanto {

namespace {

// Checks how address records are stored, read back, overwritten, appended and shown, with files on
// a temporary drive. The fixture puts a FaultyFileSystem between drive and AddressFile, so tests
// can set the free space or make a seek, read or write fail. MakeFile fills PRIVAT.QMD through
// WriteRecordAt, and Names reads it back through ReadRecordAt. Both move the one position of the
// shared file, and WriteRecordAt appends or overwrites depending on that position, so the order of
// reads and writes in a test matters.
AddressRecord RecordNamed(std::string_view name) {
  AddressRecord record = MakeBlankRecord();
  SetField(record, kName, cp437(name));
  return record;
}

// The members are built in the order they are declared, and each uses the one before it, so drive,
// fs and file must stay in this order.
struct AddressFileTest : ConsoleTest {
  TempDrive drive;
  FaultyFileSystem fs{drive.fs()};
  AddressFile file{fs};

  // Creates PRIVAT.QMD holding records named by the given texts, open at its end.
  void MakeFile(std::initializer_list<std::string_view> names) {
    file.Bind("PRIVAT.QMD");
    ASSERT_EQ(file.Create(), dos::kOk);
    // Passing 0 each time still appends, because the file stands at its end after Create and after
    // every append. A failed ASSERT here leaves only this helper, not the test that called it.
    for (auto name : names) ASSERT_TRUE(WriteRecordAt(console, file, RecordNamed(name), 0));
  }
  // Leaves the file positioned behind the last record it read, which counts for a write that
  // follows.
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    AddressRecord record;
    for (int n = 0; n < file.RecordCount(); ++n) {
      ReadRecordAt(file, record, n);
      std::string name = StoredField(record, kName);
      // For an all-blank name find_last_not_of gives npos, and npos + 1 wraps to 0, so the result
      // is an empty string.
      names.push_back(Utf8FromCp437(name.substr(0, name.find_last_not_of(' ') + 1)));
    }
    return names;
  }
  // Whether the text stood on the screen the display was last handed.
  bool DisplayShowed(std::string_view text) {
    std::string chars;
    // Cells alternate between character and attribute, so every second byte is taken.
    for (std::size_t i = 0; i < display.cells().size(); i += 2) chars += static_cast<char>(display.cells()[i]);
    return chars.find(text) != std::string::npos;
  }
};

TEST_F(AddressFileTest, TheBlankRecordOnDisk) {
  MakeFile({});
  ASSERT_TRUE(WriteRecordAt(console, file, MakeBlankRecord(), 0));
  file.Close();
  std::string bytes = drive.ReadFile("PRIVAT.QMD");
  ASSERT_EQ(bytes.size(), 371u);
  // Pairs of a length byte's offset and its value. Each field takes its capacity plus one byte: 5
  // + 8 + 1 = 14 is the next offset, and 330 + 40 + 1 = 371 the record size.
  const std::pair<int, int> length_bytes[] = {{0, 4},    {5, 8},    {14, 15},  {30, 20},  {51, 20},
                                              {72, 30},  {103, 30}, {134, 30}, {165, 30}, {196, 30},
                                              {227, 30}, {258, 30}, {289, 40}, {330, 40}};
  std::string expected(371, ' ');
  for (auto [offset, capacity] : length_bytes) expected[offset] = static_cast<char>(capacity);
  EXPECT_EQ(bytes, expected);
}

TEST_F(AddressFileTest, AtItsEndTheFileGrowsWhateverNumberIsPassed) {
  MakeFile({"Anna", "Bert"});
  // 0 and 1 name records that already exist and must survive; 7 and 70000 lie beyond the end.
  for (std::uint32_t number : {0u, 1u, 7u, 70000u}) {
    ASSERT_TRUE(file.Eof());
    ASSERT_TRUE(WriteRecordAt(console, file, RecordNamed("Neu" + std::to_string(number)), number));
    // Each append leaves the file at its end again, which the next round relies on.
    EXPECT_EQ(file.Position(), file.RecordCount());
  }
  EXPECT_EQ(Names(), (std::vector<std::string>{"Anna", "Bert", "Neu0", "Neu1", "Neu7", "Neu70000"}));
}

TEST_F(AddressFileTest, ElsewhereTheNumberedRecordIsOverwritten) {
  MakeFile({"Anna", "Bert", "Clara"});
  AddressRecord record;
  ReadRecordAt(file, record, 0);  // the position now stands on record 1
  ASSERT_TRUE(WriteRecordAt(console, file, RecordNamed("Bruno"), 1));
  // The position is behind the overwritten record but still short of the end at 3.
  EXPECT_EQ(file.Position(), 2);
  ReadRecordAt(file, record, 0);
  ASSERT_TRUE(WriteRecordAt(console, file, RecordNamed("Cäsar"), 2));
  // A number behind the end appends instead of leaving a gap.
  ReadRecordAt(file, record, 0);
  // Writing record 2 had left the file at its end, where any number appends. The read before this
  // moves away from there, so that it is the 9 which is tested; Dora becomes record 3.
  ASSERT_TRUE(WriteRecordAt(console, file, RecordNamed("Dora"), 9));
  EXPECT_EQ(Names(), (std::vector<std::string>{"Anna", "Bruno", "Cäsar", "Dora"}));
}

TEST_F(AddressFileTest, WritesOnlyWhenMoreThan400BytesAreFree) {
  MakeFile({"Anna"});
  console.WriteAt(1, 1, "Hauptschirm");
  // The box passes over "x" and closes on Esc; both keys must be gone afterwards.
  keys.Press({"x", "Esc"});
  // Exactly 400 is still refused, and 401 further down is the first value that is enough.
  fs.SetFreeSpace(400);
  EXPECT_FALSE(WriteRecordAt(console, file, RecordNamed("Bert"), 1));
  EXPECT_EQ(file.RecordCount(), 1);
  // Looks at what the display was handed, as the box is already gone from the console when the
  // call returns.
  EXPECT_TRUE(DisplayShowed(cp437(" Speicher zu klein ! ")));
  EXPECT_EQ(sound.Frequencies(), std::vector<int>{2000});
  EXPECT_TRUE(keys.Empty());
  EXPECT_EQ(TextAt(console, 1, 1, 11), "Hauptschirm");  // slot 5 brought the screen back
  EXPECT_EQ(TextAt(console, 20, 4, 21), "                     ");

  fs.SetFreeSpace(401);
  EXPECT_TRUE(WriteRecordAt(console, file, RecordNamed("Bert"), 1));
  EXPECT_EQ(Names(), (std::vector<std::string>{"Anna", "Bert"}));
  // Still the one tone of the refused write; the successful one adds none.
  EXPECT_EQ(sound.Frequencies(), std::vector<int>{2000});
}

TEST_F(AddressFileTest, ReadsOfMissingOrIncompleteRecordsGiveTheBlankRecord) {
  MakeFile({"Anna", "Bert"});
  file.Close();
  // Adds 100 bytes of a third record: 842 bytes hold two whole records of 371, and the rest is not
  // counted.
  drive.WriteFile("PRIVAT.QMD", drive.ReadFile("PRIVAT.QMD") + std::string(100, 'x'));
  ASSERT_EQ(file.Open(), dos::kOk);
  EXPECT_EQ(file.RecordCount(), 2);
  // Filled beforehand, so a read that leaves the record untouched is noticed.
  AddressRecord record = RecordNamed("vorher");
  // 2 is the incomplete record, 3 and 2000 lie behind the end, and -1 lies before the start.
  for (int number : {2, 3, 2000, -1}) {
    ReadRecordAt(file, record, number);
    EXPECT_EQ(record.bytes, MakeBlankRecord().bytes) << number;
  }
  EXPECT_EQ(Names(), (std::vector<std::string>{"Anna", "Bert"}));
}

TEST_F(AddressFileTest, BadLengthBytesNeverReachBeyondTheirField) {
  AddressRecord bad = RecordNamed("Meier-Schulze");
  const auto& name = FieldInfo(kName);
  const auto& ort = FieldInfo(kOrt);
  bad.bytes[name.offset] = 5;   // shorter than the capacity: "Meier", then stray bytes
  bad.bytes[ort.offset] = 200;  // longer than the capacity
  SetField(bad, kVorname, "Hans");
  bad.bytes[FieldInfo(kVorname).offset] = 0;  // empty, with characters behind it
  // Written past WriteRecordAt, which would put the length bytes in order.
  drive.WriteFile("PRIVAT.QMD", std::string(bad.bytes.begin(), bad.bytes.end()));
  file.Bind("PRIVAT.QMD");
  ASSERT_EQ(file.Open(), dos::kOk);
  AddressRecord record;
  ReadRecordAt(file, record, 0);
  // Length 5 cuts "Meier-Schulze" after "Meier", and blanks take the place of the stray bytes.
  EXPECT_EQ(FullField(record, kName), "Meier" + std::string(25, ' '));
  EXPECT_EQ(FullField(record, kVorname), std::string(30, ' '));
  // Length 200 is held to the capacity of 30, so nothing of the following field appears.
  EXPECT_EQ(FullField(record, kOrt), std::string(30, ' '));
  // Written back, every field is full-capacity and blank-padded.
  ReadRecordAt(file, record, 0);
  bad.bytes[name.offset] = 3;
  // Reading the only record left the file at its end, where the write would append instead of
  // replacing record 0.
  ASSERT_EQ(file.Seek(0), dos::kOk);
  ASSERT_TRUE(WriteRecordAt(console, file, bad, 0));
  file.Close();
  std::string bytes = drive.ReadFile("PRIVAT.QMD");
  ASSERT_EQ(bytes.size(), 371u);
  for (int n = 1; n <= kFieldCount; ++n)
    EXPECT_EQ(static_cast<unsigned char>(bytes[FieldInfo(n).offset]), FieldInfo(n).capacity) << n;
  // Skips the length byte. Length 3 keeps "Mei", and the rest of the old name does not reach the
  // disk.
  EXPECT_EQ(bytes.substr(name.offset + 1, 30), "Mei" + std::string(27, ' '));
}

TEST_F(AddressFileTest, FailedSeeksReadsAndWritesEndTheProgramWithAnIoError) {
  drive.MakeDir("daten");
  // The file is bound by its bare name, so the reports below show that the full path with the
  // directory is worked out.
  ASSERT_EQ(fs.ChangeDirectory("DATEN"), dos::kOk);
  MakeFile({"Anna"});
  AddressRecord record;
  fs.FailNth(FaultyFileSystem::Fault::kSeek, 1);
  // Caught by hand instead of with EXPECT_THROW, because the text of the report is checked as
  // well.
  try {
    ReadRecordAt(file, record, 0);
    FAIL() << "no IoError";
  } catch (const IoError& e) {
    EXPECT_EQ(IoErrorReport(e), "E/A-Fehler beim Positionieren in C:\\DATEN\\PRIVAT.QMD: Eingabe-/Ausgabefehler");
  }
  fs.FailWrite(1);
  EXPECT_THROW(WriteRecordAt(console, file, record, 1), IoError);
  // So does a record of the file that the host fails to read: standing in as
  // the blank record, it would be written back over the address.
  fs.FailNth(FaultyFileSystem::Fault::kRead, 1);
  try {
    ReadRecordAt(file, record, 0);
    FAIL() << "no IoError";
  } catch (const IoError& e) {
    EXPECT_EQ(IoErrorReport(e), "E/A-Fehler beim Lesen von C:\\DATEN\\PRIVAT.QMD: Eingabe-/Ausgabefehler");
  }
}

TEST_F(AddressFileTest, ShowRecordFieldsWritesEveryFieldWithItsFullLength) {
  // Covers the screen with "x", so it shows where each field ends. A field of 30 fills columns 18
  // to 47 and leaves the "x" in column 48.
  for (int row = 1; row <= 25; ++row) console.WriteAt(1, row, std::string(80, 'x'));
  AddressRecord record = RecordNamed("Müller");
  SetField(record, kBemerk2, cp437("Straße"));  // CP437 in the record, UTF-8 on the test's screen
  ShowRecordFields(console, record);
  for (int n = 1; n <= kFieldCount; ++n) {
    const auto& f = FieldInfo(n);
    EXPECT_EQ(TextAt(console, 18 + f.capacity, f.form_row, 1), "x") << f.name;
    EXPECT_EQ(ForegroundAt(console, 18, f.form_row), kBlack) << f.name;
    EXPECT_EQ(BackgroundAt(console, 17 + f.capacity, f.form_row), kLightGrey) << f.name;
  }
  EXPECT_EQ(TextAt(console, 18, 8, 30), "Müller" + std::string(24, ' '));
  EXPECT_EQ(TextAt(console, 18, 20, 40), "Straße" + std::string(34, ' '));
  // An empty field is written too, as blanks over its whole length.
  EXPECT_EQ(TextAt(console, 18, 7, 15), std::string(15, ' '));
}

TEST_F(AddressFileTest, FileSizeOnDiskFromTheDirectoryEntry) {
  drive.MakeDir("daten");
  drive.WriteFile("daten/abc.qmd", std::string(742, 'a'));
  ASSERT_EQ(fs.ChangeDirectory("DATEN"), dos::kOk);
  // No file can have this size, so an unchanged -7 shows that a missing file leaves the variable
  // alone.
  std::int64_t size = -7;
  // The name padded to eight characters still finds abc.qmd, so the blanks and the letter case do
  // not matter.
  FileSizeOnDisk(fs, "ABC     .QMD", size);
  EXPECT_EQ(size, 742);
  size = -7;
  FileSizeOnDisk(fs, "FEHLT.QMD", size);
  EXPECT_EQ(size, -7);
}

}  // namespace

}  // namespace brevanto
