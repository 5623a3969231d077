// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/dos_error_text.h"

#include <array>

#include "console/frame.h"
#include "console/message_boxes.h"
#include "text/cp437.h"

namespace brevanto {

namespace {

// Messages of codes 1 to 36, each 56 characters.
constexpr std::array<const char*, 36> kMessages = {
    " Ungültiger \"INT 21h\"-Funktionscode                     ",
    " Datei / Verzeichnis nicht gefunden                     ",
    " Pfad nicht gefunden   oder   fehlerhafte Eingabe       ",
    " Zuviele geöffnete logische Zugriffskanäle              ",
    "Zugriff verwehrt z.B. Verzeichnis nicht leer bei Löschen",
    " Ungültiger logischer Zugriffskanal (Handle)            ",
    "Memory-Kontrollblock der Speicherverwaltung ist zerstört",
    " Zu wenig freier Speicher                               ",
    " Ungültige Speicherblockadresse                         ",
    " Ungültiges Environment                                 ",
    " Ungültiges Format                                      ",
    " Ungültiger Access-Code                                 ",
    " Ungültige Daten                                        ",
    " reserviert                                             ",
    " Ungültiges Laufwerk (Drive)                            ",
    "Versuch,das Stand.-Direct. des Stand.-Laufw. zu löschen ",
    " Nicht dieselbe Device                                  ",
    " Keine weiteren Files mehr gefunden                     ",
    " Disk ist schreibgeschützt                              ",
    " Bad-Disk-Unit / unbekannte Unit                        ",
    " Laufwerk ist nicht bereit (ready)                      ",
    " Ungültiges Disk-Kommando                               ",
    " CRC-Fehler : Sektor-Prüfsummenfehler                   ",
    " Ungültige Länge einer Disk-Operation                   ",
    " Seek-Fehler                                            ",
    " Es ist keine Disk mit MS-DOS-Format                    ",
    " Sektor nicht gefunden                                  ",
    " Papierende                                             ",
    " Schreibfehler                                          ",
    " Lesefehler                                             ",
    " Genereller Fehler                                      ",
    " Sharing-Verletzung                                     ",
    " Locking-Verletzung                                     ",
    " Falsche Disk (Disk-Wechsel)                            ",
    " FCB ist nicht verfügbar/erreichbar                     ",
    " Sharing-Puffer ist übergelaufen                        ",
};
// Padded like the table's entries, so that it fills the same 56 columns of the box.
constexpr const char* kUnknown = " Unbekannter Fehler                                     ";

// The box is 59 cells wide, columns 11 to 69. Its inside runs from 12 to 68, and a 56-character
// message at column 13 ends exactly on 68, just before the right border.
constexpr int kBoxColumn = 11;
constexpr int kMessageColumn = 13;
constexpr int kMessageRow = 9;

}  // namespace

std::string DosErrorText(int code) {
  // Code 1 reads index 0 and code 36 index 35; zero and negative codes fail the first test and
  // fall through to the unknown text.
  if (code >= 1 && code <= static_cast<int>(kMessages.size())) return cp437(kMessages[code - 1]);
  return cp437(kUnknown);
}

void DosErrorBox(Console& console) {
  console.SetColours(kWhite, kRed);
  // The title part takes 14 cells, then 44 bars and the corner make 59, the same width as the two
  // rows below.
  console.WriteAt(kBoxColumn, 8, cp437("╔═ Dos-Fehler " + Repeat("═", 44) + "╗"));
  // The 57 blanks wipe whatever the screen held there, including column 12, which the message
  // itself does not cover.
  console.WriteAt(kBoxColumn, 9, cp437("║" + std::string(57, ' ') + "║"));
  console.WriteAt(kBoxColumn, 10, cp437("╚" + Repeat("═", 57) + "╝"));
}

// The order matters: DosErrorBox sets the colours the message is written in and blanks its row, so
// the message must follow it. A message longer than 56 characters would run over the right border.
void ReportDosMessage(Console& console, std::string_view message, const std::function<void()>& park_cursor) {
  LowBeep(console);
  DosErrorBox(console);
  console.WriteAt(kMessageColumn, kMessageRow, message);
  // Called after the last write, because writing moves the cursor. An empty std::function tests
  // false and is skipped, as calling it would throw.
  if (park_cursor) park_cursor();
  WaitForEsc(console);
}

void ReportDosError(Console& console, int code, const std::function<void()>& park_cursor) {
  // The temporary string from DosErrorText lives until the whole call has returned, so the
  // string_view stays valid through the wait for Esc.
  ReportDosMessage(console, DosErrorText(code), park_cursor);
}

}  // namespace brevanto
