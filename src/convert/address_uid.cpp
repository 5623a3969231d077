// SPDX-License-Identifier: GPL-3.0-or-later
#include "convert/address_uid.h"

#include <sodium.h>

#include <cctype>
#include <cstring>

namespace brevanto {

namespace {

constexpr char kHex[] = "0123456789abcdef";

// Appends a part preceded by its length, so that no two different lists of parts give the same octets.
void AppendPart(std::string& out, std::string_view part) {
  const char length[4] = {static_cast<char>(part.size()), static_cast<char>(part.size() >> 8),
                          static_cast<char>(part.size() >> 16), static_cast<char>(part.size() >> 24)};
  out.append(length, sizeof length);
  out.append(part);
}

// The 128-bit SipHash-2-4 of the text, under a key of the program's own: a digest that spreads
// as evenly as a cryptographic one for these short texts, at a fraction of its cost. (The key is
// no secret; it only keeps these digests apart from other uses of the function.)
std::array<unsigned char, 16> Digest(std::string_view text) {
  static constexpr unsigned char kKey[crypto_shorthash_siphashx24_KEYBYTES] = {'B', 'R', 'E', 'V', 'A', 'N', 'T', 'O',
                                                                               '-', 'K', 'a', 'r', 't', 'e', 'n', '1'};
  std::array<unsigned char, crypto_shorthash_siphashx24_BYTES> out{};
  crypto_shorthash_siphashx24(out.data(), reinterpret_cast<const unsigned char*>(text.data()), text.size(), kKey);
  return out;
}

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

}  // namespace

AddressUids::AddressUids(std::string_view file_name) : file_name_(file_name) {
  // Picks the fastest implementation; the digests are the same without it, so a failure does not count.
  [[maybe_unused]] const bool fastest = sodium_init() >= 0;
  for (char& c : file_name_) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  std::string text;
  AppendPart(text, "brevanto-convert Adressdatei");
  AppendPart(text, file_name_);
  const auto tag = Digest(text);
  for (int i = 0; i < 4; ++i) {
    file_tag_ += kHex[tag[i] >> 4];
    file_tag_ += kHex[tag[i] & 0xF];
  }
  AppendPart(uid_head_, "brevanto-convert UID");
  AppendPart(uid_head_, file_name_);
}

std::string AddressUids::Next(const AddressRecord& record) {
  // The digest of the file name and the record's bytes (the 14 fields as the file holds them);
  // for the second and later address with the same bytes, the digest of that and the number of
  // those before it.
  text_.assign(uid_head_);
  AppendPart(text_, std::string_view(reinterpret_cast<const char*>(record.bytes.data()), record.bytes.size()));
  auto octets = Digest(text_);
  if (const int before = CountSeen(octets); before > 0) {
    AppendPart(text_, std::to_string(before));
    octets = Digest(text_);
  }
  octets[6] = static_cast<unsigned char>((octets[6] & 0x0F) | 0x80);  // version 8
  octets[8] = static_cast<unsigned char>((octets[8] & 0x3F) | 0x80);  // the variant of RFC 9562
  std::string uid;
  uid.reserve(36);
  uid = file_tag_;
  for (int i = 4; i < 16; ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) uid += '-';
    uid += kHex[octets[i] >> 4];
    uid += kHex[octets[i] & 0xF];
  }
  return uid;
}

AddressUids::Seen& AddressUids::SlotOf(const std::array<unsigned char, 16>& digest) {
  std::size_t hash = 0;
  std::memcpy(&hash, digest.data(), sizeof hash);  // the digest is evenly spread already
  const std::size_t mask = seen_.size() - 1;
  std::size_t at = hash & mask;
  while (seen_[at].count != 0 && seen_[at].digest != digest) at = (at + 1) & mask;
  return seen_[at];
}

void AddressUids::Place(const Seen& seen) {
  SlotOf(seen.digest) = seen;
  ++seen_used_;
}

int AddressUids::CountSeen(const std::array<unsigned char, 16>& digest) {
  if (2 * (seen_used_ + 1) > seen_.size()) {
    std::vector<Seen> old(std::max<std::size_t>(64, seen_.size() * 2));
    old.swap(seen_);
    seen_used_ = 0;
    for (const Seen& slot : old)
      if (slot.count > 0) Place(slot);
  }
  Seen& slot = SlotOf(digest);
  if (slot.count == 0) {
    slot.digest = digest;
    ++seen_used_;
  }
  return slot.count++;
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
