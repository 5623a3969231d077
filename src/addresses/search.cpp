// SPDX-License-Identifier: GPL-3.0-or-later
#include "addresses/search.h"

#include <algorithm>
#include <vector>

#include "console/line_input.h"
#include "console/message_boxes.h"
#include "console/messages.h"
#include "records/field_pick_lists.h"
#include "records/record_scan.h"
#include "text/cp437.h"

namespace brevanto {

int MatchScore(std::string_view field_text, std::string_view term) {
  const std::string_view field = field_text.substr(0, kSearchTextLength);
  const int length = static_cast<int>(field.size());
  if (length <= 2) return 0;
  const int term_length = static_cast<int>(term.size());
  int best = 0;
  for (int offset = 0; offset <= length - 3; ++offset) {
    const int compared = std::min(length - offset, term_length);
    int agreeing = 0;
    for (int j = 0; j < compared; ++j)
      if (field[static_cast<std::size_t>(offset + j)] == term[static_cast<std::size_t>(j)]) ++agreeing;
    best = std::max(best, agreeing);
  }
  return best;
}

namespace {

constexpr int kPromptColumn = 3;
constexpr int kPromptRow = 21;
constexpr int kInputFirstColumn = 30;
constexpr int kInputLastColumn = 38;
constexpr const char* kPrompt = "Bitte Suchbegriff eingeben:";

// One score per address number from 1 (index 0 is unused). It covers the 2000
// numbers of a full address file and, for a longer file written by another
// program, every one of its addresses, so no address is left unsearched and no
// number ever falls outside the table.
using ScoreTable = std::vector<std::uint8_t>;

ScoreTable EmptyScores(std::int64_t address_count) {
  return ScoreTable(static_cast<std::size_t>(std::max<std::int64_t>(kMaxAddresses, address_count)) + 1, 0);
}

// Reads the file from record `first` to its end and raises the score of each
// address (number = record + 1) to the MatchScore of its search field.
void ScoreAddresses(AddressFile& file, std::int64_t first, int field, std::string_view term, ScoreTable& scores) {
  const std::int64_t count = file.RecordCount();
  SeekOrThrow(file, first);
  AddressRecord record;
  for (std::int64_t r = first; r < count; ++r) {
    ReadOrThrow(file, record);
    NormaliseRecord(record);
    auto& score = scores[static_cast<std::size_t>(r + 1)];
    score = static_cast<std::uint8_t>(std::max<int>(score, MatchScore(StoredField(record, field), term)));
  }
}

// Goes through the numbers from `from` to the end of the table in order: a score
// strictly higher than the highest so far becomes the highest and moves the
// position to its number (so ties go to the lowest number), and the fallback too
// when it is a match. Returns the highest score.
int FollowBestScore(const ScoreTable& scores, std::uint32_t from, std::uint32_t& position, std::uint32_t& fallback) {
  int highest = 0;
  for (std::size_t k = std::max<std::uint32_t>(from, 1); k < scores.size(); ++k) {
    if (scores[k] <= highest) continue;
    highest = scores[k];
    position = static_cast<std::uint32_t>(k);
    if (highest >= kMatchThreshold) fallback = position;
  }
  return highest;
}

// A key of one or two bytes (a character, or 0 and a scan code), read whole so
// that no scan code is left for the next reader.
void WaitForAnyKey(Console& console) {
  if (console.NextKeyByte() == 0) console.NextKeyByte();
}

void ReportNoMatch(Console& console, std::string_view term) {
  HighBeep(console);
  std::string shown(term.substr(0, 8));
  shown.resize(8, ' ');
  NoteBox(console, cp437("  Suchstring: ") + shown, cp437("   nicht gefunden !   "));
  WaitForAnyKey(console);
}

std::string WithoutTrailingBlanks(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

}  // namespace

void SearchAddress(Platform& platform, AddressFile& file, std::uint32_t& position, SearchState& search) {
  Console& console = platform.console;
  console.SaveScreen(SnapshotSlot::kSearch);
  HighBeep(console);
  search.field = PickSortField(console);
  if (search.field == 0) return;

  console.SetBackground(kBlue);
  OpenOrThrow(file);
  console.SetForeground(kLightRed);
  console.WriteAt(kPromptColumn, kPromptRow, kPrompt);
  search.term.clear();

  console.SetColours(kYellow, kBlue);
  console.WriteAt(kInputFirstColumn, kPromptRow, std::string(kInputLastColumn - kInputFirstColumn + 1, ' '));
  std::string input;
  const KeyName ended_by = LineInput(console, input, kInputFirstColumn, kInputLastColumn, kPromptRow);
  if (ended_by == KeyName::kEsc) {
    console.RestoreScreen(SnapshotSlot::kSearch);
    search.field = 0;
    return;
  }
  TakeEndingKeyName(input, ended_by);
  input = WithoutTrailingBlanks(input);
  SeekOrThrow(file, 0);
  search.term = input.substr(0, kSearchTextLength);

  console.SetColours(kBlue, kBlue);
  console.WriteAt(kPromptColumn, kPromptRow, kPrompt);
  console.SetColours(kWhite, kBlue);
  console.WriteText(std::string(kSearchTextLength, ' '));

  std::uint32_t fallback = 1;
  InfoBoxLow(console, cp437(message::kPleaseWait));
  ScoreTable scores = EmptyScores(file.RecordCount());
  ScoreAddresses(file, 0, search.field, search.term, scores);
  if (FollowBestScore(scores, 1, position, fallback) < kMatchThreshold) {
    ReportNoMatch(console, search.term);
    position = fallback;
  }
  console.RestoreScreen(SnapshotSlot::kSearch);
  SeekOrThrow(file, position);
}

void SearchNextAddress(Platform& platform, AddressFile& file, std::uint32_t& position, const SearchState& search) {
  if (search.term.empty() || search.field == 0) return;
  Console& console = platform.console;
  console.SaveScreen(SnapshotSlot::kSearch);
  const std::string term = search.term.substr(0, kSearchTextLength);
  InfoBoxLow(console, cp437(message::kPleaseWait));

  OpenOrThrow(file);
  const std::uint32_t start = position;
  // The current address is number `start`; reading begins behind it.
  ScoreTable scores = EmptyScores(file.RecordCount());
  ScoreAddresses(file, start, search.field, term, scores);
  std::uint32_t fallback = start;
  if (FollowBestScore(scores, start, position, fallback) < kMatchThreshold) {
    ReportNoMatch(console, term);
    position = fallback;
  }
  console.RestoreScreen(SnapshotSlot::kSearch);
  SeekOrThrow(file, position);
}

}  // namespace brevanto
