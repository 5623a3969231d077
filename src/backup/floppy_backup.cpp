// SPDX-License-Identifier: GPL-3.0-or-later
#include "backup/floppy_backup.h"

#include <cstdint>
#include <string>

#include "backup/drive_dialog.h"
#include "console/console.h"
#include "console/dos_error_text.h"
#include "console/key_names.h"
#include "console/key_wait.h"
#include "console/message_boxes.h"
#include "console/messages.h"
#include "platform/command_runner.h"
#include "platform/dos_file_system.h"
#include "platform/platform.h"
#include "text/cp437.h"

namespace brevanto {

namespace {

// What tells the backup and the restore apart.
struct FloppyJob {
  const char* info_text;
  const char* plain_text;
  void (*dialog)(Console&);
  // The heading after the screen is cleared, and the command line, from the
  // current drive ("C:"), the letter as typed and its upper-case form.
  std::string (*heading)(const std::string& drive, char upper);
  std::string (*command)(const std::string& drive, char letter);
  const char* end_text;
};

const FloppyJob kBackup = {
    "  Backup             ",
    "   Datensicherung    ",
    TargetDriveDialog,
    [](const std::string& drive, char upper) {
      return "  ******      Datensicherung  von Laufwerk " + drive + " nach Laufwerk " + upper + ":     ******";
    },
    [](const std::string& drive, char letter) { return "backup " + drive + "\\*.qmd " + letter + ": /s"; },
    "  Datensicherung beendet. Bitte Taste drücken !",
};

const FloppyJob kRestore = {
    "  Daten-             ",
    "   Rücksicherung !!  ",
    SourceDriveDialog,
    [](const std::string& drive, char upper) {
      return cp437("  ******      Datenrücksicherung  von Laufwerk ") + upper + ":" + " nach Laufwerk " + drive +
             "     ******";
    },
    [](const std::string& drive, char letter) {
      return "restore " + std::string(1, letter) + ": " + drive + "\\*.qmd /s/p";
    },
    "  Datenrücksicherung beendet. Bitte Taste drücken !",
};

// The drive prompt: "A" stands at column 73 of row 8 with the cursor on it, one
// key is read and shown there. Return means drive A and leaves the "A" standing.
// An extended key is read whole and then refused like any other wrong letter.
char ReadDriveLetter(Console& console) {
  console.SetColours(kWhite, kGreen);
  console.WriteAt(73, 8, "A");
  console.GotoCell(73, 8);
  std::uint8_t key = console.NextKeyByte();
  if (key == kExtendedKey) console.NextKeyByte();
  if (key != kReturnByte) console.WriteAt(73, 8, std::string(1, static_cast<char>(key)));
  return key == kReturnByte ? 'a' : static_cast<char>(key);
}

void RunFloppyJob(Platform& platform, const FloppyJob& job) {
  Console& console = platform.console;
  InfoBox(console, cp437(job.info_text));
  PlainBox(console, cp437(job.plain_text));
  job.dialog(console);
  char letter = ReadDriveLetter(console);
  if (letter == static_cast<char>(kEscByte)) return;

  // The drive of the current directory: its first two characters, "C:".
  std::string drive = platform.files.CurrentDirectory().substr(0, 2);
  char upper = static_cast<char>(letter & ~0x20);
  if (upper != 'A' && upper != 'B') {
    ReportDosMessage(console, cp437(" Falsches Laufwerk ! Nur Laufwerk A oder B zugelassen ! "));
    return;
  }
  std::uint64_t capacity = 0;
  if (platform.files.DriveCapacity(upper == 'A' ? 1 : 2, capacity) != 0) {
    ReportDosMessage(console, cp437(message::kNoDisk));
    return;
  }

  console.SetColours(kYellow, kBlack);
  console.ClearScreen();
  console.WriteText(job.heading(drive, upper));
  console.NewLine();
  console.NewLine();
  if (int code = platform.commands.Run(console, job.command(drive, letter)); code != 0) {
    ReportDosError(console, code);
    return;
  }
  LowBeep(console);
  console.NewLine();
  console.WriteText(cp437(job.end_text));
  console.NewLine();
  WaitForKeyPress(console);
}

}  // namespace

void BackupToFloppy(Platform& platform) { RunFloppyJob(platform, kBackup); }

void RestoreFromFloppy(Platform& platform) { RunFloppyJob(platform, kRestore); }

}  // namespace brevanto
