// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string_view>

namespace brevanto {

// The messages that several commands show, each kept here once (UTF-8; the
// callers turn them into CP437 with cp437()).
namespace message {
// No address file is open, or the open one cannot be read.
inline constexpr std::string_view kNoFileChosen = " Keine Datei gewählt ";
// The open address file cannot be read.
inline constexpr std::string_view kFileError = "   Dateifehler !!    ";
// Shown while a longer job runs.
inline constexpr std::string_view kPleaseWait = "  Bitte warten ...   ";
// The question before the program ends from inside a command.
inline constexpr std::string_view kEndProgram = "  Programm beenden ? ";
// The address file is full (appending) or too long (sorting).
inline constexpr std::string_view kOver2000Addresses = " über 2000 Adressen !";
// A floppy drive that does not answer, in the red DOS error box.
inline constexpr std::string_view kNoDisk = "  Keine Diskette im Laufwerk / Laufwerk nicht bereit !  ";
}  // namespace message

}  // namespace brevanto
