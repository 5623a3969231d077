// SPDX-License-Identifier: GPL-3.0-or-later
#include "convert/vcard_writer.h"

#include <array>
#include <initializer_list>
#include <string_view>

#include "convert/birthday.h"
#include "convert/field_mapping.h"
#include "text/utf8.h"

namespace brevanto {

namespace {

// The characters a text value escapes (or drops, the carriage return).
constexpr std::array<bool, 256> kEscaped = [] {
  std::array<bool, 256> table{};
  for (unsigned char c : {'\\', ',', ';', '\n', '\r'}) table[c] = true;
  return table;
}();

// Appends a text value with the vCard escapes.
void AppendEscaped(std::string& out, std::string_view text) {
  std::size_t run = 0;  // the start of the characters not yet appended
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (!kEscaped[static_cast<unsigned char>(c)]) continue;
    out.append(text.data() + run, i - run);
    run = i + 1;
    if (c == '\r') continue;  // a carriage return is dropped
    const char escaped[2] = {'\\', c == '\n' ? 'n' : c};
    out.append(escaped, 2);
  }
  out.append(text.data() + run, text.size() - run);
}

// Appends the parts of a structured value, escaped, separated by semicolons.
void AppendComponents(std::string& out, std::initializer_list<std::string_view> parts) {
  bool first = true;
  for (std::string_view part : parts) {
    if (!first) out += ';';
    first = false;
    AppendEscaped(out, part);
  }
}

// Ends the content line that begins at `start` in out: folded so that no line
// passes 75 octets (a fold is CR LF and one blank, and never splits a UTF-8
// sequence), then CR LF.
void EndLine(std::string& out, std::size_t start) {
  constexpr std::size_t kMaxOctets = 75;
  std::size_t limit = kMaxOctets;
  std::size_t line = start;  // where the rest of the content line begins
  while (out.size() - line > limit) {
    const std::size_t cut = line + Utf8CutAt(std::string_view(out).substr(line), limit);
    out.insert(cut, "\r\n ");
    line = cut + 3;
    limit = kMaxOctets - 1;  // the blank that opens a continuation counts
  }
  out += "\r\n";
}

// Appends a content line of a name and an escaped text value.
void AppendTextLine(std::string& out, std::string_view name, std::string_view value) {
  const std::size_t start = out.size();
  out.append(name);
  AppendEscaped(out, value);
  EndLine(out, start);
}

void AppendHomeAddress(std::string& out, const Contact& c, bool v4) {
  if (c.street.empty() && c.postcode.empty() && c.city.empty()) return;
  const std::size_t start = out.size();
  out += v4 ? "ADR;TYPE=home:" : "ADR;TYPE=HOME:";
  AppendComponents(out, {"", "", c.street, c.city, "", c.postcode, ""});
  EndLine(out, start);
}

void AppendPhones(std::string& out, const Contact& c, bool v4) {
  if (!c.home_phone.empty()) AppendTextLine(out, v4 ? "TEL;TYPE=home,voice:" : "TEL;TYPE=HOME,VOICE:", c.home_phone);
  if (!c.work_phone.empty()) AppendTextLine(out, v4 ? "TEL;TYPE=work,voice:" : "TEL;TYPE=WORK,VOICE:", c.work_phone);
  if (!c.fax.empty()) AppendTextLine(out, v4 ? "TEL;TYPE=fax:" : "TEL;TYPE=FAX:", c.fax);
}

// BDAY for a birthday that reads as a date, and the GEBOREN text as it stands.
void AppendBirthday(std::string& out, const Contact& c, bool v4) {
  if (!c.birthday.empty()) {
    if (auto date = BirthDateFromContact(c.birthday, kAfterEveryDate)) {
      const std::size_t start = out.size();
      out += "BDAY:";
      out += IsoDate(*date, v4);
      EndLine(out, start);
    }
  }
  if (!c.birthday_text.empty()) {
    const std::size_t start = out.size();
    out += kGeborenProperty;
    out += ':';
    AppendEscaped(out, c.birthday_text);
    EndLine(out, start);
  }
}

// The e-mail addresses and mobile numbers: EMAIL and TEL of type CELL, a label in a group with
// the X-ABLabel that names it (as phones and mail programs write and read them).
void AppendEmailsAndMobiles(std::string& out, const Contact& c, bool v4) {
  int group = 0;
  for (const ContactExtra& extra : c.extras) {
    if (extra.rank != kRankEmail && extra.rank != kRankMobile) continue;
    const std::string_view label = LabelInParentheses(extra.label);
    std::string prefix;
    if (!label.empty()) prefix = "item" + std::to_string(++group) + ".";
    if (extra.rank == kRankEmail) {
      AppendTextLine(out, prefix + (v4 ? "EMAIL:" : "EMAIL;TYPE=INTERNET:"), extra.value);
    } else {
      AppendTextLine(out, prefix + (v4 ? "TEL;TYPE=cell:" : "TEL;TYPE=CELL:"), extra.value);
    }
    if (!label.empty()) AppendTextLine(out, prefix + "X-ABLabel:", label);
  }
}

void AppendNote(std::string& out, const Contact& c) {
  if (c.note_lines.empty()) return;
  const std::size_t start = out.size();
  out += "NOTE:";
  for (std::size_t i = 0; i < c.note_lines.size(); ++i) {
    if (i > 0) out += "\\n";
    AppendEscaped(out, c.note_lines[i]);
  }
  // A last remark line that reads as the marker of a GEBOREN text is followed by the marker
  // alone, so that the import keeps it a remark.
  if (GeborenOfNoteLine(c.note_lines.back())) {
    out += "\\n";
    AppendEscaped(out, GeborenNoteLine(""));
  }
  EndLine(out, start);
}

}  // namespace

std::string VCardOf(const Contact& c, VCardVersion version) {
  std::string out;
  out.reserve(512);
  AppendVCard(out, c, version);
  return out;
}

void AppendVCard(std::string& out, const Contact& c, VCardVersion version) {
  const bool v4 = version == VCardVersion::k40;
  out += "BEGIN:VCARD\r\n";
  out += v4 ? "VERSION:4.0\r\n" : "VERSION:3.0\r\n";
  if (!c.uid.empty()) {
    // A URI in version 4.0, a text in 3.0: the same UUID.
    out += v4 ? "UID:urn:uuid:" : "UID:";
    out += c.uid;
    out += "\r\n";
  }
  const std::size_t start = out.size();
  out += "N:";
  AppendComponents(out, {c.family, c.given, c.additional, c.prefix, c.suffix});
  EndLine(out, start);
  AppendTextLine(out, "FN:", c.formatted_name);
  if (!c.organisation.empty()) AppendTextLine(out, "ORG:", c.organisation);
  if (!c.job_title.empty()) AppendTextLine(out, "TITLE:", c.job_title);
  AppendHomeAddress(out, c, v4);
  AppendPhones(out, c, v4);
  AppendEmailsAndMobiles(out, c, v4);
  AppendBirthday(out, c, v4);
  AppendNote(out, c);
  out += "END:VCARD\r\n";
}

}  // namespace brevanto
