#include "console/field_edit.h"

#include <algorithm>

#include "console/field_text.h"

namespace {

// The extended keys that end the edit with their own key name.
constexpr ScanCode kEndKeys[] = {
    kScanAltN, kScanAltM, kScanAltQ, kScanAltP, kScanAltD, kScanAltX, kScanAltE, kScanAltS, kScanAltW,
    kScanAltL, kScanCtrlPgUp, kScanCtrlPgDn, kScanPgUp, kScanPgDn, kScanF1, kScanF10, kScanUp, kScanDown,
};

bool EndsEdit(std::uint8_t scan_code) {
  return std::find(std::begin(kEndKeys), std::end(kEndKeys), scan_code) != std::end(kEndKeys);
}

}  // namespace

KeyName FieldEdit(Console& console, std::string& text, int x0, int x1, int& x, int y, bool& insert_mode) {
  KeyName result{};
  if (x > x1) x = x1;
  if (x < x0) x = x0;
  console.GotoCell(x, y);
  bool prefix = false;
  while (true) {
    KeepCursorInField(console, x0, x1, y);
    std::uint8_t byte = console.NextKeyByte();
    const int column = console.CursorColumn();
    const int row = console.CursorRow();
    // The tests are made in this order. Return and Esc come before the prefix,
    // so an extended key with scan code 13 or 27 acts as Return or Esc.
    if (byte == kReturnByte) {
      console.GotoCell(x0, row);
      result = KeyName::kReturn;
    }
    if (byte == kEscByte) return KeyName::kEsc;
    if (byte == kBackspaceByte && column != x0) {
      console.GotoCell(column - 1, row);
      console.WriteChar(' ');
      DeleteAndPad(text, PositionOfColumn(column - 1, x0));
      console.GotoCell(column - 1, row);
      return KeyName::kBack;
    }
    if (prefix) {
      prefix = false;
      switch (byte) {
        case kScanDel:
          DeleteAndPad(text, PositionOfColumn(column, x0));
          console.GotoCell(column - 1, row);
          return KeyName::kDel;
        case kScanIns:
          insert_mode = !insert_mode;
          return insert_mode ? KeyName::kInsertOn : KeyName::kInsertOff;
        case kScanHome: console.GotoCell(x0, row); break;
        case kScanLeft: console.GotoCell(column - 1, row); break;
        case kScanEnd: console.GotoCell(x1, row); break;
        case kScanRight: console.GotoCell(column + 1, row); break;
        default:
          if (EndsEdit(byte)) return *ExtendedKeyName(byte);
      }
    } else if (byte == kExtendedKey) {
      prefix = true;
    } else if (IsPrintableByte(byte)) {
      const char character = static_cast<char>(byte);
      if (insert_mode) {
        InsertKeepingLength(text, PositionOfColumn(column, x0), character);
        return KeyName::kDel;
      }
      console.WriteChar(character);
      ReplaceCharAt(text, PositionOfColumn(column, x0), character);
    }
    if (byte == kReturnByte) return result;
  }
}

std::string& StripBlanks(std::string& text) {
  text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
  return text;
}
