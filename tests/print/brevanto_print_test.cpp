// SPDX-License-Identifier: GPL-3.0-or-later
// brevanto-print as a user runs it: the printer streams of the program's list
// and label prints in, a PDF out (read back with poppler's pdftotext and
// pdfinfo), lp fed with it, and clear refusals with their exit codes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "print/pdf_delivery.h"
#include "print/pdf_writer.h"
#include "printing/print_fixture.h"
#include "printing/single_address_print.h"
#include "shell/dispatch.h"
#include "support/host_files_for_tests.h"
#include "support/run_program.h"
#include "text/cp437.h"

extern char** environ;

namespace brevanto {

namespace {

using namespace print_test;
namespace fs = std::filesystem;

// brevanto-print with the words; `path` replaces PATH when given.
ProgramRun RunBrevantoPrint(std::vector<std::string> arguments, const std::string& input,
                            const std::string& path = "") {
  arguments.insert(arguments.begin(), BREVANTO_PRINT_PROGRAM);
  return RunProgram(arguments, input,
                    path.empty() ? std::vector<std::string>{} : std::vector<std::string>{"PATH=" + path});
}

bool HavePoppler() { return access("/usr/bin/pdftotext", X_OK) == 0 && access("/usr/bin/pdfinfo", X_OK) == 0; }

// The lines pdftotext -layout reads from the PDF, without their leading and
// trailing blanks and without empty ones; a form feed line between pages.
std::vector<std::string> PdfLines(const std::string& pdf_path) {
  const ProgramRun run = RunProgram({"/usr/bin/pdftotext", "-layout", pdf_path, "-"});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  std::vector<std::string> lines;
  std::istringstream text(run.out);
  for (std::string line; std::getline(text, line);) {
    if (!line.empty() && line[0] == '\f') {
      lines.push_back("\f");
      line.erase(0, 1);
    }
    const std::size_t first = line.find_first_not_of(' ');
    if (first == std::string::npos) continue;
    lines.push_back(line.substr(first, line.find_last_not_of(' ') - first + 1));
  }
  if (!lines.empty() && lines.back() == "\f") lines.pop_back();
  return lines;
}

int PdfPages(const std::string& pdf_path) {
  const ProgramRun run = RunProgram({"/usr/bin/pdfinfo", pdf_path});
  const std::size_t at = run.out.find("Pages:");
  if (run.exit_code != 0 || at == std::string::npos) return -1;
  return std::stoi(run.out.substr(at + 6));
}

// 40 addresses, the first with umlauts and ß.
std::vector<AddressRecord> SampleAddresses() {
  std::vector<AddressRecord> records = NumberedAddresses(40);
  records[0] =
      Address({{kName, "Müller"}, {kVorname, "Jürgen"}, {kStrasse, "Große Straße 5"}, {kPlz, "5000"}, {kOrt, "Köln"}});
  return records;
}

// The bytes a list print of NAME, VORNAME, PLZ and ORT sends to a printer of
// the kind, as a list or on labels.
std::string ListPrintStream(PrinterKind kind, bool labels) {
  TestMachine m;
  m.state.printer_kind = kind;
  UseAddressFile(m, SampleAddresses());
  for (const auto& key : PickFieldsKeys({kName, kVorname, kPlz, kOrt})) m.keys.Press(key);
  if (!labels) m.keys.Press("Space");
  m.keys.Press("Return");
  RunJob(m, [&] { DispatchCommand(m.platform, m.state, 3, 1); });
  return m.printer.bytes();
}

TEST(BrevantoPrint, ListAndLabelPrintsOfEveryKindBecomeAPdf) {
  if (!HavePoppler()) GTEST_SKIP() << "poppler-utils is not installed (scripts/install-deps installs it)";
  TempDrive scratch;
  for (PrinterKind kind : {PrinterKind::kNadel, PrinterKind::kLaser, PrinterKind::kDeskjet}) {
    for (bool labels : {false, true}) {
      const std::string label = std::string(PrinterKindText(kind)) + (labels ? " labels" : " list");
      const std::string pdf = scratch.HostPath("out.pdf");
      const ProgramRun run = RunBrevantoPrint({"-o", pdf}, ListPrintStream(kind, labels));
      ASSERT_EQ(run.exit_code, 0) << label << ": " << run.err;
      EXPECT_EQ(run.err, "") << label;
      const std::vector<std::string> lines = PdfLines(pdf);
      ASSERT_GE(lines.size(), 4u) << label;
      EXPECT_EQ(lines[0], "Jürgen Müller") << label;
      EXPECT_EQ(lines[1], "5000 Köln") << label;
      EXPECT_EQ(lines[2], "Vor2 Name2") << label;
      EXPECT_EQ(lines.back(), "1000 Ort40") << label;
      // A list page holds 65 / 3 = 21 addresses, then the form feed; labels
      // take nine lines each and fill the 65 lines of an A4 page: 361 lines.
      EXPECT_EQ(PdfPages(pdf), labels ? 6 : 2) << label;
      if (!labels) {
        const auto page_break = std::find(lines.begin(), lines.end(), "\f");
        ASSERT_NE(page_break, lines.end()) << label;
        EXPECT_EQ(*(page_break - 1), "1000 Ort21") << label;
        EXPECT_EQ(*(page_break + 1), "Vor22 Name22") << label;
      }
    }
  }
}

TEST(BrevantoPrint, EveryCp437CharacterComesOutAsItsGlyph) {
  EXPECT_EQ(PrintFont::Load().MissingGlyphs(), std::vector<unsigned char>{});
  ReleaseFontLibraries();
  if (!HavePoppler()) GTEST_SKIP() << "poppler-utils is not installed";
  TempDrive scratch;
  std::string stream, expected;
  // 255 is the no-break space: a blank on paper, like 32.
  for (int byte = 33; byte < 255; ++byte) {
    if (byte == 127) continue;
    stream += static_cast<char>(byte);
    if (stream.size() % 40 == 0) stream += "\r\n";
  }
  const ProgramRun run = RunBrevantoPrint({"-o", scratch.HostPath("all.pdf")}, stream);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  std::string seen;
  for (const auto& line : PdfLines(scratch.HostPath("all.pdf"))) seen += line;
  std::string printable;
  for (char c : stream)
    if (c != '\r' && c != '\n') printable += c;
  EXPECT_EQ(seen, Utf8FromCp437(printable));
}

TEST(BrevantoPrint, PaperAndMargins) {
  if (!HavePoppler()) GTEST_SKIP() << "poppler-utils is not installed";
  TempDrive scratch;
  const std::string stream = ListPrintStream(PrinterKind::kLaser, true);
  const std::string pdf = scratch.HostPath("letter.pdf");
  ASSERT_EQ(RunBrevantoPrint({"--paper", "letter", "--margin", "5", "-o", pdf}, stream).exit_code, 0);
  const ProgramRun info = RunProgram({"/usr/bin/pdfinfo", pdf});
  EXPECT_NE(info.out.find("612 x 792 pts (letter)"), std::string::npos) << info.out;
  // 11 inches less 10 mm hold 63 lines: 361 lines make six pages.
  EXPECT_EQ(PdfPages(pdf), 6);
  ASSERT_EQ(RunBrevantoPrint({"--margin", "40,10,40,10", "-o", pdf}, stream).exit_code, 0);
  // 217 mm hold 51 lines: five whole labels to a sheet, 40 labels on eight.
  EXPECT_EQ(PdfPages(pdf), 8);
}

TEST(BrevantoPrint, HelpAndVersion) {
  TempDrive scratch;
  const ProgramRun help = RunBrevantoPrint({"--help"}, "");
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_EQ(help.out.rfind("Aufruf: brevanto-print", 0), 0u) << help.out;
  EXPECT_NE(help.out.find("--lp [lp-Optionen]"), std::string::npos);
  EXPECT_NE(help.out.find("Rückgabewerte"), std::string::npos);
  const ProgramRun version = RunBrevantoPrint({"--version"}, "");
  EXPECT_EQ(version.exit_code, 0);
  EXPECT_EQ(version.out.rfind("brevanto-print ", 0), 0u) << version.out;
}

// --help and --version that cannot be written (a full disk) are a failure.
TEST(BrevantoPrint, HelpAndVersionThatCannotBeWrittenFail) {
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  for (std::string word : {"--help", "--version"}) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/full", O_WRONLY, 0);
    std::string program = BREVANTO_PRINT_PROGRAM;
    char* argv[] = {program.data(), word.data(), nullptr};
    pid_t pid = -1;
    ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << word;
    EXPECT_EQ(WEXITSTATUS(status), 1) << word;
  }
}

TEST(BrevantoPrint, WrongUsageIsRefusedWithExitCodeTwo) {
  TempDrive scratch;
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{}, "Bitte -o DATEI.pdf oder --lp angeben."},
      {{"--paper", "a3", "-o", "x.pdf"}, "Unbekanntes Papierformat \"a3\""},
      {{"--margin", "viel", "-o", "x.pdf"}, "Ränder in Millimetern"},
      {{"--farbe", "-o", "x.pdf"}, "Unbekannte Option"},
      // A control character in a word is never passed to the terminal.
      {{"--\x1b[2Jx", "-o", "x.pdf"}, "Unbekannte Option oder überzähliges Wort \"--?[2Jx\""},
  };
  for (const auto& [args, message] : cases) {
    const ProgramRun run = RunBrevantoPrint(args, "a\r\n");
    EXPECT_EQ(run.exit_code, 2) << message;
    EXPECT_EQ(run.err.rfind("brevanto-print: ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find('\x1b'), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
  }
  EXPECT_FALSE(fs::exists(scratch.HostPath("x.pdf")));
}

TEST(BrevantoPrint, AnOutputThatCannotBeWrittenIsReported) {
  TempDrive scratch;
  scratch.MakeDir("DIR");
  const std::string cases[] = {scratch.HostPath("MISSING/x.pdf"), scratch.HostPath("DIR")};
  for (const auto& output : cases) {
    const ProgramRun run = RunBrevantoPrint({"-o", output}, "a\r\n");
    EXPECT_EQ(run.exit_code, 1) << output;
    EXPECT_EQ(run.err.rfind("brevanto-print: " + output, 0), 0u) << run.err;
  }
  EXPECT_EQ(scratch.List("DIR"), std::vector<std::string>{});
}

TEST(BrevantoPrint, AnExistingFileOrLinkIsReplacedNeverWrittenThrough) {
  TempDrive scratch;
  scratch.WriteFile("VICTIM", "keep me");
  fs::create_symlink(scratch.HostPath("VICTIM"), scratch.HostPath("out.pdf"));
  ASSERT_EQ(RunBrevantoPrint({"-o", scratch.HostPath("out.pdf")}, "a\r\n").exit_code, 0);
  EXPECT_EQ(scratch.ReadFile("VICTIM"), "keep me");
  EXPECT_FALSE(fs::is_symlink(scratch.HostPath("out.pdf")));
  EXPECT_EQ(scratch.ReadFile("out.pdf").substr(0, 5), "%PDF-");
  // No work file is left behind beside it.
  for (const auto& name : scratch.List())
    EXPECT_EQ(name.rfind(".out.pdf-", 0), std::string::npos) << name;  // the work file's name
}

TEST(BrevantoPrint, AJobWithoutTextWritesNothing) {
  TempDrive scratch;
  const ProgramRun run = RunBrevantoPrint({"-o", scratch.HostPath("out.pdf")}, kPcl10 + kPcl10 + "   \r\n\x0c\r\n");
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_NE(run.err.find("keinen Text"), std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists(scratch.HostPath("out.pdf")));
}

// lp stand-in: keeps its words and its input, and exits with the status in
// the file "status" (0 when there is none).
std::string FakeLpDirectory(const TempDrive& scratch) {
  scratch.MakeDir("bin");
  const std::string script = scratch.HostPath("bin/lp");
  std::ofstream(script) << "#!/bin/sh\nfor w in \"$@\"; do echo \"[$w]\"; done >" << scratch.HostPath("lp-words")
                        << "\ncat >" << scratch.HostPath("lp-input") << "\nexit $(cat " << scratch.HostPath("status")
                        << " 2>/dev/null || echo 0)\n";
  fs::permissions(script, fs::perms::owner_all);
  return scratch.HostPath("bin") + ":/usr/bin:/bin";
}

TEST(BrevantoPrint, TheLpOptionHandsThePdfToLp) {
  TempDrive scratch;
  const std::string path = FakeLpDirectory(scratch);
  const ProgramRun run = RunBrevantoPrint({"--lp", "-d", "Buero Etage 2", "-o", "media=A4"}, "a\r\n", path);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  // The words reach lp as they were, blanks and all: no shell in between;
  // the title goes first, the paper only where the user named none.
  EXPECT_EQ(scratch.ReadFile("lp-words"), "[-t]\n[BREVANTO]\n[-d]\n[Buero Etage 2]\n[-o]\n[media=A4]\n");
  EXPECT_EQ(scratch.ReadFile("lp-input").substr(0, 5), "%PDF-");

  scratch.WriteFile("status", "3");
  const ProgramRun failed = RunBrevantoPrint({"--lp"}, "a\r\n", path);
  EXPECT_EQ(failed.exit_code, 1);
  EXPECT_NE(failed.err.find("lp meldet einen Fehler (Rückgabewert 3)"), std::string::npos) << failed.err;

  const ProgramRun missing = RunBrevantoPrint({"--lp"}, "a\r\n", scratch.HostPath("DIR-WITHOUT-LP"));
  EXPECT_EQ(missing.exit_code, 1);
  EXPECT_NE(missing.err.find("lp ist nicht installiert"), std::string::npos) << missing.err;
}

// A word pdftotext -bbox found, with its box in points from the page's top left.
struct PlacedWord {
  int page = 0;  // from 0
  double x_min = 0, y_min = 0, x_max = 0, y_max = 0;
  std::string text;
};

std::vector<PlacedWord> PdfWords(const std::string& pdf_path) {
  const ProgramRun run = RunProgram({"/usr/bin/pdftotext", "-bbox", pdf_path, "-"});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  std::vector<PlacedWord> words;
  const std::regex word(
      R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
  int page = -1;
  std::istringstream text(run.out);
  for (std::string line; std::getline(text, line);) {
    if (line.find("<page ") != std::string::npos) ++page;
    std::smatch match;
    if (std::regex_search(line, match, word))
      words.push_back(
          {page, std::stod(match[1]), std::stod(match[2]), std::stod(match[3]), std::stod(match[4]), match[5]});
  }
  return words;
}

// The number of the address a word of the numbered addresses belongs to
// ("Name12", "Vor12", the 12 of "Weg 12", "Ort12"), or 0 for others ("Weg", "1000").
int AddressNumber(const std::string& word) {
  if (word == "1000") return 0;
  const std::size_t digits = word.find_first_of("0123456789");
  return digits == std::string::npos ? 0 : std::stoi(word.substr(digits));
}

// The streams of the three label prints for `count` numbered addresses.
std::string LabelPrintStream(PrinterKind kind, int count) {
  TestMachine m;
  m.state.printer_kind = kind;
  UseAddressFile(m, NumberedAddresses(count));
  RunJob(m, [&] { DispatchCommand(m.platform, m.state, 3, 3); });
  return m.printer.bytes();
}

std::string EditorFileLabelsStream(PrinterKind kind, int count) {
  TestMachine m;
  m.state.printer_kind = kind;
  UseAddressFile(m, NumberedAddresses(count));
  for (const char* key : {"Space", "Return"}) m.keys.Press(key);
  RunJob(m, [&] {
    AddressFile file(m.files);
    file.Bind("ADR.QMD");
    PrintSingleAddress(m.platform, file, MakeBlankRecord(), kind);
  });
  return m.printer.bytes();
}

std::string ListStream(PrinterKind kind, int count, const std::set<int>& fields, bool labels) {
  TestMachine m;
  m.state.printer_kind = kind;
  UseAddressFile(m, NumberedAddresses(count));
  for (const auto& key : PickFieldsKeys(fields)) m.keys.Press(key);
  if (!labels) m.keys.Press("Space");
  m.keys.Press("Return");
  RunJob(m, [&] { DispatchCommand(m.platform, m.state, 3, 1); });
  return m.printer.bytes();
}

// Checks that every word of address n stands inside cell (n - 1) of the grid
// (columns x rows, `top` points of margin above it) on sheet (n - 1) / cells,
// and that all `count` addresses are there.
void ExpectEveryLabelInItsCell(const std::vector<PlacedWord>& words, int count, int columns, int rows, double top,
                               double width, double height, const std::string& label) {
  const int cells = columns * rows;
  const double cell_width = width / columns, cell_height = height / rows;
  std::set<int> seen;
  int outside = 0;
  for (const PlacedWord& word : words) {
    const int n = AddressNumber(word.text);
    if (n == 0) continue;
    seen.insert(n);
    const int cell = (n - 1) % cells;
    const double left = (cell % columns) * cell_width, upper = top + (cell / columns) * cell_height;
    const bool inside = word.page == (n - 1) / cells && word.x_min >= left - 0.5 &&
                        word.x_max <= left + cell_width + 0.5 && word.y_min >= upper - 0.5 &&
                        word.y_max <= upper + cell_height + 0.5;
    if (!inside && ++outside <= 3)
      ADD_FAILURE() << label << ": " << word.text << " on page " << word.page << " at " << word.x_min << ','
                    << word.y_min << "-" << word.x_max << ',' << word.y_max << " is not in cell " << cell;
  }
  EXPECT_EQ(outside, 0) << label;
  EXPECT_EQ(static_cast<int>(seen.size()), count) << label;
}

constexpr double kA4Width = 595.2756, kA4Height = 841.8898, kMillimetre = 72.0 / 25.4;

TEST(BrevantoPrintLabels, EveryLabelOfEveryLabelPrintInItsOwnCell) {
  if (!HavePoppler()) GTEST_SKIP() << "poppler-utils is not installed";
  TempDrive scratch;
  const std::pair<const char*, std::string> streams[] = {
      {"label print, dot matrix", LabelPrintStream(PrinterKind::kNadel, 30)},
      {"label print, laser", LabelPrintStream(PrinterKind::kLaser, 30)},
      // Its form feeds after every ninth label start no new sheet.
      {"the editor's file labels", EditorFileLabelsStream(PrinterKind::kDeskjet, 30)},
      {"list print on labels", ListStream(PrinterKind::kNadel, 30, {kName, kVorname, kStrasse, kPlz, kOrt}, true)},
  };
  for (const auto& [label, stream] : streams) {
    const std::string pdf = scratch.HostPath("labels.pdf");
    const ProgramRun run = RunBrevantoPrint({"--margin", "4.5,0,4.5,0", "--labels", "3x8", "-o", pdf}, stream);
    ASSERT_EQ(run.exit_code, 0) << label << ": " << run.err;
    EXPECT_EQ(run.err, "") << label;
    EXPECT_EQ(PdfPages(pdf), 2) << label;  // 24 + 6
    const double margin = 4.5 * kMillimetre;
    ExpectEveryLabelInItsCell(PdfWords(pdf), 30, 3, 8, margin, kA4Width, kA4Height - 2 * margin, label);
  }
}

TEST(BrevantoPrintLabels, TwoThousandLabelsOnEightyFourSheets) {
  if (!HavePoppler()) GTEST_SKIP() << "poppler-utils is not installed";
  TempDrive scratch;
  const std::string pdf = scratch.HostPath("labels.pdf");
  const ProgramRun run = RunBrevantoPrint({"--margin", "4.5,0,4.5,0", "--labels", "3x8", "-o", pdf},
                                          LabelPrintStream(PrinterKind::kLaser, 2000));
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(PdfPages(pdf), 84);
  const double margin = 4.5 * kMillimetre;
  ExpectEveryLabelInItsCell(PdfWords(pdf), 2000, 3, 8, margin, kA4Width, kA4Height - 2 * margin, "2000");
}

TEST(BrevantoPrintLabels, ALineTooLongForItsCellIsCutAndCounted) {
  if (!HavePoppler()) GTEST_SKIP() << "poppler-utils is not installed";
  TempDrive scratch;
  TestMachine m;
  UseAddressFile(m, {Address({{kName, std::string(30, 'N')}, {kVorname, std::string(25, 'V')}, {kOrt, "Ort"}})});
  RunJob(m, [&] { DispatchCommand(m.platform, m.state, 3, 3); });
  const std::string pdf = scratch.HostPath("cut.pdf");
  // 3 columns of 70 mm hold 47 characters of 17.14 per inch: the name line
  // of 4 + 30 + 1 + 25 characters loses 13.
  const ProgramRun run = RunBrevantoPrint({"--labels", "3x8", "--margin", "0", "-o", pdf}, m.printer.bytes());
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_NE(run.err.find("13 Zeichen in 1 Zeile standen jenseits des rechten Randes ihres Etiketts"), std::string::npos)
      << run.err;
  const std::vector<std::string> lines = PdfLines(pdf);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], std::string(30, 'N') + " " + std::string(12, 'V'));
}

