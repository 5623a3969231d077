// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "records/password_digest.h"

namespace brevanto {

// The first password of a working directory, as brevanto-setup installs it.

// The password of a line of UTF-8 text, in the program's CP437, when it is one
// the login can take: at most 8 characters, each one the hidden input accepts,
// no blanks (the login drops every blank typed). `problem` is empty then, and
// otherwise says in German what is wrong.
struct SetupPassword {
  std::string cp437;
  std::string problem;
};
SetupPassword SetupPasswordFrom(std::string_view utf8_line);

// What installing came to: `ok`, and a German message for the user (where the
// file went, or why nothing was written).
struct SetupOutcome {
  bool ok = false;
  std::string message;
};

// The German refusal for a directory that already has a password file (in any
// case of its name), naming it; nullopt when there is none (or no directory yet).
std::optional<std::string> RefusalToReplace(const std::string& directory);

// Writes the password file of host directory `directory` (made when missing,
// parents included) with `password` (CP437) in the digest form at `cost`,
// readable by its owner only. A password file there already (in any case of its
// name) is replaced only when `replace` is true. On any failure nothing changes.
SetupOutcome InstallPasswordFile(const std::string& directory, std::string_view password, bool replace,
                                 const DigestCost& cost);

}  // namespace brevanto
