// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "convert/contact.h"
#include "convert/convert_report.h"
#include "platform/clock.h"
#include "records/address_record.h"

namespace brevanto {

// The one field mapping between the address record and the contact formats,
// used by every export and every import so that both ways agree:
//   TITEL - name prefix, NAME - family name, VORNAME - given name,
//   STRASSE, PLZ, ORT - the home address, TELPRIV - home phone,
//   GEBOREN - birthday, FIRMA - organisation, BERUF - job title, FAX - fax,
//   TELBERUF - work phone, BEMERK1 and BEMERK2 - the two lines of the note.

// The contact of an address for export. Fields lose their trailing blanks.
// GEBOREN that reads as a date (century rule as of today) gives the birthday;
// a GEBOREN that is no date, or is one written otherwise than "dd.mm.yy", is
// kept as it stands in birthday_text, so it comes back unchanged. The
// formatted name is first name and name, or the firm when both are empty.
Contact ContactFromRecord(const AddressRecord& record, const CalendarDate& today);
// The same contact, written over `contact` so that its storage serves one
// address after the other.
void FillContactFromRecord(const AddressRecord& record, const CalendarDate& today, Contact& contact);

// The address record of an imported contact, every field blank-padded to its
// capacity. Values are converted to CP437; a character without a CP437 form
// becomes "?" and a value longer than its field is cut, each reported with the
// address number and the value as it was. Without a family or given name the
// formatted name gives them (split at its last blank) unless it names the firm.
// GEBOREN is the text kept as it stood (the vCard property, else a marker line
// at the end of the note) where there is no birthday or it reads as the
// birthday's date; otherwise the birthday's date, and the text goes where the
// extras go. A slash date that could be read both ways is read in the
// contact's date order and reported as a guess. What has no field
// (contact.extras, note lines after the second) goes into an empty remark line
// when it fits whole, most important first, and is reported otherwise.
AddressRecord RecordFromContact(const Contact& contact, int address_number, const CalendarDate& today,
                                ConvertReport& report);

// The note line that carries a GEBOREN that is no date (or not a date written
// "dd.mm.yy") in the CSV layouts, which have no place of their own for it:
// "X-BREVANTO-GEBOREN: unbek.", the note's last line. A note whose own last
// line begins so gets a last marker line without a text, so that the marker is
// never taken for a remark nor a remark for the marker.
inline constexpr std::string_view kGeborenNoteMarker = "X-BREVANTO-GEBOREN:";
// The marker line of a GEBOREN text ("" gives the marker alone).
std::string GeborenNoteLine(std::string_view geboren);
// The GEBOREN text of a marker line, nullopt for any other line.
std::optional<std::string_view> GeborenOfNoteLine(std::string_view line);

// A remark line that holds an e-mail address or a mobile number as the import
// writes them: "E-Mail: hans@example.de", "E-Mail (Arbeit): ...", "Mobil: 0171 2345678".
struct RemarkContact {
  bool email = false;      // else a mobile number
  std::string_view label;  // "Arbeit" of "E-Mail (Arbeit)", "" without one
  std::string_view value;
};
// The e-mail address (with an "@") or mobile number (digits, blanks and "+-/()." only)
// of a remark line, nullopt for any other line.
std::optional<RemarkContact> RemarkContactOf(std::string_view line);

}  // namespace brevanto
