// SPDX-License-Identifier: GPL-3.0-or-later
// brevanto-convert as a user calls it: arguments, exit codes, the messages on
// standard error, and the files it reads, writes, refuses and leaves alone.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "convert/convert_fixture.h"
#include "export/export_fixture.h"
#include "platform/program_options.h"

namespace brevanto {

namespace {

using namespace convert_test;

// The search is by bytes and heeds case. An empty part is found in any text, so an empty reason in
// a case table would make its check pass whatever the message says.
bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// None of the files named in the table is created here, so every expected reason has to come from
// the arguments alone and not from a file that failed to open.
TEST(ConvertCommand, WrongCallsAreRefusedWithExitCode2AndAGermanReason) {
  struct Case {
    std::vector<std::string> args;
    const char* reason;
  } cases[] = {
      {{}, "Es fehlt der Befehl"},
      {{"drucken", "X.QMD"}, "Unbekannter Befehl: drucken"},
      {{"export"}, "export braucht genau eine Adressdatei."},
      {{"export", "A.QMD", "B.QMD"}, "export braucht genau eine Adressdatei."},
      {{"export", "A.QMD", "--to", "pdf"}, "Unbekanntes Ausfuhrformat: pdf"},
      {{"export", "A.QMD", "--to"}, "--to braucht ein Format."},
      {{"export", "A.QMD", "--replace"}, "--from und --replace gehören zu import."},
      {{"import", "a.vcf"}, "import braucht eine Quelle und eine Adressdatei."},
      {{"import", "a.vcf", "A.QMD", "--from", "excel"}, "Unbekanntes Einfuhrformat: excel"},
      {{"import", "a.vcf", "A.QMD", "-o", "x"}, "--to und -o gehören zu export."},
      {{"import", "a.vcf", "A.QMD", "--schnell"}, "Unbekannte Option: --schnell"},
  };
  // Each refused call must give both its own reason and the usage text. The reason is streamed
  // into the first check because it is what tells the rows apart when one fails.
  for (const auto& c : cases) {
    const ConvertRun run = Convert(c.args);
    EXPECT_EQ(run.code, kConvertBadInput) << c.reason;
    EXPECT_TRUE(Contains(run.errors, c.reason)) << run.errors;
    EXPECT_TRUE(Contains(run.errors, "Aufruf: brevanto-convert export")) << run.errors;
  }
}

TEST(ConvertCommand, HelpAndVersionInGerman) {
  const ConvertRun help = Convert({"--help"});
  EXPECT_EQ(help.code, kConvertDone);
  for (const char* part : {"Aufruf: brevanto-convert export DATEI.QMD", "--to FORMAT", "--from FORMAT", "--replace",
                           "Rückgabewerte:", "  3  das Ziel konnte nicht geschrieben werden", "Beispiele:"})
    EXPECT_TRUE(Contains(help.out, part)) << part;
  // The import here lacks its source and its address file, which alone would be a wrong call. With
  // --version the run still ends as done, and its output is compared whole, down to the one
  // newline.
  const ConvertRun version = Convert({"import", "--version"});
  EXPECT_EQ(version.code, kConvertDone);
  EXPECT_EQ(version.out, "brevanto-convert " + std::string(PackageVersion()) + "\n");
}

// The drive stays empty. The rows tell three faults apart: a missing file in a directory that
// exists, a directory that is missing itself, and a name that no address file can have.
TEST(ConvertCommand, AnAddressFileThatCannotBeReadIsBadInput) {
  TempDrive drive;
  struct Case {
    std::string path;
    const char* reason;
  } cases[] = {
      {drive.HostPath("FEHLT.QMD"), "kann nicht gelesen werden"},
      {drive.HostPath("nicht/da/X.QMD"), "gibt es nicht"},
      {drive.HostPath("meine adressen.qmd"), "ist kein Name einer Adressdatei"},
  };
  for (const auto& c : cases) {
    const ConvertRun run = Convert({"export", c.path});
    EXPECT_EQ(run.code, kConvertBadInput) << c.path;
    EXPECT_TRUE(Contains(run.errors, c.reason)) << run.errors;
    // Without -o the export goes to standard output, so a refused one must leave nothing there
    // that a pipe could take for data.
    EXPECT_TRUE(run.out.empty());
  }
}

// The menu export runs first and leaves its file on the machine's drive. The command then exports
// the same address file to standard output, and the two results are compared. The key sequences
// decide which format the menu writes, so each must match the format and file name in its row.
TEST(ConvertCommand, TheExportMenusFormatsComeOutByteForByteAsF7WritesThem) {
  TestMachine m;
  const std::string bytes = export_test::AddressFileBytes(export_test::SampleAddresses());
  m.drive.WriteFile("PRIVAT.QMD", bytes);
  struct Case {
    const char* format;
    std::vector<std::string_view> keys;
    const char* file;
  } cases[] = {
      {"dbase", export_test::DbaseKeys(), "PRIVAT.DBF"},
      {"textomat", export_test::TextomatKeys(), "PRIVAT.DAT"},
      {"textmaker", export_test::TextMakerKeys(), "PRIVAT.TM"},
  };
  for (const auto& c : cases) {
    // This is an assertion because the comparison below needs the file that the menu writes. Going
    // on after a failed menu run would compare with a file that is missing or unfinished.
    ASSERT_TRUE(export_test::ExportViaMenu(m, "PRIVAT.QMD", c.keys).waiting_for_key);
    // The command gets the date of the machine's clock. A dBASE header holds the date of its last
    // change, so with another date the two files would differ although both were right.
    const ConvertRun run = Convert({"export", m.drive.HostPath("PRIVAT.QMD"), "--to", c.format}, "", m.clock.Today());
    EXPECT_EQ(run.code, kConvertDone) << run.errors;
    // The comparison stands inside EXPECT_TRUE so that a mismatch prints the name of the format
    // and not two binary files.
    EXPECT_TRUE(run.out == m.drive.ReadFile(c.file)) << c.format;
    // Two empty results would be equal as well, so equality alone does not show that anything was
    // exported.
    EXPECT_FALSE(run.out.empty()) << c.format;
  }
}

TEST(ConvertCommand, TheExportReplacesItsTargetWholeAndKeepsItsMode) {
  TempDrive drive;
  drive.WriteFile("PRIVAT.QMD", address_files::FileBytes({Address({{kName, "Roth"}})}));
  drive.WriteFile("alt.vcf", "alter Inhalt");
  // The mode is set by hand to one that a new file would not usually get: under the common umask
  // 022 that would be 0644. A target replaced without taking over the old mode would then show.
  chmod(drive.HostPath("alt.vcf").c_str(), 0640);
  const ConvertRun run = Convert({"export", drive.HostPath("PRIVAT.QMD"), "-o", drive.HostPath("alt.vcf")});
  EXPECT_EQ(run.code, kConvertDone) << run.errors;
  // No --to is given, so this also holds vCard to be the default format. A record with only a
  // family name leaves the other four parts of N empty, hence the four semicolons.
  EXPECT_TRUE(Contains(drive.ReadFile("alt.vcf"), "N:Roth;;;;\r\n"));
  struct stat st {};
  ASSERT_EQ(stat(drive.HostPath("alt.vcf").c_str(), &st), 0);
  // The mask drops the file type bits of st_mode and leaves the permissions.
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(drive.List(), (std::vector<std::string>{"PRIVAT.QMD", "alt.vcf"}));  // no work file left behind
}

TEST(ConvertCommand, AnExportTargetThatCannotBeWrittenGivesExitCode3AndStaysAsItWas) {
  TempDrive drive;
  drive.WriteFile("PRIVAT.QMD", address_files::FileBytes({Address({{kName, "Roth"}})}));
  drive.WriteFile("fremd.txt", "gehört jemand anderem");
  // The link leads to an ordinary file that can be written. Following it would succeed, so the
  // refusal can only come from noticing the link itself.
  ASSERT_EQ(symlink(drive.HostPath("fremd.txt").c_str(), drive.HostPath("link.vcf").c_str()), 0);
  drive.MakeDir("ordner.vcf");
  struct Case {
    std::string target;
    const char* reason;
  } cases[] = {
      {drive.HostPath("link.vcf"), "symbolischer Verweis"},
      {drive.HostPath("ordner.vcf"), "ist ein Verzeichnis"},
      {drive.HostPath("fehlt/x.vcf"), "kann nicht geschrieben werden"},
      {"/dev/null", "ist keine gewöhnliche Datei"},
  };
  // The targets fail for different reasons. /dev/null can be opened and written by anyone, so it
  // must be refused for its kind and not for a failed write.
  for (const auto& c : cases) {
    const ConvertRun run = Convert({"export", drive.HostPath("PRIVAT.QMD"), "-o", c.target});
    EXPECT_EQ(run.code, kConvertNotWritten) << c.target;
    EXPECT_TRUE(Contains(run.errors, c.reason)) << run.errors;
  }
  // The content shows that nothing was written through the link, which the exit code alone would
  // not prove.
  EXPECT_EQ(drive.ReadFile("fremd.txt"), "gehört jemand anderem");
  struct stat st {};
  // lstat looks at the link itself. stat would follow it to fremd.txt and could not tell whether
  // the link is still one.
  ASSERT_EQ(lstat(drive.HostPath("link.vcf").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  // The whole listing is compared, so a work file left behind or a directory "fehlt" created on
  // the way would fail here.
  EXPECT_EQ(drive.List(), (std::vector<std::string>{"PRIVAT.QMD", "fremd.txt", "link.vcf", "ordner.vcf"}));
}

TEST(ConvertCommand, NeitherRawBytesToATerminalNorTheAddressFileOverItself) {
  TempDrive drive;
  // The name holds ESC [2J, the sequence that clears a terminal's screen. It stands for stored
  // bytes that must not reach a terminal as they are.
  const std::string original = address_files::FileBytes({Address({{kName, "Roth\x1B[2J"}})});
  drive.WriteFile("PRIVAT.QMD", original);
  for (const char* format : {"dbase", "textomat", "textmaker"}) {
    // The last argument makes the run take its standard output for a terminal. kToday is passed
    // only because it comes before that argument.
    const ConvertRun run = Convert({"export", drive.HostPath("PRIVAT.QMD"), "--to", format}, "", kToday, true);
    EXPECT_EQ(run.code, kConvertBadInput) << format;
    EXPECT_TRUE(run.out.empty()) << format;
    EXPECT_TRUE(Contains(run.errors, "gehört nicht auf ein Terminal")) << run.errors;
  }
  // vCard and CSV show every byte by its glyph: they may go to a terminal.
  const ConvertRun shown = Convert({"export", drive.HostPath("PRIVAT.QMD")}, "", kToday, true);
  EXPECT_EQ(shown.code, kConvertDone);
  // The byte 0x1B is the left arrow in CP437. Printed as that glyph, the rest of the sequence is
  // plain text.
  EXPECT_TRUE(Contains(shown.out, "N:Roth←[2J;;;;")) << shown.out;
  // The target is the source under the same name. Exit code 2 and not 3 is expected, since the
  // call is at fault and not the writing.
  const ConvertRun over = Convert({"export", drive.HostPath("PRIVAT.QMD"), "-o", drive.HostPath("PRIVAT.QMD")});
  EXPECT_EQ(over.code, kConvertBadInput);
  EXPECT_TRUE(Contains(over.errors, "ist die Adressdatei selbst")) << over.errors;
  EXPECT_TRUE(drive.ReadFile("PRIVAT.QMD") == original);
}

const char* kTwoCards =
    "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Roth;Lena;;;\r\nEND:VCARD\r\n"
    "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Kühn;Ida;;;\r\nEND:VCARD\r\n";

// The three imports build on each other: the first appends 2 cards to 2 records, the second
// replaces those 4 by 2, and the third reads standard input and creates a new file.
TEST(ConvertCommand, ImportAppendsCreatesAndReplaces) {
  TempDrive drive;
  const AddressRecord old_one = Address({{kName, "Alt"}});
  AddressRecord short_field = Address({{kName, "Kurz"}});
  // The first byte of the NAME field is overwritten, so the record differs from one that Address
  // builds. The import must carry old records over byte for byte, since building them anew from
  // their values could lose this difference.
  short_field.bytes[FieldInfo(kName).offset] = 4;  // a record the program did not write: kept as it is
  drive.WriteFile("PRIVAT.QMD", address_files::FileBytes({old_one, short_field}));
  drive.WriteFile("neu.vcf", kTwoCards);

  ConvertRun run = Convert({"import", drive.HostPath("neu.vcf"), drive.HostPath("PRIVAT.QMD")});
  EXPECT_EQ(run.code, kConvertDone) << run.errors;
  EXPECT_TRUE(Contains(run.errors, "2 Adressen übernommen, ")) << run.errors;
  EXPECT_TRUE(Contains(run.errors, "hält jetzt 4.")) << run.errors;
  auto records = address_files::RecordsOf(drive.ReadFile("PRIVAT.QMD"));
  // This is an assertion because the lines below index the records up to 3.
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(records[0].bytes, old_one.bytes);
  EXPECT_EQ(records[1].bytes, short_field.bytes);
  EXPECT_EQ(FilledFields(records[2]), (std::map<std::string, std::string>{{"NAME", "Roth"}, {"VORNAME", "Lena"}}));
  EXPECT_EQ(FilledFields(records[3]), (std::map<std::string, std::string>{{"NAME", "Kühn"}, {"VORNAME", "Ida"}}));

  // The file holds 4 records by now. Appending would give 6, so 2 shows that the old ones were
  // dropped.
  run = Convert({"import", drive.HostPath("neu.vcf"), drive.HostPath("PRIVAT.QMD"), "--replace"});
  EXPECT_EQ(run.code, kConvertDone) << run.errors;
  EXPECT_EQ(address_files::RecordsOf(drive.ReadFile("PRIVAT.QMD")).size(), 2u);

  // The source "-" stands for standard input, which Convert takes as its second argument.
  run = Convert({"import", "-", drive.HostPath("neu.qmd")}, kTwoCards);
  EXPECT_EQ(run.code, kConvertDone) << run.errors;
  EXPECT_EQ(address_files::RecordsOf(drive.ReadFile("NEU.QMD")).size(), 2u);  // created as the program names files
}

// With 1999 records there is room for one more. Roth becomes number 2000, and the second and third
// card are refused, each with its place in the input and the line where it begins. The run still
// writes the file, so it ends with losses and not with a failure.
TEST(ConvertCommand, NoMoreThan2000AddressesAndTheRestIsListed) {
  TempDrive drive;
  drive.WriteFile("VOLL.QMD", address_files::FileBytes(std::vector<AddressRecord>(1999, Address({{kName, "X"}}))));
  // The third card has only FN and no N, so its name in the report must come from there.
  drive.WriteFile("neu.vcf", std::string(kTwoCards) + "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ole Jäger\r\nEND:VCARD\r\n");
  const ConvertRun run = Convert({"import", drive.HostPath("neu.vcf"), drive.HostPath("VOLL.QMD")});
  EXPECT_EQ(run.code, kConvertDoneWithLosses);
  EXPECT_EQ(address_files::RecordsOf(drive.ReadFile("VOLL.QMD")).size(), 2000u);
  EXPECT_TRUE(Contains(
      run.errors, "Adresse 2 (Zeile 5): nicht übernommen: Adresse (eine Adressdatei hält höchstens 2000) \"Ida Kühn\""))
      << run.errors;
  EXPECT_TRUE(
      Contains(run.errors,
               "Adresse 3 (Zeile 9): nicht übernommen: Adresse (eine Adressdatei hält höchstens 2000) \"Ole Jäger\""))
      << run.errors;
}

TEST(ConvertCommand, BadInputIsNamedWithItsLineAndNothingIsWritten) {
  TempDrive drive;
  const std::string original = address_files::FileBytes({Address({{kName, "Alt"}})});
  drive.WriteFile("PRIVAT.QMD", original);
  struct Case {
    const char* name;
    std::string text;
    const char* reason;
  } cases[] = {
      {"a.vcf", "BEGIN:VCARD\r\nN:A;;;;\r\nkaputt\r\nEND:VCARD\r\n", "Zeile 3: keine vCard-Zeile: \"kaputt\""},
      {"b.vcf", "BEGIN:VCARD\r\nN:A;;;;\r\n", "Zeile 1: die vCard, die hier beginnt, endet nicht"},
      {"c.vcf", "BEGIN:VCARD\r\nEND:VCARD\r\nN:A;;;;\r\n", "Zeile 3: Angabe außerhalb einer vCard"},
      {"c2.vcf", "BEGIN:VCARD\r\nN:A;;;;\r\nEND:VCARD\r\nEND:VCARD\r\n", "Zeile 4: END:VCARD ohne BEGIN:VCARD"},
      // A line that is no vCard line is named even where a property out of place comes first.
      {"c3.vcf", "BEGIN:VCARD\r\nEND:VCARD\r\nN:A;;;;\r\nBEGIN:VCARD\r\nkaputt\r\nEND:VCARD\r\n",
       "Zeile 5: keine vCard-Zeile: \"kaputt\""},
      {"d.csv", "First Name,Last Name,Home Phone\r\nA,\"B,1\r\n",
       "Zeile 2: keine gültige CSV-Zeile (Anführungszeichen nicht geschlossen)"},
      {"f.csv", "Name,Telefon\r\nA,1\r\n", "Zeile 1: die Kopfzeile ist keine von Google, Outlook oder Thunderbird"},
      {"g.csv", "", "keine Kopfzeile"},
  };
  // All rows import into the same address file, so it must equal the original after every run and
  // not only after the last.
  for (const auto& c : cases) {
    drive.WriteFile(c.name, c.text);
    const ConvertRun run = Convert({"import", drive.HostPath(c.name), drive.HostPath("PRIVAT.QMD")});
    EXPECT_EQ(run.code, kConvertBadInput) << c.name;
    EXPECT_TRUE(Contains(run.errors, c.reason)) << c.name << ": " << run.errors;
    EXPECT_TRUE(drive.ReadFile("PRIVAT.QMD") == original) << c.name;
  }
}

// The records go to the work file as the cards are read: a fault after hundreds of good cards
// (several blocks of records written already) drops the work file, and the address file stays.
TEST(ConvertCommand, AFaultLateInTheInputLeavesTheAddressFileAndItsDirectoryAsTheyWere) {
  TempDrive drive;
  const std::string original = address_files::FileBytes({Address({{kName, "Alt"}})});
  drive.WriteFile("PRIVAT.QMD", original);
  std::string good;
  for (int k = 0; k < 600; ++k)
    good += "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Roth" + std::to_string(k) + ";Lena;;;\r\nEND:VCARD\r\n";
  drive.WriteFile("spaet.vcf", good + "BEGIN:VCARD\r\nkaputt\r\nEND:VCARD\r\n");
  // A directory can be the source too. Here the fault is in a different file from the good cards,
  // so one good file must not be enough to write the target.
  drive.MakeDir("karten");
  drive.WriteFile("karten/a.vcf", good);
  drive.WriteFile("karten/b.vcf", "BEGIN:VCARD\r\nN:A;;;;\r\n");
  // The listing is taken once all inputs are in place. Any name that turns up later is something
  // an import left behind.
  const std::vector<std::string> before = drive.List();
  for (const char* input : {"spaet.vcf", "karten"}) {
    for (bool replace : {false, true}) {
      std::vector<std::string> args = {"import", drive.HostPath(input), drive.HostPath("PRIVAT.QMD")};
      if (replace) args.push_back("--replace");
      const ConvertRun run = Convert(args);
      EXPECT_EQ(run.code, kConvertBadInput) << input << ": " << run.errors;
      // Hundreds of cards were read before the fault, but the report must not count them as taken
      // over when none of them was kept.
      EXPECT_FALSE(Contains(run.errors, "übernommen")) << input << ": " << run.errors;
      EXPECT_TRUE(drive.ReadFile("PRIVAT.QMD") == original) << input;
      EXPECT_EQ(drive.List(), before) << input;
      EXPECT_EQ(drive.List("karten"), (std::vector<std::string>{"a.vcf", "b.vcf"})) << input;
    }
  }
}

// Where the address file cannot be rewritten at all (something else stands under its work
// file's name), a bad input is still what is reported first; a good one meets the refusal.
TEST(ConvertCommand, ABadInputIsReportedBeforeATargetThatCannotBeRewritten) {
  TempDrive drive;
  const std::string original = address_files::FileBytes({Address({{kName, "Alt"}})});
  drive.WriteFile("PRIVAT.QMD", original);
  // A directory under the work file's name cannot be opened as a file for writing, which makes
  // every rewrite of PRIVAT.QMD fail.
  drive.MakeDir("PRIVAT.$$$");
  drive.WriteFile("gut.vcf", kTwoCards);
  drive.WriteFile("kaputt.vcf", "BEGIN:VCARD\r\nN:A;;;;\r\nkaputt\r\nEND:VCARD\r\n");
  struct Case {
    const char* input;
    int code;
    const char* reason;
  } cases[] = {
      {"kaputt.vcf", kConvertBadInput, "Zeile 3: keine vCard-Zeile: \"kaputt\""},
      {"gut.vcf", kConvertNotWritten, "wurde nicht geschrieben und bleibt, wie sie war"},
  };
  // The target is blocked in both rows, so only the input decides the outcome: the bad one ends
  // with code 2, the good one gets as far as writing and ends with code 3.
  for (const auto& c : cases) {
    const ConvertRun run = Convert({"import", drive.HostPath(c.input), drive.HostPath("PRIVAT.QMD")});
    EXPECT_EQ(run.code, c.code) << c.input << ": " << run.errors;
    EXPECT_TRUE(Contains(run.errors, c.reason)) << c.input << ": " << run.errors;
    EXPECT_TRUE(drive.ReadFile("PRIVAT.QMD") == original) << c.input;
  }
}

// UTF-16 as a phone or Windows writes it, told from CSV by its beginning: also where a
// character of two units (an emoji) stands across the end of the part looked at.
std::string Utf16(std::u16string_view text, bool little_endian) {
  std::string out = little_endian ? "\xFF\xFE" : "\xFE\xFF";
  for (char16_t unit : text) {
    const char low = static_cast<char>(unit & 0xFF), high = static_cast<char>(unit >> 8);
    out += little_endian ? low : high;
    out += little_endian ? high : low;
  }
  return out;
}

TEST(ConvertCommand, AUtf16VCardIsTakenForOneWhereverItsCharactersOfTwoUnitsStand) {
  TempDrive drive;
  const std::u16string head = u"BEGIN:VCARD\r\nVERSION:3.0\r\nN:Roth;Lena;;;\r\nNOTE:";
  for (bool little_endian : {true, false}) {
    // The byte-order mark and 126 units before the emoji: its first unit ends the first 256 bytes.
    for (std::size_t before : {std::size_t{125}, std::size_t{126}, std::size_t{127}}) {
      // The number in "before" includes the head, which has 47 units, so 125 adds 78 times x. The
      // head must stay shorter than the smallest number, or the unsigned subtraction would wrap.
      // With the mark, 125 units end at byte 252 and the emoji just fits into 256; with 126 it is
      // split; with 127 it begins right after them.
      const std::u16string text =
          head + std::u16string(before - head.size(), u'x') + u"\U0001F600" + u"\r\nEND:VCARD\r\n";
      drive.WriteFile("karte.vcf", Utf16(text, little_endian));
      // All six rounds write the same file. With --replace each starts it afresh, so the count of
      // one record holds every time.
      const ConvertRun run = Convert({"import", drive.HostPath("karte.vcf"), drive.HostPath("NEU.QMD"), "--replace"});
      // The emoji has no form in CP437, so even a card that is recognised correctly ends with
      // losses.
      EXPECT_EQ(run.code, kConvertDoneWithLosses) << little_endian << " " << before << ": " << run.errors;
      EXPECT_TRUE(Contains(run.errors, "1 Adresse übernommen")) << little_endian << " " << before << ": " << run.errors;
      const auto records = address_files::RecordsOf(drive.ReadFile("NEU.QMD"));
      ASSERT_EQ(records.size(), 1u);
      EXPECT_EQ(FilledFields(records[0]).at("NAME"), "Roth");
    }
  }
}

TEST(ConvertCommand, AnIncompleteLastRecordIsReportedByTheExportAndKeptByTheImport) {
  TempDrive drive;
  const std::string whole = address_files::FileBytes({Address({{kName, "Alt"}}), Address({{kName, "Neu"}})});
  // Two records of 371 bytes and 3 more make 745 bytes. The whole records are found by division,
  // and the remainder of 3 is what the messages name.
  drive.WriteFile("TEIL.QMD", whole + "abc");
  // The export gives the whole records and names the bytes it could not take.
  const ConvertRun out = Convert({"export", drive.HostPath("TEIL.QMD")});
  EXPECT_EQ(out.code, kConvertDoneWithLosses);
  EXPECT_TRUE(Contains(out.out, "N:Alt;;;;\r\n") && Contains(out.out, "N:Neu;;;;\r\n")) << out.out;
  // The whole error output is compared, so any further message would fail here as well.
  EXPECT_EQ(out.errors, "brevanto-convert: " + drive.HostPath("TEIL.QMD") +
                            ": hinter der Adresse 2 stehen 3 Bytes, die keine ganze Adresse sind (eine Adresse hat "
                            "371); sie wurden nicht ausgeführt\n");
  // The import would have to drop them, and so does not write the file (unless it starts it afresh).
  drive.WriteFile("ok.vcf", kTwoCards);
  ConvertRun in = Convert({"import", drive.HostPath("ok.vcf"), drive.HostPath("TEIL.QMD")});
  EXPECT_EQ(in.code, kConvertNotWritten);
  EXPECT_TRUE(Contains(in.errors,
                       ": hinter der Adresse 2 stehen 3 Bytes, die keine ganze Adresse sind (eine "
                       "Adresse hat 371); sie bleibt, wie sie war (--replace beginnt sie neu)\n"))
      << in.errors;
  // The import was refused although its input was good, and even the 3 stray bytes must still be
  // there.
  EXPECT_EQ(drive.ReadFile("TEIL.QMD"), whole + "abc");
  in = Convert({"import", drive.HostPath("ok.vcf"), drive.HostPath("TEIL.QMD"), "--replace"});
  EXPECT_EQ(in.code, kConvertDone) << in.errors;
  // Exactly two records remain, those of the cards. The old records and the stray bytes are gone
  // together.
  EXPECT_EQ(drive.ReadFile("TEIL.QMD").size(), 2u * kAddressRecordSize);
}

TEST(ConvertCommand, AnAddressFileAnotherProgramHoldsIsNotWrittenWithExitCode3) {
  TempDrive drive;
  const std::string original = address_files::FileBytes({Address({{kName, "Alt"}})});
  drive.WriteFile("PRIVAT.QMD", original);
  drive.WriteFile("neu.vcf", kTwoCards);
  // The program itself has the file open for editing: its lock, as another process holds it.
  const int fd = open(drive.HostPath("PRIVAT.QMD").c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  // The braces set every member to zero. With l_start and l_len at 0 the lock covers the whole
  // file, and l_pid has to be 0 for F_OFD_SETLK.
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  // The lock belongs to the open file description and not to the process. A plain F_SETLK lock
  // would not stand in the way of another one taken by the same process, so it could not play the
  // part of another program here.
  ASSERT_EQ(fcntl(fd, F_OFD_SETLK, &lock), 0);
  for (const bool replace : {false, true}) {
    std::vector<std::string> args = {"import", drive.HostPath("neu.vcf"), drive.HostPath("PRIVAT.QMD")};
    if (replace) args.push_back("--replace");
    const ConvertRun run = Convert(args);
    EXPECT_EQ(run.code, kConvertNotWritten) << replace << ": " << run.errors;
    EXPECT_TRUE(Contains(run.errors, "bleibt, wie sie war")) << run.errors;
  }
  // Closing the descriptor releases the lock, so this must come after both runs.
  close(fd);
  EXPECT_EQ(drive.ReadFile("PRIVAT.QMD"), original);
}

TEST(ConvertCommand, TheReportNamesTheFileAsItWasWritten) {
  TempDrive drive;
  drive.WriteFile("neu.vcf", kTwoCards);
  drive.MakeDir("daten");
  drive.WriteFile("daten/alt.qmd", "");
  drive.WriteFile("daten/bäcker.qmd", "");
  struct Case {
    const char* given;    // the name on the command line
    const char* written;  // the file written, as the report names it
  } cases[] = {
      {"rt.QMD", "RT.QMD"},  // a new file is named as the program names files
      // A file the host has under another case keeps its name, and the report gives it.
      {"ALT.QMD", "alt.qmd"},
      // Umlauts are letters with a case as well: "müller.qmd" is the DOS name MÜLLER.QMD.
      {"müller.qmd", "MÜLLER.QMD"},
      {"BÄCKER.qmd", "bäcker.qmd"},
  };
  // Two names are new and two meet empty files that already exist. An empty address file holds no
  // records, so the report gives 2 in every row, whether the file was created or appended to.
  for (const auto& c : cases) {
    const ConvertRun run =
        Convert({"import", drive.HostPath("neu.vcf"), drive.HostPath(std::string("daten/") + c.given)});
    EXPECT_EQ(run.code, kConvertDone) << c.given << ": " << run.errors;
    EXPECT_TRUE(Contains(run.errors, drive.HostPath(std::string("daten/") + c.written) + " hält jetzt 2."))
        << c.given << ": " << run.errors;
  }
  // Four names are left and not six: "ALT.QMD" and "BÄCKER.qmd" found the files that were there
  // and created no second one beside them.
  EXPECT_EQ(drive.List("daten"), (std::vector<std::string>{"MÜLLER.QMD", "RT.QMD", "alt.qmd", "bäcker.qmd"}));
}

TEST(ConvertCommand, AValueOfTenMegabytesIsReportedByItsBeginningAndLength) {
  TempDrive drive;
  std::string huge(10 * 1024 * 1024, 'x');
  // Every 97 bytes two of them become a backslash and an n, the vCard escape for a line break, so
  // the length stays at 10485760. The first pair stands at the very beginning, which is why the
  // reports below start with a break. The condition keeps the last replacement inside the text.
  for (std::size_t i = 0; i + 1 < huge.size(); i += 97) huge.replace(i, 2, "\\n");  // lines to put together
  drive.WriteFile("gross.vcf", "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Roth;Lena;;;\r\nORG:" + huge +
                                   "\r\nEMAIL:" + std::string(10 * 1024 * 1024, 'a') + "@b\r\nEND:VCARD\r\n");
  const ConvertRun run = Convert({"import", drive.HostPath("gross.vcf"), drive.HostPath("GROSS.QMD")});
  // The message is cut for the failure output, which would otherwise run to megabytes if the
  // values were reported in full.
  EXPECT_EQ(run.code, kConvertDoneWithLosses) << run.errors.substr(0, 2000);
  // The input has more than 20 megabytes. A report below 64 KiB shows that long values are cut and
  // not copied into it.
  EXPECT_LT(run.errors.size(), 64u * 1024);
  // A line that is no vCard line is named by its beginning and its length as well.
  drive.WriteFile("kaputt.vcf", "BEGIN:VCARD\r\n" + huge + "\r\nEND:VCARD\r\n");
  const ConvertRun broken = Convert({"import", drive.HostPath("kaputt.vcf"), drive.HostPath("GROSS.QMD")});
  EXPECT_EQ(broken.code, kConvertBadInput);
  EXPECT_LT(broken.errors.size(), 1024u);
  EXPECT_TRUE(Contains(broken.errors, "Zeile 2: keine vCard-Zeile: \"\\nxx")) << broken.errors;
  EXPECT_TRUE(Contains(run.errors, "FIRMA gekürzt, war \"")) << run.errors;
  EXPECT_TRUE(Contains(run.errors, "FIRMA gekürzt, war \", xxxx")) << run.errors;  // its lines put together
  // The line breaks in the value are joined with commas and must not count as characters that
  // CP437 lacks.
  EXPECT_FALSE(Contains(run.errors, "FIRMA: Zeichen ohne")) << run.errors;
  EXPECT_TRUE(Contains(run.errors, "nicht übernommen: E-Mail \"aaaa")) << run.errors;
  // The length is that of the whole value and not of the part shown: 10485760 times a and the two
  // characters of "@b".
  EXPECT_TRUE(Contains(run.errors, "…\" (10485762 Zeichen)\n")) << run.errors;
}

TEST(ConvertCommand, WhatIsWrongWithTheInputIsReportedBeforeWhatIsWrongWithTheAddressFile) {
  TempDrive drive;
  const std::string broken = address_files::FileBytes({Address({{kName, "Alt"}})}) + "abc";
  drive.WriteFile("TEIL.QMD", broken);
  drive.WriteFile("kaputt.vcf", "BEGIN:VCARD\r\nkaputt\r\nEND:VCARD\r\n");
  // Input and address file are both faulty. Only the input may be reported, since the user has to
  // mend it first.
  ConvertRun run = Convert({"import", drive.HostPath("kaputt.vcf"), drive.HostPath("TEIL.QMD")});
  EXPECT_EQ(run.code, kConvertBadInput);
  EXPECT_TRUE(Contains(run.errors, "Zeile 2: keine vCard-Zeile")) << run.errors;
  EXPECT_FALSE(Contains(run.errors, "keine ganze Adresse")) << run.errors;
  // Input that is read, with a note on it, and an address file that is not.
  drive.WriteFile("ansi.vcf", "BEGIN:VCARD\r\nN:M\xFCller;Jan;;;\r\nEND:VCARD\r\n");
  run = Convert({"import", drive.HostPath("ansi.vcf"), drive.HostPath("TEIL.QMD")});
  EXPECT_EQ(run.code, kConvertNotWritten);
  const std::size_t note = run.errors.find("als Windows-1252 gelesen");
  const std::size_t target = run.errors.find("keine ganze Adresse");
  // Both positions must be real before they are compared. A target that was not found would be
  // npos, the largest value, and the order check would pass.
  ASSERT_NE(note, std::string::npos) << run.errors;
  ASSERT_NE(target, std::string::npos) << run.errors;
  EXPECT_LT(note, target) << run.errors;
  EXPECT_EQ(drive.ReadFile("TEIL.QMD"), broken);
}

TEST(ConvertCommand, AnAddressFileThatCannotBeRewrittenStaysAsItWasWithExitCode3) {
  TempDrive drive;
  const std::string original = address_files::FileBytes({Address({{kName, "Alt"}})});
  drive.WriteFile("PRIVAT.QMD", original);
  drive.MakeDir("PRIVAT.$$$");  // where the work file would go
  drive.WriteFile("neu.vcf", kTwoCards);
  const ConvertRun run = Convert({"import", drive.HostPath("neu.vcf"), drive.HostPath("PRIVAT.QMD")});
  EXPECT_EQ(run.code, kConvertNotWritten);
  EXPECT_TRUE(Contains(run.errors, "wurde nicht geschrieben und bleibt, wie sie war")) << run.errors;
  EXPECT_EQ(drive.ReadFile("PRIVAT.QMD"), original);
}

TEST(ConvertCommand, ValuesInTheReportShowControlBytesVisibly) {
  TempDrive drive;
  // The name holds ESC ]0; and BEL, which set a terminal's title; its semicolon is escaped so that
  // it does not divide N. The number holds U+009B, the one-character form of ESC [. Its string is
  // split because a hex escape takes every hex digit that follows, and 31 would be read into it.
  drive.WriteFile("neu.vcf",
                  "BEGIN:VCARD\r\nN:Roth\x1B]0\\;boom\x07;Lena;;;\r\nTEL;TYPE=CELL:01\xC2\x9B"
                  "31m\r\nEND:VCARD\r\n");
  const ConvertRun run = Convert({"import", drive.HostPath("neu.vcf"), drive.HostPath("NEU.QMD")});
  EXPECT_EQ(run.code, kConvertDoneWithLosses);
  EXPECT_TRUE(Contains(run.errors, "NAME: Zeichen ohne CP437-Form durch \"?\" ersetzt, war \"Roth\\x1B]0;boom\\x07\""))
      << run.errors;
  EXPECT_TRUE(Contains(run.errors, "BEMERK1: Zeichen ohne CP437-Form durch \"?\" ersetzt, war \"Mobil: 01\\x9B31m\""))
      << run.errors;
  // The cast matters where char is signed: the bytes of an umlaut would be negative there and
  // count as control characters.
  for (char c : run.errors) EXPECT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 0x20) << run.errors;
  // In UTF-8 this control is the bytes C2 9B, both above 0x20, so the loop before lets it through
  // and it needs a check of its own.
  EXPECT_EQ(run.errors.find("\xC2\x9B"), std::string::npos);  // nor a C1 control
}

TEST(ConvertCommand, TheFormatIsToldFromTheContent) {
  TempDrive drive;
  // The ending .txt says nothing about the format. The card has to be recognised behind a
  // byte-order mark, an empty line and two spaces, and in small letters.
  drive.WriteFile("karten.txt", "\xEF\xBB\xBF\r\n  begin:vcard\r\nversion:3.0\r\nn:Roth;Lena;;;\r\nend:vcard\r\n");
  // The byte-order mark is a string of its own because the F of "First" is a hex digit and would
  // be read into the escape before it.
  drive.WriteFile("liste.txt",
                  "\xEF\xBB\xBF"
                  "First Name,Last Name,Phone 1 - Label,Phone 1 - Value\r\nLena,Roth,Home,01\r\n");
  for (const char* name : {"karten.txt", "liste.txt"}) {
    const ConvertRun run = Convert({"import", drive.HostPath(name), drive.HostPath("NEU.QMD"), "--replace"});
    EXPECT_EQ(run.code, kConvertDone) << name << run.errors;
    const auto records = address_files::RecordsOf(drive.ReadFile("NEU.QMD"));
    ASSERT_EQ(records.size(), 1u) << name;
    EXPECT_EQ(FilledFields(records[0]).at("NAME"), "Roth") << name;
  }
}

TEST(ConvertCommand, ColumnNamesAreFoundWhateverTheirCaseUmlautsIncluded) {
  // An Outlook export whose header a spreadsheet wrote in capitals: "STRAßE
  // PRIVAT" and "TELEFON GESCHÄFTLICH" are column names, "STRASSE PRIVATE" is none.
  TempDrive drive;
  drive.WriteFile("gross.csv",
                  "VORNAME;NACHNAME;STRAßE PRIVAT;TELEFON GESCHÄFTLICH;MOBILTELEFON;STRASSE PRIVATE\r\n"
                  "Jörg;Ärmel;Weg 1;0301;0171;Gasse 2\r\n");
  const ConvertRun run = Convert({"import", drive.HostPath("gross.csv"), drive.HostPath("GROSS.QMD")});
  // The unknown column is no loss, since its value is kept in a remark together with the column's
  // name. The run therefore ends as done.
  EXPECT_EQ(run.code, kConvertDone) << run.errors;
  auto records = address_files::RecordsOf(drive.ReadFile("GROSS.QMD"));
  ASSERT_EQ(records.size(), 1u);
  // The whole map is compared, so a value that also landed in a further field would fail here.
  // "Gasse 2" must not displace "Weg 1" although its column name differs from the street column so
  // little.
  EXPECT_EQ(FilledFields(records[0]), (std::map<std::string, std::string>{{"NAME", "Ärmel"},
                                                                          {"VORNAME", "Jörg"},
                                                                          {"STRASSE", "Weg 1"},
                                                                          {"TELBERUF", "0301"},
                                                                          {"BEMERK1", "Mobil: 0171"},
                                                                          {"BEMERK2", "STRASSE PRIVATE: Gasse 2"}}));
}

}  // namespace

}  // namespace brevanto
