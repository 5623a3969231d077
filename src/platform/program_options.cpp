// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/program_options.h"

#include <getopt.h>

#include <cstdio>
#include <string>

#include "platform/locale_text.h"

namespace brevanto {

#ifndef BREVANTO_VERSION
#error "BREVANTO_VERSION must be defined by the build"
#endif

namespace {

// getopt_long's codes: 1 for a word (options and words in order), the option's
// index from kFirstOwn on for the program's own options.
constexpr int kWord = 1;
// Lies below every printable character, so it cannot be taken for a short letter's code, and
// differs from kWord.
constexpr int kHelp = 2;
constexpr int kVersion = 3;
// Lies above every value one byte can have, so a code alone tells a long option from a short
// letter: 0x102 is rules.options[2], 'o' is a letter.
constexpr int kFirstOwn = 0x100;

// The tables getopt_long reads, built from the rules.
struct GetoptTables {
  std::string short_options;
  std::vector<option> long_options;
};

// A rule {"output", 'o', true} at index 0 makes the short string "-:ho:" and a long entry with
// required_argument and code 0x100. The entries point into the rules' names, so those must end in
// a null byte and outlive the parse.
GetoptTables TablesFor(const CommandLineRules& rules) {
  // "-": words come back in order (code 1), whatever POSIXLY_CORRECT says;
  // ":": a missing value is told apart from an unknown option.
  GetoptTables tables{"-:h", {}};
  tables.long_options.push_back({"help", no_argument, nullptr, kHelp});
  tables.long_options.push_back({"version", no_argument, nullptr, kVersion});
  for (std::size_t i = 0; i < rules.options.size(); ++i) {
    const OptionRule& rule = rules.options[i];
    const int code = kFirstOwn + static_cast<int>(i);
    if (rule.letter != 0) {
      tables.short_options += rule.letter;
      if (rule.takes_value) tables.short_options += ':';
    }
    if (!rule.name.empty())
      tables.long_options.push_back(
          {rule.name.data(), rule.takes_value ? required_argument : no_argument, nullptr, code});
  }
  // getopt_long finds the end of the table by this all-zero entry.
  tables.long_options.push_back({nullptr, 0, nullptr, 0});
  return tables;
}

// The option of a short letter, or null.
const OptionRule* RuleOfLetter(const CommandLineRules& rules, int letter) {
  for (const OptionRule& rule : rules.options)
    if (rule.letter != 0 && rule.letter == letter) return &rule;
  return nullptr;
}

// getopt_long's state, reset for each parse (optind 0 makes glibc start anew).
class GetoptRun {
 public:
  GetoptRun(const std::vector<std::string>& arguments, const CommandLineRules& rules)
      : rules_(rules), tables_(TablesFor(rules)), storage_(arguments) {
    // getopt_long starts at argv[1], so the program name has to fill place 0.
    storage_.insert(storage_.begin(), std::string(rules.program));
    // The pointers are taken only after the insertion, which moves the strings. In the "-" mode
    // getopt_long does not reorder argv_, so optind also indexes storage_.
    for (std::string& word : storage_) argv_.push_back(word.data());
    argv_.push_back(nullptr);
    optind = 0;
    // Keeps getopt_long from printing messages of its own; Refused records the problem instead.
    opterr = 0;
  }

  CommandLine Parse();

 private:
  int argc() const { return static_cast<int>(storage_.size()); }
  void TakeRest(std::vector<std::string>& into, int from) const {
    for (int i = from; i < argc(); ++i) into.push_back(storage_[static_cast<std::size_t>(i)]);
  }
  // Handles a code getopt_long gave; false when the scan ends.
  bool Take(int code, int word_start, CommandLine& line);
  void Refused(int word_start, CommandLine& line);

