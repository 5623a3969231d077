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
// through fontconfig): each character in the cell its pitch gives it, each
// line 1/6 inch below the last, inside the margins of the page setup.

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

// Writes the pages as one PDF document. Throws PdfError when cairo fails or
// the sink refuses bytes.
void WritePdf(const std::vector<PrintedPage>& pages, const PageSetup& setup, const PrintFont& font,
              const PdfSink& sink);

}  // namespace brevanto
