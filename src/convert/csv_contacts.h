// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "convert/contact.h"
#include "convert/import_error.h"
#include "platform/clock.h"

namespace brevanto {

// Contacts in the CSV layouts of today's tools. The layout is told by the
// header row, and columns are mapped by their names (English and German
// exports), never by position; a column the mapping does not know, with a
// value, becomes an extra under the column's name.
enum class CsvLayout {
  kGoogle,       // Google Contacts: "First Name", "Phone 1 - Value", ...
  kGoogleOld,    // Google Contacts before 2020: "Given Name", "Family Name", ...
  kOutlook,      // Outlook: "First Name", "Home Street", ... / "Vorname", "Straße privat", ...
  kThunderbird,  // Thunderbird: "Primary Email", "Birth Year", ... / "Primäre E-Mail-Adresse", ...
};

// The layout a header row belongs to, nullopt when it is none of them.
std::optional<CsvLayout> CsvLayoutOfHeader(std::span<const std::string_view> header);

// The contacts of a CSV file (UTF-8 text): the first row is the header; every
// further row is one contact, its line the row's line, given to take as it is
// read. `wanted` restricts the layout (kGoogle takes both Google headers).
// Returns false for malformed CSV, an unknown header or one of another layout
// than wanted, and a file without a header; the contacts given so far are then
// to be dropped. `found` is the layout read.
bool ReadCsvContacts(std::string_view text, std::optional<CsvLayout> wanted, const ContactSink& take,
                     ImportError& error, CsvLayout& found);

// The export layouts, header row and one row per contact, each ending in CR LF.
// Google: names, organisation and title, Birthday as 1990-03-15, Notes, two
// e-mail addresses with their labels, four phones (Home, Work, Work Fax and the
// mobile numbers, " ::: " between several) and the home address. Outlook
// (English names): Title, names, Company, Job Title, Home Street / City /
// Postal Code, Home Phone, Business Phone, Business Fax, Mobile Phone, two
// e-mail addresses, Birthday as 3/15/1990, Notes; a labelled e-mail address
// and a second mobile number stay in the note as the remark lines they were.
// A GEBOREN the layout cannot hold as a date goes into the note's last line as
// "X-BREVANTO-GEBOREN: ..." (GeborenNoteLine).
std::string GoogleCsvHeader();
std::string GoogleCsvRow(const Contact& contact);
std::string OutlookCsvHeader();
std::string OutlookCsvRow(const Contact& contact);

}  // namespace brevanto
