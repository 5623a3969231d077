// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace brevanto {

// What a conversion could not carry over unchanged, for the report on standard
// error: values cut to their field, characters replaced, values that found no
// place, dates whose reading had to be guessed. Texts are German; values are
// shown with VisibleText.
//
// The report stays small whatever the input: a long value is kept by its first
// characters and its length, a long field name (a column's, a label's) by its
// first characters, and after kMaxListed entries the rest are only counted.
class ConvertReport {
 public:
  enum class Kind { kCut, kReplaced, kNotTaken, kGuessed };

  // Values of up to this many characters are shown whole; a longer one by its
  // first kShownCharacters and its length.
  static constexpr std::size_t kWholeCharacters = 80;
  static constexpr std::size_t kShownCharacters = 60;
  // Entries listed one by one; the ones after them are counted.
  static constexpr std::size_t kMaxListed = 10000;

  struct Entry {
    Kind kind;
    int address;         // the address's number in the input, from 1
    int line;            // the input line where the address begins, 0 if none
    std::string field;   // the field's name ("PLZ") or what the value was ("E-Mail")
    std::string value;   // the value as it was, UTF-8, or its first characters
    std::size_t length;  // the value's length in characters
    std::string detail;  // for kGuessed: how the value was read ("03.04.80, Tag vor Monat")
    std::string source;  // the input file, where several were read; "" otherwise
  };

  // Adds an entry. With one_line, the line breaks of the value are shown as ", ".
  void Add(Kind kind, int address, int line, std::string_view field, std::string_view value, bool one_line = false);
  void AddGuess(int address, int line, std::string_view field, std::string_view value, std::string detail);
  // The input file the entries added from now on come from ("" for none).
  void SetSource(std::string source) { source_ = std::move(source); }

  const std::vector<Entry>& Entries() const { return entries_; }
  int Count(Kind kind) const { return counts_[static_cast<int>(kind)]; }
  bool Empty() const { return total_ == 0; }

  // One line per entry, each ending in a newline:
  //   Adresse 3 (Zeile 27): PLZ gekürzt, war "12345"
  //   Adresse 3 (Zeile 27): NAME: Zeichen ohne CP437-Form durch "?" ersetzt, war "Łukasz"
  //   Adresse 3 (Zeile 27): nicht übernommen: E-Mail "hans@example.de"
  //   Adresse 3 (Zeile 27): GEBOREN "3/4/1980" gelesen als 03.04.80 (Tag vor Monat, wie die Kopfzeile deutsch ist)
  // A long value shows as "its first characters…" (123456 Zeichen); the
  // entries past kMaxListed as one closing line with their number.
  std::string Lines() const;

 private:
  std::vector<Entry> entries_;
  int counts_[4] = {0, 0, 0, 0};
  std::size_t total_ = 0;
  std::string source_;
};

// A value from the input in double quotes as the report shows it: made visible
// (VisibleText), and a long one by its first characters and its length:
// "Müller", "xxxx…" (123456 Zeichen).
std::string QuotedValue(std::string_view value);

// The number of characters of a UTF-8 text (each byte that is no UTF-8 one).
std::size_t CharacterCount(std::string_view text);

}  // namespace brevanto
