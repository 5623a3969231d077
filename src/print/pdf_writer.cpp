// SPDX-License-Identifier: GPL-3.0-or-later
#include "print/pdf_writer.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <array>

#include "text/cp437.h"

namespace brevanto {

namespace {

// Turns pages of CP437 text into a PDF with cairo and hands its bytes to the caller's sink.
// Loading the font fills a table from byte to glyph index and measures the character width once;
// drawing then places the glyphs from that table on a fixed grid, without asking cairo to lay out
// text. The document keeps a reference to the font, so the font must outlive it. A sink that
// refuses bytes sets the surface's status, which is turned into an exception after each page and
// at the end.
constexpr const char* kFontFamily = "DejaVu Sans Mono";
// Where the baseline stands in a line, from its top: 9.5 of 12 points.
constexpr double kBaselineShare = 9.5 / 12.0;
// The height of the letters, at most; condensed letters are narrower and a
// little lower, in the manner of a printer's condensed font; on lines set
// tighter they are lower too, so that they keep their space from the next line.
constexpr double kFullHeight = 12.0;
// Limits the height by the horizontal font size: at 17.14 cpi and an advance of 0.6 em the cell is
// 4.2 points, the horizontal size 7, and the letters are at most 9.1 points high.
constexpr double kHeightToWidth = 1.3;
// A 12-point line allows 9.36 points of letter height, a 9-point line (8 to the inch) 7.02.
constexpr double kLetterShareOfLine = 0.78;

struct CairoDeleter {
  void operator()(cairo_t* cr) const { cairo_destroy(cr); }
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
  void operator()(cairo_scaled_font_t* font) const { cairo_scaled_font_destroy(font); }
};

}  // namespace

struct PrintFont::Data {
  std::string file;
  cairo_font_face_t* face = nullptr;
  double advance_per_em = 0.6;              // the font's character width, in em
  std::array<unsigned long, 256> glyphs{};  // glyph index of each CP437 byte; 0 for none

  // Also runs when Load throws after creating the face, since Load already holds the Data in a
  // unique_ptr.
  ~Data() {
    if (face != nullptr) cairo_font_face_destroy(face);
  }
};

PrintFont::PrintFont(std::unique_ptr<Data> data) : data_(std::move(data)) {}
// Defaulted here and not in the header, because unique_ptr needs the complete Data to delete it.
PrintFont::~PrintFont() = default;
// Leaves the source without Data: file(), data() and MissingGlyphs() must not be called on it
// afterwards.
PrintFont::PrintFont(PrintFont&&) noexcept = default;
PrintFont& PrintFont::operator=(PrintFont&&) noexcept = default;
const std::string& PrintFont::file() const { return data_->file; }

PrintFont PrintFont::Load() {
  if (FcInit() == FcFalse) throw PdfError("fontconfig lässt sich nicht einrichten.");
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(kFontFamily));
  FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  // FcFontMatch expects a pattern that has been through the configuration's substitutions and then
  // the defaults, in this order.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  FcChar8* family = nullptr;
  FcChar8* file = nullptr;
  // FcFontMatch returns the nearest font it has, so success alone proves nothing: the family name
  // must be compared too.
  if (match == nullptr || FcPatternGetString(match, FC_FAMILY, 0, &family) != FcResultMatch ||
      std::string_view(reinterpret_cast<const char*>(family)) != kFontFamily ||
      FcPatternGetString(match, FC_FILE, 0, &file) != FcResultMatch) {
    if (match != nullptr) FcPatternDestroy(match);
    throw PdfError("Die Schrift DejaVu Sans Mono ist nicht installiert (Debian-Paket fonts-dejavu-core).");
  }
  auto data = std::make_unique<Data>();
  // The string belongs to match, so it is copied before match is destroyed.
  data->file = reinterpret_cast<const char*>(file);
  data->face = cairo_ft_font_face_create_for_pattern(match);
  FcPatternDestroy(match);
  if (cairo_font_face_status(data->face) != CAIRO_STATUS_SUCCESS)
    throw PdfError("Die Schrift " + data->file + " lässt sich nicht laden.");

  // The glyphs of all CP437 bytes and the character width, read at 1 point.
  cairo_matrix_t size, identity;
  cairo_matrix_init_scale(&size, 1, 1);
  cairo_matrix_init_identity(&identity);
  cairo_font_options_t* options = cairo_font_options_create();
  // Rounded metrics would ruin the measurement at this size: an advance of 0.6 would become a
  // whole unit.
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  std::unique_ptr<cairo_scaled_font_t, CairoDeleter> scaled(
      cairo_scaled_font_create(data->face, &size, &identity, options));
  cairo_font_options_destroy(options);
  if (cairo_scaled_font_status(scaled.get()) != CAIRO_STATUS_SUCCESS)
    throw PdfError("Die Schrift " + data->file + " lässt sich nicht laden.");
  FT_Face face = cairo_ft_scaled_font_lock_face(scaled.get());
  if (face == nullptr) throw PdfError("Die Schrift " + data->file + " lässt sich nicht lesen.");
  for (int byte = 32; byte < 256; ++byte) {
    if (byte == 127) continue;
    // FreeType answers 0 for a character the font lacks, which is what MissingGlyphs looks for.
    data->glyphs[byte] = FT_Get_Char_Index(face, Cp437Glyph(static_cast<std::uint8_t>(byte)));
  }
  // Unlocked before cairo is asked for extents, as cairo may need the same face itself.
  cairo_ft_scaled_font_unlock_face(scaled.get());
  cairo_text_extents_t extents;
  cairo_glyph_t zero{data->glyphs['0'], 0, 0};
  cairo_scaled_font_glyph_extents(scaled.get(), &zero, 1, &extents);
  // The default stays if the measured width is not positive, because DrawRun divides by it.
  if (extents.x_advance > 0) data->advance_per_em = extents.x_advance;
  return PrintFont(std::move(data));
}

