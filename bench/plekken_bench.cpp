// The place finder of forms without form fields over a set of files, as the
// fill-in command runs it: a PDF page through the engine (its characters as
// lines, the page drawn in grey at 2 pixels per point), a scanned page
// through text recognition and then the finder. Prints every place found,
// with the boxes of a row that takes a character in each (0 for any other;
// bench/invullen_plat_bench.py compares them with the generator's truth)
// and the time per page; the whole process is timed from outside beside
// pdftotext -bbox on the same files. A page image goes through the page
// recognition as a scan does (turned the right way up, read again enhanced,
// straightened: a STAND line says how), and its places are printed in the
// picture's own pixels. A page taken for a photo is put upright first (a
// RECHT line); a GEEFFEND line names a page whose light the finder evens.
//
//   plekken_bench FILE...   (one-page .pdf files, or page images such as .png)
//
// Recognition is slow and does not change with the finder: with
// PLEKKEN_HERKENNING=DIR in the environment the recognised lines of each
// picture (and how its page was turned) are kept in DIR/<name>.regels and
// read back on later runs (those of
// an upright photo, and of a check box's option read again, in
// DIR/<name>.regels.<hash of its pixels>.recht). The options read again
// are counted, and the time of their recognition when it ran (not kept);
// the lines that recognition dropped and that the finder read again count
// among them, and a TIJD tekstbanden line gives how many bands it read and
// the time of looking for them.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "documenten/ocr_motor.h"
#include "documenten/pagina_herkenning.h"
#include "documenten/pdfium.h"
#include "invullen/pagina_recht.h"
#include "invullen/plat_lezen.h"
#include "invullen/tekstbanden.h"
#include "kern/bestand.h"

namespace {

void toon(const std::string& bestand, const std::vector<Plek>& plekken) {
  for (const Plek& p : plekken)
    std::printf("PLEK\t%s\t%zu\t%.1f\t%.1f\t%.1f\t%.1f\t%s\t%s\t%zu\n", bestand.c_str(), p.pagina, p.x, p.onder,
                p.breedte, p.hoogte, p.soort == PlekSoort::Vinkje ? "Vinkje" : "Tekst", p.vraagtekst.c_str(),
                p.kam.size());
}

// How the page recognition turned a picture: quarter turns clockwise, then
// degrees about the centre.
struct Draaiing {
  std::uint32_t stand = 0;
  double rechtgezet = 0;
};

// The kept lines of a picture: "S stand degrees" per page when it was
// turned, "R y height x width text" per line, then "W x width text" per
// word, tab-separated.
std::string als_tekst(const std::vector<std::vector<OcrRegel>>& paginas, const std::vector<Draaiing>& draaiingen = {}) {
  auto schoon = [](std::string t) {
    for (char& c : t)
      if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    return t;
  };
  std::string s;
  char getallen[128];
  for (std::size_t p = 0; p < paginas.size(); ++p) {
    s += "P\n";
    if (p < draaiingen.size()) {
      std::snprintf(getallen, sizeof getallen, "S\t%u\t%.17g\n", draaiingen[p].stand, draaiingen[p].rechtgezet);
      s += getallen;
    }
    for (const OcrRegel& r : paginas[p]) {
      std::snprintf(getallen, sizeof getallen, "R\t%.9g\t%.9g\t%.9g\t%.9g\t", r.y, r.hoogte, r.x, r.breedte);
      s += getallen + schoon(r.tekst) + "\n";
      for (const OcrWoord& w : r.woorden) {
        std::snprintf(getallen, sizeof getallen, "W\t%.9g\t%.9g\t", w.x, w.breedte);
        s += getallen + schoon(w.tekst) + "\n";
      }
    }
  }
  return s;
}

std::optional<std::vector<std::vector<OcrRegel>>> uit_tekst(const std::string& pad_,
                                                           std::vector<Draaiing>* draaiingen = nullptr) {
  std::ifstream in(pad_);
  if (!in) return std::nullopt;
  std::vector<std::vector<OcrRegel>> paginas;
  std::string regel;
  while (std::getline(in, regel)) {
    if (regel == "P") {
      paginas.emplace_back();
      if (draaiingen) draaiingen->emplace_back();
      continue;
    }
    std::vector<std::string> delen;
    std::istringstream velden(regel);
    for (std::string d; std::getline(velden, d, '\t');) delen.push_back(d);
    if (paginas.empty() || delen.empty()) return std::nullopt;
    if (delen[0] == "S" && delen.size() == 3 && draaiingen) {
      draaiingen->back() = {static_cast<std::uint32_t>(std::stoul(delen[1])), std::stod(delen[2])};
    } else if (delen[0] == "R" && delen.size() >= 5) {
      OcrRegel r;
      r.y = std::stof(delen[1]), r.hoogte = std::stof(delen[2]), r.x = std::stof(delen[3]),
      r.breedte = std::stof(delen[4]);
      r.tekst = delen.size() > 5 ? delen[5] : "";
      paginas.back().push_back(std::move(r));
    } else if (delen[0] == "W" && delen.size() >= 3 && !paginas.back().empty()) {
      paginas.back().back().woorden.push_back({delen.size() > 3 ? delen[3] : "", std::stof(delen[1]), std::stof(delen[2])});
    } else {
      return std::nullopt;
    }
  }
  return paginas;
}

// The picture the page recognition kept, made again from the input.
Beeld gedraaid_beeld(const Beeld& invoer, const Draaiing& d) {
  return draai_over_hoek(draai_beeld(invoer, static_cast<int>(d.stand)), d.rechtgezet);
}

// From the kept picture's pixels to the input picture's: back through the
// straightening (draai_over_hoek's own mapping) and the quarter turns.
Homografie naar_invoer(const Draaiing& d, double breedte, double hoogte) {
  const bool kwart = d.stand % 2 == 1;
  const double gw = kwart ? hoogte : breedte, gh = kwart ? breedte : hoogte;  // the turned picture
  const double t = d.rechtgezet * 0.017453292519943295, c = std::cos(t), s = std::sin(t);
  const double cx = gw / 2, cy = gh / 2;
  const Homografie recht = {c, s, cx - c * cx - s * cy, -s, c, cy + s * cx - c * cy, 0, 0, 1};
  Homografie kwartslag{};
  switch (d.stand % 4) {
    case 1: kwartslag = {0, 1, 0, -1, 0, hoogte, 0, 0, 1}; break;
    case 2: kwartslag = {-1, 0, breedte, 0, -1, hoogte, 0, 0, 1}; break;
    case 3: kwartslag = {0, -1, breedte, 1, 0, 0, 0, 0, 1}; break;
    default: kwartslag = {1, 0, 0, 0, 1, 0, 0, 0, 1}; break;
  }
  Homografie samen{};
  for (int r = 0; r < 3; ++r)
    for (int k = 0; k < 3; ++k)
      for (int i = 0; i < 3; ++i) samen[r * 3 + k] += kwartslag[r * 3 + i] * recht[i * 3 + k];
  return samen;
}

Homografie na(const Homografie& eerst, const Homografie& dan) {
  Homografie samen{};
  for (int r = 0; r < 3; ++r)
    for (int k = 0; k < 3; ++k)
      for (int i = 0; i < 3; ++i) samen[r * 3 + k] += dan[r * 3 + i] * eerst[i * 3 + k];
  return samen;
}

double sinds(std::chrono::steady_clock::time_point begin) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
}

}  // namespace

