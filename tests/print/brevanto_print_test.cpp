// SPDX-License-Identifier: GPL-3.0-or-later
// brevanto-print as a user runs it: the printer streams of the program's list
// and label prints in, a PDF out (read back with poppler's pdftotext and
// pdfinfo), lp fed with it, and clear refusals with their exit codes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "print/pdf_writer.h"
#include "printing/print_fixture.h"
#include "shell/dispatch.h"
#include "text/cp437.h"

extern char** environ;

namespace brevanto {

namespace {

using namespace print_test;
namespace fs = std::filesystem;

struct ProgramRun {
  int exit_code = -1;
  std::string out, err;
};

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

// Runs a program with the words, standard input from the bytes, standard
// output and error caught; `path` replaces PATH when given.
ProgramRun RunProgram(const std::vector<std::string>& words, const std::string& input, const TempDrive& scratch,
                      const std::string& path = "") {
  const std::string in = scratch.HostPath(".stdin"), out = scratch.HostPath(".stdout"),
                    err = scratch.HostPath(".stderr");
  std::ofstream(in, std::ios::binary) << input;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::vector<std::string> environment;
  for (char** e = environ; *e != nullptr; ++e)
    if (path.empty() || std::string_view(*e).rfind("PATH=", 0) != 0) environment.push_back(*e);
  if (!path.empty()) environment.push_back("PATH=" + path);
  std::vector<char*> envp, argv;
  for (auto& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> copy = words;
  for (auto& w : copy) argv.push_back(w.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  ProgramRun run;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  posix_spawn_file_actions_destroy(&actions);
  run.out = ReadAll(out);
  run.err = ReadAll(err);
  return run;
}

ProgramRun RunBrevantoPrint(std::vector<std::string> arguments, const std::string& input, const TempDrive& scratch,
                            const std::string& path = "") {
  arguments.insert(arguments.begin(), BREVANTO_PRINT_PROGRAM);
  return RunProgram(arguments, input, scratch, path);
}

bool HavePoppler() { return access("/usr/bin/pdftotext", X_OK) == 0 && access("/usr/bin/pdfinfo", X_OK) == 0; }

// The lines pdftotext -layout reads from the PDF, without their leading and
// trailing blanks and without empty ones; a form feed line between pages.
std::vector<std::string> PdfLines(const std::string& pdf_path, const TempDrive& scratch) {
  const ProgramRun run = RunProgram({"/usr/bin/pdftotext", "-layout", pdf_path, "-"}, "", scratch);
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

int PdfPages(const std::string& pdf_path, const TempDrive& scratch) {
  const ProgramRun run = RunProgram({"/usr/bin/pdfinfo", pdf_path}, "", scratch);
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
      const ProgramRun run = RunBrevantoPrint({"-o", pdf}, ListPrintStream(kind, labels), scratch);
      ASSERT_EQ(run.exit_code, 0) << label << ": " << run.err;
      EXPECT_EQ(run.err, "") << label;
      const std::vector<std::string> lines = PdfLines(pdf, scratch);
      ASSERT_GE(lines.size(), 4u) << label;
      EXPECT_EQ(lines[0], "Jürgen Müller") << label;
      EXPECT_EQ(lines[1], "5000 Köln") << label;
      EXPECT_EQ(lines[2], "Vor2 Name2") << label;
      EXPECT_EQ(lines.back(), "1000 Ort40") << label;
      // A list page holds 65 / 3 = 21 addresses, then the form feed; labels
      // take nine lines each and fill the 65 lines of an A4 page: 361 lines.
      EXPECT_EQ(PdfPages(pdf, scratch), labels ? 6 : 2) << label;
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
  const ProgramRun run = RunBrevantoPrint({"-o", scratch.HostPath("all.pdf")}, stream, scratch);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  std::string seen;
  for (const auto& line : PdfLines(scratch.HostPath("all.pdf"), scratch)) seen += line;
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
  ASSERT_EQ(RunBrevantoPrint({"--paper", "letter", "--margin", "5", "-o", pdf}, stream, scratch).exit_code, 0);
  const ProgramRun info = RunProgram({"/usr/bin/pdfinfo", pdf}, "", scratch);
  EXPECT_NE(info.out.find("612 x 792 pts (letter)"), std::string::npos) << info.out;
  // 11 inches less 10 mm hold 63 lines: 361 lines make six pages.
  EXPECT_EQ(PdfPages(pdf, scratch), 6);
  ASSERT_EQ(RunBrevantoPrint({"--margin", "40,10,40,10", "-o", pdf}, stream, scratch).exit_code, 0);
  // 217 mm hold 51 lines: five whole labels to a sheet, 40 labels on eight.
  EXPECT_EQ(PdfPages(pdf, scratch), 8);
}

TEST(BrevantoPrint, HelpAndVersion) {
  TempDrive scratch;
  const ProgramRun help = RunBrevantoPrint({"--help"}, "", scratch);
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_EQ(help.out.rfind("Aufruf: brevanto-print", 0), 0u) << help.out;
  EXPECT_NE(help.out.find("--lp [lp-Optionen]"), std::string::npos);
  EXPECT_NE(help.out.find("Rückgabewerte"), std::string::npos);
  const ProgramRun version = RunBrevantoPrint({"--version"}, "", scratch);
  EXPECT_EQ(version.exit_code, 0);
  EXPECT_EQ(version.out.rfind("brevanto-print ", 0), 0u) << version.out;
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
    const ProgramRun run = RunBrevantoPrint(args, "a\r\n", scratch);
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
    const ProgramRun run = RunBrevantoPrint({"-o", output}, "a\r\n", scratch);
    EXPECT_EQ(run.exit_code, 1) << output;
    EXPECT_EQ(run.err.rfind("brevanto-print: " + output, 0), 0u) << run.err;
  }
  EXPECT_EQ(scratch.List("DIR"), std::vector<std::string>{});
}

TEST(BrevantoPrint, AnExistingFileOrLinkIsReplacedNeverWrittenThrough) {
  TempDrive scratch;
  scratch.WriteFile("VICTIM", "keep me");
  fs::create_symlink(scratch.HostPath("VICTIM"), scratch.HostPath("out.pdf"));
  ASSERT_EQ(RunBrevantoPrint({"-o", scratch.HostPath("out.pdf")}, "a\r\n", scratch).exit_code, 0);
  EXPECT_EQ(scratch.ReadFile("VICTIM"), "keep me");
  EXPECT_FALSE(fs::is_symlink(scratch.HostPath("out.pdf")));
  EXPECT_EQ(scratch.ReadFile("out.pdf").substr(0, 5), "%PDF-");
  // No work file is left behind beside it.
  for (const auto& name : scratch.List())
    EXPECT_EQ(name.rfind(".out.pdf-", 0), std::string::npos) << name;  // the work file's name
}

TEST(BrevantoPrint, AJobWithoutTextWritesNothing) {
  TempDrive scratch;
  const ProgramRun run =
      RunBrevantoPrint({"-o", scratch.HostPath("out.pdf")}, kPcl10 + kPcl10 + "   \r\n\x0c\r\n", scratch);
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
  const ProgramRun run = RunBrevantoPrint({"--lp", "-d", "Buero Etage 2", "-o", "media=A4"}, "a\r\n", scratch, path);
  ASSERT_EQ(run.exit_code, 0) << run.err;
  // The words reach lp as they were, blanks and all: no shell in between;
  // the title goes first, the paper only where the user named none.
  EXPECT_EQ(scratch.ReadFile("lp-words"), "[-t]\n[BREVANTO]\n[-d]\n[Buero Etage 2]\n[-o]\n[media=A4]\n");
  EXPECT_EQ(scratch.ReadFile("lp-input").substr(0, 5), "%PDF-");

  scratch.WriteFile("status", "3");
  const ProgramRun failed = RunBrevantoPrint({"--lp"}, "a\r\n", scratch, path);
  EXPECT_EQ(failed.exit_code, 1);
  EXPECT_NE(failed.err.find("lp meldet einen Fehler (Rückgabewert 3)"), std::string::npos) << failed.err;

  const ProgramRun missing = RunBrevantoPrint({"--lp"}, "a\r\n", scratch, scratch.HostPath("DIR-WITHOUT-LP"));
  EXPECT_EQ(missing.exit_code, 1);
  EXPECT_NE(missing.err.find("lp ist nicht installiert"), std::string::npos) << missing.err;
}

}  // namespace

}  // namespace brevanto
