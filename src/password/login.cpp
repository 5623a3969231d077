#include "password/login.h"

#include <optional>
#include <string>

#include "console/cp437.h"
#include "password/missing_password_file.h"
#include "password/password_file.h"
#include "password/password_prompt.h"
#include "shell/program_exit.h"

namespace {

constexpr int kAttempts = 3;
constexpr int kLoginBlanks = 31;

}  // namespace

void Login(Platform& platform, const ProgramState& state) {
  Console& console = platform.console;
  RecordFile file(platform.files, kPasswordRecordSize);
  OpenPasswordFileOrEnd(console, file, state.password_file_path);
  const std::string prompt = cp437("Bitte Passwort eingeben: ");
  for (int failed = 0;;) {
    ShowPrompt(console, prompt, true);
    std::string typed;
    ReadHiddenEntry(console, typed);
    BlankInput(console, kLoginBlanks);
    // A record that cannot be read matches nothing.
    std::optional<PasswordRecord> record = ReadPasswordRecord(file);
    if (record && RecordMatches(*record, typed)) {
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
