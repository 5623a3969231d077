// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/program_options.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace brevanto {

namespace {

using Words = std::vector<std::string>;

// The rules of the five programs, as their mains give them.
const CommandLineRules kBrevanto{"brevanto", "Aufruf: brevanto [/L | /D]\n", {}, true, true};
// The first flag ends option parsing at the first word, so what follows /C stays untouched. The
// second, set for brevanto alone, also lets a word with a single dash be that first word.
const CommandLineRules kCommand{"brevanto-command", "Aufruf: brevanto-command /C ZEILE\n", {}, true, false};
// An option given by name alone has no short letter and takes no value: -f is unknown here and
// --force=ja is refused.
const CommandLineRules kSetup{"brevanto-setup", "Aufruf: brevanto-setup DIR\n", {{"force"}}, false, false};
const CommandLineRules kConvert{"brevanto-convert",
                                "Aufruf: brevanto-convert\n",
                                {{"to", 0, true}, {"from", 0, true}, {"output", 'o', true}, {"replace"}},
                                false,
                                false};
// The fourth field of lp makes it hand on the rest: the words after --lp are kept for handed_on
// instead of being parsed.
const CommandLineRules kPrint{"brevanto-print",
                              "Aufruf: brevanto-print [-o DATEI]\n",
                              {{"output", 'o', true}, {"paper", 0, true}, {"margin", 0, true}, {"lp", 0, false, true}},
                              true,
                              false};

// The code stays empty when the command line asks for neither help nor version and the program is
// to run on.
struct Answer {
  std::optional<int> code;
  std::string out;
};

// Parses and answers while stdout is captured. The capture must be fetched before the next one
// starts, since GoogleTest allows only one at a time.
Answer Answered(const Words& words, const CommandLineRules& rules) {
  testing::internal::CaptureStdout();
  Answer answer;
  answer.code = AnswerHelpOrVersion(ParseCommandLine(words, rules), rules);
  answer.out = testing::internal::GetCapturedStdout();
  return answer;
}

TEST(ProgramOptions, HelpAndVersionAnswerInEveryProgramWithExitZero) {
  for (const CommandLineRules* rules : {&kBrevanto, &kCommand, &kSetup, &kConvert, &kPrint}) {
    // Help wins over a bad option typed after it, so --bogus and -x cause no refusal here.
    for (const Words& words : {Words{"-h"}, Words{"--help"}, Words{"--help", "--bogus"}, Words{"-h", "-x"}}) {
      Answer help = Answered(words, *rules);
      EXPECT_EQ(help.code, 0) << rules->program << " " << words.front();
      // Comparing the whole output also shows that nothing but the usage text was printed.
      EXPECT_EQ(help.out, rules->usage) << rules->program;
    }
    Answer version = Answered({"--version"}, *rules);
    EXPECT_EQ(version.code, 0);
    EXPECT_EQ(version.out, std::string(rules->program) + " " + std::string(PackageVersion()) + "\n");
  }
  // Where options may follow words, help and version are found behind them.
  EXPECT_EQ(Answered({"import", "--version"}, kConvert).code, 0);
  EXPECT_EQ(Answered({"DIR", "-h"}, kSetup).code, 0);
  // Where the first word ends the options, what follows it is not looked at.
  EXPECT_EQ(Answered({"/C", "backup", "--help"}, kCommand).code, std::nullopt);
  // /L is brevanto's first word and ends the options, so -h is an ordinary word and no answer is
  // given.
  EXPECT_EQ(Answered({"/L", "-h"}, kBrevanto).code, std::nullopt);
  EXPECT_EQ(Answered({"--lp", "--help"}, kPrint).code, std::nullopt);
  // A bare -- ends the options even in a program that otherwise accepts them behind words.
  EXPECT_EQ(Answered({"--", "--help"}, kSetup).code, std::nullopt);
}

TEST(ProgramOptions, WordsAndOwnOptionsAsEachProgramMixesThem) {
  const CommandLine setup = ParseCommandLine({"DIR", "--force"}, kSetup);
  EXPECT_EQ(setup.words, Words{"DIR"});
  EXPECT_TRUE(setup.Has("force"));
  EXPECT_FALSE(setup.problem);

  const CommandLine convert =
      ParseCommandLine({"export", "A.QMD", "--to=google", "-o", "-", "--output", "x.csv", "--", "-v"}, kConvert);
  // The words keep their order without the options between them. The lone - is the value of -o,
  // the -- is dropped, and -v behind it counts as a word.
  EXPECT_EQ(convert.words, (Words{"export", "A.QMD", "-v"}));
  EXPECT_EQ(convert.Value("to"), "google");
  EXPECT_EQ(convert.Value("output"), "x.csv");  // the last one counts
  EXPECT_EQ(convert.Value("from"), std::nullopt);

  const CommandLine command = ParseCommandLine({"/C", "backup C:\\*.qmd a: /s", "--x"}, kCommand);
  // The command line after /C is one argument and stays one, blanks included; --x is no problem
  // because the options ended at /C.
  EXPECT_EQ(command.words, (Words{"/C", "backup C:\\*.qmd a: /s", "--x"}));
  EXPECT_FALSE(command.problem);

  const CommandLine print = ParseCommandLine({"--paper", "letter", "--lp", "-d", "Buero", "-o", "x"}, kPrint);
  EXPECT_EQ(print.Value("paper"), "letter");
  EXPECT_FALSE(print.Has("o"));
  // Stops the test here if nothing was handed on, because the next check dereferences the
  // optional.
  ASSERT_TRUE(print.handed_on.has_value());
  // The -o behind --lp is passed along with its value, although brevanto-print has an -o of its
  // own.
  EXPECT_EQ(*print.handed_on, (Words{"-d", "Buero", "-o", "x"}));

  // brevanto takes any first word as its printer argument, a dash word too.
  for (const Words& words : {Words{"/L"}, Words{"-x"}, Words{"-"}, Words{"/d", "--bogus"}, Words{"-Laser", "-h"}}) {
    const CommandLine brevanto = ParseCommandLine(words, kBrevanto);
    EXPECT_FALSE(brevanto.problem) << words.front();
    // For -Laser -h this shows that the -h behind the first word no longer asks for help.
    EXPECT_EQ(brevanto.request, CommandLine::Request::kRun) << words.front();
    EXPECT_EQ(brevanto.words, words) << words.front();
  }
}

// The table covers each kind of problem with its exact text. In a cluster only the offending
// letter is named (-xy gives -x), a short option missing its value appears under its long name (-o
// gives --output), and control characters become question marks, so an escape sequence cannot act
// on the terminal.
TEST(ProgramOptions, ProblemsNameTheWordAsTypedAndNeverReachTheTerminalRaw) {
  struct Case {
    Words words;
    // A reference suffices, as the rules are constants at namespace scope and outlive the table.
    const CommandLineRules& rules;
    OptionProblem::Kind kind;
    const char* text;
  } cases[] = {
      {{"--bogus", "x"}, kSetup, OptionProblem::Kind::kUnknown, "unbekannte Option --bogus"},
      {{"DIR", "-f"}, kSetup, OptionProblem::Kind::kUnknown, "unbekannte Option -f"},
      {{"--bogus=1"}, kPrint, OptionProblem::Kind::kUnknown, "unbekannte Option --bogus=1"},
      {{"-xy"}, kCommand, OptionProblem::Kind::kUnknown, "unbekannte Option -x"},
      {{"--bogus", "/L"}, kBrevanto, OptionProblem::Kind::kUnknown, "unbekannte Option --bogus"},
      {{"export", "--to"}, kConvert, OptionProblem::Kind::kValueMissing, "die Option --to braucht einen Wert"},
      {{"-o"}, kPrint, OptionProblem::Kind::kValueMissing, "die Option --output braucht einen Wert"},
      {{"--lp=-d"}, kPrint, OptionProblem::Kind::kValueNotAllowed, "die Option --lp nimmt keinen Wert"},
      {{"--force=ja", "DIR"}, kSetup, OptionProblem::Kind::kValueNotAllowed, "die Option --force nimmt keinen Wert"},
      {{"--\x1b]0;x\a"}, kSetup, OptionProblem::Kind::kUnknown, "unbekannte Option --?]0;x?"},
  };
  for (const Case& c : cases) {
    const CommandLine line = ParseCommandLine(c.words, c.rules);
    EXPECT_EQ(line.problem.kind, c.kind) << c.words.front();
    EXPECT_EQ(ProblemText(line.problem), c.text) << c.words.front();
  }
}

TEST(ProgramOptions, TheRefusalOfAnUnknownOptionExitsTwo) {
  testing::internal::CaptureStderr();
  const int code = RefuseCommandLine(ParseCommandLine({"--bogus"}, kBrevanto), kBrevanto);
  EXPECT_EQ(code, 2);
  // The program name and the help hint are added by the refusal; ProblemText alone yields only the
  // middle part.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "brevanto: unbekannte Option --bogus\nHilfe: brevanto --help\n");
}

// The rounds use identical words, so a parser position left over from one round would show as a
// missing value in the next; the round number in the message tells which.
TEST(ProgramOptions, EachParseStartsAfresh) {
  // getopt_long keeps its place between calls: a second parse must not go on from it.
  for (int round = 0; round < 3; ++round) {
    const CommandLine line = ParseCommandLine({"-o", "a.pdf", "--paper", "a4"}, kPrint);
    EXPECT_EQ(line.Value("o"), "a.pdf") << round;
    EXPECT_EQ(line.Value("paper"), "a4") << round;
  }
}

}  // namespace

}  // namespace brevanto
