// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace brevanto {

// The one-way, salted, memory-hard digest of a password: Argon2id from libsodium
// in its self-describing string form ("$argon2id$v=19$m=...,t=...,p=1$salt$hash",
// at most kDigestCapacity - 1 characters). The string carries its salt and its
// cost, so a digest made with any cost is checked with that cost.

// The most characters a digest string can take, its terminating NUL included.
std::size_t DigestCapacity();

// How much work and memory one digest costs.
struct DigestCost {
  unsigned long long operations;
  std::size_t memory_bytes;

  // libsodium's cost for interactive logins (64 MiB, two passes): the program's.
  static DigestCost Interactive();
  // The least cost libsodium accepts; for tests, which must stay fast. The digest
  // is still a real, salted Argon2id digest, checked the same way.
  static DigestCost Cheapest();
};

// The digest of the bytes of `text` with a fresh random salt; nullopt when
// libsodium cannot be initialised or the cost cannot be met (out of memory).
std::optional<std::string> DigestOf(std::string_view text, const DigestCost& cost);

// True when `digest` is an Argon2id digest string of exactly the bytes of `text`.
// Anything else (another algorithm, a damaged string, a cost that cannot be met)
// is false: it never matches.
bool DigestMatches(std::string_view digest, std::string_view text);

}  // namespace brevanto