TEST(BrevantoPrintLabels, ASheetTooSmallForLabelsIsRefused) {
  TempDrive scratch;
  const ProgramRun run = RunBrevantoPrint({"--labels", "3x20", "-o", scratch.HostPath("x.pdf")}, "a\r\n");
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_NE(run.err.find("So viele Etiketten passen nicht"), std::string::npos) << run.err;
  const ProgramRun wrong = RunBrevantoPrint({"--labels", "3*8", "-o", scratch.HostPath("x.pdf")}, "a\r\n");
  EXPECT_EQ(wrong.exit_code, 2);
  EXPECT_NE(wrong.err.find("SPALTENxZEILEN"), std::string::npos) << wrong.err;
}

// Without --labels: the labels one below the other, as many whole ones to a
// sheet as fit, none split.
TEST(BrevantoPrintPages, LabelsAreNeverSplitAcrossPages) {
  if (!HavePoppler()) GTEST_SKIP() << "poppler-utils is not installed";
  TempDrive scratch;
  const std::pair<const char*, std::string> streams[] = {
      {"label print", LabelPrintStream(PrinterKind::kNadel, 2000)},
      {"the editor's file labels", EditorFileLabelsStream(PrinterKind::kLaser, 200)},
  };
  for (const auto& [label, stream] : streams) {
    const int count = std::string(label) == "label print" ? 2000 : 200;
    const std::string pdf = scratch.HostPath("pages.pdf");
    ASSERT_EQ(RunBrevantoPrint({"-o", pdf}, stream).exit_code, 0) << label;
    // A4 with 10 mm margins holds 65 lines: seven labels of nine lines.
    EXPECT_EQ(PdfPages(pdf), (count + 6) / 7) << label;
    const double margin = 10 * kMillimetre;
    ExpectEveryLabelInItsCell(PdfWords(pdf), count, 1, 7, margin, kA4Width, 7 * 9 * 12.0, label);
  }
}

