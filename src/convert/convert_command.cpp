// SPDX-License-Identifier: GPL-3.0-or-later
#include "convert/convert_command.h"

#include <set>

#include "convert/convert_usage.h"
#include "convert/text_encoding.h"
#include "platform/locale_text.h"
#include "platform/program_options.h"

namespace brevanto {

namespace {

// Checks a command line and starts an export, import or query from it. RunConvert answers help and
// version itself; for the rest ArgsOf gathers options and names, and the Start function of the
// command word checks them, fills a request and hands it to the matching Run function. A wrong
// call ends in Usage, which adds the problem and a short summary to io.errors and returns
// kConvertBadInput, so no request is run.
int Usage(ConvertIo& io, const std::string& problem) {
  io.errors += "brevanto-convert: " + VisibleText(problem) + "\n";
  io.errors +=
      "Aufruf: brevanto-convert export DATEI.QMD [--to FORMAT] [-o ZIEL]\n"
      "   oder: brevanto-convert import QUELLE DATEI.QMD [--from FORMAT] [--replace]\n"
      "   oder: brevanto-convert query DATEI.QMD TEXT\n"
      "Mehr mit: brevanto-convert --help\n";
  return kConvertBadInput;
}

// The options and names after the command word.
struct ConvertArgs {
  std::vector<std::string> positional;
  std::string to, from, output;
  // The have_ flags keep an option given with an empty value apart from one not given: -o "" is
  // refused, while no -o means standard output.
  bool replace = false, have_to = false, have_from = false, have_output = false;
};

const CommandLineRules& Rules() {
  // Static like the rules below and made before them, so that the text lives as long as the rules
  // that are built with it.
  static const std::string usage = ConvertHelpText();
  // Only output has a short letter, and replace is the one option without a value.
  static const CommandLineRules rules{"brevanto-convert",
                                      usage,
                                      {{"to", 0, true}, {"from", 0, true}, {"output", 'o', true}, {"replace"}},
                                      false,
                                      false};
  return rules;
}

// The reason a command line is wrong, in brevanto-convert's words.
std::string ProblemOf(const OptionProblem& problem) {
  if (problem.kind == OptionProblem::Kind::kValueMissing) {
    const std::string_view name = problem.option->name;
    if (name == "to" || name == "from") return "--" + std::string(name) + " braucht ein Format.";
    // Of the options that take a value only output is left here; the message names it in the
    // spelling the user typed, -o or --output.
    return (problem.word == "-o" ? "-o" : "--output") + std::string(" braucht einen Dateinamen.");
  }
  if (problem.kind == OptionProblem::Kind::kValueNotAllowed)
    return ShownOptionName(*problem.option) + " nimmt keinen Wert.";
  return "Unbekannte Option: " + problem.word;
}

// The options and words after the command word.
ConvertArgs ArgsOf(const CommandLine& line) {
  ConvertArgs parsed;
  // The first word is the command itself. There must be one, or begin() + 1 would pass the end;
  // RunConvert checks that before it calls.
  parsed.positional.assign(line.words.begin() + 1, line.words.end());
  parsed.have_to = line.Has("to");
  parsed.have_from = line.Has("from");
  parsed.have_output = line.Has("output");
  parsed.replace = line.Has("replace");
  parsed.to = line.Value("to").value_or("");
  parsed.from = line.Value("from").value_or("");
  parsed.output = line.Value("output").value_or("");
  return parsed;
}

int StartExport(const ConvertArgs& a, ConvertIo& io) {
  // Options of another command are refused, not ignored, so that a mistaken call does not run as
  // something else.
  if (a.have_from || a.replace) return Usage(io, "--from und --replace gehören zu import.");
  if (a.positional.size() != 1) return Usage(io, "export braucht genau eine Adressdatei.");
  static const std::set<std::string> formats = {"vcard3", "vcard4", "google",   "outlook",
                                                "vdir",   "dbase",  "textomat", "textmaker"};
  // "-o -" asks for standard output, which the request expresses as an empty output.
  ExportRequest request{a.positional[0], a.have_to ? a.to : "vcard3", a.have_output && a.output != "-" ? a.output : ""};
  if (!formats.count(request.format)) return Usage(io, "Unbekanntes Ausfuhrformat: " + request.format);
  // Looks at the user's own value, since request.output is empty for "-" as well, and that is
  // allowed.
  if (a.have_output && a.output.empty()) return Usage(io, "-o braucht einen Dateinamen.");
  // A vdir export needs a directory, so both a missing -o and "-o -" end here.
  if (request.format == "vdir" && request.output.empty()) return Usage(io, "--to vdir braucht -o VERZEICHNIS.");
  return RunExport(request, io);
}

int StartImport(const ConvertArgs& a, ConvertIo& io) {
  if (a.have_to || a.have_output) return Usage(io, "--to und -o gehören zu export.");
  if (a.positional.size() != 2) return Usage(io, "import braucht eine Quelle und eine Adressdatei.");
  static const std::set<std::string> formats = {"auto", "vcard", "google", "outlook", "thunderbird"};
  // Without --from the format is "auto"; an empty --from "" stays empty and fails the check below.
  ImportRequest request{a.positional[0], a.positional[1], a.have_from ? a.from : "auto", a.replace};
  if (!formats.count(request.format)) return Usage(io, "Unbekanntes Einfuhrformat: " + request.format);
  return RunImport(request, io);
}

int StartQuery(const ConvertArgs& a, ConvertIo& io) {
  if (a.have_to || a.have_output || a.have_from || a.replace) return Usage(io, "query hat keine Optionen.");
  // Exactly two words: a search text with a blank in it has to come as one argument.
  if (a.positional.size() != 2) return Usage(io, "query braucht eine Adressdatei und einen Suchtext.");
  return RunQuery({a.positional[0], a.positional[1]}, io);
}

}  // namespace

// The order of the checks matters: help and version go before any problem, and a problem before
// the command word, so a wrong option is reported even where the command is missing. Command words
// must match exactly, in lower case.
int RunConvert(const std::vector<std::string>& args, ConvertIo& io) {
  const CommandLine line = ParseCommandLine(args, Rules());
  if (line.request == CommandLine::Request::kHelp) {
    io.write_out(InLocaleCharacters(ConvertHelpText()));
    return kConvertDone;
  }
  if (line.request == CommandLine::Request::kVersion) {
    io.write_out(ConvertVersionText());
    return kConvertDone;
  }
  if (line.problem) return Usage(io, ProblemOf(line.problem));
  if (line.words.empty()) return Usage(io, "Es fehlt der Befehl: export, import oder query.");
  const ConvertArgs parsed = ArgsOf(line);
  if (line.words[0] == "export") return StartExport(parsed, io);
  if (line.words[0] == "import") return StartImport(parsed, io);
  if (line.words[0] == "query") return StartQuery(parsed, io);
  return Usage(io, "Unbekannter Befehl: " + line.words[0]);
}

}  // namespace brevanto
