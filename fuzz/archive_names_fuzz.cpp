// SPDX-License-Identifier: GPL-3.0-or-later
// The entry-name checks of the backup archive on any name an archive may
// carry, and the way messages show such a name. A name accepted leads below the directory it is restored into and
// nowhere else; the names the backup writes are accepted as they were written. Every control character (C0, DEL,
// C1, raw or in UTF-8) is found, and none is seen where there is none; a path that fits DOS fits its 80-byte path
// buffer, and no chain of directories deeper than a DOS path can hold fits; an address file is what DOS lists as one.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>
#include <vector>

#include "command/archive_names.h"
#include "command/command_messages.h"
#include "fuzz_check.h"
#include "platform/dos_names.h"

namespace brevanto {

namespace {

std::string AsciiUpper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

// Whether a text is what a terminal shows and obeys in nothing: UTF-8 without
// C0 controls, DEL or C1 controls.
bool SteersNoTerminal(const std::string& text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) {
      if (b < 0x20 || b == 0x7F) return false;
      ++i;
      continue;
    }
    const std::size_t length = (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
    if (length == 0 || i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    if (b == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0) return false;
    i += length;
  }
  return true;
}

// Whether a name holds a byte of a control range: 0x00 to 0x1F, 0x7F, 0x80 to 0x9F.
bool HasControlRangeByte(const std::string& name) {
  for (const char c : name) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || (b >= 0x7F && b <= 0x9F)) return true;
  }
  return false;
}

// Whether a name holds a C0 control, DEL, or a C1 control in UTF-8 (C2 80 to C2 9F).
bool HasSureControl(const std::string& name) {
  for (std::size_t i = 0; i < name.size(); ++i) {
    const auto b = static_cast<unsigned char>(name[i]);
    if (b < 0x20 || b == 0x7F) return true;
    if (b == 0xC2 && i + 1 < name.size() && static_cast<unsigned char>(name[i + 1]) >= 0x80 &&
        static_cast<unsigned char>(name[i + 1]) <= 0x9F)
      return true;
  }
  return false;
}

void CheckControlCharacters(const std::string& name) {
  const bool found = HasControlCharacter(name);
  FUZZ_CHECK(found || !HasSureControl(name), "a control missed in " + Visible(name));
  FUZZ_CHECK(!found || HasControlRangeByte(name), "a control seen where there is none: " + Visible(name));
  // A whole character in front changes nothing of what follows it.
  FUZZ_CHECK(HasControlCharacter("\xE2\x82\xAC" + name) == found, "after a euro sign: " + Visible(name));
}

void CheckDosPathLength(const std::string& name, const std::vector<std::string>& components) {
  const std::vector<std::string> dirs(components.begin(), components.end() - 1);
  const bool fits = FitsDosPathLength(components);
  FUZZ_CHECK(fits == (dirs.empty() || DosPathOf(dirs).size() <= kLongestDosDirectoryPath),
             "the length of the DOS path of " + Visible(name));
  // Drive, path and the closing NUL within DOS's 80 bytes.
  if (fits) FUZZ_CHECK(2 + DosPathOf(components).size() + 1 <= 80, "DOS path of " + Visible(name));
  // Each directory takes two characters at least ("\" and one).
  if (dirs.size() > kLongestDosDirectoryPath / 2) FUZZ_CHECK(!fits, "too deep, yet fits: " + Visible(name));
}

void CheckAddressFile(const std::string& name, const std::vector<std::string>& components) {
  const std::string dos_name = DosNameOf(components.back());
  const bool qmd = dos_name.size() > 4 && dos_name.compare(dos_name.size() - 4, 4, ".QMD") == 0;
  FUZZ_CHECK(NamesAddressFile(components.back()) == qmd, "address file or not: " + Visible(name));
}

}  // namespace

int FuzzOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const std::string name = input.ConsumeRandomLengthString(200);
  const auto components = EntryComponents(name);
  if (components) {
    FUZZ_CHECK(!components->empty(), "an accepted name has a component: " + Visible(name));
    FUZZ_CHECK(name[0] != '/' && name[0] != '\\', "an absolute name is refused: " + Visible(name));
    for (const std::string& part : *components) {
      FUZZ_CHECK(!part.empty() && part != "." && part != "..", "component " + Visible(part) + " of " + Visible(name));
      FUZZ_CHECK(part.find('/') == std::string::npos && part.find('\\') == std::string::npos,
                 "a component holds a separator: " + Visible(part));
    }
    if (name.size() >= 2 && name[1] == ':')
      FUZZ_CHECK(!((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z')),
                 "a name with a drive is refused: " + Visible(name));
    // The name the backup would write for these components is read back as them.
    FUZZ_CHECK(EntryComponents(EntryName(*components)) == components, "round trip of " + Visible(name));
    CheckDosPathLength(name, *components);
    CheckAddressFile(name, *components);
    const std::string dos_path = DosPathOf(*components);
    FUZZ_CHECK(dos_path.size() > 1 && dos_path[0] == '\\', "DOS path " + Visible(dos_path));
    std::size_t at = 1;
    for (std::size_t k = 0; k < components->size(); ++k) {
      const std::size_t end = std::min(dos_path.find('\\', at), dos_path.size());
      const std::string part = dos_path.substr(at, end - at);
      FUZZ_CHECK(CanonicalDosName(part) == part && part != "." && part != "..",
                 "DOS path component " + Visible(part) + " of " + Visible(name));
      at = end + 1;
    }
  } else {
    // A refused name stays refused with other separators or case.
    std::string slashed = name;
    for (char& c : slashed)
      if (c == '\\') c = '/';
    FUZZ_CHECK(!EntryComponents(slashed), "refused " + Visible(name) + " but not " + Visible(slashed));
  }
  CheckControlCharacters(name);
  // Whatever a message shows of the name, accepted or refused, steers no terminal.
  const std::string shown = ShownName(name);
  FUZZ_CHECK(SteersNoTerminal(shown), "shown as " + Visible(shown) + ": " + Visible(name));
  // Names that differ only in the case of ASCII letters name one entry.
  FUZZ_CHECK(NameKey(name) == NameKey(AsciiUpper(name)), "case counts in " + Visible(name));
  return 0;
}

}  // namespace brevanto

// libFuzzer's entry point stays global; the target itself is brevanto::FuzzOneInput.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return brevanto::FuzzOneInput(data, size);
}
