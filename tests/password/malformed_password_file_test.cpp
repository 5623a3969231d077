// SPDX-License-Identifier: GPL-3.0-or-later
// Password files of every size and every first byte, damaged digest strings and
// plain forms at their edges, through the login and the change of the password:
// nobody gets in without the password the file holds, and nothing crashes.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "password/change_password.h"
#include "password_fixture.h"
#include "support/test_machine.h"

namespace brevanto {

namespace {

int Below(std::mt19937& rng, int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

std::string RandomBytes(std::mt19937& rng, std::size_t count) {
  std::string bytes(count, '\0');
  for (char& c : bytes) c = static_cast<char>(Below(rng, 256));
  return bytes;
}

// A password a user can type into the eight places: letters in either case, digits, umlauts.
std::string RandomTypable(std::mt19937& rng, std::size_t length) {
  static const std::string kChars =
      cp437("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789äöüß!$%&/()=?");
  std::string text;
  for (std::size_t i = 0; i < length; ++i)
    text += kChars[static_cast<std::size_t>(Below(rng, static_cast<int>(kChars.size())))];
  return text;
}

enum class Result { kIn, kRefusedThrice, kNotInstalled, kOther };

// Starts the program on the password file and types each attempt and Return,
// Esc after each refusal. (The text is CP437 already.)
Result LoginWith(const std::string& file, const std::vector<std::string>& attempts) {
  TestMachine m;
  m.drive.WriteFile(kPasswordFileName, file);
  for (const auto& typed : attempts) {
    for (char c : typed) m.keys.Bytes({static_cast<std::uint8_t>(c)});
    m.keys.Press({"Return", "Esc"});
  }
  const RunOutcome outcome = m.StartAtLogin();
  // The "not installed" screen ends on black, the third refusal on blue.
  if (outcome.exited && outcome.exit_code == 0)
    return BackgroundAt(m.console, 1, 1) == kBlack ? Result::kNotInstalled : Result::kRefusedThrice;
  if (m.Text(5, 4, 20) == " Öffnen           F3") return Result::kIn;
  return Result::kOther;
}

// What the login must do with a file and three tries of one text, worked out
// here from the file's two forms.
Result Expected(const std::string& file, const std::string& typed, bool digest_of_typed) {
  if (file.size() < static_cast<std::size_t>(kPasswordRecordSize)) return Result::kNotInstalled;
  const auto marker = static_cast<std::uint8_t>(file[0]);
  if (marker <= kMaxPlainLength)
    return UpperCaseLetters(file.substr(1, marker)) == UpperCaseLetters(typed) ? Result::kIn : Result::kRefusedThrice;
  return marker == kDigestMarker && digest_of_typed ? Result::kIn : Result::kRefusedThrice;
}

TEST(MalformedPasswordFile, EverySizeFromNothingToMoreThanARecord) {
  std::mt19937 rng(256);
  for (std::size_t size = 0; size <= 300; ++size) {
    std::string file = RandomBytes(rng, size);
    // Every other file begins like one of the two forms.
    if (size > 0 && size % 2 == 0) file[0] = static_cast<char>(size % 4 == 0 ? kDigestMarker : Below(rng, 9));
    const std::string typed = RandomTypable(rng, 1 + static_cast<std::size_t>(Below(rng, 8)));
    EXPECT_EQ(LoginWith(file, {typed, typed, typed}), Expected(file, typed, false)) << "size " << size;
  }
}

TEST(MalformedPasswordFile, EveryFirstByteBeforeADigest) {
  const std::string digest = DigestPasswordFile("geheim");
  for (int marker = 0; marker < 256; ++marker) {
    std::string file = digest;
    file[0] = static_cast<char>(marker);
    const Result expected = marker == kDigestMarker ? Result::kIn : Expected(file, "geheim", false);
    EXPECT_EQ(LoginWith(file, {"geheim", "geheim", "geheim"}), expected) << "marker " << marker;
  }
}

TEST(MalformedPasswordFile, PlainFormsAtTheirEdges) {
  std::mt19937 rng(8);
  for (int round = 0; round < 60; ++round) {
    const auto length = static_cast<std::size_t>(Below(rng, 9));
    const std::string password = RandomTypable(rng, length);
    // Anything behind the password, and bytes behind the record.
    std::string file = RandomBytes(rng, static_cast<std::size_t>(kPasswordRecordSize + Below(rng, 45)));
    file[0] = static_cast<char>(length);
    file.replace(1, length, password);
    std::string other_case = password;
    for (char& c : other_case)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      else if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    SCOPED_TRACE("round " + std::to_string(round) + ", length " + std::to_string(length));
    EXPECT_EQ(LoginWith(file, {other_case}), Result::kIn);
    // One character more (where it fits), one less, one other: refused.
    std::vector<std::string> wrong;
    if (length < kMaxPlainLength) wrong.push_back(password + "x");
    if (length > 0) {
      wrong.push_back(password.substr(0, length - 1));
      std::string changed = password;
      changed[static_cast<std::size_t>(Below(rng, static_cast<int>(length)))] ^= 0x01;
      if (UpperCaseLetters(changed) != UpperCaseLetters(password)) wrong.push_back(changed);
    }
    while (wrong.size() < 3) wrong.push_back(wrong.front());
    EXPECT_EQ(LoginWith(file, wrong), Result::kRefusedThrice);
  }
}

// A digest string cut short anywhere, or with any one of its bytes changed to
// another ASCII byte, lets nobody in, not even with the password it was made
// of. (libsodium reads a byte from 128 up in the place of a Base64 character as
// one of them, so such a change may leave the digest what it was: then the
// password still opens it, and still no other text does.)
TEST(MalformedPasswordFile, DamagedDigestStrings) {
  // A digest of "geheim" as the program writes it, fixed so that every run
  // damages the same string.
  std::string digest(kPasswordRecordSize, '\0');
  digest[0] = static_cast<char>(kDigestMarker);
  const std::string text =
      "$argon2id$v=19$m=8,t=1,p=1$8I5j+vCc03ko23zJdMxtXg$8B8teWKgquLpQRzmAUiXgE/+qUvPSEG9ql9AP4Q8xhs";
  digest.replace(1, text.size(), text);
  ASSERT_EQ(LoginWith(digest, {"geheim"}), Result::kIn);
  const std::size_t end = digest.find('\0', 1);
  ASSERT_NE(end, std::string::npos);
  for (std::size_t cut = 1; cut < end; ++cut) {
    std::string file = digest;
    std::fill(file.begin() + static_cast<std::ptrdiff_t>(cut), file.end(), '\0');
    EXPECT_EQ(LoginWith(file, {"geheim", "geheim", "geheim"}), Result::kRefusedThrice) << "cut at " << cut;
  }
  std::mt19937 rng(2);
  for (std::size_t at = 1; at < end; ++at) {
    std::string file = digest;
    char changed;
    do changed = static_cast<char>(1 + Below(rng, 127));
    while (changed == file[at]);
    file[at] = changed;
    EXPECT_EQ(LoginWith(file, {"geheim", "geheim", "geheim"}), Result::kRefusedThrice)
        << "byte " << at << " made " << static_cast<int>(changed);
    file[at] = static_cast<char>(128 + Below(rng, 128));
    EXPECT_EQ(LoginWith(file, {"geheimx", "GEHEI", "zz"}), Result::kRefusedThrice)
        << "byte " << at << " made " << static_cast<int>(static_cast<std::uint8_t>(file[at]));
  }
  // No NUL inside the record: the string runs to its end.
  std::string unended = digest;
  std::fill(unended.begin() + static_cast<std::ptrdiff_t>(end), unended.end(), 'A');
  EXPECT_EQ(LoginWith(unended, {"geheim", "geheim", "geheim"}), Result::kRefusedThrice);
  // Other Argon2 forms and the bare prefix.
  for (std::string text :
       {"$argon2id$", "$argon2i$v=19$m=8,t=1,p=1$AAAAAAAAAAAAAAAAAAAAAA$AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA",
        "$argon2id$v=19$m=8,t=1,p=1$$", "$argon2id$v=19$m=,t=,p=$x$y"}) {
    std::string file(kPasswordRecordSize, '\0');
    file[0] = static_cast<char>(kDigestMarker);
    file.replace(1, text.size(), text);
    EXPECT_EQ(LoginWith(file, {"geheim", "", "$argon2i"}), Result::kRefusedThrice) << text;
  }
}

// The change of the password on a damaged file: it is written anew in the
// digest form, and then only the new password lets the user in.
TEST(MalformedPasswordFile, ChangingThePasswordOfADamagedFile) {
  std::mt19937 rng(9);
  for (int round = 0; round < 30; ++round) {
    const auto size = static_cast<std::size_t>(Below(rng, 301));
    const std::string file = RandomBytes(rng, size);
    const std::string password = RandomTypable(rng, 1 + static_cast<std::size_t>(Below(rng, 8)));
    SCOPED_TRACE("round " + std::to_string(round) + ", size " + std::to_string(size));
    TestMachine m;
    m.drive.WriteFile(kPasswordFileName, file);
    m.state.password_file_path = "C:\\BREVANTO.CFG";
    for (int twice = 0; twice < 2; ++twice) {
      for (char c : password) m.keys.Bytes({static_cast<std::uint8_t>(c)});
      m.keys.Press("Return");
    }
    const RunOutcome outcome = m.Run([&] { ChangePassword(m.platform, m.state); });
    if (size < static_cast<std::size_t>(kPasswordRecordSize)) {
      // Not installed: the file stays as it was.
      EXPECT_TRUE(outcome.exited) << outcome;
      EXPECT_EQ(m.drive.ReadFile(kPasswordFileName), file);
      continue;
    }
    ASSERT_FALSE(outcome.exited) << outcome;
    const std::string written = m.drive.ReadFile(kPasswordFileName);
    EXPECT_EQ(written.size(), static_cast<std::size_t>(kPasswordRecordSize));
    EXPECT_EQ(static_cast<std::uint8_t>(written[0]), kDigestMarker);
    EXPECT_EQ(LoginWith(written, {password}), Result::kIn);
    EXPECT_EQ(LoginWith(written, {password + "1", "x", "zz"}), Result::kRefusedThrice);
  }
}

}  // namespace

}  // namespace brevanto