// A page of the list print (up to 65 lines) is one sheet on A4 and on Letter
// alike: on Letter, where 61 lines fit, its lines stand closer.
TEST(BrevantoPrintPages, AListPageIsOneSheetOnA4AndLetter) {
  if (!HavePoppler()) GTEST_SKIP() << "poppler-utils is not installed";
  TempDrive scratch;
  struct Case {
    std::set<int> fields;
    int per_page;  // 65 / (field lines + 1)
  };
  const Case cases[] = {
      {{kName, kVorname, kPlz, kOrt}, 21},
      {{kTitel, kName, kStrasse, kPlz, kOrt}, 13},
      {{kName}, 32},
  };
  for (const auto& c : cases) {
    const std::string stream = ListStream(PrinterKind::kLaser, 100, c.fields, false);
    const int sheets = (100 + c.per_page - 1) / c.per_page;
    for (const char* paper : {"a4", "letter"}) {
      const std::string label = std::string(paper) + " " + std::to_string(c.per_page);
      const std::string pdf = scratch.HostPath("list.pdf");
      const ProgramRun run = RunBrevantoPrint({"--paper", paper, "-o", pdf}, stream);
      ASSERT_EQ(run.exit_code, 0) << label << run.err;
      EXPECT_EQ(PdfPages(pdf), sheets) << label;
      for (const PlacedWord& word : PdfWords(pdf)) {
        const int n = AddressNumber(word.text);
        if (n == 0) continue;
        EXPECT_EQ(word.page, (n - 1) / c.per_page) << label << ": " << word.text;
        EXPECT_LE(word.y_max, (std::string(paper) == "a4" ? kA4Height : 792.0) - 10 * kMillimetre + 0.5) << label;
      }
      const bool closer = std::string(paper) == "letter";
      EXPECT_EQ(run.err.find("mit 6 Zeilen je Zoll nicht auf das Blatt (Platz für 61 Zeilen)") != std::string::npos,
                closer)
          << label << ": " << run.err;
      // Said once, however many pages it concerns.
      EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), closer ? 1 : 0) << run.err;
    }
  }
}

