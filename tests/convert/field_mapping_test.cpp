// SPDX-License-Identifier: GPL-3.0-or-later
// The field mapping both ways, and what an import reports about the values it
// could not carry over unchanged.
#include <gtest/gtest.h>

#include "convert/convert_fixture.h"
#include "convert/field_mapping.h"

namespace brevanto {

namespace {

using namespace convert_test;

// Calls the mapping between a record and a contact directly, without the command or any file in
// between. ContactFromRecord is checked by the members of the contact it returns,
// RecordFromContact by the record's filled fields and by the ConvertReport it adds to. A report
// collects whatever is added to it, so each conversion whose entries are counted starts with a new
// one. The fixed day kToday decides the century of two-digit years, and expected years change if
// it is moved.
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
  // The year 90 read as 2090 would lie after kToday, so the date belongs to 1990.
  EXPECT_EQ(c.birthday, "1990-03-15");
  // Empty because the date alone is enough to write "15.03.90" again.
  EXPECT_EQ(c.birthday_text, "");
  EXPECT_EQ(c.organisation, "Ärzte GmbH");
  EXPECT_EQ(c.job_title, "Arzt");
  EXPECT_EQ(c.fax, "01 3");
  EXPECT_EQ(c.work_phone, "01 4");
  EXPECT_EQ(c.note_lines, (std::vector<std::string>{"eins", "zwei"}));
  // The title is left out of the formatted name and travels only as the prefix.
  EXPECT_EQ(c.formatted_name, "Hans Müller");
}

// The original text goes along whenever the date alone would not bring it back: "1.3.90" is a
// date, but would return as "01.03.90". Text that is no date, such as 31 February, travels as text
// only. "26.12.26" is one day after kToday, so it cannot be 2026 and becomes 1926.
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
  // With only a family name there must be no blank left over where the given name would stand.
  EXPECT_EQ(ContactFromRecord(Address({{kName, "Roth"}}), kToday).formatted_name, "Roth");
}

TEST(FieldMapping, ImportCutsAndReplacesVisiblyAndReportsEach) {
  Contact c;
  c.family = "Łukasiewicz";
  c.given = "Jo\xCC\x88rg";  // o and a combining diaeresis
  c.postcode = "12345";
  c.street = "Eine sehr lange Straße mit Hausnummer 12a";
  c.city = "Köln";
  // The contact's line appears as "(Zeile 7)" in the report, while the address number is the 3
  // passed to RecordFromContact.
  c.line = 7;
  ConvertReport report;
  const AddressRecord r = RecordFromContact(c, 3, kToday, report);
  // Shortened and replaced values must still leave each length byte at its field's capacity.
  EXPECT_TRUE(IsWellFormed(r));
  const auto fields = FilledFields(r);
  // One question mark stands for one character, although Ł takes two bytes in UTF-8.
  EXPECT_EQ(fields.at("NAME"), "?ukasiewicz");
  // The o and its combining mark are joined to ö, which CP437 has, so this name causes no report
  // line.
  EXPECT_EQ(fields.at("VORNAME"), "Jörg");
  EXPECT_EQ(fields.at("PLZ"), "1234");
  // The field takes 30 characters, and the cut falls in the middle of "Hausnummer". Characters
  // count here, not UTF-8 bytes, of which ß takes two.
  EXPECT_EQ(fields.at("STRASSE"), "Eine sehr lange Straße mit Hau");
  EXPECT_EQ(fields.at("ORT"), "Köln");
  // STRASSE comes before PLZ although the postcode was set first above: the entries do not follow
  // the order in which the contact was filled.
  EXPECT_EQ(report.Lines(),
            "Adresse 3 (Zeile 7): NAME: Zeichen ohne CP437-Form durch \"?\" ersetzt, war \"Łukasiewicz\"\n"
            "Adresse 3 (Zeile 7): STRASSE gekürzt, war \"Eine sehr lange Straße mit Hausnummer 12a\"\n"
            "Adresse 3 (Zeile 7): PLZ gekürzt, war \"12345\"\n");
}

TEST(FieldMapping, ExtrasFillEmptyRemarksMostImportantFirstAndTheRestIsReported) {
  Contact c;
  c.family = "Roth";
  c.note_lines = {"Notiz"};
  // Deliberately not in order of rank, so that taking the extras as they come would put Web into
  // the free remark line.
  c.extras = {{"Web", "example.org", kRankWeb},
              {"Mobil", "0171 1", kRankMobile},
              {"E-Mail", "a@example.org", kRankEmail},
              {"Foto", "(Daten)", kRankReportOnly},
              {"Adresse", "Ein Weg, der für eine Bemerkungszeile viel zu lang ist 1", kRankAddress}};
  ConvertReport report;
  const auto fields = FilledFields(RecordFromContact(c, 1, kToday, report));
  // The note has first claim on the remark lines, which leaves one line for five extras.
  EXPECT_EQ(fields.at("BEMERK1"), "Notiz");
  EXPECT_EQ(fields.at("BEMERK2"), "E-Mail: a@example.org");
  // The e-mail address takes the free line and the other four are reported, again by rank. The
  // address is too long for a remark, yet keeps its place before Web.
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
  // Read back on kToday, "20" would mean 2020, since that date has already passed. The field is
  // still written, and the full date is kept in the report as a cut value.
  EXPECT_EQ(fields.at("GEBOREN"), "01.05.20");
  ASSERT_EQ(report.Entries().size(), 1u);
  EXPECT_EQ(report.Entries()[0].kind, ConvertReport::Kind::kCut);
  EXPECT_EQ(report.Entries()[0].value, "1920-05-01");
}

