// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <sys/stat.h>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/dos_names.h"

namespace brevanto {

// Looking entries of a host directory up by name instead of listing it.
//
// A listing names every entry by AssignDosNames: an entry whose host name is
// a plain 8.3 name in upper case has that name, unless it was given another
// one before; an entry given a name before keeps it, unless the entry of
// exactly that name in upper case has come; of the other entries that want
// one plain name, the first in byte order has it; the rest get aliases. So
// which entry bears a DOS name, and which DOS name an entry bears, follows
// from the few host names that compete for that name: the name in upper
// case, the entries given it before, and the name in its other cases. Where
// those can be looked up one by one, no listing is needed. Each answer below
// is what a listing would give, or "undecided": then only a listing tells.

// The DOS names given so far to the entries of one directory, by host name
// and by DOS name.
class GivenNames {
 public:
  // The name given to host_name before, or nullptr.
  const std::string* Of(const std::string& host_name) const;
  // The host names given dos_name before, in byte order.
  std::vector<std::string> HoldersOf(const std::string& dos_name) const;
  void Give(const std::string& host_name, const std::string& dos_name);
  // All of them by host name, for a listing to keep and to renew
  // (ReadHostDirectory); they are indexed anew at the next question.
  GivenDosNames& ForListing();

 private:
  using Pair = std::pair<const std::string*, const std::string*>;  // DOS name, host name (of by_host_)
  GivenDosNames by_host_;
  // by_host_ sorted by DOS name, then host name; made at the first question.
  mutable std::optional<std::vector<Pair>> by_dos_;
  static bool Before(const Pair& a, const Pair& b);
};

// A host directory opened for looking its entries up by name.
class DirectoryProbe {
 public:
  explicit DirectoryProbe(const std::string& host_dir);
  ~DirectoryProbe();
  DirectoryProbe(const DirectoryProbe&) = delete;
  DirectoryProbe& operator=(const DirectoryProbe&) = delete;

  // 0 when the directory may be listed; otherwise the errno a listing meets.
  int listing_error() const { return listing_error_; }
  // 0 when an entry of exactly this host name exists (a link is not
  // followed; its status in `status`), ENOENT when none does, another errno
  // when it cannot be looked up.
  int Look(const std::string& host_name, struct stat* status = nullptr) const;
  // How many names may be looked up in place of one listing. A directory's
  // size grows with its entries, and so does the time a listing takes; a
  // name that is not there costs about as much as a hundred entries listed.
  std::uint64_t NameBudget() const;

 private:
  int fd_ = -1;
  int open_error_ = 0;
  int listing_error_ = 0;
  mutable std::optional<std::uint64_t> budget_;
};

// What a look-up by name found.
struct ProbedEntry {
  enum class Outcome {
    kFound,      // the entry of host_name bears the DOS name
    kOpen,       // not found this way: another way may tell
    kAbsent,     // no entry bears the DOS name
    kUndecided,  // only a listing tells
  };
  Outcome outcome = Outcome::kUndecided;
  std::string host_name;
};

// The three ways of finding the entry that bears `dos_name` (canonical, not
// "." or ".."), to be taken in this order, each after the one before gave
// kOpen:
//
// The entry of exactly that name in upper case: kFound, kOpen when there is
// none, kUndecided.
ProbedEntry ProbeByExactName(const DirectoryProbe& dir, const std::string& dos_name, const GivenNames& given);
// The entries `given` the name before: kFound with the first in byte order
// that still exists, kOpen when none does, kUndecided.
ProbedEntry ProbeByHolder(const DirectoryProbe& dir, const std::string& dos_name, const GivenNames& given);
// The entries whose names differ from `dos_name` only in case, in the order
// a listing takes them: kFound with the first that exists, kAbsent when none
// does (then no entry bears the name); kUndecided when they are too many to
// look up, when the name may be an alias, or when the directory cannot be
// listed (there only the names as they are written count).
ProbedEntry ProbeByCase(const DirectoryProbe& dir, const std::string& dos_name, const GivenNames& given);

// The DOS name a listing gives the existing entry `host_name`; nullopt when
// only a listing tells (or when there is no such entry).
std::optional<std::string> ProbeDosNameOf(const DirectoryProbe& dir, const std::string& host_name,
                                          const GivenNames& given);

}  // namespace brevanto
