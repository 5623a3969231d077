/*
 * Scores how well a term fits a field by sliding it along the field and counting equal characters.
 */
#include "addresses/match_score.h"

#include <algorithm>

int MatchScore(std::string_view field_text, std::string_view term) {
  const std::string_view field = field_text.substr(0, kSearchTextLength);
  const int length = static_cast<int>(field.size());
  if (length <= 2) return 0;
  const int term_length = static_cast<int>(term.size());
  int best = 0;
  // For field "Meier" and term "eie" the offsets are 0 to 2; they score 0, 3 and 0, giving 3.
  for (int offset = 0; offset <= length - 3; ++offset) {
    const int compared = std::min(length - offset, term_length);
    int agreeing = 0;
    for (int j = 0; j < compared; ++j)
      if (field[static_cast<std::size_t>(offset + j)] == term[static_cast<std::size_t>(j)]) ++agreeing;
    best = std::max(best, agreeing);
  }
  return best;
}
