// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/program_options.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace brevanto {

namespace {

// Runs AnswerStandardOptions on the words (the program name first is added)
// and returns its answer with what it wrote to standard output and error.
struct Answer {
  std::optional<int> code;
  std::string out, err;
};

Answer Answered(std::vector<std::string> words, const ProgramOptions& program) {
  words.insert(words.begin(), "prog");
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  Answer answer;
  answer.code = AnswerStandardOptions(static_cast<int>(words.size()), argv.data(), program);
  answer.out = testing::internal::GetCapturedStdout();
  answer.err = testing::internal::GetCapturedStderr();
  return answer;
}

const ProgramOptions kProgram{"brevanto-print", "Aufruf: brevanto-print [-o DATEI]\n", {"--force", "--to"}, {"--lp"}};

TEST(ProgramOptions, HelpAndVersionAnswerOnStandardOutputWithExitZero) {
  Answer help = Answered({"--help"}, kProgram);
  EXPECT_EQ(help.code, 0);
  EXPECT_EQ(help.out, "Aufruf: brevanto-print [-o DATEI]\n");
  EXPECT_EQ(help.err, "");
  Answer version = Answered({"--force", "--version"}, kProgram);
  EXPECT_EQ(version.code, 0);
  EXPECT_EQ(version.out, "brevanto-print " + std::string(PackageVersion()) + "\n");
}

TEST(ProgramOptions, UnknownDoubleDashOptionIsRefusedWithExitTwo) {
  Answer answer = Answered({"--bogus", "x"}, kProgram);
  EXPECT_EQ(answer.code, 2);
  EXPECT_EQ(answer.out, "");
  EXPECT_EQ(answer.err, "brevanto-print: unbekannte Option --bogus\nHilfe: brevanto-print --help\n");
}

TEST(ProgramOptions, AnOptionFromOutsideNeverReachesTheTerminalRaw) {
  Answer answer = Answered({"--\x1b]0;x\a"}, kProgram);
  EXPECT_EQ(answer.code, 2);
  EXPECT_EQ(answer.err.find('\x1b'), std::string::npos);
  EXPECT_EQ(answer.err.find('\a'), std::string::npos);
}

TEST(ProgramOptions, LeavesEverythingElseToTheProgram) {
  const std::vector<std::vector<std::string>> go_on = {
      {},                             // no arguments
      {"/L"},                         // the printer kind of brevanto
      {"/C", "backup --help"},        // a command line that merely holds the text
      {"--force", "DIR"},             // an own option
      {"--to=vcard3", "x"},           // an own option with its value
      {"-o", "x.pdf", "--bogus"},     // the scan ends at the first word without "--"
      {"--lp", "--help", "-d", "Q"},  // everything behind --lp belongs to lp
      {"--", "--help"},               // "--" ends the options
  };
  for (const auto& words : go_on) {
    Answer answer = Answered(words, kProgram);
    EXPECT_EQ(answer.code, std::nullopt) << (words.empty() ? "(none)" : words.front());
    EXPECT_EQ(answer.out + answer.err, "");
  }
}

}  // namespace

}  // namespace brevanto
