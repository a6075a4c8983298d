#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "documenten/pagina_herkenning.h"
#include "documenten/tekst_score.h"
#include "kern/teksten.h"
#include "tests/documenten/korrelige_foto.h"
#include "tests/hulp/testhulp.h"

namespace {

// A page of 60 x 40 pixels with a black mark in its top-left corner when it
// lies the right way up.
Beeld pagina_met_merk(int stand) {
  Beeld b{std::vector<std::uint8_t>(60 * 40 * 4, 255), 60, 40};
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x)
      for (int k = 0; k < 3; ++k) b.pixels[(y * 60 + x) * 4 + k] = 0;
  // Turned the other way, so that turning by stand brings it upright again.
  return draai_beeld(b, (4 - stand) % 4);
}

// Some dark pixel in the top-left corner.
bool merk_linksboven(const Beeld& b) {
  for (std::uint32_t y = 0; y < std::min<std::uint32_t>(12, b.hoogte); ++y)
    for (std::uint32_t x = 0; x < std::min<std::uint32_t>(12, b.breedte); ++x)
      if (b.pixels[(static_cast<std::size_t>(y) * b.breedte + x) * 4] < 128) return true;
  return false;
}

OcrRegel regel(std::string tekst, float y, float hoogte = 20, float x = 10) {
  OcrRegel r;
  r.tekst = std::move(tekst);
  r.y = y, r.hoogte = hoogte, r.x = x, r.breedte = 300;
  return r;
}

struct Script {
  std::vector<OcrRegel> goed;   // read when the mark is in the top-left corner
  std::vector<OcrRegel> slecht = {regel("xq zzk", 10)};
  double hoek = 0;
  int aanroepen = 0;
};

OcrMotorMaker scriptmotor(Script& s) {
  return [&s]() -> Resultaat<OcrMotor> {
    OcrMotor m;
    m.herken = [&s](const Beeld& b) -> Resultaat<OcrUitslag> {
      ++s.aanroepen;
      return OcrUitslag{merk_linksboven(b) ? s.goed : s.slecht, s.hoek};
    };
    return m;
  };
}

const std::vector<OcrRegel> BRIEF = {
    regel("Geachte heer Jansen,", 10),
    regel("Wij sturen u de brief van de gemeente.", 35),
};

class PaginaHerkenning : public ::testing::Test {
 protected:
  void SetUp() override { zet_taal_engels(true); }
  void TearDown() override { zet_taal_engels(false); }
  TijdelijkeGegevensmap map;
};

Document herken(const Beeld& b, Script& s, ScanInhoud inhoud = ScanInhoud::Brief) {
  DocumentBouwer bouwer = nieuw_document("proef");
  herken_pagina_met(bouwer, b, 1, inhoud, scriptmotor(s));
  return document_klaar(std::move(bouwer));
}

}  // namespace

TEST_F(PaginaHerkenning, RechtopLeestAlleenNulEnHonderdtachtig) {
  Script s{BRIEF};
  auto d = herken(pagina_met_merk(0), s);
  // Stands 0 and 2; the median height of 20 asks for an enlarged pass.
  EXPECT_EQ(s.aanroepen, 3);
  EXPECT_TRUE(d.meldingen.empty());
  EXPECT_EQ(d.tekst, "Geachte heer Jansen,\r\nWij sturen u de brief van de gemeente.\r\n");
  ASSERT_EQ(d.beelden.size(), 1u);
  EXPECT_EQ(d.beeldpaginas, std::vector<std::uint64_t>{1});
  EXPECT_EQ(d.ocr_regels[0].size(), 2u);
  EXPECT_TRUE(d.paginas_zonder_tekst.empty());
}

// A page whose upright reading holds line after line of plausible words is
// not read upside down as well: the ink of pagina_met_merk names no stand,
// and lines 30 pixels high ask for no enlarged reading either.
TEST_F(PaginaHerkenning, EenLezingVolWoordenIsRechtop) {
  const char* const zinnen[] = {
      "Geachte heer Jansen, wij sturen u de brief van de gemeente.",
      "In deze brief leest u wat u moet doen voor de aanvraag.",
      "U kunt ons bellen op werkdagen van 9 tot 17 uur.",
      "Wij hebben uw betaling van 12 maart ontvangen.",
      "Met vriendelijke groet, de afdeling belastingen van de gemeente.",
  };
  Script lang;
  for (const char* z : zinnen) lang.goed.push_back(regel(z, 10 + 40 * static_cast<float>(lang.goed.size()), 30));
  auto d = herken(pagina_met_merk(0), lang);
  EXPECT_EQ(lang.aanroepen, 1);
  EXPECT_NE(d.tekst.find("vriendelijke groet"), std::string::npos);
  // A few words alone are not enough: the page is read upside down too.
  Script kort{{regel("Geachte heer Jansen,", 10, 30)}};
  herken(pagina_met_merk(0), kort);
  EXPECT_GT(kort.aanroepen, 1);
}

