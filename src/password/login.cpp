#include "password/login.h"

#include "console/cp437.h"
#include "console/message_boxes.h"
#include "password/missing_password_file.h"
#include "password/password_file.h"
#include "password/password_prompt.h"
#include "shell/main_screen.h"
#include "shell/program_exit.h"

namespace {

constexpr int kAttempts = 3;
constexpr int kLoginBlanks = 31;

}  // namespace

void Login(Platform& platform, const ProgramState& state) {
  Console& console = platform.console;
  RecordFile file(platform.files, kPasswordRecordSize);
  file.Bind(state.password_file_path);
  OpenPasswordFileOrEnd(console, file);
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
    LowBeep(console);
    AlertBox(console, cp437(" Falsches Passwort ! "));
    WaitForEsc(console);
    console.RestoreScreen(0);
    RefreshHeader(console, state.working_record, state.file_name);
    if (++failed == kAttempts) {
      console.ClearScreen();
      throw ProgramExit{0};
    }
  }
}
