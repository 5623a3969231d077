// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace brevanto {

struct Platform;

// "Datensicherung": asks for the floppy drive (A or B), checks that a disk is
// ready in it, clears the screen with a heading and has the command interpreter
// run "backup X:\*.qmd a: /s" for the current drive X. The end text waits for a
// key and leaves it for the main menu. Esc at the prompt ends at once; a wrong
// drive, a drive without a disk and an interpreter that cannot be started are
// reported in the red DOS error box.
void BackupToFloppy(Platform& platform);

// "Rücksicherung": the same with the source drive prompt and the command line
// "restore a: X:\*.qmd /s/p".
void RestoreFromFloppy(Platform& platform);

}  // namespace brevanto
