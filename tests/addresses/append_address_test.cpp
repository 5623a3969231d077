// SPDX-License-Identifier: GPL-3.0-or-later
#include "addresses/append_address.h"

#include <gtest/gtest.h>

#include <optional>

#include "addresses/address_test_files.h"
#include "platform/dos_error.h"
#include "platform/io_error.h"
#include "shell/dispatch.h"

namespace brevanto {

namespace {

// One call of AppendAddress on a prepared file, the caller standing on its
// first address (record 0 read, position 1), as the editor would.
struct Appending : AddressMachine {
  AddressRecord caller = Named("Aufrufer");
  std::uint32_t position = 1;
  std::optional<AppendOutcome> answer;  // none until AppendAddress returned

  RunOutcome Append() {
    return RunOnMainScreen(
        [&] { answer = AppendAddress(m.platform, m.state.address_file, caller, position, m.state.file_name); });
  }
};

TEST(Append, TheEntryForm) {
  Appending a;
  a.Prepare({"Albers"});
  auto out = a.Append();
  ASSERT_TRUE(out.waiting_for_key) << out;
  auto& m = a.m;
  EXPECT_EQ(m.Text(2, 2, 74), std::string(74, ' ')) << "the menu bar line is gone";
  EXPECT_EQ(m.Text(55, 23, 24), "  Datensatz hinzufügen  ");
  EXPECT_EQ(ForegroundAt(m.console, 56, 23), kLightRed);
  EXPECT_TRUE(BlinkAt(m.console, 56, 23));
  EXPECT_EQ(BackgroundAt(m.console, 56, 23), kBlue);
  EXPECT_EQ(m.Text(35, 23, 20), std::string(20, ' '));
  EXPECT_EQ(m.Text(4, 23, 15), "ALT + Buchstabe");
  EXPECT_EQ(m.Text(43, 22, 5), "─────");
  EXPECT_EQ(m.Text(18, 8, 30), std::string(30, ' ')) << "the form is empty";
  EXPECT_EQ(m.console.CursorColumn(), 18);
  EXPECT_EQ(m.console.CursorRow(), 7);
  // The header was refreshed with the caller's address before the form was blanked.
  EXPECT_EQ(m.Text(28, 5, 16), ">        A.QMD <");
}

TEST(Append, InsertIndicatorIsWhiteOnRed) {
  Appending a;
  a.Prepare({"Albers"});
  a.m.keys.Press("Ins");
  a.Append();
  EXPECT_EQ(a.m.Text(43, 22, 5), " INS ");
  EXPECT_EQ(ForegroundAt(a.m.console, 43, 22), kWhite);
  EXPECT_EQ(BackgroundAt(a.m.console, 43, 22), kRed);
}

TEST(Append, ReturnInTheLastFieldAppendsTheAddress) {
  Appending a;
  a.Prepare({"Albers", "Berg"});
  TypeAddress(a.m.keys, {"Frau", "Zander", "Ute", "Hauptstraße 1", "1234", "Köln"});
  auto out = a.Append();
  EXPECT_FALSE(out.waiting_for_key) << out;
  EXPECT_EQ(a.answer, AppendOutcome::kWritten);
  AddressRecord expected = MakeBlankRecord();
  SetField(expected, kTitel, "Frau");
  SetField(expected, kName, "Zander");
  SetField(expected, kVorname, "Ute");
  SetField(expected, kStrasse, cp437("Hauptstraße 1"));
  SetField(expected, kPlz, "1234");
  SetField(expected, kOrt, cp437("Köln"));
  EXPECT_EQ(a.Bytes(), FileOf({"Albers", "Berg"}) + BytesOf(expected));
  // The record holds the new address, the file stands behind it at its end.
  EXPECT_EQ(a.caller.bytes, expected.bytes);
  EXPECT_EQ(a.m.state.address_file.Position(), 3);
  EXPECT_TRUE(a.m.state.address_file.IsOpen());
  EXPECT_EQ(a.m.sound.Frequencies(), std::vector<int>{1000});
}

TEST(Append, OnlyReturnInFieldFourteenWrites) {
  struct Case {
    std::vector<std::string_view> keys;
    bool written;
    int field_typed;  // where "Q" was typed
  };
  const Case cases[] = {
      {{"Q", "Return", "Return", "Return", "Return", "Return", "Return", "Return", "Return", "Return", "Return",
        "Return", "Return", "Return"},
       false,
       kTitel},  // 13 Returns: on field 14, nothing written yet
      {{"Up", "Q", "Return"}, true, kBemerk2},
      {{"Down", "Up", "Up", "Q", "Return"}, true, kBemerk2},
      {{"Up", "Down", "Q", "Up", "Return"}, true, kTitel},
      {{"Q", "Alt+Q", "Alt+E", "PgUp", "PgDn", "Alt+L", "F10", "Up", "Return"}, true, kTitel},
  };
  for (const Case& c : cases) {
    Appending a;
    a.Prepare({"Albers"});
    for (auto k : c.keys) a.m.keys.Press(k);
    auto out = a.Append();
    AddressRecord expected = MakeBlankRecord();
    SetField(expected, c.field_typed, "Q");
    if (c.written) {
      EXPECT_FALSE(out.waiting_for_key) << c.keys.size() << out;
      EXPECT_EQ(a.Bytes(), FileOf({"Albers"}) + BytesOf(expected)) << c.keys.size();
    } else {
      EXPECT_TRUE(out.waiting_for_key) << out;
      EXPECT_EQ(a.Bytes(), FileOf({"Albers"}));
      EXPECT_EQ(a.m.console.CursorRow(), 20);
    }
  }
}

// The menu's "append" writes the address and opens the editor on the file the
// command opened; the one close of the written file, when the editor is left,
// fails (writes that never reached the disk) and ends the program with the
// I/O error report.
TEST(Append, AnIncompleteLastRecordFollowsTheAppendedAddressUnchanged) {
  // A file cut off or grown by another program: two addresses and 100 bytes
  // that are no whole one. They are kept, behind the new address.
  Appending a;
  const std::string tail = "Rest" + std::string(96, '\xB1');
  a.Prepare(FileOf({"Albers", "Berg"}) + tail);
  TypeAddress(a.m.keys, {"Frau", "Zander"});
  auto out = a.Append();
  EXPECT_FALSE(out.waiting_for_key) << out;
  EXPECT_EQ(a.answer, AppendOutcome::kWritten);
  const std::string bytes = a.Bytes();
  ASSERT_EQ(bytes.size(), 3 * kAddressRecordSize + tail.size());
  EXPECT_EQ(bytes.substr(0, 2 * kAddressRecordSize), FileOf({"Albers", "Berg"}));
  EXPECT_EQ(NamesIn(bytes.substr(0, 3 * kAddressRecordSize)), (std::vector<std::string>{"Albers", "Berg", "Zander"}));
  EXPECT_EQ(bytes.substr(3 * kAddressRecordSize), tail);
}

TEST(Append, AFailedCloseAfterTheAppendEndsWithTheIoErrorReport) {
  AddressMachine a;
  a.Prepare({"Albers"});
  TypeAddress(a.m.keys, {"Frau", "Zander"});
  a.m.keys.Press("Esc");
  a.m.files.FailNth(FaultyFileSystem::Fault::kClose, 1, EDQUOT);
  try {
    auto out = a.RunOnMainScreen([&] { DispatchCommand(a.m.platform, a.m.state, 2, 2); });
    ADD_FAILURE() << "no IoError; " << out;
  } catch (const IoError& error) {
    EXPECT_EQ(IoErrorReport(error),
              "E/A-Fehler beim Schreiben in C:\\A.QMD: Der zugewiesene Plattenplatz (Quota) ist überschritten");
  }
}

TEST(Append, AnEmptyFileGetsItsFirstRecord) {
  Appending a;
  a.Prepare("");
  a.position = 7;  // a stale position: not used while the file is empty
  TypeAddress(a.m.keys, {"", "Albers"});
  a.Append();
  EXPECT_EQ(a.answer, AppendOutcome::kWritten);
  EXPECT_EQ(a.Bytes(), FileOf({"Albers"}));
}

TEST(Append, EscGivesTheCallerItsAddressAndPositionBack) {
  for (int presses_before_esc : {0, 3}) {
    Appending a;
    a.Prepare({"Albers", "Berg", "Christ"});
    a.position = 2;
    a.m.keys.Type("Neu");
    for (int i = 0; i < presses_before_esc; ++i) a.m.keys.Press("Return");
    a.m.keys.Press("Esc");
    const AddressRecord before = a.caller;
    auto out = a.Append();
    EXPECT_FALSE(out.waiting_for_key) << out;
    EXPECT_EQ(a.answer, AppendOutcome::kNothingAdded);
    EXPECT_EQ(a.caller.bytes, before.bytes);
    EXPECT_EQ(a.m.state.address_file.Position(), 2);
    EXPECT_EQ(a.Bytes(), FileOf({"Albers", "Berg", "Christ"}));
  }
}

TEST(Append, TheLimitOf2000Addresses) {
  Appending ok;
  ok.Prepare(NumberedFile(1999));
  TypeAddress(ok.m.keys, {"", "Neu"});
  ok.Append();
  EXPECT_EQ(ok.answer, AppendOutcome::kWritten);
  EXPECT_EQ(ok.Bytes().size(), 2000u * kAddressRecordSize);

  for (int count : {2000, 2001}) {
    Appending full;
    full.Prepare(NumberedFile(count));
    auto out = full.Append();
    ASSERT_TRUE(out.waiting_for_key) << out;
    EXPECT_NE(full.m.Screen().find(" über 2000 Adressen !"), std::string::npos);
    EXPECT_EQ(full.m.Text(2, 23, 5), std::string(5, ' ')) << "the bottom line is cleared";
    EXPECT_EQ(full.m.sound.Frequencies(), std::vector<int>{2000});

    Appending refused;
    refused.Prepare(NumberedFile(count));
    refused.position = 5;
    refused.m.keys.Press("Esc");
    refused.Append();
    EXPECT_EQ(refused.answer, AppendOutcome::kNothingAdded);
    EXPECT_EQ(refused.m.state.address_file.Position(), 5);
    EXPECT_EQ(refused.caller.bytes, Named("Aufrufer").bytes);
    EXPECT_EQ(refused.Bytes(), NumberedFile(count));
  }
}

TEST(Append, NoFileOrNoName) {
  for (bool no_name : {false, true}) {
    Appending a;
    a.Prepare({"Albers"});
    if (no_name) a.m.state.file_name.clear();
    else a.m.state.address_file.Bind("C:\\FEHLT.QMD");
    auto out = a.Append();
    ASSERT_TRUE(out.waiting_for_key) << out;
    EXPECT_NE(a.m.Screen().find(" Keine Datei gewählt "), std::string::npos);
    a.m.keys.Press("Esc");
    out = a.m.Run([&] {
      a.answer = AppendAddress(a.m.platform, a.m.state.address_file, a.caller, a.position, a.m.state.file_name);
    });
    EXPECT_FALSE(out.waiting_for_key) << out;
    EXPECT_EQ(a.answer, AppendOutcome::kNothingAdded);
  }
}

// Too little space: the address is not written, and the caller is told so
// (kNothingAdded) and gets its own address back (otherwise the editor would take
// the unwritten address for its last one and write it over that).
TEST(Append, TooLittleSpaceWritesNothing) {
  Appending a;
  a.Prepare({"Albers"});
  a.m.files.SetFreeSpace(400);
  TypeAddress(a.m.keys, {"", "Neu"});
  a.m.keys.Press("Esc");  // the alert
  auto out = a.Append();
  EXPECT_FALSE(out.waiting_for_key) << out;
  EXPECT_EQ(a.answer, AppendOutcome::kNothingAdded);
  EXPECT_EQ(a.Bytes(), FileOf({"Albers"}));
  EXPECT_EQ(a.caller.bytes, Named("Aufrufer").bytes);
  EXPECT_EQ(a.m.state.address_file.Position(), 1);
}

TEST(Append, AltXAsksToEndTheProgram) {
  struct Case {
    std::vector<std::string_view> keys;
    bool exits;
  };
  const Case cases[] = {
      {{"Neu", "Alt+X", "j"}, true},
      {{"Neu", "Alt+X", "Esc", "J", "N", "Return", "j"}, true},  // only the lower-case answers count
      {{"Neu", "Alt+X", "Esc", "n"}, false},
      {{"Neu", "Alt+Q"}, false},  // Alt+Q does nothing here
  };
  for (const Case& c : cases) {
    Appending a;
    a.Prepare({"Albers"});
    for (auto k : c.keys) a.m.keys.Press(k);
    auto out = a.Append();
    EXPECT_EQ(out.exited, c.exits) << c.keys.size() << out;
    EXPECT_EQ(a.Bytes(), FileOf({"Albers"})) << "the address being typed is not written";
    if (!c.exits) {
      ASSERT_TRUE(out.waiting_for_key) << out;
      EXPECT_EQ(a.m.Screen().find("Programm beenden"), std::string::npos);
      EXPECT_EQ(a.m.Text(18, 7, 3), "Neu") << "the entry goes on";
    } else {
      EXPECT_EQ(a.m.Text(1, 1, 43), "      BREVANTO  wurde ordnungsgemäß beendet");
    }
  }
  // Answered "n", the entry goes on where it was and can still be completed.
  Appending a;
  a.Prepare({"Albers"});
  a.m.keys.Press({"Neu", "Alt+X", "n", "Up", "Return"});
  a.Append();
  EXPECT_EQ(a.answer, AppendOutcome::kWritten);
  AddressRecord expected = MakeBlankRecord();
  SetField(expected, kTitel, "Neu");
  EXPECT_EQ(a.Bytes(), FileOf({"Albers"}) + BytesOf(expected));
}

}  // namespace

}  // namespace brevanto
