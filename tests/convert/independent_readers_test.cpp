// SPDX-License-Identifier: GPL-3.0-or-later
// Reads the exported vCards with Debian's python3-vobject and the exported CSV
// files with Python's csv module, readers that know nothing of this program,
// and compares what they see with the addresses field by field.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "convert/convert_fixture.h"
#include "export/export_fixture.h"
#include "support/run_program.h"

namespace brevanto {

namespace {

using namespace convert_test;

// The tests export the same addresses with Convert, run an outside reader over the result and
// compare its output with what the records themselves demand. For vCards and CSV files both sides
// are reduced to lines of number, key and JSON value with tabs between, sorted, so the order of
// properties does not matter but a missing, extra or doubled one does. The expected lines come
// from Text, the trimmed UTF-8 form of a field, and never from the exported file. Remark lines
// that hold an e-mail address or a mobile number are taken out by RemarkValueOf before the rest is
// expected as a note.
constexpr const char* kSystemPython = "/usr/bin/python3";

// Asks the same interpreter that ToolLines runs, so that a module found here is also there for the
// tool. A failed import ends Python with a nonzero exit code.
bool HavePythonModule(const char* module) {
  return RunProgram({kSystemPython, "-c", std::string("import ") + module}).exit_code == 0;
}

// Joins standard output and error, so that a Python traceback turns up as unexpected lines in the
// comparison instead of being lost.
std::vector<std::string> ToolLines(const char* tool, const std::string& host_path) {
  const std::string script = std::string(BREVANTO_TEST_SOURCE_DIR) + "/convert/tools/" + tool;
  const ProgramRun run = RunProgram({kSystemPython, script, host_path});
  std::vector<std::string> lines;
  std::istringstream in(run.out + run.err);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // The order is by bytes, not by number: "1", tab comes before "10", and "10" before "2". The
  // expected lines are sorted the same way.
  std::sort(lines.begin(), lines.end());
  return lines;
}

// A text in JSON as json.dumps(..., ensure_ascii=False) writes it.
std::string Json(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    // The backslash goes in before the character itself: C:\Weg "1" becomes "C:\\Weg \"1\"". Of
    // the control characters only the line feed is handled, so the sample texts must not hold
    // others, which json.dumps would escape too.
    if (c == '"' || c == '\\') out += '\\';
    if (c == '\n') {
      out += "\\n";
      continue;
    }
    out += c;
  }
  return out + "\"";
}

// Parts the elements with a comma and a blank, the default of json.dumps; the lines are compared
// as text, so the blank counts.
std::string Json(const std::vector<std::string>& texts) {
  std::string out = "[";
  for (std::size_t i = 0; i < texts.size(); ++i) out += (i ? ", " : "") + Json(texts[i]);
  return out + "]";
}

// Blanks are cut while the text is still CP437. In a field of blanks only, find_last_not_of gives
// npos, which plus 1 is 0, so the whole text is erased and the field counts as empty.
std::string Text(const AddressRecord& record, int field) {
  std::string text = StoredField(record, field);
  text.erase(text.find_last_not_of(' ') + 1);
  return Utf8FromCp437(text);
}

std::vector<AddressRecord> Addresses() {
  std::vector<AddressRecord> records = export_test::SampleAddresses();
  // Semicolon and comma are separators in a vCard, the backslash is its escape character, and
  // quotes must be doubled in CSV. GEBOREN is no date, and only the second remark is filled, so
  // the note has to keep an empty first line.
  records.push_back(Address({{kName, "Meier; Sohn"},
                             {kVorname, "A,B"},
                             {kStrasse, "C:\\Weg \"1\""},
                             {kGeboren, "unbek."},
                             {kBemerk2, "nur die zweite"},
                             {kTelBeruf, "0 1"}}));
  // E-mail addresses and mobile numbers as the import keeps them in remark lines.
  records.push_back(
      Address({{kName, "Kühn"}, {kBemerk1, "E-Mail (Arbeit): ida@example.org"}, {kBemerk2, "Mobil: 0171 2345678"}}));
  // A remark that becomes an e-mail address beside one that stays: the note is then an empty line
  // followed by "Bitte anrufen".
  records.push_back(Address({{kName, "Jäger"}, {kBemerk1, "E-Mail: ole@example.org"}, {kBemerk2, "Bitte anrufen"}}));
  return records;
}

// The e-mail address or mobile number of a remark line as the import writes them.
struct RemarkValue {
  std::string kind;  // "email", "mobile", "" for a plain remark
  // The label is the text in the brackets, empty for an address without one and for a mobile
  // number.
  std::string label, value;
};

// A line counts only when it begins with one of the prefixes, the blank after the colon included;
// everything else comes back with an empty kind.
RemarkValue RemarkValueOf(const std::string& line) {
  for (const char* kind : {"E-Mail: ", "Mobil: "}) {
    if (line.rfind(kind, 0) == 0)
      return {kind[0] == 'E' ? "email" : "mobile", "", line.substr(std::string(kind).size())};
  }
  if (line.rfind("E-Mail (", 0) == 0) {
    const std::size_t close = line.find("): ");
    return {"email", line.substr(8, close - 8), line.substr(close + 3)};
  }
  return {};
}

// What a reader of vCards must see of each address: the version's forms of
// the date and the types aside, the same for 3.0 and 4.0.
std::vector<std::string> ExpectedCardLines(const std::vector<AddressRecord>& records, bool v4) {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < records.size(); ++i) {
    const AddressRecord& r = records[i];
    // Cards are counted from 1, in the order of the records.
    const std::string number = std::to_string(i + 1) + "\t";
    auto add = [&](const std::string& key, const std::string& json) { lines.push_back(number + key + "\t" + json); };
    add("version", Json(v4 ? "4.0" : "3.0"));
    // The order of N in a vCard: family name, given name, additional names, prefixes, suffixes.
    // The two empty places have no field here.
    add("n", Json({Text(r, kName), Text(r, kVorname), "", Text(r, kTitel), ""}));
    // First name, blank, last name, with no blank when one is missing; the firm stands in only
    // when both are empty.
    std::string fn = Text(r, kVorname);
    if (!Text(r, kName).empty()) fn += (fn.empty() ? "" : " ") + Text(r, kName);
    if (fn.empty()) fn = Text(r, kFirma);
    add("fn", Json(fn));
    // The vector is spelled out because a single string in braces would also fit the std::string
    // overload and give a text instead of a list.
    if (!Text(r, kFirma).empty()) add("org", Json(std::vector<std::string>{Text(r, kFirma)}));
    if (!Text(r, kBeruf).empty()) add("title", Json(Text(r, kBeruf)));
    // One filled part is enough for an address; the others then appear as empty texts.
    if (!Text(r, kStrasse).empty() || !Text(r, kOrt).empty() || !Text(r, kPlz).empty())
      add("adr",
          "[[\"HOME\"], " + Json(Text(r, kStrasse)) + ", " + Json(Text(r, kOrt)) + ", " + Json(Text(r, kPlz)) + "]");
    if (!Text(r, kTelPriv).empty()) add("tel", "[[\"HOME\", \"VOICE\"], " + Json(Text(r, kTelPriv)) + "]");
    if (!Text(r, kTelBeruf).empty()) add("tel", "[[\"VOICE\", \"WORK\"], " + Json(Text(r, kTelBeruf)) + "]");
    if (!Text(r, kFax).empty()) add("tel", "[[\"FAX\"], " + Json(Text(r, kFax)) + "]");
    const std::string geboren = Text(r, kGeboren);
    // The dates of the samples are matched one by one, day first: 01.02.45 is 1 February 1945. A
    // sample with another date needs its own line here, or its birthday is reported as unexpected.
    if (geboren == "01.02.45") add("bday", Json(v4 ? "19450201" : "1945-02-01"));
    if (geboren == "31.12.99") add("bday", Json(v4 ? "19991231" : "1999-12-31"));
    if (geboren == "unbek.") add("x-brevanto-geboren", Json("unbek."));
    std::string b1 = Text(r, kBemerk1), b2 = Text(r, kBemerk2);
    // Pointers, so that clearing a remark empties b1 or b2 itself and only plain remarks are left
    // for the note.
    for (std::string* remark : {&b1, &b2}) {
      const RemarkValue found = RemarkValueOf(*remark);
      if (found.kind.empty()) continue;
      add(found.kind == "email" ? "email" : "tel",
          found.kind == "email" ? Json(found.value) : "[[\"CELL\"], " + Json(found.value) + "]");
      if (!found.label.empty()) add("x-ablabel", Json(found.label));
      remark->clear();
    }
    // An empty second remark adds no line break, but an empty first one keeps its place: "nur die
    // zweite" alone in the second gives a line break and then the text.
    if (!b1.empty() || !b2.empty()) add("note", Json(b2.empty() ? b1 : b1 + "\n" + b2));
  }
  std::sort(lines.begin(), lines.end());
  return lines;
}

