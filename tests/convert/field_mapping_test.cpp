// SPDX-License-Identifier: GPL-3.0-or-later
// The field mapping both ways, and what an import reports about the values it
// could not carry over unchanged.
#include <gtest/gtest.h>

#include "convert/convert_fixture.h"
#include "convert/field_mapping.h"

namespace brevanto {

namespace {

using namespace convert_test;

TEST(FieldMapping, ExportedContactCarriesEveryFieldWithoutItsPadding) {
  const AddressRecord record = Address({{kTitel, "Dr."},
                                        {kName, "Müller"},
                                        {kVorname, "Hans"},
                                        {kStrasse, "Hauptstr. 1"},
                                        {kPlz, "1234"},
                                        {kOrt, "Wien"},
                                        {kTelPriv, "01 2"},
                                        {kGeboren, "15.03.90"},
                                        {kFirma, "Ärzte GmbH"},
                                        {kBeruf, "Arzt"},
                                        {kFax, "01 3"},
                                        {kTelBeruf, "01 4"},
                                        {kBemerk1, "eins"},
                                        {kBemerk2, "zwei"}});
  const Contact c = ContactFromRecord(record, kToday);
  EXPECT_EQ(c.prefix, "Dr.");
  EXPECT_EQ(c.family, "Müller");
  EXPECT_EQ(c.given, "Hans");
  EXPECT_EQ(c.street, "Hauptstr. 1");
  EXPECT_EQ(c.postcode, "1234");
  EXPECT_EQ(c.city, "Wien");
  EXPECT_EQ(c.home_phone, "01 2");
  EXPECT_EQ(c.birthday, "1990-03-15");
  EXPECT_EQ(c.birthday_text, "");
  EXPECT_EQ(c.organisation, "Ärzte GmbH");
  EXPECT_EQ(c.job_title, "Arzt");
  EXPECT_EQ(c.fax, "01 3");
  EXPECT_EQ(c.work_phone, "01 4");
  EXPECT_EQ(c.note_lines, (std::vector<std::string>{"eins", "zwei"}));
  EXPECT_EQ(c.formatted_name, "Hans Müller");
}

TEST(FieldMapping, GeborenThatIsNoDateOrWrittenOtherwiseTravelsAsItStands) {
  struct Case {
    const char* geboren;
    const char* birthday;
    const char* text;
  } cases[] = {
      {"15.03.90", "1990-03-15", ""}, {"1.3.90", "1990-03-01", "1.3.90"}, {"unbek.", "", "unbek."},
      {"15.03.", "--03-15", ""},      {"26.12.26", "1926-12-26", ""},     {"31.02.90", "", "31.02.90"},
  };
  for (const auto& c : cases) {
    const Contact contact = ContactFromRecord(Address({{kGeboren, c.geboren}}), kToday);
    EXPECT_EQ(contact.birthday, c.birthday) << c.geboren;
    EXPECT_EQ(contact.birthday_text, c.text) << c.geboren;
  }
}

TEST(FieldMapping, FormattedNameFallsBackToTheFirm) {
  EXPECT_EQ(ContactFromRecord(Address({{kFirma, "Nord AG"}}), kToday).formatted_name, "Nord AG");
  EXPECT_EQ(ContactFromRecord(Address({{kName, "Roth"}}), kToday).formatted_name, "Roth");
}

TEST(FieldMapping, ImportCutsAndReplacesVisiblyAndReportsEach) {
  Contact c;
  c.family = "Łukasiewicz";
  c.given = "Jo\xCC\x88rg";  // o and a combining diaeresis
  c.postcode = "12345";
  c.street = "Eine sehr lange Straße mit Hausnummer 12a";
  c.city = "Köln";
  c.line = 7;
  ConvertReport report;
  const AddressRecord r = RecordFromContact(c, 3, kToday, report);
  EXPECT_TRUE(IsWellFormed(r));
  const auto fields = FilledFields(r);
  EXPECT_EQ(fields.at("NAME"), "?ukasiewicz");
  EXPECT_EQ(fields.at("VORNAME"), "Jörg");
  EXPECT_EQ(fields.at("PLZ"), "1234");
  EXPECT_EQ(fields.at("STRASSE"), "Eine sehr lange Straße mit Hau");
  EXPECT_EQ(fields.at("ORT"), "Köln");
  EXPECT_EQ(report.Lines(),
            "Adresse 3 (Zeile 7): NAME: Zeichen ohne CP437-Form durch \"?\" ersetzt, war \"Łukasiewicz\"\n"
            "Adresse 3 (Zeile 7): STRASSE gekürzt, war \"Eine sehr lange Straße mit Hausnummer 12a\"\n"
            "Adresse 3 (Zeile 7): PLZ gekürzt, war \"12345\"\n");
}

TEST(FieldMapping, ExtrasFillEmptyRemarksMostImportantFirstAndTheRestIsReported) {
  Contact c;
  c.family = "Roth";
  c.note_lines = {"Notiz"};
  c.extras = {{"Web", "example.org", kRankWeb},
              {"Mobil", "0171 1", kRankMobile},
              {"E-Mail", "a@example.org", kRankEmail},
              {"Foto", "(Daten)", kRankReportOnly},
              {"Adresse", "Ein Weg, der für eine Bemerkungszeile viel zu lang ist 1", kRankAddress}};
  ConvertReport report;
  const auto fields = FilledFields(RecordFromContact(c, 1, kToday, report));
  EXPECT_EQ(fields.at("BEMERK1"), "Notiz");
  EXPECT_EQ(fields.at("BEMERK2"), "E-Mail: a@example.org");
  EXPECT_EQ(report.Count(ConvertReport::Kind::kNotTaken), 4);
  EXPECT_EQ(report.Entries()[0].field, "Mobil");
  EXPECT_EQ(report.Entries()[1].field, "Adresse");
  EXPECT_EQ(report.Entries()[2].field, "Web");
  EXPECT_EQ(report.Entries()[3].field, "Foto");
}

TEST(FieldMapping, ABirthdayWhoseCenturyTwoDigitsCannotKeepIsReported) {
  Contact c;
  c.birthday = "1920-05-01";
  ConvertReport report;
  const auto fields = FilledFields(RecordFromContact(c, 1, kToday, report));
  EXPECT_EQ(fields.at("GEBOREN"), "01.05.20");
  ASSERT_EQ(report.Entries().size(), 1u);
  EXPECT_EQ(report.Entries()[0].kind, ConvertReport::Kind::kCut);
  EXPECT_EQ(report.Entries()[0].value, "1920-05-01");
}

TEST(FieldMapping, GeborenFromTheNoteLineOrTheBirthdayText) {
  struct Case {
    std::vector<std::string> note;
    const char* birthday;
    const char* birthday_text;
    const char* geboren;
    const char* bemerk1;
  } cases[] = {
      {{"a", "", "Geboren: unbek."}, "", "", "unbek.", "a"},
      {{"", "", "Geboren: 1.1.1990"}, "1990-01-01", "", "1.1.1990", ""},
      {{"Geboren: in Bonn", "x"}, "", "", "", "Geboren: in Bonn"},  // not the last line: a note
      {{}, "1990-03-15", "ca. 1990", "ca. 1990", ""},
      {{}, "kein Datum", "", "kein Dat", ""},
  };
  for (const auto& c : cases) {
    Contact contact;
    contact.family = "X";
    contact.note_lines = c.note;
    contact.birthday = c.birthday;
    contact.birthday_text = c.birthday_text;
    ConvertReport report;
    const auto fields = FilledFields(RecordFromContact(contact, 1, kToday, report));
    EXPECT_EQ(fields.count("GEBOREN") ? fields.at("GEBOREN") : "", c.geboren) << c.geboren;
    EXPECT_EQ(fields.count("BEMERK1") ? fields.at("BEMERK1") : "", c.bemerk1) << c.geboren;
  }
}

TEST(FieldMapping, WithoutNamesTheFormattedNameGivesThemUnlessItIsTheFirm) {
  struct Case {
    const char* formatted;
    const char* organisation;
    const char* name;
    const char* vorname;
  } cases[] = {
      {"Hans Peter Meier", "", "Meier", "Hans Peter"},
      {"Meier", "", "Meier", ""},
      {"Nord AG", "Nord AG", "", ""},
  };
  for (const auto& c : cases) {
    Contact contact;
    contact.formatted_name = c.formatted;
    contact.organisation = c.organisation;
    ConvertReport report;
    const auto fields = FilledFields(RecordFromContact(contact, 1, kToday, report));
    EXPECT_EQ(fields.count("NAME") ? fields.at("NAME") : "", c.name) << c.formatted;
    EXPECT_EQ(fields.count("VORNAME") ? fields.at("VORNAME") : "", c.vorname) << c.formatted;
  }
}

}  // namespace

}  // namespace brevanto
