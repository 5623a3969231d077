// SPDX-License-Identifier: GPL-3.0-or-later
// What other tools need of brevanto-convert: a UID on every card that stays
// while the address does, a vdir kept in step with the address file, e-mail and
// mobile numbers that travel as such, a phone's CR CR LF lines, and the answer
// a mail program's address query wants.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <regex>

#include "convert/address_uid.h"
#include "convert/convert_fixture.h"
#include "convert/convert_query.h"
#include "convert/text_encoding.h"

namespace brevanto {

namespace {

using namespace convert_test;
using Fields = std::map<std::string, std::string>;

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The UIDs of the cards of a vCard export, in order.
std::vector<std::string> UidsOf(const std::string& cards) {
  std::vector<std::string> uids;
  // The second group leaves out the optional urn:uuid: prefix, so that the UIDs of both vCard
  // versions can be compared directly. The line ends on both sides keep the match to a whole line.
  static const std::regex kUid("\r\nUID:(urn:uuid:)?([0-9a-f-]+)\r\n");
  for (auto it = std::sregex_iterator(cards.begin(), cards.end(), kUid); it != std::sregex_iterator(); ++it)
    uids.push_back((*it)[2]);
  return uids;
}

std::vector<std::string> ExportedUids(TempDrive& drive, const std::string& file, const char* format = "vcard3") {
  const ConvertRun run = Convert({"export", drive.HostPath(file), "--to", format});
  // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot stand in a
  // function that has a result.
  EXPECT_EQ(run.code, kConvertDone) << run.errors;
  return UidsOf(run.out);
}

// A UID depends on the address and its file, not on its position. Alike addresses are told apart
// by their order among themselves: the two Roth records move from places 0 and 2 to 1 and 3 and
// keep their UIDs, while the changed one gets a new UID.
TEST(ContactExchange, AUidStaysWhileItsAddressStaysAndNoTwoAddressesShareOne) {
  TempDrive drive;
  const AddressRecord roth = Address({{kName, "Roth"}, {kVorname, "Lena"}});
  const AddressRecord kuehn = Address({{kName, "Kühn"}, {kVorname, "Ida"}});
  drive.WriteFile("PRIVAT.QMD", address_files::FileBytes({roth, kuehn, roth}));
  const std::vector<std::string> first = ExportedUids(drive, "PRIVAT.QMD");
  ASSERT_EQ(first.size(), 3u);
  // The pattern asks for a UUID with version digit 8 and a variant digit from 8 to b.
  static const std::regex kUuid8("[0-9a-f]{8}-[0-9a-f]{4}-8[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
  for (const std::string& uid : first) EXPECT_TRUE(std::regex_match(uid, kUuid8)) << uid;
  EXPECT_NE(first[0], first[2]);  // two addresses alike are still two
  EXPECT_NE(first[0], first[1]);
  EXPECT_EQ(ExportedUids(drive, "PRIVAT.QMD"), first);            // every export the same
  EXPECT_EQ(ExportedUids(drive, "PRIVAT.QMD", "vcard4"), first);  // in both versions
  // Sorted, an address added in front, another changed: the unchanged ones keep theirs.
  AddressRecord changed = kuehn;
  SetField(changed, kTelPriv, "0301");
  drive.WriteFile("PRIVAT.QMD", address_files::FileBytes({Address({{kName, "Neu"}}), roth, changed, roth}));
  const std::vector<std::string> later = ExportedUids(drive, "PRIVAT.QMD");
  ASSERT_EQ(later.size(), 4u);
  EXPECT_EQ(later[1], first[0]);
  EXPECT_EQ(later[3], first[2]);
  EXPECT_NE(later[2], first[1]);
  // Trailing blanks are no change; the same address in another file is another card.
  drive.WriteFile("ANDERE.QMD", address_files::FileBytes({roth}));
  const std::vector<std::string> other = ExportedUids(drive, "ANDERE.QMD");
  ASSERT_EQ(other.size(), 1u);
  EXPECT_NE(other[0], first[0]);
  // The first eight digits come out the same for a blank record and for the file name in lower
  // case, so they follow the file and neither the address nor the spelling of the name.
  EXPECT_EQ(other[0].substr(0, 8), AddressUids("andere.qmd").Next(MakeBlankRecord()).substr(0, 8));
}

std::vector<std::string> CardNames(const TempDrive& drive, const std::string& directory) {
  // The listing is sorted so that a comparison does not hang on the order in which the directory
  // returns its entries.
  std::vector<std::string> names = drive.List(directory);
  std::sort(names.begin(), names.end());
  return names;
}

// Two address files, a phone's card and a note share one directory. An export may add, keep and
// remove the cards of its own address file and has to leave the rest alone. Kühn stands in both
// address files and so gets a card from each.
TEST(ContactExchange, TheVdirHoldsOneCardPerAddressAndOnlyItsOwnCardsChange) {
  TempDrive drive;
  const AddressRecord roth = Address({{kName, "Roth"}, {kBemerk1, "E-Mail: lena@example.org"}});
  const AddressRecord kuehn = Address({{kName, "Kühn"}});
  drive.WriteFile("PRIVAT.QMD", address_files::FileBytes({roth, kuehn}));
  drive.WriteFile("ANDERE.QMD", address_files::FileBytes({kuehn}));
  drive.MakeDir("karten");
  drive.WriteFile("karten/vom-telefon.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:x\r\nN:Tel;;;;\r\nEND:VCARD\r\n");
  drive.WriteFile("karten/notiz.txt", "nicht anfassen");
  ASSERT_EQ(Convert({"export", drive.HostPath("ANDERE.QMD"), "--to", "vdir", "-o", drive.HostPath("karten")}).code,
            kConvertDone);
  // The UIDs come from a plain vCard export of the same file; the vdir export has to arrive at the
  // same ones, since it names each card after its UID.
  const std::vector<std::string> uids = ExportedUids(drive, "PRIVAT.QMD");
  ConvertRun run = Convert({"export", drive.HostPath("PRIVAT.QMD"), "--to", "vdir", "-o", drive.HostPath("karten")});
  EXPECT_EQ(run.code, kConvertDone) << run.errors;
  // The card from ANDERE.QMD already lies there, but the counts cover only the file being
  // exported.
  EXPECT_EQ(run.errors, "brevanto-convert: " + drive.HostPath("karten") +
                            ": 2 Karten, davon 2 geschrieben und 0 unverändert; 0 alte Karten entfernt.\n");
  const std::string andere = ExportedUids(drive, "ANDERE.QMD")[0] + ".vcf";
  std::vector<std::string> expected = {uids[0] + ".vcf", uids[1] + ".vcf", andere, "notiz.txt", "vom-telefon.vcf"};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(CardNames(drive, "karten"), expected);
  const std::string card = drive.ReadFile("karten/" + uids[0] + ".vcf");
  EXPECT_TRUE(Contains(card, "UID:" + uids[0] + "\r\n")) << card;
  EXPECT_TRUE(Contains(card, "EMAIL;TYPE=INTERNET:lena@example.org\r\n")) << card;

  // Again unchanged: nothing written, so that a sync sees nothing new.
  struct stat before {};
  ASSERT_EQ(stat(drive.HostPath("karten/" + uids[1] + ".vcf").c_str(), &before), 0);
  run = Convert({"export", drive.HostPath("PRIVAT.QMD"), "--to", "vdir", "-o", drive.HostPath("karten")});
  EXPECT_TRUE(Contains(run.errors, "2 Karten, davon 0 geschrieben und 2 unverändert; 0 alte Karten entfernt."))
      << run.errors;
  struct stat after {};
  ASSERT_EQ(stat(drive.HostPath("karten/" + uids[1] + ".vcf").c_str(), &after), 0);
  // An equal inode shows that the card was not replaced by a new file, which a file of equal
  // content alone would not tell.
  EXPECT_EQ(before.st_ino, after.st_ino);

  // One address changed, one gone: its old card goes, the other file's and the phone's stay.
  AddressRecord changed = roth;
  SetField(changed, kOrt, "Bonn");
  // Roth now has another town and so another UID, and Kühn is gone. That makes one new card and
  // two old ones to remove.
  drive.WriteFile("PRIVAT.QMD", address_files::FileBytes({changed}));
  const std::string new_uid = ExportedUids(drive, "PRIVAT.QMD")[0];
  // The name begins with the UID of a card about to be removed but does not end in .vcf, so the
  // cleanup has to pass it over.
  ASSERT_EQ(symlink("/etc/passwd", drive.HostPath("karten/" + uids[1] + ".vcf.lnk").c_str()), 0);
  run = Convert({"export", drive.HostPath("PRIVAT.QMD"), "--to", "vdir", "-o", drive.HostPath("karten")});
  EXPECT_EQ(run.code, kConvertDone) << run.errors;
  EXPECT_TRUE(Contains(run.errors, "1 Karte, davon 1 geschrieben und 0 unverändert; 2 alte Karten entfernt."))
      << run.errors;
  expected = {new_uid + ".vcf", andere, uids[1] + ".vcf.lnk", "notiz.txt", "vom-telefon.vcf"};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(CardNames(drive, "karten"), expected);
  EXPECT_EQ(drive.ReadFile("karten/notiz.txt"), "nicht anfassen");

  // The directory read back: every card of it, the phone's among them.
  run = Convert({"import", drive.HostPath("karten"), drive.HostPath("ZURUECK.QMD")});
  EXPECT_EQ(run.code, kConvertDone) << run.errors;
  const auto back = address_files::RecordsOf(drive.ReadFile("ZURUECK.QMD"));
  std::vector<std::string> names;
  for (const AddressRecord& record : back) names.push_back(FilledFields(record)["NAME"]);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Kühn", "Roth", "Tel"}));
}

// With --replace an import that found nothing could leave an empty address file behind. The input
// has to be rejected before the target is touched, so its bytes are compared with the original.
TEST(ContactExchange, ADirectoryWithoutCardsIsBadInputAndEmptiesNoAddressFile) {
  TempDrive drive;
  const std::string original = address_files::FileBytes({Address({{kName, "Roth"}})});
  drive.WriteFile("PRIVAT.QMD", original);
  drive.MakeDir("leer");
  drive.WriteFile("leer/notiz.txt", "keine Karte");
  const ConvertRun run = Convert({"import", drive.HostPath("leer"), drive.HostPath("PRIVAT.QMD"), "--replace"});
  EXPECT_EQ(run.code, kConvertBadInput);
  EXPECT_TRUE(Contains(run.errors, ": das Verzeichnis enthält keine vCard (.vcf)")) << run.errors;
  EXPECT_EQ(drive.ReadFile("PRIVAT.QMD"), original);
  // A directory is accepted only as a source of vCards, so naming a CSV format for it is an error
  // of its own with its own message.
  const ConvertRun csv = Convert({"import", drive.HostPath("leer"), drive.HostPath("PRIVAT.QMD"), "--from", "google"});
  EXPECT_EQ(csv.code, kConvertBadInput);
  EXPECT_TRUE(Contains(csv.errors, "ist ein Verzeichnis; daraus werden nur vCards (.vcf) gelesen")) << csv.errors;
}

// A target that cannot be written and a command without a target give different codes:
// kConvertNotWritten for the first, kConvertBadInput for the missing -o.
TEST(ContactExchange, AVdirTargetThatIsNoDirectoryOrACardThatIsALinkIsNotWritten) {
  TempDrive drive;
  drive.WriteFile("PRIVAT.QMD", address_files::FileBytes({Address({{kName, "Roth"}})}));
  drive.WriteFile("datei", "x");
  ConvertRun run = Convert({"export", drive.HostPath("PRIVAT.QMD"), "--to", "vdir", "-o", drive.HostPath("datei")});
  EXPECT_EQ(run.code, kConvertNotWritten) << run.errors;
  EXPECT_EQ(drive.ReadFile("datei"), "x");
  run = Convert({"export", drive.HostPath("PRIVAT.QMD"), "--to", "vdir"});
  EXPECT_EQ(run.code, kConvertBadInput);
  EXPECT_TRUE(Contains(run.errors, "--to vdir braucht -o VERZEICHNIS.")) << run.errors;
  drive.MakeDir("karten");
  drive.WriteFile("fremd", "fremd");
  const std::string uid = ExportedUids(drive, "PRIVAT.QMD")[0];
  // Since a UID stays the same from export to export, the name of the coming card is known and can
  // be occupied by a link beforehand. The export must not write through it, so the file it points
  // to keeps its content.
  ASSERT_EQ(symlink(drive.HostPath("fremd").c_str(), drive.HostPath("karten/" + uid + ".vcf").c_str()), 0);
  run = Convert({"export", drive.HostPath("PRIVAT.QMD"), "--to", "vdir", "-o", drive.HostPath("karten")});
  EXPECT_EQ(run.code, kConvertNotWritten);
  EXPECT_TRUE(Contains(run.errors, "symbolischer Verweis")) << run.errors;
  EXPECT_EQ(drive.ReadFile("fremd"), "fremd");
}

// The remark lines carry what the address record has no field for: the prefix "E-Mail" or "Mobil"
// marks the kind, and the label stands in brackets. On export the prefix turns the line back into
// a real e-mail or mobile entry.
TEST(ContactExchange, EmailAndMobileTravelAsSuchFromGoogleToAPhoneAndBack) {
  TempDrive drive;
  drive.WriteFile("google.csv",
                  "First Name,Last Name,E-mail 1 - Label,E-mail 1 - Value,Phone 1 - Label,Phone 1 - Value\r\n"
                  "Lena,Roth,* Home,lena@example.org,Mobile,0171 2345678\r\n");
  ASSERT_EQ(Convert({"import", drive.HostPath("google.csv"), drive.HostPath("PRIVAT.QMD")}).code, kConvertDone);
  const Fields fields = FilledFields(address_files::RecordsOf(drive.ReadFile("PRIVAT.QMD"))[0]);
  // The "* " in front of the label in the CSV is dropped on import, and the later export writes
  // plain Home.
  EXPECT_EQ(fields.at("BEMERK1"), "E-Mail (Home): lena@example.org");
  EXPECT_EQ(fields.at("BEMERK2"), "Mobil: 0171 2345678");
  const ConvertRun phone = Convert({"export", drive.HostPath("PRIVAT.QMD")});
  EXPECT_TRUE(Contains(phone.out, "item1.EMAIL;TYPE=INTERNET:lena@example.org\r\nitem1.X-ABLabel:Home\r\n"))
      << phone.out;
  EXPECT_TRUE(Contains(phone.out, "TEL;TYPE=CELL:0171 2345678\r\n")) << phone.out;
  // Both remark lines were recognised and written as e-mail and mobile number, so nothing remains
  // for a note; otherwise the data would appear twice.
  EXPECT_FALSE(Contains(phone.out, "NOTE:")) << phone.out;
  const ConvertRun google = Convert({"export", drive.HostPath("PRIVAT.QMD"), "--to", "google"});
  EXPECT_TRUE(Contains(google.out, ",\"Home\",\"lena@example.org\",")) << google.out;
  EXPECT_TRUE(Contains(google.out, ",\"Mobile\",\"0171 2345678\",")) << google.out;
}

TEST(ContactExchange, APhonesVCardWithCrCrLfLineEndsReadsAsWithCrLf) {
  // A phone's export: every line ends CR CR LF, a quoted-printable note goes on over a soft break.
  const std::string card =
      "BEGIN:VCARD\r\r\nVERSION:2.1\r\r\nN:Roth;Lena;;;\r\r\nTEL;HOME:030 1234567\r\r\n"
      "ORG:Stadtwerke\r\r\nTITLE:Leiterin\r\r\nitem1.TEL:0171 1\r\r\nitem1.X-ABLabel:Mobil\r\r\n"
      "NOTE;ENCODING=QUOTED-PRINTABLE:erste=0D=0A=\r\r\nzweite\r\r\nEND:VCARD\r\r\n";
  TempDrive drive;
  // The same card is tried with four line ends. The soft break in the note is the hard part: the =
  // has to join the next line whichever end follows it, and no stray CR may get into the text.
  for (const char* line_end : {"\r\r\n", "\r\n", "\n", "\r"}) {
    std::string text = std::regex_replace(card, std::regex("\r\r\n"), line_end);
    drive.WriteFile("telefon.vcf", text);
    // The file NEU.QMD exists from the second round on, hence --replace.
    const ConvertRun run = Convert({"import", drive.HostPath("telefon.vcf"), drive.HostPath("NEU.QMD"), "--replace"});
    EXPECT_EQ(run.code, kConvertDoneWithLosses) << run.errors;  // the mobile number finds no free remark line
    const auto records = address_files::RecordsOf(drive.ReadFile("NEU.QMD"));
    ASSERT_EQ(records.size(), 1u);
    // The encoded =0D=0A splits the note into two lines, which take both remark fields. That is
    // why the mobile number, recognised by its X-ABLabel, has no place left and is reported as
    // lost.
    EXPECT_EQ(FilledFields(records[0]), (Fields{{"NAME", "Roth"},
                                                {"VORNAME", "Lena"},
                                                {"TELPRIV", "030 1234567"},
                                                {"FIRMA", "Stadtwerke"},
                                                {"BERUF", "Leiterin"},
                                                {"BEMERK1", "erste"},
                                                {"BEMERK2", "zweite"}}))
        << VisibleText(line_end);
    EXPECT_TRUE(Contains(run.errors, "nicht übernommen: Mobil \"0171 1\"")) << run.errors;
  }
}

// The answer is a headline and then one line per e-mail address with address, name and further
// details, separated by tabs. The headline counts these lines and not the records: Müller alone
// gives two. The label of an address follows the company, as in "Bäckerei, Arbeit".
TEST(ContactExchange, TheAddressQueryAnswersAsAMailProgramWants) {
  TempDrive drive;
  drive.WriteFile("PRIVAT.QMD",
                  address_files::FileBytes({Address({{kName, "Müller"},
                                                     {kVorname, "Jürgen"},
                                                     {kFirma, "Bäckerei"},
                                                     {kBemerk1, "E-Mail: jm@example.de"},
                                                     {kBemerk2, "E-Mail (Arbeit): j@work.de"}}),
                                            Address({{kName, "Roth"}, {kVorname, "Lena"}, {kBemerk1, "Mobil: 0171 1"}}),
                                            Address({{kFirma, "Nord AG"}, {kBemerk2, "E-Mail: info@nord.de"}})}));
  struct Case {
    const char* text;
    std::string answer;
    int code;
  } cases[] = {
      {"mueller",
       "2 Adressen in PRIVAT.QMD\njm@example.de\tJürgen Müller\tBäckerei\nj@work.de\tJürgen Müller\tBäckerei, Arbeit\n",
       0},
      {"MÜLL",
       "2 Adressen in PRIVAT.QMD\njm@example.de\tJürgen Müller\tBäckerei\nj@work.de\tJürgen Müller\tBäckerei, Arbeit\n",
       0},
      {"jurgen m",
       "2 Adressen in PRIVAT.QMD\njm@example.de\tJürgen Müller\tBäckerei\nj@work.de\tJürgen Müller\tBäckerei, Arbeit\n",
       0},
      {"nord", "1 Adresse in PRIVAT.QMD\ninfo@nord.de\tNord AG\tNord AG\n", 0},
      {"work.de", "1 Adresse in PRIVAT.QMD\nj@work.de\tJürgen Müller\tBäckerei, Arbeit\n", 0},
      {"roth", "0 Adressen in PRIVAT.QMD\n", 1},  // no e-mail address
  };
  for (const auto& c : cases) {
    const ConvertRun run = Convert({"query", drive.HostPath("PRIVAT.QMD"), c.text});
    EXPECT_EQ(run.code, c.code) << c.text << ": " << run.errors;
    // The table names only PRIVAT.QMD, while the program prints the path it was given. The ten
    // characters of the name, which start right after " in ", are therefore exchanged for the host
    // path: in "2 Adressen in PRIVAT.QMD" they start at 14.
    const std::size_t in = c.answer.find(" in ") + 4;
    EXPECT_EQ(run.out, "BREVANTO: " + c.answer.substr(0, in) + drive.HostPath(c.answer.substr(in, 10)) +
                           c.answer.substr(in + 10))
        << c.text;
  }
  EXPECT_EQ(Convert({"query", drive.HostPath("PRIVAT.QMD")}).code, kConvertBadInput);
  EXPECT_EQ(Convert({"query", drive.HostPath("FEHLT.QMD"), "x"}).code, kConvertBadInput);
  EXPECT_TRUE(MatchesSearch("Großmann", "grossm"));
  // The folding goes out from the umlaut in the stored name. A name written with ue is not
  // shortened to u, so "muller" finds Müller but not Mueller.
  EXPECT_FALSE(MatchesSearch("Mueller", "muller"));
}

}  // namespace

}  // namespace brevanto
