// Image files in the Linux build: Debian's image libraries in memory (libpng,
// libjpeg-turbo, libtiff, libwebp, giflib; BMP through stb_image), with the
// same size limits as the Windows build. HEIC and JPEG XR are not read here.
// A module of its own (beelden_module.h), loaded at the first image file.

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>
#include <webp/decode.h>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_BMP
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
// stb_image refuses a longer side when it loads. The number of pixels is a separate limit, checked
// in lees_bmp.
#define STBI_MAX_DIMENSIONS 200000
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#include <stb/stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include "documenten/beelden/beelden_module.h"

namespace {

// The program's limit and texts, for the call in progress.
thread_local const BeeldModuleHulp* hulp = nullptr;

// Inside this namespace these three names hide the ones declared in beeld.h, so the module asks
// the program through hulp instead of linking to it. They may run only after an entry point at the
// end has set hulp on this thread.
bool beeldmaat_toegestaan(std::uint64_t breedte, std::uint64_t hoogte) { return hulp->maat_toegestaan(breedte, hoogte); }
std::string beeld_te_groot_tekst(std::uint64_t breedte, std::uint64_t hoogte) { return hulp->te_groot(breedte, hoogte); }
std::string beelden_samen_te_groot_tekst() { return hulp->samen_te_groot(); }

using Frames = std::expected<std::vector<Beeld>, Decodeerfout>;

std::unexpected<Decodeerfout> fout(std::string melding, bool onleesbaar = false) {
  return std::unexpected(Decodeerfout{onleesbaar, std::move(melding)});
}

std::string te_groot(std::uint64_t breedte, std::uint64_t hoogte) { return beeld_te_groot_tekst(breedte, hoogte); }

// Keeps count of the pixels of all frames; the text of the failure when a
// frame would pass a limit.
struct Teller {
  std::uint64_t samen = 0;
  // Call this before the pixels of a frame are allocated. Four frames of 10 000 x 10 000 bring
  // samen to exactly 400 million, which passes; one more frame with pixels fails. Since the first
  // test bounds the product, the 64-bit sum cannot overflow.
  std::optional<std::string> neem(std::uint64_t breedte, std::uint64_t hoogte) {
    if (!beeldmaat_toegestaan(breedte, hoogte)) return te_groot(breedte, hoogte);
    samen += breedte * hoogte;
    if (samen > MAX_BEELDPIXELS_SAMEN) return beelden_samen_te_groot_tekst();
    return std::nullopt;
  }
};

// Expects a size that was already checked. The cast makes the product a size_t before it is
// multiplied by 4, so the largest allowed image, 100 million pixels, gives 400 million bytes
// without wrapping. The pixels start as zero, thus fully transparent.
Beeld leeg_beeld(std::uint32_t breedte, std::uint32_t hoogte) {
  Beeld b;
  b.breedte = breedte;
  b.hoogte = hoogte;
  b.pixels.resize(static_cast<std::size_t>(breedte) * hoogte * 4);
  return b;
}

// ---------------------------------------------------------------------------
// PNG

Frames lees_png(std::string_view d) {
  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  // The simplified libpng interface works in two steps: this one reads the header and fills in the
  // size, png_image_finish_read decodes. The size check and the choice of format belong between
  // them. Failure here means that the data is no readable PNG; failure in the second step is
  // reported with its own message.
  if (!png_image_begin_read_from_memory(&img, d.data(), d.size())) {
    std::string m = img.message;
    png_image_free(&img);
    return fout("PNG: " + m, true);
  }
  if (!beeldmaat_toegestaan(img.width, img.height)) {
    png_image_free(&img);
    return fout(te_groot(img.width, img.height));
  }
  // libpng converts palette, grey and 16-bit pictures to this layout, which is that of Beeld.
  img.format = PNG_FORMAT_BGRA;
  Beeld b = leeg_beeld(img.width, img.height);
  if (!png_image_finish_read(&img, nullptr, b.pixels.data(), static_cast<png_int_32>(img.width * 4), nullptr)) {
    std::string m = img.message;
    png_image_free(&img);
    return fout("PNG: " + m);
  }
  png_image_free(&img);
  std::vector<Beeld> uit;
  uit.push_back(std::move(b));
  return uit;
}

Resultaat<std::string> schrijf_png(const Beeld& b) {
  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  img.width = b.breedte;
  img.height = b.hoogte;
  img.format = PNG_FORMAT_BGRA;
  png_alloc_size_t grootte = 0;
  // A libpng macro that takes the address of img and grootte itself. It makes a first pass that
  // only determines the length; the second pass writes into a string of that length. Row stride 0
  // stands for rows without a gap.
  if (!png_image_write_get_memory_size(img, grootte, 0, b.pixels.data(), 0, nullptr)) {
    return Fout(std::string("PNG: ") + img.message);
  }
  std::string uit(grootte, '\0');
  if (!png_image_write_to_memory(&img, uit.data(), &grootte, 0, b.pixels.data(), 0, nullptr)) {
    return Fout(std::string("PNG: ") + img.message);
  }
  // The second pass sets grootte to the number of bytes really written.
  uit.resize(grootte);
  return uit;
}

// ---------------------------------------------------------------------------
// JPEG

struct JpegFout {
  // Must stay the first member: jpeg_stop and jpeg_voortgang cast the jpeg_error_mgr pointer back
  // to the whole JpegFout.
  jpeg_error_mgr mgr;
  std::jmp_buf sprong;
  char melding[JMSG_LENGTH_MAX];
};

// libjpeg requires that error_exit does not return, and its own version ends the process. This one
// keeps the text and jumps to the setjmp of the function that set up the handler, which must still
// be running.
void jpeg_stop(j_common_ptr c) {
  auto* f = reinterpret_cast<JpegFout*>(c->err);
  (*c->err->format_message)(c, f->melding);
  std::longjmp(f->sprong, 1);
}

// Takes the place of the handler that prints warnings to stderr. Damage that libjpeg only warns
// about thus does not stop the decoding.
void jpeg_stil(j_common_ptr, int) {}

// Progressive files with endless scans cost time without end: stop at 500.
void jpeg_voortgang(j_common_ptr c) {
  if (c->is_decompressor && reinterpret_cast<j_decompress_ptr>(c)->input_scan_number > 500) {
    auto* f = reinterpret_cast<JpegFout*>(c->err);
    std::snprintf(f->melding, sizeof f->melding, "te veel scans");
    std::longjmp(f->sprong, 1);
  }
}

// Fills *uit; returns the failure text or an empty text. Only plain data
// lives in this frame, so the jump back skips no destructor.
bool lees_jpeg_in(std::string_view d, Beeld* uit, std::string* melding, bool* te_groot_gevonden) {
  // Starting from zero matters: jpeg_destroy_decompress can then also run when
  // jpeg_create_decompress itself fails.
  jpeg_decompress_struct cinfo{};
  JpegFout fout_mgr{};
  jpeg_progress_mgr voortgang{};
  cinfo.err = jpeg_std_error(&fout_mgr.mgr);
  fout_mgr.mgr.error_exit = jpeg_stop;
  fout_mgr.mgr.emit_message = jpeg_stil;
  // Has to stand before the first libjpeg call that can fail. After an error the control returns
  // here with a value other than zero, and the message is already in fout_mgr.
  if (setjmp(fout_mgr.sprong)) {
    *melding = fout_mgr.melding;
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  voortgang.progress_monitor = jpeg_voortgang;
  // Set after jpeg_create_decompress, which clears the structure except for a few fields such as
  // err.
  cinfo.progress = &voortgang;
  // Bounds the working memory of libjpeg, which for a progressive file holds the coefficients of
  // the whole picture. The pixels vector is not part of it.
  cinfo.mem->max_memory_to_use = 1024L * 1024 * 1024;
  jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(d.data()), static_cast<unsigned long>(d.size()));
  jpeg_read_header(&cinfo, TRUE);
  if (!beeldmaat_toegestaan(cinfo.image_width, cinfo.image_height)) {
    *melding = te_groot(cinfo.image_width, cinfo.image_height);
    *te_groot_gevonden = true;
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  // libjpeg turns YCCK into CMYK but does not turn CMYK into RGB, so that last step is done below.
  // Both output layouts take four bytes per pixel and fit the same buffer.
  const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
  cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
  jpeg_start_decompress(&cinfo);
  // The output size is fixed only once decompression has started. From the resize on pixels is no
  // longer empty, which lees_jpeg uses to tell a bad header from a failure further on.
  uit->breedte = cinfo.output_width;
  uit->hoogte = cinfo.output_height;
  uit->pixels.resize(static_cast<std::size_t>(uit->breedte) * uit->hoogte * 4);
  // jpeg_read_scanlines moves output_scanline forward, so the loop needs no counter of its own.
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW rij = uit->pixels.data() + static_cast<std::size_t>(cinfo.output_scanline) * uit->breedte * 4;
    jpeg_read_scanlines(&cinfo, &rij, 1);
  }
  if (cmyk) {
    // Adobe's CMYK files store the inks inverted.
    const bool omgekeerd = cinfo.saw_Adobe_marker;
    std::uint8_t* p = uit->pixels.data();
    for (std::size_t i = 0; i < uit->pixels.size(); i += 4) {
      // All four inks are read before the same bytes are overwritten. The formula wants them
      // inverted, 255 being no ink: c = 255 with k = 128 gives red 255 * 128 / 255 = 128. Plain
      // inks c = 0 and k = 127 are first turned into 255 and 128 and give the same red.
      unsigned c = p[i], m = p[i + 1], y = p[i + 2], k = p[i + 3];
      if (!omgekeerd) c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
      p[i] = static_cast<std::uint8_t>(y * k / 255);
      p[i + 1] = static_cast<std::uint8_t>(m * k / 255);
      p[i + 2] = static_cast<std::uint8_t>(c * k / 255);
      p[i + 3] = 255;
    }
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return true;
}

Frames lees_jpeg(std::string_view d) {
  Beeld b;
  std::string melding;
  bool groot = false;
  if (!lees_jpeg_in(d, &b, &melding, &groot)) {
    if (groot) return fout(melding);
    // Without pixels the failure came before decoding began, so the file counts as unreadable;
    // otherwise the message of libjpeg goes to the caller.
    return fout("JPEG: " + melding, b.pixels.empty());
  }
  std::vector<Beeld> uit;
  uit.push_back(std::move(b));
  return uit;
}

// Works with pointers to objects of the caller, for the same reason as lees_jpeg_in: a longjmp out
// of libjpeg may not skip a destructor in this frame.
bool schrijf_jpeg_in(const Beeld* b, unsigned char** buffer, unsigned long* grootte, std::string* melding) {
  jpeg_compress_struct cinfo{};
  JpegFout fout_mgr{};
  cinfo.err = jpeg_std_error(&fout_mgr.mgr);
  fout_mgr.mgr.error_exit = jpeg_stop;
  fout_mgr.mgr.emit_message = jpeg_stil;
  if (setjmp(fout_mgr.sprong)) {
    *melding = fout_mgr.melding;
    jpeg_destroy_compress(&cinfo);
    return false;
  }
  jpeg_create_compress(&cinfo);
  // The caller passes a null buffer, so libjpeg allocates one with malloc and enlarges it as
  // needed. The final pointer and length are stored by jpeg_finish_compress.
  jpeg_mem_dest(&cinfo, buffer, grootte);
  cinfo.image_width = b->breedte;
  cinfo.image_height = b->hoogte;
  cinfo.input_components = 4;
  // The fourth byte is skipped, so alpha has no effect: a transparent pixel is written with the
  // colour it holds.
  cinfo.in_color_space = JCS_EXT_BGRX;
  // Derives the defaults from in_color_space, which must be set by now. The quality comes
  // afterwards, since the defaults would replace it.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 90, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW rij = const_cast<JSAMPROW>(b->pixels.data() + static_cast<std::size_t>(cinfo.next_scanline) * b->breedte * 4);
    jpeg_write_scanlines(&cinfo, &rij, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  return true;
}

Resultaat<std::string> schrijf_jpeg(const Beeld& b) {
  unsigned char* buffer = nullptr;
  unsigned long grootte = 0;
  std::string melding;
  bool gelukt = schrijf_jpeg_in(&b, &buffer, &grootte, &melding);
  std::string uit;
  // The bytes are copied into a string because the buffer comes from malloc and has to go back
  // through free.
  if (gelukt) uit.assign(reinterpret_cast<const char*>(buffer), grootte);
  std::free(buffer);
  if (!gelukt) return Fout("JPEG: " + melding);
  return uit;
}

// ---------------------------------------------------------------------------
// TIFF, through a memory file.

struct Geheugenbestand {
  std::string data;
  // May lie past the end of data after a seek: tiff_lees then returns 0, and tiff_schrijf fills
  // the gap with zeros.
  std::uint64_t pos = 0;
};

// Returns fewer bytes than asked for at the end of the data; libtiff treats a short read as an
// error of the file.
tmsize_t tiff_lees(thandle_t h, void* buf, tmsize_t n) {
  auto* g = static_cast<Geheugenbestand*>(h);
  if (n <= 0 || g->pos >= g->data.size()) return 0;
  std::uint64_t k = std::min<std::uint64_t>(static_cast<std::uint64_t>(n), g->data.size() - g->pos);
  std::memcpy(buf, g->data.data() + g->pos, k);
  g->pos += k;
  return static_cast<tmsize_t>(k);
}
tmsize_t tiff_schrijf(thandle_t h, void* buf, tmsize_t n) {
  auto* g = static_cast<Geheugenbestand*>(h);
  if (n <= 0) return 0;
  std::uint64_t eind = g->pos + static_cast<std::uint64_t>(n);
  // Only grows the data. libtiff goes back to fill in offsets it did not know before, and such a
  // write must leave what follows in place.
  if (eind > g->data.size()) g->data.resize(eind);
  std::memcpy(g->data.data() + g->pos, buf, static_cast<std::size_t>(n));
  g->pos = eind;
  return n;
}
toff_t tiff_zoek(thandle_t h, toff_t off, int vanaf) {
  auto* g = static_cast<Geheugenbestand*>(h);
  std::int64_t basis = vanaf == SEEK_CUR ? static_cast<std::int64_t>(g->pos)
                       : vanaf == SEEK_END ? static_cast<std::int64_t>(g->data.size())
                                           : 0;
  // Computed with a sign, because an offset from the current position or the end may be negative.
  // A target before the start is refused and pos stays as it was.
  std::int64_t nieuw = basis + static_cast<std::int64_t>(off);
  if (nieuw < 0) return static_cast<toff_t>(-1);
  g->pos = static_cast<std::uint64_t>(nieuw);
  return g->pos;
}
// Nothing to close: the Geheugenbestand belongs to the function that opened the TIFF, and
// schrijf_tiff still needs its data afterwards.
int tiff_sluit(thandle_t) { return 0; }
toff_t tiff_grootte(thandle_t h) { return static_cast<Geheugenbestand*>(h)->data.size(); }
// Zero says that mapping is not possible, so libtiff goes through tiff_lees.
int tiff_map(thandle_t, void**, toff_t*) { return 0; }
void tiff_unmap(thandle_t, void*, toff_t) {}

// Closes the TIFF on every return path. It must be declared after the Geheugenbestand, so that it
// is destroyed first: TIFFClose can still call the functions above.
struct TiffSluiter {
  TIFF* t;
  ~TiffSluiter() {
    if (t) TIFFClose(t);
  }
};

// Keeps the latest error text in the buffer given as gebruiker, which must hold 256 bytes, as
// melding does in lees_tiff and schrijf_tiff. Warnings come with a null pointer and are dropped.
// Returning 1 tells libtiff that the message is handled, so its global handler does not print it.
int tiff_meldingen_stil(TIFF*, void* gebruiker, const char*, const char* vorm, va_list args) {
  if (gebruiker) std::vsnprintf(static_cast<char*>(gebruiker), 256, vorm, args);
  return 1;
}

TIFF* open_tiff(Geheugenbestand& g, const char* modus, char* melding) {
  TIFFOpenOptions* opties = TIFFOpenOptionsAlloc();
  // A damaged tag can ask for an enormous block; libtiff refuses a single allocation above 512
  // MiB.
  TIFFOpenOptionsSetMaxSingleMemAlloc(opties, 512 * 1024 * 1024);
  TIFFOpenOptionsSetErrorHandlerExtR(opties, tiff_meldingen_stil, melding);
  TIFFOpenOptionsSetWarningHandlerExtR(opties, tiff_meldingen_stil, nullptr);
  TIFF* t = TIFFClientOpenExt("geheugen", modus, &g, tiff_lees, tiff_schrijf, tiff_zoek, tiff_sluit, tiff_grootte,
                              tiff_map, tiff_unmap, opties);
  // The options may be freed once the file is open, but g and melding must outlive the returned
  // handle.
  TIFFOpenOptionsFree(opties);
  return t;
}

Frames lees_tiff(std::string_view d) {
  Geheugenbestand g{std::string(d)};
  char melding[256] = "";
  // The "m" switches memory mapping off.
  TiffSluiter t{open_tiff(g, "rm", melding)};
  if (!t.t) return fout(std::string("TIFF: ") + melding, true);
  std::vector<Beeld> uit;
  Teller teller;
  // Opening has already read the first directory, so the body runs once before TIFFReadDirectory
  // moves to the next.
  do {
    std::uint32_t breedte = 0, hoogte = 0;
    TIFFGetField(t.t, TIFFTAG_IMAGEWIDTH, &breedte);
    TIFFGetField(t.t, TIFFTAG_IMAGELENGTH, &hoogte);
    if (auto m = teller.neem(breedte, hoogte)) return fout(*m);
    char emsg[1024] = "";
    TIFFRGBAImage img{};
    if (!TIFFRGBAImageOK(t.t, emsg) || !TIFFRGBAImageBegin(&img, t.t, 0, emsg)) {
      // Only a failure on the first page makes the file unreadable as a whole. On a later page the
      // message itself is passed on, and the pages before it are dropped.
      return fout(std::string("TIFF: ") + emsg, uit.empty());
    }
    // The rows as stored: the orientation is applied afterwards, as in the
    // Windows build.
    img.req_orientation = img.orientation;
    std::vector<std::uint32_t> raster(static_cast<std::size_t>(breedte) * hoogte);
    // A page without pixels has no raster to fill and counts as a success. The outcome is kept so
    // that TIFFRGBAImageEnd runs on failure as well.
    int gelukt = raster.empty() ? 1 : TIFFRGBAImageGet(&img, raster.data(), breedte, hoogte);
    TIFFRGBAImageEnd(&img);
    if (!gelukt) return fout(std::string("TIFF: ") + (melding[0] ? melding : "de beeldpunten zijn onleesbaar"));
    Beeld b = leeg_beeld(breedte, hoogte);
    for (std::size_t i = 0; i < raster.size(); ++i) {
      std::uint32_t p = raster[i];
      unsigned r = TIFFGetR(p), gr = TIFFGetG(p), bl = TIFFGetB(p), a = TIFFGetA(p);
      // libtiff hands out premultiplied colours; Beeld holds straight ones.
      if (a != 255) {
        // Divides the colour by the alpha, rounded: c = 64 with a = 128 gives (64 * 255 + 64) /
        // 128 = 128. Alpha 0 would divide by zero and gives black; min catches a colour that is
        // larger than its alpha.
        auto recht = [a](unsigned c) { return a == 0 ? 0u : std::min(255u, (c * 255 + a / 2) / a); };
        r = recht(r), gr = recht(gr), bl = recht(bl);
      }
      std::uint8_t* q = &b.pixels[i * 4];
      q[0] = static_cast<std::uint8_t>(bl);
      q[1] = static_cast<std::uint8_t>(gr);
      q[2] = static_cast<std::uint8_t>(r);
      q[3] = static_cast<std::uint8_t>(a);
    }
    uit.push_back(std::move(b));
  } while (uit.size() < MAX_BEELDFRAMES && TIFFReadDirectory(t.t));
  return uit;
}

Resultaat<std::string> schrijf_tiff(const std::vector<Beeld>& beelden) {
  Geheugenbestand g;
  char melding[256] = "";
  TiffSluiter t{open_tiff(g, "w", melding)};
  if (!t.t) return Fout(std::string("TIFF: ") + melding);
  for (const Beeld& b : beelden) {
    TIFFSetField(t.t, TIFFTAG_IMAGEWIDTH, b.breedte);
    TIFFSetField(t.t, TIFFTAG_IMAGELENGTH, b.hoogte);
    TIFFSetField(t.t, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(t.t, TIFFTAG_SAMPLESPERPIXEL, 4);
    // Marks the fourth sample as straight alpha, which is how Beeld holds it. Without this tag a
    // reader cannot know what the extra sample means.
    std::uint16_t extra[] = {EXTRASAMPLE_UNASSALPHA};
    TIFFSetField(t.t, TIFFTAG_EXTRASAMPLES, 1, extra);
    TIFFSetField(t.t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(t.t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(t.t, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    TIFFSetField(t.t, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    // TIFFDefaultStripSize works from the length of a row, so width, samples and bits must be set
    // before it.
    TIFFSetField(t.t, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(t.t, 0));
    std::vector<std::uint8_t> rij(static_cast<std::size_t>(b.breedte) * 4);
    for (std::uint32_t y = 0; y < b.hoogte; ++y) {
      const std::uint8_t* bron = &b.pixels[static_cast<std::size_t>(y) * b.breedte * 4];
      for (std::size_t x = 0; x < b.breedte; ++x) {
        // TIFF stores red first and Beeld blue first, so the outer two colours change places. The
        // separate row buffer leaves the input unchanged.
        rij[x * 4] = bron[x * 4 + 2];
        rij[x * 4 + 1] = bron[x * 4 + 1];
        rij[x * 4 + 2] = bron[x * 4];
        rij[x * 4 + 3] = bron[x * 4 + 3];
      }
      if (TIFFWriteScanline(t.t, rij.data(), y, 0) < 0) return Fout(std::string("TIFF: ") + melding);
    }
    // Closes this page and starts an empty one; the tags therefore have to be set again for each
    // image.
    if (!TIFFWriteDirectory(t.t)) return Fout(std::string("TIFF: ") + melding);
  }
  // Closed by hand because TIFFClose may still write to g.data, which must be complete before it
  // is moved out. The null pointer then keeps TiffSluiter from closing a second time.
  TIFFClose(t.t);
  t.t = nullptr;
  return std::move(g.data);
}

// ---------------------------------------------------------------------------
// WebP (read only, as in the Windows build with Microsoft's extension).

Frames lees_webp(std::string_view d) {
  const auto* data = reinterpret_cast<const std::uint8_t*>(d.data());
  int breedte = 0, hoogte = 0;
  // Reads the header only, so the size can be checked before the pixels are allocated.
  if (!WebPGetInfo(data, d.size(), &breedte, &hoogte)) return fout("WebP: geen leesbaar WebP-beeld", true);
  if (!beeldmaat_toegestaan(static_cast<std::uint64_t>(breedte), static_cast<std::uint64_t>(hoogte))) {
    return fout(te_groot(static_cast<std::uint64_t>(breedte), static_cast<std::uint64_t>(hoogte)));
  }
  Beeld b = leeg_beeld(static_cast<std::uint32_t>(breedte), static_cast<std::uint32_t>(hoogte));
  // Decodes straight into the buffer of the Beeld. It gets the length and the row stride, and
  // fails if the picture does not fit.
  if (!WebPDecodeBGRAInto(data, d.size(), b.pixels.data(), b.pixels.size(), breedte * 4)) {
    return fout("WebP: de beeldpunten zijn onleesbaar", true);
  }
  std::vector<Beeld> uit;
  uit.push_back(std::move(b));
  return uit;
}

// ---------------------------------------------------------------------------
// GIF: every frame as stored (its own size, its transparent colour clear), as
// WIC hands them out.

std::string gif_tekst(int e) {
  const char* s = GifErrorString(e);
  // giflib returns a null pointer for a code it does not know.
  return s ? s : "onbekende fout " + std::to_string(e);
}

struct GifInvoer {
  std::string_view d;
  std::size_t pos = 0;
};

int gif_lees(GifFileType* gif, GifByteType* buf, int n) {
  auto* in = static_cast<GifInvoer*>(gif->UserData);
  // Gives at most what is left, and 0 at the end, which giflib takes as a read error. pos never
  // passes the size of d, so the subtraction cannot wrap.
  std::size_t k = std::min<std::size_t>(static_cast<std::size_t>(std::max(n, 0)), in->d.size() - in->pos);
  std::memcpy(buf, in->d.data() + in->pos, k);
  in->pos += k;
  return static_cast<int>(k);
}

struct GifSluiter {
  GifFileType* g;
  ~GifSluiter() {
    int e = 0;
    if (g) DGifCloseFile(g, &e);
  }
};

Frames lees_gif(std::string_view d) {
  GifInvoer invoer{d};
  int e = 0;
  GifSluiter gif{DGifOpen(&invoer, gif_lees, &e)};
  if (!gif.g) return fout(std::string("GIF: ") + gif_tekst(e), true);
  std::vector<Beeld> uit;
  Teller teller;
  int transparant = -1;
  GifRecordType soort = UNDEFINED_RECORD_TYPE;
  // An error before the first complete frame makes the file unreadable; later on the message of
  // giflib is passed on.
  auto gif_fout = [&]() { return fout(std::string("GIF: ") + gif_tekst(gif.g->Error), uit.empty()); };
  while (uit.size() < MAX_BEELDFRAMES) {
    if (DGifGetRecordType(gif.g, &soort) == GIF_ERROR) return gif_fout();
    if (soort == TERMINATE_RECORD_TYPE) break;
    if (soort == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* blok = nullptr;
      if (DGifGetExtension(gif.g, &code, &blok) == GIF_ERROR) return gif_fout();
      // The block starts with its length byte. Bit 0 of the flags after it says whether the index
      // in byte 4 is transparent; without that bit an earlier value is cleared.
      if (code == GRAPHICS_EXT_FUNC_CODE && blok && blok[0] >= 4) transparant = (blok[1] & 1) ? blok[4] : -1;
      // All sub-blocks must be read, up to the null pointer, before the next record can be asked
      // for.
      while (blok) {
        if (DGifGetExtensionNext(gif.g, &blok) == GIF_ERROR) return gif_fout();
      }
      continue;
    }
    if (soort != IMAGE_DESC_RECORD_TYPE) continue;
    if (DGifGetImageDesc(gif.g) == GIF_ERROR) return gif_fout();
    const GifImageDesc& desc = gif.g->Image;
    if (desc.Width <= 0 || desc.Height <= 0) return fout("GIF: een beeld zonder afmetingen", uit.empty());
    const auto breedte = static_cast<std::uint32_t>(desc.Width), hoogte = static_cast<std::uint32_t>(desc.Height);
    if (auto m = teller.neem(breedte, hoogte)) return fout(*m);
    // A frame's own colour table goes before the one of the whole file; both can be absent.
    const ColorMapObject* kleuren = desc.ColorMap ? desc.ColorMap : gif.g->SColorMap;
    std::vector<GifPixelType> indexen(static_cast<std::size_t>(breedte) * hoogte);
    std::vector<std::uint32_t> rijen(hoogte);
    // Interlaced rows are stored in four passes. For a height of 10 they arrive as 0, 8, then 4,
    // then 2, 6, then 1, 3, 5, 7, 9. Each row occurs once, so k ends at hoogte and rijen is filled
    // exactly.
    if (desc.Interlace) {
      static const std::uint32_t begin[] = {0, 4, 2, 1}, stap[] = {8, 8, 4, 2};
      std::size_t k = 0;
      for (int ronde = 0; ronde < 4; ++ronde)
        for (std::uint32_t y = begin[ronde]; y < hoogte; y += stap[ronde]) rijen[k++] = y;
    } else {
      for (std::uint32_t y = 0; y < hoogte; ++y) rijen[y] = y;
    }
    for (std::uint32_t r : rijen) {
      if (DGifGetLine(gif.g, &indexen[static_cast<std::size_t>(r) * breedte], desc.Width) == GIF_ERROR) {
        return gif_fout();
      }
    }
    Beeld b = leeg_beeld(breedte, hoogte);
    for (std::size_t i = 0; i < indexen.size(); ++i) {
      std::uint8_t* q = &b.pixels[i * 4];
      int index = indexen[i];
      // An index past the table, or a frame without a table, would read outside the colours. Such
      // a pixel becomes opaque black; the transparent index becomes black with alpha 0, even when
      // it lies outside the table.
      if (index == transparant || !kleuren || index >= kleuren->ColorCount) {
        q[0] = q[1] = q[2] = 0;
        q[3] = index == transparant ? 0 : 255;
        continue;
      }
      const GifColorType& k = kleuren->Colors[index];
      q[0] = k.Blue;
      q[1] = k.Green;
      q[2] = k.Red;
      q[3] = 255;
    }
    uit.push_back(std::move(b));
    // A graphics extension applies to the next image only, so its transparent index may not carry
    // over to the frame after that.
    transparant = -1;
  }
  return uit;
}

int gif_schrijf(GifFileType* gif, const GifByteType* buf, int n) {
  static_cast<std::string*>(gif->UserData)->append(reinterpret_cast<const char*>(buf), static_cast<std::size_t>(n));
  return n;
}

Resultaat<std::string> schrijf_gif(const Beeld& b) {
  // GIF stores width and height in 16 bits.
  if (b.breedte > 65535 || b.hoogte > 65535) return Fout("GIF: de afbeelding is breder of hoger dan 65535 beeldpunten");
  const std::size_t n = static_cast<std::size_t>(b.breedte) * b.hoogte;
  // GifQuantizeBuffer wants each colour in an array of its own. Alpha is not taken along, so the
  // written GIF has no transparency.
  std::vector<GifByteType> r(n), g(n), bl(n), indexen(n);
  for (std::size_t i = 0; i < n; ++i) {
    bl[i] = b.pixels[i * 4];
    g[i] = b.pixels[i * 4 + 1];
    r[i] = b.pixels[i * 4 + 2];
  }
  int aantal = 256;
  std::vector<GifColorType> palet(256);
  if (GifQuantizeBuffer(b.breedte, b.hoogte, &aantal, r.data(), g.data(), bl.data(), indexen.data(), palet.data()) ==
      GIF_ERROR) {
    return Fout("GIF: de kleuren konden niet worden teruggebracht");
  }
  std::string uit;
  int e = 0;
  GifFileType* gif = EGifOpen(&uit, gif_schrijf, &e);
  if (!gif) return Fout(std::string("GIF: ") + gif_tekst(e));
  // The table keeps 256 entries even if the quantiser needs fewer, because GifMakeMapObject
  // accepts only powers of two. Entries that are not used stay black.
  ColorMapObject* kaart = GifMakeMapObject(256, palet.data());
  bool gelukt = kaart && EGifPutScreenDesc(gif, static_cast<int>(b.breedte), static_cast<int>(b.hoogte), 8, 0, kaart) != GIF_ERROR &&
                EGifPutImageDesc(gif, 0, 0, static_cast<int>(b.breedte), static_cast<int>(b.hoogte), false, nullptr) != GIF_ERROR;
  for (std::uint32_t y = 0; gelukt && y < b.hoogte; ++y) {
    gelukt = EGifPutLine(gif, &indexen[static_cast<std::size_t>(y) * b.breedte], static_cast<int>(b.breedte)) != GIF_ERROR;
  }
  std::string melding = gelukt ? "" : gif_tekst(gif->Error);
  // Closing writes the end of the file and releases gif, so it also has to happen after a failure,
  // and gif->Error must be read before it. An earlier error keeps its message.
  if (EGifCloseFile(gif, &e) == GIF_ERROR && gelukt) {
    gelukt = false;
    melding = gif_tekst(e);
  }
  // giflib made its own copy for the screen description, so this one is still ours to free.
  GifFreeMapObject(kaart);
  if (!gelukt) return Fout("GIF: " + melding);
  return uit;
}

// ---------------------------------------------------------------------------
// BMP

Frames lees_bmp(std::string_view d) {
  const auto* data = reinterpret_cast<const stbi_uc*>(d.data());
  // stb_image takes the length as an int.
  if (d.size() > 0x7FFF'FFFFu) return fout("BMP: het bestand is te groot", true);
  const int lengte = static_cast<int>(d.size());
  int breedte = 0, hoogte = 0, kanalen = 0;
  if (!stbi_info_from_memory(data, lengte, &breedte, &hoogte, &kanalen)) {
    return fout(std::string("BMP: ") + stbi_failure_reason(), true);
  }
  // The header's height is negative for a top-down picture.
  const auto b64 = static_cast<std::uint64_t>(std::llabs(breedte)), h64 = static_cast<std::uint64_t>(std::llabs(hoogte));
  if (!beeldmaat_toegestaan(b64, h64)) return fout(te_groot(b64, h64));
  // Sets the size again, now with a positive height, and gives the rows top-down whichever way the
  // file stores them. The last argument asks for four channels, also when the file has three.
  stbi_uc* rgba = stbi_load_from_memory(data, lengte, &breedte, &hoogte, &kanalen, 4);
  if (!rgba) return fout(std::string("BMP: ") + stbi_failure_reason(), true);
  Beeld b = leeg_beeld(static_cast<std::uint32_t>(breedte), static_cast<std::uint32_t>(hoogte));
  for (std::size_t i = 0; i < b.pixels.size(); i += 4) {
    // stb_image puts red first, Beeld blue first.
    b.pixels[i] = rgba[i + 2];
    b.pixels[i + 1] = rgba[i + 1];
    b.pixels[i + 2] = rgba[i];
    b.pixels[i + 3] = rgba[i + 3];
  }
  stbi_image_free(rgba);
  std::vector<Beeld> uit;
  uit.push_back(std::move(b));
  return uit;
}

// Low byte first, as BMP demands, independent of the byte order of the machine. The string must
// already reach past pos + 1.
void zet16(std::string& s, std::size_t pos, std::uint32_t v) {
  s[pos] = static_cast<char>(v & 0xFF);
  s[pos + 1] = static_cast<char>(v >> 8 & 0xFF);
}
void zet32(std::string& s, std::size_t pos, std::uint32_t v) {
  zet16(s, pos, v & 0xFFFF);
  zet16(s, pos + 2, v >> 16);
}

// A 24-bit bottom-up BMP with a BITMAPINFOHEADER.
Resultaat<std::string> schrijf_bmp(const Beeld& b) {
  // BMP rows are padded to a multiple of 4 bytes: 5 pixels take 15 bytes and become (15 + 3) / 4 *
  // 4 = 16. The string starts out as zeros, so the padding needs no writing.
  const std::uint64_t rij = (static_cast<std::uint64_t>(b.breedte) * 3 + 3) / 4 * 4;
  const std::uint64_t totaal = 54 + rij * b.hoogte;
  // The header has 32 bits for the file size and signed 32-bit fields for width and height.
  if (totaal > 0xFFFF'FFFFu || b.breedte > 0x7FFF'FFFFu || b.hoogte > 0x7FFF'FFFFu) {
    return Fout("BMP: de afbeelding is te groot");
  }
  std::string s(static_cast<std::size_t>(totaal), '\0');
  s[0] = 'B';
  s[1] = 'M';
  zet32(s, 2, static_cast<std::uint32_t>(totaal));
  // The pixels start after 14 bytes of file header and 40 bytes of information header. Fields that
  // are not set here, such as the compression, stay 0, which stands for uncompressed.
  zet32(s, 10, 54);
  zet32(s, 14, 40);
  zet32(s, 18, b.breedte);
  // A positive height announces rows from bottom to top, so it belongs together with the order in
  // which the loop below places them.
  zet32(s, 22, b.hoogte);
  zet16(s, 26, 1);
  zet16(s, 28, 24);
  zet32(s, 34, static_cast<std::uint32_t>(rij * b.hoogte));
  zet32(s, 38, 3780);  // 96 dpi
  zet32(s, 42, 3780);
  for (std::uint32_t y = 0; y < b.hoogte; ++y) {
    // The first row of the picture goes last: with a height of 3, row 0 lands at position 2 and
    // row 2 directly after the header.
    std::size_t doel = 54 + static_cast<std::size_t>(rij) * (b.hoogte - 1 - y);
    const std::uint8_t* bron = &b.pixels[static_cast<std::size_t>(y) * b.breedte * 4];
    for (std::size_t x = 0; x < b.breedte; ++x) {
      s[doel + x * 3] = static_cast<char>(bron[x * 4]);
      s[doel + x * 3 + 1] = static_cast<char>(bron[x * 4 + 1]);
      s[doel + x * 3 + 2] = static_cast<char>(bron[x * 4 + 2]);
    }
  }
  return s;
}

// Also works for data shorter than begin: substr from 0 gives what there is, and the comparison
// fails.
bool begint(std::string_view d, std::string_view begin) { return d.substr(0, begin.size()) == begin; }

std::expected<std::vector<Beeld>, Decodeerfout> decodeer(std::string_view d) {
  using namespace std::literals;
  // The signature decides, not the file name. The sv suffix matters for the TIFF signatures, which
  // contain a zero byte: as a plain C string they would end there.
  if (begint(d, "\x89PNG\r\n\x1A\n"sv)) return lees_png(d);
  if (begint(d, "\xFF\xD8\xFF"sv)) return lees_jpeg(d);
  if (begint(d, "GIF87a"sv) || begint(d, "GIF89a"sv)) return lees_gif(d);
  if (begint(d, "II*\0"sv) || begint(d, "MM\0*"sv)) return lees_tiff(d);
  if (begint(d, "BM"sv)) return lees_bmp(d);
  // RIFF is a container for sound and video too, so the type at byte 8 must match as well. The
  // length is tested first because substr throws when it starts past the end.
  if (begint(d, "RIFF"sv) && d.size() >= 12 && d.substr(8, 4) == "WEBP"sv) return lees_webp(d);
  if (begint(d, "II\xBC"sv)) return fout("JPEG XR wordt in deze bouw niet gelezen", true);
  if (d.size() >= 12 && d.substr(4, 4) == "ftyp"sv) return fout("HEIC en HEIF worden in deze bouw niet gelezen", true);
  return fout("onbekende bestandssoort", true);
}

Resultaat<std::string> codeer(Beeldsoort soort, const std::vector<Beeld>& beelden) {
  // Needed before front() below, which may not be called on an empty list.
  if (beelden.empty()) return Fout("Er is geen afbeelding om op te slaan.");
  switch (soort) {
    case Beeldsoort::png: return schrijf_png(beelden.front());
    case Beeldsoort::jpeg: return schrijf_jpeg(beelden.front());
    case Beeldsoort::bmp: return schrijf_bmp(beelden.front());
    case Beeldsoort::gif: return schrijf_gif(beelden.front());
    case Beeldsoort::tiff: return schrijf_tiff(beelden);
    // Leads to the message after the switch; kan_bewaren already makes bewaar_beelden refuse this
    // format on Linux.
    case Beeldsoort::jxr: break;
  }
  return Fout("JPEG XR wordt in deze bouw niet geschreven.");
}

}  // namespace

extern "C" {

// The program looks this function up by its plain name, which is why it has C linkage and default
// visibility; a new name must also go into beeld_posix.cpp. hulp is set before anything else,
// since the size checks go through it, and per thread, so calls on different threads do not
// disturb each other.
__attribute__((visibility("default"))) void quorvel_beelden_decodeer(const BeeldModuleHulp* h, std::string_view bestand,
                                                                     std::expected<std::vector<Beeld>, Decodeerfout>* uit) {
  hulp = h;
  *uit = decodeer(bestand);
}

__attribute__((visibility("default"))) void quorvel_beelden_codeer(const BeeldModuleHulp* h, Beeldsoort soort,
                                                                   const std::vector<Beeld>* beelden,
                                                                   Resultaat<std::string>* uit) {
  // Set here too, so that this call does not depend on an earlier decoding on the same thread.
  hulp = h;
  *uit = codeer(soort, *beelden);
}

}  // extern "C"
