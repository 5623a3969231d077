// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "records/address_file.h"

namespace brevanto {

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

// What the last Alt+S searched for: the field (0 for none) and the term (at most 12 characters).
struct SearchState {
  int field = 0;
  std::string term;
};

// Alt+S: asks for the field (sort-field pick list) and the term (row 21, nine
// places) and finds the address whose field matches the term best (MatchScore),
// over the whole file; ties go to the lower number. Sets the search state (field
// 0 when the user cancelled with Esc) and, unless cancelled, the position to the
// 1-based number of the address to show. Without a match (a score below 3) it
// shows the "nicht gefunden" box, waits for any key and takes the first address.
// The screen is as before afterwards, and the file stands at record `position`.
// A file of more than 2000 addresses (written by another program) is searched
// whole as well.
// REQUIRES: the file is bound to the address file (open or not).
// Throws IoError when the file cannot be opened, positioned or read.
void SearchAddress(Platform& platform, AddressFile& file, std::uint32_t& position, SearchState& search);

// Alt+W: finds the best match for the state of the last search among the
// addresses behind the current one (position, 1-based). Leaves the position when
// the state is empty (at once, without a sound) or when nothing behind matches
// (after the "nicht gefunden" box and a key). Never wraps around to the start.
// The screen is as before afterwards, and the file stands at record `position`.
// Throws IoError as SearchAddress does.
void SearchNextAddress(Platform& platform, AddressFile& file, std::uint32_t& position, const SearchState& search);

}  // namespace brevanto
