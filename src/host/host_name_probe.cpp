// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/host_name_probe.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>

namespace brevanto {

namespace {

using Outcome = ProbedEntry::Outcome;

// Below this a listing is cheaper than the names worth looking up.
constexpr std::uint64_t kLeastNameBudget = 16;
// Bytes of directory size that a listing takes as long to read as one
// look-up of a name that is not there.
constexpr std::uint64_t kDirectoryBytesPerName = 128;

// CP437 byte of both the sharp s and the Greek beta: two host names then have
// one CP437 form, so the name in upper case is no single host name.
constexpr char kSharpS = '\xE1';

bool IsAscii(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

int LetterCount(const std::string& name) {
  return static_cast<int>(std::count_if(name.begin(), name.end(), IsAsciiLetter));
}

// `upper` (ASCII, in upper case) with the letters whose bit is set in `mask`
// in lower case, the first letter the highest bit: the masks in ascending
// order give the names in ascending byte order.
std::string CaseVariant(const std::string& upper, unsigned mask, int letters) {
  std::string name = upper;
  int bit = letters;
  for (char& c : name)
    if (IsAsciiLetter(c) && (mask >> --bit & 1u)) c = static_cast<char>(c - 'A' + 'a');
  return name;
}

ProbedEntry Found(std::string host_name) { return {Outcome::kFound, std::move(host_name)}; }
ProbedEntry Undecided() { return {Outcome::kUndecided, {}}; }

// Whether a directory may hold the entry `host` under a name of another case
// as well: a look-up there that meets the very same entry in lower case (a
// case-blind file system) leaves open what the entry's own name is.
bool MayFoldCase(const DirectoryProbe& dir, const std::string& host, const struct stat& status) {
  std::string lower = host;
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  if (lower == host) return false;
  struct stat other {};
  const int error = dir.Look(lower, &other);
  if (error == ENOENT) return false;
  return error != 0 || (other.st_dev == status.st_dev && other.st_ino == status.st_ino);
}

// The first entry in byte order (other than `except`) that exists and was
// given `dos_name` before: kFound, kOpen when none, kUndecided when one
// cannot be looked up.
ProbedEntry ExistingHolder(const DirectoryProbe& dir, const std::string& dos_name, const GivenNames& given,
                           const std::string& except) {
  for (const std::string& host : given.HoldersOf(dos_name)) {
    if (host == except) continue;
    const int error = dir.Look(host);
    if (error == 0) return Found(host);
    if (error != ENOENT) return Undecided();
  }
  return {Outcome::kOpen, {}};
}

// Whether no host name that sorts before `host` and differs from it only in
// the case of its letters exists (the name in upper case not counted).
bool NoEarlierCase(const DirectoryProbe& dir, const std::string& upper, const std::string& host) {
  const int letters = LetterCount(upper);
  if ((std::uint64_t{1} << letters) > dir.NameBudget()) return false;
  for (unsigned mask = 1; mask < (1u << letters); ++mask) {
    const std::string variant = CaseVariant(upper, mask, letters);
    if (variant >= host) break;
    if (dir.Look(variant) != ENOENT) return false;
  }
  return true;
}

// The name `host` was given before, if it keeps it: unless the entry of
// exactly that name in upper case stands beside it, or an entry given the same
// name that comes before it in byte order.
std::optional<std::string> KeptName(const DirectoryProbe& dir, const std::string& host, const std::string& name,
                                    const GivenNames& given) {
  if (name.find(kSharpS) != std::string::npos) return std::nullopt;
  const std::string exact = DosNameToHost(name);
  if (exact != host && dir.Look(exact) != ENOENT) return std::nullopt;
  for (const std::string& other : given.HoldersOf(name)) {
    if (other >= host) break;
    if (dir.Look(other) != ENOENT) return std::nullopt;
  }
  return name;
}

}  // namespace

const std::string* GivenNames::Of(const std::string& host_name) const {
  const auto given = by_host_.find(host_name);
  return given == by_host_.end() ? nullptr : &given->second;
}

bool GivenNames::Before(const Pair& a, const Pair& b) {
  const int dos = a.first->compare(*b.first);
  return dos != 0 ? dos < 0 : *a.second < *b.second;
}

std::vector<std::string> GivenNames::HoldersOf(const std::string& dos_name) const {
  if (!by_dos_) {
    by_dos_.emplace();
    by_dos_->reserve(by_host_.size());
    for (const auto& [host, dos] : by_host_) by_dos_->emplace_back(&dos, &host);
    std::sort(by_dos_->begin(), by_dos_->end(), Before);
  }
  const std::string none;
  std::vector<std::string> holders;
  for (auto it = std::lower_bound(by_dos_->begin(), by_dos_->end(), Pair{&dos_name, &none}, Before);
       it != by_dos_->end() && *it->first == dos_name; ++it)
    holders.push_back(*it->second);
  return holders;
}

void GivenNames::Give(const std::string& host_name, const std::string& dos_name) {
  auto [given, added] = by_host_.try_emplace(host_name, dos_name);
  if (!added && given->second == dos_name) return;
  if (by_dos_ && !added)
    by_dos_->erase(std::find(by_dos_->begin(), by_dos_->end(), Pair{&given->second, &given->first}));
  given->second = dos_name;
  if (by_dos_) {
    const Pair pair{&given->second, &given->first};
    by_dos_->insert(std::upper_bound(by_dos_->begin(), by_dos_->end(), pair, Before), pair);
  }
}

GivenDosNames& GivenNames::ForListing() {
  by_dos_.reset();
  return by_host_;
}

DirectoryProbe::DirectoryProbe(const std::string& host_dir) {
  fd_ = open(host_dir.c_str(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
  if (fd_ >= 0) return;
  listing_error_ = errno;
  // A directory that may be passed but not listed is still looked into by name.
  fd_ = open(host_dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) open_error_ = errno;
}

DirectoryProbe::~DirectoryProbe() {
  if (fd_ >= 0) close(fd_);
}

int DirectoryProbe::Look(const std::string& host_name, struct stat* status) const {
  if (fd_ < 0) return open_error_;
  // Only a name of this directory: never a path, never the directory or its parent.
  if (host_name.empty() || host_name == "." || host_name == ".." || host_name.find('/') != std::string::npos)
    return EINVAL;
  struct stat ignored {};
  return fstatat(fd_, host_name.c_str(), status ? status : &ignored, AT_SYMLINK_NOFOLLOW) == 0 ? 0 : errno;
}

std::uint64_t DirectoryProbe::NameBudget() const {
  if (!budget_) {
    struct stat status {};
    const std::uint64_t size = fd_ >= 0 && fstat(fd_, &status) == 0 ? static_cast<std::uint64_t>(status.st_size) : 0;
    budget_ = std::max(kLeastNameBudget, size / kDirectoryBytesPerName);
  }
  return *budget_;
}

ProbedEntry ProbeByExactName(const DirectoryProbe& dir, const std::string& dos_name, const GivenNames& given) {
  if (dos_name.find(kSharpS) != std::string::npos) return Undecided();
  const std::string exact = DosNameToHost(dos_name);
  struct stat status {};
  const int error = dir.Look(exact, &status);
  if (error == 0) {
    // It bears its name, unless it keeps another it was given before.
    const std::string* before = given.Of(exact);
    if ((before && *before != dos_name) || MayFoldCase(dir, exact, status)) return Undecided();
    return Found(exact);
  }
  return error == ENOENT ? ProbedEntry{Outcome::kOpen, {}} : Undecided();
}

ProbedEntry ProbeByHolder(const DirectoryProbe& dir, const std::string& dos_name, const GivenNames& given) {
  return ExistingHolder(dir, dos_name, given, DosNameToHost(dos_name));
}

ProbedEntry ProbeByCase(const DirectoryProbe& dir, const std::string& dos_name, const GivenNames& given) {
  if (dir.listing_error() != 0 || !IsAscii(dos_name) || dos_name.find('~') != std::string::npos) return Undecided();
  const int letters = LetterCount(dos_name);
  if ((std::uint64_t{1} << letters) > dir.NameBudget()) return Undecided();
  for (unsigned mask = 1; mask < (1u << letters); ++mask) {
    const std::string variant = CaseVariant(dos_name, mask, letters);
    const int error = dir.Look(variant);
    if (error == ENOENT) continue;
    if (error != 0) return Undecided();
    // The first in byte order bears it, unless it keeps a name given before.
    const std::string* before = given.Of(variant);
    if (before && *before != dos_name) return Undecided();
    return Found(variant);
  }
  return {Outcome::kAbsent, {}};
}

std::optional<std::string> ProbeDosNameOf(const DirectoryProbe& dir, const std::string& host_name,
                                          const GivenNames& given) {
  if (dir.Look(host_name) != 0) return std::nullopt;
  if (const std::string* before = given.Of(host_name)) return KeptName(dir, host_name, *before, given);
  const std::optional<std::string> plain = PlainDosName(host_name);
  if (!plain || plain->find(kSharpS) != std::string::npos) return std::nullopt;
  // A name in upper case bears itself: no other host name has its form.
  if (DosNameToHost(*plain) == host_name) return plain;
  // Another case of it bears the name when that one is in upper case, was
  // given the name before, or comes first in byte order.
  if (dir.listing_error() != 0 || !IsAscii(host_name) || dir.Look(*plain) != ENOENT) return std::nullopt;
  if (ExistingHolder(dir, *plain, given, host_name).outcome != Outcome::kOpen) return std::nullopt;
  if (!NoEarlierCase(dir, *plain, host_name)) return std::nullopt;
  return plain;
}

}  // namespace brevanto