  const CommandLineRules& rules_;
  GetoptTables tables_;
  std::vector<std::string> storage_;
  std::vector<char*> argv_;
};

CommandLine GetoptRun::Parse() {
  CommandLine line;
  for (;;) {
    // The word getopt_long is about to read (it reads on within "-ab").
    const int word_start = optind == 0 ? 1 : optind;
    const int code =
        getopt_long(argc(), argv_.data(), tables_.short_options.c_str(), tables_.long_options.data(), nullptr);
    // Without a "--", optind equals argc() here and nothing is added.
    if (code == -1) {
      TakeRest(line.words, optind);  // what follows "--"
      return line;
    }
    if (!Take(code, word_start, line)) return line;
  }
}

bool GetoptRun::Take(int code, int word_start, CommandLine& line) {
  switch (code) {
    case kWord:
      if (!rules_.first_word_ends_options) {
        line.words.emplace_back(optarg);
        return true;
      }
      // optind already stands behind the word just returned, so one back is the word itself: for
      // "a -x", a is word 1 and optind is 2.
      TakeRest(line.words, optind - 1);
      return false;
    case 'h':
    case kHelp:
      // The first of help and version stays; a later one changes nothing.
      if (line.request == CommandLine::Request::kRun) line.request = CommandLine::Request::kHelp;
      return true;
    case kVersion:
      if (line.request == CommandLine::Request::kRun) line.request = CommandLine::Request::kVersion;
      return true;
    case '?':
    // With first_word_ends_options, words can be filled here only by Refused taking the dash word
    // and all behind it, so the scan ends. After a real problem it goes on, and a later --help is
    // still found.
    case ':': Refused(word_start, line); return line.words.empty() || !rules_.first_word_ends_options;
    default: break;
  }
  const OptionRule* rule =
      code >= kFirstOwn ? &rules_.options[static_cast<std::size_t>(code - kFirstOwn)] : RuleOfLetter(rules_, code);
  if (rule == nullptr) return true;
  // The pointer leads into rules_.options, so the caller's rules must stay alive and unchanged as
  // long as the CommandLine is used.
  line.given.push_back({rule, rule->takes_value && optarg != nullptr ? optarg : ""});
  if (!rule->hands_on_the_rest) return true;
  // Set even when no words follow, so an empty list differs from the option not being given.
  line.handed_on.emplace();
  TakeRest(*line.handed_on, optind);
  return false;
}

// An unknown option, a missing value or a value given to an option without one.
void GetoptRun::Refused(int word_start, CommandLine& line) {
  const std::string& word = storage_[static_cast<std::size_t>(word_start < argc() ? word_start : argc() - 1)];
  // True for "-x" and "-xy", false for "-" and "--x".
  const bool dash_word = word.size() > 1 && word[0] == '-' && word[1] != '-';
  if (rules_.unknown_dash_word_is_a_word && dash_word && optopt != 0 && RuleOfLetter(rules_, optopt) == nullptr &&
      line.words.empty() && rules_.first_word_ends_options) {
    // Starts at word_start, not optind: after the x of "-xy" is refused, optind still depends on
    // how much of the word has been read.
    TakeRest(line.words, word_start);
    return;
  }
  if (line.problem) return;  // the first one is told
  OptionProblem& problem = line.problem;
  const OptionRule* rule = nullptr;
  // glibc leaves in optopt the code of a known long option, the letter of a short one, or 0 for a
  // long name it cannot resolve.
  if (optopt >= kFirstOwn) rule = &rules_.options[static_cast<std::size_t>(optopt - kFirstOwn)];
  else if (optopt != 0) rule = RuleOfLetter(rules_, optopt);
  // An option that takes a value can only be refused for lacking it.
  if (rule != nullptr && rule->takes_value) {
    problem = {OptionProblem::Kind::kValueMissing, word, rule};
  } else if (rule != nullptr && !dash_word) {
    // A long option such as "--force=1" whose rule takes no value.
    problem = {OptionProblem::Kind::kValueNotAllowed, word, rule};
  } else if (optopt == kHelp || optopt == kVersion) {
    // "--help=x" arrives here: these two codes have no OptionRule, so the whole word is kept
    // without an option.
    problem = {OptionProblem::Kind::kUnknown, word, nullptr};
  } else {
    // One unknown letter of "-xy" is shown as "-x".
    problem = {OptionProblem::Kind::kUnknown,
               dash_word && optopt != 0 ? std::string{'-', static_cast<char>(optopt)} : word, nullptr};
  }
}

// A name of one character matches either form, so Has("o") finds an option given as --output if
// its letter is 'o'.
bool NamedBy(const OptionRule& rule, std::string_view name) {
  return (!rule.name.empty() && rule.name == name) || (name.size() == 1 && rule.letter == name[0]);
}

}  // namespace

bool CommandLine::Has(std::string_view name) const {
  for (const GivenOption& option : given)
    if (NamedBy(*option.option, name)) return true;
  return false;
}

std::optional<std::string> CommandLine::Value(std::string_view name) const {
  // The loop runs to the end so that a later value replaces an earlier one. An option given
  // without a value yields an empty string, one not given nullopt.
  std::optional<std::string> value;
  for (const GivenOption& option : given)
    if (NamedBy(*option.option, name)) value = option.value;
  return value;
}

CommandLine ParseCommandLine(const std::vector<std::string>& arguments, const CommandLineRules& rules) {
  // optind and its companions are global to the process, so two parses must not run at the same
  // time.
  return GetoptRun(arguments, rules).Parse();
}

CommandLine ParseCommandLine(int argc, char** argv, const CommandLineRules& rules) {
  // With argc 0 there is no program name to skip, and the range is empty.
  return ParseCommandLine(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc), rules);
}

