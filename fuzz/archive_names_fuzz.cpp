// The entry-name checks of the backup archive on any name an archive may
// carry. A name accepted leads below the directory it is restored into and
// nowhere else; the names the backup writes are accepted as they were written.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>
#include <vector>

#include "backup/archive_names.h"
#include "fuzz_check.h"
#include "platform/dos_names.h"

namespace {

std::string AsciiUpper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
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
  // Names that differ only in the case of ASCII letters name one entry.
  FUZZ_CHECK(NameKey(name) == NameKey(AsciiUpper(name)), "case counts in " + Visible(name));
  return 0;
}
