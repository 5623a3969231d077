// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addresses/search.h"
#include "support/address_files.h"
#include "support/test_machine.h"
#include "text/cp437.h"

namespace brevanto {

namespace {

using address_files::Address;
using address_files::FileBytes;
using address_files::Named;

// The searches as the editor calls them: on the open address file, with the
// position of the current address (1-based) and the search state, keys typed
// into the pick list and the term input.
class SearchTest : public ::testing::Test {
 protected:
  // Position and search state are left as they are here, so a test that calls this again, in a
  // loop for instance, must set them itself before the next search.
  void Open(const std::vector<AddressRecord>& records) {
    m.drive.WriteFile("KUNDEN.QMD", FileBytes(records));
    file.Bind("C:\\KUNDEN.QMD");
    // A fatal assertion ends only this helper, not the test that called it. The test would go on
    // with a file that is not open.
    ASSERT_EQ(file.Open(), 0);
    // Something on the screen that the search must leave as it found it.
    m.console.SetColours(kYellow, kBlue);
    // The search writes its prompt over row 21 from column 3, so this text shows whether the row
    // is put back afterwards.
    m.console.WriteAt(3, 21, "Zeile 21 des Editors");
    m.console.WriteAt(54, 23, " Datensatz :");
  }
  // Keys for Alt+S: the field in the pick list, then the term and Return.
  void PickAndType(int field, std::string_view term) {
    // Fields count from 1 and the list opens on the first, so field n takes n - 1 presses of Down;
    // field 1 takes none.
    for (int i = 1; i < field; ++i) m.keys.Press("Down");
    // The first Return picks the field, the second ends the term input.
    m.keys.Press("Return").Type(term).Press("Return");
  }
  // The keys must be queued before the run. If the search asks for more than were queued, the run
  // stops there and the outcome has waiting_for_key set, with the screen as it stood at that
  // moment.
  RunOutcome Search() {
    return m.Run([&] { SearchAddress(m.platform, file, position, state); });
  }
  // Takes field and term from the state alone, without pick list or input, so tests can set the
  // state directly and queue no keys.
  RunOutcome SearchNext() {
    return m.Run([&] { SearchNextAddress(m.platform, file, position, state); });
  }

