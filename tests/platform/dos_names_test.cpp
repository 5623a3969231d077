// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/dos_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

#include "text/cp437.h"

namespace brevanto {

namespace {

TEST(DosNames, CanonicalNames) {
  struct Case {
    const char* in;
    std::optional<std::string> out;
  } cases[] = {
      {"abc     .qmd", "ABC.QMD"},  // blanks before the extension do not count
      {"abc.qmd   ", "ABC.QMD"},    // nor blanks at the end
      {"Privat.Qmd", "PRIVAT.QMD"},
      {"notizblock.text", "NOTIZBLO.TEX"},  // cut to 8 + 3 as DOS does
      {"README", "README"},
      {"..", ".."},
      {".", "."},
      {"a.b.c", std::nullopt},
      {"", std::nullopt},
      {"   .QMD", std::nullopt},
      {"A B.QMD", std::nullopt},
      {"a*.qmd", std::nullopt},
      {"a+b", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(CanonicalDosName(c.in), c.out) << c.in;
  EXPECT_EQ(CanonicalDosName(cp437("müller.qmd")), cp437("MÜLLER.QMD"));
  EXPECT_EQ(CanonicalDosName("*.qmd", true), "*.QMD");
}

TEST(DosNames, PatternsMatchInTheDosManner) {
  struct Case {
    const char* name;
    const char* pattern;
    bool match;
  } cases[] = {
      {"ABC.QMD", "*.*", true},     {"README", "*.*", true},      {"..", "*.*", true},
      {"README", "*.", true},       {"ABC.QMD", "*.", false},     {"ABC.QMD", "*.QMD", true},
      {"ABC.QMX", "*.QMD", false},  {"ABC.QMD", "A?C.QMD", true}, {"AC.QMD", "A?C.QMD", false},
      {"ABCD.TXT", "A?C.*", false}, {"ABCD.TXT", "A?C*.*", true}, {"ABC.QMD", "ABC.QMD", true},
      {"ABC.QM", "*.QM?", true},    {"ABC", "*", true},           {"ABC.QMD", "*", false},
  };
  for (const auto& c : cases) EXPECT_EQ(MatchesDosPattern(c.name, c.pattern), c.match) << c.name << " ~ " << c.pattern;
}

std::map<std::string, std::string> Names(std::vector<std::string> hosts) {
  std::vector<std::string> dos = AssignDosNames(hosts);
  std::map<std::string, std::string> by_host;
  for (std::size_t i = 0; i < hosts.size(); ++i) by_host[hosts[i]] = Utf8FromCp437(dos[i]);
  return by_host;
}

TEST(DosNames, AliasesAndPlainNames) {
  auto names = Names({"privat.qmd", "Langer Name.txt", "Langer Name 2.txt", "Müller.qmd", ".bashrc", "archive.tar.gz",
                      "日本.txt", "MYDOCU~1", "My Documents", "a+b.txt"});
  std::map<std::string, std::string> expected = {
      {"privat.qmd", "PRIVAT.QMD"},
      {"Langer Name 2.txt", "LANGER~1.TXT"},  // numbered in host name order
      {"Langer Name.txt", "LANGER~2.TXT"},
      {"Müller.qmd", "MÜLLER.QMD"},  // characters of CP437 are kept
      {".bashrc", "BASHRC~1"},
      {"archive.tar.gz", "ARCHIV~1.GZ"},
      {"日本.txt", "__~1.TXT"},
      {"MYDOCU~1", "MYDOCU~1"},  // a real name keeps it; the alias takes the next number
      {"My Documents", "MYDOCU~2"},
      {"a+b.txt", "A_B~1.TXT"},
  };
  EXPECT_EQ(names, expected);
}

TEST(DosNames, NamesThatDifferOnlyInCase) {
  // The entry already in upper case keeps the plain name in both orders.
  EXPECT_EQ(Names({"a.qmd", "A.QMD"}), (std::map<std::string, std::string>{{"A.QMD", "A.QMD"}, {"a.qmd", "A~1.QMD"}}));
  EXPECT_EQ(Names({"A.QMD", "a.qmd"}), (std::map<std::string, std::string>{{"A.QMD", "A.QMD"}, {"a.qmd", "A~1.QMD"}}));
  // Neither in upper case: the first in byte order keeps it.
  EXPECT_EQ(Names({"a.qmd", "A.qmd"}), (std::map<std::string, std::string>{{"A.qmd", "A.QMD"}, {"a.qmd", "A~1.QMD"}}));
}

TEST(DosNames, NamesGivenBeforeStayWithTheirEntries) {
  // "ß" and "β" have one CP437 byte (0xE1): the first in byte order gets the
  // plain name, the other an alias; when the first goes, the other keeps its
  // alias, so that a name the program holds goes on meaning its entry.
  const std::vector<std::string> both = AssignDosNames({"ß.TXT", "β.TXT"});
  ASSERT_EQ(both, (std::vector<std::string>{cp437("ß.TXT"), cp437("ß~1.TXT")}));
  const GivenDosNames given = {{"ß.TXT", both[0]}, {"β.TXT", both[1]}};
  EXPECT_EQ(AssignDosNames({"β.TXT"}, given), (std::vector<std::string>{cp437("ß~1.TXT")}));
  // An entry of exactly the name in upper case that comes takes it over.
  EXPECT_EQ(AssignDosNames({"ABC", "abc"}, {{"abc", "ABC"}}), (std::vector<std::string>{"ABC", "ABC~1"}));
  EXPECT_EQ(AssignDosNames({"abc"}, {{"abc", "ABC~1"}}), (std::vector<std::string>{"ABC~1"}));
}

TEST(DosNames, NamesDoNotDependOnTheOrderTheHostListsThem) {
  std::vector<std::string> hosts = {"Zeta file.txt", "Alpha file.txt", "alpha file.txt", "x.qmd", "X.qmd", "b"};
  auto first = Names(hosts);
  std::sort(hosts.begin(), hosts.end());
  do {
    ASSERT_EQ(Names(hosts), first);
  } while (std::next_permutation(hosts.begin(), hosts.end()));
}

TEST(DosNames, ManyNamesThatBeginAlike) {
  // A directory such as a manual section: thousands of names with one stem,
  // a real name in the middle of their numbers, and a second stem whose first
  // six characters are the same.
  std::vector<std::string> hosts;
  char name[32];
  for (int i = 0; i < 1200; ++i) {
    std::snprintf(name, sizeof name, "gcloud_%05d.1.gz", i);
    hosts.push_back(name);
  }
  hosts.push_back("GCLOU~10.GZ");
  hosts.push_back("gcloudz.1.gz");
  hosts.push_back("gcloudz_2.1.gz");
  auto names = Names(hosts);
  const std::pair<int, const char*> expected[] = {
      {0, "GCLOUD~1.GZ"},  {8, "GCLOUD~9.GZ"},   {9, "GCLOU~11.GZ"},   {97, "GCLOU~99.GZ"},
      {98, "GCLO~100.GZ"}, {997, "GCLO~999.GZ"}, {998, "GCL~1000.GZ"}, {1199, "GCL~1201.GZ"},
  };
  for (const auto& [index, alias] : expected) {
    std::snprintf(name, sizeof name, "gcloud_%05d.1.gz", index);
    EXPECT_EQ(names[name], alias) << name;
  }
  EXPECT_EQ(names["GCLOU~10.GZ"], "GCLOU~10.GZ");
  EXPECT_EQ(names["gcloudz.1.gz"], "GCL~1202.GZ") << "the other stem takes the next free number";
  EXPECT_EQ(names["gcloudz_2.1.gz"], "GCL~1203.GZ");
  std::set<std::string> distinct;
  for (const auto& [host, dos] : names) distinct.insert(dos);
  EXPECT_EQ(distinct.size(), hosts.size());
}

TEST(DosNames, UpperCaseOfTheCodePage) {
  EXPECT_EQ(DosUpper(cp437("äöüéåæçñaz09_")), cp437("ÄÖÜÉÅÆÇÑAZ09_"));
  EXPECT_EQ(HostNameToCp437("\xff\xfe"), std::nullopt);
  EXPECT_EQ(HostNameToCp437("Grüße"), cp437("Grüße"));
}

}  // namespace

}  // namespace brevanto
