// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/terminal_keys.h"

#include <curses.h>

#include <string_view>

#include "text/cp437.h"

namespace brevanto {

namespace {

constexpr std::uint8_t kEsc = 27;
constexpr std::uint8_t kBackspace = 8;
constexpr std::uint8_t kReturn = 13;
// Ctrl+@ types the byte 0 on a terminal; the PC delivers it as 0 and scan code 3.
constexpr std::uint8_t kCtrlAtScanCode = 3;
// Bytes of a control sequence that arrive at once are read up to this many.
constexpr int kLongestSequence = 32;

}  // namespace

ScanCodeMap StandardScanCodes() {
  ScanCodeMap map = {
      {KEY_UP, 72},
      {KEY_DOWN, 80},
      {KEY_LEFT, 75},
      {KEY_RIGHT, 77},
      {KEY_HOME, 71},
      {KEY_END, 79},
      {KEY_PPAGE, 73},
      {KEY_NPAGE, 81},
      {KEY_IC, 82},
      {KEY_DC, 83},
      {KEY_BTAB, 15},
      // VT220-style keypads: Find and Select stand where Home and End are.
      {KEY_FIND, 71},
      {KEY_SELECT, 79},
      // The keypad's corners with NumLock off.
      {KEY_A1, 71},
      {KEY_A3, 73},
      {KEY_C1, 79},
      {KEY_C3, 81},
  };
  for (int n = 1; n <= 10; ++n) {
    map[KEY_F(n)] = static_cast<std::uint8_t>(58 + n);       // F1-F10: 59-68
    map[KEY_F(12 + n)] = static_cast<std::uint8_t>(83 + n);  // Shift+F1-F10: 84-93
  }
  return map;
}

int AltScanCode(char32_t c) {
  static constexpr std::string_view kRows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
  static constexpr int kRowStarts[] = {16, 30, 44};
  if (c >= U'A' && c <= U'Z') c = c - U'A' + U'a';
  for (int row = 0; row < 3; ++row) {
    auto at = kRows[row].find(static_cast<char>(c));
    if (c < 0x80 && at != std::string_view::npos) return kRowStarts[row] + static_cast<int>(at);
  }
  if (c >= U'1' && c <= U'9') return 120 + static_cast<int>(c - U'1');
  switch (c) {
    case U'0': return 129;
    case U'-': return 130;
    case U'=': return 131;
    case U'[': return 26;
    case U']': return 27;
    case U';': return 39;
    case U'\'': return 40;
    case U'`': return 41;
    case U'\\': return 43;
    case U',': return 51;
    case U'.': return 52;
    case U'/': return 53;
    default: return 0;
  }
}

std::uint8_t KeyDecoder::ReadByte() {
  while (pending_.empty()) {
    if (auto key = NextRaw(-1)) Decode(*key);
  }
  std::uint8_t byte = pending_.front();
  pending_.pop_front();
  return byte;
}

bool KeyDecoder::ByteWaiting(int poll_ms) {
  if (pending_.empty()) {
    if (auto key = NextRaw(poll_ms)) Decode(*key);
    // A key that arrived with a dropped sequence is waiting too.
    while (pending_.empty() && pushed_back_) Decode(*NextRaw(0));
  }
  return !pending_.empty();
}

std::optional<RawKey> KeyDecoder::NextRaw(int timeout_ms) {
  if (pushed_back_) {
    RawKey key = *pushed_back_;
    pushed_back_.reset();
    return key;
  }
  return input_.Next(timeout_ms);
}

void KeyDecoder::Extended(int scan_code) {
  pending_.push_back(0);
  pending_.push_back(static_cast<std::uint8_t>(scan_code));
}

void KeyDecoder::Decode(const RawKey& key) {
  if (!key.is_code) {
    DecodeCharacter(static_cast<char32_t>(key.value));
  } else if (key.value == KEY_BACKSPACE) {
    pending_.push_back(kBackspace);
  } else if (key.value == KEY_ENTER) {
    pending_.push_back(kReturn);
  } else if (auto it = codes_.find(key.value); it != codes_.end()) {
    Extended(it->second);
  }
  // Any other key code (mouse, resize, keys the PC lacks) gives no bytes.
}

void KeyDecoder::DecodeCharacter(char32_t c) {
  if (c == kEsc) return DecodeEscape();
  if (c == 0x7F) return pending_.push_back(kBackspace);
  if (c == 0) return Extended(kCtrlAtScanCode);
  if (c < 0x80) return pending_.push_back(static_cast<std::uint8_t>(c));
  // Typed characters become CP437 bytes. Those without one, and glyphs that
  // stand for control bytes (a typed arrow must not act as Esc), take their
  // stand-in or are refused: never dropped without a word.
  int byte = Cp437FromCodePoint(c);
  if (byte >= 0x80) return pending_.push_back(static_cast<std::uint8_t>(byte));
  const std::string_view stand_in = Cp437StandIn(c);
  for (char b : stand_in) pending_.push_back(static_cast<std::uint8_t>(b));
  if (stand_in.empty() && refused_) refused_();
}

// Esc has arrived (ncurses has already waited its escape delay). What came
// with it at once decides: nothing is Esc itself, a character with an Alt code
// is Alt+that character, "[" or "O" with more is a control sequence no key
// stands for (dropped), a control character or key is another key after Esc.
void KeyDecoder::DecodeEscape() {
  auto next = NextRaw(0);
  if (!next) return pending_.push_back(kEsc);
  if (next->is_code) {
    pushed_back_ = next;
    return pending_.push_back(kEsc);
  }
  const char32_t c = static_cast<char32_t>(next->value);
  if (c == U'[' || c == U'O') {
    if (auto first = NextRaw(0)) return DropSequence(c, *first);
  }
  if (int scan = AltScanCode(c)) return Extended(scan);
  if (c < 0x20 || c == 0x7F) {
    pushed_back_ = next;
    return pending_.push_back(kEsc);
  }
  // Alt with a character the PC gives no code for: dropped.
}

// Reads the rest of an unknown control sequence that arrived at once and
// drops it: "O" and one character, "[[" and one character (the Linux console's
// F1-F5), or "[" with parameters up to the final byte.
void KeyDecoder::DropSequence(char32_t introducer, RawKey key) {
  bool final_next = introducer == U'O';
  for (int read = 0; read < kLongestSequence; ++read) {
    if (key.is_code) {
      pushed_back_ = key;
      return;
    }
    const char32_t c = static_cast<char32_t>(key.value);
    if (c == kEsc) {  // a new key begins
      pushed_back_ = key;
      return;
    }
    if (final_next || (c >= 0x40 && c <= 0x7E && !(read == 0 && c == U'['))) return;
    if (read == 0 && c == U'[') final_next = true;
    auto next = NextRaw(0);
    if (!next) return;
    key = *next;
  }
}

}  // namespace brevanto