TEST(BrevantoPrint, NoPdfOfAnEarlierJobStaysForOneThatGivesNone) {
  TempDrive scratch;
  const std::string pdf = scratch.HostPath("out.pdf");
  ASSERT_EQ(RunBrevantoPrint({"-o", pdf}, "a\r\n").exit_code, 0);
  ASSERT_TRUE(fs::exists(pdf));
  const ProgramRun empty = RunBrevantoPrint({"-o", pdf}, kPcl10 + "   \r\n\x0c");
  EXPECT_EQ(empty.exit_code, 0);
  EXPECT_NE(empty.err.find("keinen Text; es wurde nichts ausgegeben und das PDF eines früheren Auftrags entfernt"),
            std::string::npos)
      << empty.err;
  EXPECT_FALSE(fs::exists(pdf));
}

// More pages than a printer prints in a day: refused, nothing written, and
// the PDF of an earlier job removed. (It takes a few seconds: 250,001 pages
// are set before the job is known to be too large.)
TEST(BrevantoPrint, AJobOfMorePagesThanADaysPrintingIsRefused) {
  TempDrive scratch;
  const std::string pdf = scratch.HostPath("out.pdf");
  ASSERT_EQ(RunBrevantoPrint({"-o", pdf}, "a\r\n").exit_code, 0);
  std::string pages;
  for (int page = 0; page <= 250000; ++page) pages += "x\x0c";
  const ProgramRun run = RunBrevantoPrint({"-o", pdf}, pages);
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.err.find("mehr als 250000 Seiten, mehr als ein Drucker an einem Tag druckt"), std::string::npos)
      << run.err;
  EXPECT_FALSE(fs::exists(pdf));
  for (const auto& name : scratch.List()) EXPECT_EQ(name.rfind(".brevanto-print", 0), std::string::npos) << name;
}

