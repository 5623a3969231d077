// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/terminal_key_setup.h"

#include <curses.h>
#include <term.h>

#include <cstdlib>
#include <initializer_list>

namespace brevanto {

namespace {

struct TaughtKey {
  const char* terminfo_name;                     // how terminfo calls the key
  int standard_code;                             // ncurses' own code, 0 for extended keys
  std::initializer_list<const char*> sequences;  // what terminals send for it
  std::uint8_t scan_code;
};

const TaughtKey kTaughtKeys[] = {
    {"kcuu1", KEY_UP, {"\033[A", "\033OA"}, 72},
    {"kcud1", KEY_DOWN, {"\033[B", "\033OB"}, 80},
    {"kcub1", KEY_LEFT, {"\033[D", "\033OD"}, 75},
    {"kcuf1", KEY_RIGHT, {"\033[C", "\033OC"}, 77},
    {"khome", KEY_HOME, {"\033[1~", "\033[7~", "\033[H", "\033OH"}, 71},
    {"kend", KEY_END, {"\033[4~", "\033[8~", "\033[F", "\033OF"}, 79},
    {"kpp", KEY_PPAGE, {"\033[5~"}, 73},
    {"knp", KEY_NPAGE, {"\033[6~"}, 81},
    {"kich1", KEY_IC, {"\033[2~"}, 82},
    {"kdch1", KEY_DC, {"\033[3~"}, 83},
    {"kf1", KEY_F(1), {"\033OP", "\033[11~", "\033[[A"}, 59},
    {"kf2", KEY_F(2), {"\033OQ", "\033[12~", "\033[[B"}, 60},
    {"kf3", KEY_F(3), {"\033OR", "\033[13~", "\033[[C"}, 61},
    {"kf4", KEY_F(4), {"\033OS", "\033[14~", "\033[[D"}, 62},
    {"kf5", KEY_F(5), {"\033[15~", "\033[[E"}, 63},
    {"kf6", KEY_F(6), {"\033[17~"}, 64},
    {"kf7", KEY_F(7), {"\033[18~"}, 65},
    {"kf8", KEY_F(8), {"\033[19~"}, 66},
    {"kf9", KEY_F(9), {"\033[20~"}, 67},
    {"kf10", KEY_F(10), {"\033[21~"}, 68},
    {"kf13", KEY_F(13), {"\033[1;2P", "\033O2P"}, 84},
    {"kf14", KEY_F(14), {"\033[1;2Q", "\033O2Q"}, 85},
    {"kf15", KEY_F(15), {"\033[1;2R", "\033O2R"}, 86},
    {"kf16", KEY_F(16), {"\033[1;2S", "\033O2S"}, 87},
    {"kcbt", KEY_BTAB, {"\033[Z"}, 15},
    {"kPRV5", 0, {"\033[5;5~"}, 132},
    {"kNXT5", 0, {"\033[6;5~"}, 118},
    {"kHOM5", 0, {"\033[1;5H"}, 119},
    {"kEND5", 0, {"\033[1;5F"}, 117},
    {"kLFT5", 0, {"\033[1;5D"}, 115},
    {"kRIT5", 0, {"\033[1;5C"}, 116},
};

// The code ncurses gives a terminfo key name in this terminal, or 0.
int CodeOfName(const char* name) {
  char* sequence = tigetstr(name);
  if (sequence == nullptr || sequence == reinterpret_cast<char*>(-1)) return 0;
  int code = key_defined(sequence);
  return code > 0 ? code : 0;
}

// A key code that no sequence is bound to and the map does not use.
int UnusedCode(const ScanCodeMap& map) {
  for (int code = KEY_MAX + 1;; ++code) {
    if (map.count(code)) continue;
    char* bound = keybound(code, 0);
    if (bound == nullptr) return code;
    std::free(bound);
  }
}

}  // namespace

ScanCodeMap TeachKeySequences() {
  ScanCodeMap map = StandardScanCodes();
  for (const TaughtKey& key : kTaughtKeys) {
    int code = key.standard_code != 0 ? key.standard_code : CodeOfName(key.terminfo_name);
    if (code != 0) map.emplace(code, key.scan_code);
    for (const char* sequence : key.sequences) {
      int bound = key_defined(sequence);
      if (bound > 0) {
        // Known under another code (ESC[1~ is "Find" in some entries): the
        // key that sends it is still this one, unless the code means another.
        map.emplace(bound, key.scan_code);
      } else if (bound == 0) {
        if (code == 0) {
          code = UnusedCode(map);
          map.emplace(code, key.scan_code);
        }
        define_key(sequence, code);
      }
      // bound < 0: the sequence begins a longer known one; leave it alone.
    }
  }
  return map;
}

}  // namespace brevanto
