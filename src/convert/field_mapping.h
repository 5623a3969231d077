// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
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
// A note line "Geboren: ..." at the end of the note gives GEBOREN as it stands
// (before a birthday, which may be the same date written otherwise). What has no field (contact.extras, note lines
// after the second) goes into an empty remark line when it fits whole, most important first, and is reported otherwise.
AddressRecord RecordFromContact(const Contact& contact, int address_number, const CalendarDate& today,
                                ConvertReport& report);

// The prefix of the note line that carries a GEBOREN that is no date in
// formats without a place of their own for it (the CSV layouts).
inline constexpr const char* kGeborenNotePrefix = "Geboren: ";

}  // namespace brevanto