TEST(IndependentReaders, VobjectReadsEveryFieldOfTheExportedVCards) {
  if (!HavePythonModule("vobject"))
    GTEST_SKIP() << "python3-vobject is not installed (scripts/install-deps installs it)";
  TempDrive drive;
  const auto records = Addresses();
  drive.WriteFile("PRIVAT.QMD", address_files::FileBytes(records));
  for (const bool v4 : {false, true}) {
    const std::string out = drive.HostPath(v4 ? "v4.vcf" : "v3.vcf");
    // An ASSERT, since without the exported file the reader has nothing to compare.
    ASSERT_EQ(Convert({"export", drive.HostPath("PRIVAT.QMD"), "--to", v4 ? "vcard4" : "vcard3", "-o", out}).code,
              kConvertDone);
    // The UIDs apart: every card has one, none has another's.
    std::vector<std::string> lines = ToolLines("read_vcards.py", out), uids;
    // UIDs are not predicted from the records, so they are moved out of the comparison. The
    // predicate may collect them because it runs exactly once per line. With the first tab at 1,
    // the key starts at 2 and the value at 6.
    std::erase_if(lines, [&](const std::string& line) {
      const std::size_t tab = line.find('\t');
      if (line.compare(tab + 1, 4, "uid\t") != 0) return false;
      uids.push_back(line.substr(tab + 5));
      return true;
    });
    EXPECT_EQ(lines, ExpectedCardLines(records, v4)) << (v4 ? "4.0" : "3.0");
    // std::unique drops only equal neighbours, hence the sort; if it returns the end, no UID
    // occurs twice. The count before it catches a card without one.
    std::sort(uids.begin(), uids.end());
    EXPECT_EQ(uids.size(), records.size());
    EXPECT_EQ(std::unique(uids.begin(), uids.end()), uids.end());
    // The quote in the prefix is the one Json values begin with; for 3.0 nothing more than that is
    // asked.
    for (const std::string& uid : uids) EXPECT_EQ(uid.rfind(v4 ? "\"urn:uuid:" : "\"", 0), 0u) << uid;
  }
}

