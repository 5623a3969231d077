// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>
#include <regex>

#include "console/console.h"
#include "console/frame.h"
#include "export/dbase_export.h"
#include "export/textmaker_export.h"
#include "export/textomat_export.h"
#include "notepad/notepad_page.h"
#include "password/login.h"
#include "password/password_file.h"
#include "screens/main_screen.h"
#include "shell/menu_bar.h"
#include "support/address_files.h"
#include "support/drive_checks.h"
#include "support/monkey_run.h"
#include "support/test_machine.h"
#include "text/cp437.h"

namespace brevanto {

namespace {

// Whether a login at start-up with this password gets past the prompt: Login on
// a console of its own on the drive as the run left it, faults left out.
bool LogsIn(TestMachine& run, std::string_view password) {
  TestMachine fresh;
  Platform platform{fresh.console, fresh.clock, run.drive.fs(), fresh.printer, fresh.commands};
  fresh.keys.Press({password, "Return"});
  const RunOutcome outcome = fresh.Run([&] { Login(platform, run.state); });
  return !outcome.exited && !outcome.waiting_for_key;
}

// The digest form the password change writes: the marker, the digest text, a
// NUL and zeros up to the end of the one record.
bool IsDigestRecord(const std::string& bytes) {
  if (bytes.size() != kPasswordRecordSize || static_cast<std::uint8_t>(bytes[0]) != kDigestMarker) return false;
  const std::size_t end = bytes.find('\0');
  return end != std::string::npos && end > 1 && bytes.find_first_not_of('\0', end) == std::string::npos;
}

// The passwords a run without typed texts can set; the test password first.
constexpr std::string_view kKeyOnlyPasswords[] = {TestMachine::kPassword, "", "UP", "DOWN", "F1", "PGUP", "PGDOWN"};

}  // namespace

std::optional<std::string_view> WorkingPassword(TestMachine& m) {
  if (!m.drive.Exists("BREVANTO.CFG")) return std::nullopt;
  for (std::string_view password : kKeyOnlyPasswords)
    if (LogsIn(m, password)) return password;
  return std::nullopt;
}

namespace {

// The test password still logs in, or a password change of the run set one of
// the texts it can type without characters: the empty one, or the name of a
// key that ends the input. A run that types texts may have set any password:
// then the file must at least hold a well-formed digest.
bool PasswordHolds(TestMachine& m, const MonkeyRun& run) {
  if (WorkingPassword(m)) return true;
  const std::string bytes = m.drive.ReadFile("BREVANTO.CFG");
  return !run.style.keep_texts && IsDigestRecord(bytes);
}

// Every character a text of the script or a prepared file holds: no other
// may turn up in an address or on the notepad page (a scan code left unread
// by one reader and typed by the next would be one).
std::string KnownCharacters(const MonkeyRun& run) {
  const std::vector<std::string>& script = run.script;
  std::string known = " ";
  auto add_addresses = [&](const std::map<std::string, std::string>& files) {
    for (const auto& [path, bytes] : files)
      for (const auto& record : address_files::RecordsOf(bytes))
        for (int field = 1; field <= kFieldCount; ++field) known += FullField(record, field);
  };
  add_addresses(PreparedAddressFiles());
  if (run.odd_files) add_addresses(OddAddressFiles());
  known += "x";  // the prepared notepad page
  for (const std::string& key : script) {
    const std::vector<std::uint8_t> bytes = TokenBytes(key);
    if (!bytes.empty() && bytes[0] != 0) known.append(bytes.begin(), bytes.end());
  }
  return known;
}

std::vector<std::string> StrayCharacters(const TempDrive& drive, const std::vector<FoundFile>& files,
                                         const std::string& known) {
  std::vector<std::string> findings;
  auto check = [&](const std::string& where, const std::string& text) {
    for (char c : text)
      if (known.find(c) == std::string::npos) {
        findings.push_back(where + " holds the character " + std::to_string(static_cast<unsigned char>(c)) + " \"" +
                           Utf8FromCp437(text) + "\"");
        return;
      }
  };
  for (const auto& file : files) {
    const auto records = address_files::RecordsOf(file.bytes);
    for (std::size_t k = 0; k < records.size(); ++k)
      for (int field = 1; field <= kFieldCount; ++field)
        check(file.path + " record " + std::to_string(k) + " field " + std::to_string(field),
              FullField(records[k], field));
  }
  if (drive.Exists("NOTIZ.BLK")) {
    const NotepadPage page = DecodeNotepadPage(drive.ReadFile("NOTIZ.BLK"));
    for (int line = 0; line < kNotepadLines; ++line)
      check("NOTIZ.BLK line " + std::to_string(line + 1), page.lines[line]);
  }
  return findings;
}

// The printer got the control bytes of its kind only; one out of paper got
// nothing but the readiness line of a PCL printer.
std::vector<std::string> PrinterFaults(const TestMachine& m, bool out_of_paper) {
  const bool needle = m.state.printer_kind == PrinterKind::kNadel;
  const std::string& bytes = m.printer.bytes();
  if (out_of_paper) {
    const std::string readiness =
        "\x1b"
        "E"
        "\x1b"
        "(s10H\r\n";
    for (std::size_t at = 0; at < bytes.size(); at += readiness.size())
      if (needle || bytes.compare(at, readiness.size(), readiness) != 0)
        return {"a printer out of paper got " + std::to_string(bytes.size()) + " bytes"};
    return {};
  }
  const std::string controls = needle ? "\r\n\f\x0f\x12" : "\r\n\f\x1b";
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    const char c = bytes[at];
    if (static_cast<unsigned char>(c) < 32 && controls.find(c) == std::string::npos)
      return {"the printer got byte " + std::to_string(static_cast<unsigned char>(c)) + " at " + std::to_string(at)};
  }
  return {};
}

// The addresses of an export file: its records or lines (the header left
// out), sorted; nullopt when its structure does not hold together.
std::optional<std::vector<std::string>> ExportedAddresses(const std::string& extension, const std::string& bytes) {
  std::vector<std::string> parts;
  std::size_t first = 0, size = 0;
  if (extension == ".dbf") {
    if (bytes.size() < kDbaseHeaderSize) return std::nullopt;
    const std::uint32_t count = static_cast<std::uint8_t>(bytes[4]) | static_cast<std::uint8_t>(bytes[5]) << 8 |
                                static_cast<std::uint8_t>(bytes[6]) << 16 |
                                static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[7])) << 24;
    if (bytes.size() != kDbaseHeaderSize + count * kDbaseRecordSize) return std::nullopt;
    first = kDbaseHeaderSize;
    size = kDbaseRecordSize;
  } else if (extension == ".dat") {
    if (bytes.size() < 1 + kTextomatBlockSize || (bytes.size() - 1) % kTextomatBlockSize != 0) return std::nullopt;
    const std::int64_t count = static_cast<std::int64_t>((bytes.size() - 1) / kTextomatBlockSize) - 1;
    if (bytes.compare(0, 1 + kTextomatBlockSize, TextomatHead(count)) != 0) return std::nullopt;
    first = 1 + kTextomatBlockSize;
    size = kTextomatBlockSize;
  }
  if (size == 0) {  // TextMaker: lines ended by CR LF
    for (std::size_t at = 0; at < bytes.size();) {
      const std::size_t end = bytes.find("\r\n", at);
      if (end == std::string::npos) return std::nullopt;
      parts.push_back(bytes.substr(at, end + 2 - at));
      at = end + 2;
    }
  } else {
    for (std::size_t at = first; at < bytes.size(); at += size) parts.push_back(bytes.substr(at, size));
  }
  std::sort(parts.begin(), parts.end());
  return parts;
}

