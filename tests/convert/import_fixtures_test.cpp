// SPDX-License-Identifier: GPL-3.0-or-later
// Imports of files written by hand after the published layouts of each tool's
// export (Android's vCard 2.1, Apple's and Google's vCard 3.0, the vCard 4.0 of
// RFC 6350, Google's two CSV headers, Outlook's English and German and
// Thunderbird's English and German CSV) and after the shapes real files have
// (a phone's CR CR LF lines, Thunderbird's comma at each row's end, an older
// German Outlook's column names in Windows-1252): every field of every
// address, and what the report lists.
#include <gtest/gtest.h>

#include <map>

#include "convert/convert_fixture.h"

namespace brevanto {

namespace {

using namespace convert_test;
using Fields = std::map<std::string, std::string>;

// Runs the import command over a table of fixture files and compares the written records, the
// report and the exit code with values spelled out in full. Cases() supplies the table, and one
// test walks it: convert the fixture to a file on a new temporary drive, read the records back,
// compare them in order. ReportLines reduces standard error to the lines about single addresses,
// the form in which the table holds them. A second test covers the refusal when the named format
// and the header disagree.
struct FixtureCase {
  const char* file;
  // The value given to --from: "auto" leaves the choice of format to the command, a name demands
  // that format.
  const char* from;
  // Whole maps are compared, so a field not listed here is expected to be blank. The order in
  // which a case lists its fields has no effect.
  std::vector<Fields> addresses;
  // Each without its line break, as ReportLines returns them. An empty list means that the import
  // must report nothing about any address.
  std::vector<std::string> report;  // the report lines, in order
  // It goes with the report: 1 in the cases that list lines, 0 in those that list none.
  int code;
};

// Expected values are what the record holds after shortening, not what the fixture says: a
// postcode 10437 is stored as 1043 and then has a report line with the full value. "G1V 2M2" keeps
// four characters, "G1V" and a blank, and the blank disappears with the padding. The phone number
// ending in ";ext=102" stops after 20 characters, at ";ext=". A birthday without a year stays that
// way, as in "03.02.".
std::vector<FixtureCase> Cases() {
  // The two remark lines explain most "nicht übernommen" entries. The note takes them first, then
  // e-mail, mobile number and lesser values fill what is left, and the remainder is reported in
  // the same order. In the first case the note has two lines, so e-mail, mobile and country are
  // all listed; in the second it has one, the e-mail gets the other and only the mobile number is
  // listed. Within an address, shortened values come before values not taken. "Zeile" is where the
  // address begins in the fixture, so adding a line to a fixture shifts these numbers.
  return {
      {"android_2_1.vcf",
       "auto",
       {{{"NAME", "Müller"},
         {"VORNAME", "Jürgen"},
         {"TELPRIV", "030 1234567"},
         {"FAX", "030 7654321"},
         {"STRASSE", "Schönhauser Allee 12"},
         {"PLZ", "1043"},
         {"ORT", "Berlin"},
         {"GEBOREN", "01.06.75"},
         {"BEMERK1", "Erste Zeile"},
         {"BEMERK2", "Zweite Zeile weiter"}},
        {{"NAME", "Größe"},
         {"VORNAME", "Anna"},
         {"TITEL", "Dr."},
         {"FIRMA", "Bäckerei Größe"},
         {"TELBERUF", "0211 555"}}},
       {"Adresse 1 (Zeile 1): PLZ gekürzt, war \"10437\"",
        "Adresse 1 (Zeile 1): nicht übernommen: E-Mail \"juergen@example.de\"",
        "Adresse 1 (Zeile 1): nicht übernommen: Mobil \"+49 171 1234567\"",
        "Adresse 1 (Zeile 1): nicht übernommen: Land \"Deutschland\""},
       1},
      {"apple_3_0.vcf",
       "vcard",
       {{{"NAME", "Schmidt"},
         {"VORNAME", "Eva Maria"},
         {"FIRMA", "Stadtwerke Köln, Vertrieb"},
         {"BERUF", "Leiterin"},
         {"TELPRIV", "0221 111"},
         {"TELBERUF", "0221 222"},
         {"FAX", "0221 333"},
         {"STRASSE", "Ringstr. 5"},
         {"PLZ", "5067"},
         {"ORT", "Köln"},
         {"GEBOREN", "29.02.80"},
         {"BEMERK1", "Mag keine Anrufe vor 9 Uhr."},
         {"BEMERK2", "E-Mail: eva.schmidt@example.com"}}},
       {"Adresse 1 (Zeile 1): nicht übernommen: Mobil \"0221 999\""},
       1},
      {"google_3_0.vcf",
       "auto",
       {{{"NAME", "Weiß"},
         {"VORNAME", "Peter"},
         {"TELPRIV", "089 22222"},
         {"STRASSE", "Leopoldstraße 3"},
         {"PLZ", "8080"},
         {"ORT", "München"},
         {"GEBOREN", "30.11.62"},
         {"BEMERK1", "E-Mail: peter@example.org"},
         {"BEMERK2", "Mobil: 0160 1111111"}},
        {{"FIRMA", "Firma Nord"},
         {"TELBERUF", "040 1"},
         {"BEMERK1", "Lieferant, seit 2001"},
         {"BEMERK2", "Bestellungen nur schriftlich"}}},
       {"Adresse 1 (Zeile 1): PLZ gekürzt, war \"80802\"",
        "Adresse 1 (Zeile 1): nicht übernommen: Land \"Deutschland\""},
       1},
      {"rfc6350_4_0.vcf",
       "auto",
       {{{"NAME", "Perrault"},
         {"VORNAME", "Simone"},
         {"GEBOREN", "03.02."},
         {"TELBERUF", "+1-418-656-9254;ext="},
         {"STRASSE", "2875 Laurier, Suite D2-630"},
         {"ORT", "Quebec"},
         {"PLZ", "G1V"},
         {"BEMERK1", "E-Mail: simone@example.ca"},
         {"BEMERK2", "Mobil: +1-418-262-6501"}}},
       {"Adresse 1 (Zeile 1): PLZ gekürzt, war \"G1V 2M2\"",
        "Adresse 1 (Zeile 1): TELBERUF gekürzt, war \"+1-418-656-9254;ext=102\"",
        "Adresse 1 (Zeile 1): nicht übernommen: Namenszusatz \"ing. jr M.Sc.\"",
        "Adresse 1 (Zeile 1): nicht übernommen: GENDER \"F\"", "Adresse 1 (Zeile 1): nicht übernommen: Region \"QC\"",
        "Adresse 1 (Zeile 1): nicht übernommen: Land \"Canada\""},
       1},
      {"google_contacts.csv",
       "google",
       {{{"NAME", "Öztürk"},
         {"VORNAME", "Klaus"},
         {"TITEL", "Prof."},
         {"FIRMA", "Universität Bonn"},
         {"BERUF", "Dozent"},
         {"GEBOREN", "14.07.58"},
         {"BEMERK1", "Zimmer 12, \"Altbau\""},
         {"BEMERK2", "Sprechstunde Di"},
         {"TELBERUF", "0228 73"},
         {"STRASSE", "Am Hof 1"},
         {"PLZ", "5311"},
         {"ORT", "Bonn"}},
        {{"NAME", "Roth"}, {"VORNAME", "Lena"}, {"TELPRIV", "0511 1"}}},
       {"Adresse 1 (Zeile 2): PLZ gekürzt, war \"53113\"",
        "Adresse 1 (Zeile 2): nicht übernommen: E-Mail (Home) \"klaus@example.de\"",
        "Adresse 1 (Zeile 2): nicht übernommen: Mobil \"0170 333\"",
        "Adresse 1 (Zeile 2): nicht übernommen: Mobil \"0170 444\""},
       1},
      {"google_old.csv",
       "auto",
       {{{"NAME", "Lang"},
         {"VORNAME", "Greta"},
         {"TELPRIV", "040 5555"},
         {"FAX", "040 6666"},
         {"FIRMA", "Hamburger Hafen AG"},
         {"BERUF", "Lotsin"},
         {"GEBOREN", "05.05.90"},
         {"BEMERK1", "E-Mail (Other): greta@example.com"}}},
       {},
       0},
      {"outlook_en.csv",
       "outlook",
       {{{"TITEL", "Dr."},
         {"NAME", "Berger"},
         {"VORNAME", "Karl"},
         {"FIRMA", "Berger & Co"},
         {"BERUF", "Geschäftsführer"},
         {"STRASSE", "Lindenweg 4"},
         {"PLZ", "8020"},
         {"ORT", "Graz"},
         {"TELPRIV", "0316 11"},
         {"TELBERUF", "0316 98"},
         {"FAX", "0316 99"},
         {"GEBOREN", "23.04.61"},
         {"BEMERK1", "Kunde seit 2010"},
         {"BEMERK2", "E-Mail: karl@example.at"}}},
       {"Adresse 1 (Zeile 2): nicht übernommen: Adresse (dienstlich) \"Industriestr. 9, 8010 Graz, Österreich\""},
       1},
      {"outlook_de.csv",
       "auto",
       {{{"NAME", "Große-Brömmel"},
         {"VORNAME", "Sören"},
         {"STRASSE", "Am Bach 7, Hinterhaus"},
         {"PLZ", "4814"},
         {"ORT", "Münster"},
         {"TELPRIV", "0251 4711"},
         {"GEBOREN", "15.08.72"},
         {"BEMERK1", "Nachbar; hat Schlüssel"},
         {"BEMERK2", "Mobil: 0171 4711"}}},
       {"Adresse 1 (Zeile 2): PLZ gekürzt, war \"48143\"", "Adresse 1 (Zeile 2): nicht übernommen: Gruppen \"Familie\"",
        "Adresse 1 (Zeile 2): nicht übernommen: Land \"Deutschland\""},
       1},
      {"thunderbird_en.csv",
       "thunderbird",
       {{{"NAME", "Kühn"},
         {"VORNAME", "Ida"},
         {"TELPRIV", "0761 12"},
         {"TELBERUF", "0761 34"},
         {"STRASSE", "Kaiser-Joseph-Str. 200"},
         {"ORT", "Freiburg"},
         {"PLZ", "7909"},
         {"FIRMA", "Uni Freiburg"},
         {"BERUF", "Bibliothekarin"},
         {"GEBOREN", "07.09.85"},
         {"BEMERK1", "Buchclub"},
         {"BEMERK2", "E-Mail: ida@example.net"}}},
       {},
       0},
      {"thunderbird_de.csv",
       "auto",
       {{{"NAME", "Jäger"},
         {"VORNAME", "Ole"},
         {"TELPRIV", "0431 5"},
         {"FAX", "0431 6"},
         {"STRASSE", "Förde 1"},
         {"ORT", "Kiel"},
         {"PLZ", "2410"},
         {"GEBOREN", "24.12.01"},
         {"BEMERK1", "Spitzname: Olli"}}},
       {},
       0},
      // A phone's export whose every line ends in CR CR LF.
      {"phone_crcrlf.vcf",
       "auto",
       {{{"PLZ", "2410"},
         {"GEBOREN", "14.07.81"},
         {"TELPRIV", "0431 12"},
         {"TELBERUF", "0431 99"},
         {"ORT", "Kiel"},
         {"FIRMA", "Kieler Werft"},
         {"NAME", "Kühn"},
         {"VORNAME", "Ida"},
         {"STRASSE", "Holstenstr. 3"},
         {"BERUF", "Schiffbauerin"},
         {"BEMERK1", "E-Mail: ida@example.org"},
         {"BEMERK2", "Mobil: 0171 2345678"}},
        {{"TELPRIV", "0431 55"}, {"NAME", "Lenz"}, {"VORNAME", "Ole"}, {"BEMERK1", "Segelt"}, {"BEMERK2", "gern"}}},
       {"Adresse 2 (Zeile 14): nicht übernommen: Mobil \"0172 1\""},
       1},
      // Thunderbird's English export as its own import test holds it: one comma more at each row's end.
      {"thunderbird_trailing_comma.csv",
       "thunderbird",
       {{{"PLZ", "1099"},
         {"GEBOREN", "01.02.70"},
         {"TELPRIV", "030 1"},
         {"TELBERUF", "030 2"},
         {"ORT", "Berlin"},
         {"NAME", "Berg"},
         {"VORNAME", "Anna"},
         {"STRASSE", "Ufer 5"},
         {"BEMERK1", "E-Mail: anna@example.org"}},
        {{"PLZ", "2000"},
         {"TELPRIV", "040 7"},
         {"ORT", "Hamburg"},
         {"FIRMA", "Hafenküche"},
         {"NAME", "Voss"},
         {"VORNAME", "Ben"},
         {"BERUF", "Koch"},
         {"BEMERK1", "bringt Fisch"},
         {"BEMERK2", "Mobil: 0160 3"}}},
       {},
       0},
      // An older German Outlook's export in Windows-1252: column names in parentheses, dates day first.
      {"outlook_de_2003.csv",
       "outlook",
       {{{"PLZ", "8000"},
         {"GEBOREN", "14.03.50"},
         {"TITEL", "Herr"},
         {"TELPRIV", "089 1"},
         {"TELBERUF", "089 3"},
         {"ORT", "München"},
         {"FAX", "089 4"},
         {"FIRMA", "Ärmel & Söhne"},
         {"NAME", "Ärmel"},
         {"VORNAME", "Jörg"},
         {"STRASSE", "Talweg 2"},
         {"BERUF", "Inhaber"},
         {"BEMERK1", "Stammkunde"},
         {"BEMERK2", "E-Mail: joerg@example.de"}},
        {{"GEBOREN", "03.04.80"},
         {"TITEL", "Frau"},
         {"TELPRIV", "089 7"},
         {"NAME", "Öz"},
         {"VORNAME", "Eva"},
         {"BEMERK1", "Mobil: 0170 8"}}},
       {},
       0},
  };
}

// Other output on standard error, such as the closing counts, is dropped, so the table need not
// repeat it. The order of the lines is kept, and empty input gives an empty list.
std::vector<std::string> ReportLines(const std::string& errors) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < errors.size()) {
    std::size_t end = errors.find('\n', start);
    // Taken up to the line break but without it, to match the strings in the table.
    std::string line = errors.substr(start, end - start);
    // Searching backwards from position 0 can only match at the very start, so this tests for a
    // prefix; the word further along in a line does not count.
    if (line.rfind("Adresse ", 0) == 0) lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

// Failures carry the fixture's name, since a single test covers the whole table. The full error
// output is added where the exit code or the number of records is wrong, because the reason for a
// refused import is found there.
TEST(ImportFixtures, EveryFieldOfEveryAddressAndTheReport) {
  for (const FixtureCase& c : Cases()) {
    // A new drive for each case: NEU.QMD is the same name every time, and a file left by the case
    // before could otherwise pass for this one's result.
    TempDrive drive;
    // The fixture is read from the source tree, and only the result goes to the temporary drive,
    // so the run leaves the fixtures as they are.
    const ConvertRun run = Convert({"import", FixturePath(c.file), drive.HostPath("NEU.QMD"), "--from", c.from});
    EXPECT_EQ(run.code, c.code) << c.file << "\n" << run.errors;
    // The records come from the written file, so the comparison covers the writing of the file as
    // well as the field mapping.
    const auto records = address_files::RecordsOf(drive.ReadFile("NEU.QMD"));
    // This has to stop the test, as the loop below uses one index for both lists. It also ends the
    // run over the remaining fixtures, unlike the other checks here, which let the loop go on.
    ASSERT_EQ(records.size(), c.addresses.size()) << c.file << "\n" << run.errors;
    for (std::size_t i = 0; i < records.size(); ++i) {
      // FilledFields leaves blank fields out, so it would not show a wrong length byte in one of
      // them; this check goes through every field.
      EXPECT_TRUE(IsWellFormed(records[i])) << c.file << " address " << i + 1;
      // Counted from 1, so that the message agrees with the "Adresse n" of the report.
      EXPECT_EQ(FilledFields(records[i]), c.addresses[i]) << c.file << " address " << i + 1;
    }
    // Comparing the complete list makes an additional report line fail as well as a missing or
    // reordered one.
    EXPECT_EQ(ReportLines(run.errors), c.report) << c.file;
  }
}

// Naming a format does not override what the header shows. The file is a valid Outlook export that
// the table above imports with "outlook"; here only the name differs.
TEST(ImportFixtures, AFormatNamedWithFromMustMatchTheHeader) {
  TempDrive drive;
  const ConvertRun run =
      Convert({"import", FixturePath("outlook_en.csv"), drive.HostPath("NEU.QMD"), "--from", "google"});
  EXPECT_EQ(run.code, kConvertBadInput);
  EXPECT_NE(run.errors.find("Zeile 1: die Kopfzeile ist keine von Google (sondern von Outlook)"), std::string::npos)
      << run.errors;
  // A refused import must not leave a target file behind, not even an empty one.
  EXPECT_FALSE(drive.Exists("NEU.QMD"));
}

}  // namespace

}  // namespace brevanto