// What khard says (standard output, then error) for an action on the address
// book of khard.conf in the drive, the drive's root as its home.
std::string KhardSays(const TempDrive& drive, const std::string& action) {
  // HOME points into the drive so that khard does not pick up files from the home of whoever runs
  // the tests.
  const ProgramRun run =
      RunProgram({"khard", "-c", drive.HostPath("khard.conf"), action, "--parsable"}, "", {"HOME=" + drive.root()});
  return run.out + run.err;
}

TEST(IndependentReaders, KhardListsEveryCardOfTheVdirExportWithItsEmailAddresses) {
  if (!ProgramAvailable("khard")) GTEST_SKIP() << "khard is not installed (scripts/install-deps installs it)";
  TempDrive drive;
  const auto records = Addresses();
  drive.WriteFile("PRIVAT.QMD", address_files::FileBytes(records));
  const std::string book = drive.HostPath("buch/adressen");
  // Only the parent is made here; the directory of the cards is left to the export.
  drive.MakeDir("buch");
  ASSERT_EQ(Convert({"export", drive.HostPath("PRIVAT.QMD"), "--to", "vdir", "-o", book}).code, kConvertDone);
  // The book is called b, which khard repeats as the last column of its list. The editor is the
  // command true, which does nothing and succeeds.
  drive.WriteFile("khard.conf", "[addressbooks]\n[[b]]\npath = " + book +
                                    "\n[general]\ndebug = no\ndefault_action = list\neditor = true\n"
                                    "merge_editor = true\n[contact table]\n[vcard]\n");
  const std::string listed = KhardSays(drive, "list");
  std::vector<std::string> lines;
  std::istringstream in(listed);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), records.size()) << listed;
  // Each card by its UID, the name of its file, with the name it shows.
  std::vector<std::string> uids, names, expected_uids, expected_names;
  for (const std::string& line : lines) {
    // A line is UID, name and book with tabs between; cutting at the first tab leaves name and
    // book together, as in "Kühn", tab, "b".
    uids.push_back(line.substr(0, line.find('\t')));
    names.push_back(line.substr(line.find('\t') + 1));
  }
  // Takes the four characters of ".vcf" off the file name.
  for (const std::string& name : drive.List("buch/adressen")) expected_uids.push_back(name.substr(0, name.size() - 4));
  for (const AddressRecord& r : records) {
    std::string fn = Text(r, kVorname);
    if (!Text(r, kName).empty()) fn += (fn.empty() ? "" : " ") + Text(r, kName);
    expected_names.push_back((fn.empty() ? Text(r, kFirma) : fn) + "\tb");
  }
  // Each list is sorted by itself, as khard, the directory and the records may each have their own
  // order.
  for (auto* list : {&uids, &names, &expected_uids, &expected_names}) std::sort(list->begin(), list->end());
  EXPECT_EQ(uids, expected_uids);
  EXPECT_EQ(names, expected_names);
  const std::string emails = KhardSays(drive, "email");
  // The label of the remark line must arrive as the type of the address. For the address without a
  // label, what follows the last tab is left open.
  EXPECT_NE(emails.find("ida@example.org\tKühn\tArbeit"), std::string::npos) << emails;
  EXPECT_NE(emails.find("ole@example.org\tJäger\t"), std::string::npos) << emails;
}

