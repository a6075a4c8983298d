// The place finder of forms without form fields over a set of files, as the
// fill-in command runs it: a PDF page through the engine (its characters as
// lines, the page drawn in grey at 2 pixels per point), a scanned page
// through text recognition and then the finder. Prints every place found
// (bench/invullen_plat_bench.py compares them with the generator's truth)
// and the time per page; the whole process is timed from outside beside
// pdftotext -bbox on the same files. A page image taken for a photo is put
// upright first (a RECHT line), its places printed in the photo's pixels; a
// GEEFFEND line names a page whose light the finder evens.
//
//   plekken_bench FILE...   (one-page .pdf files, or page images such as .png)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "documenten/ocr_motor.h"
#include "documenten/pdfium.h"
#include "invullen/pagina_recht.h"
#include "invullen/plat_lezen.h"
#include "kern/bestand.h"

namespace {

void toon(const std::string& bestand, const std::vector<Plek>& plekken) {
  for (const Plek& p : plekken)
    std::printf("PLEK\t%s\t%zu\t%.1f\t%.1f\t%.1f\t%.1f\t%s\t%s\n", bestand.c_str(), p.pagina, p.x, p.onder, p.breedte,
                p.hoogte, p.soort == PlekSoort::Vinkje ? "Vinkje" : "Tekst", p.vraagtekst.c_str());
}

double sinds(std::chrono::steady_clock::time_point begin) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
}

}  // namespace

int main(int argc, char** argv) {
  zet_onderdelen_map(pad(QUORVEL_ONDERDELEN));
  std::size_t pdf_paginas = 0, scan_paginas = 0;
  double pdf_tijd = 0, ocr_tijd = 0, zoek_tijd = 0;
  std::optional<OcrMotor> motor;
  int fouten = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string bestand = argv[i];
    if (bestand.size() > 4 && bestand.compare(bestand.size() - 4, 4, ".pdf") == 0) {
      auto begin = std::chrono::steady_clock::now();
      auto plekken = zoek_plekken_in_pdf(pad(bestand));
      pdf_tijd += sinds(begin);
      if (!plekken) {
        std::fprintf(stderr, "%s: %s\n", bestand.c_str(), plekken.error().c_str());
        ++fouten;
        continue;
      }
      ++pdf_paginas;
      toon(bestand, *plekken);
      continue;
    }
    auto beelden = laad_beeld(pad(bestand));
    if (!beelden || beelden->empty()) {
      std::fprintf(stderr, "%s: geen beeld\n", bestand.c_str());
      ++fouten;
      continue;
    }
    if (!motor) {
      auto m = maak_ocr_motor();
      if (!m) {
        std::fprintf(stderr, "geen tekstherkenning: %s\n", m.error().c_str());
        return 1;
      }
      motor = std::move(*m);
    }
    std::vector<std::vector<OcrRegel>> regels;
    auto begin = std::chrono::steady_clock::now();
    for (const Beeld& b : *beelden) {
      auto uitslag = herken_tekst(*motor, b);
      regels.push_back(uitslag ? uitslag->regels : std::vector<OcrRegel>{});
    }
    ocr_tijd += sinds(begin);
    // Which pages have their light evened by the finder (untimed): a scan
    // should have none, nor be taken for a photo.
    for (std::size_t p = 0; p < beelden->size(); ++p) {
      const GrijsPagina grijs = grijs_van_beeld((*beelden)[p]);
      if (effen_licht(grijs).pixels != grijs.pixels) std::printf("GEEFFEND\t%s\t%zu\n", bestand.c_str(), p);
    }
    begin = std::chrono::steady_clock::now();
    // A photo is put upright first, as the fill-in command does; its places
    // are printed in the photo's own pixels (the box of the moved corners).
    // The upright page is recognised again; that time counts as recognition.
    double opnieuw = 0;
    const FotoDiensten diensten{[&](const Beeld& b) -> std::optional<std::vector<OcrRegel>> {
      const auto begin_herkenning = std::chrono::steady_clock::now();
      auto uitslag = herken_tekst(*motor, b);
      opnieuw += sinds(begin_herkenning);
      if (!uitslag) return std::nullopt;
      return std::move(uitslag->regels);
    }};
    std::vector<std::optional<Homografie>> naar_foto(beelden->size());
    for (std::size_t p = 0; p < beelden->size(); ++p) {
      if (auto recht = zet_foto_recht_met((*beelden)[p], regels[p], diensten)) {
        std::printf("RECHT\t%s\t%zu\n", bestand.c_str(), p);
        (*beelden)[p] = std::move(recht->beeld);
        regels[p] = std::move(recht->regels);
        naar_foto[p] = recht->naar_foto;
      }
    }
    auto plekken = zoek_plekken_in_beelden(*beelden, regels);
    zoek_tijd += sinds(begin) - opnieuw;
    ocr_tijd += opnieuw;
    for (Plek& p : plekken) {
      if (p.pagina >= naar_foto.size() || !naar_foto[p.pagina]) continue;
      float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
      for (Punt q : {Punt{p.x, p.onder - p.hoogte}, Punt{p.x + p.breedte, p.onder - p.hoogte}, Punt{p.x, p.onder},
                     Punt{p.x + p.breedte, p.onder}}) {
        const Punt m = pas_toe(*naar_foto[p.pagina], q);
        x0 = std::min(x0, static_cast<float>(m.x)), y0 = std::min(y0, static_cast<float>(m.y));
        x1 = std::max(x1, static_cast<float>(m.x)), y1 = std::max(y1, static_cast<float>(m.y));
      }
      p.x = x0, p.onder = y1, p.breedte = x1 - x0, p.hoogte = y1 - y0;
    }
    scan_paginas += beelden->size();
    toon(bestand, plekken);
  }
  if (pdf_paginas > 0)
    std::printf("TIJD\tpdf\t%zu pagina's\t%.1f ms per pagina\n", pdf_paginas, 1000 * pdf_tijd / static_cast<double>(pdf_paginas));
  if (scan_paginas > 0)
    std::printf("TIJD\tscan\t%zu pagina's\t%.1f ms per pagina herkenning, %.1f ms per pagina plekken zoeken\n",
                scan_paginas, 1000 * ocr_tijd / static_cast<double>(scan_paginas),
                1000 * zoek_tijd / static_cast<double>(scan_paginas));
  return fouten == 0 ? 0 : 1;
}
