/*
 * Checks a score that lays the term over the field at successive offsets, counts the positions
 * where both hold the same byte, and keeps the highest count. One table covers the limits on
 * length and offset, and a second test shows a later offset beating the first.
 */
#include <gtest/gtest.h>

#include "addresses/match_score.h"
#include "platform/text/cp437.h"

namespace {

struct ScoreCase {
  // The padding blanks are part of the data: with the field cut to "Meier", the padded term would
  // score 5 instead of 12.
  const char* field;  // UTF-8, as stored (blank-padded where a field would be)
  const char* term;
  int score;
  const char* why;
};

TEST(MatchScore, HandWorkedCases) {
  // The expected values fit a last offset of the field's length, capped at 12, minus 3: four
  // characters give offsets 0 and 1, eight give 0 to 5, a padded name 0 to 9.
  const ScoreCase cases[] = {
      {"Meier                         ", "Meyer", 4, "M, e, e, r at offset 0"},
      {"Schmaier                      ", "mai", 3, "m, a, i at offset 3"},
      {"Meier                         ", "meier", 4, "case counts: the m misses, e i e r agree"},
      {"MEIER                         ", "meier", 0, "no small letter agrees with a capital"},
      {"Müller                        ", "Muller", 5, "ü and u are different bytes"},
      {"Müller                        ", "Müller", 6, "umlaut agrees with umlaut"},
      {"Meier                         ", "Me", 2, "a term of two characters stays below the threshold"},
      {"Meier                         ", "", 0, "the empty term scores nothing"},
      {"Meier                         ", "Meier       ", 12, "the blanks of a padded term agree with the padding"},
      {"Schmidt-Rottluff              ", "Rottluff", 4, "only 12 characters of the field: R o t t at offset 8"},
      {"xxxxxxxxxxxMeier              ", "Meier", 0, "the name behind character 12 is never looked at"},
      {"1234", "234", 3, "PLZ: offset 1 holds 2 3 4"},
      {"ab12", "12", 0, "PLZ: offsets 0 and 1 only, the 12 at offset 2 is not tried"},
      {"01.02.45", "45", 0, "GEBOREN: offsets 0 to 5, the 45 at offset 6 is not tried"},
      {"01.02.45", "2.4", 3, "GEBOREN: offset 4"},
      {"ab", "ab", 0, "a field text of two characters scores 0"},
      {"abc", "abc", 3, "three characters: offset 0 only"},
      {"abcdefghijklmnop", "abcdefghijklmnop", 12, "at most 12 characters are compared"},
      {"aXbXcXdXeXfX", "abcdef", 1, "agreement is counted position by position, not as a subsequence"},
  };
  // Both texts must be converted first, since ü is two bytes in UTF-8 but one in CP437:
  // unconverted, "Müller" against itself would score 7, not 6.
  for (const auto& c : cases)
    EXPECT_EQ(MatchScore(cp437(c.field), cp437(c.term)), c.score) << c.field << " / " << c.term << ": " << c.why;
}

// In the second check offset 9 leaves just j, k and l to compare; the term's m and n have no
// counterpart and cost nothing.
TEST(MatchScore, TheBestOffsetWins) {
  // "Meyer" stands at offset 5 of "Frau Meyer", where all five agree.
  EXPECT_EQ(MatchScore("Frau Meyer  ", "Meyer"), 5);
  // A term longer than the rest of the field is compared only as far as the field goes.
  EXPECT_EQ(MatchScore("abcdefghijkl", "jklmn"), 3);
}

}  // namespace
