// SPDX-License-Identifier: GPL-3.0-or-later
// The DOS name rules on any bytes: canonical names, patterns, the CP437 form of
// host names, and the names (aliases among them) a directory's entries get.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "platform/dos_names.h"

namespace brevanto {

namespace {

// A DOS name as the file system keeps it: base of 1..8 and extension of 0..3
// allowed characters (wildcards too when asked), upper case.
bool IsStoredDosName(const std::string& name, bool wildcards = false) {
  if (name == "." || name == "..") return true;
  const std::size_t dot = name.find('.');
  const std::string base = name.substr(0, dot);
  const std::string ext = dot == std::string::npos ? "" : name.substr(dot + 1);
  if (base.empty() || base.size() > 8 || ext.size() > 3 || (dot != std::string::npos && ext.empty())) return false;
  for (const std::string& part : {base, ext})
    for (char c : part)
      if (!IsDosNameChar(static_cast<unsigned char>(c)) && !(wildcards && (c == '*' || c == '?'))) return false;
  return DosUpper(name) == name;
}

void CheckCanonicalName(const std::string& component) {
  for (bool wildcards : {false, true}) {
    const auto name = CanonicalDosName(component, wildcards);
    if (!name) continue;
    FUZZ_CHECK(IsStoredDosName(*name, wildcards), "canonical name " + Visible(*name) + " of " + Visible(component));
    FUZZ_CHECK(CanonicalDosName(*name, wildcards) == name, "a canonical name is its own: " + Visible(*name));
    if (wildcards) continue;
    FUZZ_CHECK(MatchesDosPattern(*name, "*.*"), "*.* matches " + Visible(*name));
    FUZZ_CHECK(MatchesDosPattern(*name, *name), "a name matches itself: " + Visible(*name));
    FUZZ_CHECK(MatchesDosPattern(*name, "????????.???"), "all ? match " + Visible(*name));
    FUZZ_CHECK(CanonicalDosName(DosUpper(component)) == name, "case does not matter: " + Visible(component));
  }
}

void CheckHostName(const std::string& host) {
  const auto cp437 = HostNameToCp437(host);
  if (!cp437) return;
  FUZZ_CHECK(cp437->find('\0') == std::string::npos, "no NUL in a CP437 name");
  // Two host characters may share a CP437 byte (U+00DF and U+03B2 are both
  // 0xE1), so the host name need not come back; its CP437 form must.
  FUZZ_CHECK(HostNameToCp437(DosNameToHost(*cp437)) == cp437,
             "the CP437 form of " + Visible(host) + " is the form of its own host name");
}

// Host names of one directory: distinct, none empty, ".", ".." or with "/" or NUL.
std::vector<std::string> HostNames(FuzzedDataProvider& input) {
  std::set<std::string> names;
  const int wanted = input.ConsumeIntegralInRange(1, 12);
  for (int i = 0; i < wanted && input.remaining_bytes() > 0; ++i) {
    std::string name = input.ConsumeRandomLengthString(24);
    name.erase(std::remove_if(name.begin(), name.end(), [](char c) { return c == '/' || c == '\0'; }), name.end());
    if (!name.empty() && name != "." && name != "..") names.insert(name);
  }
  return {names.begin(), names.end()};
}

std::map<std::string, std::string> NamesByHost(const std::vector<std::string>& hosts, const GivenDosNames& given) {
  const std::vector<std::string> dos = AssignDosNames(hosts, given);
  FUZZ_CHECK(dos.size() == hosts.size(), "one DOS name per entry");
  std::map<std::string, std::string> by_host;
  std::set<std::string> seen;
  for (std::size_t i = 0; i < hosts.size(); ++i) {
    FUZZ_CHECK(IsStoredDosName(dos[i]) && dos[i] != "." && dos[i] != "..",
               "the DOS name " + Visible(dos[i]) + " of " + Visible(hosts[i]) + " is a plain 8.3 name");
    FUZZ_CHECK(seen.insert(dos[i]).second, "two entries share the DOS name " + Visible(dos[i]));
    by_host[hosts[i]] = dos[i];
  }
  return by_host;
}

void CheckDirectory(std::vector<std::string> hosts, std::size_t drop) {
  const auto first = NamesByHost(hosts, {});
  // An upper-case 8.3 name keeps itself, unless another host name has the same
  // CP437 form ("ß" and "β" are both 0xE1): then the first in byte order does.
  std::map<std::string, int> sharing;
  for (const std::string& host : hosts)
    if (const auto cp437 = HostNameToCp437(host)) ++sharing[*cp437];
  for (const auto& [host, dos] : first) {
    const auto cp437 = HostNameToCp437(host);
    if (cp437 && sharing[*cp437] == 1 && CanonicalDosName(*cp437) == *cp437 && *cp437 == DosUpper(*cp437) &&
        *cp437 != "." && *cp437 != ".." && cp437->find(' ') == std::string::npos)
      FUZZ_CHECK(dos == *cp437, Visible(host) + " keeps its own name, not " + Visible(dos));
  }
  // The order in which the host lists its entries does not matter.
  std::vector<std::string> reversed(hosts.rbegin(), hosts.rend());
  FUZZ_CHECK(NamesByHost(reversed, {}) == first, "the names do not depend on the listing order");
  // An entry removed: every other one keeps the name it was given.
  hosts.erase(hosts.begin() + static_cast<std::ptrdiff_t>(drop % hosts.size()));
  GivenDosNames given(first.begin(), first.end());
  for (const auto& [host, dos] : NamesByHost(hosts, given))
    FUZZ_CHECK(first.at(host) == dos, Visible(host) + " lost its name " + Visible(first.at(host)));
}

}  // namespace

int FuzzOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const std::string component = input.ConsumeRandomLengthString(40);
  CheckCanonicalName(component);
  CheckHostName(component);
  const std::string pattern = input.ConsumeRandomLengthString(16);
  if (const auto name = CanonicalDosName(component)) {
    // A pattern without wildcards matches exactly the name it stands for.
    if (const auto plain = CanonicalDosName(pattern);
        plain && *plain != "." && *plain != ".." && *name != "." && *name != "..")
      FUZZ_CHECK(MatchesDosPattern(*name, *plain) == (*name == *plain), Visible(*name) + " against " + Visible(*plain));
  }
  const std::size_t drop = input.ConsumeIntegral<std::uint8_t>();
  const std::vector<std::string> hosts = HostNames(input);
  if (!hosts.empty()) CheckDirectory(hosts, drop);
  return 0;
}

}  // namespace brevanto

// libFuzzer's entry point stays global; the target itself is brevanto::FuzzOneInput.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return brevanto::FuzzOneInput(data, size);
}
