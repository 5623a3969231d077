// SPDX-License-Identifier: GPL-3.0-or-later
// The opening of an address file: any bytes as C:\A.QMD, opened in the address
// editor on the test machine and browsed with the paging and field keys, then
// left with Esc. Every address shown has only the characters its length bytes
// count; what the editor writes back is the address well formed; nothing else
// of the file changes.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>

#include "addresses/address_editor.h"
#include "fuzz_check.h"
#include "records/address_record.h"
#include "screens/main_screen.h"
#include "support/test_machine.h"

namespace brevanto {

namespace {

constexpr int kFormColumn = 18;

// The stored bytes of a record made well formed (see ReadRecordAt).
std::string WellFormed(const std::string& raw) {
  AddressRecord record;
  std::copy(raw.begin(), raw.end(), record.bytes.begin());
  NormaliseRecord(record);
  return std::string(record.bytes.begin(), record.bytes.end());
}

std::string ShownField(const Console& console, int number) {
  const FieldLayout& f = FieldInfo(number);
  std::string shown;
  for (int i = 0; i < f.capacity; ++i) shown += static_cast<char>(console.CharAt(kFormColumn + i, f.form_row));
  return shown;
}

}  // namespace

int FuzzOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  static constexpr const char* kBrowsingKeys[] = {"PgDn", "PgUp", "Ctrl+PgUp", "Ctrl+PgDn", "Up", "Down", "Return"};
  const int key_count = input.ConsumeIntegralInRange(0, 24);
  std::vector<const char*> keys;
  for (int i = 0; i < key_count; ++i) keys.push_back(kBrowsingKeys[input.ConsumeIntegralInRange<std::size_t>(0, 6)]);
  const std::string bytes = input.ConsumeRemainingBytesAsString();
  const std::size_t count = bytes.size() / kAddressRecordSize;
  if (count == 0) return 0;  // an empty file begins with the form for a new address

  TestMachine m;
  m.drive.WriteFile("A.QMD", bytes);
  m.state.file_name = "A.QMD";
  m.state.full_path = "C:\\A.QMD";
  m.state.address_file.Bind(m.state.full_path);
  for (const char* key : keys) m.keys.Press(key);
  m.keys.Press("Esc");

  // Before every key: the address the counter names is on the form, well formed.
  m.keys.CheckBeforeEachRead([&] {
    const std::uint32_t current = m.state.record_position;
    FUZZ_CHECK(current >= 1 && current <= count, "the counter names an address of the file");
    const std::string expected = WellFormed(bytes.substr((current - 1) * kAddressRecordSize, kAddressRecordSize));
    for (int n = 1; n <= kFieldCount; ++n) {
      const FieldLayout& f = FieldInfo(n);
      FUZZ_CHECK(ShownField(m.console, n) == expected.substr(f.offset + 1, f.capacity),
                 "field " + std::to_string(n) + " of address " + std::to_string(current) + " shows " +
                     Visible(ShownField(m.console, n)));
    }
  });
  const RunOutcome outcome = m.Run([&] {
    m.console.SetBackground(kBlue);
    m.console.ClearScreen();
    DrawMainScreen(m.console, m.state.working_record, m.state.file_name);
    EditAddressFile(m.platform, m.state);
  });
  FUZZ_CHECK(!outcome.exited && !outcome.waiting_for_key, "the editor is left with Esc\n" + outcome.screen);

  const std::string after = m.drive.ReadFile("A.QMD");
  FUZZ_CHECK(after.size() == bytes.size(), "the file keeps its size");
  for (std::size_t k = 0; k < count; ++k) {
    const std::string before = bytes.substr(k * kAddressRecordSize, kAddressRecordSize);
    const std::string now = after.substr(k * kAddressRecordSize, kAddressRecordSize);
    FUZZ_CHECK(now == before || now == WellFormed(before),
               "record " + std::to_string(k) + " is as it was or made well formed");
  }
  FUZZ_CHECK(after.substr(count * kAddressRecordSize) == bytes.substr(count * kAddressRecordSize),
             "the incomplete tail keeps its bytes");
  return 0;
}

}  // namespace brevanto

// libFuzzer's entry point stays global; the target itself is brevanto::FuzzOneInput.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return brevanto::FuzzOneInput(data, size);
}
