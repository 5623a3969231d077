// SPDX-License-Identifier: GPL-3.0-or-later
#include "convert/address_uid.h"

#include <sodium.h>

#include <cctype>

namespace brevanto {

namespace {

constexpr char kHex[] = "0123456789abcdef";

// A BLAKE2b digest of `size` octets of the parts, each preceded by its length, so that
// no two different lists of parts give the same octets.
template <std::size_t N>
std::array<unsigned char, N> Digest(std::initializer_list<std::string_view> parts) {
  static_assert(N >= crypto_generichash_BYTES_MIN && N <= crypto_generichash_BYTES_MAX);
  crypto_generichash_state state;
  crypto_generichash_init(&state, nullptr, 0, N);
  for (std::string_view part : parts) {
    const unsigned char length[4] = {
        static_cast<unsigned char>(part.size()), static_cast<unsigned char>(part.size() >> 8),
        static_cast<unsigned char>(part.size() >> 16), static_cast<unsigned char>(part.size() >> 24)};
    crypto_generichash_update(&state, length, sizeof length);
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(part.data()), part.size());
  }
  std::array<unsigned char, N> out{};
  crypto_generichash_final(&state, out.data(), N);
  return out;
}

std::string_view WithoutPadding(std::string_view field) {
  while (!field.empty() && field.back() == ' ') field.remove_suffix(1);
  return field;
}

std::string_view AsText(const std::array<unsigned char, 16>& octets) {
  return {reinterpret_cast<const char*>(octets.data()), octets.size()};
}

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

}  // namespace

AddressUids::AddressUids(std::string_view file_name) : file_name_(file_name) {
  // Picks the fastest implementation; the digests are the same without it, so a failure does not count.
  if (sodium_init() < 0) file_tag_.clear();
  for (char& c : file_name_) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const auto tag = Digest<16>({"brevanto-convert Adressdatei", file_name_});
  for (int i = 0; i < 4; ++i) {
    file_tag_ += kHex[tag[i] >> 4];
    file_tag_ += kHex[tag[i] & 0xF];
  }
}

std::string AddressUids::Next(const AddressRecord& record) {
  std::array<std::string_view, kFieldCount> fields;
  for (int n = 1; n <= kFieldCount; ++n) fields[n - 1] = WithoutPadding(StoredFieldView(record, n));
  const auto fields_digest =
      Digest<16>({fields[0], fields[1], fields[2], fields[3], fields[4], fields[5], fields[6], fields[7], fields[8],
                  fields[9], fields[10], fields[11], fields[12], fields[13]});
  const std::string before = std::to_string(seen_[fields_digest]++);
  auto octets = Digest<16>({"brevanto-convert UID", file_name_, AsText(fields_digest), before});
  octets[6] = static_cast<unsigned char>((octets[6] & 0x0F) | 0x80);  // version 8
  octets[8] = static_cast<unsigned char>((octets[8] & 0x3F) | 0x80);  // the variant of RFC 9562
  std::string uid = file_tag_;
  for (int i = 4; i < 16; ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) uid += '-';
    uid += kHex[octets[i] >> 4];
    uid += kHex[octets[i] & 0xF];
  }
  return uid;
}

bool AddressUids::IsOwnCardName(std::string_view name) const {
  constexpr std::string_view kExtension = ".vcf";
  if (name.size() != 36 + kExtension.size() || !name.ends_with(kExtension)) return false;
  if (!name.starts_with(file_tag_)) return false;
  for (std::size_t i = 0; i < 36; ++i) {
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash ? name[i] != '-' : !IsHexDigit(name[i])) return false;
  }
  return name[14] == '8' && std::string_view("89ab").find(name[19]) != std::string_view::npos;
}

}  // namespace brevanto
