// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <array>
#include <deque>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "convert/text_encoding.h"

namespace brevanto {

// The content lines of vCard 2.1, 3.0 and 4.0 files, as a small line reader:
// folded lines are unfolded (a line that begins with a blank or a tab goes on
// the line before); parameters are read in both spellings (TYPE=HOME,VOICE or
// TYPE=home;TYPE=voice, and the bare HOME;VOICE of version 2.1, where a bare
// QUOTED-PRINTABLE or BASE64 names the encoding); quoted-printable values go
// on across soft line breaks and are decoded, and a CHARSET parameter says
// what their bytes are. Values end up in UTF-8, still with their escapes.
//
// The texts of a property are views: into the input where they stand in it as
// they are, else into text the reader made (an unfolded line, a decoded or
// converted value). A file of thousands of cards is read without a copy of
// every value.

struct VCardParam {
  std::string_view name;   // upper case; TYPE or ENCODING for the bare ones of version 2.1
  std::string_view value;  // without its quotes
};

struct VCardProperty {
  int line = 0;                        // the line where the property begins, from 1
  std::string_view group;              // "item1" of "item1.TEL", as written
  std::string_view name;               // upper case: "TEL"
  std::span<const VCardParam> params;  // in the order written
  std::string_view value;              // UTF-8, escapes kept; for a BASE64 value the text as written

  // Whether a TYPE parameter lists the type (case does not matter).
  bool HasType(std::string_view type) const;
  // Calls visit with each type the TYPE parameters list, without blanks around it.
  template <typename Visit>
  void ForEachType(Visit visit) const;
  // The value of the first parameter of that name (upper case), "" when there is none.
  std::string_view Param(std::string_view name) const;
};

// The properties of a vCard file, or of one card of it, and the text made for
// them. The views of the properties stay valid while this lives (also when it
// is moved) and until it is cleared, as long as the input they were read from
// does.
class VCardLines {
 public:
  std::vector<VCardProperty> properties;

  // Keeps a copy of text for views into it, and gives back the copy.
  std::string_view Keep(std::string_view text);
  // Room for size characters that stays where it is, to be written once.
  char* MakeRoom(std::size_t size);
  // Keeps a text that may still grow, for views into it taken anew after it does.
  std::string& KeepGrowing(std::string text);
  // Appends a parameter; the parameters from `first` on are the newest property's.
  void AddParam(VCardParam param);
  std::size_t ParamCount() const { return params_.size(); }
  std::span<const VCardParam> ParamsFrom(std::size_t first) const;
  // Forgets every property and what was kept for them, keeping the room they had.
  void Clear();

 private:
  static constexpr std::size_t kBlockSize = 16 * 1024;

  std::vector<VCardParam> params_;  // of all properties, one after the other
  // The kept texts, one after the other in blocks that are used again after Clear, so that
  // the texts of card after card need no allocation each; a text too large for a block gets
  // one of its own.
  std::vector<std::unique_ptr<char[]>> blocks_;
  std::size_t current_block_ = 0, used_in_block_ = 0;
  std::vector<std::unique_ptr<char[]>> large_;
  std::deque<std::string> growing_;  // a deque does not move what it holds when it grows
};

struct VCardSyntaxError {
  int line = 0;
  std::string message;  // German, with the line's text made visible
};

// Reads the content lines of a vCard file one property after the other, so
// that a long file needs room for no more than one card at a time. Bytes that
// are not UTF-8 and have no CHARSET are read as Windows-1252.
class VCardLineReader {
 public:
  // bytes (converted first when it is UTF-16 with its byte-order mark) must
  // outlive the reader and every property read from it.
  explicit VCardLineReader(std::string_view bytes);

  // Appends the next property to lines.properties, the text made for it kept
  // by lines. False at the end of the input (error.line 0) and at a line that
  // is no content line (no colon, no name), with the error set.
  bool ReadNext(VCardLines& lines, VCardSyntaxError& error);
  // Whether a value was read as Windows-1252 because it was not UTF-8.
  bool guessed_charset() const { return guessed_charset_; }

 private:
  struct ContentLine {
    int number = 0;            // of its first physical line, from 1
    std::string_view text;     // in the input, or in joined_
    bool joined = false;       // folded lines or soft line breaks were put together in joined_
    bool after_blank = false;  // a blank line stood before it
  };
  bool TakeContentLine(ContentLine& line);
  bool Parse(const ContentLine& line, VCardLines& lines, VCardSyntaxError& error, bool& base64);
  void TakeBase64Lines(VCardLines& lines);
  std::string_view ValueText(std::string_view raw, std::string_view encoding, std::span<const VCardParam> params,
                             VCardLines& lines);
  void ReadParams(std::string_view text, VCardLines& lines);
  // The physical lines, one after the other.
  bool AtEnd() const { return at_end_; }
  std::string_view Current() const { return current_; }
  void Advance();
  void LoadLine();