// The title is cut to kLongestTitle bytes, never inside a character, and no
// shorter than that when the cut falls right after one.
TEST(LpTitle, IsCutAtTheLastWholeCharacter) {
  const std::string a118(118, 'a');
  struct Case {
    std::string job;
    std::string title;
  } cases[] = {
      {a118 + "\xC3\xBC"
              "bbbb",
       a118 + "\xC3\xBC"},  // "ü" ends at the cut: it stays
      {a118 + "a\xC3\xBC"
              "b",
       a118 + "a"},  // the cut falls inside "ü"
      {a118.substr(1) + "\xE2\x82\xAC"
                        "b",
       a118.substr(1) + "\xE2\x82\xAC"},  // "€" ends at the cut
      {a118 + "\xE2\x82\xAC", a118},      // the cut falls inside "€"
      {a118 + "aa", a118 + "aa"},         // just long enough
      {a118 + "aaa", a118 + "aa"},
      {"Kurz", "Kurz"},
      {"", "BREVANTO"},
  };
  for (const Case& c : cases) {
    const std::string title = LpTitle(c.job.c_str());
    EXPECT_LE(title.size(), kLongestTitle);
    EXPECT_EQ(title, c.title) << c.job.size() << " bytes";
  }
  EXPECT_EQ(LpTitle(nullptr), "BREVANTO");
}

