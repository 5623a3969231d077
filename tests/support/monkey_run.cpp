// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/monkey_run.h"

#include <exception>
#include <filesystem>
#include <stdexcept>

#include <sys/stat.h>

#include "platform/io_error.h"
#include "support/address_files.h"
#include "support/test_machine.h"

namespace brevanto {

namespace {

using address_files::Address;
using address_files::FileBytes;

// The prepared drive: five address files in C:\ (one empty, one of more than
// a printed page, one read-only), one in a subdirectory and a directory of more than a screen
// page of them, the notepad page, a text file; drive A: an empty floppy.
std::map<std::string, std::string> MakePreparedAddressFiles() {
  std::map<std::string, std::string> files = {
      {"c/KUNDEN.QMD",
       FileBytes({Address({{kName, "Meier"}, {kVorname, "Anna"}, {kOrt, "Köln"}, {kPlz, "50667"}}),
                  Address({{kName, "Schmidt"}, {kVorname, "Bernd"}, {kOrt, "Bonn"}, {kTelPriv, "0228 1234"}}),
                  Address({{kTitel, "Dr."}, {kName, "Müller"}, {kFirma, "Müller & Söhne"}, {kBemerk1, "Stammkunde"}}),
                  Address({{kName, "Zander"}, {kStrasse, "Hauptstraße 1"}, {kGeboren, "01.02.1960"}}),
                  Address({{kName, "Abel"}, {kVorname, "Ute"}, {kBemerk2, "über Eck"}}),
                  Address({{kName, "Meier"}, {kVorname, "Karl"}, {kOrt, "Aachen"}})})},
      {"c/FREUNDE.QMD", FileBytes({Address({{kName, "Berg"}}), Address({{kName, "Ahorn"}, {kFax, "0221 99"}}),
                                   Address({{kName, "Ceder"}, {kBeruf, "Tischler"}})})},
      {"c/LEER.QMD", ""},
      {"c/FEST.QMD", FileBytes({Address({{kName, "Fest"}, {kVorname, "Nur"}}), Address({{kName, "Lesen"}})})},
      {"c/ARCHIV/ALT.QMD", FileBytes({Address({{kName, "Alt"}, {kVorname, "Otto"}}), Address({{kName, "Älter"}})})},
  };
  std::vector<AddressRecord> many;
  for (int k = 0; k < 70; ++k) {
    // The remainder is taken before 1000 is added, so the numbers stay between 1000 and 1999 and
    // do not arrive sorted: k = 27 gives 1999, k = 28 gives 1036. No two of the 70 are equal,
    // because 37 and 1000 share no factor.
    const std::string number = std::to_string(1000 + k * 37 % 1000);
    many.push_back(Address({{kName, "Name" + number}, {kPlz, number}, {kOrt, k % 3 ? "Köln" : "Bonn"}}));
  }
  files["c/GROSS.QMD"] = FileBytes(many);
  // Makes 24 lists, L10 to L33; two digits throughout keep the names in numeric order when they
  // are sorted as text.
  for (int k = 10; k < 34; ++k)
    files["c/VIELE/L" + std::to_string(k) + ".QMD"] = FileBytes({Address({{kName, "Liste " + std::to_string(k)}})});
  return files;
}

}  // namespace

// Built once, on the first call; the reference stays valid afterwards, and OddAddressFiles copies
// the bytes of KUNDEN.QMD from here.
const std::map<std::string, std::string>& PreparedAddressFiles() {
  static const std::map<std::string, std::string> files = MakePreparedAddressFiles();
  return files;
}

const std::map<std::string, std::string>& OddAddressFiles() {
  static const std::map<std::string, std::string> files = {
      {"c/lange-namen-kunden.qmd", FileBytes({Address({{kName, "Langer"}}), Address({{kName, "Name"}})})},
      {"c/Klein.qmd", FileBytes({Address({{kName, "Klein"}, {kOrt, "Groß"}})})},
      {"c/VERWEIS.QMD", PreparedAddressFiles().at("c/KUNDEN.QMD")},  // a link to KUNDEN.QMD
      {"c/ORDNER.QMD/INNEN.QMD", FileBytes({Address({{kName, "Innen"}})})},
  };
  return files;
}

const std::map<std::string, std::string>& MalformedOddFiles() {
  // The keys carry no c/ prefix, unlike those of the other two maps. KAPUTT.QMD is two whole
  // records followed by 100 stray bytes.
  static const std::map<std::string, std::string> files = {
      {"KAPUTT.QMD", FileBytes({Address({{kName, "Kaputt"}}), Address({{kName, "Halb"}})}) + std::string(100, 'x')},
      {"RIESIG.QMD", std::string(3000 * kAddressRecordSize, '\0')},
  };
  return files;
}

// RunScript calls this before its try block, so a failure here, such as a link name that is
// already taken, leaves RunScript as an exception instead of becoming a finding.
void PrepareOddFiles(TempDrive& drive) {
  namespace fs = std::filesystem;
  drive.MakeDir("ORDNER.QMD");
  // The link's entry is skipped because its bytes come from KUNDEN.QMD through the link made
  // below; substr(2) turns c/Klein.qmd into Klein.qmd.
  for (const auto& [path, bytes] : OddAddressFiles())
    if (path != "c/VERWEIS.QMD") drive.WriteFile(path.substr(2), bytes);
  // The target is relative, so it resolves in the link's own directory, wherever the host keeps
  // the drive.
  fs::create_symlink("KUNDEN.QMD", drive.HostPath("VERWEIS.QMD"));
  fs::create_symlink("nirgends.qmd", drive.HostPath("WEG.QMD"));
  if (mkfifo(drive.HostPath("ROHR.QMD").c_str(), 0600) != 0) throw std::runtime_error("no named pipe");
  drive.WriteFile("KAPUTT.QMD", MalformedOddFiles().at("KAPUTT.QMD"));
  drive.WriteFile("RIESIG.QMD", "");
  // Growing the empty file makes it read as zeros without writing them; taking the length from
  // MalformedOddFiles keeps the file equal to the bytes listed there.
  fs::resize_file(drive.HostPath("RIESIG.QMD"), MalformedOddFiles().at("RIESIG.QMD").size());
}

namespace {

void PrepareDrive(TempDrive& drive) {
  drive.MakeDir("ARCHIV");
  drive.MakeDir("VIELE");
  for (const auto& [path, bytes] : PreparedAddressFiles()) drive.WriteFile(path.substr(2), bytes);
  std::string page;
  // Each line is one byte of value 50 followed by 50 characters, so the page has 20 * 51 = 1020
  // bytes; the first two lines are filled with x, the others are blank.
  for (int line = 0; line < 20; ++line) page += static_cast<char>(50) + std::string(50, line < 2 ? 'x' : ' ');
  drive.WriteFile("NOTIZ.BLK", page);
  drive.WriteFile("BRIEF.TXT", "Sehr geehrte Damen und Herren,\r\n");
  // Write permission goes last, since the loop above has to write this file first.
  std::filesystem::permissions(drive.HostPath(kReadOnlyFile.substr(2)), std::filesystem::perms::owner_read |
                                                                            std::filesystem::perms::group_read |
                                                                            std::filesystem::perms::others_read);
}

const char* KindName(FaultyFileSystem::Fault kind) {
  switch (kind) {
    case FaultyFileSystem::Fault::kWrite: return "write";
    case FaultyFileSystem::Fault::kRead: return "read";
    case FaultyFileSystem::Fault::kSeek: return "seek";
    case FaultyFileSystem::Fault::kSync: return "flush";
    case FaultyFileSystem::Fault::kClose: return "close";
  }
  return "?";
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const MonkeyRun& run) {
  out << "seed " << run.seed << (run.style.keep_texts ? ", texts kept" : "");
  if (run.fault.nth) out << ", " << KindName(run.fault.kind) << " " << run.fault.nth << " fails";
  if (run.fault.full_disk) out << ", disk full";
  if (run.fault.free_bytes) out << ", " << run.fault.free_bytes << " bytes free";
  if (run.odd_files) out << ", odd host files";
  out << ", " << run.ending << ", restarted " << run.restarts << " times\nfindings:\n";
  for (const auto& finding : run.findings) out << "  " << finding << "\n";
  out << "script (" << run.script.size() << " keys):\n" << ScriptSource(run.script) << "\n";
  return out << "screen at the end:\n" << run.screen;
}

MonkeyRun RunScript(std::uint32_t seed, MonkeyStyle style, Fault fault, std::vector<std::string> script, bool odd_files,
                    const std::function<void(TempDrive&)>& prepare_more) {
  MonkeyRun run;
  run.seed = seed;
  run.style = style;
  run.fault = fault;
  run.script = std::move(script);
  run.odd_files = odd_files;
  TestMachine m("a");
  PrepareDrive(m.drive);
  if (odd_files) PrepareOddFiles(m.drive);
  if (prepare_more) prepare_more(m.drive);
  PressScript(m.keys, run.script);
  // Counted before the start, while the whole script is still unread and no login keys have been
  // put in front.
  run.script_bytes = m.keys.Remaining();
  m.keys.CheckBeforeEachRead([&] { CheckWhileRunning(m, run); });
  m.before_each_pass = [&] { run.pass_begun = true; };
  if (fault.nth) m.files.FailNth(fault.kind, fault.nth);
  // A full disk takes precedence: free_bytes is ignored when both are set.
  if (fault.full_disk) m.files.SetFreeSpace(400);
  else if (fault.free_bytes) m.files.SetFreeSpace(fault.free_bytes);
  // The printer kind and the printer's state vary with the seed.
  static const char* const kPrinterArguments[] = {"", "/L", "/D"};
  const std::string argument = kPrinterArguments[seed % 3];
  // The divisors share no factor, so the printer's conditions combine freely over the seeds. Seed
  // 10 runs with /L and out of paper; seed 5 runs with /D and has its 6th write fail; seed 38 has
  // /D, no paper and a failure at the 13th write.
  run.out_of_paper = seed % 7 == 3;
  if (run.out_of_paper) m.printer.SetStatus(kPrinterOutOfPaper | kPrinterNotBusy);
  if (seed % 11 == 5) m.printer.FailWrite(1 + static_cast<int>(seed % 13));
  try {
    const std::vector<std::string> arguments =
        argument.empty() ? std::vector<std::string>{} : std::vector<std::string>{argument};
    RunOutcome outcome = m.Start(arguments);
    // A run that ended the program starts it again, from the start directory,
    // with the keys that are left, as a user would.
    for (int restart = 0; outcome.exited && !m.keys.Empty() && restart < kMaxRestarts; ++restart) {
      // The script may have changed the password, so the one that works now is looked up before
      // each restart; if none is found, the run ends here with its remaining keys unread.
      const std::optional<std::string_view> password = WorkingPassword(m);
      if (!password) break;
      m.files.ChangeDirectory("C:\\");
      m.console.ResetAttribute();  // a new program starts in the terminal's colours
      // Goes ahead of the keys that are left, so the login does not use up any of the script.
      m.keys.PressFirst({*password, "Return"});
      outcome = m.StartAtLogin(arguments, "C:\\");
      ++run.restarts;
    }
    run.ending = outcome.exited ? "the program ended" : "waiting for a key";
  } catch (const IoError& error) {
    run.ending = "I/O error: " + IoErrorReport(error);
    // Only a failing n-th operation excuses an I/O error; on a full disk or with limited free
    // space it is still a finding.
    if (!fault.nth) run.findings.push_back(run.ending);
  } catch (const std::exception& error) {
    run.ending = std::string("exception: ") + error.what();
    run.findings.push_back(run.ending);
  }
  // Reached after a caught exception as well, so the checks run however the program ended, and
  // without the limit on free space that the fault had set.
  m.files.SetFreeSpace(std::nullopt);
  CheckAfterRun(m, run);
  run.screen = m.Screen();
  return run;
}

MonkeyRun RunMonkey(std::uint32_t seed, MonkeyStyle style, Fault fault, bool odd_files) {
  // The seed serves twice, for the script and for the printer's setup in RunScript. Replaying a
  // printed script through RunScript therefore needs the same seed, or the printer may behave
  // differently.
  return RunScript(seed, style, fault, MonkeyKeys(seed, style).Script(kKeysPerRun), odd_files);
}

}  // namespace brevanto
