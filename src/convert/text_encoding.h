// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace brevanto {

// Text conversions at the edge of the contact formats: the input's encodings to
// UTF-8, UTF-8 to the address record's CP437, and values made safe to show.

// The text without a leading UTF-8 byte-order mark.
std::string_view WithoutByteOrderMark(std::string_view text);

// Whether the bytes are well-formed UTF-8.
bool IsValidUtf8(std::string_view bytes);

// Converts bytes in a named character set (as a vCard's CHARSET parameter or
// a file's encoding names it: "UTF-8", "ISO-8859-1", "WINDOWS-1252", ...) to
// UTF-8 through iconv. Returns false for a character set iconv does not know
// or bytes that are not valid in it; utf8 is then unchanged.
bool ConvertToUtf8(std::string_view bytes, const std::string& charset, std::string& utf8);

// Converts many values to UTF-8 as ConvertToUtf8 does, opening each character
// set through iconv once (opening one costs far more than converting a value).
class Utf8Converter {
 public:
  Utf8Converter() = default;
  ~Utf8Converter();
  Utf8Converter(const Utf8Converter&) = delete;
  Utf8Converter& operator=(const Utf8Converter&) = delete;

  // As ConvertToUtf8.
  bool Convert(std::string_view bytes, const std::string& charset, std::string& utf8);

 private:
  std::map<std::string, void*> opened_;  // iconv descriptors by character set, null where it has none
};

// The text of an input file as UTF-8: without a byte-order mark; UTF-16 with
// its byte-order mark is converted; bytes that are not UTF-8 are read as
// Windows-1252 (what older Windows exports write), and `guessed` says so.
std::string InputTextAsUtf8(std::string_view bytes, bool& guessed);
// The same, with the character sets opened by converter.
std::string InputTextAsUtf8(std::string_view bytes, bool& guessed, Utf8Converter& converter);

// UTF-8 text in CP437 for a record field. Decomposed letters (a base letter and
// a combining accent) are put together first; every character without a CP437
// form, and every control character, becomes "?" and sets `replaced`.
std::string Cp437FromUtf8(std::string_view utf8, bool& replaced);
// The same text written over out, whose storage it reuses.
void Cp437FromUtf8(std::string_view utf8, std::string& out, bool& replaced);

// A text on one line: each line break (CR LF, CR or LF) becomes ", ".
std::string OneLine(std::string_view text);
// Cp437FromUtf8(OneLine(utf8)) in one pass, written over out. Returns whether
// the text had a line break.
bool OneLineCp437FromUtf8(std::string_view utf8, std::string& out, bool& replaced);

// A value from an input file as it may be shown on a terminal: control
// characters (C0, DEL, C1) and bytes that are not UTF-8 appear as \xNN, so no
// outside byte reaches the terminal raw.
std::string VisibleText(std::string_view text);

// The lines of a text, split at line feeds, a carriage return before one dropped.
// An empty text is one empty line.
std::vector<std::string> TextLines(std::string_view text);
// The same lines appended to lines.
void AppendTextLines(std::string_view text, std::vector<std::string>& lines);

// Whether two texts are the same but for the case of ASCII letters.
bool EqualsNoCase(std::string_view a, std::string_view b);

// The parts that are not blank, joined by the separator.
std::string JoinedNonEmpty(const std::vector<std::string>& parts, std::string_view separator);

// The text without blanks (and tabs) at its end.
inline std::string_view TrimmedRight(std::string_view text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}
// The text without white space at either end. (Inline: the readers call it for
// every line, parameter and value.)
inline std::string_view Trimmed(std::string_view text) {
  text = TrimmedRight(text);
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\r' || text.front() == '\n'))
    text.remove_prefix(1);
  while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' ')) text.remove_suffix(1);
  return text;
}

}  // namespace brevanto