int main(int argc, char** argv) {
  zet_onderdelen_map(pad(QUORVEL_ONDERDELEN));
  std::size_t pdf_paginas = 0, scan_paginas = 0, herkende_paginas = 0;
  double pdf_tijd = 0, ocr_tijd = 0, zoek_tijd = 0;
  // The check boxes' options read again: how often, and the time of the
  // readings not kept from an earlier run.
  std::size_t optielezingen = 0;
  double optietijd = 0;
  std::size_t tekstbanden = 0;
  double bandtijd = 0;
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
    // Recognised lines kept by an earlier run, or recognised now by the
    // page recognition, which turns and straightens the page as a scan's.
    std::string bewaard;
    std::vector<std::vector<OcrRegel>> regels;
    std::vector<Draaiing> draaiingen;
    if (const char* map = std::getenv("PLEKKEN_HERKENNING")) {
      bewaard = std::string(map) + "/" + pad(bestand).filename().string() + ".regels";
      if (auto r = uit_tekst(bewaard, &draaiingen); r && r->size() == beelden->size()) regels = std::move(*r);
    }
    auto zorg_voor_motor = [&]() -> bool {
      if (motor) return true;
      auto m = maak_ocr_motor();
      if (!m) {
        std::fprintf(stderr, "geen tekstherkenning: %s\n", m.error().c_str());
        return false;
      }
      motor = std::move(*m);
      return true;
    };
    const std::vector<Beeld> invoer = *beelden;
    if (regels.size() == beelden->size() && draaiingen.size() == beelden->size()) {
      for (std::size_t p = 0; p < beelden->size(); ++p) (*beelden)[p] = gedraaid_beeld(invoer[p], draaiingen[p]);
    } else {
      if (!zorg_voor_motor()) return 1;
      regels.clear();
      draaiingen.clear();
      auto begin = std::chrono::steady_clock::now();
      bool mislukt = false;
      for (Beeld& b : *beelden) {
        auto lezing = lees_pagina(b, ScanInhoud::Brief, *motor);
        if (!lezing) {
          // Kept from the next run: a page given up on a busy machine is read again.
          std::fprintf(stderr, "%s: %s\n", bestand.c_str(), lezing.error().c_str());
          mislukt = true;
          regels.emplace_back();
          draaiingen.emplace_back();
          continue;
        }
        regels.push_back(std::move(lezing->regels));
        draaiingen.push_back({lezing->stand, lezing->rechtgezet});
        b = std::move(lezing->beeld);
      }
      ocr_tijd += sinds(begin);
      herkende_paginas += beelden->size();
      if (!bewaard.empty() && !mislukt) std::ofstream(bewaard) << als_tekst(regels, draaiingen);
    }
    for (std::size_t p = 0; p < draaiingen.size(); ++p)
      std::printf("STAND\t%s\t%zu\t%u\t%.2f\n", bestand.c_str(), p, draaiingen[p].stand, draaiingen[p].rechtgezet);
    // Which pages have their light evened by the finder (untimed): a scan
    // should have none, nor be taken for a photo.
    for (std::size_t p = 0; p < beelden->size(); ++p) {
      const Grijsbeeld grijs = grijs_van((*beelden)[p]);
      if (effen_licht(grijs).pixels != grijs.pixels) std::printf("GEEFFEND\t%s\t%zu\n", bestand.c_str(), p);
    }
    auto begin = std::chrono::steady_clock::now();
    // A photo is put upright first, as the fill-in command does; its places
    // are printed in the photo's own pixels (the box of the moved corners).
    // The upright page is recognised again; that time counts as recognition.
    // Its recognition is kept too, by the upright picture's own pixels.
    double opnieuw = 0;
    bool bij_vakjes = false;
    const FotoDiensten diensten{[&](const Beeld& b) -> std::optional<std::vector<OcrRegel>> {
      optielezingen += bij_vakjes;
      std::string recht_bewaard;
      if (!bewaard.empty()) {
        std::uint64_t h = 1469598103934665603ull;
        for (std::uint8_t v : b.pixels) h = (h ^ v) * 1099511628211ull;
        char naam[40];
        std::snprintf(naam, sizeof naam, ".%016llx.recht", static_cast<unsigned long long>(h));
        recht_bewaard = bewaard + naam;
        if (auto r = uit_tekst(recht_bewaard); r && r->size() == 1) return std::move((*r)[0]);
      }
      if (!zorg_voor_motor()) return std::nullopt;
      const auto begin_herkenning = std::chrono::steady_clock::now();
      auto uitslag = herken_tekst(*motor, b);
      opnieuw += sinds(begin_herkenning);
      if (bij_vakjes) optietijd += sinds(begin_herkenning);
      if (!uitslag) return std::nullopt;
      if (!recht_bewaard.empty()) std::ofstream(recht_bewaard) << als_tekst({uitslag->regels});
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
    // A check box's option read together with its box is read again
    // without it, as the fill-in command does (PLEKKEN_EEN_LEZING=1 in the
    // environment keeps the first reading); that time counts as recognition.
    const bool een_lezing = std::getenv("PLEKKEN_EEN_LEZING") != nullptr;
    bij_vakjes = true;
    auto plekken = zoek_plekken_in_beelden(*beelden, regels, een_lezing ? HerkenBeeld{} : diensten.herken);
    zoek_tijd += sinds(begin) - opnieuw;
    ocr_tijd += opnieuw;
    // The look for lines that recognition dropped, again on its own (part
    // of the search above, untimed there apart): its time and its bands,
    // each of which the search read again.
    for (std::size_t p = 0; p < beelden->size(); ++p) {
      const Grijsbeeld effen = effen_licht(grijs_van((*beelden)[p]));
      const auto begin_banden = std::chrono::steady_clock::now();
      tekstbanden += zoek_tekstbanden(effen, regels[p]).size();
      bandtijd += sinds(begin_banden);
    }
    // Every place into the input picture's pixels: from the upright photo
    // into the photo, and from the kept picture back through its turns.
    for (Plek& p : plekken) {
      if (p.pagina >= invoer.size()) continue;
      const Homografie terug = naar_invoer(draaiingen[p.pagina], invoer[p.pagina].breedte, invoer[p.pagina].hoogte);
      zet_plek_in_foto(p, naar_foto[p.pagina] ? na(*naar_foto[p.pagina], terug) : terug);
    }
    scan_paginas += beelden->size();
    toon(bestand, plekken);
  }
  if (pdf_paginas > 0)
    std::printf("TIJD\tpdf\t%zu pagina's\t%.1f ms per pagina\n", pdf_paginas, 1000 * pdf_tijd / static_cast<double>(pdf_paginas));
  if (scan_paginas > 0)
    std::printf("TIJD\tscan\t%zu pagina's\t%.1f ms per pagina herkenning, %.1f ms per pagina plekken zoeken\n",
                scan_paginas, herkende_paginas ? 1000 * ocr_tijd / static_cast<double>(herkende_paginas) : 0.0,
                1000 * zoek_tijd / static_cast<double>(scan_paginas));
  if (scan_paginas > 0)
    std::printf("TIJD\topties opnieuw\t%zu lezingen op %zu pagina's\t%.1f ms per pagina herkenning\n", optielezingen,
                scan_paginas, 1000 * optietijd / static_cast<double>(scan_paginas));
  if (scan_paginas > 0)
    std::printf("TIJD\ttekstbanden\t%zu banden op %zu pagina's\t%.2f ms per pagina gezocht\n", tekstbanden,
                scan_paginas, 1000 * bandtijd / static_cast<double>(scan_paginas));
  return fouten == 0 ? 0 : 1;
}
