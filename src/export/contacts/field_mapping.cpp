/*
 * Converts between address records, whose fields hold CP437 text, and contacts in UTF-8. Towards a
 * contact, each field is read without its padding, and the birthday and the formatted name are
 * derived from what was read. Towards a record, a builder starts from a blank one, stores the
 * values and reports characters replaced, values cut and values not taken. Order matters there:
 * note lines claim the two remark fields first, then the extras compete by rank for a remark still
 * empty.
 */
#include "export/contacts/field_mapping.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "platform/text/cp437.h"
#include "export/contacts/birthday.h"
#include "export/contacts/text_encoding.h"

namespace {

// The field's text without the blanks that pad it, as UTF-8.
std::string FieldText(const AddressRecord& record, int number) {
  std::string stored = StoredField(record, number);
  while (!stored.empty() && stored.back() == ' ') stored.pop_back();
  // Most fields are plain ASCII, whose bytes are their own UTF-8.
  const bool ascii = std::all_of(stored.begin(), stored.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
  // The ASCII test works whether char is signed or not: a byte from 0x80 up is either negative or
  // above 0x7E, so it is converted.
  return ascii ? stored : Utf8FromCp437(stored);
}

// A value for a one-line field: line breaks inside it become ", ".
std::string OneLine(std::string_view value) {
  std::string out;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '\r' || value[i] == '\n') {
      // CR LF counts as one break: "a\r\nb" gives "a, b", while "a\n\nb" gives "a, , b".
      if (value[i] == '\r' && i + 1 < value.size() && value[i + 1] == '\n') ++i;
      out += ", ";
    } else {
      out += value[i];
    }
  }
  return out;
}

// Fills one record and passes its address number and source line along with each report entry. The
// report is held by reference and must outlive the builder.
class RecordBuilder {
 public:
  RecordBuilder(int address, int line, ConvertReport& report) : address_(address), line_(line), report_(report) {
    BlankRecord(record_);
  }

  // Stores a value in a field, reporting replaced characters and a cut.
  void Put(int number, std::string_view value) {
    const std::string text = OneLine(TrimmedRight(value));
    // An empty value leaves the field as it was, so Put cannot clear a field set earlier.
    if (text.empty()) return;
    bool replaced = false;
    std::string cp437_text = Cp437FromUtf8(text, replaced);
    while (!cp437_text.empty() && cp437_text.back() == ' ') cp437_text.pop_back();
    const FieldLayout& info = FieldInfo(number);
    if (replaced) report_.Add(ConvertReport::Kind::kReplaced, address_, line_, info.name, text);
    // The length is taken after conversion, since "ü" is two bytes in UTF-8 but one in CP437. The
    // report gets the whole text, not the shortened one.
    if (static_cast<int>(cp437_text.size()) > info.capacity)
      report_.Add(ConvertReport::Kind::kCut, address_, line_, info.name, text);
    SetField(record_, number, cp437_text);
  }

  bool IsEmpty(int number) const { return StoredField(record_, number).find_first_not_of(' ') == std::string::npos; }

  // Puts a value into the field only when it fits whole; false otherwise.
  bool PutWhole(int number, std::string_view value) {
    // This flag is dropped on purpose: Put converts again and reports replacements, so a value
    // that is refused leaves no entry.
    bool replaced = false;
    const std::string cp437_text = Cp437FromUtf8(OneLine(value), replaced);
    if (static_cast<int>(cp437_text.size()) > FieldInfo(number).capacity) return false;
    Put(number, value);
    return true;
  }

  void NotTaken(std::string label, std::string value) {
    report_.Add(ConvertReport::Kind::kNotTaken, address_, line_, std::move(label), std::move(value));
  }
  void Cut(int number, std::string value) {
    report_.Add(ConvertReport::Kind::kCut, address_, line_, FieldInfo(number).name, std::move(value));
  }

  AddressRecord& Record() { return record_; }

 private:
  int address_;
  int line_;
  ConvertReport& report_;
  AddressRecord record_;
};

std::string JoinedName(const std::string& first, const std::string& second) {
  if (first.empty()) return second;
  if (second.empty()) return first;
  return first + " " + second;
}

// The verbatim text wins over the date. A date that cannot be read is stored as it stands rather
// than lost.
void PutBirthday(RecordBuilder& out, const Contact& contact, const CalendarDate& today) {
  if (!contact.birthday_text.empty()) {
    out.Put(kGeboren, contact.birthday_text);
  } else if (!Trimmed(contact.birthday).empty()) {
    if (auto date = BirthDateFromContact(contact.birthday, today)) {
      out.Put(kGeboren, GeborenText(*date));
      // Two digits keep the year only where the century rule finds it again.
      if (!CenturyComesBack(*date, today)) out.Cut(kGeboren, std::string(Trimmed(contact.birthday)));
    } else {
      out.Put(kGeboren, Trimmed(contact.birthday));
    }
  }
}

}  // namespace

