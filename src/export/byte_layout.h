// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace brevanto {

// Writers into a byte buffer of fixed layout, used by the export formats to build
// their headers and records byte by byte at the offsets of their tables.
// REQUIRES for all: the bytes written lie inside the buffer.

// Integers little-endian: least significant byte first.
inline void PutLittleEndian16(std::string& bytes, std::size_t offset, std::uint16_t value) {
  bytes[offset] = static_cast<char>(value & 0xFF);
  bytes[offset + 1] = static_cast<char>((value >> 8) & 0xFF);
}

inline void PutLittleEndian32(std::string& bytes, std::size_t offset, std::uint32_t value) {
  PutLittleEndian16(bytes, offset, static_cast<std::uint16_t>(value & 0xFFFF));
  PutLittleEndian16(bytes, offset + 2, static_cast<std::uint16_t>(value >> 16));
}

// Copies at most length characters of text to offset; bytes behind a shorter text
// keep what the buffer held there.
inline void PutText(std::string& bytes, std::size_t offset, std::string_view text, std::size_t length) {
  std::copy_n(text.begin(), std::min(length, text.size()), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
}

}  // namespace brevanto
