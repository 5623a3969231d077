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
// The same as a view: of the bytes themselves (without a byte-order mark) where
// they are UTF-8 already, else of the converted text, kept in `storage`.
std::string_view InputTextAsUtf8(std::string_view bytes, std::string& storage, bool& guessed);

// UTF-8 text in CP437 for a record field. Decomposed letters (a base letter and
// a combining accent) are put together first; every character without a CP437
// form, and every control character, becomes "?" and sets `replaced`.
std::string Cp437FromUtf8(std::string_view utf8, bool& replaced);
// The same text written over out, whose storage it reuses.
void Cp437FromUtf8(std::string_view utf8, std::string& out, bool& replaced);

// Whether a conversion to CP437 (with one_line: OneLineCp437FromUtf8, whose
// line breaks are no characters to replace) would replace a character of the
// text by "?", found piece by piece without a copy of the whole text.
bool HasCharacterWithoutCp437Form(std::string_view utf8, bool one_line);

// The longest beginning of a UTF-8 text of at most `bytes` octets that ends
// before a character (never inside one, nor before an accent that combines
// with the letter in front of it).
std::string_view Utf8Head(std::string_view utf8, std::size_t bytes);

// A text on one line: each line break (CR LF, CR or LF) becomes ", ".
std::string OneLine(std::string_view text);
// Cp437FromUtf8(OneLine(utf8)) in one pass, written over out. Returns whether
// the text had a line break.
bool OneLineCp437FromUtf8(std::string_view utf8, std::string& out, bool& replaced);

// A value from an input file as it may be shown on a terminal: control
// characters (C0, DEL, C1) and bytes that are not UTF-8 appear as \xNN, so no
// outside byte reaches the terminal raw.
std::string VisibleText(std::string_view text);

// The length of the line end that stands at `at` in the text: 3 for CR CR LF
// (as some phones write it), 2 for CR LF, 1 for a lone LF or CR, 0 for none.
inline std::size_t LineEndAt(std::string_view text, std::size_t at) {
  if (at >= text.size()) return 0;
  if (text[at] == '\n') return 1;
  if (text[at] != '\r') return 0;
  if (text.substr(at, 3) == "\r\r\n") return 3;
  return text.substr(at, 2) == "\r\n" ? 2 : 1;
}

// Finds the line ends of one text from its beginning on: the next CR or LF at
// or after an offset, the offsets asked for never decreasing. Each byte is
// looked at about once, with memchr, whatever the lines end with (a text of
// lone CRs included), where find_first_of would call memchr for every byte.
class LineEndFinder {
 public:
  explicit LineEndFinder(std::string_view text) : text_(text) {}
  // The offset of the first CR or LF at or after `from`, npos when there is none.
  std::size_t Next(std::size_t from);

 private:
  // The offset of the first `byte` at or after from, kept while it is not passed.
  std::size_t Cached(char byte, std::size_t from, std::size_t& cached);
  std::string_view text_;
  std::size_t next_cr_ = 0, next_lf_ = 0;
  bool have_cr_ = false, have_lf_ = false;
};

// The lines of a text, split at its line ends (CR CR LF, CR LF, LF or CR).
// An empty text is one empty line.
std::vector<std::string> TextLines(std::string_view text);
// The same lines appended to lines.
void AppendTextLines(std::string_view text, std::vector<std::string>& lines);

// Whether two texts are the same but for the case of ASCII letters.
bool EqualsNoCase(std::string_view a, std::string_view b);
// Whether the text holds the part somewhere, the case of ASCII letters aside.
bool ContainsNoCase(std::string_view text, std::string_view part);

// The parts that are not blank, joined by the separator.
std::string JoinedNonEmpty(const std::vector<std::string>& parts, std::string_view separator);

// The text without the blanks (only those, code 32) at its end, as the fields
// of the address record are padded.
std::string_view WithoutTrailingBlanks(std::string_view text);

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

// Whether a text is empty or white space only, as Trimmed(text).empty().
inline bool IsBlank(std::string_view text) {
  for (char c : text)
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
  return true;
}

}  // namespace brevanto