// Every export on the drive holds together; without typed texts it holds the
// addresses of one of the address files the run began with (blank ones aside).
std::vector<std::string> ExportFaults(const TempDrive& drive, const MonkeyRun& run,
                                      const std::vector<std::string>& originals) {
  std::vector<std::string> findings;
  for (const std::string extension : {".dbf", ".dat", ".tm"}) {
    auto exported = [&](const AddressRecord& record) {
      if (extension == ".dbf") return DbaseRecord(record);
      if (extension == ".dat") return TextomatBlock(record);
      return TextMakerLine(record);
    };
    const std::string blank = exported(MakeBlankRecord());
    for (const auto& found : FilesWithExtension(drive, "a", extension)) {
      if (std::filesystem::path(found.path).filename() == "SORT.DAT") continue;
      const auto parts = ExportedAddresses(extension, found.bytes);
      if (!parts) {
        findings.push_back(found.path + ": no whole export");
        continue;
      }
      if (!run.style.keep_texts) continue;
      std::vector<std::string> addresses;
      for (const auto& part : *parts)
        if (part != blank) addresses.push_back(part);
      bool known = false;
      for (const std::string& original : originals) {
        std::vector<std::string> expected;
        for (const auto& record : address_files::RecordsOf(original))
          if (record.bytes != MakeBlankRecord().bytes) expected.push_back(exported(record));
        std::sort(expected.begin(), expected.end());
        known = known || expected == addresses;
      }
      if (!known) findings.push_back(found.path + ": the export holds addresses no address file had");
    }
  }
  return findings;
}

