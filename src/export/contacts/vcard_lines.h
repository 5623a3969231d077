#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace brevanto {

// The content lines of vCard 2.1, 3.0 and 4.0 files, as a small line reader:
// folded lines are unfolded (a line that begins with a blank or a tab goes on
// the line before); parameters are read in both spellings (TYPE=HOME,VOICE or
// TYPE=home;TYPE=voice, and the bare HOME;VOICE of version 2.1, where a bare
// QUOTED-PRINTABLE or BASE64 names the encoding); quoted-printable values go
// on across soft line breaks and are decoded, and a CHARSET parameter says
// what their bytes are. Values end up in UTF-8, still with their escapes.

struct VCardProperty {
  int line = 0;                                             // the line where the property begins, from 1
  std::string group;                                        // "item1" of "item1.TEL", as written
  std::string name;                                         // upper case: "TEL"
  std::vector<std::pair<std::string, std::string>> params;  // names upper case, values unquoted
  std::string value;  // UTF-8, escapes kept; for a BASE64 value the text as written

  // Whether a TYPE parameter lists the type (case does not matter).
  bool HasType(std::string_view type) const;
  // Calls visit with each type the TYPE parameters list, without blanks around it.
  void ForEachType(const std::function<void(std::string_view)>& visit) const;
  // The value of the first parameter of that name (upper case), "" when there is none.
  std::string_view Param(std::string_view name) const;
};

struct VCardSyntaxError {
  int line = 0;
  std::string message;  // German, with the line's text made visible
};

// Reads all content lines. Bytes that are not UTF-8 and have no CHARSET are
// read as Windows-1252, and `guessed_charset` says so. Returns false for a
// line that is no content line (no colon, no name), with the error set.
bool ReadVCardLines(std::string_view bytes, std::vector<VCardProperty>& properties, VCardSyntaxError& error,
                    bool& guessed_charset);

// The text of a value with its escapes resolved: \n and \N a line break,
// \\ \, \; \: the character. Other backslashes stay as they are.
std::string UnescapedText(std::string_view value);

// The parts of a structured value (N, ADR) split at the separators that are
// not escaped, each with its escapes resolved (or kept, for a further split).
std::vector<std::string> SplitValue(std::string_view value, char separator, bool unescape = true);

// The parts of a structured value as views into it, split at the separators
// that are not escaped, with their escapes kept.
std::vector<std::string_view> SplitValueViews(std::string_view value, char separator);

}  // namespace brevanto
