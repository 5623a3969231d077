// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <array>
#include <string>
#include <vector>

namespace brevanto {

// The built-in help texts. Every page has 15 lines of exactly 40 CP437 characters.
inline constexpr int kHelpLinesPerPage = 15;
inline constexpr int kHelpLineWidth = 40;
using HelpPage = std::array<std::string, kHelpLinesPerPage>;

const std::vector<HelpPage>& MainHelp();         // 20 pages, contents on pages 1 and 2
const std::vector<HelpPage>& NotepadHelp();      // 1 page
const std::vector<HelpPage>& FileManagerHelp();  // 2 pages

}  // namespace brevanto