// A heading and the field whose text belongs under it. Columns with 0 are expected empty unless
// the test fills them by a rule of its own.
struct CsvColumn {
  const char* name;
  int field;  // 0: not a field of its own
};

TEST(IndependentReaders, PythonsCsvModuleReadsEveryFieldOfGoogleAndOutlookFiles) {
  TempDrive drive;
  const auto records = Addresses();
  drive.WriteFile("PRIVAT.QMD", address_files::FileBytes(records));
  // The format serves as argument of --to and as file name. The columns stand in the order of the
  // file, because the headings are compared as one list.
  struct Layout {
    const char* format;
    std::vector<CsvColumn> columns;
  } layouts[] = {
      {"google",
       {{"First Name", kVorname},
        {"Middle Name", 0},
        {"Last Name", kName},
        {"Name Prefix", kTitel},
        {"Name Suffix", 0},
        {"Organization Name", kFirma},
        {"Organization Title", kBeruf},
        {"Birthday", kGeboren},
        {"Notes", kBemerk1},
        {"E-mail 1 - Label", 0},
        {"E-mail 1 - Value", 0},
        {"E-mail 2 - Label", 0},
        {"E-mail 2 - Value", 0},
        {"Phone 1 - Label", 0},
        {"Phone 1 - Value", kTelPriv},
        {"Phone 2 - Label", 0},
        {"Phone 2 - Value", kTelBeruf},
        {"Phone 3 - Label", 0},
        {"Phone 3 - Value", kFax},
        {"Phone 4 - Label", 0},
        {"Phone 4 - Value", 0},
        {"Address 1 - Label", 0},
        {"Address 1 - Street", kStrasse},
        {"Address 1 - City", kOrt},
        {"Address 1 - Postal Code", kPlz}}},
      {"outlook",
       {{"Title", kTitel},
        {"First Name", kVorname},
        {"Middle Name", 0},
        {"Last Name", kName},
        {"Suffix", 0},
        {"Company", kFirma},
        {"Job Title", kBeruf},
        {"Home Street", kStrasse},
        {"Home City", kOrt},
        {"Home Postal Code", kPlz},
        {"Home Phone", kTelPriv},
        {"Business Phone", kTelBeruf},
        {"Business Fax", kFax},
        {"Mobile Phone", 0},
        {"E-mail Address", 0},
        {"E-mail 2 Address", 0},
        {"Birthday", kGeboren},
        {"Notes", kBemerk1}}},
  };
  for (const Layout& layout : layouts) {
    const std::string out = drive.HostPath(std::string(layout.format) + ".csv");
    ASSERT_EQ(Convert({"export", drive.HostPath("PRIVAT.QMD"), "--to", layout.format, "-o", out}).code, kConvertDone);
    std::vector<std::string> names;
    for (const CsvColumn& c : layout.columns) names.push_back(c.name);
    std::vector<std::string> expected = {"0\tcolumns\t" + Json(names)};
    const bool google = std::string(layout.format) == "google";
    for (std::size_t i = 0; i < records.size(); ++i) {
      const AddressRecord& r = records[i];
      // Empty values make no line, so callers can pass an empty text for a cell that should be
      // empty.
      auto add = [&](const char* name, const std::string& value) {
        if (!value.empty()) expected.push_back(std::to_string(i + 1) + "\t" + name + "\t" + Json(value));
      };
      for (const CsvColumn& c : layout.columns) {
        if (c.field == kGeboren) {
          const std::string g = Text(r, kGeboren);
          // Google gets year, month, day; Outlook month, day, year without leading zeros, so
          // 01.02.45 becomes 2/1/1945. Other texts leave the column empty.
          add(c.name, g == "01.02.45"   ? (google ? "1945-02-01" : "2/1/1945")
                      : g == "31.12.99" ? (google ? "1999-12-31" : "12/31/1999")
                                        : "");
        } else if (c.field == kBemerk1) {
          // E-mail and mobile lines go to their columns (Outlook: a labelled address stays a remark).
          std::string b1 = Text(r, kBemerk1), b2 = Text(r, kBemerk2);
          for (std::string* remark : {&b1, &b2}) {
            const RemarkValue found = RemarkValueOf(*remark);
            if (found.kind.empty() || (!google && !found.label.empty())) continue;
            // Each kind goes to one fixed column, so an address in the samples may have at most
            // one e-mail address and one mobile number.
            if (found.kind == "mobile") add(google ? "Phone 4 - Value" : "Mobile Phone", found.value);
            if (found.kind == "mobile" && google) add("Phone 4 - Label", "Mobile");
            if (found.kind == "email") add(google ? "E-mail 1 - Value" : "E-mail Address", found.value);
            if (found.kind == "email" && google) add("E-mail 1 - Label", found.label);
            remark->clear();
          }
          std::string note = b2.empty() ? b1 : b1 + "\n" + b2;
          // A GEBOREN that is no date is kept as a last line of the notes, after both remarks: an
          // empty line, "nur die zweite", then the marker.
          if (Text(r, kGeboren) == "unbek.")
            note += (note.empty() ? "" : "\n") + std::string("X-BREVANTO-GEBOREN: unbek.");
          add(c.name, note);
        } else if (c.field != 0) {
          add(c.name, Text(r, c.field));
        }
      }
      // A label is expected only beside a value. That these lines come after the columns does not
      // matter, since everything is sorted below.
      if (google) {
        add("Phone 1 - Label", Text(r, kTelPriv).empty() ? "" : "Home");
        add("Phone 2 - Label", Text(r, kTelBeruf).empty() ? "" : "Work");
        add("Phone 3 - Label", Text(r, kFax).empty() ? "" : "Work Fax");
        add("Address 1 - Label",
            Text(r, kStrasse).empty() && Text(r, kOrt).empty() && Text(r, kPlz).empty() ? "" : "Home");
      }
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(ToolLines("read_csv.py", out), expected) << layout.format;
  }
}

}  // namespace

}  // namespace brevanto
