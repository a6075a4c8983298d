#include "codes/codelezer.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>

#include "codes/binariseren.h"
#include "codes/datamatrix_zoeker.h"
#include "codes/microqr_zoeker.h"
#include "codes/pdf417_zoeker.h"
#include "codes/perspectief.h"
#include "codes/qr_zoeker.h"
#include "codes/rmqr_zoeker.h"
#include "codes/rozen.h"
#include "codes/streepcodes.h"
#include "codes/zoekbudget.h"

namespace {

// Above this many pixels the picture is read at an integer fraction of its
// size: no code needs more, and time and memory stay bounded.
constexpr std::uint64_t MAX_PIXELS = 16'000'000;

Grijsbeeld verkleind(const Grijsbeeld& g, std::uint32_t factor) {
  Grijsbeeld k;
  k.breedte = g.breedte / factor;
  k.hoogte = g.hoogte / factor;
  k.pixels.resize(std::size_t(k.breedte) * k.hoogte);
  for (std::uint32_t y = 0; y < k.hoogte; ++y)
    for (std::uint32_t x = 0; x < k.breedte; ++x) {
      std::uint32_t s = 0;
      for (std::uint32_t dy = 0; dy < factor; ++dy)
        for (std::uint32_t dx = 0; dx < factor; ++dx) s += g.op(x * factor + dx, y * factor + dy);
      k.pixels[std::size_t(y) * k.breedte + x] = std::uint8_t(s / (factor * factor));
    }
  return k;
}

// Whether a line code read at `streep` lies within the symbol at `symbool`:
// the modules of a two-dimensional symbol can pass for bars along a line.
// A tenth of the symbol's side of room, as the ends of a read drift.
bool binnen_symbool(const Vierhoek& streep, const Vierhoek& symbool) {
  const double zijde = std::sqrt(std::fabs((symbool[2].x - symbool[0].x) * (symbool[3].y - symbool[1].y) -
                                           (symbool[3].x - symbool[1].x) * (symbool[2].y - symbool[0].y)) /
                                 2);
  return std::all_of(streep.begin(), streep.end(), [&](Punt p) { return binnen_vierhoek(symbool, p, 0.1 * zijde); });
}

// Whether a line code's reads carry a check that chance patterns (the
// modules of a two-dimensional symbol among them) seldom pass: Code 39,
// Codabar and ITF read without one.
bool heeft_controle(Codeformaat f) {
  return f == Codeformaat::Code128 || f == Codeformaat::Code93 || f == Codeformaat::DataBar ||
         f == Codeformaat::DataBarLimited || f == Codeformaat::DataBarExpanded;
}

// Each corner of h scaled from the smaller picture back to the one given.
Vierhoek vergroot(Vierhoek h, double factor) {
  for (Punt& p : h) p = {p.x * factor, p.y * factor};
  return h;
}

}  // namespace

const char* formaatnaam(Codeformaat f) {
  switch (f) {
    case Codeformaat::Qr: return "QR Code";
    case Codeformaat::DataMatrix: return "Data Matrix";
    case Codeformaat::Ean13: return "EAN-13";
    case Codeformaat::Ean8: return "EAN-8";
    case Codeformaat::UpcA: return "UPC-A";
    case Codeformaat::UpcE: return "UPC-E";
    case Codeformaat::Code128: return "Code 128";
    case Codeformaat::Code39: return "Code 39";
    case Codeformaat::Itf: return "ITF";
    case Codeformaat::Codabar: return "Codabar";
    case Codeformaat::Code93: return "Code 93";
    case Codeformaat::Pdf417: return "PDF417";
    case Codeformaat::MicroQr: return "Micro QR Code";
    case Codeformaat::Aztec: return "Aztec";
    case Codeformaat::RechthoekigeMicroQr: return "rMQR Code";
    case Codeformaat::DataBar: return "GS1 DataBar";
    case Codeformaat::DataBarLimited: return "GS1 DataBar Limited";
    case Codeformaat::DataBarExpanded: return "GS1 DataBar Expanded";
    case Codeformaat::MaxiCode: return "MaxiCode";
  }
  return "?";
}

std::size_t Leeswerk::omvang() const {
  return binair.beeld.pixels.capacity() + binair.drempels.waarden.capacity() + binariseerwerk.omvang() +
         lijnen.omvang();
}

namespace {

// The working memories kept between readings.
struct Bewaarde_leeswerken {
  std::mutex slot;
  std::vector<std::unique_ptr<Leeswerk>> vrij;
};
Bewaarde_leeswerken& bewaard() {
  static Bewaarde_leeswerken b;
  return b;
}

}  // namespace

std::vector<Codevondst> lees_codes_uit(const Grijsbeeld& invoer, const Leesopties& opties) {
  std::unique_ptr<Leeswerk> werk;
  {
    auto& b = bewaard();
    const std::lock_guard<std::mutex> op_slot(b.slot);
    if (!b.vrij.empty()) {
      werk = std::move(b.vrij.back());
      b.vrij.pop_back();
    }
  }
  if (!werk) werk = std::make_unique<Leeswerk>();
  auto uit = lees_codes_uit(invoer, opties, *werk);
  if (werk->omvang() <= MAX_BEWAARD_LEESWERK) {
    auto& b = bewaard();
    const std::lock_guard<std::mutex> op_slot(b.slot);
    if (b.vrij.size() < BEWAARDE_LEESWERKEN) b.vrij.push_back(std::move(werk));
  }
  return uit;
}