// The command interpreter got only the backup and restore of all address
// files between the current drive and floppy drive A or B.
std::vector<std::string> CommandLineFaults(const TestMachine& m) {
  static const std::regex kLine(R"((backup [A-Z]:\\\*\.qmd [aAbB]: /s)|(restore [aAbB]: [A-Z]:\\\*\.qmd /s/p))");
  for (const std::string& line : m.commands.command_lines())
    if (!std::regex_match(line, kLine)) return {"the command interpreter got \"" + line + "\""};
  return {};
}

// The screen between two commands: the main screen of start-up restored, with
// the state's file name and working record, and the menu of the state's number
// open on its first item.
ScreenCells MenuScreen(const ProgramState& state) {
  FakeClock clock;
  ScriptedKeys keys{clock};
  HeadlessDisplay display;
  RecordingSound sound{clock};
  Console console{display, keys, clock, sound};
  console.SetBackground(kBlue);
  console.ClearScreen();
  DrawMainScreen(console, MakeBlankRecord(), "");
  console.RestoreScreen(SnapshotSlot{0});
  RefreshHeader(console, state.working_record, state.file_name);
  try {
    MenuBar(console, state.menu_number);
  } catch (const KeysExhausted&) {}
  return console.Cells();
}

// The first key a pass of the main loop reads is the menu bar's: the screen
// is then the main screen with the menu open on its first item, and the
// working record is blank. Empty when all is well.
std::string MenuScreenFault(const TestMachine& m) {
  const ScreenCells expected = MenuScreen(m.state);
  const ScreenCells& shown = m.console.Cells();
  for (int row = 1; row <= 25; ++row)
    for (int column = 1; column <= 80; ++column) {
      const int at = CellOffset(column, row);
      if (shown[at] != expected[at] || shown[at + 1] != expected[at + 1])
        return "the main menu shows \"" + m.Text(column, row, 1) + "\" in attribute " + std::to_string(shown[at + 1]) +
               " at " + std::to_string(column) + "," + std::to_string(row) + " where the main screen has \"" +
               Utf8FromCp437(std::string(1, static_cast<char>(expected[at]))) + "\" in attribute " +
               std::to_string(expected[at + 1]);
    }
  if (m.state.working_record.bytes != MakeBlankRecord().bytes)
    return "the main menu waits with an address in the working record";
  return {};
}

}  // namespace

void CheckWhileRunning(TestMachine& m, MonkeyRun& run) {
  if (!run.running_finding.empty()) return;
  const bool menu_bar = run.pass_begun;
  run.pass_begun = false;
  if (std::string fault = menu_bar ? MenuScreenFault(m) : ""; !fault.empty()) {
    run.running_finding = fault + ", after key " + std::to_string(run.script_bytes - m.keys.Remaining()) + " (bytes)";
    return;
  }
  // The editor's counter, when it shows: " Datensatz :   n von   m".
  const std::string counter = m.Text(54, 23, 24);
  if (counter.rfind(" Datensatz :", 0) != 0 || counter.compare(16, 4, " von") != 0) return;
  if (m.console.AttributeAt(54, 23) != (kGreen << 4 | kYellow)) return;
  const int shown = std::stoi(counter.substr(12, 4)), count = std::stoi(counter.substr(20, 4));
  std::string host;
  if (m.drive.fs().HostPath(m.state.address_file.Path(), host) != 0) return;
  std::error_code error;
  const auto size = std::filesystem::file_size(host, error);
  if (error) return;
  const auto records = static_cast<int>(size / kAddressRecordSize);
  if (count != records || shown < (count > 0 ? 1 : 0) || shown > count)
    run.running_finding = "the editor shows address " + std::to_string(shown) + " of " + std::to_string(count) +
                          " of " + m.state.address_file.Path() + ", which has " + std::to_string(records) +
                          ", after key " + std::to_string(run.script_bytes - m.keys.Remaining()) + " (bytes)";
}