TEST(BrevantoPrint, LpGetsTheJobsTitleAndThePaper) {
  TempDrive scratch;
  const std::string path = FakeLpDirectory(scratch);
  setenv("BREVANTO_PRINT_JOB", "Listendruck K\xc3\xb6ln.QMD\x1b[2J", 1);
  const ProgramRun run = RunBrevantoPrint({"--paper", "letter", "--lp", "-d", "Buero"}, "a\r\n", path);
  unsetenv("BREVANTO_PRINT_JOB");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(scratch.ReadFile("lp-words"), "[-t]\n[Listendruck Köln.QMD?[2J]\n[-o]\n[media=Letter]\n[-d]\n[Buero]\n");
  // The user's own title and paper win.
  ASSERT_EQ(RunBrevantoPrint({"--lp", "-t", "Mein Titel", "-o", "media=A5"}, "a\r\n", path).exit_code, 0);
  EXPECT_EQ(scratch.ReadFile("lp-words"), "[-t]\n[Mein Titel]\n[-o]\n[media=A5]\n");
}

// A signal while brevanto-print waits for the rest of the job: it ends at once
// with 128 + the signal, and leaves neither a PDF nor its work file.
TEST(BrevantoPrint, ASignalEndsTheJobWithoutLeavingFiles) {
  TempDrive scratch;
  int input[2];
  ASSERT_EQ(pipe(input), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input[0], 0);
  posix_spawn_file_actions_addclose(&actions, input[1]);
  std::string program = BREVANTO_PRINT_PROGRAM, o = "-o", pdf = scratch.HostPath("out.pdf");
  char* argv[] = {program.data(), o.data(), pdf.data(), nullptr};
  pid_t pid = -1;
  ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  close(input[0]);
  std::string page = "a line\r\n\x0c";
  for (int i = 0; i < 100; ++i) ASSERT_EQ(write(input[1], page.data(), page.size()), static_cast<ssize_t>(page.size()));
  // Once the pipe is empty it has taken the pages, its signals set up long before.
  int unread = 1;
  for (int polls = 0; polls < 2000 && ioctl(input[1], FIONREAD, &unread) == 0 && unread > 0; ++polls) usleep(5000);
  ASSERT_EQ(unread, 0) << "brevanto-print did not read its input";
  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
  close(input[1]);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM);
  EXPECT_EQ(scratch.List(), std::vector<std::string>{});
}

}  // namespace

}  // namespace brevanto
