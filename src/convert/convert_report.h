// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>
#include <vector>

namespace brevanto {

// What a conversion could not carry over unchanged, for the report on standard
// error: values cut to their field, characters replaced, values that found no
// place. Texts are German; values are shown with VisibleText.
class ConvertReport {
 public:
  enum class Kind { kCut, kReplaced, kNotTaken };

  struct Entry {
    Kind kind;
    int address;        // the address's number in the input, from 1
    int line;           // the input line where the address begins, 0 if none
    std::string field;  // the field's name ("PLZ") or what the value was ("E-Mail")
    std::string value;  // the value as it was, UTF-8
  };

  void Add(Kind kind, int address, int line, std::string field, std::string value);
  const std::vector<Entry>& Entries() const { return entries_; }
  int Count(Kind kind) const;
  bool Empty() const { return entries_.empty(); }

  // One line per entry, each ending in a newline:
  //   Adresse 3 (Zeile 27): PLZ gekürzt, war "12345"
  //   Adresse 3 (Zeile 27): NAME: Zeichen ohne CP437-Form durch "?" ersetzt, war "Łukasz"
  //   Adresse 3 (Zeile 27): nicht übernommen: E-Mail "hans@example.de"
  std::string Lines() const;

 private:
  std::vector<Entry> entries_;
};

}  // namespace brevanto
