// SPDX-License-Identifier: GPL-3.0-or-later
#include "print/printer_stream.h"

#include <cmath>
#include <cstdlib>

namespace brevanto {

namespace {

constexpr unsigned char kEscape = 27;
constexpr unsigned char kCarriageReturn = 13;
constexpr unsigned char kLineFeed = 10;
constexpr unsigned char kFormFeed = 12;
constexpr unsigned char kShiftIn = 15;           // condensed print (dot matrix)
constexpr unsigned char kDeviceControlTwo = 18;  // condensed print off (dot matrix)

// A character still fits when its cell ends this close beyond the line's end
// (the carriage adds up fractions of an inch).
constexpr double kFitTolerance = 1e-6;

bool IsPrintable(unsigned char byte) { return byte >= 32 && byte != 127; }
// The bytes of a PCL value: digits, sign and decimal point.
bool IsPclValueByte(unsigned char byte) {
  return (byte >= '0' && byte <= '9') || byte == '+' || byte == '-' || byte == '.';
}
bool IsPclParameterByte(unsigned char byte) { return byte >= 33 && byte <= 47; }
bool IsPclGroupByte(unsigned char byte) { return byte >= 96 && byte <= 126; }
bool IsPclFinalByte(unsigned char byte) { return byte >= 64 && byte <= 94; }
bool IsPclTwoCharacterByte(unsigned char byte) { return byte >= 48 && byte <= 126; }

// The pitch a PCL printer picks for a request: its condensed font for 16.
double PclPitch(double requested) { return std::fabs(requested - 16.0) < 0.5 ? kPclCondensedPitch : requested; }

}  // namespace

PrinterStream::PrinterStream(StreamLayout& layout) : layout_(layout) {}

void PrinterStream::Feed(std::string_view bytes) {
  for (char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    switch (state_) {
      case State::kText: Plain(byte); break;
      case State::kEscape: Escape(byte); break;
      case State::kPclGroup:
      case State::kPclValue: PclSequence(byte); break;
      case State::kPclData:
        if (--pcl_data_left_ == 0) state_ = pcl_data_continues_ ? State::kPclValue : State::kText;
        break;
    }
  }
}

void PrinterStream::Plain(unsigned char byte) {
  if (byte == kEscape) state_ = State::kEscape;
  else if (IsPrintable(byte)) Text(byte);
  else Control(byte);
}

void PrinterStream::PclSequence(unsigned char byte) {
  if (state_ == State::kPclGroup && IsPclGroupByte(byte)) {
    pcl_group_ = static_cast<char>(byte);
    state_ = State::kPclValue;
  } else if (IsPclValueByte(byte)) {
    pcl_value_ += static_cast<char>(byte);
    state_ = State::kPclValue;
  } else if (IsPclFinalByte(byte) || (state_ == State::kPclValue && IsPclGroupByte(byte))) {
    PclTerminator(byte);
  } else {
    // Not PCL after all: the sequence is dropped and the byte counts as usual.
    state_ = State::kText;
    pcl_value_.clear();
    Plain(byte);
  }
}

void PrinterStream::PclTerminator(unsigned char byte) {
  // An upper-case terminator ends the sequence, a lower-case one lets
  // another parameter of the same group follow.
  const bool last = IsPclFinalByte(byte);
  const char terminator = static_cast<char>(last ? byte : byte - 32);
  const std::string value = std::move(pcl_value_);
  pcl_value_.clear();
  state_ = last ? State::kText : State::kPclValue;
  if (terminator == 'W') {
    pcl_data_left_ = std::max(0L, std::atol(value.c_str()));
    pcl_data_continues_ = !last;
    if (pcl_data_left_ > 0) state_ = State::kPclData;
  } else {
    PclParameter(pcl_group_, terminator, value);
  }
}

void PrinterStream::Escape(unsigned char byte) {
  if (IsPclParameterByte(byte)) {
    pcl_parameter_ = static_cast<char>(byte);
    pcl_group_ = 0;
    pcl_value_.clear();
    state_ = State::kPclGroup;
    return;
  }
  state_ = State::kText;
  if (IsPclTwoCharacterByte(byte)) {
    if (byte == 'E') {
      // The printer reset: the carriage goes home in 10 pitch; what becomes of
      // the page is the layout's business.
      layout_.Reset();
      carriage_ = 0;
      pitch_ = kNormalPitch;
      line_clipped_ = false;
    }
    return;
  }
  // ESC before a byte that begins no sequence: the ESC alone is passed over.
  Plain(byte);
}

void PrinterStream::PclParameter(char group, char terminator, const std::string& value) {
  if (pcl_parameter_ == '(' && group == 's' && terminator == 'H') {
    const double requested = std::atof(value.c_str());
    if (requested > 0 && requested <= 100) pitch_ = PclPitch(requested);
  }
}

void PrinterStream::Text(unsigned char byte) {
  const double advance = 1.0 / pitch_;
  if (carriage_ + advance > layout_.LineWidth() + kFitTolerance) {
    ++clipped_;
    if (!line_clipped_) ++clipped_lines_;
    line_clipped_ = true;
  } else {
    layout_.Print(byte, carriage_, pitch_);
  }
  carriage_ += advance;
}

void PrinterStream::Control(unsigned char byte) {
  switch (byte) {
    case kCarriageReturn: carriage_ = 0; break;
    case kLineFeed:
      // A line feed keeps the carriage where it is.
      layout_.LineFeed();
      line_clipped_ = false;
      break;
    case kFormFeed:
      layout_.FormFeed();
      carriage_ = 0;
      line_clipped_ = false;
      break;
    case kShiftIn: pitch_ = kDotMatrixCondensedPitch; break;
    case kDeviceControlTwo: pitch_ = kNormalPitch; break;
    default: break;  // every other control byte is ignored
  }
}

void PrinterStream::Finish() { layout_.Finish(); }

}  // namespace brevanto