std::vector<Codevondst> lees_codes_uit(const Grijsbeeld& invoer, const Leesopties& opties, Leeswerk& werk) {
  std::vector<Codevondst> uit;
  if (invoer.breedte < 8 || invoer.hoogte < 8 ||
      invoer.pixels.size() != std::size_t(invoer.breedte) * invoer.hoogte)
    return uit;
  const Grijsbeeld* g = &invoer;
  Grijsbeeld klein;
  const std::uint64_t pixels = std::uint64_t(invoer.breedte) * invoer.hoogte;
  std::uint32_t factor = 1;
  if (pixels > MAX_PIXELS) {
    factor = 2;
    while (pixels / (std::uint64_t(factor) * factor) > MAX_PIXELS) ++factor;
    klein = verkleind(invoer, factor);
    g = &klein;
    if (klein.breedte < 8 || klein.hoogte < 8) return uit;
  }

  Binair& b = werk.binair;
  binariseer(*g, b, werk.binariseerwerk);
  // Each kind of symbol has a budget of its own, so that a picture full of
  // false finder patterns cannot starve the Data Matrix search.
  Zoekbudget qr_budget{opties.harder ? 200 : 60}, dm_budget{opties.harder ? 200 : 60},
      pdf417_budget{opties.harder ? 60 : 20}, microqr_budget{opties.harder ? 60 : 20};
  Zoekbudget aztec_budget{opties.harder ? 60 : 20};
  Zoekbudget rmqr_budget{opties.harder ? 60 : 20};
  Zoekbudget maxicode_budget{opties.harder ? 40 : 15};
  // Where the two-dimensional symbols read lie, also those of a text
  // already read.
  std::vector<Vierhoek> symbolen;
  auto voeg_toe = [&](Codeformaat f, std::string tekst, std::optional<Vierhoek> hoeken, bool symbool = true) {
    if (hoeken && symbool) symbolen.push_back(*hoeken);
    if (uit.size() >= opties.max_codes || tekst.empty()) return;
    for (const auto& c : uit)
      if (c.formaat == f && c.tekst == tekst) return;
    if (hoeken && factor > 1) hoeken = vergroot(*hoeken, factor);
    uit.push_back({f, std::move(tekst), hoeken});
  };
  // PDF417 and the line codes read many of the same rows and columns; both
  // are read first, from the picture and its thresholds alone, and given
  // below in their turn.
  Lijnruns& lijnen = werk.lijnen;
  zet_lijnruns(lijnen, *g, b.drempels);
  streepkolommen_erbij(lijnen, opties.harder);
  const auto pdf417 = lees_pdf417_codes(lijnen, opties.harder, pdf417_budget);
  auto strepen = lees_streepcodes(lijnen, opties.harder);
  // Where a line code with check characters was read lie its bars: no
  // finder pattern or bull's-eye of a two-dimensional symbol lies there.
  std::vector<Vierhoek> streepvlakken;
  for (const auto& s : strepen)
    if (heeft_controle(s.formaat)) streepvlakken.push_back(s.vlak);
  // Finder patterns no QR code used may each be a Micro QR code's one.
  std::vector<Vinderpatroon> losse_vinders;
  for (auto& q : lees_qr_codes(b.beeld, opties.harder, qr_budget, &losse_vinders, streepvlakken))
    voeg_toe(Codeformaat::Qr, std::move(q.tekst), q.hoeken);
  // Or a rectangular Micro QR code's one. Those are looked for first: a
  // finder one was read around needs no Micro QR search.
  std::vector<bool> rmqr_vinder;
  auto rmqr = lees_rmqr_codes(b.beeld, losse_vinders, rmqr_budget, &rmqr_vinder);
  std::vector<Vinderpatroon> microqr_vinders;
  for (std::size_t i = 0; i < losse_vinders.size(); ++i)
    if (!rmqr_vinder[i]) microqr_vinders.push_back(losse_vinders[i]);
  for (auto& t : lees_microqr_codes(b.beeld, *g, b.drempels, microqr_vinders, microqr_budget))
    voeg_toe(Codeformaat::MicroQr, std::move(t.tekst), t.hoeken);
  for (auto& t : rmqr) voeg_toe(Codeformaat::RechthoekigeMicroQr, std::move(t.tekst), t.hoeken);
  // The Data Matrix search marks shapes in the picture; nothing reads it after.
  for (auto& d : lees_datamatrix_codes(b.beeld, opties.harder, dm_budget))
    voeg_toe(Codeformaat::DataMatrix, std::move(d.tekst), d.hoeken);
  // The segments of a structured message read together make one message.
  // Every segment is a symbol of its own.
  for (const auto& v : pdf417)
    if (v.hoeken) symbolen.push_back(*v.hoeken);
  for (auto& t : pdf417_berichten(pdf417)) voeg_toe(Codeformaat::Pdf417, std::move(t.tekst), t.hoeken, false);
  // (The Data Matrix search's marks leave every dark pixel non-zero.) No
  // bull's-eye lies inside a symbol read, nor among the bars of a line
  // code: the patterns of a QR code's modules are no Aztec or MaxiCode
  // centre.
  std::vector<Vierhoek> bezet = symbolen;
  bezet.insert(bezet.end(), streepvlakken.begin(), streepvlakken.end());
  auto rozen = lees_roos_codes(*g, b.drempels, opties.harder, aztec_budget, maxicode_budget, &b.beeld, bezet);
  for (auto& a : rozen.aztec) voeg_toe(Codeformaat::Aztec, std::move(a.tekst), a.hoeken);
  for (auto& m : rozen.maxicode) voeg_toe(Codeformaat::MaxiCode, std::move(m.tekst), m.hoeken);
  // A line code read within a symbol read is that symbol's modules.
  for (auto& s : strepen)
    if (std::none_of(symbolen.begin(), symbolen.end(), [&](const Vierhoek& h) { return binnen_symbool(s.hoeken, h); }))
      voeg_toe(s.formaat, std::move(s.tekst), s.hoeken, false);
  return uit;
}