Contact ContactFromRecord(const AddressRecord& record, const CalendarDate& today) {
  Contact c;
  c.prefix = FieldText(record, kTitel);
  c.family = FieldText(record, kName);
  c.given = FieldText(record, kVorname);
  c.street = FieldText(record, kStrasse);
  c.postcode = FieldText(record, kPlz);
  c.city = FieldText(record, kOrt);
  c.home_phone = FieldText(record, kTelPriv);
  c.organisation = FieldText(record, kFirma);
  c.job_title = FieldText(record, kBeruf);
  c.fax = FieldText(record, kFax);
  c.work_phone = FieldText(record, kTelBeruf);
  const std::string first_note = FieldText(record, kBemerk1);
  const std::string second_note = FieldText(record, kBemerk2);
  // An empty first note is kept when the second has text, so that the second returns to its own
  // field on the way back.
  if (!second_note.empty()) {
    c.note_lines = {first_note, second_note};
  } else if (!first_note.empty()) {
    c.note_lines = {first_note};
  }
  const std::string geboren = FieldText(record, kGeboren);
  if (!geboren.empty()) {
    if (auto date = BirthDateFromGeboren(geboren, today)) {
      c.birthday = IsoDate(*date, false);
      // The original spelling is kept only where the date would be written differently, so it can
      // be put back unchanged.
      if (GeborenText(*date) != geboren) c.birthday_text = geboren;
    } else {
      c.birthday_text = geboren;
    }
  }
  c.formatted_name = JoinedName(c.given, c.family);
  if (c.formatted_name.empty()) c.formatted_name = c.organisation;
  return c;
}

AddressRecord RecordFromContact(const Contact& contact, int address_number, const CalendarDate& today,
                                ConvertReport& report) {
  RecordBuilder out(address_number, contact.line, report);
  std::string family = contact.family;
  std::string given = JoinedName(contact.given, contact.additional);
  const std::string formatted(Trimmed(contact.formatted_name));
  // The formatted name is split only when no name part is given. One equal to the organisation is
  // left alone, because ContactFromRecord uses the organisation there for records without a name.
  if (Trimmed(family).empty() && Trimmed(given).empty() && !formatted.empty() &&
      formatted != Trimmed(contact.organisation)) {
    // The last word becomes the family name: "Anna Maria Berg" gives "Anna Maria" and "Berg".
    std::size_t blank = formatted.rfind(' ');
    if (blank == std::string::npos) {
      family = formatted;
    } else {
      given = formatted.substr(0, blank);
      family = formatted.substr(blank + 1);
    }
  }
  out.Put(kTitel, contact.prefix);
  out.Put(kName, family);
  out.Put(kVorname, given);
  out.Put(kStrasse, contact.street);
  out.Put(kPlz, contact.postcode);
  out.Put(kOrt, contact.city);
  out.Put(kTelPriv, contact.home_phone);
  out.Put(kFirma, contact.organisation);
  out.Put(kBeruf, contact.job_title);
  out.Put(kFax, contact.fax);
  out.Put(kTelBeruf, contact.work_phone);

  std::vector<std::string> lines = contact.note_lines;
  while (!lines.empty() && Trimmed(lines.back()).empty()) lines.pop_back();
  std::string note_birthday;
  // Only the last non-blank line is tested for the prefix. It is removed even when birthday_text
  // is already set and wins, so it takes up no remark field.
  if (!lines.empty() && lines.back().rfind(kGeborenNotePrefix, 0) == 0) {
    note_birthday = lines.back().substr(std::string_view(kGeborenNotePrefix).size());
    lines.pop_back();
    while (!lines.empty() && Trimmed(lines.back()).empty()) lines.pop_back();
  }
  // The note line keeps GEBOREN exactly as it stood, so it goes before a birthday column.
  Contact dated = contact;
  if (!note_birthday.empty() && dated.birthday_text.empty()) dated.birthday_text = note_birthday;
  PutBirthday(out, dated, today);

  if (lines.size() > 0) out.Put(kBemerk1, lines[0]);
  if (lines.size() > 1) out.Put(kBemerk2, lines[1]);
  std::vector<ContactExtra> extras = contact.extras;
  for (std::size_t i = 2; i < lines.size(); ++i) extras.push_back({"Notiz", lines[i], kRankOther});
  // Lower ranks choose first. The stable sort keeps equal ranks in order, so surplus note lines
  // stay in sequence.
  std::stable_sort(extras.begin(), extras.end(), [](const ContactExtra& a, const ContactExtra& b) { return a.rank < b.rank; });
  for (const ContactExtra& extra : extras) {
    if (Trimmed(extra.value).empty()) continue;
    const std::string text = extra.label + ": " + std::string(Trimmed(extra.value));
    bool placed = false;
    if (extra.rank < kRankReportOnly) {
      for (int remark : {kBemerk1, kBemerk2}) {
        // A remark takes one extra at most. One too long for it is not cut, and leaves the field
        // free for a later, shorter one.
        if (out.IsEmpty(remark) && out.PutWhole(remark, text)) {
          placed = true;
          break;
        }
      }
    }
    if (!placed) out.NotTaken(extra.label, std::string(Trimmed(extra.value)));
  }
  return out.Record();
}
