// SPDX-License-Identifier: GPL-3.0-or-later
// The command line of brevanto-print.
#include "print/print_options.h"

#include <gtest/gtest.h>

namespace brevanto {

namespace {

using Args = std::vector<std::string>;

// A parse result comes in two parts. An empty problem means the line was accepted, and the options
// are looked at only after that has been asserted.
TEST(PrintOptions, WhatTheCommandLineSets) {
  const ParsedOptions plain = ParsePrintOptions({"-o", "liste.pdf"});
  ASSERT_EQ(plain.problem, "");
  EXPECT_EQ(plain.options.output, "liste.pdf");
  EXPECT_FALSE(plain.options.lp.has_value());
  EXPECT_EQ(plain.options.setup.paper, PageSetup::Paper::kA4);
  EXPECT_EQ(plain.options.setup.margin_left, 10);

  // Both spellings of an option are mixed here, "--paper=Letter" in one word and "--margin" with
  // its value in the next. Four margins run top, right, bottom, left, so 5,6,7,8 puts 8 on the
  // left.
  const ParsedOptions full =
      ParsePrintOptions({"--paper=Letter", "--margin", "5,6,7,8", "--lp", "-d", "Buero", "-o", "x"});
  ASSERT_EQ(full.problem, "");
  EXPECT_EQ(full.options.setup.paper, PageSetup::Paper::kLetter);
  EXPECT_EQ(full.options.setup.margin_top, 5);
  EXPECT_EQ(full.options.setup.margin_right, 6);
  EXPECT_EQ(full.options.setup.margin_bottom, 7);
  EXPECT_EQ(full.options.setup.margin_left, 8);
  // Everything after --lp belongs to lp, even what looks like our own options.
  EXPECT_EQ(full.options.lp, (Args{"-d", "Buero", "-o", "x"}));
  // The "-o x" stood behind --lp and went into lp's words, so no output file is set although -o
  // was typed.
  EXPECT_FALSE(full.options.output.has_value());

  const ParsedOptions bare_lp = ParsePrintOptions({"--margin=12.5", "--lp"});
  ASSERT_EQ(bare_lp.problem, "");
  // An optional without a value would not equal an empty list. A bare --lp therefore has to give a
  // list with no words in it, unlike the first command line, where lp has no value at all.
  EXPECT_EQ(bare_lp.options.lp, Args{});
  EXPECT_EQ(bare_lp.options.setup.margin_bottom, 12.5);

  const ParsedOptions attached = ParsePrintOptions({"--output=a.pdf", "--paper", "letter", "--margin=3"});
  ASSERT_EQ(attached.problem, "");
  EXPECT_EQ(attached.options.output, "a.pdf");
  EXPECT_EQ(attached.options.setup.paper, PageSetup::Paper::kLetter);
  EXPECT_EQ(attached.options.setup.margin_top, 3);
  EXPECT_EQ(attached.options.setup.margin_left, 3);

  // Only the action is compared, so an unknown option behind --help must not change it.
  EXPECT_EQ(ParsePrintOptions({"--help", "--bogus"}).options.action, PrintOptions::Action::kHelp);
  EXPECT_EQ(ParsePrintOptions({"-h"}).options.action, PrintOptions::Action::kHelp);
  EXPECT_EQ(ParsePrintOptions({"--version"}).options.action, PrintOptions::Action::kVersion);
}

TEST(PrintOptions, WrongCommandLinesAreRefusedWithAReason) {
  // A nullptr as reason asks for some problem without fixing its text. In the margin case with a
  // fixed text, 100 mm on both sides leaves 10 of A4's 210 mm of width, which already counts as no
  // room.
  const std::pair<Args, const char*> cases[] = {
      {{}, "Bitte -o DATEI.pdf oder --lp angeben."},
      {{"--paper", "a4"}, "Bitte -o DATEI.pdf oder --lp angeben."},
      {{"-o"}, "Die Option -o braucht einen Wert."},
      {{"-o", ""}, "Der Name der Ausgabedatei ist leer."},
      {{"--paper", "a5", "-o", "x.pdf"}, "Unbekanntes Papierformat \"a5\": a4 oder letter."},
      {{"--margin", "200", "-o", "x.pdf"}, nullptr},
      {{"--margin", "-1", "-o", "x.pdf"}, nullptr},
      {{"--margin", "1,2,3", "-o", "x.pdf"}, nullptr},
      {{"--margin", "1,2,3,4,", "-o", "x.pdf"}, nullptr},
      {{"--margin", "zehn", "-o", "x.pdf"}, nullptr},
      {{"--margin", "100", "-o", "x.pdf"}, "Die Ränder lassen auf dem Papier keinen Platz für den Druck."},
      {{"-x", "-o", "x.pdf"}, "Unbekannte Option oder überzähliges Wort \"-x\"."},
      {{"-o", "a.pdf", "b.pdf"}, "Unbekannte Option oder überzähliges Wort \"b.pdf\"."},
      {{"--lp=-d"}, "Die Optionen für lp folgen --lp als eigene Wörter, ohne \"=\"."},
      {{"--output="}, "Der Name der Ausgabedatei ist leer."},
      {{"--output"}, "Die Option -o braucht einen Wert."},
      {{"-o", "x.pdf", "--paper"}, "Die Option --paper braucht einen Wert."},
      {{"-o", "x.pdf", "--margin"}, "Die Option --margin braucht einen Wert."},
      {{"--paper=", "-o", "x.pdf"}, "Unbekanntes Papierformat \"\": a4 oder letter."},
      {{"--bogus=1", "-o", "x.pdf"}, "Unbekannte Option oder überzähliges Wort \"--bogus=1\"."},
  };
  for (const auto& [args, reason] : cases) {
    const ParsedOptions parsed = ParsePrintOptions(args);
    std::string joined;
    for (const auto& a : args) joined += a + " ";
    // This check runs for the nullptr cases too; without it they would test nothing. The joined
    // words tell which command line failed.
    EXPECT_NE(parsed.problem, "") << joined;
    if (reason != nullptr) {
      EXPECT_EQ(parsed.problem, reason) << joined;
    }
  }
}

}  // namespace

}  // namespace brevanto
