#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes src/help/help_texts.cpp from the help pages below: every page 15 lines
of exactly 40 characters, the footers placed as the help window expects them.
Run it after changing a page: python3 tools/make_help_texts.py
(python3 tools/make_help_texts.py OUT writes OUT instead, for the test that the
checked-in file is what the pages give.)"""
import os
import sys

W, H = 40, 15

def footer(n, column):
    return (" " * (column - 1) + "- %d -" % n).ljust(W)

def page(lines, number=None, footer_column=16, last=None):
    lines = list(lines)
    body = H - 1
    assert len(lines) <= body, (number, len(lines))
    lines += [""] * (body - len(lines))
    lines.append(last if last is not None else footer(number, footer_column))
    out = []
    for l in lines:
        assert len(l) <= W, (number, l, len(l))
        out.append(l.ljust(W))
    return out

ENTRIES = [("Hotkeys im Hauptmenue", 3), ("Datei öffnen", 5), ("Datei neu anlegen", 6), ("Dateimanager", 7),
           ("Datensicherung", 8), ("Daten-Rücksicherung", 9), ("Datei editieren", 10), ("Datei erweitern", 11),
           ("Datei sortieren", 12), ("Fastcopy", 13), ("Daten-Export", 14), ("Listendruck", 15),
           ("Normaldruck", 16), ("Etikettdruck", 16), ("Notizblock", 17), ("Hilfesystem", 18),
           ("Programm beenden", 19), ("Hinweis", 20)]

def entry(name, number):
    text = "  " + name
    num = str(number)
    return text + " " * (36 - len(text) - len(num)) + num

CONTENTS = "  Inhalt                         Seite  "

main = []
main.append(page(["         Hilfe im Hauptmenue            ", "", CONTENTS, ""] +
                 [entry(*e) for e in ENTRIES[:5]] + ["",
                 " Blättern mit   PgUp,   Ctrl+PgUp       ",
                 "                PgDown, Ctrl+Pgdown     ",
                 " Ende     mit   ESC                     "], 1))
main.append(page([CONTENTS] + [entry(*e) for e in ENTRIES[5:]], 2))

def topic(number, heading, lines):
    main.append(page([heading, ""] + lines, number))

topic(3, "Hotkeys im Hauptmenue:", [
    " F1   Hilfe zum gewählten Menuepunkt",
    " F2   Dateimanager",
    " F3   Datei öffnen",
    " ^F3  neue Datei anlegen",
    " F4   Datensicherung auf Diskette",
    " ^F4  Fastcopy",
    " F5   Rücksicherung von Diskette",
    " F6   Datei sortieren",
    " F7   Daten-Export",
    " F8   Listendruck",
    " F9   Datei erweitern",
    " F10  Datei editieren"])
topic(4, "Hotkeys im Hauptmenue:", [
    " ESC      bricht eine Aktion ab",
    " ALT + X  beendet das Programm",
    " ALT + N  öffnet den Notizblock",
    "",
    " Ein ^ vor einer Taste bedeutet, dass",
    " dazu die Umschalttaste (Shift) ge-",
    " drückt wird: ^F3 ist Shift + F3.",
    "",
    " ALT + bedeutet: ALT halten und den",
    " Buchstaben drücken. ALT + D wählt das",
    " Menue Dateien, ALT + B Bearbeiten,",
    " ALT + R Drucken, ALT + P Passwort."])
topic(5, "Datei öffnen:", [
    " Es werden nur Verzeichnisse und",
    " Adressdateien (.QMD) angezeigt.",
    " Mit den Pfeiltasten wählen Sie einen",
    " Eintrag; RETURN wechselt in das Ver-",
    " zeichnis oder lädt die Adressdatei.",
    "",
    " Shift + F1 öffnet ein kleines Menue",
    " des Dateimanagers.",
    "",
    " Nach dem Laden beginnt sofort das",
    " Editieren der Datei.",
    ""])
topic(6, "Datei neu anlegen:", [
    " Geben Sie den Namen der neuen Datei",
    " ohne Endung ein, zum Beispiel",
    "",
    "        PRIVAT",
    "",
    " Die Endung .QMD wird angefügt. Danach",
    " erscheint gleich die Eingabemaske für",
    " die erste Adresse.",
    "",
    " Gibt es schon eine Datei mit diesem",
    " Namen, wird der Name abgewiesen und",
    " nichts überschrieben."])
topic(7, "Dateimanager:", [
    " Der Dateimanager zeigt die Unterver-",
    " zeichnisse und alle Dateien des",
    " aktuellen Verzeichnisses. Er kann:",
    "   - Dateien und Verzeichnisse löschen",
    "   - Dateien und Verzeichnisse umbe-",
    "     nennen",
    "   - Verzeichnisse anlegen",
    "   - das Laufwerk wechseln",
    "   - Dateien kopieren",
    " Shift + F1 zeigt alle Funktionen in",
    " einem Menue. Die Liste zeigt Name,",
    " Größe, Datum, Uhrzeit und Dateiart."])
topic(8, "Datensicherung:", [
    " Alle Adressdateien des aktuellen",
    " Laufwerks werden auf eine Diskette",
    " in Laufwerk A oder B gesichert.",
    "",
    " Das geschieht wie mit dem Befehl",
    " BACKUP des Betriebssystems: auch die",
    " Unterverzeichnisse werden erfasst.",
    "",
    " Legen Sie vorher eine Diskette ein",
    " und wählen Sie das Laufwerk.",
    "",
    ""])
topic(9, "Daten-Rücksicherung:", [
    " Die gesicherten Adressdateien werden",
    " von der Diskette in Laufwerk A oder B",
    " zurückgeschrieben, wie mit dem Befehl",
    " RESTORE des Betriebssystems.",
    "",
    " Wurde eine Datei seit der Sicherung",
    " geändert, fragt das Programm nach,",
    " bevor es sie überschreibt.",
    "",
    "",
    "",
    ""])
topic(10, "Datei editieren:", [
    " Die geöffnete Datei wird Adresse für",
    " Adresse gezeigt und kann sofort ge-",
    " ändert werden. PgUp/PgDown blättern,",
    " Ctrl+PgUp/Ctrl+PgDown: erste/letzte.",
    " ALT + E  neue Adresse anfügen",
    " ALT + L  Adresse löschen",
    " ALT + S  suchen, ALT + W weitersuchen",
    " ALT + D  Adresse oder Datei drucken",
    " ALT + N  Notizblock",
    " ESC      Ende des Editierens",
    " Jede Änderung wird beim Blättern und",
    " beim Verlassen gespeichert."])
topic(11, "Datei erweitern:", [
    " Eine neue Adresse wird an die Datei",
    " angehängt. Füllen Sie die Felder der",
    " Maske aus; RETURN führt zum nächsten",
    " Feld.",
    "",
    " Die Eingabe endet mit RETURN in der",
    " letzten Zeile der Maske. Danach geht",
    " es im Editieren weiter. ESC bricht",
    " die Eingabe ab.",
    "",
    " Eine Datei fasst bis zu 2000",
    " Adressen."])
topic(12, "Datei sortieren:", [
    " Die geöffnete Datei wird nach einem",
    " der Felder Titel bis Telefon Firma",
    " sortiert (nicht nach den Bemerkun-",
    " gen); es zählen die ersten zehn",
    " Zeichen des Feldes.",
    "",
    " Das Feld wählen Sie in einer Auswahl-",
    " liste mit den Pfeiltasten und",
    " bestätigen es mit RETURN; ESC bricht",
    " ab, ohne etwas zu ändern.",
    "",
    " Danach geht es zurück ins Hauptmenue."])
topic(13, "Fastcopy:", [
    " Die geöffnete Datei wird schnell in",
    " ein anderes Verzeichnis kopiert.",
    "",
    " Wählen Sie das Zielverzeichnis mit",
    " den Pfeiltasten und RETURN, und",
    " starten Sie das Kopieren mit F10.",
    "",
    " Die Kopie trägt den Namen der Datei.",
    " Gibt es die Datei dort schon, fragt",
    " das Programm vor dem Überschreiben.",
    "",
    ""])
topic(14, "Daten-Export:", [
    " Die geöffnete Datei wird in ein",
    " anderes Format umgewandelt:",
    "",
    "   dBASE         Endung .DBF",
    "   Textomat PC   Endung .DAT",
    "   TextMaker 1   Endung .TM",
    "",
    " Die neue Datei steht im aktuellen",
    " Verzeichnis und trägt den Namen der",
    " Adressdatei.",
    "",
    ""])
topic(15, "Listendruck:", [
    " Druckt die ganze Datei mit den Fel-",
    " dern, die Sie in einer Auswahlliste",
    " mit der Leertaste ankreuzen; RETURN",
    " bestätigt die Auswahl.",
    "",
    " Gedruckt wird als Liste oder auf",
    " Etiketten von 89 x 35 mm in Schmal-",
    " schrift.",
    "",
    " ESC zwischen zwei Adressen bricht den",
    " Druck ab.",
    ""])
main.append(page(["Etikettendruck:", "",
    " Druckt Titel, Name, Straße, PLZ und",
    " Ort jeder Adresse in Schmalschrift",
    " auf Etiketten von 89 x 35 mm.",
    "",
    "Normaldruck:", "",
    " Druckt dieselben Angaben aller Adres-",
    " sen untereinander, je mit einer Linie",
    " darunter, neun auf einer Seite: jede",
    " Adresse bleibt auf einem Blatt."], 16))
main.append(page(["Notizblock:", "",
    " 20 Zeilen zu 50 Zeichen für Notizen,",
    " aus dem Hauptmenue und beim Editieren",
    " mit ALT + N erreichbar.",
    "",
    "Passwort:", "",
    " Das neue Passwort (bis zu 8 Zeichen)",
    " wird zweimal eingegeben und dann ge-",
    " ändert. Auch das Datum der letzten",
    " Änderung kann man sich anzeigen",
    " lassen.",
    ""], 17))
topic(18, "Hilfesystem:", [
    " F1 auf einem hell markierten Menue-",
    " punkt öffnet die Hilfeseite dazu.",
    " Beim Editieren und Erweitern zeigt",
    " F1 die passende Seite.",
    "",
    " Der Notizblock, der Dateimanager und",
    " das Öffnen von Dateien haben eine",
    " eigene Hilfe, ebenfalls mit F1.",
    "",
    " Blättern mit PgUp und PgDown, Ende",
    " mit ESC. Zwei Minuten ohne Taste",
    " starten den Bildschirmschoner."])
topic(19, "Ende:", [
    " Das Programm wird beendet mit",
    "",
    "   ALT + X  oder  ALT + Q",
    "",
    " oder mit dem Menuepunkt",
    " \"Programm beenden\" im Menue Quit.",
    "",
    " Beim Editieren, beim Erweitern der",
    " Datei und im Notizblock fragt das",
    " Programm vorher nach (ALT + X). Im",
    " Notizblock gehen dabei die Änderungen",
    " seit seinem Öffnen verloren."])
topic(20, "Hinweis:", [
    " Haben Sie Anregungen oder Wünsche zu",
    " diesem Programm? Brauchen Sie eine",
    " Anpassung für Ihre eigene Arbeit?",
    "",
    " Schreiben Sie uns: wir freuen uns auf",
    " jeden Vorschlag und übernehmen gern",
    " auch Sonderanfertigungen.",
    "",
    "        Ihre Brevanto-Werkstatt",
    "",
    "",
    ""])

notepad = [page(["          Hilfe im Notizblock           ", "",
    " Der Notizblock steht Ihnen für be-",
    " liebige Notizen zur Verfügung.",
    " Mit den Pfeiltasten bewegen Sie sich",
    " innerhalb des Fensters, INS schaltet",
    " zwischen Einfügen und Überschreiben.",
    "",
    " ESC beendet den Notizblock. Alles,",
    " was im Fenster steht, wird in der",
    " Datei NOTIZ.BLK gespeichert und kann",
    " jederzeit wieder aufgerufen und ge-",
    " ändert werden. ALT + X beendet nach",
    " Rückfrage das Programm ungesichert."], last="           > Ende mit ESC <             ")]

filemanager = [
    page(["      Hilfe in der Verzeichnismaske     ", "",
          " In der Verzeichnismaske können Sie",
          "",
          "   - das Verzeichnis wechseln",
          "   - das Laufwerk wechseln",
          "   - Dateien und Verzeichnisse löschen",
          "   - Verzeichnisse anlegen",
          "   - Dateien und Verzeichnisse umbe-",
          "     nennen",
          "   - Dateien kopieren",
          "",
          " Die Tasten dazu stehen auf Seite 2.", ""], 1, footer_column=17),
    page(["  Tasten in der Verzeichnismaske:", "",
          " RETURN  Verzeichnis/Pfad wechseln",
          "         oder Datei laden",
          " ALT + D Laufwerk wechseln",
          " ALT + A Verzeichnis anlegen",
          " ALT + L Datei/Verzeichnis löschen",
          " ALT + U Datei/Verzeichnis umbenennen",
          " ALT + C Datei kopieren",
          " ^F1     Menue dieser Funktionen",
          " F10     bei Fastcopy: hierhin kopieren",
          " ESC     Verzeichnismaske verlassen",
          " Es gilt immer der grün markierte",
          " Eintrag."], 2, footer_column=17),
]

def cpp_text(name, pages):
    out = ["const std::vector<HelpPage>& %s() {" % name,
           "  static const std::vector<HelpPage> pages = ToCp437({"]
    for p in pages:
        out.append("      {{")
        for l in p:
            esc = l.replace("\\", "\\\\").replace('"', '\\"')
            out.append('          "%s",' % esc)
        out.append("      }},")
    out.append("  });")
    out.append("  return pages;")
    out.append("}")
    return "\n".join(out)

root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
target = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "src/help/help_texts.cpp")
with open(target, "w") as f:
    f.write('''// SPDX-License-Identifier: GPL-3.0-or-later
// Generated by tools/make_help_texts.py: edit the pages there and run it again.
#include "help/help_texts.h"

#include "text/cp437.h"

namespace brevanto {

namespace {

std::vector<HelpPage> ToCp437(const std::vector<std::array<const char*, kHelpLinesPerPage>>& pages) {
  std::vector<HelpPage> out;
  for (const auto& page : pages) {
    HelpPage converted;
    for (int i = 0; i < kHelpLinesPerPage; ++i) converted[i] = cp437(page[i]);
    out.push_back(converted);
  }
  return out;
}

}  // namespace

''')
    f.write(cpp_text("MainHelp", main) + "\n\n")
    f.write(cpp_text("NotepadHelp", notepad) + "\n\n")
    f.write(cpp_text("FileManagerHelp", filemanager) + "\n")
    f.write("\n}  // namespace brevanto\n")
print("pages:", len(main), len(notepad), len(filemanager))
