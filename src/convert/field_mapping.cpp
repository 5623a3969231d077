// SPDX-License-Identifier: GPL-3.0-or-later
#include "convert/field_mapping.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "convert/birthday.h"
#include "convert/text_encoding.h"
#include "text/cp437.h"

namespace brevanto {

namespace {

// Sets text to the field's text without the blanks that pad it, as UTF-8,
// reusing the storage text already has.
void AssignFieldText(const AddressRecord& record, int number, std::string& text) {
  text.clear();
  AppendUtf8FromCp437(text, WithoutTrailingBlanks(StoredFieldView(record, number)));
}

// The most octets of UTF-8 that give no more than `characters` CP437 characters.
std::size_t MostOctetsFor(std::size_t characters) { return 4 * characters; }

class RecordBuilder {
 public:
  RecordBuilder(int address, int line, ConvertReport& report) : address_(address), line_(line), report_(report) {
    BlankRecord(record_);
  }

  // Stores a value in a field, on one line (a line break becomes ", "), reporting
  // replaced characters and a cut with the value as it was put. Only the beginning
  // of a long value that can reach the field is converted.
  void Put(int number, std::string_view value) {
    value = TrimmedRight(value);
    if (value.empty()) return;
    const FieldLayout& info = FieldInfo(number);
    if (PrintableAsciiLength(value) == value.size()) {
      // Its own CP437 text, on one line, without blanks at its end.
      if (static_cast<int>(value.size()) > info.capacity) Cut(number, value);
      SetField(record_, number, value);
      return;
    }
    // Every character gives at least one CP437 character for at most four octets (a
    // letter and its combining accent three), so this much gives more than the field holds.
    const std::string_view head = Utf8Head(value, MostOctetsFor(info.capacity + 1));
    bool replaced = false;
    const bool several_lines = OneLineCp437FromUtf8(head, cp437_, replaced);
    const std::string_view cp437_text = WithoutTrailingBlanks(cp437_);
    const bool cut = head.size() < value.size() || static_cast<int>(cp437_text.size()) > info.capacity;
    if (!replaced && head.size() < value.size())
      replaced = HasCharacterWithoutCp437Form(value.substr(head.size()), true);
    // Only a value that loses something is kept for the report.
    const bool one_line = several_lines || value.find_first_of("\r\n", head.size()) != std::string_view::npos;
    if (replaced) report_.Add(ConvertReport::Kind::kReplaced, address_, line_, info.name, value, one_line);
    if (cut) report_.Add(ConvertReport::Kind::kCut, address_, line_, info.name, value, one_line);
    SetField(record_, number, cp437_text);
  }

  bool IsEmpty(int number) const {
    return StoredFieldView(record_, number).find_first_not_of(' ') == std::string::npos;
  }

  // Puts "label: value" into the field only when it fits whole; false otherwise.
  bool PutWhole(int number, std::string_view label, std::string_view value) {
    const std::size_t capacity = static_cast<std::size_t>(FieldInfo(number).capacity);
    if (label.size() + 2 + value.size() > MostOctetsFor(capacity)) return false;  // far too long: never converted
    std::string text(label);
    text += ": ";
    text += value;
    bool replaced = false;
    OneLineCp437FromUtf8(text, cp437_, replaced);
    if (cp437_.size() > capacity) return false;
    Put(number, text);
    return true;
  }

  void NotTaken(std::string_view label, std::string_view value) {
    report_.Add(ConvertReport::Kind::kNotTaken, address_, line_, label, value);
  }
  void Cut(int number, std::string_view value) {
    report_.Add(ConvertReport::Kind::kCut, address_, line_, FieldInfo(number).name, value);
  }
  void Guessed(int number, std::string_view value, std::string detail) {
    report_.AddGuess(address_, line_, FieldInfo(number).name, value, std::move(detail));
  }

  AddressRecord& Record() { return record_; }

