// SPDX-License-Identifier: GPL-3.0-or-later
// Address files as another program or a damaged disk may leave them, through
// the editor and the search: whatever the length bytes and field bytes say, the
// program shows, finds and writes exactly what it does for the file read as
// whole records of well-formed fields, and an incomplete last record stays.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "addresses/address_editor.h"
#include "addresses/address_test_files.h"
#include "addresses/search.h"
#include "support/address_files.h"
#include "support/malformed_addresses.h"

namespace brevanto {

namespace {

using malformed::Below;
using malformed::CanonicalAddressFile;
using malformed::RandomAddressFile;

// A random session in the editor: paging, field moves, typing and editing keys,
// searches by a random field and term (from the bytes of the file, so that some
// match), and Esc at the end.
std::vector<std::string> RandomEditorKeys(std::mt19937& rng) {
  static const std::vector<std::string> kKeys = {
      "PgDn", "PgDn", "PgUp", "Ctrl+PgUp", "Ctrl+PgDn", "Return", "Up", "Down", "Left",  "Right",
      "Home", "End",  "Del",  "Ins",       "Backspace", "x",      "ß",  " ",    "Alt+W",
  };
  std::vector<std::string> keys;
  const int count = 5 + Below(rng, 40);
  for (int k = 0; k < count; ++k) {
    if (Below(rng, 12) == 0) {
      keys.push_back("Alt+S");
      for (int down = Below(rng, 12); down > 0; --down) keys.push_back("Down");
      keys.push_back("Return");
      const char* terms[] = {"a", "Me", "x", "\x01", "ÿ"};
      keys.push_back(terms[Below(rng, 5)]);
      keys.push_back("Return");
      keys.push_back("x");  // closes a "nicht gefunden" box, if one comes
      continue;
    }
    keys.push_back(kKeys[static_cast<std::size_t>(Below(rng, static_cast<int>(kKeys.size())))]);
  }
  keys.push_back("Esc");
  return keys;
}

struct Session {
  RunOutcome outcome;
  std::string screen;
  std::string bytes;
  std::uint32_t position = 0;
};

Session EditWithKeys(const std::string& file_bytes, const std::vector<std::string>& keys) {
  AddressMachine a;
  a.Prepare(file_bytes);
  for (const auto& key : keys) a.m.keys.Press(key);
  Session s;
  s.outcome = a.RunOnMainScreen([&] { EditAddressFile(a.m.platform, a.m.state); });
  s.screen = a.m.Screen();
  s.bytes = a.Bytes();
  s.position = a.m.state.record_position;
  return s;
}

TEST(MalformedAddressFiles, TheEditorTreatsThemAsTheirWellFormedRecords) {
  std::mt19937 rng(20240601);
  for (int round = 0; round < 120; ++round) {
    const auto shape = malformed::RandomShape(rng, 6);
    const std::string raw = RandomAddressFile(rng, shape.records, shape.tail);
    const std::string canonical = CanonicalAddressFile(raw);
    const auto keys = RandomEditorKeys(rng);
    std::string script;
    for (const auto& k : keys) script += k + " ";
    SCOPED_TRACE("round " + std::to_string(round) + ", records " + std::to_string(shape.records) + ", tail " +
                 std::to_string(shape.tail) + ", keys " + script);

    const Session from_raw = EditWithKeys(raw, keys);
    const Session from_canonical = EditWithKeys(canonical, keys);
    EXPECT_EQ(from_raw.outcome.exited, from_canonical.outcome.exited);
    EXPECT_EQ(from_raw.outcome.waiting_for_key, from_canonical.outcome.waiting_for_key);
    EXPECT_EQ(from_raw.screen, from_canonical.screen);
    EXPECT_EQ(from_raw.position, from_canonical.position);
    EXPECT_EQ(CanonicalAddressFile(from_raw.bytes), from_canonical.bytes);
    // The bytes of an incomplete last record behind the addresses are left alone.
    if (shape.records > 0) {
      const std::size_t whole = raw.size() - static_cast<std::size_t>(shape.tail);
      ASSERT_GE(from_raw.bytes.size(), whole);
      EXPECT_EQ(from_raw.bytes.substr(from_raw.bytes.size() - static_cast<std::size_t>(shape.tail)), raw.substr(whole));
    }
    if (HasFailure()) return;
  }
}

// Every field shows as its characters and blanks: never a byte behind its
// length, whatever the length byte.
TEST(MalformedAddressFiles, TheFormShowsNoByteBehindAFieldsLength) {
  for (int length : {0, 1, 3, 4, 5, 29, 30, 31, 200, 255}) {
    AddressRecord record = MakeBlankRecord();
    for (int n = 1; n <= kFieldCount; ++n) {
      const FieldLayout& f = FieldInfo(n);
      record.bytes[static_cast<std::size_t>(f.offset)] = static_cast<std::uint8_t>(length);
      for (int i = 1; i <= f.capacity; ++i) record.bytes[static_cast<std::size_t>(f.offset + i)] = '#';
    }
    AddressMachine a;
    a.Prepare(BytesOf(record));
    a.m.keys.Press("Esc");
    ASSERT_FALSE(a.RunOnMainScreen([&] { EditAddressFile(a.m.platform, a.m.state); }).waiting_for_key);
    for (int n = 1; n <= kFieldCount; ++n) {
      const int capacity = FieldInfo(n).capacity;
      const int shown = std::min(length, capacity);
      EXPECT_EQ(StoredField(address_files::RecordsOf(a.Bytes())[0], n),
                std::string(static_cast<std::size_t>(shown), '#') +
                    std::string(static_cast<std::size_t>(capacity - shown), ' '))
          << "length " << length << ", field " << n;
    }
  }
}

TEST(MalformedAddressFiles, TheSearchFindsWhatItFindsInTheWellFormedFile) {
  std::mt19937 rng(777);
  for (int round = 0; round < 150; ++round) {
    const auto shape = malformed::RandomShape(rng, 8);
    const std::string raw = RandomAddressFile(rng, shape.records, shape.tail);
    const int field = 1 + Below(rng, 12);
    // A term from the bytes of the file (control bytes and 0xFF included), or a random one.
    std::string term;
    if (!raw.empty() && Below(rng, 3) != 0) {
      const std::size_t at = static_cast<std::size_t>(Below(rng, static_cast<int>(raw.size())));
      term = raw.substr(at, 1 + static_cast<std::size_t>(Below(rng, 8)));
    } else {
      term = std::string(1, static_cast<char>(malformed::FieldByte(rng)));
    }
    SCOPED_TRACE("round " + std::to_string(round));
    std::uint32_t positions[2] = {};
    std::string screens[2];
    const std::string files[2] = {raw, CanonicalAddressFile(raw)};
    for (int k = 0; k < 2; ++k) {
      TestMachine m;
      m.drive.WriteFile("A.QMD", files[k]);
      AddressFile file(m.files);
      file.Bind("C:\\A.QMD");
      ASSERT_EQ(file.Open(), 0);
      std::uint32_t position = 1;
      SearchState state;
      for (int down = 1; down < field; ++down) m.keys.Press("Down");
      m.keys.Press("Return").Bytes({});
      for (char c : term) {
        // The term input takes printable bytes; control bytes end or edit it.
        const auto byte = static_cast<std::uint8_t>(c);
        m.keys.Bytes({byte == 0 ? std::uint8_t{'0'} : byte});
      }
      m.keys.Press("Return").Press("x");
      m.Run([&] { SearchAddress(m.platform, file, position, state); });
      positions[k] = position;
      screens[k] = m.Screen();
      EXPECT_LE(position, std::max<std::uint32_t>(1, static_cast<std::uint32_t>(shape.records)));
    }
    EXPECT_EQ(positions[0], positions[1]);
    EXPECT_EQ(screens[0], screens[1]);
    if (HasFailure()) return;
  }
}

}  // namespace

}  // namespace brevanto
