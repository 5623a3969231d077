// SPDX-License-Identifier: GPL-3.0-or-later
#include "addresses/append_address.h"

#include "addresses/form_entry.h"
#include "console/message_boxes.h"
#include "console/messages.h"
#include "help/help_window.h"
#include "platform/dos_error.h"
#include "records/record_scan.h"
#include "screens/orderly_exit.h"
#include "text/cp437.h"

namespace brevanto {

namespace {

// The entry form: the menu bar line gives way, the blinking title shows what is going on.
void PrepareEntryScreen(Console& console, const AddressRecord& caller_record, const std::string& file_name) {
  RedrawMainScreen(console, caller_record, file_name);
  console.WriteAt(2, 2, std::string(74, ' '));
  console.SetForeground(kLightRed + 16);
  console.SetBackground(kBlue);
  console.WriteAt(55, 23, cp437("  Datensatz hinzufügen  "));
}

void RefuseFullFile(Console& console) {
  console.SetColours(kBlue, kBlue);
  console.WriteAt(2, 23, std::string(76, ' '));
  console.Pause(50);
  AlertAndWait(console, cp437(message::kOver2000Addresses));
}

// Alt+X during the entry: only the lower-case answers count.
void AskToEndProgram(Platform& platform, AddressFile& file, const AddressRecord& record, const std::string& file_name) {
  Console& console = platform.console;
  AlertBox(console, cp437(message::kEndProgram));
  HighBeep(console);
  for (;;) {
    const std::uint8_t answer = ReadAnswerKey(console);
    if (answer == 'n') {
      RedrawMainScreen(console, record, file_name);
      return;
    }
    if (answer == 'j') {
      console.SetColours(kBlue, kBlack);
      console.ClearScreen();
      OrderlyExit(platform, file);
    }
  }
}

enum class Entry { kWritten, kAbandoned };

// The entry loop; the record holds the new address as typed.
Entry TypeNewAddress(Platform& platform, AddressFile& file, AddressRecord& record, std::uint32_t position,
                     const std::string& file_name) {
  Console& console = platform.console;
  FormCursor cursor;
  for (;;) {
    DrawInsertIndicator(console, cursor.insert, kWhite);
    console.SetBackground(kBlue);
    console.WriteAt(35, 23, std::string(20, ' '));
    ShowRecordFields(console, record);
    const KeyName key = EditFormField(console, record, cursor);
    if (key == KeyName::kF1) {
      ShowHelp(platform, HelpCode::kAppendForm);
    } else if (key == KeyName::kAltX) {
      AskToEndProgram(platform, file, record, file_name);
    } else if (key == KeyName::kEsc) {
      return Entry::kAbandoned;
    } else if (key == KeyName::kUp) {
      cursor.field = FieldAbove(cursor.field);
    } else if (key == KeyName::kDown) {
      cursor.field = FieldBelow(cursor.field);
    } else if (key == KeyName::kReturn) {
      if (cursor.field != kFieldCount) {
        cursor.field = FieldBelow(cursor.field);
        continue;
      }
      // The file stands at its end, so the record is appended whatever the number.
      const bool written = WriteRecordAt(console, file, record, position);
      if (!written) return Entry::kAbandoned;
      LowBeep(console);
      return Entry::kWritten;
    }
  }
}

void GiveBack(AddressFile& file, AddressRecord& record, const AddressRecord& caller_record, std::uint32_t position) {
  if (file.RecordCount() > 0) SeekOrThrow(file, position);
  record = caller_record;
}

}  // namespace

AppendOutcome AppendAddress(Platform& platform, AddressFile& file, AddressRecord& record, std::uint32_t position,
                            const std::string& file_name) {
  Console& console = platform.console;
  if (file_name.empty() || (!file.IsOpen() && file.Open() != dos::kOk)) {
    AlertAndWait(console, cp437(message::kNoFileChosen));
    return AppendOutcome::kNothingAdded;
  }
  const std::int64_t count = file.RecordCount();
  if (count > 0) SeekOrThrow(file, count);
  const AddressRecord caller_record = record;

  if (count >= kMaxAddresses) {
    RefuseFullFile(console);
  } else {
    PrepareEntryScreen(console, record, file_name);
    BlankRecord(record);
    try {
      if (TypeNewAddress(platform, file, record, position, file_name) == Entry::kWritten)
        return AppendOutcome::kWritten;
    } catch (const EndRequested&) {
      // An end signal drops the address not yet confirmed, as Alt+X and "j" do;
      // the caller gets its own back to write.
      GiveBack(file, record, caller_record, position);
      throw;
    }
  }

  // Abandoned: the caller gets its address and its file position back.
  GiveBack(file, record, caller_record, position);
  console.Pause(200);
  return AppendOutcome::kNothingAdded;
}

}  // namespace brevanto
