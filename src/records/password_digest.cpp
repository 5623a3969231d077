// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/password_digest.h"

#include <sodium.h>

namespace brevanto {

namespace {

// Makes and checks Argon2id digest strings through libsodium; both directions first make sure the
// library is initialised and report failure as nullopt or false.
constexpr std::string_view kArgon2idPrefix = "$argon2id$";

// sodium_init returns 1 when the library is already set up, so calling it before each digest is
// fine.
bool SodiumReady() { return sodium_init() >= 0; }

}  // namespace

std::size_t DigestCapacity() { return crypto_pwhash_STRBYTES; }

DigestCost DigestCost::Interactive() {
  return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
}

DigestCost DigestCost::Cheapest() { return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN}; }

std::optional<std::string> DigestOf(std::string_view text, const DigestCost& cost) {
  if (!SodiumReady()) return std::nullopt;
  char out[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str_alg(out, text.data(), text.size(), cost.operations, cost.memory_bytes,
                            crypto_pwhash_ALG_ARGON2ID13) != 0)
    return std::nullopt;
  return std::string(out);
}

bool DigestMatches(std::string_view digest, std::string_view text) {
  if (!SodiumReady()) return false;
  // The size must leave room for the NUL, and the prefix test is needed because
  // crypto_pwhash_str_verify would also accept Argon2i strings.
  if (digest.size() >= crypto_pwhash_STRBYTES || digest.substr(0, kArgon2idPrefix.size()) != kArgon2idPrefix)
    return false;
  // libsodium wants a NUL-terminated string in a buffer of its full size.
  char stored[crypto_pwhash_STRBYTES] = {};
  digest.copy(stored, digest.size());
  return crypto_pwhash_str_verify(stored, text.data(), text.size()) == 0;
}

}  // namespace brevanto
