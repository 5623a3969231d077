/*
 * Parses the converter's command line and hands a checked request to RunExport or RunImport.
 * RunConvert first answers --help and --version, then sorts the words after the command into
 * options and file names, and only then looks at the command itself to reject options that belong
 * to the other one. Input it rejects goes through Usage, whose return value becomes its own
 * result.
 */
#include "export/contacts/convert_command.h"

#include <set>

#include "export/contacts/convert_usage.h"
#include "export/contacts/text_encoding.h"

namespace {

// Appends the problem and the short syntax to io.errors and returns kConvertBadInput, so that a
// caller can report and leave in one statement. The problem may quote a word of the command line
// and therefore passes through VisibleText.
int Usage(ConvertIo& io, const std::string& problem) {
  io.errors += "brevanto-convert: " + VisibleText(problem) + "\n";
  io.errors += "Aufruf: brevanto-convert export DATEI.QMD [--to FORMAT] [-o ZIEL]\n"
               "   oder: brevanto-convert import QUELLE DATEI.QMD [--from FORMAT] [--replace]\n"
               "Mehr mit: brevanto-convert --help\n";
  return kConvertBadInput;
}

// Takes the value of an option given as "--to X" or "--to=X".
bool OptionValue(const std::vector<std::string>& args, std::size_t& i, const std::string& name, std::string& value) {
  const std::string& arg = args[i];
  if (arg == name) {
    // The next word is the value whatever it looks like: "--to --replace" sets the format
    // "--replace", which is rejected later. Advancing i keeps the loop in RunConvert from reading
    // that word again.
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

}  // namespace

int RunConvert(const std::vector<std::string>& args, ConvertIo& io) {
  for (const std::string& arg : args) {
    if (arg == "--help" || arg == "-h") {
      io.write_out(ConvertHelpText());
      return kConvertDone;
    }
    if (arg == "--version") {
      io.write_out(ConvertVersionText());
      return kConvertDone;
    }
  }
  if (args.empty()) return Usage(io, "Es fehlt der Befehl: export oder import.");
  std::vector<std::string> positional;
  std::string to, from, output;
  // The have_ flags tell an empty value from a missing option: "--to=" fails as an unknown format,
  // while no --to at all means vcard3.
  bool replace = false, have_to = false, have_from = false, have_output = false;
  bool options_end = false;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (!options_end && arg == "--") {
      options_end = true;
    } else if (!options_end && (arg == "--to" || arg.rfind("--to=", 0) == 0)) {
      if (!OptionValue(args, i, "--to", to)) return Usage(io, "--to braucht ein Format.");
      have_to = true;
    } else if (!options_end && (arg == "--from" || arg.rfind("--from=", 0) == 0)) {
      if (!OptionValue(args, i, "--from", from)) return Usage(io, "--from braucht ein Format.");
      have_from = true;
    } else if (!options_end && (arg == "-o" || arg == "--output" || arg.rfind("--output=", 0) == 0)) {
      if (arg == "-o") {
        if (i + 1 >= args.size()) return Usage(io, "-o braucht einen Dateinamen.");
        output = args[++i];
      } else if (!OptionValue(args, i, "--output", output)) {
        return Usage(io, "--output braucht einen Dateinamen.");
      }
      have_output = true;
    } else if (!options_end && arg == "--replace") {
      replace = true;
    } else if (!options_end && arg.size() > 1 && arg[0] == '-') {
      // A lone "-" is too short for this branch and counts as a file name, as does everything
      // after "--".
      return Usage(io, "Unbekannte Option: " + arg);
    } else {
      positional.push_back(arg);
    }
  }
  if (args[0] == "export") {
    if (have_from || replace) return Usage(io, "--from und --replace gehören zu import.");
    if (positional.size() != 1) return Usage(io, "export braucht genau eine Adressdatei.");
    static const std::set<std::string> formats = {"vcard3", "vcard4", "google", "outlook", "dbase", "textomat", "textmaker"};
    // No -o and "-o -" both leave the target empty, so an empty name given by the user has to be
    // caught through have_output below.
    ExportRequest request{positional[0], have_to ? to : "vcard3", have_output && output != "-" ? output : ""};
    if (!formats.count(request.format)) return Usage(io, "Unbekanntes Ausfuhrformat: " + request.format);
    if (have_output && output.empty()) return Usage(io, "-o braucht einen Dateinamen.");
    return RunExport(request, io);
  }
  if (args[0] == "import") {
    if (have_to || have_output) return Usage(io, "--to und -o gehören zu export.");
    if (positional.size() != 2) return Usage(io, "import braucht eine Quelle und eine Adressdatei.");
    static const std::set<std::string> formats = {"auto", "vcard", "google", "outlook", "thunderbird"};
    ImportRequest request{positional[0], positional[1], have_from ? from : "auto", replace};
    if (!formats.count(request.format)) return Usage(io, "Unbekanntes Einfuhrformat: " + request.format);
    return RunImport(request, io);
  }
  return Usage(io, "Unbekannter Befehl: " + args[0]);
}
