#pragma once
#include <cstdint>
#include <string>

#include "addresses/address_file.h"
#include "shell/platform.h"

// What the last Alt+S searched for: the field (0 for none) and the term (at most 12 characters).
struct SearchState {
  int field = 0;
  std::string term;
};

// Asks for the field and the term and finds the best-matching address. Sets the
// search state (field 0 when the user cancelled) and, unless cancelled, the
// position to the 1-based number of the address to show.
void SearchAddress(Platform& platform, AddressFile& file, std::uint32_t& position, SearchState& search);

// Finds the best match behind the current address (position, 1-based) for the
// state of the last search; leaves the position when there is none.
void SearchNextAddress(Platform& platform, AddressFile& file, std::uint32_t& position, const SearchState& search);
