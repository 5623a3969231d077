// SPDX-License-Identifier: GPL-3.0-or-later
// The CSV import at the edges of the format: quotes, line breaks and rows that
// do not match their header, as brevanto-convert reads them from a file.
#include <gtest/gtest.h>

#include "convert/convert_fixture.h"

namespace brevanto {

namespace {

using namespace convert_test;

// Feeds CSV text to the import command as a file on a temporary drive and compares what comes
// back: the exit code, the records in the written address file and the report on standard error.
// ImportCsv makes that round trip for each test here. A record is compared as a map of its
// non-blank fields, so a value in the wrong field fails just as a missing one does. Tests that
// index into the addresses assert their number first, because a failed import yields none.
bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// After an exit code other than the two done codes, addresses stays empty, and run.errors is the
// place to look for the reason.
struct CsvImport {
  ConvertRun run;
  std::vector<std::map<std::string, std::string>> addresses;  // the fields of each record written
};

// No --from is passed, so the command has to recognise the format from the header row alone. The
// drive is local to the call, so no output of an earlier import can be mistaken for this one's.
CsvImport ImportCsv(const std::string& text) {
  TempDrive drive;
  drive.WriteFile("liste.csv", text);
  CsvImport result;
  result.run = Convert({"import", drive.HostPath("liste.csv"), drive.HostPath("NEU.QMD")});
  // An import with losses has still written its records, so both codes lead to reading the file.
  // After any other code there may be no NEU.QMD to read.
  if (result.run.code == kConvertDone || result.run.code == kConvertDoneWithLosses) {
    for (const AddressRecord& record : address_files::RecordsOf(drive.ReadFile("NEU.QMD")))
      result.addresses.push_back(FilledFields(record));
  }
  return result;
}

// Twenty nines are more than an unsigned 64-bit integer holds (18446744073709551615). The column
// must then be treated as an unknown one, its whole name kept as the label of a remark, and not as
// the phone of some group.
TEST(CsvImport, AGroupNumberTooLargeForANumberIsAColumnLikeAnyOther) {
  const CsvImport import = ImportCsv("Labels,First Name,Phone 99999999999999999999 - Value\r\nFreunde,Lena,0301\r\n");
  // Two values without a field of their own meet two empty remark lines, so nothing is lost and
  // the plain done code is due.
  EXPECT_EQ(import.run.code, kConvertDone) << import.run.errors;
  ASSERT_EQ(import.addresses.size(), 1u);
  EXPECT_EQ(import.addresses[0],
            (std::map<std::string, std::string>{{"VORNAME", "Lena"},
                                                {"BEMERK1", "Gruppen: Freunde"},
                                                {"BEMERK2", "Phone 99999999999999999999 - Value: 0301"}}));
}

using Fields = std::map<std::string, std::string>;

// The Notes column makes line breaks inside quotes visible: its text is split there into BEMERK1
// and BEMERK2. In the first case the quoted field a""(break)b"" becomes a" and b", each doubled
// quote giving one.
TEST(CsvImport, QuotesLineBreaksAndRowEndsOfEveryKind) {
  const std::string header = "First Name,Last Name,Home Phone,Notes";
  struct Case {
    const char* what;
    std::string rows;
    std::vector<Fields> addresses;
  } cases[] = {
      {"doubled quotes at the start, the end and before a line break",
       "\"\"\"Lena\"\"\",\"Ro\"\"th\",1,\"a\"\"\r\nb\"\"\"\r\n",
       {{{"VORNAME", "\"Lena\""}, {"NAME", "Ro\"th"}, {"TELPRIV", "1"}, {"BEMERK1", "a\""}, {"BEMERK2", "b\""}}}},
      {"a quoted last field with a line break, the file ending without one",
       "Lena,Roth,1,\"oben\nunten\"",
       {{{"VORNAME", "Lena"}, {"NAME", "Roth"}, {"TELPRIV", "1"}, {"BEMERK1", "oben"}, {"BEMERK2", "unten"}}}},
      {"rows shorter than the header, and a separator at the very end",
       "Lena,Roth\r\nIda,Kühn,",
       {{{"VORNAME", "Lena"}, {"NAME", "Roth"}}, {{"VORNAME", "Ida"}, {"NAME", "Kühn"}}}},
      {"lines ended by CR alone, LF alone and CR LF, empty ones between",
       "A,B\r\rC,D\n\nE,F\r\n\r\n",
       {{{"VORNAME", "A"}, {"NAME", "B"}}, {{"VORNAME", "C"}, {"NAME", "D"}}, {{"VORNAME", "E"}, {"NAME", "F"}}}},
      {"a phone's CR CR LF, between rows and inside a quoted note",
       "A,B,0301,\"oben\r\r\nunten\"\r\r\nC,D,0302\r\r\n",
       {{{"VORNAME", "A"}, {"NAME", "B"}, {"TELPRIV", "0301"}, {"BEMERK1", "oben"}, {"BEMERK2", "unten"}},
        {{"VORNAME", "C"}, {"NAME", "D"}, {"TELPRIV", "0302"}}}},
      {"a row of blanks is no address, however many fields it has",
       "Lena,Roth\r\n , ,,\t,,, \r\nIda,Kühn\r\n",
       {{{"VORNAME", "Lena"}, {"NAME", "Roth"}}, {{"VORNAME", "Ida"}, {"NAME", "Kühn"}}}},
      {"blanks around unquoted fields stay in the value",
       "Lena , Roth,\" 1\"",
       {{{"VORNAME", "Lena"}, {"NAME", " Roth"}, {"TELPRIV", " 1"}}}},
  };
  // The header always ends in CR LF here, so only the rows vary, including those that end the file
  // without a line break.
  for (const auto& c : cases) {
    const CsvImport import = ImportCsv(header + "\r\n" + c.rows);
    EXPECT_EQ(import.run.code, kConvertDone) << c.what << ": " << import.run.errors;
    // Comparing the whole list also catches an address made from an empty line. FilledFields
    // strips trailing blanks as padding, so "Lena " is expected as "Lena", while the blank in
    // front of " Roth" has to survive.
    EXPECT_EQ(import.addresses, c.addresses) << c.what;
  }
}

TEST(CsvImport, MalformedRowsAreNamedByTheLineWhereTheyGoWrong) {
  struct Case {
    std::string text;
    const char* message;
  } cases[] = {
      {"First Name,Last Name,Home Phone\r\n\"a\r\nb\",x,1\r\nc,d\"e,2\r\n",
       "Zeile 4: keine gültige CSV-Zeile (fehlerhaftes Anführungszeichen)"},
      {"First Name,Last Name,Home Phone\r\nA,\"B\"x,1\r\n",
       "Zeile 2: keine gültige CSV-Zeile (fehlerhaftes Anführungszeichen)"},
      {"First Name,Last Name,Home Phone\r\nA,\"B\" ,1\r\n",
       "Zeile 2: keine gültige CSV-Zeile (fehlerhaftes Anführungszeichen)"},
      // The quote that is never closed opens the row on line 5, after two empty lines.
      {"First Name,Last Name,Home Phone\r\nA,B,1\r\n\r\n\r\n\"Lena,Roth,2\r\n",
       "Zeile 5: keine gültige CSV-Zeile (Anführungszeichen nicht geschlossen)"},
      // A row that is no CSV is named even after a row of CSV with too many fields.
      {"First Name,Last Name,Home Phone\r\nA,B,1,2\r\nC,\"D\"x,3\r\n",
       "Zeile 3: keine gültige CSV-Zeile (fehlerhaftes Anführungszeichen)"},
      // Lines counted at CR CR LF, CR LF, LF and a lone CR alike.
      {"First Name,Last Name,Home Phone\r\r\nA,B,1\rC,D,2\nE,\"F\"x,3\r\n",
       "Zeile 4: keine gültige CSV-Zeile (fehlerhaftes Anführungszeichen)"},
  };
  for (const auto& c : cases) {
    const CsvImport import = ImportCsv(c.text);
    // A malformed row rejects the file as bad input even when sound rows came before it, unlike a
    // surplus field, which costs only itself.
    EXPECT_EQ(import.run.code, kConvertBadInput) << c.message;
    EXPECT_TRUE(Contains(import.run.errors, c.message)) << c.message << ": " << import.run.errors;
  }
}

TEST(CsvImport, EmptyFieldsPastTheHeaderAreNothingAndOneWithTextIsReportedNotTaken) {
  // As a mail program's own export writes it: every row ends with a separator more.
  const CsvImport quiet = ImportCsv("First Name,Last Name,Home Phone\r\nLena,Roth,1,\r\nIda,Kühn,2,,\r\n");
  // The rows have one and two separators too many. The plain done code shows that empty surplus
  // fields do not count as losses.
  EXPECT_EQ(quiet.run.code, kConvertDone) << quiet.run.errors;
  EXPECT_EQ(quiet.addresses, (std::vector<Fields>{{{"VORNAME", "Lena"}, {"NAME", "Roth"}, {"TELPRIV", "1"}},
                                                  {{"VORNAME", "Ida"}, {"NAME", "Kühn"}, {"TELPRIV", "2"}}}));
  // A field with text past the header's end: the row is taken without it, the rest of the file too.
  const CsvImport loud = ImportCsv(
      "First Name,Last Name,Home Phone,Notes\r\nA,\"B\r\nC\",1,\"x\r\ny\"\r\nD,E,2,3,4\r\nF,G,,,,,wer?\r\nH,I\r\n");
  EXPECT_EQ(loud.run.code, kConvertDoneWithLosses) << loud.run.errors;
  ASSERT_EQ(loud.addresses.size(), 4u);
  // The 3 still belongs to Notes, the fourth column; only the 4 behind it has no column.
  EXPECT_EQ(loud.addresses[1], (Fields{{"VORNAME", "D"}, {"NAME", "E"}, {"TELPRIV", "2"}, {"BEMERK1", "3"}}));
  // Seven fields against four columns: the fifth and sixth are empty and pass silently, the
  // seventh has text and is reported.
  EXPECT_EQ(loud.addresses[2], (Fields{{"VORNAME", "F"}, {"NAME", "G"}}));
  // A row shorter than the header, after two rows with losses, is still taken.
  EXPECT_EQ(loud.addresses[3], (Fields{{"VORNAME", "H"}, {"NAME", "I"}}));
  // The closing line break in the expected text makes sure nothing follows the quoted value on
  // that report line.
  EXPECT_TRUE(
      Contains(loud.run.errors, "Adresse 2 (Zeile 5): nicht übernommen: Feld 5 (ohne Spalte in der Kopfzeile) \"4\"\n"))
      << loud.run.errors;
  EXPECT_TRUE(Contains(loud.run.errors,
                       "Adresse 3 (Zeile 6): nicht übernommen: Feld 7 (ohne Spalte in der Kopfzeile) \"wer?\"\n"))
      << loud.run.errors;
}

// Position is the column that fills BERUF. A column called Beruf is not mapped to it, so the third
// header sends its value to a remark as "Beruf: b". A private fax fills FAX just as a business one
// does.
TEST(CsvImport, EveryGermanOutlookSpellingOfTheColumnsWeMap) {
  // The older versions in parentheses, the newer without, Rufnummer and PLZ, and the Swiss "Strasse".
  struct Case {
    const char* header;
    Fields address;
  } cases[] = {
      {"Vorname;Nachname;Straße (privat);PLZ (privat);Ort (privat);Telefon (privat);Telefon (geschäftlich);"
       "Fax (geschäftlich);Firma;Position;Geburtstag;Notizen",
       {{"VORNAME", "v"},
        {"NAME", "n"},
        {"STRASSE", "s"},
        {"PLZ", "p"},
        {"ORT", "o"},
        {"TELPRIV", "t"},
        {"TELBERUF", "g"},
        {"FAX", "f"},
        {"FIRMA", "i"},
        {"BERUF", "b"},
        {"GEBOREN", "01.02.80"},
        {"BEMERK1", "x"}}},
      {"Vorname;Nachname;Straße privat;Postleitzahl privat;Ort privat;Telefon privat;Telefon geschäftlich;"
       "Fax geschäftlich;Firma;Position;Geburtstag;Notizen",
       {{"VORNAME", "v"},
        {"NAME", "n"},
        {"STRASSE", "s"},
        {"PLZ", "p"},
        {"ORT", "o"},
        {"TELPRIV", "t"},
        {"TELBERUF", "g"},
        {"FAX", "f"},
        {"FIRMA", "i"},
        {"BERUF", "b"},
        {"GEBOREN", "01.02.80"},
        {"BEMERK1", "x"}}},
      {"Vorname;Nachname;Strasse privat;Postleitzahl (privat);Ort privat;Rufnummer (privat);"
       "Rufnummer (geschäftlich);Fax (privat);Firma;Beruf;Geburtstag;Notizen",
       {{"VORNAME", "v"},
        {"NAME", "n"},
        {"STRASSE", "s"},
        {"PLZ", "p"},
        {"ORT", "o"},
        {"TELPRIV", "t"},
        {"TELBERUF", "g"},
        {"FAX", "f"},
        {"FIRMA", "i"},
        {"GEBOREN", "01.02.80"},
        {"BEMERK1", "x"},
        {"BEMERK2", "Beruf: b"}}},
  };
  for (const auto& c : cases) {
    // All three headers have twelve columns and share this row. Each text value is a different
    // letter, so two swapped columns show up at once; the date comes back padded and with a
    // two-digit year.
    const CsvImport import = ImportCsv(std::string(c.header) + "\r\nv;n;s;p;o;t;g;f;i;b;1.2.1980;x\r\n");
    EXPECT_EQ(import.run.code, kConvertDone) << c.header << ": " << import.run.errors;
    ASSERT_EQ(import.addresses.size(), 1u) << c.header;
    EXPECT_EQ(import.addresses[0], c.address) << c.header;
  }
}

// The order of day and month is settled in steps: a date valid only one way decides for itself,
// then other dates in the file, then the language of the header. If none of these helps, the month
// is taken first and the guess is reported.
TEST(CsvImport, SlashDatesAsOnlyTheyCanBeReadElseAsTheFileShowsOrItsHeadersLanguageWritesThem) {
  struct Case {
    const char* what;
    const char* header;
    // One row is written per birthday, and geboren holds the expected result at the same index, so
    // both lists need the same length.
    std::vector<const char*> birthdays;
    std::vector<const char*> geboren;
    const char* guess;  // the report's line, "" for none
  } cases[] = {
      {"only day first is a date", "First Name,Last Name,Home Phone,Birthday", {"14/3/1980"}, {"14.03.80"}, ""},
      {"only month first is a date", "First Name,Last Name,Home Phone,Birthday", {"3/14/1980"}, {"14.03.80"}, ""},
      {"an English header", "First Name,Last Name,Home Phone,Birthday", {"3/4/1980"}, {"04.03.80"}, ""},
      {"a German header", "Vorname,Nachname,Telefon privat,Geburtstag", {"3/4/1980"}, {"03.04.80"}, ""},
      {"dots, always day first", "Vorname,Nachname,Telefon privat,Geburtstag", {"3.4.1980"}, {"03.04.80"}, ""},
      // A British file: English names, day first, as another of its dates shows.
      {"the file's other dates",
       "First Name,Last Name,Home Phone,Birthday",
       {"3/4/1980", "25/12/1970"},
       {"03.04.80", "25.12.70"},
       ""},
      {"neither the dates nor the header",
       "First Name,Nachname,Home Phone,Geburtstag",
       {"3/4/1980"},
       {"04.03.80"},
       "Adresse 1 (Zeile 2): GEBOREN \"3/4/1980\" gelesen als 04.03.80 (Monat vor Tag; die Datei zeigt nicht, wie "
       "herum)"},
  };
  for (const auto& c : cases) {
    std::string text = std::string(c.header) + "\r\n";
    // All dates go into one file because a later row can decide an earlier one: 25/12/1970 can
    // only be day first, which turns 3/4/1980 above it into 03.04.80.
    for (const char* birthday : c.birthdays) text += std::string("Lena,Roth,1,") + birthday + "\r\n";
    const CsvImport import = ImportCsv(text);
    ASSERT_EQ(import.addresses.size(), c.birthdays.size()) << c.what << ": " << import.run.errors;
    for (std::size_t i = 0; i < c.geboren.size(); ++i)
      EXPECT_EQ(import.addresses[i].at("GEBOREN"), c.geboren[i]) << c.what;
    // An empty guess begins with the terminating zero, so this is false for the cases that expect
    // no guess.
    if (*c.guess) {
      // A guessed date counts as a loss in the exit code although the record has been written.
      EXPECT_EQ(import.run.code, kConvertDoneWithLosses);
      EXPECT_TRUE(Contains(import.run.errors, std::string(c.guess) + "\n")) << import.run.errors;
      // Besides its own line, the guess has to appear in the closing count of the report.
      EXPECT_TRUE(Contains(import.run.errors, "Geratene Daten: 1.")) << import.run.errors;
    } else {
      EXPECT_EQ(import.run.code, kConvertDone) << c.what << ": " << import.run.errors;
    }
  }
}

}  // namespace

}  // namespace brevanto
