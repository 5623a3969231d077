// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <functional>

#include "platform/record_file.h"
#include "records/address_file.h"

namespace brevanto {

// How a copy of addresses into the work file of a rewrite ended. The copy
// reports and throws nothing itself: each command turns a failure into its
// own report.
struct AddressCopy {
  enum class End {
    kComplete,     // every address and the bytes behind them are in the copy, handed over to the host
    kNoRoom,       // before a write, no more than kRecordSpaceReserve bytes were free (or the free space was unknown)
    kReadFailed,   // a read of the file copied from failed
    kWriteFailed,  // a write to the copy failed, or handing its buffered records over to the host
    kIncomplete,   // every write went through, yet the copy does not hold all that was written
  };
  End end = End::kComplete;
  int code = 0;                // the DOS error code of the failed read or write
  int host_error = 0;          // its host errno (RecordFile::LastHostError)
  std::int64_t addresses = 0;  // the addresses written to the copy
};

// Reads the next address to copy into `record` and returns 0, or returns the
// DOS error code of a failed read; when no address is left it sets `done`
// instead and returns 0.
using NextAddress = std::function<int(AddressRecord& record, bool& done)>;

// Writes the addresses next_address hands over, in that order, to the work
// file of a rewrite (buffered, in large pieces), then the bytes of an
// incomplete last record of `source` (a file another program wrote), which so
// stay at the end of the file as they were, and hands the last pieces over to
// the host. Before every write the free space is looked at as HasFreeSpace
// would (FreeSpaceGauge): more than kRecordSpaceReserve bytes must be free.
// The copy stops at the first failure. A complete copy is one the work file
// holds whole: every address written and every byte behind them.
AddressCopy CopyAddresses(AddressFile& source, RecordFile& work, const NextAddress& next_address);

}  // namespace brevanto
