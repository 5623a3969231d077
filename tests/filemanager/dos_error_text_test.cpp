// SPDX-License-Identifier: GPL-3.0-or-later
#include "console/dos_error_text.h"

#include <gtest/gtest.h>

#include "support/console_fixture.h"
#include "text/cp437.h"

namespace brevanto {

namespace {

// The text has to cover the 56 cells between the box's inner margins, or remains of an earlier
// message would stay visible. The range runs past both ends of the known codes, 1 to 36.
TEST(DosErrorText, EveryMessageFillsTheBoxExactly) {
  for (int code = -2; code <= 40; ++code) EXPECT_EQ(DosErrorText(code).size(), 56u) << code;
}

TEST(DosErrorText, MessagesByCode) {
  struct Case {
    int code;
    const char* text;
  } cases[] = {
      {1, " Ungültiger \"INT 21h\"-Funktionscode                     "},
      {2, " Datei / Verzeichnis nicht gefunden                     "},
      {5, "Zugriff verwehrt z.B. Verzeichnis nicht leer bei Löschen"},
      {16, "Versuch,das Stand.-Direct. des Stand.-Laufw. zu löschen "},
      {18, " Keine weiteren Files mehr gefunden                     "},
      {36, " Sharing-Puffer ist übergelaufen                        "},
      {0, " Unbekannter Fehler                                     "},
      {-1, " Unbekannter Fehler                                     "},
      {37, " Unbekannter Fehler                                     "},
      {150, " Unbekannter Fehler                                     "},
  };
  // The expected texts are UTF-8, where an umlaut takes two bytes; the function returns one byte
  // per character, so they are converted before the comparison.
  for (const auto& c : cases) EXPECT_EQ(DosErrorText(c.code), cp437(c.text)) << c.code;
}

// Code 0 supplies the text for unknown codes. Each of the codes 1 to 36 must differ from it and
// from every later one, so a row left out or entered twice shows up.
TEST(DosErrorText, AllTableRowsDifferAndAreKnown) {
  std::string unknown = DosErrorText(0);
  for (int a = 1; a <= 36; ++a) {
    EXPECT_NE(DosErrorText(a), unknown) << a;
    for (int b = a + 1; b <= 36; ++b) EXPECT_NE(DosErrorText(a), DosErrorText(b)) << a << " " << b;
  }
}

using DosErrorBoxTest = ConsoleTest;

// The frame covers columns 11 to 69: two border cells around 57 blanks.
TEST_F(DosErrorBoxTest, BoxFrameAndColours) {
  DosErrorBox(console);
  EXPECT_EQ(RowText(console, 8, 11, 69), "╔═ Dos-Fehler ════════════════════════════════════════════╗");
  EXPECT_EQ(RowText(console, 9, 11, 69), "║" + std::string(57, ' ') + "║");
  EXPECT_EQ(RowText(console, 10, 11, 69), "╚═════════════════════════════════════════════════════════╝");
  EXPECT_EQ(RowText(console, 8, 10, 10), " ");
  EXPECT_EQ(ForegroundAt(console, 11, 8), kWhite);
  EXPECT_EQ(BackgroundAt(console, 69, 10), kRed);
  // The background sits in the high four bits. White on red stays set after the call, so text
  // written next appears in the box's colours.
  EXPECT_EQ(console.Attribute(), (kRed << 4) | kWhite);
}

// The keys x and Return are swallowed and Esc ends the wait, which is why the queue is empty
// afterwards. The message fills columns 13 to 68, with column 12 left blank beside the border.
TEST_F(DosErrorBoxTest, ReportBeepsLowShowsTheMessageInsideAndWaitsForEsc) {
  keys.Press({"x", "Return", "Esc"});
  bool parked = false;
  ReportDosError(console, 5, [&] { parked = true; });
  EXPECT_EQ(RowText(console, 9, 13, 68), "Zugriff verwehrt z.B. Verzeichnis nicht leer bei Löschen");
  EXPECT_EQ(RowText(console, 9, 11, 12), "║ ");
  EXPECT_EQ(RowText(console, 9, 69, 69), "║");
  EXPECT_EQ(sound.Frequencies(), std::vector<int>{1000});
  EXPECT_TRUE(parked);
  EXPECT_TRUE(keys.Empty());
}

}  // namespace

}  // namespace brevanto