// A marker line is used up only as the last line of the note and only if it fits the birthday.
// With 1990-01-01 the marker "1.1.1990" names the same day, so its spelling goes into GEBOREN and
// the line leaves the remarks. With 1950-05-01 the marker "unbek." does not fit: the date stays
// and the text becomes the remark "Geboren: unbek.". Text that is no date is cut to the eight
// characters of the field, so "kein Datum" ends as "kein Dat".
TEST(FieldMapping, GeborenFromTheMarkerNeverOverADateAndNoRemarkLineLost) {
  struct Case {
    std::vector<std::string> note;
    const char* birthday;
    const char* birthday_text;
    const char* geboren;
    const char* bemerk1;
    const char* bemerk2;
  } cases[] = {
      // A note of a real contact that begins "Geboren:" is a remark, and the date stays.
      {{"Geboren: in Wien"}, "1950-05-01", "", "01.05.50", "Geboren: in Wien", ""},
      {{"a", "Geboren: 1749!"}, "1949-08-28", "", "28.08.49", "a", "Geboren: 1749!"},
      {{"Geboren: unbek."}, "", "", "", "Geboren: unbek.", ""},
      // The marker at the note's end carries GEBOREN as it stood.
      {{"a", "X-BREVANTO-GEBOREN: unbek."}, "", "", "unbek.", "a", ""},
      {{"", "b", "X-BREVANTO-GEBOREN: unbek."}, "", "", "unbek.", "", "b"},
      {{"X-BREVANTO-GEBOREN: 1.1.1990"}, "1990-01-01", "", "1.1.1990", "", ""},
      // A marker that is not the birthday's date never replaces it, and is kept.
      {{"X-BREVANTO-GEBOREN: unbek."}, "1950-05-01", "", "01.05.50", "Geboren: unbek.", ""},
      {{}, "1990-03-15", "ca. 1990", "15.03.90", "Geboren: ca. 1990", ""},
      {{}, "", "ca. 1990", "ca. 1990", "", ""},
      // Not the last line, or followed by the marker alone: a remark.
      {{"X-BREVANTO-GEBOREN: in Bonn", "x"}, "", "", "", "X-BREVANTO-GEBOREN: in Bonn", "x"},
      {{"X-BREVANTO-GEBOREN: a", "X-BREVANTO-GEBOREN:"}, "", "", "", "X-BREVANTO-GEBOREN: a", ""},
      {{}, "kein Datum", "", "kein Dat", "", ""},
  };
  for (const auto& c : cases) {
    Contact contact;
    contact.family = "X";
    contact.note_lines = c.note;
    contact.birthday = c.birthday;
    contact.birthday_text = c.birthday_text;
    ConvertReport report;
    // Not const, because the lookups below use operator[], which yields an empty string for a
    // blank field and so matches the "" in the table.
    auto fields = FilledFields(RecordFromContact(contact, 1, kToday, report));
    EXPECT_EQ(fields["GEBOREN"], c.geboren) << c.geboren << " " << c.bemerk1;
    EXPECT_EQ(fields["BEMERK1"], c.bemerk1) << c.geboren << " " << c.bemerk1;
    EXPECT_EQ(fields["BEMERK2"], c.bemerk2) << c.geboren << " " << c.bemerk1;
  }
}

