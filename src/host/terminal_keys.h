// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <unordered_map>

namespace brevanto {

// Turns what ncurses delivers for a key into the PC's raw key bytes: a CP437
// character, or 0 followed by the PC scan code. Pure logic over a RawKeyInput,
// so it is tested without a terminal.

// One event as get_wch delivers it.
struct RawKey {
  bool is_code = false;  // true: a key code (KEY_UP, an extended key, ...); false: a character
  int value = 0;         // the key code, or the character's Unicode code point
};

// The source of raw events (the terminal, or a script in tests).
class RawKeyInput {
 public:
  virtual ~RawKeyInput() = default;
  // The next event, waiting at most timeout_ms (-1: as long as it takes,
  // 0: only what has already arrived); nullopt when none came in time.
  virtual std::optional<RawKey> Next(int timeout_ms) = 0;
};

// Key codes as ncurses numbers them -> PC scan codes.
using ScanCodeMap = std::unordered_map<int, std::uint8_t>;

// The keys ncurses numbers the same on every terminal: cursor keys, Home, End,
// PgUp, PgDn, Ins, Del, F1-F10, Shift+F1-F10, Shift+Tab.
ScanCodeMap StandardScanCodes();

// The PC scan code of Alt with a character (US layout, either case for
// letters), or 0 when the PC has none.
int AltScanCode(char32_t character);

class KeyDecoder {
 public:
  // codes: every key code to deliver as an extended key; other codes are dropped.
  KeyDecoder(RawKeyInput& input, ScanCodeMap codes) : input_(input), codes_(std::move(codes)) {}

  // The next PC byte; waits for a key. After a 0 the scan code follows.
  std::uint8_t ReadByte();
  // True when a byte can be read at once (a pending scan code counts); waits
  // at most poll_ms for a key to arrive. Keys that give no bytes are dropped.
  bool ByteWaiting(int poll_ms);

  // Called for a typed character that CP437 does not have and that has no
  // stand-in (the euro sign, a heart): nothing is typed, and the user is told
  // so (the terminal sounds the refusal's tone). Characters with a stand-in
  // ("–", "„", "…") give the stand-in's bytes instead.
  void OnRefusedCharacter(std::function<void()> refused) { refused_ = std::move(refused); }

 private:
  std::optional<RawKey> NextRaw(int timeout_ms);
  void Decode(const RawKey& key);
  void DecodeCharacter(char32_t character);
  void DecodeEscape();
  void DropSequence(char32_t introducer, RawKey first);
  void Extended(int scan_code);

  RawKeyInput& input_;
  ScanCodeMap codes_;
  std::deque<std::uint8_t> pending_;
  std::optional<RawKey> pushed_back_;
  std::function<void()> refused_;
};

}  // namespace brevanto
