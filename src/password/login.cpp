// SPDX-License-Identifier: GPL-3.0-or-later
#include "password/login.h"

#include <optional>
#include <string>

#include "password/missing_password_file.h"
#include "password/password_file.h"
#include "password/password_prompt.h"
#include "platform/program_exit.h"
#include "text/cp437.h"

namespace brevanto {

namespace {

constexpr int kAttempts = 3;
constexpr int kLoginBlanks = 31;

}  // namespace

void Login(Platform& platform, const ProgramState& state) {
  Console& console = platform.console;
  RecordFile file(platform.files, kPasswordRecordSize);
  // Another program writing the file holds it for a moment: after Esc the
  // login tries again, on the screen it had.
  console.SaveScreen(SnapshotSlot::kLoginBusyFile);
  while (!OpenPasswordFileOrEnd(console, file, state.password_file_path))
    console.RestoreScreen(SnapshotSlot::kLoginBusyFile);
  const std::string prompt = cp437("Bitte Passwort eingeben: ");
  for (int failed = 0;;) {
    ShowPrompt(console, prompt, true);
    SecretText typed;
    ReadHiddenEntry(console, typed.text);
    BlankInput(console, kLoginBlanks);
    // A record that cannot be read matches nothing. An older file holds the
    // password itself: the copy read here is wiped as well.
    std::optional<PasswordRecord> record = ReadPasswordRecord(file);
    const bool match = record && RecordMatches(*record, typed.text);
    if (record) WipeRecord(*record);
    if (match) {
      file.Close();
      ErasePrompt(console, prompt, kLoginBlanks);
      return;
    }
    RefuseEntry(console, state, cp437(" Falsches Passwort ! "));
    if (++failed == kAttempts) {
      console.ClearScreen();
      throw ProgramExit{0};
    }
  }
}

}  // namespace brevanto