  // Must stand before the file, which is built from its file system: members are initialised in
  // the order of their declaration.
  TestMachine m;
  AddressFile file{m.files};
  std::uint32_t position = 1;
  SearchState state;
};

// Against "Meyer" the names score 0, 3, 4 and 5, so record 4 wins although records 2 and 3 are
// matches too. Starting at 2 makes no difference, as this search takes in the whole file.
TEST_F(SearchTest, GoesToTheBestMatchOfTheWholeFile) {
  Open({Named("Schulz"), Named("Maier"), Named("Meier"), Named("Meyer")});
  const ScreenCells before = m.console.Cells();
  position = 2;
  PickAndType(kName, "Meyer");
  auto outcome = Search();
  ASSERT_FALSE(outcome.waiting_for_key) << outcome;
  EXPECT_EQ(position, 4u);
  EXPECT_EQ(state.field, kName);
  EXPECT_EQ(state.term, "Meyer");
  EXPECT_EQ(file.Position(), 4);  // just behind the address to show
  EXPECT_EQ(m.console.Cells(), before);
  // One tone for a search that finds something; a search without a match sounds a second one.
  EXPECT_EQ(m.sound.Frequencies(), std::vector<int>{2000});
  EXPECT_TRUE(m.keys.Empty());
}

// A score counts the characters that agree at the same place, and 3 is enough. "Maier" under
// "Meyer" agrees in M, e and r, "Meier" in M, e, e and r.
TEST_F(SearchTest, HandWorkedFiles) {
  struct Case {
    std::vector<AddressRecord> records;
    int field;
    const char* term;
    std::uint32_t found;
    const char* why;
  };
  const Case cases[] = {
      {{Named("Schulz"), Named("Meier"), Named("Maier")}, kName, "Meyer", 2, "Meier (4) beats Maier (3)"},
      {{Named("Schulz"), Named("Meier"), Named("Meier")}, kName, "Meier", 2, "a tie goes to the lower number"},
      {{Named("Schulz"), Named("Maier")}, kName, "Meyer", 2, "a score of 3 is a match"},
      {{Named("Bauer"), Named("Schmaier")}, kName, "mai", 2, "mai at offset 3 of Schmaier"},
      {{Named("Bauer"), Address({{kOrt, "Köln"}}), Address({{kOrt, "Kiel"}})}, kOrt, "Köln", 2, "umlauts compare"},
      {{Address({{kPlz, "8000"}}), Address({{kPlz, "1234"}})}, kPlz, "234", 2, "PLZ at offset 1"},
      {{Address({{kTelBeruf, "0221/99"}}), Address({{kTelBeruf, "089/4711"}})},
       kTelBeruf,
       "4711",
       2,
       "the last searchable field"},
      {{Address({{kTitel, "Prof."}}), Address({{kTitel, "Dr."}})}, kTitel, "Dr.", 2, "the first field"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    Open(c.records);
    // Each expected address is 2, so starting at 1 proves that the search moved, and the result of
    // the previous case cannot pass for this one.
    position = 1;
    PickAndType(c.field, c.term);
    auto outcome = Search();
    ASSERT_FALSE(outcome.waiting_for_key) << outcome;
    EXPECT_EQ(position, c.found);
  }
}

// Run twice: first without a key for the box, so that it can be read while it waits, then with
// one, to see what is left after it closes.
TEST_F(SearchTest, NoMatchShowsTheBoxWaitsForAKeyAndGoesToTheFirstAddress) {
  Open({Named("Schulz"), Named("Meier")});
  position = 2;
  PickAndType(kName, "Xaver");
  auto outcome = Search();
  ASSERT_TRUE(outcome.waiting_for_key) << outcome;
  // The label takes 14 of the 22 columns, the term the other 8, padded with blanks.
  EXPECT_EQ(m.Text(51, 5, 22), "  Suchstring: Xaver   ");
  EXPECT_EQ(m.Text(51, 6, 22), "   nicht gefunden !   ");
  EXPECT_EQ(BackgroundAt(m.console, 51, 5), kGreen);
  EXPECT_EQ(m.sound.Frequencies(), (std::vector<int>{2000, 2000}));

  // Any key closes it, an extended one whole (no scan code is left behind).
  const ScreenCells before = [&] {
    // Taken right before the second run, because the first one ended while the box was still
    // waiting.
    Open({Named("Schulz"), Named("Meier")});
    return m.console.Cells();
  }();
  position = 2;
  PickAndType(kName, "Xaver");
  m.keys.Press("F1");
  outcome = Search();
  ASSERT_FALSE(outcome.waiting_for_key) << outcome;
  EXPECT_TRUE(m.keys.Empty());
  // A failed search does not stay at address 2, where it began, but goes to 1. Searching for the
  // next match behaves differently and stays.
  EXPECT_EQ(position, 1u);
  EXPECT_EQ(file.Position(), 1);
  EXPECT_EQ(state.field, kName);
  EXPECT_EQ(m.console.Cells(), before);
}

// Even a perfect hit scores no more than the length of the term: "Me" reaches 2 on "Meier", one
// short of the 3 that a match needs.
TEST_F(SearchTest, TermsTooShortOrEmptyNeverMatch) {
  const std::pair<const char*, const char*> cases[] = {
      {"Me", "  Suchstring: Me      "}, {"M", "  Suchstring: M       "}, {"", "  Suchstring:         "}};
  for (const auto& [term, box] : cases) {
    SCOPED_TRACE(term);
    Open({Named("Schulz"), Named("Meier")});
    position = 2;
    PickAndType(kName, term);
    ASSERT_TRUE(Search().waiting_for_key);
    EXPECT_EQ(m.Text(51, 5, 22), box);
    // Set again so that the 1 expected below can only come from the second run.
    position = 2;
    Open({Named("Schulz"), Named("Meier")});
    PickAndType(kName, term);
    m.keys.Press("x");
    ASSERT_FALSE(Search().waiting_for_key);
    EXPECT_EQ(position, 1u);
  }
}

TEST_F(SearchTest, OnlyTheFirst12CharactersOfAFieldAreSearched) {
  Open({Named("Schulz"), Named("Schmidt-Rottluff"), Named("Hildebrandt-Meier")});
  position = 1;
  PickAndType(kName, "Meier");  // the Meier of record 3 begins at character 13
  // Closes the no-match box. Within their first 12 characters the second and third name agree with
  // "Meier" in one place at best, so nothing reaches 3.
  m.keys.Press("Esc");
  ASSERT_FALSE(Search().waiting_for_key);
  EXPECT_EQ(position, 1u);
}

// "meie" scores 0 on the capitals and 4 on the small letters, so the first record is passed over.
TEST_F(SearchTest, TheSearchIsCaseSensitive) {
  Open({Named("MEIER"), Named("meier")});
  PickAndType(kName, "meie");
  ASSERT_FALSE(Search().waiting_for_key);
  EXPECT_EQ(position, 2u);
}

TEST_F(SearchTest, PromptAndInputOnRow21) {
  Open({Named("Meier")});
  // No Return follows the term, so the run stops inside the input with the prompt still on the
  // screen.
  m.keys.Press({"Down", "Return"}).Type("Mei");
  ASSERT_TRUE(Search().waiting_for_key);
  // The prompt is 27 characters long, which puts the input at column 30; its 9 columns end at
  // column 38.
  EXPECT_EQ(m.Text(3, 21, 36), "Bitte Suchbegriff eingeben:Mei      ");
  EXPECT_EQ(ForegroundAt(m.console, 3, 21), kLightRed);
  EXPECT_EQ(BackgroundAt(m.console, 3, 21), kBlue);
  // The typed text has the yellow on blue that was set in Open; only the prompt has a colour of
  // its own.
  EXPECT_EQ(ForegroundAt(m.console, 30, 21), kYellow);
  EXPECT_EQ(BackgroundAt(m.console, 38, 21), kBlue);
}

TEST_F(SearchTest, EscInThePickListOrTheInputSearchesNothing) {
  for (const auto& keys : {std::vector<std::string_view>{"Down", "Esc"},
                           std::vector<std::string_view>{"Down", "Return", "M", "e", "i", "Esc"}}) {
    SCOPED_TRACE(keys.size());
    Open({Named("Schulz"), Named("Meier")});
    const ScreenCells before = m.console.Cells();
    // Values of an earlier search, to show what a cancelled one does to them.
    state = {kOrt, "alt"};
    position = 2;
    for (auto k : keys) m.keys.Press(k);
    auto outcome = Search();
    ASSERT_FALSE(outcome.waiting_for_key) << outcome;
    // Field 0 means that there is no search to continue: a later search for the next match then
    // does nothing.
    EXPECT_EQ(state.field, 0);
    EXPECT_EQ(position, 2u);
    EXPECT_EQ(m.console.Cells(), before);
  }
  // Esc in the input empties the term; the pick list's Esc comes before the term is touched.
  EXPECT_EQ(state.term, "");
}

// Such a key replaces the text typed so far, here "xy", with its own name as the term. The third
// record bears that name, so "down" finds it with a score of 4, while "up" and "f1" cannot get
// beyond 2.
TEST_F(SearchTest, KeysThatEndTheInputAreSearchedByTheirName) {
  struct Case {
    const char* key;
    const char* name;
    std::uint32_t found;  // the names of two characters can never match: the first address
  };
  const Case cases[] = {
      {"Down", "down", 3}, {"PgUp", "pgup", 3}, {"PgDn", "pgdown", 3}, {"Up", "up", 1}, {"F1", "f1", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    Open({Named("Schulz"), Named("Meier"), Named(c.name)});
    m.keys.Press({"Down", "Return"}).Type("xy").Press(c.key);
    if (c.found == 1) m.keys.Press("Esc");  // closes the no-match box
    position = 2;
    ASSERT_FALSE(Search().waiting_for_key);
    EXPECT_EQ(state.term, c.name);
    EXPECT_EQ(position, c.found);
  }
}

TEST_F(SearchTest, NextWithoutAnEarlierSearchDoesNothing) {
  Open({Named("Meier"), Named("Meier")});
  const ScreenCells before = m.console.Cells();
  // Either a missing field or an empty term is enough to make it return at once, without box or
  // tone.
  for (const SearchState& empty : {SearchState{}, SearchState{kName, ""}, SearchState{0, "Meier"}}) {
    state = empty;
    position = 1;
    ASSERT_FALSE(SearchNext().waiting_for_key);
    EXPECT_EQ(position, 1u);
  }
  EXPECT_EQ(m.console.Cells(), before);
  EXPECT_TRUE(m.sound.Frequencies().empty());
}

TEST_F(SearchTest, NextGoesToTheBestMatchBehindTheCurrentAddress) {
  struct Case {
    std::vector<AddressRecord> records;
    std::uint32_t from;
    std::uint32_t found;
    const char* why;
  };
  // "Maier" scores 4 against "Meier" and would be a match by itself, but a 5 further on beats it.
  // Among equal scores the lowest number behind the current address wins.
  const Case cases[] = {
      {{Named("Meier"), Named("Schulz"), Named("Meier")}, 1, 3, "from the first of two equals to the second"},
      {{Named("Meier"), Named("Meier"), Named("Meier")}, 1, 2, "an equal between them wins"},
      {{Named("Meier"), Named("Maier"), Named("Meier")}, 1, 3, "the best, not the next, match"},
      {{Named("Meier"), Named("Meier"), Named("Schulz"), Named("Meier")}, 2, 4, "the current address never counts"},
      {{Named("Meier"), Named("Schulz"), Named("Maier"), Named("Meier")}, 3, 4, "nothing in front of it counts"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    Open(c.records);
    const ScreenCells before = m.console.Cells();
    state = {kName, "Meier"};
    position = c.from;
    ASSERT_FALSE(SearchNext().waiting_for_key);
    EXPECT_EQ(position, c.found);
    // The file position counts the records passed, so after address n has been read it equals n.
    EXPECT_EQ(file.Position(), c.found);
    EXPECT_EQ(m.console.Cells(), before);
    // Unlike a search with pick list and input, a hit here makes no sound.
    EXPECT_TRUE(m.sound.Frequencies().empty());
  }
}

TEST_F(SearchTest, NextAtTheEndOrWithoutAMatchBehindStays) {
  // From 3 there is no record left to look at; from 2 there is only "Schulz", which does not
  // match. The equal names at or before the start must not be taken.
  for (std::uint32_t from : {3u, 2u}) {
    SCOPED_TRACE(from);
    Open({Named("Meier"), Named("Meier"), Named("Schulz")});
    state = {kName, "Meier"};
    position = from;
    ASSERT_TRUE(SearchNext().waiting_for_key);
    EXPECT_EQ(m.Text(51, 5, 22), "  Suchstring: Meier   ");
    EXPECT_EQ(m.Text(51, 6, 22), "   nicht gefunden !   ");
    m.keys.Press("Esc");
    const ScreenCells before = [&] {
      Open({Named("Meier"), Named("Meier"), Named("Schulz")});
      return m.console.Cells();
    }();
    position = from;
    ASSERT_FALSE(SearchNext().waiting_for_key);
    // The current address is kept, where a failed search of the whole file would go to address 1.
    EXPECT_EQ(position, from);
    EXPECT_EQ(file.Position(), from);
    EXPECT_EQ(m.console.Cells(), before);
  }
}

TEST_F(SearchTest, TheNoMatchBoxShowsEightCharactersOfTheTerm) {
  Open({Named("Schulz")});
  // Converted because the term is held in the code page, where ö is one byte; cutting it to 8
  // bytes then gives the 8 characters "Zwölfzei".
  state = {kName, cp437("Zwölfzeichen")};
  ASSERT_TRUE(SearchNext().waiting_for_key);
  EXPECT_EQ(m.Text(51, 5, 22), "  Suchstring: Zwölfzei");
}

TEST_F(SearchTest, AFileOfMoreThan2000AddressesIsSearchedWhole) {
  std::vector<AddressRecord> records(2500, Named("Schulz"));
  // Index 2299 is address 2300 and index 2399 is address 2400, as addresses count from 1.
  records[2299] = Named("Meier");
  records[2399] = Named("Meier");
  Open(records);
  PickAndType(kName, "Meier");
  ASSERT_FALSE(Search().waiting_for_key);
  EXPECT_EQ(position, 2300u);
  ASSERT_FALSE(SearchNext().waiting_for_key);
  EXPECT_EQ(position, 2400u);
  // For the box of the third search: behind address 2400 there is no other match.
  m.keys.Press("Esc");
  ASSERT_FALSE(SearchNext().waiting_for_key);
  EXPECT_EQ(position, 2400u);
  EXPECT_EQ(file.Position(), 2400);
}

}  // namespace

namespace {

struct ScoreCase {
  const char* field;  // UTF-8, as stored (blank-padded where a field would be)
  const char* term;
  int score;
  const char* why;
};

// The term is laid on the field at each offset from 0 to the length minus 3, the length being cut
// to 12 first, and the highest count of agreeing bytes is the score. "ab12" has offsets 0 and 1,
// "01.02.45" has 0 to 5, a full field 0 to 9.
TEST(MatchScore, HandWorkedCases) {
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
  // Both texts are converted first, so that an umlaut counts as one character and not as the two
  // bytes of UTF-8.
  for (const auto& c : cases)
    EXPECT_EQ(MatchScore(cp437(c.field), cp437(c.term)), c.score) << c.field << " / " << c.term << ": " << c.why;
}

TEST(MatchScore, TheBestOffsetWins) {
  // "Meyer" stands at offset 5 of "Frau Meyer", where all five agree.
  EXPECT_EQ(MatchScore("Frau Meyer  ", "Meyer"), 5);
  // A term longer than the rest of the field is compared only as far as the field goes.
  EXPECT_EQ(MatchScore("abcdefghijkl", "jklmn"), 3);
}

}  // namespace

}  // namespace brevanto
