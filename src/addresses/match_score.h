#pragma once
#include <string_view>

// How many characters to compare: the first 12 of a field, and at most 12 of a term.
inline constexpr int kSearchTextLength = 12;
// An address is a match only with a score of at least this.
inline constexpr int kMatchThreshold = 3;

// The similarity of a field text to a search term, 0 to 12: the term is laid
// against the first 12 characters of the field at every offset from 0 to
// (length - 3), and the score is the largest number of positions at which the
// field's character equals the term's there. Bytes are compared as they are:
// case and umlauts count. A field text of 2 characters or fewer scores 0.
int MatchScore(std::string_view field_text, std::string_view term);
