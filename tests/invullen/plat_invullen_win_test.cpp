// Filling in forms without form fields under Wine, driven with keys through
// the program's own message loop: a reportlab PDF whose questions are only
// printed, and the same page as a scan (rendered by pdftoppm, read by a
// scripted recognition engine, since Wine has none). Ctrl+I in the reading
// window, the count message, the questions, the answers and the stored
// signature saved; the saved PDF read back by poppler and qpdf.
#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <regex>
#include <sstream>

#include "documenten/beeld.h"
#include "documenten/pagina_herkenning.h"
#include "invullen/handtekening.h"
#include "invullen/invulvenster.h"
#include "invullen/opslaan.h"
#include "invullen/plat_lezen.h"
#include "kern/teksten.h"
#include "tests/hulp/bestuurder_win.h"
#include "tests/hulp/linux_win.h"
#include "tests/invullen/invul_hulp_win.h"

using ::testing::HasSubstr;

namespace {

// --- Readers nobody here wrote.

std::string lp(const fs::path& p) { return linux_hulp::linux_pad(p).value_or(""); }

struct Woord {
  double links, boven, rechts, onder;
  std::string tekst;
};

// The words of pdftotext -bbox on the first page, in points, y down.
std::vector<Woord> pdf_woorden(const fs::path& pdf, const fs::path& map) {
  auto u = linux_hulp::draai({"/usr/bin/pdftotext", "-bbox", "-f", "1", "-l", "1", lp(pdf), "-"}, map);
  std::vector<Woord> uit;
  if (!u) return uit;
  const std::regex woord(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
  for (std::sregex_iterator i(u->tekst.begin(), u->tekst.end(), woord), eind; i != eind; ++i)
    uit.push_back({std::stod((*i)[1]), std::stod((*i)[2]), std::stod((*i)[3]), std::stod((*i)[4]), (*i)[5]});
  return uit;
}

// A page drawn by pdftoppm in grey at 2 pixels per point (144 dpi).
Grijsbeeld render_grijs(const fs::path& pdf, const fs::path& map) {
  Grijsbeeld g;
  const fs::path stam = map / "render";
  auto u = linux_hulp::draai({"/usr/bin/pdftoppm", "-r", "144", "-gray", "-singlefile", "-f", "1", "-l", "1", lp(pdf),
                              lp(stam)},
                             map);
  auto pgm = lees_bestand(map / "render.pgm");
  if (!u || u->code != 0 || !pgm) return g;
  // "P5 w h 255", one white-space byte, the rows.
  std::istringstream in(*pgm);
  std::string soort;
  std::size_t w = 0, h = 0, max = 0;
  in >> soort >> w >> h >> max;
  in.get();
  const auto begin = static_cast<std::size_t>(in.tellg());
  if (!in || soort != "P5" || max != 255 || pgm->size() < begin + w * h) return g;
  g.pixels.assign(pgm->begin() + static_cast<std::ptrdiff_t>(begin), pgm->begin() + static_cast<std::ptrdiff_t>(begin + w * h));
  g.breedte = w;
  g.hoogte = h;
  return g;
}

// Dark pixels in a rectangle of pixels (clipped).
std::size_t donker(const Grijsbeeld& g, float x0, float y0, float x1, float y1) {
  auto binnen = [](float v, std::size_t grens) {
    return static_cast<std::size_t>(std::clamp(v, 0.0f, static_cast<float>(grens)));
  };
  std::size_t n = 0;
  for (std::size_t y = binnen(y0, g.hoogte); y < binnen(y1, g.hoogte); ++y)
    for (std::size_t x = binnen(x0, g.breedte); x < binnen(x1, g.breedte); ++x)
      if (g.pixels[y * g.breedte + x] < 128) ++n;
  return n;
}

// --- The scripted recognition engine: the words pdftotext finds on the
// page the scan was rendered from, at 2 pixels per point, one line per row
// of words as a recognition engine reads a form's row.

std::vector<OcrRegel> gescripte_regels;

std::vector<OcrRegel> regels_van_pdf(const fs::path& pdf, const fs::path& map, double k = 2) {
  std::vector<Woord> woorden = pdf_woorden(pdf, map);
  std::stable_sort(woorden.begin(), woorden.end(), [](const Woord& a, const Woord& b) { return a.links < b.links; });
  std::vector<OcrRegel> uit;
  std::vector<double> onderkant;
  for (const Woord& w : woorden) {
    std::size_t r = 0;
    while (r < uit.size() && std::abs(onderkant[r] - w.onder) >= 2) ++r;
    if (r == uit.size()) {
      uit.push_back({"", {}, static_cast<float>(k * w.boven), static_cast<float>(k * (w.onder - w.boven)),
                     static_cast<float>(k * w.links), 0});
      onderkant.push_back(w.onder);
    }
    OcrRegel& regel = uit[r];
    regel.woorden.push_back({w.tekst, static_cast<float>(k * w.links), static_cast<float>(k * (w.rechts - w.links))});
    regel.tekst += (regel.tekst.empty() ? "" : " ") + w.tekst;
    const float onder = std::max(regel.y + regel.hoogte, static_cast<float>(k * w.onder));
    regel.y = std::min(regel.y, static_cast<float>(k * w.boven));
    regel.hoogte = onder - regel.y;
    regel.breedte = static_cast<float>(k * w.rechts) - regel.x;
  }
  return uit;
}

void gescripte_herkenning(DocumentBouwer& b, const Beeld& beeld, std::uint64_t pagina, ScanInhoud inhoud) {
  herken_pagina_met(b, beeld, pagina, inhoud, []() -> Resultaat<OcrMotor> {
    OcrMotor m;
    m.herken = [](const Beeld&) -> Resultaat<OcrUitslag> { return OcrUitslag{gescripte_regels, 0}; };
    return m;
  });
}

// --- The flow.

const std::vector<Plek>& plekken_van(const InvulToestand& t) {
  if (auto* p = std::get_if<InvulBron::PlatPdf>(&t.bron.waarde)) return p->plekken;
  return std::get<InvulBron::Scan>(t.bron.waarde).plekken;
}

class PlatInvullen : public Invulvenster {
 protected:
  void SetUp() override {
    Invulvenster::SetUp();
    if (!linux_hulp::linux_pad(map_.map())) GTEST_SKIP() << "geen Linux-programma's naast Wine";
    auto beelden = laad_beeld(fixture("pen_scan.png"));
    ASSERT_TRUE(beelden && !beelden->empty());
    auto handtekening = haal_handtekening_uit_beeld(beelden->front());
    ASSERT_TRUE(handtekening);
    ASSERT_TRUE(bewaar_handtekening(*handtekening));
  }
  void TearDown() override {
    zet_paginaherkenner(nullptr);
    Invulvenster::TearDown();
  }

  // Opens the document in the reading window, fills it in with Ctrl+I: the
  // count message, then every question answered (texts by their question,
  // the boxes of "Ja" and "Fiets" ticked, the signature as prefilled), and
  // saves it to doel. What the window asked is returned.
  std::vector<std::string> vul_in_en_bewaar(const fs::path& document, const fs::path& doel,
                                             std::vector<std::string>& melding, std::vector<Plek>& plekken) {
    open_in_leesvenster(nullptr, pad_tekst(document));
    EXPECT_TRUE(wacht_op([] {
      auto s = leesvenster_staat();
      return s && s->document && bestuurder::timerstappen().empty();
    }));
    antwoord(tekst("PlekkenGevondenTekst"), IDOK, &melding);
    toets_met({VK_CONTROL}, tekstvak(), 'I');
    EXPECT_TRUE(wacht_op([] { return invul_toestand().has_value(); }));
    auto t = invul_toestand();
    if (!t) return {};
    plekken = plekken_van(*t);
    std::vector<std::string> vragen;
    const std::map<std::string, std::wstring> antwoorden = {{"Naam", L"Jansen"}, {"Woonplaats", L"Utrecht"}};
    for (std::size_t i = 0; i < t->vragen.size(); ++i) {
      const auto nu = invul_toestand();
      const Veld& v = nu->velden[nu->huidige];
      vragen.push_back(v.vraagtekst);
      EXPECT_TRUE(bestuurder::krijgt_focus(invoer()));
      if (v.soort == VeldSoort::Vinkje) {
        if (v.vraagtekst.ends_with("Ja") || v.vraagtekst.ends_with("Fiets"))
          SendMessageW(invoer(), BM_SETCHECK, BST_CHECKED, 0);
      } else if (auto a = antwoorden.find(v.vraagtekst); a != antwoorden.end()) {
        SetWindowTextW(invoer(), a->second.c_str());
      }
      if (i + 1 < t->vragen.size()) toets(invoer(), VK_RETURN);
    }
    kies_bestand(doel);
    antwoord(tekst("FormulierOpgeslagen"), IDOK);
    antwoord(tekst("GegevensBewarenVraag"), IDNO);
    antwoord(tekst("FormulierMailenVraag"), IDNO);
    toets_met({VK_CONTROL}, invoer(), 'S');
    EXPECT_TRUE(wacht_op([] { return bestuurder::timerstappen().empty(); }));
    EXPECT_FALSE(invul_toestand()->gewijzigd);
    return vragen;
  }
};

const std::vector<std::string> vragen_op_plat = {
    "Naam", "Woonplaats", "Heeft u kinderen?: Ja", "Heeft u kinderen?: Nee", "Vervoer: Auto", "Vervoer: Fiets",
    "Handtekening"};

// The answers stand where their places are: the left edge within a point of
// the place, the bottom near its bottom.
void antwoord_op_plek(const std::vector<Woord>& woorden, const std::vector<Plek>& plekken, const std::string& vraag,
                      const std::string& tekst, double punten_per_pixel = 0.5) {
  SCOPED_TRACE(vraag);
  auto p = std::find_if(plekken.begin(), plekken.end(), [&](const Plek& p) { return p.vraagtekst == vraag; });
  ASSERT_NE(p, plekken.end());
  auto w = std::find_if(woorden.begin(), woorden.end(), [&](const Woord& w) { return w.tekst == tekst; });
  ASSERT_NE(w, woorden.end());
  EXPECT_NEAR(w->links, p->x * punten_per_pixel, 1.0);
  EXPECT_NEAR(w->onder, p->onder * punten_per_pixel, 3.0);
}

// The ticks stand in the boxes of the options ticked ("Ja" and "Fiets"),
// each "X" with its middle inside its box (a point to spare), none elsewhere.
void vinkjes_in_vakken(const std::vector<Woord>& woorden, const std::vector<Plek>& plekken,
                       double punten_per_pixel = 0.5) {
  std::vector<std::string> aangevinkt;
  for (const Woord& w : woorden) {
    if (w.tekst != "X") continue;
    const double mx = (w.links + w.rechts) / 2, my = (w.boven + w.onder) / 2, k = punten_per_pixel;
    auto p = std::find_if(plekken.begin(), plekken.end(), [&](const Plek& p) {
      return p.soort == PlekSoort::Vinkje && p.x * k - 1 <= mx && mx <= (p.x + p.breedte) * k + 1 &&
             (p.onder - p.hoogte) * k - 1 <= my && my <= p.onder * k + 1;
    });
    aangevinkt.push_back(p == plekken.end() ? "buiten elk vakje" : p->vraagtekst);
  }
  EXPECT_THAT(aangevinkt, ::testing::ElementsAre("Heeft u kinderen?: Ja", "Vervoer: Fiets"));
}

TEST_F(PlatInvullen, PdfZonderVeldenVanCtrlITotTeruggelezen) {
  const fs::path formulier = map_.map() / "aanmelding.pdf";
  ASSERT_TRUE(schrijf_bestand(formulier, *lees_bestand(fixture("plat.pdf"))));
  const fs::path doel = map_.map() / "ingevuld.pdf";
  std::vector<std::string> melding;
  std::vector<Plek> plekken;
  auto vragen = vul_in_en_bewaar(formulier, doel, melding, plekken);
  EXPECT_THAT(melding, ::testing::Contains(tekst_met("PlekkenGevonden", {"7"})));
  EXPECT_THAT(melding, ::testing::Contains(tekst("PlekkenGevondenTekst")));
  EXPECT_EQ(vragen, vragen_op_plat);
  EXPECT_THAT(logboek(), HasSubstr("Formulier zonder invulvelden: 7 plekken gevonden."));

  // poppler finds the answers in their places, a tick in the box of "Ja";
  // qpdf finds the copy sound; the signature is an image with a soft mask.
  auto woorden = pdf_woorden(doel, map_.map());
  antwoord_op_plek(woorden, plekken, "Naam", "Jansen");
  antwoord_op_plek(woorden, plekken, "Woonplaats", "Utrecht");
  vinkjes_in_vakken(woorden, plekken);
  auto qpdf = linux_hulp::draai({"/usr/bin/qpdf", "--check", lp(doel)}, map_.map());
  ASSERT_TRUE(qpdf);
  EXPECT_EQ(qpdf->code, 0) << qpdf->tekst;
  EXPECT_THAT(qpdf->tekst, HasSubstr("No syntax or stream encoding errors"));
  auto beelden = linux_hulp::draai({"/usr/bin/pdfimages", "-list", lp(doel)}, map_.map());
  ASSERT_TRUE(beelden);
  EXPECT_TRUE(std::regex_search(beelden->tekst, std::regex("\n +1 +[0-9]+ image "))) << beelden->tekst;
  EXPECT_TRUE(std::regex_search(beelden->tekst, std::regex("\n +1 +[0-9]+ smask "))) << beelden->tekst;
  // The ink lies in the signature's place, which was empty.
  auto p = std::find_if(plekken.begin(), plekken.end(), [](const Plek& p) { return p.vraagtekst == "Handtekening"; });
  ASSERT_NE(p, plekken.end());
  const Grijsbeeld voor = render_grijs(formulier, map_.map());
  const Grijsbeeld na = render_grijs(doel, map_.map());
  ASSERT_EQ(na.breedte, voor.breedte);
  EXPECT_GT(donker(na, p->x, p->onder - 80, p->x + p->breedte, p->onder),
            donker(voor, p->x, p->onder - 80, p->x + p->breedte, p->onder) + 200);
  // The source is unchanged.
  EXPECT_EQ(*lees_bestand(formulier), *lees_bestand(fixture("plat.pdf")));
}

// The save job held by the test: it shows "Wacht op Annuleren" and makes
// its bytes only when the test lets it, so the test decides whether the
// job is done before the Cancel, between the Cancel and the close of the
// progress dialog, or after the user heard that nothing was saved.
struct VastgehoudenOpslaan {
  std::atomic<Voortgang*> voortgang{nullptr};
  std::atomic<bool> maken{false};     // the test lets the job go on
  std::atomic<bool> gemaakt{false};   // the job has its bytes and returns them
} vast;

Resultaat<std::string> vastgehouden_opslaan(const OpslagOpdracht& opdracht, Voortgang& v) {
  vast.voortgang = &v;
  zet_voortgang(v, "Wacht op Annuleren", 0);
  if (!bestuurder::wacht_tot([] { return vast.maken.load(); }, 60000)) return Fout("de proef liet het werk niet gaan");
  auto bytes = ingevuld_formulier(opdracht);
  vast.gemaakt = true;
  return bytes;
}

// Whether the held job has stored its value and is done; read while the
// progress dialog, which keeps the job's record alive, is still open.
bool werk_klaar() {
  Voortgang* v = vast.voortgang.load();
  return v && v->staat.met([](const Voortgangsstaat& s) { return s.klaar; });
}

// The save dialog's own question before it replaces a file (a dialog with
// Yes and No that the save dialog owns), answered Yes.
void vervang_bestaand() {
  straks([] {
    for (HWND d : bestuurder::dialogen_van(GetCurrentProcessId())) {
      HWND eigenaar = GetWindow(d, GW_OWNER);
      if (!IsWindowVisible(d) || !GetDlgItem(d, IDYES) || !GetDlgItem(d, IDNO) || !eigenaar ||
          !bestuurder::bestandsnaamveld(eigenaar))
        continue;
      PostMessageW(d, WM_COMMAND, IDYES, 0);
      return true;
    }
    return false;
  });
}

// Cancel while saving, with the job done at each moment that matters. A
// Cancel before the job was done leaves the target as it was (absent, or
// the old file byte for byte), whenever the job's bytes arrive, and the user
// hears that nothing was saved; a Cancel after the job was done does not
// count, and the user hears the form was saved.
TEST_F(PlatInvullen, AnnulerenTijdensOpslaanSchrijftNiets) {
  enum class Klaar { VoorAnnuleren, TussenAnnulerenEnSluiten, NaDeMelding };
  struct Geval {
    const char* naam;
    Klaar klaar;
    bool oud_bestand;  // the target exists and is replaced
  };
  const Geval gevallen[] = {
      {"bytes tussen Annuleren en het sluiten van de voortgang", Klaar::TussenAnnulerenEnSluiten, true},
      {"bytes pas na de melding", Klaar::NaDeMelding, false},
      {"werk al klaar voor Annuleren", Klaar::VoorAnnuleren, true},
  };
  const fs::path formulier = map_.map() / "aanmelding.pdf";
  ASSERT_TRUE(schrijf_bestand(formulier, *lees_bestand(fixture("plat.pdf"))));
  struct Terug {
    Opslaanwerk eerder = zet_opslaanwerk(vastgehouden_opslaan);
    ~Terug() { zet_opslaanwerk(eerder); }
  } terug;
  int nummer = 0;
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    const fs::path doel = map_.map() / ("ingevuld_" + std::to_string(++nummer) + ".pdf");
    const std::size_t log_begin = logboek().size();
    auto log = [&] { return logboek().substr(log_begin); };
    const std::string oud = "%PDF-1.4 oud\n";
    if (g.oud_bestand) {
      ASSERT_TRUE(schrijf_bestand(doel, oud));
    }
    open_in_leesvenster(nullptr, pad_tekst(formulier));
    ASSERT_TRUE(wacht_op([] {
      auto s = leesvenster_staat();
      return s && s->document && bestuurder::timerstappen().empty();
    }));
    antwoord(tekst("PlekkenGevondenTekst"), IDOK);
    toets_met({VK_CONTROL}, tekstvak(), 'I');
    ASSERT_TRUE(wacht_op([] { return invul_toestand().has_value(); }));
    SetWindowTextW(invoer(), L"Jansen");
    vast.voortgang = nullptr;
    vast.maken = false;
    vast.gemaakt = false;

    std::vector<std::string> melding;
    kies_bestand(doel);
    if (g.oud_bestand) vervang_bestaand();
    // The Cancel step runs on the window's thread inside the dialog's loop:
    // until it returns the dialog cannot close, so the job is done before
    // the click, or after it but before the close, as the case says.
    straks([klaar = g.klaar] {
      for (HWND d : bestuurder::dialogen_van(GetCurrentProcessId())) {
        if (!bestuurder::heeft_kind_met_tekst(d, "Wacht op Annuleren")) continue;
        if (klaar == Klaar::VoorAnnuleren) {
          vast.maken = true;
          EXPECT_TRUE(bestuurder::wacht_tot(werk_klaar, 60000));
        }
        bestuurder::klik(d, IDCANCEL);
        if (klaar == Klaar::TussenAnnulerenEnSluiten) {
          vast.maken = true;
          EXPECT_TRUE(bestuurder::wacht_tot(werk_klaar, 60000));
        }
        return true;
      }
      return false;
    });
    if (g.klaar == Klaar::VoorAnnuleren) {
      antwoord(tekst("FormulierOpgeslagen"), IDOK, &melding);
      antwoord(tekst("FormulierMailenVraag"), IDNO);
    } else {
      straks([klaar = g.klaar, &melding] {
        for (HWND d : bestuurder::dialogen_van(GetCurrentProcessId())) {
          if (!bestuurder::heeft_kind_met_tekst(d, tekst("FormulierNietOpgeslagenTekst"))) continue;
          for (const auto& k : bestuurder::kinderen(d))
            if (!k.tekst.empty()) melding.push_back(k.tekst);
          if (klaar == Klaar::NaDeMelding) vast.maken = true;
          bestuurder::klik(d, IDOK);
          return true;
        }
        return false;
      });
    }
    toets_met({VK_CONTROL}, invoer(), 'S');
    EXPECT_TRUE(wacht_op([] { return bestuurder::timerstappen().empty(); }));
    // The job has returned its bytes; whatever it made is written by now or
    // never.
    EXPECT_TRUE(bestuurder::wacht_tot([] { return vast.gemaakt.load(); }, 60000));
    pomp();
    if (g.klaar == Klaar::VoorAnnuleren) {
      EXPECT_THAT(melding, ::testing::Contains(tekst("FormulierOpgeslagen")));
      auto woorden = pdf_woorden(doel, map_.map());
      EXPECT_TRUE(std::any_of(woorden.begin(), woorden.end(), [](const Woord& w) { return w.tekst == "Jansen"; }));
      EXPECT_THAT(log(), ::testing::Not(HasSubstr("Geannuleerd: " + tekst("FormulierBewaren"))));
      EXPECT_FALSE(invul_toestand()->gewijzigd);
    } else {
      EXPECT_THAT(melding, ::testing::Contains(tekst("FormulierNietOpgeslagen")));
      if (g.oud_bestand) {
        EXPECT_EQ(lees_bestand(doel), oud);
      } else {
        EXPECT_FALSE(fs::exists(doel));
      }
      EXPECT_THAT(log(), HasSubstr("Geannuleerd: " + tekst("FormulierBewaren")));
      EXPECT_THAT(log(), ::testing::Not(HasSubstr("Ingevuld formulier opgeslagen.")));
      EXPECT_TRUE(invul_toestand()->gewijzigd);
    }
    // The next case starts from a fresh reading window.
    bestuurder::stop_timerstappen();
    if (auto t = invul_toestand()) DestroyWindow(reinterpret_cast<HWND>(t->venster));
    if (HWND l = leesvenster_hwnd()) DestroyWindow(l);
    pomp();
  }
}

TEST_F(PlatInvullen, ScanVanCtrlITotTeruggelezen) {
  auto r = linux_hulp::draai({"/usr/bin/pdftoppm", "-r", "144", "-png", "-singlefile", lp(fixture("plat.pdf")),
                              lp(map_.map() / "aanmelding")},
                             map_.map());
  ASSERT_TRUE(r);
  ASSERT_EQ(r->code, 0) << r->tekst;
  gescripte_regels = regels_van_pdf(fixture("plat.pdf"), map_.map());
  ASSERT_FALSE(gescripte_regels.empty());
  zet_paginaherkenner(gescripte_herkenning);
  const fs::path scan = map_.map() / "aanmelding.png";
  const fs::path doel = map_.map() / "ingevuld.pdf";
  std::vector<std::string> melding;
  std::vector<Plek> plekken;
  auto vragen = vul_in_en_bewaar(scan, doel, melding, plekken);
  EXPECT_THAT(melding, ::testing::Contains(tekst_met("PlekkenGevonden", {"7"})));
  EXPECT_EQ(vragen, vragen_op_plat);

  // The saved scan carries its text layer and the answers in their places;
  // the signature is ink drawn into the page where its place was empty.
  auto woorden = pdf_woorden(doel, map_.map());
  EXPECT_TRUE(std::any_of(woorden.begin(), woorden.end(), [](const Woord& w) { return w.tekst == "Aanmelding"; }));
  antwoord_op_plek(woorden, plekken, "Naam", "Jansen");
  antwoord_op_plek(woorden, plekken, "Woonplaats", "Utrecht");
  auto qpdf = linux_hulp::draai({"/usr/bin/qpdf", "--check", lp(doel)}, map_.map());
  ASSERT_TRUE(qpdf);
  EXPECT_EQ(qpdf->code, 0) << qpdf->tekst;
  auto p = std::find_if(plekken.begin(), plekken.end(), [](const Plek& p) { return p.vraagtekst == "Handtekening"; });
  ASSERT_NE(p, plekken.end());
  const Grijsbeeld na = render_grijs(doel, map_.map());
  auto voor_beeld = laad_beeld(scan);
  ASSERT_TRUE(voor_beeld && !voor_beeld->empty());
  const Grijsbeeld voor = grijs_van(voor_beeld->front());
  ASSERT_NEAR(static_cast<double>(na.breedte), static_cast<double>(voor.breedte), 2.0);
  EXPECT_GT(donker(na, p->x, p->onder - 80, p->x + p->breedte, p->onder),
            donker(voor, p->x, p->onder - 80, p->x + p->breedte, p->onder) + 200);
}

// The same form scanned at 300 dpi, as the Scan command scans: the same
// questions, leader dots and drawn check boxes included, and the answers
// read back in their places from the saved PDF.
TEST_F(PlatInvullen, ScanVan300DpiVanCtrlITotTeruggelezen) {
  auto r = linux_hulp::draai({"/usr/bin/pdftoppm", "-r", "300", "-png", "-singlefile", lp(fixture("plat.pdf")),
                              lp(map_.map() / "aanmelding")},
                             map_.map());
  ASSERT_TRUE(r);
  ASSERT_EQ(r->code, 0) << r->tekst;
  gescripte_regels = regels_van_pdf(fixture("plat.pdf"), map_.map(), 300.0 / 72.0);
  ASSERT_FALSE(gescripte_regels.empty());
  zet_paginaherkenner(gescripte_herkenning);
  const fs::path scan = map_.map() / "aanmelding.png";
  const fs::path doel = map_.map() / "ingevuld.pdf";
  std::vector<std::string> melding;
  std::vector<Plek> plekken;
  auto vragen = vul_in_en_bewaar(scan, doel, melding, plekken);
  EXPECT_THAT(melding, ::testing::Contains(tekst_met("PlekkenGevonden", {"7"})));
  EXPECT_EQ(vragen, vragen_op_plat);
  auto beeld = laad_beeld(scan);
  ASSERT_TRUE(beeld && !beeld->empty());
  const double k = 595.0 / beeld->front().breedte;
  auto woorden = pdf_woorden(doel, map_.map());
  antwoord_op_plek(woorden, plekken, "Naam", "Jansen", k);
  antwoord_op_plek(woorden, plekken, "Woonplaats", "Utrecht", k);
  vinkjes_in_vakken(woorden, plekken, k);
  auto qpdf = linux_hulp::draai({"/usr/bin/qpdf", "--check", lp(doel)}, map_.map());
  ASSERT_TRUE(qpdf);
  EXPECT_EQ(qpdf->code, 0) << qpdf->tekst;
}

}  // namespace
