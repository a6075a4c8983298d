/*
 * Turns dark pen strokes in a picture into a cropped image whose alpha carries the ink, stores
 * that image as a PNG in the protected store, and stamps it onto PDF pages. Extraction works from
 * counts of grey values and a profile of dark pixels per row and column. Loading decodes the
 * stored PNG again and rejects what is not a usable picture. Stamping is done on PDF bytes in
 * memory; the path version adds the library lock, the read and the final write, so a failed stamp
 * returns before the file is touched.
 */
#include "invullen/handtekening.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <system_error>

#include "invullen/formulier_pdf.h"
#include "kern/beschermd.h"
#include "kern/heel_schrijven.h"
#include "kern/instellingen.h"
#include "kern/teksten.h"
#include "kern/unicode.h"
#include "kern/utf8.h"

namespace {

// Only the existence test and the removal use this path; loading and storing hand the bare file
// name to the protected store.
fs::path handtekening_pad() { return instellingen_map() / pad(HANDTEKENING_BESTAND); }


// The value at a position of the sorted grey values, from their counts.
int waarde_op(const std::array<std::uint64_t, 256>& aantallen, std::uint64_t positie) {
  // Positions count from 0: with 100 pixels of value 10 and 300 of value 240, position 99 gives 10
  // and position 100 gives 240. A position past the last pixel gives 255.
  std::uint64_t tot = 0;
  for (int v = 0; v < 256; ++v) {
    tot += aantallen[v];
    if (positie < tot) return v;
  }
  return 255;
}

// The first and last index whose count is at least 2.
std::optional<std::pair<std::uint32_t, std::uint32_t>> bereik(const std::vector<std::uint32_t>& tellingen) {
  std::optional<std::uint32_t> eerste, laatste;
  for (std::uint32_t i = 0; i < tellingen.size(); ++i) {
    // A lone dark pixel in a row or column is taken as a speck. Gaps between strokes do not
    // matter: counts 0, 1, 3, 0, 2, 1 give 2 and 4.
    if (tellingen[i] < 2) continue;
    if (!eerste) eerste = i;
    laatste = i;
  }
  if (!eerste) return std::nullopt;
  return std::pair{*eerste, *laatste};
}

}  // namespace

bool handtekening_bestaat() {
  std::error_code fout;
  // The status of the link itself is asked, so a link whose target is gone still counts as
  // present, and the error code keeps a failed lookup from throwing.
  return fs::exists(fs::symlink_status(handtekening_pad(), fout));
}

Resultaat<std::string> handtekening_naar_png(const Beeld& beeld) {
  if (!is_geldig_beeld(beeld) || beeld.breedte == 0 || beeld.hoogte == 0) return Fout(tekst("OpslaanMislukt"));
  return codeer_beelden(Beeldsoort::png, {beeld});
}

std::optional<Beeld> handtekening_uit_png(std::string_view bytes) {
  // The sizes are checked before any decoder allocates the picture.
  if (!controleer_aangegeven_maat(bytes)) return std::nullopt;
  auto frames = decodeer_beelden(bytes);
  if (!frames || frames->empty()) return std::nullopt;
  Beeld& eerste = frames->front();
  if (!is_geldig_beeld(eerste) || eerste.breedte == 0 || eerste.hoogte == 0) return std::nullopt;
  return std::move(eerste);
}

std::optional<Beeld> laad_handtekening() {
  auto bytes = lees_beschermd(HANDTEKENING_BESTAND);
  if (!bytes) return std::nullopt;
  return handtekening_uit_png(*bytes);
}

Resultaat<void> bewaar_handtekening(const Beeld& beeld) {
  auto png = handtekening_naar_png(beeld);
  if (!png) return Fout(png.error());
  // A stored file that holds no signature picture is kept aside, not written over.
  return wijzig_beschermd(HANDTEKENING_BESTAND, STANDAARD_LEESGRENS, [&](const BeschermdeInhoud& oud) {
    // Encoding came first, so a picture that cannot become a PNG never reaches the store. The old
    // content is decoded here only to decide whether it must be kept aside.
    return BeschermdeWijziging{*png, oud.inhoud && !handtekening_uit_png(*oud.inhoud)};
  });
}

