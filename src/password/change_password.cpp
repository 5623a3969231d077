// SPDX-License-Identifier: GPL-3.0-or-later
#include "password/change_password.h"

#include "console/dos_error_text.h"
#include "console/message_boxes.h"
#include "password/missing_password_file.h"
#include "password/password_file.h"
#include "password/password_prompt.h"
#include "platform/dos_error.h"
#include "text/cp437.h"

namespace brevanto {

namespace {

constexpr int kChangeBlanks = 11;

}  // namespace

void ChangePassword(Platform& platform, const ProgramState& state) {
  Console& console = platform.console;
  {
    // Only opened to see that it is there; it is written anew at the end.
    RecordFile file(platform.files, kPasswordRecordSize);
    // The enclosing braces end this file object's life before the prompts and the later rewrite of
    // the same path.
    if (!OpenPasswordFileOrEnd(console, file, state.password_file_path)) return;
  }
  InfoBox(console, cp437("   Passwort ändern   "));
  const std::string check_prompt = cp437("Kontrolleingabe Passwort:");
  for (;;) {
    ShowPrompt(console, cp437("Neues Passwort eingeben: "), true);
    // Both entries are declared inside the loop, so after a mismatch each starts empty and both
    // must be typed again.
    SecretText first;
    if (ReadHiddenEntry(console, first.text) == KeyName::kEsc) return;
    BlankInput(console, kChangeBlanks);
    ShowPrompt(console, check_prompt, false);
    SecretText second;
    if (ReadHiddenEntry(console, second.text) == KeyName::kEsc) return;
    ErasePrompt(console, check_prompt, kChangeBlanks);
    if (first.text == second.text) {
      int code = WritePasswordFile(platform.files, state.password_file_path, first.text, state.password_cost);
      // The old password still holds: the user must know that.
      if (code != dos::kOk) ReportDosError(console, code);
      // Leaves after a failed write too; the entries are not asked for again.
      return;
    }
    RefuseEntry(console, state, cp437(" Passworte ungleich !"));
  }
}

}  // namespace brevanto
