/*
 * Orders keys by unsigned bytes, so codes from 128 up follow ASCII, and "AB" comes before "ABC".
 */
#include "sorting/sort_key_table.h"

#include <algorithm>

bool KeyLess(std::string_view a, std::string_view b) {
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    const auto x = static_cast<unsigned char>(a[i]);
    const auto y = static_cast<unsigned char>(b[i]);
    if (x != y) return x < y;
  }
  return a.size() < b.size();
}
