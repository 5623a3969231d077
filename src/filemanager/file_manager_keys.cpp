// SPDX-License-Identifier: GPL-3.0-or-later
#include "filemanager/file_manager_keys.h"

#include "console/key_names.h"

namespace brevanto {

// Joins the extended-key prefix and the scan code behind it into one RawKey, so callers get whole
// keys.
RawKey ReadRawKey(Console& console) {
  RawKey key;
  key.code = console.NextKeyByte();
  if (key.code == kExtendedKey) {
    key.extended = true;
    key.code = console.NextKeyByte();
  }
  return key;
}

}  // namespace brevanto
