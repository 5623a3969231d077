// SPDX-License-Identifier: GPL-3.0-or-later
#include "print/print_options.h"

#include <cstdlib>
#include <sstream>

namespace brevanto {

namespace {

// A margin in millimetres: a plain number from 0 to 100.
std::optional<double> Millimetres(const std::string& text) {
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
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
  if (!text.empty() && text.back() == ',') return false;
  if (values.size() == 1) values.assign(4, values.front());
  if (values.size() != 4) return false;
  setup.margin_top = values[0];
  setup.margin_right = values[1];
  setup.margin_bottom = values[2];
  setup.margin_left = values[3];
  return true;
}

// A word of the command line, a long option's "=value" split off.
struct OptionWord {
  std::string name;                     // "--paper" of "--paper=a4"
  std::optional<std::string> attached;  // "a4" of "--paper=a4"
};

// Splits "--name=value" at its first "="; any other word is a name alone.
OptionWord SplitAttachedValue(const std::string& argument) {
  const std::size_t equals = argument.find('=');
  if (argument.rfind("--", 0) != 0 || equals == std::string::npos) return {argument, std::nullopt};
  return {argument.substr(0, equals), argument.substr(equals + 1)};
}

// Whether the option is one of those that take a value (-o, --paper, --margin).
bool TakesValue(const std::string& name) {
  return name == "-o" || name == "--output" || name == "--paper" || name == "--margin";
}

// The name a value option is called by when its value is missing.
const char* ShownOptionName(const std::string& name) {
  if (name == "--paper") return "--paper";
  if (name == "--margin") return "--margin";
  return "-o";
}

// Sets the value option `name` (one TakesValue accepts) to `value`: empty on
// success, otherwise the German reason why the value is wrong.
std::string SetValueOption(PrintOptions& options, const std::string& name, const std::string& value) {
  if (name == "--paper") {
    const std::optional<PageSetup::Paper> paper = PaperFromName(value);
    if (!paper) return "Unbekanntes Papierformat \"" + value + "\": a4 oder letter.";
    options.setup.paper = *paper;
    return "";
  }
  if (name == "--margin") {
    if (!SetMargins(options.setup, value))
      return "Ränder in Millimetern (0 bis 100): --margin MM oder --margin OBEN,RECHTS,UNTEN,LINKS.";
    return "";
  }
  if (value.empty()) return "Der Name der Ausgabedatei ist leer.";
  options.output = value;
  return "";
}

// The options of a command line read to its end, with the reason why they
// cannot print set in `problem`: no destination, or margins that leave no room.
ParsedOptions WithCompletenessChecked(ParsedOptions parsed) {
  const PrintOptions& options = parsed.options;
  if (!options.output && !options.lp) {
    parsed.problem = "Bitte -o DATEI.pdf oder --lp angeben.";
    return parsed;
  }
  const PrintableArea area = options.setup.Area();
  if (area.lines < 1 || area.width < 1.0)
    parsed.problem = "Die Ränder lassen auf dem Papier keinen Platz für den Druck.";
  return parsed;
}

}  // namespace

ParsedOptions ParsePrintOptions(const std::vector<std::string>& arguments) {
  ParsedOptions parsed;
  PrintOptions& options = parsed.options;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const OptionWord word = SplitAttachedValue(arguments[i]);
    if (word.name == "-h" || word.name == "--help") {
      options.action = PrintOptions::Action::kHelp;
      return parsed;
    }
    if (word.name == "--version") {
      options.action = PrintOptions::Action::kVersion;
      return parsed;
    }
    if (word.name == "--lp") {
      if (word.attached) {
        parsed.problem = "Die Optionen für lp folgen --lp als eigene Wörter, ohne \"=\".";
        return parsed;
      }
      options.lp = std::vector<std::string>(arguments.begin() + static_cast<std::ptrdiff_t>(i) + 1, arguments.end());
      break;
    }
    if (!TakesValue(word.name)) {
      parsed.problem = "Unbekannte Option oder überzähliges Wort \"" + arguments[i] + "\".";
      return parsed;
    }
    std::optional<std::string> value = word.attached;
    if (!value && i + 1 < arguments.size()) value = arguments[++i];
    if (!value) {
      parsed.problem = std::string("Die Option ") + ShownOptionName(word.name) + " braucht einen Wert.";
      return parsed;
    }
    parsed.problem = SetValueOption(options, word.name, *value);
    if (!parsed.problem.empty()) return parsed;
  }
  return WithCompletenessChecked(std::move(parsed));
}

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

}  // namespace brevanto
