// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace brevanto {

class Console;

// Puts what a program in a pseudo-terminal prints onto the console, as a DOS
// program's output would appear: UTF-8 text as CP437 characters from the cursor
// on (characters without a CP437 form and bytes that are not UTF-8 as "?"),
// wrapping after column 80 and scrolling at row 25 (an overlong form of a
// character counts as not UTF-8). CR goes to column 1, LF to
// the start of the next line, backspace one column left, a tab to the next
// multiple of eight, the bell is a short tone. Terminal control sequences
// (ESC [ ..., ESC with intermediate bytes, the strings ESC ] ..., ESC P ...,
// ESC X, ESC ^ and ESC _ up to their terminator; CAN or SUB break any of them
// off) and other control characters show nothing.
class ChildOutputWriter {
 public:
  explicit ChildOutputWriter(Console& console) : console_(console) {}
  // Takes the output in pieces of any size; a character split between two
  // pieces is written whole.
  void Write(std::string_view bytes);

 private:
  enum class State { kText, kEscape, kEscapeIntermediate, kControlSequence, kString, kStringEscape };

  // One byte of the output, in whatever state the writer is.
  void Byte(unsigned char byte);
  // A byte inside a terminal control sequence or string (state_ is not kText):
  // moves the state on, back to kText after the sequence's last byte.
  void SequenceByte(unsigned char byte);
  // The state the byte that follows ESC begins.
  static State AfterEscape(unsigned char byte);
  // A byte while a UTF-8 character waits for continuation bytes: a continuation
  // byte is taken (the character written once complete) and gives true; any
  // other ends the cut-short character as "?" and gives false, for the byte to
  // be read afresh.
  bool ContinueCharacter(unsigned char byte);
  // A byte in plain text with no character pending: a character, a control
  // character, or the first byte of a multi-byte character.
  void StartCharacter(unsigned char byte);
  void Character(char32_t code_point);
  void Control(unsigned char byte);

  Console& console_;
  State state_ = State::kText;
  char32_t pending_ = 0;  // the bits of a UTF-8 sequence so far
  int missing_ = 0;       // its continuation bytes still to come
  int length_ = 0;        // and its continuation bytes in all
};

// The bytes a typed key sends to the program: Return as "\r", Backspace as the
// terminal's erase character DEL, other control keys (Esc, Ctrl+C, ...) as
// themselves, characters from CP437 in UTF-8. `key` is a raw key byte that is
// not 0; extended keys (0 and a scan code) send nothing.
std::string KeyBytesForChild(std::uint8_t key);

}  // namespace brevanto