// The given order only matters where both readings are dates. 14/3/1980 stays 14 March even under
// month first, as there is no month 14, and 5/5/1980 is the same day either way, so an unknown
// order makes it no guess.
TEST(FieldMapping, ASlashDateThatCouldBeReadBothWaysFollowsTheDateOrderAndWithoutOneIsAGuess) {
  struct Case {
    const char* birthday;
    DateOrder order;
    const char* geboren;
    bool guessed;
  } cases[] = {
      {"14/3/1980", DateOrder::kMonthFirst, "14.03.80", false},  // only day first is a date
      {"3/14/1980", DateOrder::kDayFirst, "14.03.80", false},    // only month first is a date
      {"3/4/1980", DateOrder::kDayFirst, "03.04.80", false},    {"3/4/1980", DateOrder::kMonthFirst, "04.03.80", false},
      {"3/4/1980", DateOrder::kUnknown, "04.03.80", true},      {"5/5/1980", DateOrder::kUnknown, "05.05.80", false},
      {"3.4.1980", DateOrder::kMonthFirst, "03.04.80", false},  // dots are always day first
  };
  for (const auto& c : cases) {
    Contact contact;
    contact.family = "X";
    contact.birthday = c.birthday;
    contact.date_order = c.order;
    ConvertReport report;
    auto fields = FilledFields(RecordFromContact(contact, 1, kToday, report));
    EXPECT_EQ(fields["GEBOREN"], c.geboren) << c.birthday;
    EXPECT_EQ(report.Count(ConvertReport::Kind::kGuessed), c.guessed ? 1 : 0) << c.birthday;
    // The year 80 reads back as 1980 on kToday, so no century is lost and nothing counts as cut.
    EXPECT_EQ(report.Count(ConvertReport::Kind::kCut), 0) << c.birthday;
  }
  // The date order is left at its default, which has to act like an unknown one. With no line set
  // either, the report names the address without "(Zeile ...)".
  Contact contact;
  contact.birthday = "3/4/1980";
  ConvertReport report;
  RecordFromContact(contact, 2, kToday, report);
  EXPECT_EQ(report.Lines(),
            "Adresse 2: GEBOREN \"3/4/1980\" gelesen als 04.03.80 (Monat vor Tag; die Datei zeigt nicht, wie herum)\n");
}

TEST(FieldMapping, ALongValueIsConvertedOnlyAsFarAsItsFieldAndReportedByItsBeginningAndLength) {
  Contact contact;
  std::string long_name;
  for (int i = 0; i < 1000000; ++i) long_name += "\xC3\xA4";  // ä
  long_name += "\xC5\x81";                                    // Ł, without a CP437 form, far behind the field's end
  contact.family = long_name;
  contact.extras = {{"E-Mail", long_name, kRankEmail}};
  ConvertReport report;
  auto fields = FilledFields(RecordFromContact(contact, 1, kToday, report));
  // NAME holds 30 characters, one CP437 byte each, so 60 bytes of UTF-8 are expected back.
  std::string thirty;
  for (int i = 0; i < 30; ++i) thirty += "\xC3\xA4";
  EXPECT_EQ(fields["NAME"], thirty);
  ASSERT_EQ(report.Entries().size(), 3u);
  // The Ł is reported as replaced although it lies far behind the part that is stored.
  EXPECT_EQ(report.Entries()[0].kind, ConvertReport::Kind::kReplaced);
  EXPECT_EQ(report.Entries()[1].kind, ConvertReport::Kind::kCut);
  // Both remark lines are empty, but the e-mail value does not fit into one, so it is reported
  // instead of being cut.
  EXPECT_EQ(report.Entries()[2].kind, ConvertReport::Kind::kNotTaken);
  std::string sixty;
  for (int i = 0; i < 60; ++i) sixty += "\xC3\xA4";
  const std::string lines = report.Lines();
  // The report quotes the first 60 characters and then gives the length in characters, the final Ł
  // included: 1000001, not the 2000002 bytes.
  EXPECT_NE(lines.find("NAME gekürzt, war \"" + sixty + "…\" (1000001 Zeichen)\n"), std::string::npos) << lines;
  // Quoting even one value in full would take about two million bytes, so this bound holds for all
  // three entries together.
  EXPECT_LT(lines.size(), 1000u);
}

TEST(FieldMapping, AReportOfManyEntriesListsTheFirstAndCountsTheRest) {
  ConvertReport report;
  for (int i = 0; i < 10005; ++i) report.Add(ConvertReport::Kind::kNotTaken, i + 1, 0, "E-Mail", "a@b");
  // The count goes on past the limit of the list, so totals stay right when entries are no longer
  // kept.
  EXPECT_EQ(report.Count(ConvertReport::Kind::kNotTaken), 10005);
  EXPECT_EQ(report.Entries().size(), ConvertReport::kMaxListed);
  const std::string lines = report.Lines();
  // Of 10005 entries 5 are left over, which ties this text to a kMaxListed of 10000.
  EXPECT_NE(lines.find("\n… und 5 weitere Meldungen, nicht einzeln aufgeführt\n"), std::string::npos);
}

// The last word becomes the family name and everything before it the given name. A formatted name
// equal to the organisation is a firm's, and both name fields stay blank.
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
    // The map is const and at() throws for a missing key, so a blank field is first turned into an
    // empty string.
    EXPECT_EQ(fields.count("NAME") ? fields.at("NAME") : "", c.name) << c.formatted;
    EXPECT_EQ(fields.count("VORNAME") ? fields.at("VORNAME") : "", c.vorname) << c.formatted;
  }
}

}  // namespace

}  // namespace brevanto
