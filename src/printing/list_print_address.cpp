// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/list_print.h"

#include "printing/print_job.h"

namespace brevanto {

// Must agree with the lines PrintListAddress sends, since page and label lengths are reckoned from
// it. VORNAME, NAME, STRASSE, PLZ and ORT are five fields on three lines.
int FieldLineCount(const FieldChoice& choice) {
  int lines = 0;
  for (bool chosen : choice.fields) lines += chosen ? 1 : 0;
  if (choice.Includes(kName) && choice.Includes(kVorname)) --lines;
  if (choice.Includes(kPlz) && choice.Includes(kOrt)) --lines;
  return lines;
}

namespace {

// The fields after the place line, each on a line of its own behind its label.
struct LabelledField {
  int field;
  const char* label;
};
// The order here is the order in print; an empty label leaves the field's text alone behind the
// indent.
constexpr LabelledField kTrailingFields[] = {
    {kTelPriv, "Tel.Privat: "}, {kGeboren, "Geb. am: "},    {kFirma, "Firma: "}, {kBeruf, ""},
    {kFax, "BTX/FAX: "},        {kTelBeruf, "Tel.Firma: "}, {kBemerk1, ""},      {kBemerk2, ""},
};

}  // namespace

void PrintListAddress(PrinterPort& printer, const AddressRecord& record, const FieldChoice& choice, bool labels) {
  const std::string indent(labels ? 3 : 10, ' ');
  if (choice.Includes(kTitel)) SendLine(printer, indent + StoredField(record, kTitel));
  if (choice.Includes(kName) || choice.Includes(kVorname)) {
    std::string line = indent;
    if (choice.Includes(kVorname)) line += WithoutTrailingBlanks(StoredField(record, kVorname)) + ' ';
    if (choice.Includes(kName)) line += WithoutTrailingBlanks(StoredField(record, kName));
    SendLine(printer, line);
  }
  if (choice.Includes(kStrasse)) SendLine(printer, indent + StoredField(record, kStrasse));
  // Sent even when no street is chosen, so that the count holds: the field lines filled up to
  // seven, this line and the closing one make the nine lines of a label.
  if (labels) SendLine(printer, "");
  if (choice.Includes(kPlz) || choice.Includes(kOrt)) {
    std::string line = indent;
    if (choice.Includes(kPlz)) line += StoredField(record, kPlz) + ' ';
    if (choice.Includes(kOrt)) line += WithoutTrailingBlanks(StoredField(record, kOrt));
    SendLine(printer, line);
  }
  for (const LabelledField& trailing : kTrailingFields)
    if (choice.Includes(trailing.field))
      SendLine(printer, indent + trailing.label + StoredField(record, trailing.field));
  // Holds a single line feed, the extra line in the 65 / (L + 1) addresses of a list page.
  SendToPrinter(printer, "\r\r\n");
}

}  // namespace brevanto
