// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/io_error.h"
#include "shell/main_loop.h"
#include "sorting/sort_address_file.h"
#include "sorting/write_sorted_file.h"
#include "support/address_files.h"
#include "support/test_machine.h"

namespace brevanto {

namespace {

using address_files::Address;
using address_files::FieldOfEach;
using address_files::FileBytes;
using address_files::Named;

constexpr const char* kFile = "KUNDEN.QMD";

// The sort as a user runs it: an address file on drive C: named as the current
// file, F6 in the main menu, the field picked in the pick list.
class SortTest : public ::testing::Test {
 protected:
  void Prepare(const std::vector<AddressRecord>& records, const char* name = kFile) {
    m.drive.WriteFile(name, FileBytes(records));
    m.state.file_name = name;
  }
  // Keys that pick field 1..12 in the sort-field pick list (the marker starts on 1).
  void PickField(int field) {
    for (int i = 1; i < field; ++i) m.keys.Press("Down");
    m.keys.Press("Return");
  }
  // F6 in the main loop, then passes until the keys run out.
  RunOutcome PressF6(int field) {
    m.keys.Press("F6");
    PickField(field);
    return RunMainLoop();
  }
  RunOutcome RunMainLoop() {
    return m.Run([&] {
      for (;;) MainLoopPass(m.platform, m.state);
    });
  }
  std::string Bytes(const char* name = kFile) { return m.drive.ReadFile(name); }
  std::vector<std::string> Names() { return FieldOfEach(Bytes(), kName); }
  bool WorkFileLeft() {
    for (const auto& name : m.drive.List())
      if (name == "SORT.DAT" || name == "sort.dat") return true;
    return false;
  }