Resultaat<void> verwijder_handtekening() {
  std::error_code fout;
  fs::remove(handtekening_pad(), fout);
  if (fout && fout != std::errc::no_such_file_or_directory) return Fout(fout.message());
  return {};
}

bool is_handtekening_merk(std::string_view antwoord) {
  std::string_view s = utf8::knip(antwoord);
  if (s.empty()) return false;
  if (s == tekst("HandtekeningMerk")) return true;
  // Both language tables are searched as well as the current text, so an answer filled in under
  // one language is still recognised after switching to the other.
  for (const Teksttabel* tabel : {&nederlandse_teksten(), &engelse_teksten()}) {
    auto it = tabel->find("HandtekeningMerk");
    if (it != tabel->end() && s == it->second) return true;
  }
  return false;
}

bool is_handtekening_vraag(std::string_view tekst) {
  std::string klein = unicode::kleine_letters(tekst);
  for (const char* woord : {"handtekening", "ondertekening", "signature", "sign here", "paraaf"})
    if (klein.find(woord) != std::string::npos) return true;
  return false;
}

Beeld wit_doek(std::uint32_t breedte, std::uint32_t hoogte) {
  Beeld b;
  b.breedte = breedte;
  b.hoogte = hoogte;
  // The value 255 in all four bytes is opaque white. The cast comes before the multiplications, so
  // they are not done in 32 bits.
  b.pixels.assign(static_cast<std::size_t>(breedte) * hoogte * 4, 255);
  return b;
}

std::optional<Beeld> haal_handtekening_uit_beeld(const Beeld& beeld) {
  const std::uint32_t W = beeld.breedte, H = beeld.hoogte;
  if (W < 20 || H < 20 || !is_geldig_beeld(beeld)) return std::nullopt;
  const std::uint64_t N = static_cast<std::uint64_t>(W) * H;
  std::vector<std::uint8_t> G(N);
  std::array<std::uint64_t, 256> aantallen{};
  for (std::uint64_t i = 0; i < N; ++i) {
    G[i] = grijswaarde(&beeld.pixels[i * 4]);
    ++aantallen[G[i]];
  }
  // Paper at the upper quartile, ink at the darkest hundredth.
  const int P = waarde_op(aantallen, 3 * N / 4);
  const int K = waarde_op(aantallen, N / 100);
  // Ink is what is darker than 0.6 of the paper's grey, so the limit follows the exposure: paper
  // at 240 gives 144, paper at 200 gives 120.
  const int T = static_cast<int>(static_cast<float>(P) * 0.6f);
  // A scanner's edge shadow stays out of the profile.
  const std::uint32_t rand_x = W / 50, rand_y = H / 50;
  std::vector<std::uint32_t> rijen(H, 0), kolommen(W, 0);
  for (std::uint32_t y = rand_y; y < H - rand_y; ++y) {
    for (std::uint32_t x = rand_x; x < W - rand_x; ++x) {
      if (G[static_cast<std::uint64_t>(y) * W + x] < T) {
        ++rijen[y];
        ++kolommen[x];
      }
    }
  }
  auto rb = bereik(rijen), kb = bereik(kolommen);
  if (!rb || !kb) return std::nullopt;
  auto [boven, onder] = *rb;
  auto [links, rechts] = *kb;
  // The last row must lie more than 5 below the first and the last column more than 10 to the
  // right, otherwise the marks are too small for a signature.
  if (onder <= boven + 5 || rechts <= links + 10) return std::nullopt;
  // The margin is a thirtieth of the longer side, at least 4 pixels: a box spanning 600 by 200
  // gets 20. The lines below clamp it to the picture, testing before the unsigned subtraction so
  // it cannot wrap.
  const std::uint32_t M = std::max<std::uint32_t>(std::max(rechts - links, onder - boven) / 30, 4);
  const std::uint32_t x0 = links > M ? links - M : 0, y0 = boven > M ? boven - M : 0;
  const std::uint32_t x1 = std::min<std::uint64_t>(static_cast<std::uint64_t>(rechts) + M, W - 1);
  const std::uint32_t y1 = std::min<std::uint64_t>(static_cast<std::uint64_t>(onder) + M, H - 1);
  Beeld uit = wit_doek(x1 - x0 + 1, y1 - y0 + 1);
  const int U = P - 15;
  // Alpha runs from 0 at U, 15 below the paper, to 255 at K. With P 240 and K 35, U is 235 and S
  // 200, so grey 135 gives 0.5 and alpha 127. S stays at least 1 because it is a divisor.
  const int S = U - K >= 2 ? U - K : 1;
  for (std::uint32_t r = 0; r < uit.hoogte; ++r) {
    for (std::uint32_t c = 0; c < uit.breedte; ++c) {
      const std::uint64_t bron = static_cast<std::uint64_t>(y0 + r) * W + (x0 + c);
      const std::uint8_t* p = &beeld.pixels[bron * 4];
      std::uint8_t* q = &uit.pixels[(static_cast<std::uint64_t>(r) * uit.breedte + c) * 4];
      // Pale stroke edges are darkened to ink colour; their lightness is carried by the alpha
      // instead.
      for (int k = 0; k < 3; ++k) q[k] = std::min<std::uint8_t>(p[k], 120);
      if (P <= K) {
        q[3] = 0;
      } else {
        float deel = std::clamp(static_cast<float>(U - G[bron]) / static_cast<float>(S), 0.0f, 1.0f);
        q[3] = static_cast<std::uint8_t>(std::clamp(deel * 255.0f, 0.0f, 255.0f));
      }
    }
  }
  if (uit.breedte > 900) return verklein_beeld(uit, 900);
  return uit;
}

