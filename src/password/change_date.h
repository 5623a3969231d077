// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>
#include <string_view>

#include "platform/dos_file_system.h"
#include "platform/platform.h"

namespace brevanto {

// The two 22-character lines of the change date: "Änderung am dd.mm.yyyy" and
// "         um hh:mm Uhr ", day, month and hour below 10 with a leading blank,
// the minute with a leading "0" (CP437).
std::string ChangeDateLine(const DosDateTime& stamp);
std::string ChangeTimeLine(const DosDateTime& stamp);

// Menu "Passwort", item 2: shows when the password file was last changed (its
// time stamp) in a note box and waits until a key is waiting, without reading
// it, so that the key goes on to the menu bar. A path that does not exist gives
// the alert "Falscher Pfad" instead, a password file that is no longer there the
// alert " Passwortdatei fehlt ", each with the same wait.
void ShowChangeDate(Platform& platform, std::string_view password_file_path);

}  // namespace brevanto