  std::string converted_;  // the input as UTF-8 when it came as UTF-16
  std::string_view text_;
  LineEndFinder line_ends_{text_};
  std::size_t start_ = 0, end_ = 0;  // of the current physical line, end_ at its line end
  std::string_view current_;         // the current physical line without its line end
  int number_ = 1;
  bool at_end_ = false;
  std::string joined_;
  bool has_pending_ = false;  // a content line was read ahead and is the next one
  ContentLine pending_;
  Utf8Converter converter_;                // the character sets of the values, each opened once
  std::string charset_, converted_value_;  // of the value being converted, their storage serving value after value
  bool input_is_utf8_ = false;             // the whole input is well-formed UTF-8, and so every value cut from it
  bool guessed_charset_ = false;
};

// Reads all content lines at once, into lines, which is cleared first; bytes
// must outlive lines. As VCardLineReader; `guessed_charset` says whether a
// value was read as Windows-1252. False for a line that is no content line,
// with the error set.
bool ReadVCardLines(std::string_view bytes, VCardLines& lines, VCardSyntaxError& error, bool& guessed_charset);

// The text of a value with its escapes resolved: \n and \N a line break,
// \\ \, \; \: the character. Other backslashes stay as they are.
std::string UnescapedText(std::string_view value);
// The same text written over out, whose storage it reuses.
void AssignUnescapedText(std::string_view value, std::string& out);

// The lines of a value with its escapes resolved, appended to lines: a new line
// at each \n or \N and at each line end in the value itself (CR CR LF, CR LF,
// LF, CR, as a quoted-printable value may hold them). Each line is made once,
// without a copy of the whole text.
void AppendUnescapedLines(std::string_view value, std::vector<std::string>& lines);

// The parts of a structured value (N, ADR) split at the separators that are
// not escaped, each with its escapes resolved (or kept, for a further split).
std::vector<std::string> SplitValue(std::string_view value, char separator, bool unescape = true);

// The parts of a structured value as views into it, split at the separators
// that are not escaped, with their escapes kept. A backslash at the very end
// escapes nothing and stays in the last part.
std::vector<std::string_view> SplitValueViews(std::string_view value, char separator);

// The first parts of a structured value, as SplitValueViews gives them; the
// parts after them are left out, the missing ones are empty.
template <std::size_t N>
std::array<std::string_view, N> FirstValueParts(std::string_view value, char separator);

// As Trimmed, without its call for a text with no white space at either end
// (as most names, parameters and values of a vCard are).
inline std::string_view TrimmedInline(std::string_view text) {
  auto plain = [](char c) { return c != ' ' && c != '\t' && c != '\r' && c != '\n'; };
  if (!text.empty() && plain(text.front()) && plain(text.back())) return text;
  return Trimmed(text);
}

template <typename Visit>
void VCardProperty::ForEachType(Visit visit) const {
  for (const VCardParam& param : params) {
    if (param.name != "TYPE") continue;
    std::string_view rest = param.value;
    while (true) {
      const std::size_t comma = rest.find(',');
      visit(TrimmedInline(rest.substr(0, comma)));
      if (comma == std::string_view::npos) break;
      rest.remove_prefix(comma + 1);
    }
  }
}

// The position of the next separator at or after from that is not escaped,
// npos when there is none.
inline std::size_t NextSeparator(std::string_view value, char separator, std::size_t from) {
  for (std::size_t at = value.find(separator, from); at != std::string_view::npos; at = value.find(separator, at + 1)) {
    // A backslash escapes the character after it: the separator is escaped
    // when an odd number of them stand right before it.
    std::size_t backslashes = 0;
    while (backslashes < at && value[at - backslashes - 1] == '\\') ++backslashes;
    if (backslashes % 2 == 0) return at;
  }
  return std::string_view::npos;
}

template <std::size_t N>
std::array<std::string_view, N> FirstValueParts(std::string_view value, char separator) {
  std::array<std::string_view, N> parts{};
  std::size_t start = 0;
  for (std::size_t count = 0; count < N; ++count) {
    const std::size_t at = NextSeparator(value, separator, start);
    parts[count] = value.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start);
    if (at == std::string_view::npos) break;
    start = at + 1;
  }
  return parts;
}

}  // namespace brevanto
