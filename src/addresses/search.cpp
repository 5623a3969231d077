#include "addresses/search.h"

void SearchAddress(Platform&, AddressFile&, std::uint32_t&, SearchState& search) { search.field = 0; }

void SearchNextAddress(Platform&, AddressFile&, std::uint32_t&, const SearchState&) {}
