// SPDX-License-Identifier: GPL-3.0-or-later
// Whatever ncurses hands over (characters of any value, key codes of any
// number, escape sequences cut anywhere, in bursts of any shape), the key
// decoder gives only PC key bytes: characters, and 0 with a scan code of a key
// it knows; one key at most for each event; and it never waits for more.
#include <curses.h>
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <stdexcept>
#include <vector>

#include "host/terminal_keys.h"
#include "support/burst_key_input.h"
#include "text/cp437.h"

namespace brevanto {

namespace {

RawKey RandomEvent(std::mt19937& rng) {
  auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
  static const int kCodes[] = {
      KEY_UP,        KEY_DOWN,  KEY_F(1), KEY_F(12), KEY_F(13), KEY_F(24), KEY_F(63), KEY_MOUSE, KEY_RESIZE,
      KEY_BACKSPACE, KEY_ENTER, KEY_DC,   KEY_IC,    KEY_BTAB,  KEY_MAX,   0,         -1,        0x7FFFFFFF};
  static const char32_t kSequenceBytes[] = {0x1B, '[', 'O', '1', ';', '5', '~', 'A', 'P', '[', 0x7F, 0};
  switch (pick(6)) {
    case 0: return {true, kCodes[pick(static_cast<int>(std::size(kCodes)))]};
    case 1: return {true, pick(1000)};
    case 2: return {false, static_cast<int>(kSequenceBytes[pick(static_cast<int>(std::size(kSequenceBytes)))])};
    case 3: return {false, pick(0x80)};
    case 4: return {false, pick(0x3000)};
    default: return {false, static_cast<int>(rng())};  // any value, negative and beyond Unicode too
  }
}

TEST(MalformedKeyInput, OnlyKnownKeysBecomePcBytes) {
  const ScanCodeMap codes = StandardScanCodes();
  std::set<int> known_scan_codes = {3};
  for (const auto& [code, scan] : codes) known_scan_codes.insert(scan);
  for (char32_t c = 0; c < 0x80; ++c)
    if (int scan = AltScanCode(c)) known_scan_codes.insert(scan);

  std::mt19937 rng(437);
  for (int round = 0; round < 3000; ++round) {
    std::vector<std::vector<RawKey>> bursts(1 + rng() % 6);
    int events = 0;
    for (auto& burst : bursts)
      for (int n = static_cast<int>(rng() % 8); n > 0; --n, ++events) burst.push_back(RandomEvent(rng));
    BurstInput input(bursts);
    KeyDecoder decoder(input, codes);
    std::vector<int> bytes;
    try {
      for (int polls = 0; polls < 1000 && !(input.Done() && !decoder.ByteWaiting(0)); ++polls)
        while (decoder.ByteWaiting(50)) bytes.push_back(decoder.ReadByte());
    } catch (const std::runtime_error& e) {
      ADD_FAILURE() << "round " << round << ": " << e.what();
    }
    ASSERT_TRUE(input.Done()) << "round " << round << ": the decoder stopped reading";
    int keys = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i, ++keys) {
      if (bytes[i] != 0) continue;
      ASSERT_LT(i + 1, bytes.size()) << "round " << round << ": a 0 without its scan code";
      EXPECT_TRUE(known_scan_codes.count(bytes[++i])) << "round " << round << ": scan code " << bytes[i];
    }
    EXPECT_LE(keys, events) << "round " << round;
    if (HasFailure()) return;
  }
}

// A typed character that has a CP437 form gives that byte; one without, or a
// glyph that stands for a control byte, gives nothing.
TEST(MalformedKeyInput, CharactersBeyondAsciiGiveTheirCp437ByteOrNothing) {
  for (char32_t c : {U'ä', U'ß', U'€', U'☺', U'←', U'⌂', U'\u00A0', U'\u2302', U'\uFFFD', U'\U0001F600',
                     char32_t{0x110000}, char32_t{0xD800}, char32_t{0xFFFFFFFF}}) {
    BurstInput input({{RawKey{false, static_cast<int>(c)}}});
    KeyDecoder decoder(input, StandardScanCodes());
    std::vector<int> bytes;
    while (decoder.ByteWaiting(50)) bytes.push_back(decoder.ReadByte());
    const int cp437 = Cp437FromCodePoint(c);
    if (cp437 >= 0x80) {
      EXPECT_EQ(bytes, std::vector<int>{cp437}) << static_cast<long>(c);
    } else {
      EXPECT_TRUE(bytes.empty()) << static_cast<long>(c);
    }
  }
}

}  // namespace

}  // namespace brevanto