void ReleaseFontLibraries() {
  // Cairo's caches can still hold fontconfig objects, so they are dropped before FcFini. No cairo
  // object may be in use any more.
  cairo_debug_reset_static_data();
  FcFini();
}

std::vector<unsigned char> PrintFont::MissingGlyphs() const {
  std::vector<unsigned char> missing;
  for (int byte = 32; byte < 256; ++byte)
    if (byte != 127 && data_->glyphs[byte] == 0) missing.push_back(static_cast<unsigned char>(byte));
  return missing;
}

namespace {

cairo_status_t WriteToSink(void* closure, const unsigned char* data, unsigned int length) {
  const PdfSink& sink = *static_cast<const PdfSink*>(closure);
  return sink(data, length) ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

// Draws one run: each character in its own cell, with its text attached so
// that the PDF can be searched and copied.
void DrawRun(cairo_t* cr, const PrintFont& font, const PrintedRun& run, double left, double top) {
  // 10 characters per inch give a cell of 7.2 points.
  const double cell = kPointsPerInch / run.pitch;
  // The horizontal font size at which one advance fills the cell: 7.2 / 0.6 = 12 points.
  const double width = cell / font.data().advance_per_em;
  cairo_matrix_t matrix;
  cairo_matrix_init_scale(&matrix, width,
                          std::min({kFullHeight, width * kHeightToWidth, run.line_height * kLetterShareOfLine}));
  cairo_set_font_matrix(cr, &matrix);

  std::vector<cairo_glyph_t> glyphs;
  std::vector<cairo_text_cluster_t> clusters;
  std::string utf8;
  const double baseline = top + run.y + run.line_height * kBaselineShare;
  for (std::size_t i = 0; i < run.text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(run.text[i]);
    const std::size_t before = utf8.size();
    AppendUtf8(utf8, Cp437Glyph(byte));
    // Each position is computed from the index and not from the glyph before, so rounding errors
    // do not add up along the line.
    glyphs.push_back({font.data().glyphs[byte], left + run.x + static_cast<double>(i) * cell, baseline});
    // One glyph stands for the UTF-8 bytes just appended, often two or three outside ASCII. The
    // byte counts must add up to the whole text, or cairo rejects the clusters.
    clusters.push_back({static_cast<int>(utf8.size() - before), 1});
  }
  cairo_show_text_glyphs(cr, utf8.data(), static_cast<int>(utf8.size()), glyphs.data(), static_cast<int>(glyphs.size()),
                         clusters.data(), static_cast<int>(clusters.size()), cairo_text_cluster_flags_t{});
}

}  // namespace

struct PdfDocument::Drawing {
  std::unique_ptr<cairo_surface_t, CairoDeleter> surface;
  std::unique_ptr<cairo_t, CairoDeleter> cr;
};

PdfDocument::PdfDocument(const PageSetup& setup, const PrintFont& font, PdfSink sink)
    : font_(font),
      sink_(std::move(sink)),
      left_(setup.margin_left * kPointsPerMillimetre),
      top_(setup.margin_top * kPointsPerMillimetre),
      drawing_(std::make_unique<Drawing>()) {
  // Cairo keeps the address of sink_, so the sink must already be in its member and the document
  // must stay where it is.
  drawing_->surface.reset(
      cairo_pdf_surface_create_for_stream(WriteToSink, &sink_, setup.WidthPoints(), setup.HeightPoints()));
  cairo_pdf_surface_set_metadata(drawing_->surface.get(), CAIRO_PDF_METADATA_CREATOR, "brevanto-print");
  cairo_pdf_surface_set_metadata(drawing_->surface.get(), CAIRO_PDF_METADATA_TITLE, "BREVANTO");
  drawing_->cr.reset(cairo_create(drawing_->surface.get()));
  cairo_t* cr = drawing_->cr.get();
  cairo_set_font_face(cr, font.data().face);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);
  cairo_set_source_rgb(cr, 0, 0, 0);
}

// Destroying an unfinished surface can still write to the sink. This works because drawing_ is
// declared after sink_ and therefore goes first.
PdfDocument::~PdfDocument() = default;

void PdfDocument::ThrowOnError() const {
  const cairo_status_t status = cairo_surface_status(drawing_->surface.get());
  if (status == CAIRO_STATUS_WRITE_ERROR) throw PdfError("Das PDF ließ sich nicht schreiben.");
  if (status != CAIRO_STATUS_SUCCESS) throw PdfError(std::string("cairo: ") + cairo_status_to_string(status));
}

void PdfDocument::AddPage(const PrintedPage& page) {
  // Run positions count from the printable area's corner. A page without runs still becomes a
  // blank sheet.
  for (const PrintedRun& run : page.runs) DrawRun(drawing_->cr.get(), font_, run, left_, top_);
  // The page is written out now; the surface keeps only where it stands.
  cairo_show_page(drawing_->cr.get());
  ++pages_;
  ThrowOnError();
}

void PdfDocument::Finish() {
  // The context goes first, since nothing may be drawn on a finished surface; AddPage is
  // impossible from here on.
  drawing_->cr.reset();
  cairo_surface_finish(drawing_->surface.get());
  // Finishing writes the end of the PDF, so the sink can refuse bytes even after every page went
  // through.
  ThrowOnError();
}

}  // namespace brevanto