  TestMachine m;
};

TEST_F(SortTest, ByNameCapitalsBeforeSmallLettersAndUmlautsBehindBoth) {
  Prepare({Named("Zander"), Named("albers"), Named("Müller"), Named("Albers"), Named("Muz")});
  auto outcome = PressF6(kName);
  ASSERT_TRUE(outcome.waiting_for_key) << outcome;
  EXPECT_EQ(Names(), (std::vector<std::string>{"Albers", "Muz", "Müller", "Zander", "albers"}));
  EXPECT_FALSE(WorkFileLeft());
  // The main menu is shown again, on menu 2 where the sort stands.
  EXPECT_EQ(m.state.menu_number, 2);
}

TEST_F(SortTest, WholeRecordsMoveUnchangedAndTheFileKeepsItsSize) {
  AddressRecord zander = Address({{kName, "Zander"}, {kVorname, "Ute"}, {kOrt, "Köln"}, {kBemerk2, "zuletzt"}});
  AddressRecord albers = Address({{kName, "Albers"}, {kTelPriv, "0221/1234"}, {kBemerk1, "Kunde"}});
  // A record from another program: a short length byte and bytes behind it in
  // the field. The sort moves it byte for byte, it does not rewrite it.
  AddressRecord foreign = Named("Meier");
  foreign.bytes[static_cast<std::size_t>(FieldInfo(kBeruf).offset)] = 3;
  foreign.bytes[static_cast<std::size_t>(FieldInfo(kBeruf).offset) + 5] = 'X';
  Prepare({zander, foreign, albers});
  const std::string before = Bytes();
  ASSERT_TRUE(PressF6(kName).waiting_for_key);
  const std::string after = Bytes();
  EXPECT_EQ(after.size(), before.size());
  EXPECT_EQ(after, FileBytes({albers, foreign, zander}));
}

// A file another program wrote may end in an incomplete record: its bytes are
// no address to sort, and they stay at the end of the file exactly as they
// were, whatever their length.
TEST(SortTail, TheBytesOfAnIncompleteLastRecordStayAtTheEnd) {
  for (std::size_t tail : {std::size_t{1}, std::size_t{100}, std::size_t{kAddressRecordSize - 1}}) {
    TestMachine m;
    std::string rest(tail, '\0');
    for (std::size_t i = 0; i < tail; ++i) rest[i] = static_cast<char>(i * 7 + 1);
    m.drive.WriteFile(kFile, FileBytes({Named("Zander"), Named("Meier"), Named("Albers")}) + rest);
    m.state.file_name = kFile;
    m.keys.Press({"F6", "Down", "Return"});  // by NAME
    const RunOutcome outcome = m.Run([&] {
      for (;;) MainLoopPass(m.platform, m.state);
    });
    ASSERT_TRUE(outcome.waiting_for_key) << outcome;
    EXPECT_EQ(m.drive.ReadFile(kFile), FileBytes({Named("Albers"), Named("Meier"), Named("Zander")}) + rest) << tail;
    EXPECT_EQ(m.drive.List(), std::vector<std::string>{kFile});
  }
}

TEST_F(SortTest, EqualKeysEndInTheOrderTheQuicksortLeaves) {
  struct Case {
    std::vector<AddressRecord> records;
    std::vector<std::string> first_names;
    const char* why;
  };
  const Case cases[] = {
      {{Address({{kName, "Schmidt"}, {kVorname, "Anna"}}), Address({{kName, "Schmidt"}, {kVorname, "Bert"}})},
       {"Bert", "Anna"},
       "two equal keys come out exchanged"},
      {{Address({{kName, "Schmidtbauer"}, {kVorname, "Anna"}}), Address({{kName, "Schmidtbaum"}, {kVorname, "Bert"}})},
       {"Bert", "Anna"},
       "names equal in their first 10 characters are equal keys"},
      {{Address({{kName, "Meier"}, {kVorname, "Anna"}}), Address({{kName, "Albers"}, {kVorname, "Bert"}}),
        Address({{kName, "Meier"}, {kVorname, "Cora"}})},
       {"Bert", "Cora", "Anna"},
       "the two Meier end exchanged behind Albers"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    Prepare(c.records);
    ASSERT_TRUE(PressF6(kName).waiting_for_key);
    EXPECT_EQ(FieldOfEach(Bytes(), kVorname), c.first_names);
  }
}

TEST_F(SortTest, EachPickListItemSortsByItsField) {
  // Field k holds C, A, B in file order; every other field runs the other way,
  // so a sort by the wrong field gives another order.
  for (int field = 1; field <= 12; ++field) {
    SCOPED_TRACE(FieldInfo(field).name);
    std::vector<AddressRecord> records(3, MakeBlankRecord());
    const char* mine[] = {"C", "A", "B"};
    const char* others[] = {"A", "C", "B"};
    for (int r = 0; r < 3; ++r)
      for (int f = 1; f <= kFieldCount; ++f)
        SetField(records[static_cast<std::size_t>(r)], f, f == field ? mine[r] : others[r]);
    Prepare(records);
    ASSERT_TRUE(PressF6(field).waiting_for_key);
    EXPECT_EQ(FieldOfEach(Bytes(), field), (std::vector<std::string>{"A", "B", "C"}));
  }
}

TEST_F(SortTest, PostcodeAndDateSortAsTextOfTheirWholeField) {
  Prepare({Address({{kPlz, "8000"}, {kGeboren, "02.01.99"}}), Address({{kPlz, "1000"}, {kGeboren, "01.12.99"}}),
           Address({{kPlz, "800"}, {kGeboren, "1.1.2000"}})});
  ASSERT_TRUE(PressF6(kPlz).waiting_for_key);
  EXPECT_EQ(FieldOfEach(Bytes(), kPlz), (std::vector<std::string>{"1000", "800", "8000"}));
  ASSERT_TRUE(PressF6(kGeboren).waiting_for_key);
  // Text order, not calendar order: the 1st of December before the 2nd of January.
  EXPECT_EQ(FieldOfEach(Bytes(), kGeboren), (std::vector<std::string>{"01.12.99", "02.01.99", "1.1.2000"}));
}

TEST_F(SortTest, EmptyAndSingleAddressFiles) {
  Prepare({});
  ASSERT_TRUE(PressF6(kName).waiting_for_key);
  EXPECT_EQ(Bytes(), "");
  Prepare({Named("Einzig")});
  const std::string before = Bytes();
  ASSERT_TRUE(PressF6(kName).waiting_for_key);
  EXPECT_EQ(Bytes(), before);
  EXPECT_FALSE(WorkFileLeft());
}

TEST_F(SortTest, AFullFileOf2000AddressesIsSortedCompletely) {
  std::vector<AddressRecord> records;
  for (int i = 0; i < 2000; ++i) records.push_back(Named("N" + std::to_string((i * 7919) % 2000 + 10000)));
  Prepare(records);
  ASSERT_TRUE(PressF6(kName).waiting_for_key);
  const auto names = Names();
  ASSERT_EQ(names.size(), 2000u);
  for (int i = 0; i < 2000; ++i) EXPECT_EQ(names[static_cast<std::size_t>(i)], "N" + std::to_string(10000 + i));
}

TEST_F(SortTest, AFileOfMoreThan2000AddressesIsRefusedAndLeftAsItIs) {
  std::vector<AddressRecord> records;
  for (int i = 0; i < 2001; ++i) records.push_back(Named("N" + std::to_string(3000 - i)));
  Prepare(records);
  const std::string before = Bytes();
  m.keys.Press("F6");
  auto outcome = RunMainLoop();
  ASSERT_TRUE(outcome.waiting_for_key) << outcome;
  // The refusal comes before the pick list: the alert waits for Esc.
  EXPECT_EQ(m.Text(51, 4, 21), " über 2000 Adressen !");
  EXPECT_EQ(m.sound.Frequencies(), std::vector<int>{2000});
  m.keys.Press({"Return", "Esc"});
  outcome = RunMainLoop();
  ASSERT_TRUE(outcome.waiting_for_key) << outcome;
  EXPECT_EQ(Bytes(), before);
  EXPECT_FALSE(WorkFileLeft());
}

TEST_F(SortTest, EscInThePickListChangesNothing) {
  Prepare({Named("Zander"), Named("Albers")});
  const std::string before = Bytes();
  m.keys.Press({"F6", "Down", "Esc"});
  ASSERT_TRUE(RunMainLoop().waiting_for_key);
  EXPECT_EQ(Bytes(), before);
  EXPECT_FALSE(WorkFileLeft());
}

TEST_F(SortTest, FreeSpaceMustExceedTheFileSize) {
  Prepare({Named("Zander"), Named("Albers")});  // 742 bytes
  const std::string before = Bytes();
  m.files.SetFreeSpace(742);
  m.keys.Press("F6");
  PickField(kName);
  auto outcome = RunMainLoop();
  ASSERT_TRUE(outcome.waiting_for_key) << outcome;
  EXPECT_EQ(m.Text(51, 4, 21), " Speicher zu klein ! ");
  m.keys.Press("Esc");
  ASSERT_TRUE(RunMainLoop().waiting_for_key);
  EXPECT_EQ(Bytes(), before);
  EXPECT_FALSE(WorkFileLeft());

  m.files.SetFreeSpace(743);
  ASSERT_TRUE(PressF6(kName).waiting_for_key);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Albers", "Zander"}));
}

// Free space that runs out after a number of looks at it.
class SpaceRunsOut : public FaultyFileSystem {
 public:
  SpaceRunsOut(CommandFileSystem& inner, int ample_looks) : FaultyFileSystem(inner), ample_looks_(ample_looks) {}
  int FreeSpace(std::uint64_t& bytes) override {
    bytes = looks_++ < ample_looks_ ? 1'000'000 : 400;
    return 0;
  }

 private:
  int ample_looks_;
  int looks_ = 0;
};

TEST_F(SortTest, SpaceRunningOutDuringTheCopyLeavesTheFileAsItWas) {
  Prepare({Named("Zander"), Named("Meier"), Named("Albers")});
  const std::string before = Bytes();
  // The check of the whole file and the first two records pass, the third fails.
  SpaceRunsOut files(m.drive.fs(), 3);
  Platform platform{m.console, m.clock, files, m.printer, m.commands};
  PickField(kName);
  m.keys.Press("Esc");  // one alert, then the sort ends without another
  AddressFile file(files);
  file.Bind(kFile);
  auto outcome = m.Run([&] { SortAddressFile(platform, file, kFile); });
  ASSERT_FALSE(outcome.waiting_for_key) << outcome;
  EXPECT_EQ(m.sound.Frequencies(), std::vector<int>{2000});  // the alert's tone, once
  // Two records were copied before the space ran out.
  EXPECT_EQ(files.bytes_written(), 2u * kAddressRecordSize);
  EXPECT_EQ(Bytes(), before);
  EXPECT_FALSE(WorkFileLeft());
}

// The copy reaches the host in pieces of many records: a failure of the first,
// of one in the middle or of the last piece ends the sort with the I/O error.
TEST_F(SortTest, AFailedWriteOfTheCopyEndsWithTheIoErrorAndTheFileIntact) {
  std::vector<AddressRecord> records;
  for (int i = 0; i < 400; ++i) records.push_back(Named(std::string(1, static_cast<char>('Z' - i % 26)) + "mann"));
  for (int failing : {1, 2, 3}) {
    Prepare({Named("Zander"), Named("Meier"), Named("Albers")});
    if (failing > 1) Prepare(records);
    const std::string before = Bytes();
    const int writes_before = m.files.writes();
    m.files.FailWrite(failing);
    PickField(kName);
    AddressFile file(m.files);
    file.Bind(kFile);
    EXPECT_THROW(m.Run([&] { SortAddressFile(m.platform, file, kFile); }), IoError) << failing;
    EXPECT_EQ(Bytes(), before) << failing;
    EXPECT_FALSE(WorkFileLeft()) << failing;
    EXPECT_EQ(m.files.writes() - writes_before, failing) << "the copy stops at the failed write";
  }
}

// Failures at the end of the copy and where the free space is looked at: the
// file stays as it was, with the bytes of its incomplete last record. A failed
// read or write ends the sort with the I/O error; a copy that holds less than
// was written is reported and never takes the file's place.
TEST(SortCopyFault, AFailureAtTheEndOfTheCopyLeavesTheFileAsItWas) {
  using Fault = FaultyFileSystem::Fault;
  struct Case {
    const char* what;
    std::function<void(FaultyFileSystem&)> fault;
    const char* told;  // the I/O error report, or a text on the screen
  };
  // The keys are read from the file in one piece (read 1), the copy takes its
  // addresses from that piece and reads the incomplete last record on its own
  // (read 2). On a disk of 500000 free bytes the free space is looked at before
  // every address and every piece written before is handed over to the host
  // first (write 1 before the second address, write 3 before the last bytes);
  // otherwise the three addresses go in one piece (write 1) before those bytes
  // (write 2).
  const auto near_full = [](FaultyFileSystem& f) { f.SetFreeSpace(500'000); };
  const Case cases[] = {
      {"the read of the last bytes fails", [](FaultyFileSystem& f) { f.FailNth(Fault::kRead, 2); },
       "E/A-Fehler beim Lesen von C:\\KUNDEN.QMD: Eingabe-/Ausgabefehler"},
      {"the write of the last bytes fails", [](FaultyFileSystem& f) { f.FailWrite(2); },
       "E/A-Fehler beim Schreiben in C:\\SORT.DAT: Eingabe-/Ausgabefehler"},
      {"the hand-over before the free space is looked at fails",
       [&](FaultyFileSystem& f) {
         near_full(f);
         f.FailWrite(1);
       },
       "E/A-Fehler beim Schreiben in C:\\SORT.DAT: Eingabe-/Ausgabefehler"},
      {"the disk is full before the last bytes",
       [&](FaultyFileSystem& f) {
         near_full(f);
         f.before_write = [&f, third = f.writes() + 3](int n) {
           if (n == third) f.SetFreeSpace(400);
         };
       },
       " Speicher zu klein ! "},
      {"the copy ends short of the last bytes", [](FaultyFileSystem& f) { f.LoseLastByteOfWrite(2); },
       " Schreibfehler"},
  };
  const std::string file = FileBytes({Named("Zander"), Named("Meier"), Named("Albers")}) + std::string(100, 'x');
  for (const Case& c : cases) {
    TestMachine m;
    m.drive.WriteFile(kFile, file);
    c.fault(m.files);
    m.keys.Press({"Down", "Return"});  // by NAME; a report on the screen then waits for Esc
    AddressFile addresses(m.files);
    addresses.Bind(kFile);
    std::string told;
    try {
      told = m.Run([&] { SortAddressFile(m.platform, addresses, kFile); }).screen;
    } catch (const IoError& error) {
      told = IoErrorReport(error);
    }
    EXPECT_NE(told.find(c.told), std::string::npos) << c.what << ": " << told;
    EXPECT_EQ(m.drive.ReadFile(kFile), file) << c.what;
    EXPECT_EQ(m.drive.List(), std::vector<std::string>{kFile}) << c.what;
  }
}

TEST_F(SortTest, AFailedFlushIsReportedAndTheFileStays) {
  Prepare({Named("Zander"), Named("Albers")});
  const std::string before = Bytes();
  m.files.FailNth(FaultyFileSystem::Fault::kSync, 1);
  PickField(kName);
  m.keys.Press("Esc");
  AddressFile file(m.files);
  file.Bind(kFile);
  auto outcome = m.Run([&] { SortAddressFile(m.platform, file, kFile); });
  ASSERT_FALSE(outcome.waiting_for_key) << outcome;
  EXPECT_NE(m.Screen().find("Dos-Fehler"), std::string::npos) << m.Screen();
  EXPECT_EQ(Bytes(), before);
  EXPECT_FALSE(WorkFileLeft());
}

TEST_F(SortTest, AnOldSortDatIsReplacedAndGoneAfterwards) {
  m.drive.WriteFile("SORT.DAT", "Reste eines alten Laufs");
  Prepare({Named("Zander"), Named("Albers")});
  ASSERT_TRUE(PressF6(kName).waiting_for_key);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Albers", "Zander"}));
  EXPECT_FALSE(WorkFileLeft());
}

TEST_F(SortTest, ANameWithBlanksBeforeTheExtensionNamesTheSameFile) {
  Prepare({Named("Zander"), Named("Albers")});
  m.state.file_name = "kunden  .qmd";  // as the file manager's list hands names over
  ASSERT_TRUE(PressF6(kName).waiting_for_key);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Albers", "Zander"}));
  EXPECT_EQ(m.drive.List(), std::vector<std::string>{"KUNDEN.QMD"});
}

TEST(SortWorkFile, BesideTheAddressFile) {
  const std::pair<const char*, const char*> cases[] = {
      {"KUNDEN.QMD", "sort.dat"},
      {"kunden  .qmd", "sort.dat"},
      {"A:NEU.QMD", "A:sort.dat"},
      {"ARCHIV\\ALT.QMD", "ARCHIV\\sort.dat"},
      {"C:\\DATEN\\X.QMD", "C:\\DATEN\\sort.dat"},
  };
  for (const auto& [name, work] : cases) EXPECT_EQ(SortWorkFileFor(name), work) << name;
}

// A file named with a drive of its own (a new file typed as "a:neu") is sorted
// where it is: its work file stands beside it, since no file can be moved from
// one drive to another.
TEST(SortOnAnotherDrive, AFileNamedWithItsDriveIsSortedOnThatDrive) {
  for (const char* name : {"A:NEU.QMD", "a:neu       .QMD"}) {
    TestMachine m("a");
    const std::string host = m.drive.RootOf('a') + "/NEU.QMD";
    std::ofstream(host, std::ios::binary) << FileBytes({Named("Zander"), Named("Albers")});
    m.state.file_name = name;
    m.keys.Press({"F6", "Down", "Return"});
    auto outcome = m.Run([&] {
      for (;;) MainLoopPass(m.platform, m.state);
    });
    ASSERT_TRUE(outcome.waiting_for_key) << name << ": " << outcome;
    EXPECT_EQ(outcome.screen.find("Dos-Fehler"), std::string::npos) << name << ": " << outcome;
    std::ifstream in(host, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(FieldOfEach(bytes, kName), (std::vector<std::string>{"Albers", "Zander"})) << name;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m.drive.RootOf('a')), {}), 1) << name;
    EXPECT_EQ(m.drive.List(), std::vector<std::string>{}) << name;
  }
}

}  // namespace

}  // namespace brevanto
