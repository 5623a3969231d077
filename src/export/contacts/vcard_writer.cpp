/*
 * Turns a contact into vCard 3.0 or 4.0 text. Text values pass through Escaped, the structured
 * name and address through Components, and each finished line goes to AppendLine, which folds it
 * and ends it. Escaping comes before folding because the added backslashes count towards the line
 * length. The two name lines are written even when empty, the other contact fields only when they
 * hold something.
 */
#include "export/contacts/vcard_writer.h"

#include <string_view>
#include <vector>

#include "export/contacts/birthday.h"

namespace {

// A text value with the vCard escapes.
std::string Escaped(std::string_view text) {
  if (text.find_first_of("\\,;\n\r") == std::string_view::npos) return std::string(text);
  std::string out;
  out.reserve(text.size() + 8);
  for (char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case ',': out += "\\,"; break;
      case ';': out += "\\;"; break;
      case '\n': out += "\\n"; break;
      // Dropped, so that CR LF becomes one \n escape.
      case '\r': break;
      default: out += c;
    }
  }
  return out;
}

// Empty parts keep their separators because position gives a part its meaning: family and given
// name alone yield "Family;Given;;;".
std::string Components(const std::vector<std::string>& parts) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out += ';';
    out += Escaped(parts[i]);
  }
  return out;
}

// Appends a content line, folded so that no line passes 75 octets: a fold is
// CR LF and one blank, and never splits a UTF-8 sequence.
void AppendLine(std::string& out, std::string_view line) {
  constexpr std::size_t kMaxOctets = 75;
  std::size_t limit = kMaxOctets;
  while (line.size() > limit) {
    // line[cut] would open the next line; while it is a UTF-8 continuation octet, the cut moves
    // back. A two-octet character at offsets 74 and 75 gives cut 74 and moves over whole.
    std::size_t cut = limit;
    while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
    out.append(line.substr(0, cut));
    out += "\r\n ";
    line.remove_prefix(cut);
    limit = kMaxOctets - 1;  // the blank that opens a continuation counts
  }
  out.append(line);
  out += "\r\n";
}

}  // namespace

std::string VCardOf(const Contact& c, VCardVersion version) {
  const bool v4 = version == VCardVersion::k40;
  std::string out;
  out.reserve(512);
  AppendLine(out, "BEGIN:VCARD");
  AppendLine(out, v4 ? "VERSION:4.0" : "VERSION:3.0");
  AppendLine(out, "N:" + Components({c.family, c.given, c.additional, c.prefix, c.suffix}));
  AppendLine(out, "FN:" + Escaped(c.formatted_name));
  if (!c.organisation.empty()) AppendLine(out, "ORG:" + Escaped(c.organisation));
  if (!c.job_title.empty()) AppendLine(out, "TITLE:" + Escaped(c.job_title));
  if (!c.street.empty() || !c.postcode.empty() || !c.city.empty())
    AppendLine(out, std::string(v4 ? "ADR;TYPE=home:" : "ADR;TYPE=HOME:") +
                        Components({"", "", c.street, c.city, "", c.postcode, ""}));
  if (!c.home_phone.empty()) AppendLine(out, std::string(v4 ? "TEL;TYPE=home,voice:" : "TEL;TYPE=HOME,VOICE:") + Escaped(c.home_phone));
  if (!c.work_phone.empty()) AppendLine(out, std::string(v4 ? "TEL;TYPE=work,voice:" : "TEL;TYPE=WORK,VOICE:") + Escaped(c.work_phone));
  if (!c.fax.empty()) AppendLine(out, std::string(v4 ? "TEL;TYPE=fax:" : "TEL;TYPE=FAX:") + Escaped(c.fax));
  if (!c.birthday.empty()) {
    if (auto date = BirthDateFromContact(c.birthday, CalendarDate{9999, 12, 31, 0})) {
      AppendLine(out, "BDAY:" + IsoDate(*date, v4));
    }
  }
  if (!c.birthday_text.empty()) AppendLine(out, std::string(kGeborenProperty) + ":" + Escaped(c.birthday_text));
  if (!c.note_lines.empty()) {
    std::string note;
    // Joined with raw line feeds first; Escaped then turns them into \n escapes, which keeps the
    // note a single content line.
    for (std::size_t i = 0; i < c.note_lines.size(); ++i) {
      if (i > 0) note += '\n';
      note += c.note_lines[i];
    }
    AppendLine(out, "NOTE:" + Escaped(note));
  }
  AppendLine(out, "END:VCARD");
  return out;
}
