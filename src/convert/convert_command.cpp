// SPDX-License-Identifier: GPL-3.0-or-later
#include "convert/convert_command.h"

#include <set>

#include "convert/convert_usage.h"
#include "convert/text_encoding.h"

namespace brevanto {

namespace {

int Usage(ConvertIo& io, const std::string& problem) {
  io.errors += "brevanto-convert: " + VisibleText(problem) + "\n";
  io.errors +=
      "Aufruf: brevanto-convert export DATEI.QMD [--to FORMAT] [-o ZIEL]\n"
      "   oder: brevanto-convert import QUELLE DATEI.QMD [--from FORMAT] [--replace]\n"
      "Mehr mit: brevanto-convert --help\n";
  return kConvertBadInput;
}

// Takes the value of an option given as "--to X" or "--to=X".
bool OptionValue(const std::vector<std::string>& args, std::size_t& i, const std::string& name, std::string& value) {
  const std::string& arg = args[i];
  if (arg == name) {
    if (i + 1 >= args.size()) return false;
    value = args[++i];
    return true;
  }
  if (arg.rfind(name + "=", 0) == 0) {
    value = arg.substr(name.size() + 1);
    return true;
  }
  return false;
}

// The options and names after the command word.
struct ConvertArgs {
  std::vector<std::string> positional;
  std::string to, from, output;
  bool replace = false, have_to = false, have_from = false, have_output = false;
};

// Writes the help or the version when an argument asks for it; whether one did.
bool ShowHelpOrVersion(const std::vector<std::string>& args, ConvertIo& io) {
  for (const std::string& arg : args) {
    if (arg == "--help" || arg == "-h") {
      io.write_out(ConvertHelpText());
      return true;
    }
    if (arg == "--version") {
      io.write_out(ConvertVersionText());
      return true;
    }
  }
  return false;
}

bool StartsWith(const std::string& arg, const char* prefix) { return arg.rfind(prefix, 0) == 0; }

// Takes the output file of "-o X", "--output X" or "--output=X"; "" when fine, else the problem.
std::string TakeOutput(const std::vector<std::string>& args, std::size_t& i, std::string& output) {
  if (args[i] == "-o") {
    if (i + 1 >= args.size()) return "-o braucht einen Dateinamen.";
    output = args[++i];
    return "";
  }
  if (!OptionValue(args, i, "--output", output)) return "--output braucht einen Dateinamen.";
  return "";
}

// Takes one option at args[i] (moving i past its value); "" when fine, else the problem.
std::string TakeOption(const std::vector<std::string>& args, std::size_t& i, ConvertArgs& parsed) {
  const std::string& arg = args[i];
  if (arg == "--to" || StartsWith(arg, "--to=")) {
    parsed.have_to = true;
    return OptionValue(args, i, "--to", parsed.to) ? "" : "--to braucht ein Format.";
  }
  if (arg == "--from" || StartsWith(arg, "--from=")) {
    parsed.have_from = true;
    return OptionValue(args, i, "--from", parsed.from) ? "" : "--from braucht ein Format.";
  }
  if (arg == "-o" || arg == "--output" || StartsWith(arg, "--output=")) {
    parsed.have_output = true;
    return TakeOutput(args, i, parsed.output);
  }
  if (arg == "--replace") {
    parsed.replace = true;
    return "";
  }
  return "Unbekannte Option: " + arg;
}

// Reads the arguments after the command word; "" when fine, else the problem.
std::string ParsedArgs(const std::vector<std::string>& args, ConvertArgs& parsed) {
  bool options_end = false;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (options_end || arg.size() <= 1 || arg[0] != '-') {
      parsed.positional.push_back(arg);
    } else if (arg == "--") {
      options_end = true;
    } else if (std::string problem = TakeOption(args, i, parsed); !problem.empty()) {
      return problem;
    }
  }
  return "";
}

int StartExport(const ConvertArgs& a, ConvertIo& io) {
  if (a.have_from || a.replace) return Usage(io, "--from und --replace gehören zu import.");
  if (a.positional.size() != 1) return Usage(io, "export braucht genau eine Adressdatei.");
  static const std::set<std::string> formats = {"vcard3", "vcard4",   "google",   "outlook",
                                                "dbase",  "textomat", "textmaker"};
  ExportRequest request{a.positional[0], a.have_to ? a.to : "vcard3", a.have_output && a.output != "-" ? a.output : ""};
  if (!formats.count(request.format)) return Usage(io, "Unbekanntes Ausfuhrformat: " + request.format);
  if (a.have_output && a.output.empty()) return Usage(io, "-o braucht einen Dateinamen.");
  return RunExport(request, io);
}

int StartImport(const ConvertArgs& a, ConvertIo& io) {
  if (a.have_to || a.have_output) return Usage(io, "--to und -o gehören zu export.");
  if (a.positional.size() != 2) return Usage(io, "import braucht eine Quelle und eine Adressdatei.");
  static const std::set<std::string> formats = {"auto", "vcard", "google", "outlook", "thunderbird"};
  ImportRequest request{a.positional[0], a.positional[1], a.have_from ? a.from : "auto", a.replace};
  if (!formats.count(request.format)) return Usage(io, "Unbekanntes Einfuhrformat: " + request.format);
  return RunImport(request, io);
}

}  // namespace

int RunConvert(const std::vector<std::string>& args, ConvertIo& io) {
  if (ShowHelpOrVersion(args, io)) return kConvertDone;
  if (args.empty()) return Usage(io, "Es fehlt der Befehl: export oder import.");
  ConvertArgs parsed;
  if (std::string problem = ParsedArgs(args, parsed); !problem.empty()) return Usage(io, problem);
  if (args[0] == "export") return StartExport(parsed, io);
  if (args[0] == "import") return StartImport(parsed, io);
  return Usage(io, "Unbekannter Befehl: " + args[0]);
}

}  // namespace brevanto