// The readings of a page share its time. A reading not begun or cut short
// for lack of it leaves the page as the readings before read it (a small
// letter's upside-down or enlarged reading here), and the logbook names the
// page.
TEST_F(PaginaHerkenning, DeLezingenDelenDeTijdVanDePagina) {
  struct Geval {
    const char* naam;
    std::vector<std::uint64_t> duur_ms;  // of each reading; past the bound it fails
    int aanroepen;
  };
  const Geval gevallen[] = {
      {"the enlarged reading is not begun", {50'000, 70'000, 1'000}, 2},
      {"the upside-down reading is cut short", {10'000, 200'000, 1'000}, 2},
  };
  std::size_t gekapt = 0;
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    std::uint64_t klok = 5'000'000;
    int aanroepen = 0;
    std::vector<std::uint32_t> grenzen;
    DocumentBouwer bouwer = nieuw_document("proef");
    herken_pagina_met(bouwer, pagina_met_merk(0), 1, ScanInhoud::Brief, [&]() -> Resultaat<OcrMotor> {
      OcrMotor m;
      m.klok_ms = [&] { return klok; };
      m.herken = [&](const Beeld& b) -> Resultaat<OcrUitslag> {
        const std::uint64_t duur = g.duur_ms[static_cast<std::size_t>(aanroepen++)];
        grenzen.push_back(ocr_leesgrens_ms());
        klok += std::min<std::uint64_t>(duur, ocr_leesgrens_ms());
        if (duur > ocr_leesgrens_ms()) return Fout(tekst_met("OcrTeLang", {"120"}));
        return OcrUitslag{merk_linksboven(b) ? BRIEF : std::vector<OcrRegel>{regel("xq zzk", 10)}};
      };
      return m;
    });
    const Document d = document_klaar(std::move(bouwer));
    EXPECT_EQ(aanroepen, g.aanroepen);
    // Each reading may take what the ones before left.
    ASSERT_GE(grenzen.size(), 2u);
    EXPECT_EQ(grenzen[0], OCR_WACHTGRENS_MS);
    EXPECT_EQ(grenzen[1], OCR_WACHTGRENS_MS - g.duur_ms[0]);
    EXPECT_EQ(d.tekst, "Geachte heer Jansen,\r\nWij sturen u de brief van de gemeente.\r\n");
    EXPECT_TRUE(d.paginas_zonder_tekst.empty());
    const std::string logboek = map.logboek();
    const std::string_view gezocht = "pagina 1 afgekapt";
    std::size_t n = 0;
    for (std::size_t p = logboek.find(gezocht); p != std::string::npos; p = logboek.find(gezocht, p + 1)) ++n;
    EXPECT_EQ(n, ++gekapt) << logboek;
  }
  // Outside a page's readings an engine keeps to its own bound.
  EXPECT_EQ(ocr_leesgrens_ms(), 0u);
}

namespace {

// The steps of a page as a test sees them: which ran, and whether on the
// caller's thread; the codes name the picture they were read on.
struct Stappenlog {
  std::mutex slot;
  std::vector<std::string> stappen;
  std::thread::id beller = std::this_thread::get_id();

  void noteer(const std::string& stap) {
    std::lock_guard l(slot);
    stappen.push_back(stap + (std::this_thread::get_id() == beller ? "" : " ernaast"));
  }
  std::size_t aantal(const std::string& stap) {
    std::lock_guard l(slot);
    return static_cast<std::size_t>(std::count(stappen.begin(), stappen.end(), stap));
  }

  Paginastappen stappen_met(Script& s) {
    Paginastappen p;
    p.maak = [this, &s]() -> Resultaat<OcrMotor> {
      noteer("maak");
      auto m = scriptmotor(s)();
      auto herken = m->herken;
      m->herken = [this, herken](const Beeld& b) {
        noteer("lezing");
        return herken(b);
      };
      return m;
    };
    p.inktvlekken = [this](const Beeld& b) {
      noteer("inkt");
      return bekijk_inktvlekken(b);
    };
    p.eerste_blik = [this](const Beeld& b) {
      noteer("blik");
      return eerste_blik(b);
    };
    p.codes = [this](const Beeld& b, std::uint64_t pagina) {
      noteer("codes");
      return std::vector<GelezenCode>{{"QR code", merk_linksboven(b) ? "rechtop" : "zoals het lag", pagina}};
    };
    p.pak_in = [this](const Beeld& b) {
      noteer("pak");
      return pak_in(b);
    };
    return p;
  }
};

}  // namespace

// What needs no engine runs beside its start (the look at the ink, the
// first look) and beside the readings (the page's codes and its packed
// picture, made of the picture read first); the engine is made and reads on
// the caller's thread. A page read upright keeps what was made beside; a
// page turned keeps the codes and picture of the turned page, read again.
TEST_F(PaginaHerkenning, WerkZonderMotorLooptErnaast) {
  struct Geval {
    int stand;
    std::size_t codes_ernaast, pak_ernaast, pak_hier;
  };
  for (const Geval& g : {Geval{0, 1, 1, 0}, Geval{2, 2, 1, 1}}) {
    SCOPED_TRACE(g.stand);
    Stappenlog log;
    Script s{BRIEF};
    DocumentBouwer bouwer = nieuw_document("proef");
    herken_pagina_met(bouwer, pagina_met_merk(g.stand), 1, ScanInhoud::Brief, log.stappen_met(s));
    const Document d = document_klaar(std::move(bouwer));
    EXPECT_EQ(log.aantal("maak"), 1u);
    EXPECT_EQ(log.aantal("lezing"), static_cast<std::size_t>(s.aanroepen));
    EXPECT_EQ(log.aantal("inkt ernaast"), 1u);
    EXPECT_EQ(log.aantal("blik ernaast"), 1u);
    EXPECT_EQ(log.aantal("codes ernaast"), g.codes_ernaast);
    EXPECT_EQ(log.aantal("pak ernaast"), g.pak_ernaast);
    EXPECT_EQ(log.aantal("pak"), g.pak_hier);
    EXPECT_EQ(log.stappen.size(), 3 + static_cast<std::size_t>(s.aanroepen) + g.codes_ernaast + g.pak_ernaast + g.pak_hier);
    ASSERT_EQ(d.codes.size(), 1u);
    EXPECT_EQ(d.codes[0].tekst, "rechtop");
    ASSERT_EQ(d.beelden.size(), 1u);
    EXPECT_TRUE(merk_linksboven(pak_uit(d.beelden[0])));
    EXPECT_NE(d.tekst.find("Wij sturen u de brief van de gemeente."), std::string::npos) << d.tekst;
  }
}

// A page of shapes alone is settled while the engine starts: its codes and
// picture are made beside, and nothing is read.
TEST_F(PaginaHerkenning, ZonderTekstIsAllesErnaast) {
  Stappenlog log;
  Script s{BRIEF};
  Beeld leeg{std::vector<std::uint8_t>(200 * 100 * 4, 255), 200, 100};
  DocumentBouwer bouwer = nieuw_document("proef");
  herken_pagina_met(bouwer, leeg, 1, ScanInhoud::Brief, log.stappen_met(s));
  const Document d = document_klaar(std::move(bouwer));
  EXPECT_EQ(log.stappen.size(), 4u);
  EXPECT_EQ(log.aantal("maak"), 1u);
  EXPECT_EQ(log.aantal("inkt ernaast"), 1u);
  EXPECT_EQ(log.aantal("codes ernaast"), 1u);
  EXPECT_EQ(log.aantal("pak ernaast"), 1u);
  EXPECT_EQ(s.aanroepen, 0);
  EXPECT_EQ(d.paginas_zonder_tekst, std::vector<std::uint64_t>{1});
  ASSERT_EQ(d.codes.size(), 1u);
  EXPECT_NE(d.tekst.find(tekst("OcrNiets")), std::string::npos);
}

// A step that fails beside the caller (here by an exception, as a lack of
// memory would) reaches the caller as a failure: the logbook says so and
// the step is done again on the caller's thread, so the page reads as it
// would have.
TEST_F(PaginaHerkenning, EenMisluktZijwerkWordtOpnieuwGedaan) {
  for (const std::string stap : {"inkt", "codes"}) {
    SCOPED_TRACE(stap);
    Stappenlog log;
    Script s{BRIEF};
    Paginastappen p = log.stappen_met(s);
    auto faal_ernaast = [&log, stap](auto echt) {
      return [&log, stap, echt](const auto&... args) {
        if (std::this_thread::get_id() != log.beller) throw std::runtime_error("geen geheugen voor " + stap);
        return echt(args...);
      };
    };
    if (stap == "inkt") p.inktvlekken = faal_ernaast(p.inktvlekken);
    else p.codes = faal_ernaast(p.codes);
    DocumentBouwer bouwer = nieuw_document("proef");
    herken_pagina_met(bouwer, pagina_met_merk(0), 1, ScanInhoud::Brief, p);
    const Document d = document_klaar(std::move(bouwer));
    EXPECT_EQ(log.aantal(stap), 1u);
    EXPECT_NE(d.tekst.find("Wij sturen u de brief van de gemeente."), std::string::npos) << d.tekst;
    ASSERT_EQ(d.codes.size(), 1u);
    EXPECT_EQ(d.codes[0].tekst, "rechtop");
    EXPECT_TRUE(d.paginas_zonder_tekst.empty());
    EXPECT_NE(map.logboek().find("werk naast de lezing mislukt (geen geheugen voor " + stap + ")"), std::string::npos)
        << map.logboek();
  }
}

TEST_F(PaginaHerkenning, OndersteBovenScheefEnVermeld) {
  Script s{BRIEF};
  s.hoek = 3.2;
  auto d = herken(pagina_met_merk(2), s);
  ASSERT_EQ(d.meldingen.size(), 1u);
  EXPECT_EQ(d.meldingen[0].rfind("Please note: page 1 was upside down and was about 3 degrees crooked.", 0), 0u)
      << d.meldingen[0];
  EXPECT_TRUE(is_standmelding(d.meldingen[0]));
  // The stored image is the turned page.
  EXPECT_TRUE(merk_linksboven(pak_uit(d.beelden[0])));
}

TEST_F(PaginaHerkenning, OpZijnKantEnTeScheefOmRechtTeZetten) {
  Script s{BRIEF};
  s.hoek = 50;
  auto d = herken(pagina_met_merk(1), s);
  ASSERT_EQ(d.meldingen.size(), 1u);
  EXPECT_NE(d.meldingen[0].find("was on its side."), std::string::npos) << d.meldingen[0];
  EXPECT_EQ(d.meldingen[0].find("crooked"), std::string::npos);
}

// The lines of BRIEF as an engine reads a page on its side as vertical text:
// the same words, each line a tall box down the picture.
std::vector<OcrRegel> staand(const std::vector<OcrRegel>& regels) {
  std::vector<OcrRegel> uit;
  for (const OcrRegel& r : regels) {
    OcrRegel s = r;
    s.x = r.y, s.y = r.x, s.breedte = r.hoogte, s.hoogte = r.breedte;
    uit.push_back(std::move(s));
  }
  return uit;
}

// An engine that reads vertical text finds the words in every stand; only
// the reading whose lines run across the picture counts. A sparse upright
// form stays upright, and a page on its side is turned although its
// unturned reading holds the right words.
TEST_F(PaginaHerkenning, VerticaleLezingTeltNietVoorDeStand) {
  const std::vector<OcrRegel> formulier = {regel("Naam:", 10, 20, 10), regel("Datum:", 40, 20, 10)};
  std::vector<OcrRegel> meer = formulier;
  meer.push_back(regel("Handtekening van de aanvrager", 70, 20, 10));
  for (int stand : {0, 1}) {
    SCOPED_TRACE(stand);
    Script s{formulier};
    s.slecht = staand(meer);
    auto d = herken(pagina_met_merk(stand), s);
    EXPECT_TRUE(merk_linksboven(pak_uit(d.beelden[0])));
    EXPECT_EQ(d.meldingen.size(), stand == 0 ? 0u : 1u);
    EXPECT_TRUE(d.tekst.ends_with("Naam:\r\nDatum:\r\n")) << d.tekst;
  }
}

// A letter whose ink says clearly which way is up: that stand is read alone
// when it reads well, and decides when every stand reads the same.
TEST_F(PaginaHerkenning, InktNoemtDeStand) {
  auto brief = laad_beeld(bronmap() / "tests" / "documenten" / "fixtures" / "ocr" / "brief.png");
  ASSERT_TRUE(brief && !brief->empty());
  for (int gedraaid : {0, 2}) {
    SCOPED_TRACE(gedraaid);
    int aanroepen = 0;
    const OcrMotorMaker altijd_brief = [&aanroepen]() -> Resultaat<OcrMotor> {
      OcrMotor m;
      m.herken = [&aanroepen](const Beeld&) -> Resultaat<OcrUitslag> {
        ++aanroepen;
        return OcrUitslag{BRIEF, 0};
      };
      return m;
    };
    DocumentBouwer bouwer = nieuw_document("proef");
    herken_pagina_met(bouwer, draai_beeld(brief->front(), gedraaid), 1, ScanInhoud::Brief, altijd_brief);
    auto d = document_klaar(std::move(bouwer));
    // One stand, and the enlarged pass that lines of 20 pixels ask for.
    EXPECT_EQ(aanroepen, 2);
    EXPECT_EQ(d.meldingen.size(), gedraaid == 0 ? 0u : 1u);
    const Beeld bewaard = pak_uit(d.beelden[0]);
    EXPECT_EQ(bewaard.pixels, brief->front().pixels);
  }
}

// A grainy photo of a letter, lying every way: the engine reads it only from
// a picture without grain that lies the right way up, which the copy with its
// grain taken down and its light evened is. The page kept is the photo
// itself, turned upright, and the user hears of a turn only when there was one.
TEST_F(PaginaHerkenning, KorreligeFotoWordtZonderKorrelGelezen) {
  auto brief = laad_beeld(bronmap() / "tests" / "documenten" / "fixtures" / "ocr" / "brief.png");
  ASSERT_TRUE(brief && !brief->empty());
  Beeld pagina = brief->front();
  // A black square of a letter's size in the empty top-left margin says
  // which way is up.
  for (std::uint32_t y = 50; y < 62; ++y)
    for (std::uint32_t x = 50; x < 62; ++x)
      for (int k = 0; k < 3; ++k) pagina.pixels[(static_cast<std::size_t>(y) * pagina.breedte + x) * 4 + k] = 0;
  const Beeld foto = korrelige_foto(pagina);
  const std::uint32_t rand = pagina.breedte * 50 / 1000;
  auto grijs = [](const Beeld& b, std::uint32_t x, std::uint32_t y) {
    return b.pixels[(static_cast<std::size_t>(y) * b.breedte + x) * 4];
  };
  // The square's inside dark, and the margin below it paper without a speck.
  auto leesbaar = [&](const Beeld& b) {
    if (b.breedte != foto.breedte || b.hoogte != foto.hoogte) return false;
    for (std::uint32_t y = rand + 53; y < rand + 59; ++y)
      for (std::uint32_t x = rand + 53; x < rand + 59; ++x)
        if (grijs(b, x, y) >= 128) return false;
    for (std::uint32_t y = rand + 300; y < rand + 500; ++y)
      for (std::uint32_t x = rand + 20; x < rand + 100; ++x)
        if (grijs(b, x, y) < 200) return false;
    return true;
  };
  const OcrMotorMaker motor = [&]() -> Resultaat<OcrMotor> {
    OcrMotor m;
    m.herken = [&](const Beeld& b) -> Resultaat<OcrUitslag> {
      return OcrUitslag{leesbaar(b) ? BRIEF : std::vector<OcrRegel>{}, 0};
    };
    return m;
  };
  for (int gedraaid = 0; gedraaid < 4; ++gedraaid) {
    SCOPED_TRACE(gedraaid);
    DocumentBouwer bouwer = nieuw_document("proef");
    herken_pagina_met(bouwer, draai_beeld(foto, gedraaid), 1, ScanInhoud::Brief, motor);
    auto d = document_klaar(std::move(bouwer));
    EXPECT_NE(d.tekst.find("Geachte heer Jansen"), std::string::npos) << d.tekst;
    EXPECT_EQ(std::count_if(d.meldingen.begin(), d.meldingen.end(), is_standmelding), gedraaid == 0 ? 0 : 1);
    EXPECT_TRUE(is_dezelfde_foto(pak_uit(d.beelden[0]), foto));
  }
}

// Once a grainy photo's grain is gone, its letters may name the stand its
// own look could not; an engine that reads the page alike every way then
// leaves the page turned as they say. A copy whose lines run the other way
// names nothing.
TEST_F(PaginaHerkenning, KorrelvrijeKopieNoemtDeStand) {
  auto brief = laad_beeld(bronmap() / "tests" / "documenten" / "fixtures" / "ocr" / "brief.png");
  ASSERT_TRUE(brief && !brief->empty());
  const Beeld foto = korrelige_foto(brief->front());
  for (const Regelrichting kopie : {Regelrichting::Liggend, Regelrichting::Staand}) {
    Paginastappen stappen;
    stappen.maak = []() -> Resultaat<OcrMotor> {
      OcrMotor m;
      m.herken = [](const Beeld&) -> Resultaat<OcrUitslag> { return OcrUitslag{BRIEF, 0}; };
      return m;
    };
    stappen.eerste_blik = [&](const Beeld& b) {
      if (b.pixels == foto.pixels) return EersteBlik{Regelrichting::Liggend, std::nullopt, true};
      return EersteBlik{kopie, 2, false};
    };
    DocumentBouwer bouwer = nieuw_document("proef");
    herken_pagina_met(bouwer, foto, 1, ScanInhoud::Brief, stappen);
    auto d = document_klaar(std::move(bouwer));
    const bool gedraaid = kopie == Regelrichting::Liggend;
    EXPECT_EQ(std::count_if(d.meldingen.begin(), d.meldingen.end(), is_standmelding), gedraaid ? 1 : 0);
    EXPECT_TRUE(is_dezelfde_foto(pak_uit(d.beelden[0]), draai_beeld(foto, gedraaid ? 2 : 0)));
  }
}

namespace {

// The document of a page whose first look finds its lines running down the
// picture, names no stand and finds its letters leaning to neiging, read by
// an engine that gives herken's lines for each picture it is given.
Document lees_op_zijn_kant(const Beeld& pagina, std::optional<std::uint32_t> neiging,
                           const std::function<std::vector<OcrRegel>(const Beeld&)>& herken,
                           Regelrichting richting = Regelrichting::Staand) {
  Paginastappen stappen;
  stappen.maak = [&]() -> Resultaat<OcrMotor> {
    OcrMotor m;
    m.herken = [&](const Beeld& b) -> Resultaat<OcrUitslag> { return OcrUitslag{herken(b), 0}; };
    return m;
  };
  stappen.eerste_blik = [&](const Beeld&) {
    EersteBlik blik{richting, std::nullopt, false};
    blik.neiging = neiging;
    return blik;
  };
  DocumentBouwer bouwer = nieuw_document("proef");
  herken_pagina_met(bouwer, pagina, 1, ScanInhoud::Brief, stappen);
  return document_klaar(std::move(bouwer));
}

}  // namespace

// A sparse page on its side that the engine reads alike both ways up (a
// photo's few labels): too few letters reach out of its lines to name the
// stand, but the way they lean chooses, whichever way is read first.
TEST_F(PaginaHerkenning, NeigingKiestTussenGelijkeLezingenOpZijnKant) {
  auto brief = laad_beeld(bronmap() / "tests" / "documenten" / "fixtures" / "ocr" / "brief.png");
  ASSERT_TRUE(brief && !brief->empty());
  const Beeld pagina = draai_beeld(brief->front(), 1);
  const std::vector<OcrRegel> labels = {regel("Naam:", 10), regel("Datum:", 40)};
  for (std::uint32_t neiging : {1u, 3u}) {
    SCOPED_TRACE(neiging);
    auto d = lees_op_zijn_kant(pagina, neiging, [&](const Beeld&) { return labels; });
    EXPECT_TRUE(pak_uit(d.beelden[0]).pixels == draai_beeld(pagina, static_cast<int>(neiging)).pixels);
    EXPECT_EQ(std::count_if(d.meldingen.begin(), d.meldingen.end(), is_standmelding), 1);
  }
}

namespace {

// Whether most dark pixels lie in the top half: in brief.png and its grey
// and enlarged copies when they lie the right way up.
bool inkt_vooral_boven(const Beeld& b) {
  std::uint64_t boven = 0, onder = 0;
  for (std::uint32_t y = 0; y < b.hoogte; ++y)
    for (std::uint32_t x = 0; x < b.breedte; ++x)
      if (b.pixels[(static_cast<std::size_t>(y) * b.breedte + x) * 4] < 128) ++(2 * y < b.hoogte ? boven : onder);
  return boven > onder;
}

// Recognised lines of these texts, one under the other.
std::vector<OcrRegel> regels_van(std::initializer_list<const char*> teksten) {
  std::vector<OcrRegel> uit;
  for (const char* t : teksten) uit.push_back(regel(t, 30.0f * static_cast<float>(uit.size())));
  return uit;
}

// Two readings of one sparse form, as Tesseract gave them: upright and
// upside down.
struct TweeLezingen {
  const char* naam;
  std::vector<OcrRegel> labels, omgekeerd;
};

}  // namespace

// What a grain-free copy's few letters name is a lean, not a stand: a
// reading that reads clearly better the other way holds, as it does against
// any lean. Tesseract's readings of a sparse photo: its labels one way up,
// junk that scores 1 the other.
TEST_F(PaginaHerkenning, KorrelvrijeKopieWijktVoorEenDuidelijkBetereLezing) {
  auto brief = laad_beeld(bronmap() / "tests" / "documenten" / "fixtures" / "ocr" / "brief.png");
  ASSERT_TRUE(brief && !brief->empty());
  const Beeld foto = korrelige_foto(brief->front());
  const auto labels = regels_van({"Strookje retour", "D Fiets (D Anders", "Adres", "Geboortedatum",
                                  "amen egens teren"});
  const auto omgekeerd = regels_van({"wmepeuooge)", "wnepeuooges)", "saupy", "ssepuv CT] sotd D", "ano}es afyoons"});
  ASSERT_LT(tekst_score(labels), 12u);
  ASSERT_LE(tekst_score(omgekeerd), 1u);
  for (int gedraaid : {0, 2}) {
    SCOPED_TRACE(gedraaid);
    const Beeld pagina = draai_beeld(foto, gedraaid);
    Paginastappen stappen;
    stappen.maak = [&]() -> Resultaat<OcrMotor> {
      OcrMotor m;
      m.herken = [&](const Beeld& b) -> Resultaat<OcrUitslag> {
        return OcrUitslag{inkt_vooral_boven(b) ? labels : omgekeerd, 0};
      };
      return m;
    };
    // The copy names the wrong stand of the two.
    stappen.eerste_blik = [&](const Beeld& b) {
      if (b.pixels == pagina.pixels) return EersteBlik{Regelrichting::Liggend, std::nullopt, true};
      return EersteBlik{Regelrichting::Liggend, static_cast<std::uint32_t>(gedraaid == 0 ? 2 : 0), false};
    };
    DocumentBouwer bouwer = nieuw_document("proef");
    herken_pagina_met(bouwer, pagina, 1, ScanInhoud::Brief, stappen);
    auto d = document_klaar(std::move(bouwer));
    EXPECT_EQ(std::count_if(d.meldingen.begin(), d.meldingen.end(), is_standmelding), gedraaid == 0 ? 0 : 1);
    EXPECT_TRUE(is_dezelfde_foto(pak_uit(d.beelden[0]), foto));
  }
}

// Worn sparse forms as Tesseract read them upright and upside down. The
// short plausible words it reads upside down ("er", "Ven", "Anojel") score
// higher than the real labels, which the box glyphs beside them spoil; on
// another form no reading scores at all, the box glyphs ("L]", "CJ") costing
// as much as the labels bring. Either way the stand the ink names holds.
TEST_F(PaginaHerkenning, InktHoudtStandTegenOmgekeerdeLezing) {
  auto brief = laad_beeld(bronmap() / "tests" / "documenten" / "fixtures" / "ocr" / "brief.png");
  ASSERT_TRUE(brief && !brief->empty());
  const Beeld& rechtop = brief->front();
  const TweeLezingen gevallen[] = {
      {"upside down scores higher",
       regels_van({"Strookje retour", "Huisarts", "Plaats:", "Oja OD Man", "Postcode", "LT Trein LJ Ja", "Telefoon:"}),
       regels_van({":uoojeje. |", "er TI uieij L]", "epoNsOd", "Ven 0 BE", "\u2018Seed", "SUESINH", "Anojel efyoons"})},
      {"no reading scores",
       regels_van({"Inschrijving cursus", "El Ja L] Man", "Rekeningnummer", "LJ] Soms L] Bus", "Nationaliteit:",
                   "L] Man L] Anders", "L] Nee CJ Bus"}),
       regels_van({"snsano Burafuyosuy", "uen [] er []", "J9wwnubuILUSHEH", "Sng 0 SWOS [7", "-HANPEUONEN",
                   "sJepuy T] VEN TJ", "Shg 0 oaN"})},
  };
  for (const TweeLezingen& g : gevallen) {
    const std::vector<OcrRegel>& labels = g.labels;
    const std::vector<OcrRegel>& omgekeerd = g.omgekeerd;
    for (int gedraaid : {0, 2}) {
      SCOPED_TRACE(std::string(g.naam) + ", turned " + std::to_string(gedraaid));
      const OcrMotorMaker motor = [&]() -> Resultaat<OcrMotor> {
        OcrMotor m;
        m.herken = [&](const Beeld& b) -> Resultaat<OcrUitslag> {
          // Upright also in the grey and enlarged copies read after the choice.
          return OcrUitslag{inkt_vooral_boven(b) ? labels : omgekeerd, 0};
        };
        return m;
      };
      DocumentBouwer bouwer = nieuw_document("proef");
      herken_pagina_met(bouwer, draai_beeld(rechtop, gedraaid), 1, ScanInhoud::Brief, motor);
      auto d = document_klaar(std::move(bouwer));
      EXPECT_EQ(pak_uit(d.beelden[0]).pixels, rechtop.pixels);
      EXPECT_EQ(std::count_if(d.meldingen.begin(), d.meldingen.end(), is_standmelding), gedraaid == 0 ? 0 : 1);
      EXPECT_NE(d.tekst.find(g.labels[1].tekst), std::string::npos) << d.tekst;
    }
  }
}

// A sparse form on its side whose right reading scores nothing, its box
// glyphs ("L]", "LJ", "Ll") costing what its labels bring, as the other
// stands' readings score nothing: the way its letters lean puts it upright;
// without a lean it is kept as it lies.
TEST_F(PaginaHerkenning, NeigingZetOpZijnKantRechtopAlsGeenLezingScoort) {
  auto brief = laad_beeld(bronmap() / "tests" / "documenten" / "fixtures" / "ocr" / "brief.png");
  ASSERT_TRUE(brief && !brief->empty());
  const Beeld& rechtop = brief->front();
  const auto labels = regels_van({"Woonplaats", "] Bus [L] Fiets", "L] Ja L] Trein", "Ll Nee LJ Soms"});
  const auto anders = regels_van({"syeejduoom", "SWOS ooN"});
  ASSERT_EQ(tekst_score(labels), 0u);
  ASSERT_EQ(tekst_score(anders), 0u);
  for (std::optional<std::uint32_t> neiging : {std::optional<std::uint32_t>(1), std::optional<std::uint32_t>(3),
                                               std::optional<std::uint32_t>()}) {
    const std::uint32_t nodig = neiging.value_or(1);
    SCOPED_TRACE(neiging ? std::to_string(*neiging) : "none");
    const Beeld pagina = draai_beeld(rechtop, static_cast<int>(4 - nodig));
    auto d = lees_op_zijn_kant(pagina, neiging, [&](const Beeld& b) {
      return b.hoogte > b.breedte && inkt_vooral_boven(b) ? labels : anders;
    });
    EXPECT_EQ(pak_uit(d.beelden[0]).pixels, (neiging ? rechtop : pagina).pixels);
    EXPECT_EQ(std::count_if(d.meldingen.begin(), d.meldingen.end(), is_standmelding), neiging ? 1 : 0);
  }
}

// Sparse forms upside down as Tesseract read them both ways up: on one no
// reading scores, its box glyphs costing what its labels bring; on the other
// the upside-down reading scores a little higher, its reversed digits and
// its letters read as plausible words. Too few letters reach out of the
// lines to name the stand, but the way they lean turns either upright, and
// keeps it upright when it lies so; without a lean it is kept as it lies.
TEST_F(PaginaHerkenning, NeigingZetOmgekeerdeSchaarsePaginaRechtop) {
  auto brief = laad_beeld(bronmap() / "tests" / "documenten" / "fixtures" / "ocr" / "brief.png");
  ASSERT_TRUE(brief && !brief->empty());
  const Beeld& rechtop = brief->front();
  const TweeLezingen gevallen[] = {
      {"no reading scores",
       regels_van({"Machtiging", "LJ] Man LJ Trein", "Huisarts:", "Ll Soms L Man", "LJ Nee L] Anders",
                   "0D Auto 0 Soms"}),
       regels_van({"oMVYy", "SWOS TJ", "oon LJ", "sJepuy []", "VEN [J", ";SHESINH", "ven D]", "uiei1 DJ", "buibB1"})},
      {"upside down scores a little higher",
       regels_van({"Inschrijving cursus", "Datum DO-00-DODO", "0 Vrouw 0 ja", "Rekeningnummer. TLT) CL CID CID CD",
                   "Nationaliteit", "Datum 0O-00-DO00", "our OIO", "Posco LITT)", "LJ Fiets", "Husnmmer [TTT]",
                   "Beroep", "Rekeningnummer: 0000-0000-0000-000D-00", "0 Trein", "Telefoonnummer: _ OOOOO0ODOD",
                   "Postcode:"}),
       regels_van({"zepooisod", "OOCOEEOORE  +ewwnuuoojoeL", "via. 0", "00-0000-0000-0000-0000 euumabu0eed", "deoseg",
                   "CIT eren", "sjold CL]", "COC ==", "SaIpy", "OLO", "HOuEUOREN", "ODOO-D0-D00 wed", "HAl[EUOREN",
                   "TO OT ICICI sewer", "ef 0 MNOJA DO", "0000-00-00 wmea", "snsana Bujaluyosuy"})},
  };
  for (const TweeLezingen& g : gevallen) {
    const std::vector<OcrRegel>& labels = g.labels;
    const std::vector<OcrRegel>& omgekeerd = g.omgekeerd;
    ASSERT_LE(tekst_score(labels), tekst_score(omgekeerd)) << g.naam;
    const auto lees = [&](const Beeld& b) { return b.hoogte > b.breedte && inkt_vooral_boven(b) ? labels : omgekeerd; };
    for (int gedraaid : {0, 2}) {
      for (bool leunt : {true, false}) {
        SCOPED_TRACE(std::string(g.naam) + ", turned " + std::to_string(gedraaid) + (leunt ? ", leaning" : ""));
        const Beeld pagina = draai_beeld(rechtop, gedraaid);
        const std::optional<std::uint32_t> neiging =
            leunt ? std::optional<std::uint32_t>(static_cast<std::uint32_t>((4 - gedraaid) % 4)) : std::nullopt;
        auto d = lees_op_zijn_kant(pagina, neiging, lees, Regelrichting::Liggend);
        const bool recht = leunt || gedraaid == 0;
        EXPECT_EQ(pak_uit(d.beelden[0]).pixels, (recht ? rechtop : pagina).pixels);
        EXPECT_EQ(std::count_if(d.meldingen.begin(), d.meldingen.end(), is_standmelding), recht && gedraaid ? 1 : 0);
      }
    }
  }
}

// Shapes alone turn nothing: when no stand reads any text, the picture is
// kept as it lies, whatever its ink looks like.
TEST_F(PaginaHerkenning, ZonderGelezenTekstBlijftDeStand) {
  auto brief = laad_beeld(bronmap() / "tests" / "documenten" / "fixtures" / "ocr" / "brief.png");
  ASSERT_TRUE(brief && !brief->empty());
  const Beeld op_kop = draai_beeld(brief->front(), 2);
  Script s{{}};
  s.slecht = {};
  auto d = herken(op_kop, s);
  EXPECT_TRUE(d.meldingen.empty());
  EXPECT_EQ(pak_uit(d.beelden[0]).pixels, op_kop.pixels);
}

TEST_F(PaginaHerkenning, ZonderMotorWordtDeFoutDeTekst) {
  DocumentBouwer b = nieuw_document("proef");
  herken_pagina_met(b, pagina_met_merk(0), 2, ScanInhoud::Brief,
                    []() -> Resultaat<OcrMotor> { return Fout(tekst("OcrGeenTaal")); });
  auto d = document_klaar(std::move(b));
  EXPECT_EQ(d.tekst, tekst("OcrGeenTaal") + "\r\n");
  EXPECT_EQ(d.paginas_zonder_tekst, std::vector<std::uint64_t>{2});
  ASSERT_EQ(d.beelden.size(), 1u);
  EXPECT_TRUE(d.ocr_regels[0].empty());
  auto log = lees_bestand(map.gegevens() / "logboek.txt").value_or("");
  EXPECT_NE(log.find("Tekstherkenning: Windows text recognition"), std::string::npos) << log;
}

TEST_F(PaginaHerkenning, GeenTekstGevonden) {
  Script s{{}};
  s.slecht = {};
  auto d = herken(pagina_met_merk(0), s);
  EXPECT_EQ(d.tekst, tekst("OcrNiets") + "\r\n");
  EXPECT_EQ(d.paginas_zonder_tekst, std::vector<std::uint64_t>{1});
  EXPECT_EQ(d.beelden.size(), 1u);
}

TEST_F(PaginaHerkenning, Opmaak) {
  // Heights of 20 (median), a large heading, a hyphenated word, a place name
  // with a hyphen, a new column and a gap.
  Script s{{
      regel("Aanslag belasting", 10, 40),
      regel("Wij vragen om de verbin-", 60),
      regel("ding met de bank.", 82),
      regel("Noord-", 104),
      regel("Holland is een provincie.", 126),
      regel("Tweede kolom van de brief.", 20, 20, 400),
      regel("Na een witregel de groet.", 200),
      regel("een twee drie vier vijf zes zeven acht negen tien elf twaalf dertien", 260, 40),
  }};
  auto d = herken(pagina_met_merk(0), s);
  EXPECT_EQ(d.tekst,
            "Aanslag belasting\r\n\r\n"
            "Wij vragen om de verbinding met de bank.\r\n"
            "Noord-\r\nHolland is een provincie.\r\n\r\n"
            "Tweede kolom van de brief.\r\n\r\n"
            "Na een witregel de groet.\r\n\r\n"
            "een twee drie vier vijf zes zeven acht negen tien elf twaalf dertien\r\n");
  ASSERT_EQ(d.koppen.size(), 1u);
  EXPECT_EQ(d.koppen[0].titel, "Aanslag belasting");
}

TEST_F(PaginaHerkenning, Envelop) {
  // Landscape, the sender at the top left, the address lower and further right.
  Beeld liggend{std::vector<std::uint8_t>(300 * 180 * 4, 255), 300, 180};
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 5; ++x)
      for (int k = 0; k < 3; ++k) liggend.pixels[(y * 300 + x) * 4 + k] = 0;
  Script s{{
      regel("Gemeente Voorbeeld", 10, 8, 10),
      regel("Postbus 10", 20, 8, 10),
      regel("9999 ZZ Voorbeeld", 30, 8, 10),
      regel("Mevrouw J. de Vries", 100, 8, 150),
      regel("Kerkstraat 12", 110, 8, 150),
      regel("1234 AB Plaats", 120, 8, 150),
  }};
  auto d = herken(liggend, s);
  ASSERT_EQ(d.meldingen.size(), 1u);
  EXPECT_EQ(d.meldingen[0],
            "This is an envelope from Gemeente Voorbeeld, to Mevrouw J. de Vries, Kerkstraat 12, 1234 AB Plaats.");
  // Not a notice about how the page lay: the reading window heads it otherwise.
  EXPECT_FALSE(is_standmelding(d.meldingen[0]));
  EXPECT_FALSE(is_standmelding(tekst_met("QrMelding", {"1", "QR code"})));
  EXPECT_TRUE(d.tekst.starts_with("Envelope\r\n\r\nFrom: Gemeente Voorbeeld\r\n\r\n"
                                  "To: Mevrouw J. de Vries, Kerkstraat 12, 1234 AB Plaats\r\n\r\n"
                                  "All text on the envelope\r\n\r\n"))
      << d.tekst;
  ASSERT_EQ(d.koppen.size(), 2u);
}

TEST_F(PaginaHerkenning, StaandeBriefMetPostcodeIsGeenEnvelop) {
  Script s{{regel("Kerkstraat 12", 10), regel("1234 AB Plaats", 32)}};
  auto d = herken(pagina_met_merk(0), s);  // 60 x 40: landscape, but...
  Script t{{regel("Kerkstraat 12", 10), regel("1234 AB Plaats", 32)}};
  Beeld staand{std::vector<std::uint8_t>(40 * 60 * 4, 255), 40, 60};
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 5; ++x)
      for (int k = 0; k < 3; ++k) staand.pixels[(y * 40 + x) * 4 + k] = 0;
  auto e = herken(staand, t);
  EXPECT_EQ(e.tekst.find("Envelope"), std::string::npos);
  EXPECT_TRUE(e.meldingen.empty());
  EXPECT_NE(d.tekst.find("Envelope"), std::string::npos);
}

namespace {

void vlak(Beeld& b, std::uint32_t x0, std::uint32_t y0, std::uint32_t breedte, std::uint32_t hoogte,
          std::uint8_t grijs) {
  for (std::uint32_t y = y0; y < y0 + hoogte; ++y)
    for (std::uint32_t x = x0; x < x0 + breedte; ++x)
      for (int k = 0; k < 3; ++k) b.pixels[(static_cast<std::size_t>(y) * b.breedte + x) * 4 + k] = grijs;
}

// Rows of blocks the size of letters of the given height, of a few widths
// as letters are and each row begun a little further in, so that the rows
// do not line up in columns.
void letters(Beeld& b, std::uint32_t hoogte, std::uint32_t y0) {
  std::uint32_t n = 0;
  for (std::uint32_t y = y0, rij = 0; y + hoogte < b.hoogte - 20; y += 2 * hoogte, ++rij)
    for (std::uint32_t x = 20 + rij * 5 % 11, breedte; x + hoogte < b.breedte - 20; x += breedte + hoogte / 4 + 1) {
      breedte = hoogte * (3 + n++ * 7 % 5) / 10 + 1;
      vlak(b, x, y, breedte, hoogte, 0);
    }
}

// The dots of a halftone: a grid of cells of 20 pixels, the dots growing
// from 3 to 12 pixels from the left to the right as the picture darkens.
void halftoon(Beeld& b) {
  for (std::uint32_t y = 40; y + 20 < b.hoogte - 40; y += 20)
    for (std::uint32_t x = 40; x + 20 < b.breedte - 40; x += 20) vlak(b, x, y, 3 + x * 10 / b.breedte, 3 + x * 10 / b.breedte, 0);
}

}  // namespace

// Specks of many sizes strewn over the page, in no lines, as in a photo.
void spikkels(Beeld& b) {
  std::uint32_t toestand = 71;
  auto volgende = [&](std::uint32_t n) {
    toestand = toestand * 1664525u + 1013904223u;
    return (toestand >> 8) % n;
  };
  for (int i = 0; i < 400; ++i) {
    const std::uint32_t maat = 3 + volgende(6);
    vlak(b, 10 + volgende(b.breedte - 30), 10 + volgende(b.hoogte - 30), maat, 3 + volgende(6), 0);
  }
}

// What reading a page costs follows what is on it. Rules, frames and shapes
// alone, and the dots of a halftone, are not given to the engine at all;
// light letters in a dark field are. When the engine reads nothing, only letters that small are read on
// the enlarged page as well, and a picture whose ink runs in no lines is
// read as it lies and in grey (in grey only when it is paper, not a dark
// photo): not upside down nor on its sides.
TEST_F(PaginaHerkenning, DeKostenVolgenWatErOpStaat) {
  struct Geval {
    const char* naam;
    void (*teken)(Beeld&);
    bool gelezen, vergroot;
    int hoogstens = 0;  // readings at most, 0: not counted
  };
  const Geval gevallen[] = {
      {"rule, frame and shapes",
       [](Beeld& b) {
         vlak(b, 50, 40, 500, 3, 0);                        // a rule under the header
         vlak(b, 100, 200, 400, 4, 60), vlak(b, 100, 496, 400, 4, 60);  // a frame
         vlak(b, 100, 200, 4, 300, 60), vlak(b, 496, 200, 4, 300, 60);
         vlak(b, 200, 600, 200, 150, 120);                  // a filled shape
         vlak(b, 0, 780, 600, 20, 30);                      // a band along the foot
       },
       false, false},
      {"light letters in a dark field",
       [](Beeld& b) {
         vlak(b, 100, 100, 400, 200, 0);
         for (std::uint32_t x = 120; x < 480; x += 20) vlak(b, x, 180, 8, 12, 255);
       },
       true, false},
      {"small letters", [](Beeld& b) { letters(b, 8, 60); }, true, true},
      {"large letters", [](Beeld& b) { letters(b, 90, 60); }, true, false},
      {"specks of a photo", spikkels, true, false, 2},
      {"a dark photo",
       [](Beeld& b) {
         vlak(b, 0, 0, b.breedte, b.hoogte, 90);
         spikkels(b);
       },
       true, false, 1},
      {"dots of a halftone", halftoon, false, false},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    Beeld b{std::vector<std::uint8_t>(600 * 800 * 4, 255), 600, 800};
    g.teken(b);
    int aanroepen = 0;
    std::uint32_t breedste = 0;
    DocumentBouwer bouwer = nieuw_document("proef");
    herken_pagina_met(bouwer, b, 1, ScanInhoud::Brief, [&]() -> Resultaat<OcrMotor> {
      OcrMotor m;
      m.herken = [&](const Beeld& gezien) -> Resultaat<OcrUitslag> {
        ++aanroepen;
        breedste = std::max(breedste, gezien.breedte);
        return OcrUitslag{};
      };
      return m;
    });
    const Document d = document_klaar(std::move(bouwer));
    EXPECT_EQ(aanroepen > 0, g.gelezen);
    if (g.hoogstens > 0) EXPECT_LE(aanroepen, g.hoogstens);
    EXPECT_EQ(breedste == 2 * b.breedte, g.vergroot);
    // Read or not, the page is one without text, with its picture kept.
    EXPECT_EQ(d.tekst, tekst("OcrNiets") + "\r\n");
    EXPECT_EQ(d.paginas_zonder_tekst, std::vector<std::uint64_t>{1});
    ASSERT_EQ(d.beelden.size(), 1u);
    EXPECT_EQ(pak_uit(d.beelden[0]).pixels, b.pixels);
  }
}

TEST(BevatZonderHoofdletters, Namen) {
  struct Geval {
    const char *tekst, *naam;
    bool verwacht;
  };
  const Geval gevallen[] = {
      {"Retour: Belastingdienst, Postbus 1", "Belastingdienst", true},
      {"BELASTINGDIENST", "Belastingdienst", true},
      {"UWV Amsterdam", "UWV", true},
      {"uwv Amsterdam", "UWV", false},
      {"DUWVO", "UWV", false},
      {"Bank: ING.", "ING", true},
      {"RING", "ING", false},
      // Longer names match whole words only.
      {"Dit is essentieel voor u", "Essent", false},
      {"Essent Retail B.V.", "Essent", true},
      {"Ziggo's klantenservice", "Ziggo", true},
      {"Stichting Bartim\xC3\xA9us", "Bartim\xC3\xA9us", true},
      {"Zorg en Zekerheid", "Zorg en Zekerheid", true},
  };
  for (const auto& g : gevallen) EXPECT_EQ(bevat_zonder_hoofdletters(g.tekst, g.naam), g.verwacht) << g.tekst;
}
