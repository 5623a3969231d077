/*
 * Turns the words of the command line into options for printing a PDF. ParsePrintOptions reads
 * them from left to right, with SetMargins and Millimetres for the margins, and stops at the first
 * problem, which it returns as a German text in the result. Help and version return at once;
 * otherwise a destination and enough room on the paper are checked after the words are read.
 * PrintHelpText describes the options to the user.
 */
#include "printing/pdf/print_options.h"

#include <cstdlib>
#include <sstream>

namespace {

// A margin in millimetres: a plain number from 0 to 100.
std::optional<double> Millimetres(const std::string& text) {
  // For an empty text strtod would leave end at the start, which is also the text's end, and so
  // let it pass as 0.
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  // The end check rejects 10mm; the range is written as a negation so that NaN fails it too.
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
  // getline gives no empty part after a final comma, so 10,10,10,10, would pass as four values. An
  // empty part in the middle already fails in Millimetres.
  if (!text.empty() && text.back() == ',') return false;
  if (values.size() == 1) values.assign(4, values.front());
  if (values.size() != 4) return false;
  // setup is touched only once the values have passed.
  setup.margin_top = values[0];
  setup.margin_right = values[1];
  setup.margin_bottom = values[2];
  setup.margin_left = values[3];
  return true;
}

}  // namespace

ParsedOptions ParsePrintOptions(const std::vector<std::string>& arguments) {
  ParsedOptions parsed;
  PrintOptions& options = parsed.options;
  auto fail = [&parsed](std::string problem) {
    parsed.problem = std::move(problem);
    return parsed;
  };
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    std::string argument = arguments[i];
    std::optional<std::string> attached;  // --name=value
    // Only the first = splits, so --output=a=b names the file a=b. A word such as -o=x is not
    // split and ends as an unknown option.
    if (argument.rfind("--", 0) == 0 && argument.find('=') != std::string::npos) {
      attached = argument.substr(argument.find('=') + 1);
      argument = argument.substr(0, argument.find('='));
    }
    // Moves i past the word it takes, whatever that looks like: -o --lp names a file --lp.
    auto value = [&](const char* name) -> std::optional<std::string> {
      if (attached) return attached;
      if (i + 1 < arguments.size()) return arguments[++i];
      parsed.problem = std::string("Die Option ") + name + " braucht einen Wert.";
      return std::nullopt;
    };
    if (argument == "-h" || argument == "--help") {
      options.action = PrintOptions::Action::kHelp;
      return parsed;
    }
    if (argument == "--version") {
      options.action = PrintOptions::Action::kVersion;
      return parsed;
    }
    if (argument == "--lp") {
      if (attached) return fail("Die Optionen für lp folgen --lp als eigene Wörter, ohne \"=\".");
      // The words after --lp go to lp unread, so the program's own options must stand before it.
      // --lp alone sets an empty list, which still counts as a destination below.
      options.lp = std::vector<std::string>(arguments.begin() + static_cast<std::ptrdiff_t>(i) + 1, arguments.end());
      break;
    }
    if (argument == "-o" || argument == "--output") {
      std::optional<std::string> file = value("-o");
      if (!file) return parsed;
      if (file->empty()) return fail("Der Name der Ausgabedatei ist leer.");
      options.output = *file;
    } else if (argument == "--paper") {
      std::optional<std::string> name = value("--paper");
      if (!name) return parsed;
      std::optional<PageSetup::Paper> paper = PaperFromName(*name);
      if (!paper) return fail("Unbekanntes Papierformat \"" + *name + "\": a4 oder letter.");
      options.setup.paper = *paper;
    } else if (argument == "--margin") {
      std::optional<std::string> margins = value("--margin");
      if (!margins) return parsed;
      if (!SetMargins(options.setup, *margins))
        return fail("Ränder in Millimetern (0 bis 100): --margin MM oder --margin OBEN,RECHTS,UNTEN,LINKS.");
    } else {
      // argument may have lost its =value by now, so the message shows the word as it was given.
      return fail("Unbekannte Option oder überzähliges Wort \"" + arguments[i] + "\".");
    }
  }
  if (!options.output && !options.lp) return fail("Bitte -o DATEI.pdf oder --lp angeben.");
  // Checked after the loop because --paper and --margin may come in either order.
  const PrintableArea area = options.setup.Area();
  if (area.lines < 1 || area.width < 1.0)
    return fail("Die Ränder lassen auf dem Papier keinen Platz für den Druck.");
  return parsed;
}

// The defaults named here, a4 and 10, are plain text and must be changed by hand along with those
// of PageSetup.
std::string PrintHelpText() {
  return "Aufruf: brevanto-print [-o DATEI.pdf] [--paper a4|letter] [--margin MM] [--lp [lp-Optionen ...]]\n"
         "\n"
         "Liest den Druckdatenstrom von BREVANTO (Laser, Tintenstrahl oder Nadeldrucker)\n"
         "von der Standardeingabe und setzt ihn als PDF: 10 Zeichen je Zoll, Schmalschrift\n"
         "mit 16,67 (PCL) oder 17,14 Zeichen je Zoll (Nadeldrucker), 6 Zeilen je Zoll,\n"
         "eine neue Seite bei jedem Seitenvorschub und wenn eine Seite voll ist.\n"
         "\n"
         "Optionen:\n"
         "  -o DATEI.pdf          schreibt das PDF in die Datei (eine vorhandene wird\n"
         "                        ersetzt); \"-o -\" schreibt es auf die Standardausgabe\n"
         "  --paper a4|letter     Papierformat (Vorgabe: a4)\n"
         "  --margin MM           alle vier Ränder in Millimetern (Vorgabe: 10)\n"
         "  --margin O,R,U,L      die Ränder oben, rechts, unten und links einzeln\n"
         "  --lp [lp-Optionen]    gibt das PDF an lp (CUPS) weiter; alle folgenden Wörter\n"
         "                        gehen unverändert an lp, z. B. --lp -d Buero\n"
         "  -h, --help            zeigt diese Hilfe\n"
         "  --version             zeigt die Version\n"
         "\n"
         "Als Drucker von BREVANTO:  BREVANTO_PRINTER='|brevanto-print --lp -d Buero'\n"
         "\n"
         "Rückgabewerte: 0 gedruckt (oder nichts zu drucken), 1 das PDF ließ sich nicht\n"
         "schreiben oder lp meldete einen Fehler, 2 falscher Aufruf.\n";
}
