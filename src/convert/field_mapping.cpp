// SPDX-License-Identifier: GPL-3.0-or-later
#include "convert/field_mapping.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "convert/birthday.h"
#include "convert/text_encoding.h"
#include "text/cp437.h"

namespace brevanto {

namespace {

// The text without the blanks at its end, eight at a time: fields are padded
// with blanks to their capacity.
std::string_view WithoutTrailingBlanks(std::string_view text) {
  constexpr std::uint64_t kEightBlanks = 0x2020202020202020u;
  while (text.size() >= 8) {
    std::uint64_t eight = 0;
    std::memcpy(&eight, text.data() + text.size() - 8, 8);
    const std::uint64_t not_blank = eight ^ kEightBlanks;  // the bytes that are no blank stay nonzero
    if (not_blank != 0) {
      static_assert(std::endian::native == std::endian::little, "the highest bits are the last byte");
      return text.substr(0, text.size() - static_cast<std::size_t>(std::countl_zero(not_blank) / 8));
    }
    text.remove_suffix(8);
  }
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// Sets text to the field's text without the blanks that pad it, as UTF-8,
// reusing the storage text already has.
void AssignFieldText(const AddressRecord& record, int number, std::string& text) {
  text.clear();
  AppendUtf8FromCp437(text, WithoutTrailingBlanks(StoredFieldView(record, number)));
}

class RecordBuilder {
 public:
  RecordBuilder(int address, int line, ConvertReport& report) : address_(address), line_(line), report_(report) {
    BlankRecord(record_);
  }

  // Stores a value in a field, on one line (a line break becomes ", "), reporting
  // replaced characters and a cut with the value as it was put.
  void Put(int number, std::string_view value) {
    value = TrimmedRight(value);
    if (value.empty()) return;
    const FieldLayout& info = FieldInfo(number);
    if (PrintableAsciiLength(value) == value.size()) {
      // Its own CP437 text, on one line, without blanks at its end.
      if (static_cast<int>(value.size()) > info.capacity) Cut(number, std::string(value));
      SetField(record_, number, value);
      return;
    }
    bool replaced = false;
    const bool several_lines = OneLineCp437FromUtf8(value, cp437_, replaced);
    const std::string_view cp437_text = WithoutTrailingBlanks(cp437_);
    const bool cut = static_cast<int>(cp437_text.size()) > info.capacity;
    if (replaced || cut) {
      // Only a value that loses something is kept for the report.
      const std::string shown = several_lines ? OneLine(value) : std::string(value);
      if (replaced) report_.Add(ConvertReport::Kind::kReplaced, address_, line_, info.name, shown);
      if (cut) report_.Add(ConvertReport::Kind::kCut, address_, line_, info.name, shown);
    }
    SetField(record_, number, cp437_text);
  }

  bool IsEmpty(int number) const {
    return StoredFieldView(record_, number).find_first_not_of(' ') == std::string::npos;
  }

  // Puts a value into the field only when it fits whole; false otherwise.
  bool PutWhole(int number, std::string_view value) {
    bool replaced = false;
    OneLineCp437FromUtf8(value, cp437_, replaced);
    if (static_cast<int>(cp437_.size()) > FieldInfo(number).capacity) return false;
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
  std::string cp437_;  // the value being put, in CP437
};

std::string JoinedName(const std::string& first, const std::string& second) {
  if (first.empty()) return second;
  if (second.empty()) return first;
  return first + " " + second;
}

// GEBOREN from the text a date-of-birth field held as it stood, or else from the birthday.
void PutBirthday(RecordBuilder& out, std::string_view birthday_text, std::string_view birthday,
                 const CalendarDate& today) {
  if (!birthday_text.empty()) {
    out.Put(kGeboren, birthday_text);
  } else if (!Trimmed(birthday).empty()) {
    if (auto date = BirthDateFromContact(birthday, today)) {
      out.Put(kGeboren, GeborenText(*date));
      // Two digits keep the year only where the century rule finds it again.
      if (!CenturyComesBack(*date, today)) out.Cut(kGeboren, std::string(Trimmed(birthday)));
    } else {
      out.Put(kGeboren, Trimmed(birthday));
    }
  }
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
  // The note has both lines when the second is filled, the first alone otherwise.
  c.note_lines.resize(2);
  AssignFieldText(record, kBemerk1, c.note_lines[0]);
  AssignFieldText(record, kBemerk2, c.note_lines[1]);
  if (c.note_lines[1].empty()) c.note_lines.resize(c.note_lines[0].empty() ? 0 : 1);
  c.extras.clear();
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

// The number of note lines that count (without empty ones at the end), and the birthday text
// of a GEBOREN note line at their end, which is then not counted.
std::size_t NoteLinesCounted(const std::vector<std::string>& lines, std::string_view& note_birthday) {
  std::size_t line_count = lines.size();
  auto drop_empty_lines = [&] {
    while (line_count > 0 && Trimmed(lines[line_count - 1]).empty()) --line_count;
  };
  drop_empty_lines();
  if (line_count > 0 && lines[line_count - 1].rfind(kGeborenNotePrefix, 0) == 0) {
    note_birthday = std::string_view(lines[line_count - 1]).substr(std::string_view(kGeborenNotePrefix).size());
    --line_count;
    drop_empty_lines();
  }
  return line_count;
}

// Puts "label: value" into the first empty remark field it fits whole; false when none takes it.
bool PlaceInRemark(RecordBuilder& out, const ContactExtra& extra) {
  if (extra.rank >= kRankReportOnly) return false;
  const std::string text = extra.label + ": " + std::string(Trimmed(extra.value));
  for (int remark : {kBemerk1, kBemerk2})
    if (out.IsEmpty(remark) && out.PutWhole(remark, text)) return true;
  return false;
}

// The extras and the note lines past the second, by rank, into the free remark fields; the
// rest are reported as not taken.
void PlaceExtras(RecordBuilder& out, const Contact& contact, std::size_t line_count) {
  std::vector<ContactExtra> extras = contact.extras;
  for (std::size_t i = 2; i < line_count; ++i) extras.push_back({"Notiz", contact.note_lines[i], kRankOther});
  std::stable_sort(extras.begin(), extras.end(),
                   [](const ContactExtra& a, const ContactExtra& b) { return a.rank < b.rank; });
  for (const ContactExtra& extra : extras) {
    if (Trimmed(extra.value).empty()) continue;
    if (!PlaceInRemark(out, extra)) out.NotTaken(extra.label, std::string(Trimmed(extra.value)));
  }
}

}  // namespace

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
  // The note line keeps GEBOREN exactly as it stood, so it goes before a birthday column.
  PutBirthday(out, contact.birthday_text.empty() ? note_birthday : std::string_view(contact.birthday_text),
              contact.birthday, today);

  if (line_count > 0) out.Put(kBemerk1, lines[0]);
  if (line_count > 1) out.Put(kBemerk2, lines[1]);
  if (contact.extras.empty() && line_count <= 2) return out.Record();
  PlaceExtras(out, contact, line_count);
  return out.Record();
}

}  // namespace brevanto
