// SPDX-License-Identifier: GPL-3.0-or-later
#include "convert/convert_report.h"

#include "convert/text_encoding.h"

namespace brevanto {

namespace {

// Collects what a conversion lost or guessed and renders it as German text. Add counts every entry
// but stores only the first ones, with long texts already shortened; Lines later formats the
// stored entries and sums up the rest. Because the full length is stored beside the shortened
// value, Quoted can still tell at that point that something was cut.
bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The first `characters` characters of a UTF-8 text.
std::string_view FirstCharacters(std::string_view text, std::size_t characters) {
  // Stops at the first byte of the character after the last one wanted, so no character is split:
  // two characters of "Müller" give the three bytes of "Mü". A shorter text is returned whole.
  std::size_t at = 0;
  for (std::size_t seen = 0; at < text.size(); ++at) {
    if (IsContinuationByte(text[at])) continue;
    if (seen++ == characters) break;
  }
  return text.substr(0, at);
}

// A value in quotes, as it is shown (cut already when long) with the length the whole had.
std::string Quoted(std::string_view shown, std::size_t length) {
  // The length is that of the whole value, not of the part shown: 80 characters appear unmarked,
  // while 81 arrive here as 60 and get the ellipsis and "(81 Zeichen)".
  const bool long_value = length > ConvertReport::kWholeCharacters;
  std::string out(1, '"');
  out += VisibleText(shown);
  if (long_value) out += "…";
  out += '"';
  if (long_value) out += " (" + std::to_string(length) + " Zeichen)";
  return out;
}

}  // namespace

std::size_t CharacterCount(std::string_view text) {
  std::size_t count = 0;
  for (char c : text) count += IsContinuationByte(c) ? 0 : 1;
  return count;
}

std::string QuotedValue(std::string_view value) {
  const std::size_t length = CharacterCount(value);
  return Quoted(
      length > ConvertReport::kWholeCharacters ? FirstCharacters(value, ConvertReport::kShownCharacters) : value,
      length);
}

void ConvertReport::Add(Kind kind, int address, int line, std::string_view field, std::string_view value,
                        bool one_line) {
  // Counted before the limit is tested, so Count also covers entries that are not listed.
  ++counts_[static_cast<int>(kind)];
  if (total_++ >= kMaxListed) return;
  const std::size_t length = CharacterCount(value);
  const std::string_view shown = length > kWholeCharacters ? FirstCharacters(value, kShownCharacters) : value;
  // A field's name may come from the input too (a CSV column, a vCard label): it is cut the same way.
  std::string field_shown(CharacterCount(field) > kWholeCharacters ? FirstCharacters(field, kShownCharacters) : field);
  if (field_shown.size() < field.size()) field_shown += "…";
  entries_.push_back({kind, address, line, std::move(field_shown), one_line ? OneLine(shown) : std::string(shown),
                      length, "", source_});
}

void ConvertReport::AddGuess(int address, int line, std::string_view field, std::string_view value,
                             std::string detail) {
  Add(Kind::kGuessed, address, line, field, value);
  // Add has already raised total_. Past the limit it stored nothing, and entries_.back() would be
  // an older entry whose detail must stay.
  if (total_ <= kMaxListed) entries_.back().detail = std::move(detail);
}

std::string ConvertReport::Lines() const {
  std::string out;
  for (const Entry& e : entries_) {
    out += "Adresse " + std::to_string(e.address);
    // Source and line are each optional: both give "(a.vcf, Zeile 27)", one stands alone, and with
    // neither the brackets are left out.
    if (!e.source.empty() || e.line > 0) {
      out += " (";
      if (!e.source.empty()) out += VisibleText(e.source) + (e.line > 0 ? ", " : "");
      if (e.line > 0) out += "Zeile " + std::to_string(e.line);
      out += ")";
    }
    out += ": ";
    const std::string value = Quoted(e.value, e.length);
    switch (e.kind) {
      case Kind::kCut: out += VisibleText(e.field) + " gekürzt, war " + value; break;
      case Kind::kReplaced:
        out += VisibleText(e.field) + ": Zeichen ohne CP437-Form durch \"?\" ersetzt, war " + value;
        break;
      case Kind::kNotTaken: out += "nicht übernommen: " + VisibleText(e.field) + " " + value; break;
      case Kind::kGuessed: out += VisibleText(e.field) + " " + value + " gelesen als " + e.detail; break;
    }
    out += '\n';
  }
  // With 10003 entries added, 10000 are listed and this line reports the other 3.
  if (total_ > entries_.size())
    out += "… und " + std::to_string(total_ - entries_.size()) + " weitere Meldungen, nicht einzeln aufgeführt\n";
  return out;
}

}  // namespace brevanto
