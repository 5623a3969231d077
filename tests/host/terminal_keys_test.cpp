// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/terminal_keys.h"

#include <curses.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "support/burst_key_input.h"

namespace brevanto {

namespace {

RawKey Ch(char32_t c) { return RawKey{false, static_cast<int>(c)}; }
RawKey Code(int code) { return RawKey{true, code}; }
// A burst of characters.
std::vector<RawKey> Seq(std::u32string_view text) {
  std::vector<RawKey> keys;
  for (char32_t c : text) keys.push_back(Ch(c));
  return keys;
}

// Every PC byte the bursts give, read the way the console reads them.
std::vector<int> Decode(std::vector<std::vector<RawKey>> bursts, ScanCodeMap codes = StandardScanCodes()) {
  BurstInput input(std::move(bursts));
  KeyDecoder decoder(input, std::move(codes));
  std::vector<int> bytes;
  for (int polls = 0; polls < 200; ++polls) {
    if (decoder.ByteWaiting(50)) {
      bytes.push_back(decoder.ReadByte());
    } else if (input.Done()) {
      break;
    }
  }
  return bytes;
}

struct KeyCase {
  const char* name;
  std::vector<std::vector<RawKey>> bursts;
  std::vector<int> bytes;
};

TEST(KeyDecoder, KeysBecomeThePcRawBytes) {
  const KeyCase cases[] = {
      {"up", {{Code(KEY_UP)}}, {0, 72}},
      {"down", {{Code(KEY_DOWN)}}, {0, 80}},
      {"left", {{Code(KEY_LEFT)}}, {0, 75}},
      {"right", {{Code(KEY_RIGHT)}}, {0, 77}},
      {"home", {{Code(KEY_HOME)}}, {0, 71}},
      {"end", {{Code(KEY_END)}}, {0, 79}},
      {"find is home", {{Code(KEY_FIND)}}, {0, 71}},
      {"select is end", {{Code(KEY_SELECT)}}, {0, 79}},
      {"pgup", {{Code(KEY_PPAGE)}}, {0, 73}},
      {"pgdn", {{Code(KEY_NPAGE)}}, {0, 81}},
      {"ins", {{Code(KEY_IC)}}, {0, 82}},
      {"del", {{Code(KEY_DC)}}, {0, 83}},
      {"f1", {{Code(KEY_F(1))}}, {0, 59}},
      {"f2", {{Code(KEY_F(2))}}, {0, 60}},
      {"f9", {{Code(KEY_F(9))}}, {0, 67}},
      {"f10", {{Code(KEY_F(10))}}, {0, 68}},
      {"shift+f1", {{Code(KEY_F(13))}}, {0, 84}},
      {"shift+f3", {{Code(KEY_F(15))}}, {0, 86}},
      {"shift+f4", {{Code(KEY_F(16))}}, {0, 87}},
      {"f11 has no PC code", {{Code(KEY_F(11))}}, {}},
      {"return", {{Ch(13)}}, {13}},
      {"keypad enter", {{Code(KEY_ENTER)}}, {13}},
      {"backspace code", {{Code(KEY_BACKSPACE)}}, {8}},
      {"backspace 127", {{Ch(127)}}, {8}},
      {"backspace 8", {{Ch(8)}}, {8}},
      {"ctrl+c", {{Ch(3)}}, {3}},
      {"tab", {{Ch(9)}}, {9}},
      {"ctrl+@ is not a lone prefix", {{Ch(0)}}, {0, 3}},
      {"plain letters", {Seq(U"aZ 1")}, {'a', 'Z', ' ', '1'}},
      {"umlauts", {Seq(U"äöüÄÖÜß")}, {132, 148, 129, 142, 153, 154, 225}},
      {"no CP437 form: euro refused", {Seq(U"€x")}, {'x'}},
      {"typed glyphs of control bytes refused", {Seq(U"☺←x")}, {'x'}},
      {"mouse and resize codes dropped", {{Code(KEY_MOUSE)}, {Code(KEY_RESIZE)}, {Ch('k')}}, {'k'}},
  };
  for (const KeyCase& c : cases) EXPECT_EQ(Decode(c.bursts), c.bytes) << c.name;
}

// A character a field cannot hold is never dropped without a word: it takes
// its usual CP437 stand-in, or it is refused (the refusal's tone) and nothing
// is typed. Pasted text, which arrives as one burst, follows the same rule.
TEST(KeyDecoder, CharactersWithoutACp437FormTakeTheirStandInOrAreRefused) {
  struct Case {
    std::u32string typed;
    std::string bytes;
    int refused;
  } cases[] = {
      {U"Mo–Fr", "Mo-Fr", 0},
      {U"„Hallo“ ”x”", "\"Hallo\" \"x\"", 0},
      {U"‚ja‘ it’s", "'ja' it's", 0},
      {U"und so…", "und so...", 0},
      {U"5 € ☺!", "5  !", 2},
      {U"←", "", 1},
      {U"Grüße — Köln",
       "Gr\x81\xE1"
       "e - K\x94ln",
       0},
  };
  for (const Case& c : cases) {
    BurstInput input({Seq(c.typed)});
    KeyDecoder decoder(input, StandardScanCodes());
    int refused = 0;
    decoder.OnRefusedCharacter([&refused] { ++refused; });
    std::string bytes;
    for (int polls = 0; polls < 200 && (!input.Done() || decoder.ByteWaiting(0)); ++polls)
      if (decoder.ByteWaiting(50)) bytes += static_cast<char>(decoder.ReadByte());
    EXPECT_EQ(bytes, c.bytes);
    EXPECT_EQ(refused, c.refused) << c.bytes;
  }
}

TEST(KeyDecoder, EscapeAloneWithALetterOrWithASequence) {
  const KeyCase cases[] = {
      {"lone esc", {{Ch(27)}}, {27}},
      {"alt+x", {Seq(U"\x1bx")}, {0, 45}},
      {"alt+X either case", {Seq(U"\x1bX")}, {0, 45}},
      {"alt+q", {Seq(U"\x1bq")}, {0, 16}},
      {"alt+d b r p n",
       {Seq(U"\x1b"
            "d"),
        Seq(U"\x1b"
            "b"),
        Seq(U"\x1br"), Seq(U"\x1bp"), Seq(U"\x1bn")},
       {0, 32, 0, 48, 0, 19, 0, 25, 0, 49}},
      {"alt+a l z m",
       {Seq(U"\x1b"
            "a"),
        Seq(U"\x1bl"), Seq(U"\x1bz"), Seq(U"\x1bm")},
       {0, 30, 0, 38, 0, 44, 0, 50}},
      {"alt+digits",
       {Seq(U"\x1b"
            "1"),
        Seq(U"\x1b"
            "0")},
       {0, 120, 0, 129}},
      {"alt+] gives the scan code 27", {Seq(U"\x1b]")}, {0, 27}},
      {"esc, then a letter later", {{Ch(27)}, {Ch('x')}}, {27, 'x'}},
      {"esc twice at once", {Seq(U"\x1b\x1b")}, {27, 27}},
      {"esc then return at once", {Seq(U"\x1b\r")}, {27, 13}},
      {"esc then a key code at once", {{Ch(27), Code(KEY_UP)}}, {27, 0, 72}},
      {"alt+umlaut has no PC code", {Seq(U"\x1bä"), {Ch('y')}}, {'y'}},
      {"unknown CSI sequence dropped", {Seq(U"\x1b[1;3A"), {Ch('a')}}, {'a'}},
      {"unknown CSI with ~ dropped", {Seq(U"\x1b[23;5~"), {Ch('b')}}, {'b'}},
      {"unknown SS3 dropped", {Seq(U"\x1bOx"), {Ch('c')}}, {'c'}},
      {"linux-console F-key form dropped when unknown", {Seq(U"\x1b[[Z"), {Ch('d')}}, {'d'}},
      {"alt+O alone", {Seq(U"\x1bO")}, {0, 24}},
      {"alt+[ alone", {Seq(U"\x1b[")}, {0, 26}},
      {"esc inside a broken sequence starts a new key", {Seq(U"\x1b[1\x1bx")}, {0, 45}},
      {"sequence cut short by a key code", {{Ch(27), Ch('['), Ch('1'), Code(KEY_DC)}}, {0, 83}},
  };
  for (const KeyCase& c : cases) EXPECT_EQ(Decode(c.bursts), c.bytes) << c.name;
}

TEST(KeyDecoder, CodesFoundAtRunTimeAreExtendedKeys) {
  ScanCodeMap codes = StandardScanCodes();
  codes[600] = 132;  // Ctrl+PgUp as this terminal numbers it
  codes[601] = 118;
  EXPECT_EQ(Decode({{Code(600)}, {Code(601)}, {Code(602)}}, codes), (std::vector<int>{0, 132, 0, 118}));
}

TEST(KeyDecoder, APendingScanCodeCountsAsWaiting) {
  BurstInput input({{Code(KEY_F(3))}});
  KeyDecoder decoder(input, StandardScanCodes());
  EXPECT_EQ(decoder.ReadByte(), 0);
  EXPECT_TRUE(decoder.ByteWaiting(0));
  EXPECT_EQ(decoder.ReadByte(), 61);
  EXPECT_FALSE(decoder.ByteWaiting(50));
}

TEST(KeyDecoder, ADroppedKeyLeavesNothingWaiting) {
  BurstInput input({{Code(KEY_MOUSE)}, {Ch('j')}});
  KeyDecoder decoder(input, StandardScanCodes());
  EXPECT_FALSE(decoder.ByteWaiting(50));
  EXPECT_TRUE(decoder.ByteWaiting(50));
  EXPECT_EQ(decoder.ReadByte(), 'j');
}

TEST(KeyDecoder, ReadByteWaitsPastDroppedKeys) {
  BurstInput input({{Code(KEY_MOUSE)}, Seq(U"\x1b[9;9x"), {Ch('n')}});
  KeyDecoder decoder(input, StandardScanCodes());
  EXPECT_EQ(decoder.ReadByte(), 'n');
}

TEST(AltScanCode, FollowsTheUsLayout) {
  const std::string rows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
  const int starts[] = {16, 30, 44};
  for (int r = 0; r < 3; ++r) {
    for (std::size_t i = 0; i < rows[r].size(); ++i) {
      char c = rows[r][i];
      EXPECT_EQ(AltScanCode(static_cast<char32_t>(c)), starts[r] + static_cast<int>(i)) << c;
      EXPECT_EQ(AltScanCode(static_cast<char32_t>(c - 'a' + 'A')), starts[r] + static_cast<int>(i)) << c;
    }
  }
  for (char32_t none : {U'!', U'ä', U' ', U'\x7f', U'\x01'}) EXPECT_EQ(AltScanCode(none), 0);
}

}  // namespace

}  // namespace brevanto
