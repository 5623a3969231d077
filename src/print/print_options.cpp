// SPDX-License-Identifier: GPL-3.0-or-later
#include "print/print_options.h"

#include <cstdlib>
#include <sstream>
#include <string_view>

#include "platform/program_options.h"

namespace brevanto {

namespace {

// A margin in millimetres: a plain number from 0 to 100.
std::optional<double> Millimetres(const std::string& text) {
  // Needed before strtod: on an empty text it reads nothing, the end test below would hold, and
  // the missing number would pass as 0, for instance in "5,,5,5".
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  // The end test refuses trailing text such as "10mm". The range is written as a negated condition
  // so that "nan", for which both comparisons are false, is refused as well.
  if (end != text.c_str() + text.size() || !(value >= 0 && value <= 100)) return std::nullopt;
  return value;
}

// "MM" for all four margins, or "OBEN,RECHTS,UNTEN,LINKS".
bool SetMargins(PageSetup& setup, const std::string& text) {
  std::vector<double> values;
  std::stringstream parts(text);
  for (std::string part; std::getline(parts, part, ',');) {
    std::optional<double> value = Millimetres(part);
    if (!value) return false;
    values.push_back(*value);
  }
  // getline yields no empty part after a final comma, so "1,2,3,4," would otherwise pass as four
  // good values.
  if (!text.empty() && text.back() == ',') return false;
  if (values.size() == 1) values.assign(4, values.front());
  // Refuses "5,5" and also the empty text, which gives no parts at all.
  if (values.size() != 4) return false;
  // The setup is touched only now, after all checks, so a refused text leaves its margins as they
  // were.
  setup.margin_top = values[0];
  setup.margin_right = values[1];
  setup.margin_bottom = values[2];
  setup.margin_left = values[3];
  return true;
}

// The refusal of a word that is neither an option nor its value.
std::string UnknownWord(const std::string& word) {
  return "Unbekannte Option oder überzähliges Wort \"" + word + "\".";
}

// The reason the parser found, in brevanto-print's words.
std::string ProblemOf(const OptionProblem& problem) {
  switch (problem.kind) {
    case OptionProblem::Kind::kValueMissing: {
      const std::string_view name = problem.option->name;
      // The option is named as the help text shows it: "output" appears there only as -o, the
      // others by their long names.
      return std::string("Die Option ") + (name == "output" ? "-o" : "--" + std::string(name)) + " braucht einen Wert.";
    }
    case OptionProblem::Kind::kValueNotAllowed:
      // Catches a form like "--lp=-d", where the user tried to attach lp's words to the option
      // itself.
      if (problem.option->name == "lp") return "Die Optionen für lp folgen --lp als eigene Wörter, ohne \"=\".";
      break;
    default: break;
  }
  // The remaining problems, including a value given to some other option that takes none, are
  // reported with the word itself.
  return UnknownWord(problem.word);
}

// Sets the value option `name` to `value`: empty on success, otherwise the
// German reason why the value is wrong.
std::string SetValueOption(PrintOptions& options, std::string_view name, const std::string& value) {
  if (name == "paper") {
    const std::optional<PageSetup::Paper> paper = PaperFromName(value);
    if (!paper) return "Unbekanntes Papierformat \"" + value + "\": a4 oder letter.";
    options.setup.paper = *paper;
    return "";
  }
  if (name == "margin") {
    if (!SetMargins(options.setup, value))
      return "Ränder in Millimetern (0 bis 100): --margin MM oder --margin OBEN,RECHTS,UNTEN,LINKS.";
    return "";
  }
  if (name == "labels") {
    // Stored before it is tested: a text that is no label sheet leaves labels empty, and the
    // caller stops at the returned reason.
    options.setup.labels = LabelSheetFromText(value);
    if (!options.setup.labels)
      return "Etikettenbogen als SPALTENxZEILEN, je 1 bis 20 (zum Beispiel --labels 3x8), nicht \"" + value + "\".";
    return "";
  }
  // Any name not handled above ends here as the output file. A new value option in
  // PrintCommandLineRules therefore needs its own branch before this line, or its value would
  // replace the file name.
  if (value.empty()) return "Der Name der Ausgabedatei ist leer.";
  // "-" is stored like any other name; its meaning as standard output is not decided here.
  options.output = value;
  return "";
}

// The options of a command line read to its end, with the reason why they
// cannot print set in `problem`: no destination, or margins that leave no room.
ParsedOptions WithCompletenessChecked(ParsedOptions parsed) {
  const PrintOptions& options = parsed.options;
  // Either destination is enough, and both together are allowed.
  if (!options.output && !options.lp) {
    parsed.problem = "Bitte -o DATEI.pdf oder --lp angeben.";
    return parsed;
  }
  const PrintableArea area = options.setup.Area();
  // At least one line and one inch of width must remain. Side margins of 100 mm each leave 10 mm
  // of A4's 210, about 0.39 inch, and are refused although each margin alone is in range.
  if (area.lines < 1 || area.width < 1.0) {
    parsed.problem = "Die Ränder lassen auf dem Papier keinen Platz für den Druck.";
    return parsed;
  }
  if (options.setup.labels) {
    const LabelGrid cells = options.setup.LabelCells();
    // The cells come from dividing the printable area, so the tolerance keeps a cell of exactly
    // the smallest size from failing through rounding.
    if (cells.cell_height < kSmallestCellHeight - 1e-9 || cells.cell_width < kSmallestCellWidth - 1e-9)
      parsed.problem =
          "So viele Etiketten passen nicht zwischen die Ränder: ein Etikett braucht mindestens 19 mm Höhe "
          "und 10 mm Breite.";
  }
  return parsed;
}

}  // namespace

const CommandLineRules& PrintCommandLineRules() {
  // Stands before rules, which is built from it, and is static so that the text lives as long as
  // the rules do, even if they merely refer to it.
  static const std::string usage = PrintHelpText();
  // Built at the first call and shared by later ones, so the returned reference stays valid. The
  // names here must match those compared in SetValueOption and ProblemOf.
  static const CommandLineRules rules{
      "brevanto-print",
      usage,
      {{"output", 'o', true}, {"paper", 0, true}, {"margin", 0, true}, {"labels", 0, true}, {"lp", 0, false, true}},
      true,
      false};
  return rules;
}

ParsedOptions ParsePrintOptions(const std::vector<std::string>& arguments) {
  return PrintOptionsOf(ParseCommandLine(arguments, PrintCommandLineRules()));
}

ParsedOptions PrintOptionsOf(const CommandLine& line) {
  ParsedOptions parsed;
  PrintOptions& options = parsed.options;
  // Help and version come before the error checks: such a request returns with an empty problem,
  // whatever else the line holds, and needs no destination.
  if (line.request != CommandLine::Request::kRun) {
    options.action =
        line.request == CommandLine::Request::kHelp ? PrintOptions::Action::kHelp : PrintOptions::Action::kVersion;
    return parsed;
  }
  if (line.problem) {
    parsed.problem = ProblemOf(line.problem);
    return parsed;
  }
  if (!line.words.empty()) {
    // Of several stray words the first is reported.
    parsed.problem = UnknownWord(line.words.front());
    return parsed;
  }
  // Values are applied in the order of the list, so a later entry for the same option replaces the
  // earlier one: a4 followed by letter gives letter. The first wrong value ends the reading.
  for (const GivenOption& given : line.given) {
    // The option that hands on the rest has no value to set; without this skip it would fall
    // through to the output file in SetValueOption. Its words are taken over after the loop.
    if (given.option->hands_on_the_rest) continue;
    parsed.problem = SetValueOption(options, given.option->name, given.value);
    if (!parsed.problem.empty()) return parsed;
  }
  // An --lp with no words after it can still give an empty list here, which counts as a
  // destination: the check below asks whether lp is set, not whether it has words.
  if (line.handed_on) options.lp = *line.handed_on;
  // Comes last because it weighs options against each other: whether the labels fit depends on
  // paper and margins, which may stand after --labels on the command line.
  return WithCompletenessChecked(std::move(parsed));
}

// The text repeats values that the code enforces elsewhere, such as the order of the four margins
// in SetMargins, so both must change together. Its label example works out as 210 / 3 = 70 mm
// across and (297 - 2 * 4.5) / 8 = 36 mm down on A4.
std::string PrintHelpText() {
  return "Aufruf: brevanto-print [-o DATEI.pdf] [--paper a4|letter] [--margin MM] [--labels SxZ]\n"
         "                      [--lp [lp-Optionen ...]]\n"
         "\n"
         "Liest den Druckdatenstrom von BREVANTO (Laser, Tintenstrahl oder Nadeldrucker)\n"
         "von der Standardeingabe und setzt ihn als PDF: 10 Zeichen je Zoll, Schmalschrift\n"
         "mit 16,67 (PCL) oder 17,14 Zeichen je Zoll (Nadeldrucker), 6 Zeilen je Zoll.\n"
         "\n"
         "Seiten: Eine Seite des Druckers (bis zum Seitenvorschub, höchstens 65 Zeilen\n"
         "wie beim Listendruck) kommt auf ein Blatt. Passt sie mit 6 Zeilen je Zoll nicht\n"
         "zwischen die Ränder (Letter mit 10 mm Rand fasst 61 Zeilen), rücken ihre Zeilen\n"
         "gerade so weit zusammen, dass sie passt (bis 8 Zeilen je Zoll); das wird einmal\n"
         "gemeldet.\n"
         "\n"
         "Etiketten: Ein Auftrag, dessen erstes Zeichen in Schmalschrift steht, ist ein\n"
         "Etikettendruck (BREVANTO druckt nur Etiketten in Schmalschrift). Ein Etikett\n"
         "sind je 9 Zeilen des Datenstroms, gezählt vom Beginn des Auftrags; ein\n"
         "Seitenvorschub oder ein Drucker-Reset (ESC E) führt zum Anfang des nächsten\n"
         "Etiketts, wenn auf dem laufenden schon etwas steht. Schriftbreiten und\n"
         "Zeilenvorschübe im Etikett gelten wie gesendet. Ohne --labels kommen so viele\n"
         "ganze Etiketten untereinander auf ein Blatt, wie passen; keines wird geteilt.\n"
         "\n"
         "Optionen:\n"
         "  -o DATEI.pdf          schreibt das PDF in die Datei (eine vorhandene wird\n"
         "                        ersetzt; ergibt der Auftrag kein PDF, wird sie entfernt);\n"
         "                        \"-o -\" schreibt es auf die Standardausgabe\n"
         "  --paper a4|letter     Papierformat (Vorgabe: a4)\n"
         "  --margin MM           alle vier Ränder in Millimetern (Vorgabe: 10)\n"
         "  --margin O,R,U,L      die Ränder oben, rechts, unten und links einzeln\n"
         "  --labels SxZ          Etikettenbogen mit S Spalten und Z Zeilen (z. B. 3x8):\n"
         "                        die Fläche innerhalb der Ränder wird gleichmäßig geteilt,\n"
         "                        jedes Etikett kommt in ein Feld, von links nach rechts,\n"
         "                        dann nach unten, dann auf den nächsten Bogen; zu lange\n"
         "                        Zeilen werden am Feldrand abgeschnitten und gezählt.\n"
         "                        Seitenvorschübe beginnen keinen neuen Bogen.\n"
         "                        70 x 36 mm auf A4: --margin 4.5,0,4.5,0 --labels 3x8\n"
         "  --lp [lp-Optionen]    gibt das PDF an lp (CUPS) weiter, mit dem Namen des\n"
         "                        Drucks als Titel (-t, aus BREVANTO_PRINT_JOB) und dem\n"
         "                        Papierformat (-o media=A4 oder Letter); alle folgenden\n"
         "                        Wörter gehen unverändert an lp, z. B. --lp -d Buero\n"
         "  -h, --help            zeigt diese Hilfe\n"
         "  --version             zeigt die Version\n"
         "\n"
         "Als Drucker von BREVANTO:  BREVANTO_PRINTER='|brevanto-print --lp -d Buero'\n"
         "\n"
         "Ein Auftrag von mehr als 250000 Seiten (mehr, als ein Drucker an einem Tag\n"
         "druckt) wird abgelehnt; dann wird nichts ausgegeben.\n"
         "\n"
         "Rückgabewerte: 0 gedruckt (oder nichts zu drucken), 1 das PDF ließ sich nicht\n"
         "schreiben, der Auftrag war zu groß oder lp meldete einen Fehler, 2 falscher\n"
         "Aufruf; 128 und die Signalnummer, wenn ein Signal den Auftrag abbrach.\n";
}

}  // namespace brevanto
