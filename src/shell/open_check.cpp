// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/open_check.h"

#include "console/dos_error_text.h"
#include "console/message_boxes.h"
#include "console/messages.h"
#include "platform/dos_error.h"
#include "text/cp437.h"

namespace brevanto {

// Guards commands that need the address file: each check tells the user itself before returning
// false, so a caller only has to stop.
bool OpenOrTell(Platform& platform, AddressFile& file, std::string_view refusal) {
  const int code = file.Open();
  if (code == dos::kOk) return true;
  if (code == dos::kSharingViolation) ReportDosError(platform.console, code);
  else AlertAndWait(platform.console, cp437(refusal));
  return false;
}

bool OpenAddressFileFor(Platform& platform, ProgramState& state, std::string_view refusal) {
  return OpenOrTell(platform, state.address_file, refusal);
}

bool FileLoadedOrTell(Platform& platform, const ProgramState& state) {
  if (!state.file_name.empty()) return true;
  AlertAndWait(platform.console, cp437(" Keine Datei geladen "));
  return false;
}

bool OpenCheck(Platform& platform, ProgramState& state) {
  // The order matters: with an empty file name, && skips the open, so the user gets one alert and
  // not a second for a failed open.
  return FileLoadedOrTell(platform, state) && OpenAddressFileFor(platform, state, message::kFileError);
}

}  // namespace brevanto
