// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "print/page_setup.h"
#include "print/printer_stream.h"

namespace brevanto {

// Draws printed pages into a PDF with cairo, in DejaVu Sans Mono (found
// through fontconfig): each character in the cell its pitch gives it, where
// the layout placed its line, inside the margins of the page setup.

// What went wrong, in German, for the user.
class PdfError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The monospaced font the pages are drawn in, loaded once.
class PrintFont {
 public:
  // Finds DejaVu Sans Mono through fontconfig. Throws PdfError when it is not
  // installed (fontconfig would hand over some other font).
  static PrintFont Load();
  ~PrintFont();
  PrintFont(PrintFont&&) noexcept;
  PrintFont& operator=(PrintFont&&) noexcept;

  // The font file fontconfig chose.
  const std::string& file() const;
  // The CP437 bytes (printable ones) whose glyph the font lacks; empty when
  // it has every one.
  std::vector<unsigned char> MissingGlyphs() const;

  struct Data;
  Data& data() const { return *data_; }

 private:
  explicit PrintFont(std::unique_ptr<Data> data);
  std::unique_ptr<Data> data_;
};

// Frees what cairo and fontconfig keep for the whole process (caches, the
// font configuration). For the end of a run, after the last PrintFont is
// gone, so that a leak check sees only real leaks; loading a font again
// afterwards sets them up anew.
void ReleaseFontLibraries();

// Receives the PDF's bytes as they are made; false stops the writing.
using PdfSink = std::function<bool(const unsigned char* bytes, std::size_t length)>;

// One PDF document, written as its pages come: each page goes to the sink
// when it is added, and the document's end (the font, the page tree) at
// Finish. Memory does not grow with the pages beyond cairo's few bytes of
// bookkeeping for each. Every member throws PdfError when cairo fails or the
// sink refuses bytes.
class PdfDocument {
 public:
  PdfDocument(const PageSetup& setup, const PrintFont& font, PdfSink sink);
  ~PdfDocument();
  PdfDocument(const PdfDocument&) = delete;
  PdfDocument& operator=(const PdfDocument&) = delete;

  void AddPage(const PrintedPage& page);
  // Ends the document. Call once, after the last page.
  void Finish();
  long pages() const { return pages_; }

 private:
  struct Drawing;
  void ThrowOnError() const;

  const PrintFont& font_;
  PdfSink sink_;
  double left_, top_;  // points from the paper's edges to the printable area
  std::unique_ptr<Drawing> drawing_;
  long pages_ = 0;
};

}  // namespace brevanto
