// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Random-key ("monkey") runs of the whole program on the test machine: a
// seeded key script (monkey_keys.h) from the login on, on a small prepared
// drive, with faults injected where asked; afterwards the checks that hold
// whatever was pressed. Each run says what it found, with its script.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "support/faulty_file_system.h"
#include "support/monkey_keys.h"
#include "support/temp_drive.h"

namespace brevanto {

class TestMachine;

inline constexpr int kKeysPerRun = 300;
// How often a run starts the program again after it ended with keys left.
inline constexpr int kMaxRestarts = 8;

struct Fault {
  // The n-th operation of the kind from the start of the main loop fails once
  // (0: none).
  FaultyFileSystem::Fault kind = FaultyFileSystem::Fault::kWrite;
  int nth = 0;
  bool full_disk = false;        // 400 bytes free: no record may be written
  std::uint64_t free_bytes = 0;  // otherwise the free space reported (0: the real one)
};

struct MonkeyRun {
  std::uint32_t seed = 0;
  MonkeyStyle style;
  Fault fault;
  bool odd_files = false;  // the drive holds the odd host files as well
  std::vector<std::string> script;
  std::vector<std::string> findings;  // empty when every check held
  std::string ending;                 // how the run ended, for the message
  int restarts = 0;                   // of the program after it ended with keys left
  std::string screen;                 // at the end
  bool out_of_paper = false;
  std::string running_finding;   // the first one while the program ran
  std::size_t script_bytes = 0;  // key bytes of the script
  bool pass_begun = false;       // a pass of the main loop began and has read no key yet
};

// The seed, the faults, the findings, the script as C++ source and the screen.
std::ostream& operator<<(std::ostream& out, const MonkeyRun& run);

// The address files of the prepared drive, by their path below the drive's
// host directory ("c/ARCHIV/ALT.QMD"), with their bytes.
const std::map<std::string, std::string>& PreparedAddressFiles();

// Host files a Linux drive may hold besides the program's own, for runs with
// odd files: address files under host names that are no DOS names, the
// same through a symbolic link, a dangling link, a named pipe, a directory
// named like an address file, a file with a broken last record and a sparse
// one of 3000 records of zeros.
void PrepareOddFiles(TempDrive& drive);
// Of those, the well-formed address files by their path below the drive's host
// directory, and the malformed ones by their host file name in upper case.
const std::map<std::string, std::string>& OddAddressFiles();
const std::map<std::string, std::string>& MalformedOddFiles();

// The prepared address file that is read-only: whatever is pressed, it keeps
// its bytes as long as it has its name.
inline constexpr std::string_view kReadOnlyFile = "c/FEST.QMD";

// One run of a script on the prepared drive (and whatever prepare_more adds).
// The seed chooses the printer kind and whether the printer is out of paper or
// fails. A run that ends the program with keys left starts it again, up to
// kMaxRestarts times. Exceptions are findings, except an IoError when a fault
// was injected.
MonkeyRun RunScript(std::uint32_t seed, MonkeyStyle style, Fault fault, std::vector<std::string> script,
                    bool odd_files = false, const std::function<void(TempDrive&)>& prepare_more = {});
// The same with the seed's own script of kKeysPerRun keys.
MonkeyRun RunMonkey(std::uint32_t seed, MonkeyStyle style = {}, Fault fault = {}, bool odd_files = false);

// The password that logs in now on the run's drive (faults left out), when it
// is the test password or one a run without typed texts can set (the empty
// one, the name of a key that ends the input).
std::optional<std::string_view> WorkingPassword(TestMachine& m);

// The checks each time the program waits for a key, the first finding kept in
// run.running_finding: the menu bar of every pass shows the main screen with its
// menu and the working record is blank; the editor's counter names the
// address file's number of addresses and one of them.
void CheckWhileRunning(TestMachine& m, MonkeyRun& run);

// The checks after a run, added to run.findings: address files well formed and
// holding no character the run could not type, no work files left, the notepad
// page whole, the password still one the run can log in with, the printer's
// bytes fit for its kind and state, only backup and restore lines for the
// command interpreter, the read-only file unchanged, the cursor on the screen; without typed
// texts every address file holds the addresses of a prepared one, on a full
// disk byte for byte; no prepared file lost more addresses than were deleted.
void CheckAfterRun(TestMachine& m, MonkeyRun& run);

}  // namespace brevanto
