// SPDX-License-Identifier: GPL-3.0-or-later
#include "password/password_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "text/cp437.h"

namespace brevanto {

namespace {

// Checks the password record in memory: folding of letters, the plain form with its length in byte
// 0, and the digest form with a marker there. PlainRecord and DigestRecord build records that
// RecordMatches then compares with typed text, first as built and then damaged on purpose. Texts
// go through cp437 wherever umlauts matter, because a record holds one byte per character. The
// cheapest cost keeps the many digests quick.
const DigestCost kCheap = DigestCost::Cheapest();

// Puts the size in byte 0 and the text from byte 1, so "GEHEIM" gives 6, the six letters and 0xEE
// from byte 7 on. The text must be no longer than kMaxPlainLength, or byte 0 no longer stands for
// a plain record.
PasswordRecord PlainRecord(std::string_view text) {
  PasswordRecord record{};
  record.fill(0xEE);  // the rest of a plain record means nothing
  record[0] = static_cast<std::uint8_t>(text.size());
  std::copy(text.begin(), text.end(), record.begin() + 1);
  return record;
}

// A failed digest is reported here and gives back a zeroed record, so the calling test runs on
// instead of throwing.
PasswordRecord DigestRecord(std::string_view password) {
  auto record = DigestRecordFor(password, kCheap);
  EXPECT_TRUE(record.has_value());
  return record.value_or(PasswordRecord{});
}

TEST(PasswordText, UpperCaseTouchesOnlyAToZ) {
  EXPECT_EQ(UpperCaseLetters("abcxyz"), "ABCXYZ");
  // The signs @ [ ` { are the direct neighbours of A, Z, a and z in ASCII, so a range one too wide
  // would change them.
  EXPECT_EQ(UpperCaseLetters("MiX3d-_@[`{"), "MIX3D-_@[`{");
  // ä ö ü ß and their upper-case forms stay as they are.
  EXPECT_EQ(UpperCaseLetters(cp437("äöüßÄÖÜ")), cp437("äöüßÄÖÜ"));
  EXPECT_EQ(UpperCaseLetters(""), "");
}

TEST(PasswordRecord, PlainFormMatchesInEitherCase) {
  struct Case {
    const char* stored;
    const char* typed;
    bool match;
  };
  const Case cases[] = {
      {"GEHEIM", "geheim", true},
      {"geheim", "GEHEIM", true},
      {"GeHeIm", "gEhEiM", true},
      {"GEHEIM", "GEHEI", false},
      {"GEHEIM", "GEHEIMX", false},
      {"", "", true},
      {"", "A", false},
      {"A", "", false},
      {"12345678", "12345678", true},
      {"Ä", "ä", false},
      {"ä", "Ä", false},
      {"ä", "ä", true},
      {"Über", "üBER", false},
      {"Über", "ÜBER", true},
      {"ESC", "esc", true},
      {"12345678", "123456789", false},
      {"1234567", "12345678", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(RecordMatches(PlainRecord(cp437(c.stored)), cp437(c.typed)), c.match) << c.stored << " / " << c.typed;
}

TEST(PasswordRecord, DigestFormLayout) {
  PasswordRecord record = DigestRecord("geheim");
  EXPECT_EQ(record[0], kDigestMarker);
  // Byte 0 alone tells the two forms apart, so the marker must lie above every plain length.
  EXPECT_GT(record[0], kMaxPlainLength);
  auto end = std::find(record.begin() + 1, record.end(), 0);
  ASSERT_NE(end, record.end());
  EXPECT_EQ(std::string(record.begin() + 1, end).rfind("$argon2id$", 0), 0u);
  EXPECT_TRUE(std::all_of(end, record.end(), [](std::uint8_t b) { return b == 0; }));
  // Nothing of the password stands in the record, in any case.
  std::string bytes(record.begin(), record.end());
  EXPECT_EQ(bytes.find("geheim"), std::string::npos);
  EXPECT_EQ(bytes.find("GEHEIM"), std::string::npos);
  // A fresh salt each time.
  EXPECT_NE(DigestRecord("geheim"), record);
}

TEST(PasswordRecord, DigestFormMatchesInEitherCase) {
  struct Case {
    const char* stored;
    const char* typed;
    bool match;
  };
  const Case cases[] = {
      {"geheim", "GEHEIM", true}, {"GEHEIM", "geheim", true}, {"geheim", "geheim!", false}, {"", "", true},
      {"", "x", false},           {"äb", "äB", true},         {"äb", "ÄB", false},          {"Ä", "ä", false},
      {"f1", "F1", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(RecordMatches(DigestRecord(cp437(c.stored)), cp437(c.typed)), c.match) << c.stored << " / " << c.typed;
}

TEST(PasswordRecord, DamagedOrUnknownRecordsMatchNothing) {
  const std::string tries[] = {"", "GEHEIM", "geheim", std::string(8, '\0')};
  PasswordRecord zeros_behind_marker{};
  zeros_behind_marker[0] = kDigestMarker;
  PasswordRecord unknown_marker = DigestRecord("geheim");
  unknown_marker[0] = kDigestMarker + 1;
  PasswordRecord no_end = DigestRecord("geheim");
  // Overwrites the first zero and all behind it, so the digest string has no end within the
  // record.
  std::fill(std::find(no_end.begin() + 1, no_end.end(), 0), no_end.end(), '$');
  PasswordRecord broken_digest = DigestRecord("geheim");
  broken_digest[40] ^= 0x01;
  PasswordRecord other_algorithm = DigestRecord("geheim");
  // Nine characters cover "$argon2id" but not the "$" after it, so the string now begins
  // "$argon2i$$".
  std::copy_n("$argon2i$", 9, other_algorithm.begin() + 1);
  PasswordRecord all_ones;
  all_ones.fill(0xFF);
  const std::pair<const char*, PasswordRecord> records[] = {
      {"marker alone", zeros_behind_marker}, {"unknown marker", unknown_marker}, {"digest without end", no_end},
      {"damaged digest", broken_digest},     {"not Argon2id", other_algorithm},  {"all 0xFF", all_ones},
  };
  for (const auto& [name, record] : records)
    for (const auto& typed : tries) EXPECT_FALSE(RecordMatches(record, typed)) << name << " / " << typed;
  // Every byte 0 from 9 on but the marker is a form the program does not know.
  for (int marker = kMaxPlainLength + 1; marker < 256; ++marker) {
    // The table above already tries this marker with only zeros behind it.
    if (marker == kDigestMarker) continue;
    PasswordRecord record{};
    record[0] = static_cast<std::uint8_t>(marker);
    EXPECT_FALSE(RecordMatches(record, "")) << marker;
  }
}

}  // namespace

}  // namespace brevanto
