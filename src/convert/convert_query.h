// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>
#include <string_view>

namespace brevanto {

// The text a search compares: lower case, and the letters with accents and
// umlauts as mail programs' users type them without: with `umlauts_as_e`
// "Müller" gives "mueller" (and ß "ss"), without it "muller".
std::string SearchFolded(std::string_view utf8, bool umlauts_as_e);

// Whether `text` holds `query` for a search, case and umlauts folded either way:
// "muller", "Mueller" and "MÜLLER" all find "Müller".
bool MatchesSearch(std::string_view text, std::string_view query);

}  // namespace brevanto
