// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace brevanto {

// A text of at most N CP437 characters, kept in place (no allocation). A longer
// text assigned to it keeps its first N characters.
template <std::size_t N>
class BoundedText {
 public:
  BoundedText() = default;
  BoundedText(std::string_view text) { Assign(text); }  // NOLINT: texts are assigned like strings
  BoundedText& operator=(std::string_view text) {
    Assign(text);
    return *this;
  }
  void Assign(std::string_view text) {
    size_ = static_cast<std::uint8_t>(std::min(N, text.size()));
    std::copy_n(text.data(), size_, chars_.data());
  }
  void Clear() { size_ = 0; }
  std::string_view view() const { return {chars_.data(), size_}; }
  std::string str() const { return std::string(view()); }
  bool empty() const { return size_ == 0; }
  friend bool operator==(const BoundedText& text, std::string_view other) { return text.view() == other; }

 private:
  static_assert(N < 256);
  std::array<char, N> chars_{};
  std::uint8_t size_ = 0;
};

// The kinds a row shows in its last column.
inline constexpr std::string_view kDirectoryKind = "Verzeichnis";
inline constexpr std::string_view kAddressFileKind = "QM-DATEN  I";
// The name of the row behind the last entry. No entry has it: every name but
// ".." is padded to at least 8 characters.
inline constexpr std::string_view kEndRowName = "@";
inline constexpr std::string_view kParentName = "..";

// One row of the file manager's list, every field as it is shown.
struct DirEntry {
  BoundedText<12> name;  // base name padded to 8, then the extension with its dot; ".." unpadded
  BoundedText<8> size;   // bytes in decimal (the first 8 digits), "<DIR>" for a directory
  BoundedText<8> date;   // dd.mm.yy
  BoundedText<8> time;   // hh:mm
  BoundedText<11> kind;  // kDirectoryKind, kAddressFileKind or empty

  bool IsDirectory() const { return kind == kDirectoryKind; }
  bool IsAddressFile() const { return kind == kAddressFileKind; }
  bool IsEndRow() const { return name == kEndRowName; }
  void Clear() { *this = DirEntry{}; }
};

}  // namespace brevanto