void CheckAfterRun(TestMachine& m, MonkeyRun& run) {
  auto add = [&](const std::vector<std::string>& more) {
    run.findings.insert(run.findings.end(), more.begin(), more.end());
  };
  if (!run.running_finding.empty()) run.findings.push_back(run.running_finding);
  // The malformed odd files, under their names or as copies, are no files the
  // program wrote: they are left out of the checks of well-formed files.
  std::vector<FoundFile> address_files;
  for (auto& found : AddressFilesOn(m.drive, "a")) {
    bool malformed = false;
    if (run.odd_files) {
      const std::string name = std::filesystem::path(found.path).filename().string();
      std::string upper = name;
      for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      for (const auto& [odd, bytes] : MalformedOddFiles())
        malformed = malformed || upper == odd || found.bytes == bytes;
    }
    if (!malformed) address_files.push_back(std::move(found));
  }
  add(MalformedAddressFiles(address_files));
  add(LeftOverWorkFiles(m.drive, "a"));
  const std::string known = KnownCharacters(run);
  add(StrayCharacters(m.drive, address_files, known));
  add(PrinterFaults(m, run.out_of_paper));
  add(CommandLineFaults(m));
  if (m.drive.Exists("NOTIZ.BLK")) {
    const std::size_t size = m.drive.ReadFile("NOTIZ.BLK").size();
    if (size != 1020) run.findings.push_back("NOTIZ.BLK has " + std::to_string(size) + " bytes");
  }
  if (m.drive.Exists("BREVANTO.CFG") && !PasswordHolds(m, run))
    run.findings.push_back("the password file lost its password");
  const int column = m.console.CursorColumn(), row = m.console.CursorRow();
  if (column < 1 || column > 80 || row < 1 || row > 25)
    run.findings.push_back("cursor at " + std::to_string(column) + "," + std::to_string(row));

  // Without typed texts, every address file holds the addresses of one prepared
  // file (or none); on a full disk it is that file byte for byte.
  std::vector<std::string> originals;
  for (const auto& [path, bytes] : PreparedAddressFiles()) originals.push_back(bytes);
  if (run.odd_files)
    for (const auto& [path, bytes] : OddAddressFiles()) originals.push_back(bytes);
  add(ExportFaults(m.drive, run, originals));
  if (run.style.keep_texts || run.fault.full_disk) {
    for (const auto& found : address_files) {
      bool known = found.bytes.empty();
      for (const std::string& bytes : originals)
        known = known || (run.fault.full_disk ? found.bytes == bytes : AddressesOf(found.bytes) == AddressesOf(bytes));
      if (!known) run.findings.push_back(found.path + ": addresses lost or changed");
    }
  }
  for (const auto& found : address_files)
    if (found.path == kReadOnlyFile && found.bytes != PreparedAddressFiles().at(std::string(kReadOnlyFile)))
      run.findings.push_back(found.path + ": a read-only file was changed");
  // A prepared file still in its place lost no more addresses than were deleted.
  const auto deletes = std::count(run.script.begin(), run.script.end(), "Alt+L");
  for (const auto& [path, bytes] : PreparedAddressFiles()) {
    auto found =
        std::find_if(address_files.begin(), address_files.end(), [&](const auto& f) { return f.path == path; });
    if (found == address_files.end()) continue;
    const auto before = static_cast<long>(bytes.size() / kAddressRecordSize);
    const auto after = static_cast<long>(found->bytes.size() / kAddressRecordSize);
    if (after < before - deletes)
      run.findings.push_back(path + ": " + std::to_string(before) + " addresses became " + std::to_string(after));
  }
}

}  // namespace brevanto
