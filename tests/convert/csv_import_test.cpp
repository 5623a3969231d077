// SPDX-License-Identifier: GPL-3.0-or-later
// The CSV import at the edges of the format: quotes, line breaks and rows that
// do not match their header, as brevanto-convert reads them from a file.
#include <gtest/gtest.h>

#include "convert/convert_fixture.h"

namespace brevanto {

namespace {

using namespace convert_test;

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

struct CsvImport {
  ConvertRun run;
  std::vector<std::map<std::string, std::string>> addresses;  // the fields of each record written
};

CsvImport ImportCsv(const std::string& text) {
  TempDrive drive;
  drive.WriteFile("liste.csv", text);
  CsvImport result;
  result.run = Convert({"import", drive.HostPath("liste.csv"), drive.HostPath("NEU.QMD")});
  if (result.run.code == kConvertDone || result.run.code == kConvertDoneWithLosses) {
    for (const AddressRecord& record : address_files::RecordsOf(drive.ReadFile("NEU.QMD")))
      result.addresses.push_back(FilledFields(record));
  }
  return result;
}

TEST(CsvImport, AGroupNumberTooLargeForANumberIsAColumnLikeAnyOther) {
  const CsvImport import = ImportCsv("Labels,First Name,Phone 99999999999999999999 - Value\r\nFreunde,Lena,0301\r\n");
  EXPECT_EQ(import.run.code, kConvertDone) << import.run.errors;
  ASSERT_EQ(import.addresses.size(), 1u);
  EXPECT_EQ(import.addresses[0],
            (std::map<std::string, std::string>{{"VORNAME", "Lena"},
                                                {"BEMERK1", "Gruppen: Freunde"},
                                                {"BEMERK2", "Phone 99999999999999999999 - Value: 0301"}}));
}

using Fields = std::map<std::string, std::string>;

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
      {"a row of blanks is no address, however many fields it has",
       "Lena,Roth\r\n , ,,\t,,, \r\nIda,Kühn\r\n",
       {{{"VORNAME", "Lena"}, {"NAME", "Roth"}}, {{"VORNAME", "Ida"}, {"NAME", "Kühn"}}}},
      {"blanks around unquoted fields stay in the value",
       "Lena , Roth,\" 1\"",
       {{{"VORNAME", "Lena"}, {"NAME", " Roth"}, {"TELPRIV", " 1"}}}},
  };
  for (const auto& c : cases) {
    const CsvImport import = ImportCsv(header + "\r\n" + c.rows);
    EXPECT_EQ(import.run.code, kConvertDone) << c.what << ": " << import.run.errors;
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
      // A row that is no CSV is named before a row of CSV with too many fields.
      {"First Name,Last Name,Home Phone\r\nA,B,1,2\r\nC,\"D\"x,3\r\n",
       "Zeile 3: keine gültige CSV-Zeile (fehlerhaftes Anführungszeichen)"},
      {"First Name,Last Name,Home Phone,Notes\r\nA,\"B\r\nC\",1,\"x\r\ny\"\r\nD,E,2,3,4\r\n",
       "Zeile 5: mehr Felder (5) als die Kopfzeile Spalten hat (4)"},
  };
  for (const auto& c : cases) {
    const CsvImport import = ImportCsv(c.text);
    EXPECT_EQ(import.run.code, kConvertBadInput) << c.message;
    EXPECT_TRUE(Contains(import.run.errors, c.message)) << c.message << ": " << import.run.errors;
  }
}

}  // namespace

}  // namespace brevanto