 private:
  int address_;
  int line_;
  ConvertReport& report_;
  AddressRecord record_;
  std::string cp437_;  // the value being put, in CP437
};

std::string JoinedName(const std::string& first, const std::string& second) {
  if (first.empty()) return second;
  if (second.empty()) return first;
  return first + " " + second;
}

// The date of a birthday as the contact gives it, the guess of its reading reported.
std::optional<BirthDate> BirthdayDate(RecordBuilder& out, const Contact& contact, const CalendarDate& today) {
  const std::string_view birthday = Trimmed(contact.birthday);
  bool guessed = false;
  auto date = BirthDateFromContact(birthday, today, contact.date_order, guessed);
  // A reading the date order decided (the file's other dates, or its header's language) is no guess.
  if (date && guessed && contact.date_order == DateOrder::kUnknown)
    out.Guessed(kGeboren, birthday, GeborenText(*date) + " (Monat vor Tag; die Datei zeigt nicht, wie herum)");
  return date;
}

// GEBOREN from the text a date-of-birth field held as it stood, or else from the birthday. A
// text that is not the birthday's date never takes its place: it is given back (to go to a
// remark line, or into the report) and the date is kept.
std::string_view PutBirthday(RecordBuilder& out, std::string_view birthday_text, const Contact& contact,
                             const CalendarDate& today) {
  const std::string_view birthday = Trimmed(contact.birthday);
  if (birthday.empty()) {
    out.Put(kGeboren, birthday_text);
    return {};
  }
  const std::optional<BirthDate> date = BirthdayDate(out, contact, today);
  if (!date) {
    // No date: the text as it stood, else the birthday as it was written.
    out.Put(kGeboren, birthday_text.empty() ? birthday : birthday_text);
    return birthday_text.empty() ? std::string_view() : birthday;
  }
  if (!birthday_text.empty()) {
    const auto text_date = BirthDateFromGeboren(birthday_text, today);
    if (text_date && SameDate(*text_date, *date)) {
      out.Put(kGeboren, birthday_text);  // the date as the address file wrote it
      return {};
    }
  }
  out.Put(kGeboren, GeborenText(*date));
  // Two digits keep the year only where the century rule finds it again.
  if (!CenturyComesBack(*date, today)) out.Cut(kGeboren, birthday);
  return birthday_text;
}

}  // namespace

Contact ContactFromRecord(const AddressRecord& record, const CalendarDate& today) {
  Contact c;
  FillContactFromRecord(record, today, c);
  return c;
}

void FillContactFromRecord(const AddressRecord& record, const CalendarDate& today, Contact& c) {
  AssignFieldText(record, kTitel, c.prefix);
  AssignFieldText(record, kName, c.family);
  AssignFieldText(record, kVorname, c.given);
  c.additional.clear();
  c.suffix.clear();
  AssignFieldText(record, kStrasse, c.street);
  AssignFieldText(record, kPlz, c.postcode);
  AssignFieldText(record, kOrt, c.city);
  AssignFieldText(record, kTelPriv, c.home_phone);
  AssignFieldText(record, kFirma, c.organisation);
  AssignFieldText(record, kBeruf, c.job_title);
  AssignFieldText(record, kFax, c.fax);
  AssignFieldText(record, kTelBeruf, c.work_phone);
  c.extras.clear();
  // The note has both lines when the second is filled, the first alone otherwise. A remark line
  // with an e-mail address or a mobile number gives it as such and stays empty in the note.
  c.note_lines.resize(2);
  AssignFieldText(record, kBemerk1, c.note_lines[0]);
  AssignFieldText(record, kBemerk2, c.note_lines[1]);
  for (std::string& line : c.note_lines) {
    const std::optional<RemarkContact> found = RemarkContactOf(line);
    const int note_line = &line == &c.note_lines[0] ? 0 : 1;
    if (!found) continue;
    ContactExtra& extra = c.extras.emplace_back();
    extra.label = found->email ? "E-Mail" : "Mobil";
    if (!found->label.empty()) extra.label += " (" + std::string(found->label) + ")";
    extra.value = found->value;
    extra.rank = found->email ? kRankEmail : kRankMobile;
    extra.note_line = note_line;
    line.clear();
  }
  if (c.note_lines[1].empty()) c.note_lines.resize(c.note_lines[0].empty() ? 0 : 1);
  c.birthday.clear();
  c.birthday_text.clear();
  std::string& geboren = c.birthday_text;  // kept there unless it is a date written as it comes back
  AssignFieldText(record, kGeboren, geboren);
  if (!geboren.empty()) {
    if (auto date = BirthDateFromGeboren(geboren, today)) {
      c.birthday = IsoDate(*date, false);
      if (GeborenText(*date) == geboren) geboren.clear();
    }
  }
  c.formatted_name.clear();
  if (!c.given.empty()) c.formatted_name += c.given;
  if (!c.given.empty() && !c.family.empty()) c.formatted_name += ' ';
  c.formatted_name += c.family;
  if (c.formatted_name.empty()) c.formatted_name = c.organisation;
  c.line = 0;
}

namespace {

// The family and given name a record gets: a contact with neither takes them from its
// formatted name (the last word the family name), unless that is only its organisation.
struct RecordName {
  std::string joined_given;  // given and additional names, when there are additional ones
  std::string_view family, given;
};

void FillRecordName(const Contact& contact, RecordName& name) {
  name.family = contact.family;
  if (!contact.additional.empty()) name.joined_given = JoinedName(contact.given, contact.additional);
  name.given = contact.additional.empty() ? std::string_view(contact.given) : std::string_view(name.joined_given);
  const std::string_view formatted = Trimmed(contact.formatted_name);
  if (!Trimmed(name.family).empty() || !Trimmed(name.given).empty() || formatted.empty() ||
      formatted == Trimmed(contact.organisation))
    return;
  const std::size_t blank = formatted.rfind(' ');
  if (blank == std::string_view::npos) {
    name.family = formatted;
  } else {
    name.given = formatted.substr(0, blank);
    name.family = formatted.substr(blank + 1);
  }
}

// The number of note lines that count (without empty ones at the end), and the GEBOREN text
// of a marker line at their end, which is then not counted.
std::size_t NoteLinesCounted(const std::vector<std::string>& lines, std::string_view& note_birthday) {
  std::size_t line_count = lines.size();
  auto drop_empty_lines = [&] {
    while (line_count > 0 && Trimmed(lines[line_count - 1]).empty()) --line_count;
  };
  drop_empty_lines();
  if (line_count > 0) {
    if (auto text = GeborenOfNoteLine(lines[line_count - 1])) {
      note_birthday = *text;
      --line_count;
      drop_empty_lines();
    }
  }
  return line_count;
}

// A value to place in a free remark line, as "label: value".
struct ToPlace {
  std::string_view label;
  std::string_view value;
  int rank = kRankOther;
};

// Puts "label: value" into the first empty remark field it fits whole; false when none takes it.
bool PlaceInRemark(RecordBuilder& out, const ToPlace& extra) {
  if (extra.rank >= kRankReportOnly) return false;
  for (int remark : {kBemerk1, kBemerk2})
    if (out.IsEmpty(remark) && out.PutWhole(remark, extra.label, extra.value)) return true;
  return false;
}

// The extras, the note lines past the second and a GEBOREN text that found no place, by rank,
// into the free remark fields; the rest are reported as not taken.
void PlaceExtras(RecordBuilder& out, const Contact& contact, std::size_t line_count, std::string_view geboren_left) {
  std::vector<ToPlace> extras;
  extras.reserve(contact.extras.size() + line_count + 1);
  for (const ContactExtra& extra : contact.extras) extras.push_back({extra.label, Trimmed(extra.value), extra.rank});
  for (std::size_t i = 2; i < line_count; ++i) extras.push_back({"Notiz", Trimmed(contact.note_lines[i]), kRankOther});
  if (!geboren_left.empty()) extras.push_back({"Geboren", geboren_left, kRankOther});
  std::stable_sort(extras.begin(), extras.end(), [](const ToPlace& a, const ToPlace& b) { return a.rank < b.rank; });
  for (const ToPlace& extra : extras) {
    if (extra.value.empty()) continue;
    if (!PlaceInRemark(out, extra)) out.NotTaken(extra.label, extra.value);
  }
}

}  // namespace

std::string GeborenNoteLine(std::string_view geboren) {
  std::string line(kGeborenNoteMarker);
  if (!geboren.empty()) {
    line += ' ';
    line += geboren;
  }
  return line;
}

std::optional<std::string_view> GeborenOfNoteLine(std::string_view line) {
  if (!line.starts_with(kGeborenNoteMarker)) return std::nullopt;
  line.remove_prefix(kGeborenNoteMarker.size());
  if (line.starts_with(' ')) line.remove_prefix(1);
  return line;
}

namespace {

bool IsMobileNumber(std::string_view value) {
  bool digit = false;
  for (char c : value) {
    if (c >= '0' && c <= '9') {
      digit = true;
    } else if (std::string_view(" +-/().").find(c) == std::string_view::npos) {
      return false;
    }
  }
  return digit;
}

}  // namespace

std::optional<RemarkContact> RemarkContactOf(std::string_view line) {
  RemarkContact found;
  const std::size_t colon = line.find(": ");
  if (colon == std::string_view::npos) return std::nullopt;
  std::string_view name = line.substr(0, colon);
  found.value = Trimmed(line.substr(colon + 2));
  if (found.value.empty()) return std::nullopt;
  if (name == "Mobil") {
    if (!IsMobileNumber(found.value)) return std::nullopt;
    return found;
  }
  if (!name.starts_with("E-Mail")) return std::nullopt;
  name.remove_prefix(6);
  if (!name.empty()) {
    // "E-Mail (Arbeit)": a label in parentheses, without any of its own.
    if (!name.starts_with(" (") || !name.ends_with(")") || name.size() < 4) return std::nullopt;
    found.label = name.substr(2, name.size() - 3);
    if (found.label.find_first_of("()") != std::string_view::npos) return std::nullopt;
  }
  if (found.value.find('@') == std::string_view::npos || found.value.find(' ') != std::string_view::npos)
    return std::nullopt;
  found.email = true;
  return found;
}

AddressRecord RecordFromContact(const Contact& contact, int address_number, const CalendarDate& today,
                                ConvertReport& report) {
  RecordBuilder out(address_number, contact.line, report);
  RecordName name;
  FillRecordName(contact, name);
  out.Put(kTitel, contact.prefix);
  out.Put(kName, name.family);
  out.Put(kVorname, name.given);
  out.Put(kStrasse, contact.street);
  out.Put(kPlz, contact.postcode);
  out.Put(kOrt, contact.city);
  out.Put(kTelPriv, contact.home_phone);
  out.Put(kFirma, contact.organisation);
  out.Put(kBeruf, contact.job_title);
  out.Put(kFax, contact.fax);
  out.Put(kTelBeruf, contact.work_phone);

  const std::vector<std::string>& lines = contact.note_lines;
  std::string_view note_birthday;
  const std::size_t line_count = NoteLinesCounted(lines, note_birthday);
  // The marker keeps GEBOREN exactly as it stood (the vCard property before a note line);
  // a text that is not the birthday's date is kept beside it.
  const std::string_view geboren_left = PutBirthday(
      out, contact.birthday_text.empty() ? note_birthday : std::string_view(contact.birthday_text), contact, today);

  if (line_count > 0) out.Put(kBemerk1, lines[0]);
  if (line_count > 1) out.Put(kBemerk2, lines[1]);
  if (contact.extras.empty() && line_count <= 2 && geboren_left.empty()) return out.Record();
  PlaceExtras(out, contact, line_count, geboren_left);
  return out.Record();
}

}  // namespace brevanto
