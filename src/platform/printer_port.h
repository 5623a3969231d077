// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <functional>
#include <string_view>

namespace brevanto {

// The bits of the printer status byte, as the PC BIOS reports it for the first
// parallel port. Only the first three decide whether the printer is ready.
inline constexpr std::uint8_t kPrinterIoError = 0x08;      // bit 3: the printer reports a fault
inline constexpr std::uint8_t kPrinterOutOfPaper = 0x20;   // bit 5
inline constexpr std::uint8_t kPrinterNotBusy = 0x80;      // bit 7: set when it can take bytes
inline constexpr std::uint8_t kPrinterSelected = 0x10;     // bit 4: reported, never decides anything
inline constexpr std::uint8_t kPrinterAcknowledge = 0x40;  // bit 6: reported, never decides anything

// A ready printer as the status byte shows it.
inline constexpr std::uint8_t kPrinterReady = kPrinterNotBusy | kPrinterSelected;

// How a write to the printer came out.
enum class PrinterWrite {
  kDelivered,  // every byte went out
  kFailed,     // not every byte could be delivered (device gone, command ended, disk full, stalled too long)
  kStopped,    // the user stopped the job while the write waited for the printer
};

// The first parallel port: a raw byte stream to the printer, opened once for the
// whole run, and its status byte.
//
// The stream is cut into jobs, one per print command: the first byte written
// after the end of a job begins the next one, and EndJob ends it. What a job is
// on the host depends on the channel (a pipe runs its command once per job).
class PrinterPort {
 public:
  // Asked again and again while a write (or the end of a job) waits for a
  // printer that takes nothing; it may itself wait up to about 50 ms for a key.
  // True stops the job.
  using StopCheck = std::function<bool()>;

  virtual ~PrinterPort() = default;

  // Sends the bytes unchanged (no translation of any byte) as part of the
  // current job. Never blocks without end: a printer that takes nothing for too
  // long fails the write, and the stop check, while one is set, is asked all the
  // while. After a write that failed or was stopped, every further write of the
  // same job comes out the same way and sends nothing.
  virtual PrinterWrite Write(std::string_view bytes) = 0;

  // Bytes that belong to the job only if it prints something else: a channel
  // that makes a spooler job of each print (a pipe) keeps them until the job's
  // next write and forgets them when the job ends without one, so that a print
  // cancelled before it printed anything starts no spooler job. Every other
  // channel sends them at once, as Write does.
  virtual PrinterWrite WriteIfJobPrints(std::string_view bytes) = 0;

  // Ends the current job (a no-op when it sent nothing). Returns false when the
  // job did not reach the printer in full: a write of it failed, or the
  // spooler command that took it reported a failure or did not finish in time.
  // A job the user stopped counts as ended without a failure of its own.
  virtual bool EndJob() = 0;

  // Reads the status byte afresh (the bits above).
  virtual std::uint8_t Status() = 0;

  // The stop check that writes and job ends ask while they wait; an empty one
  // for none. Set by a print command for the time of its job.
  virtual void SetStopCheck(StopCheck stop_check) = 0;

  // Names the job that begins: the print's German name and the address file,
  // in CP437 ("Listendruck PRIVAT.QMD"). A channel may hand it to the spooler
  // (a pipe's command finds it in BREVANTO_PRINT_JOB) and name it where it
  // reports a failure. Set before the job's status check; EndJob forgets it.
  virtual void NameJob(std::string_view name) { static_cast<void>(name); }
};

}  // namespace brevanto
