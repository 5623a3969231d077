// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brevanto {

// The one command-line parser of the package's five programs (getopt_long
// underneath). Every program knows -h/--help (its German usage text on standard
// output) and --version (name and version); each names its own options and
// how words and options mix. The programs word their refusals themselves, from
// the problem the parser found.

// One option of a program besides -h, --help and --version.
struct OptionRule {
  std::string_view name;  // the long form without "--" ("output"); empty: none
  char letter = 0;        // the short form ('o' for -o); 0: none
  bool takes_value = false;
  // The words after it are not looked at but handed on (brevanto-print's --lp
  // gives them to lp).
  bool hands_on_the_rest = false;
};

struct CommandLineRules {
  std::string_view program;  // "brevanto-setup"
  std::string_view usage;    // the whole --help text, ending in a line end
  std::vector<OptionRule> options;
  // true: the first word that is no option ends the options, and it and all
  // after it are words (a command line for brevanto-command, the printer kind
  // of brevanto). false: options may stand between and after the words.
  bool first_word_ends_options = false;
  // true: a word of one dash and unknown letters is a word, not a wrong option
  // (brevanto takes anything as its printer argument).
  bool unknown_dash_word_is_a_word = false;
};

// What was wrong with a command line.
struct OptionProblem {
  enum class Kind { kNone, kUnknown, kValueMissing, kValueNotAllowed };
  Kind kind = Kind::kNone;
  std::string word;                    // the word as typed (kUnknown, kValueNotAllowed)
  const OptionRule* option = nullptr;  // the option (kValueMissing, kValueNotAllowed)
  explicit operator bool() const { return kind != Kind::kNone; }
};

struct GivenOption {
  const OptionRule* option = nullptr;
  std::string value;  // empty for options without a value
};

struct CommandLine {
  enum class Request { kRun, kHelp, kVersion };
  Request request = Request::kRun;  // -h/--help or --version anywhere among the options wins
  std::vector<GivenOption> given;   // the program's own options, in order
  std::vector<std::string> words;   // the words that are no options, in order
  // After an option that hands on the rest: the words behind it, unread.
  std::optional<std::vector<std::string>> handed_on;
  OptionProblem problem;  // the first problem; only looked at when request is kRun

  // Whether the option of that long name (or letter) was given.
  bool Has(std::string_view name) const;
  // The value it was given last.
  std::optional<std::string> Value(std::string_view name) const;
};

// Reads the arguments (without the program name).
CommandLine ParseCommandLine(const std::vector<std::string>& arguments, const CommandLineRules& rules);
CommandLine ParseCommandLine(int argc, char** argv, const CommandLineRules& rules);

// Answers -h/--help and --version on standard output: the exit code (0, or 1
// when standard output failed) when the program must end, nullopt otherwise.
std::optional<int> AnswerHelpOrVersion(const CommandLine& line, const CommandLineRules& rules);

// The German words for a problem: "unbekannte Option --x",
// "die Option --to braucht einen Wert", ... Bytes of the word that could act on
// a terminal are shown as "?".
std::string ProblemText(const OptionProblem& problem);

// The refusal of brevanto and brevanto-command on standard error
// ("NAME: unbekannte Option --x" and where the help is); returns 2.
int RefuseCommandLine(const CommandLine& line, const CommandLineRules& rules);

// "--output" for an option with a long name, else "-o".
std::string ShownOptionName(const OptionRule& option);

// A word from the command line with every byte outside printable ASCII shown
// as "?", so that nothing typed reaches the terminal as a control sequence.
std::string ShownOptionWord(std::string_view word);

// The text of --version: "brevanto-setup 1.1" and a line end.
std::string VersionText(std::string_view program);

// "1.1": the package version the programs report.
std::string_view PackageVersion();

}  // namespace brevanto