std::optional<int> AnswerHelpOrVersion(const CommandLine& line, const CommandLineRules& rules) {
  if (line.request == CommandLine::Request::kRun) return std::nullopt;
  const std::string text =
      line.request == CommandLine::Request::kHelp ? InLocaleCharacters(rules.usage) : VersionText(rules.program);
  std::fwrite(text.data(), 1, text.size(), stdout);
  // Standard output may be buffered, so a failed write can show only when the text is flushed.
  return std::fflush(stdout) == 0 ? 0 : 1;
}

std::string ShownOptionWord(std::string_view word) {
  std::string shown;
  for (char c : word) shown += (c >= 0x20 && c < 0x7f) ? c : '?';
  return shown;
}

std::string ShownOptionName(const OptionRule& option) {
  if (!option.name.empty()) return "--" + std::string(option.name);
  return std::string{'-', option.letter};
}

// The two value kinds need problem.option set, as Refused does.
std::string ProblemText(const OptionProblem& problem) {
  switch (problem.kind) {
    case OptionProblem::Kind::kNone: return "";
    case OptionProblem::Kind::kUnknown: return "unbekannte Option " + ShownOptionWord(problem.word);
    case OptionProblem::Kind::kValueMissing:
      return "die Option " + ShownOptionName(*problem.option) + " braucht einen Wert";
    case OptionProblem::Kind::kValueNotAllowed:
      return "die Option " + ShownOptionName(*problem.option) + " nimmt keinen Wert";
  }
  return "";
}

// Call it after AnswerHelpOrVersion returned nullopt and with a problem set, since a request for
// help or version outranks the problem.
int RefuseCommandLine(const CommandLine& line, const CommandLineRules& rules) {
  const std::string program(rules.program);
  const std::string text = program + ": " + ProblemText(line.problem) + "\nHilfe: " + program + " --help\n";
  std::fputs(InLocaleCharacters(text).c_str(), stderr);
  return 2;
}

std::string VersionText(std::string_view program) {
  return std::string(program) + " " + std::string(PackageVersion()) + "\n";
}

std::string_view PackageVersion() { return BREVANTO_VERSION; }

}  // namespace brevanto
