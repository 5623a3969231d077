// SPDX-License-Identifier: GPL-3.0-or-later
#include "convert/convert_usage.h"

#include "platform/program_options.h"

namespace brevanto {

// Supplies the fixed German texts that brevanto-convert shows for its help and its version. The
// help is one string literal returned whole, while the version line comes from the platform's
// VersionText, which is given the program's name. Neither function takes an argument or depends on
// the other, so they can be called in any order.
std::string ConvertHelpText() {
  // The adjacent literals are joined into one string at compile time, so each line needs its own
  // \n; without it, two lines of the help would run together. The formats, defaults, the limit of
  // 2000 addresses and the exit codes 0 to 3 are plain text here, not derived from constants, so a
  // change to any of them has to be made in this text too.
  return "Aufruf: brevanto-convert export DATEI.QMD [--to FORMAT] [-o ZIEL]\n"
         "  oder: brevanto-convert import QUELLE DATEI.QMD [--from FORMAT] [--replace]\n"
         "Tauscht die Adressen einer BREVANTO-Adressdatei mit heutigen Adressbüchern aus:\n"
         "vCard für Telefone und Mailprogramme, CSV für Google, Outlook und Thunderbird.\n"
         "\n"
         "Ausfuhr (export):\n"
         "  --to FORMAT      vcard3 (vorgegeben), vcard4, google, outlook,\n"
         "                   dbase, textomat oder textmaker (wie Daten-Export, F7)\n"
         "  -o ZIEL          schreibt nach ZIEL statt auf die Standardausgabe; ZIEL\n"
         "                   wird erst ersetzt, wenn es ganz geschrieben ist\n"
         "\n"
         "Einfuhr (import):\n"
         "  QUELLE           vCard- oder CSV-Datei, \"-\" für die Standardeingabe\n"
         "  --from FORMAT    auto (vorgegeben: am Inhalt erkannt), vcard, google,\n"
         "                   outlook oder thunderbird\n"
         "  --replace        beginnt DATEI.QMD neu, statt die Adressen anzuhängen\n"
         "  Eine fehlende DATEI.QMD wird angelegt; sie hält höchstens 2000 Adressen.\n"
         "\n"
         "  -h, --help       zeigt diese Hilfe\n"
         "  --version        zeigt die Version\n"
         "\n"
         "Was nicht in sein Feld passt, wird gekürzt; Zeichen ohne Form in Codepage 437\n"
         "werden durch \"?\" ersetzt; was kein eigenes Feld hat (E-Mail, Handy, weitere\n"
         "Anschriften), kommt in eine freie Bemerkungszeile. Alles, was dabei verloren\n"
         "geht, steht mit Adressnummer, Feld und altem Wert auf der Standardfehlerausgabe.\n"
         "\n"
         "Rückgabewerte:\n"
         "  0  erledigt\n"
         "  1  erledigt, aber mit Kürzungen, ersetzten Zeichen oder nicht übernommenen Angaben\n"
         "  2  fehlerhafte Eingabe oder fehlerhafter Aufruf (mit Zeilennummer)\n"
         "  3  das Ziel konnte nicht geschrieben werden (es bleibt, wie es war)\n"
         "\n"
         "Beispiele:\n"
         "  brevanto-convert export PRIVAT.QMD -o privat.vcf\n"
         "  brevanto-convert export PRIVAT.QMD --to google -o google.csv\n"
         "  brevanto-convert import contacts.csv PRIVAT.QMD\n";
}

// The name is the same one the usage lines of the help show, so a renamed program has to be
// changed in both places.
std::string ConvertVersionText() { return VersionText("brevanto-convert"); }

}  // namespace brevanto