Handtekeningmaat handtekening_maat(const HandtekeningPlek& plek, std::uint32_t beeld_breedte,
                                   std::uint32_t beeld_hoogte) {
  const float v = static_cast<float>(beeld_hoogte) / static_cast<float>(beeld_breedte == 0 ? 1 : beeld_breedte);
  const float v_min = std::max(v, 0.01f);
  const float Hb = std::max(plek.hoogte, 32.0f);
  const float Wb = std::max(0.9f * plek.breedte, 60.0f);
  // The height limits when the full width would make the image too tall. A 900 x 300 image on a
  // 200 x 40 place would be 180 x 60, so it becomes 120 x 40; on a 200 x 80 place it stays 180 x
  // 60.
  if (Hb < v * Wb) return {Hb / v_min, Hb};
  return {Wb, v * Wb};
}

Resultaat<std::string> handtekening_in_pdf(const PdfiumTabel& t, std::string pdf,
                                           const std::vector<HandtekeningPlek>& plekken, const Beeld& beeld) {
  if (plekken.empty()) return pdf;
  // The width limit keeps four bytes per pixel within an int, which the stride comparison below
  // relies on.
  if (!is_geldig_beeld(beeld) || beeld.breedte == 0 || beeld.hoogte == 0 ||
      beeld.breedte > static_cast<std::uint32_t>(std::numeric_limits<int>::max() / 4) ||
      beeld.hoogte > static_cast<std::uint32_t>(std::numeric_limits<int>::max()))
    return Fout(tekst("OpslaanMislukt"));
  auto open = open_pdf_bytes(t, std::move(pdf));
  if (!open) return Fout(open.error());
  FPDF_DOCUMENT doc = (*open)->document;
  // Declared after the opened document, so the bitmap is destroyed before the document on every
  // return.
  struct Bitmap {
    const PdfiumTabel& t;
    FPDF_BITMAP b;
    ~Bitmap() {
      if (b) t.FPDFBitmap_Destroy(b);
    }
  } bitmap{t, t.FPDFBitmap_Create(static_cast<int>(beeld.breedte), static_cast<int>(beeld.hoogte), 1)};
  if (!bitmap.b) return Fout(tekst("OpslaanMislukt"));
  auto* doelpixels = static_cast<std::uint8_t*>(t.FPDFBitmap_GetBuffer(bitmap.b));
  const int stride = t.FPDFBitmap_GetStride(bitmap.b);
  const std::size_t rij = static_cast<std::size_t>(beeld.breedte) * 4;
  if (!doelpixels || stride < static_cast<int>(rij)) return Fout(tekst("OpslaanMislukt"));
  // Copied row by row because the library's rows may be longer than the picture's. The bytes go
  // over as they are, without reordering channels.
  for (std::uint32_t y = 0; y < beeld.hoogte; ++y)
    std::copy_n(&beeld.pixels[y * rij], rij, doelpixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(stride));

  std::vector<std::uint32_t> paginas;
  for (const auto& p : plekken) paginas.push_back(p.pagina);
  // Each page is loaded and regenerated once, however many places it holds.
  std::sort(paginas.begin(), paginas.end());
  paginas.erase(std::unique(paginas.begin(), paginas.end()), paginas.end());
  for (std::uint32_t index : paginas) {
    if (index > static_cast<std::uint32_t>(std::numeric_limits<int>::max())) return Fout(tekst("OpslaanMislukt"));
    FPDF_PAGE pagina = t.FPDF_LoadPage(doc, static_cast<int>(index));
    if (!pagina) return Fout(tekst("OpslaanMislukt"));
    bool gelukt = true;
    for (const auto& plek : plekken) {
      if (plek.pagina != index) continue;
      FPDF_PAGEOBJECT afbeelding = t.FPDFPageObj_NewImageObj(doc);
      FPDF_PAGE eigen[] = {pagina};
      if (!afbeelding || !t.FPDFImageObj_SetBitmap(eigen, 1, afbeelding, bitmap.b)) {
        gelukt = false;
        // Leaves the loop instead of returning, so the page is still closed below.
        break;
      }
      Handtekeningmaat maat = handtekening_maat(plek, beeld.breedte, beeld.hoogte);
      // An image object is a unit square, so the matrix scales it to its size in points and then
      // moves it to the place.
      if (!t.FPDFImageObj_SetMatrix(afbeelding, maat.breedte, 0, 0, maat.hoogte, static_cast<double>(plek.x) + 2,
                                    static_cast<double>(plek.y) + 1)) {
        gelukt = false;
        break;
      }
      t.FPDFPage_InsertObject(pagina, afbeelding);
      // The field's own appearance goes once the image stands in its place.
      if (plek.heeft_widget == 1 && plek.widget <= static_cast<std::uint32_t>(std::numeric_limits<int>::max())) {
        if (FPDF_ANNOTATION a = t.FPDFPage_GetAnnot(pagina, static_cast<int>(plek.widget))) {
          // The hidden flag is added to the existing flags, which stay set.
          t.FPDFAnnot_SetFlags(a, t.FPDFAnnot_GetFlags(a) | FPDF_ANNOT_FLAG_HIDDEN);
          t.FPDFPage_CloseAnnot(a);
        }
      }
    }
    // Inserted objects reach the saved document only after the page content is generated again.
    if (gelukt) gelukt = t.FPDFPage_GenerateContent(pagina);
    t.FPDF_ClosePage(pagina);
    if (!gelukt) return Fout(tekst("OpslaanMislukt"));
  }
  auto bytes = bewaar_document(t, doc);
  if (!bytes) return Fout(tekst("OpslaanMislukt"));
  return std::move(*bytes);
}

Resultaat<void> zet_handtekening_in_pdf(const fs::path& pad, const std::vector<HandtekeningPlek>& plekken,
                                        const Beeld& beeld) {
  if (plekken.empty()) return {};
  auto tabel = laad_pdfium_tabel();
  if (!tabel) return Fout(tabel.error());
  // Held until the function returns, because the in-memory version expects its caller to own the
  // lock.
  std::lock_guard slot(pdfium_slot());
  auto bytes = lees_bestand(pad);
  if (!bytes) return Fout(bytes.error());
  auto getekend = handtekening_in_pdf(**tabel, std::move(*bytes), plekken, beeld);
  if (!getekend) return Fout(getekend.error());
  return schrijf_heel(pad, *getekend);
}

std::string centimeters_bij_300_dpi(std::uint32_t pixels) {
  // 600 pixels are 2 inches or 5.08 cm, shown as "5,1".
  float cm = static_cast<float>(pixels) / 300.0f * 2.54f;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(cm));
  std::string s = buf;
  std::replace(s.begin(), s.end(), '.', ',');
  return s;
}
