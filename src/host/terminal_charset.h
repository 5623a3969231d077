// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace brevanto {

// The character set of the user's terminal (the locale's, as iconv names it):
// what it can show, the stand-in for what it cannot, and how the bytes it sends
// become characters. Pure over iconv, so it is tested without a terminal.

// What the terminal draws for a code point.
struct ShownGlyph {
  char32_t character = U' ';  // the code point itself, or a stand-in the set has
  // For lines, blocks and arrows the set lacks: the letter of the VT100 line
  // drawing set ('q' a horizontal line, 'l' a top left corner); the terminal
  // draws it in its alternate set where it has one, otherwise `character`, an
  // ASCII stand-in ('-', '+'). 0: none.
  char line_drawing = 0;
  bool operator==(const ShownGlyph&) const = default;
};

class TerminalCharset {
 public:
  explicit TerminalCharset(std::string codeset);
  ~TerminalCharset();
  TerminalCharset(const TerminalCharset&) = delete;
  TerminalCharset& operator=(const TerminalCharset&) = delete;

  const std::string& codeset() const { return codeset_; }
  bool IsUtf8() const { return utf8_; }
  // Whether the set has the character.
  bool CanShow(char32_t character) const;
  // The character, or its stand-in: a line drawing character, the one
  // character iconv transliterates it to ("e" for "é"), else "?".
  ShownGlyph Shown(char32_t character) const;

 private:
  std::string codeset_;
  bool utf8_ = false;
  void* to_set_ = nullptr;         // iconv from UTF-32LE into the set
  void* transliterate_ = nullptr;  // the same with //TRANSLIT
};

// Turns the bytes a terminal sends into characters of its set. A byte that
// begins no character of the set, or a character that stays unfinished, is
// never lost and never takes the bytes after it along: it counts as the
// Windows-1252 character of that byte (a Latin-1 or Windows terminal in a
// UTF-8 session sends such bytes).
class InputDecoder {
 public:
  explicit InputDecoder(const std::string& codeset);
  ~InputDecoder();
  InputDecoder(const InputDecoder&) = delete;
  InputDecoder& operator=(const InputDecoder&) = delete;

  // Takes one byte; the characters now complete come out in order (none while
  // a character is unfinished).
  std::vector<char32_t> Feed(std::uint8_t byte);
  // Whether bytes of an unfinished character wait for the rest.
  bool Pending() const { return !bytes_.empty(); }
  // Gives the unfinished character up: its bytes come out one by one.
  std::vector<char32_t> Flush();

 private:
  std::vector<char32_t> Drain(bool give_up);
  std::deque<std::uint8_t> bytes_;
  void* from_set_ = nullptr;  // iconv from the set into UTF-32LE; null: the set is unknown
};

// The character a byte stands for in Windows-1252 (Latin-1 with printable
// characters in 0x80-0x9F); the five bytes it leaves free stay C1 controls.
char32_t Windows1252Character(std::uint8_t byte);

}  // namespace brevanto
