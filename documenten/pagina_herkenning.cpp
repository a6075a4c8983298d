#include "documenten/pagina_herkenning.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <cmath>
#include <exception>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include "documenten/tekst_score.h"
#include "kern/achtergrondwerk.h"
#include "kern/logboek.h"
#include "kern/tekens.h"
#include "kern/teksten.h"
#include "kern/unicode.h"
#include "kern/utf8.h"

namespace {

constexpr std::uint64_t GOEDE_SCORE = 12;
// A pair of stands that the first look at the ink agrees with is enough
// when it reads a few plausible words along the width.
constexpr std::uint64_t GENOEG_BIJ_EERSTE_BLIK = 3;
// A reading of at least this score that reads like text throughout is
// upright without a look at the page upside down: read that way, print
// gives junk, never lines of plausible words.
constexpr std::uint64_t ZEKER_RECHTOP = 4 * GOEDE_SCORE;

std::size_t aantal_woorden(const std::vector<OcrRegel>& regels) {
  std::size_t n = 0;
  for (const auto& r : regels) n += tekens::woorden(r.tekst).size();
  return n;
}

// Whether lines of that score and number of words read like text throughout:
// a good score, earned by nearly every word.
bool leest_als_tekst(std::uint64_t score, std::uint64_t woorden) {
  return score >= GOEDE_SCORE && 10 * score >= 12 * woorden;
}

// The median line height: the sorted heights' element n / 2.
std::optional<float> mediaan_hoogte(const std::vector<OcrRegel>& regels) {
  if (regels.empty()) return std::nullopt;
  std::vector<float> h;
  h.reserve(regels.size());
  for (const auto& r : regels) h.push_back(std::isnan(r.hoogte) ? 0.0f : r.hoogte);
  std::sort(h.begin(), h.end());
  return h[h.size() / 2];
}

void schaal(std::vector<OcrRegel>& regels, float factor) {
  for (auto& r : regels) {
    r.y *= factor, r.hoogte *= factor, r.x *= factor, r.breedte *= factor;
    for (auto& w : r.woorden) w.x *= factor, w.breedte *= factor;
  }
}

bool is_ascii_cijfers(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}
bool is_ascii_hoofdletters(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

bool begint_met_hoofdletter(std::string_view woord) {
  if (woord.empty()) return false;
  std::size_t p = 0;
  char32_t c = utf8::volgende(woord, p);
  return (c >= 'A' && c <= 'Z') || unicode::is_hoofdletter(c);
}

bool is_postcoderegel(std::string_view tekst) {
  auto w = tekens::woorden(tekst);
  for (std::size_t i = 0; i < w.size(); ++i) {
    if (w[i].size() == 6 && is_ascii_cijfers(w[i].substr(0, 4)) && is_ascii_hoofdletters(w[i].substr(4))) return true;
    if (w[i].size() == 4 && is_ascii_cijfers(w[i]) && i + 1 < w.size() && w[i + 1].size() == 2 &&
        is_ascii_hoofdletters(w[i + 1]))
      return true;
  }
  return w.size() >= 2 && w[0].size() == 4 && is_ascii_cijfers(w[0]) && w[1].size() >= 3 &&
         begint_met_hoofdletter(w[1]);
}

std::string klein(std::string_view s) { return unicode::kleine_letters(s); }

// The text after its leading run of letters and any ":" and blanks after it.
std::string na_retourwoord(std::string_view tekst) {
  std::size_t pos = 0;
  while (pos < tekst.size()) {
    std::size_t p = pos;
    char32_t c = utf8::volgende(tekst, p);
    if (!((c < 0x80 && std::isalpha(static_cast<unsigned char>(c))) || unicode::is_alfabetisch(c))) break;
    pos = p;
  }
  while (pos < tekst.size() && (tekst[pos] == ':' || tekst[pos] == ' ')) ++pos;
  return std::string(tekst.substr(pos));
}

const char* const BEKENDE_AFZENDERS[] = {
    "Belastingdienst", "Toeslagen", "Gemeente", "Rijksoverheid", "UWV",     "SVB",         "DUO",
    "CJIB",            "CAK",       "RDW",      "Kadaster",      "Zilveren Kruis", "CZ",   "Menzis",
    "VGZ",             "Zorg en Zekerheid", "DSW", "ONVZ",       "Anderzorg", "zorgkantoor", "ING",
    "Rabobank",        "ABN AMRO",  "SNS",      "ASN",           "Triodos", "KPN",         "Ziggo",
    "Eneco",           "Vattenfall", "Essent",  "Waterschap",    "Visio",   "Bartim\xC3\xA9us"};

// Appends the envelope section when the page is an envelope; the lines are
// then laid out as on any page.
void envelop(DocumentBouwer& b, const std::vector<OcrRegel>& regels, const Beeld& beeld, ScanInhoud inhoud) {
  float w = static_cast<float>(beeld.breedte), h = static_cast<float>(beeld.hoogte);
  float verhouding = w / std::max(h, 1.0f);
  bool envelopvorm = verhouding >= 1.25f && verhouding <= 2.6f;
  std::size_t woorden_eind = aantal_woorden(regels);

  std::optional<std::size_t> k;
  for (std::size_t i = regels.size(); i-- > 0;)
    if (is_postcoderegel(regels[i].tekst)) {
      k = i;
      break;
    }
  bool gezegd = inhoud == ScanInhoud::Envelop;
  if (!gezegd && !(woorden_eind < 91 && envelopvorm && k)) return;

  std::vector<std::string> adresregels;
  std::optional<std::string> retourregel;
  if (k) {
    std::size_t bovenste = *k;
    while (bovenste > 0 && *k - bovenste < 4) {
      const OcrRegel& boven = regels[bovenste - 1];
      const OcrRegel& onder = regels[bovenste];
      float gat = onder.y - (boven.y + boven.hoogte);
      if (gat >= 1.6f * onder.hoogte || std::fabs(onder.x - boven.x) >= 0.15f * w ||
          klein(boven.tekst).starts_with("retour"))
        break;
      --bovenste;
    }
    for (std::size_t i = bovenste; i <= *k; ++i) adresregels.emplace_back(utf8::knip(regels[i].tekst));
    if (bovenste > 0 && klein(regels[bovenste - 1].tekst).starts_with("retour")) retourregel = regels[bovenste - 1].tekst;
    if (!gezegd) {
      bool aannemelijk = adresregels.size() > 1;
      for (const auto& a : adresregels) {
        std::string l = klein(a);
        if (l.find("postbus") != std::string::npos || l.find("antwoordnummer") != std::string::npos) aannemelijk = true;
        auto wd = tekens::woorden(a);
        for (std::size_t i = 1; i < wd.size(); ++i)
          if (!wd[i].empty() && wd[i][0] >= '0' && wd[i][0] <= '9') aannemelijk = true;
      }
      if (!aannemelijk) return;
    }
  }

  std::string alle;
  for (const auto& r : regels) {
    if (!alle.empty()) alle += ' ';
    alle += r.tekst;
  }
  auto is_adresregel = [&](std::string_view t) {
    return std::find(adresregels.begin(), adresregels.end(), t) != adresregels.end();
  };

  std::string afzender;
  for (const char* naam : BEKENDE_AFZENDERS) {
    if (!bevat_zonder_hoofdletters(alle, naam)) continue;
    if (std::any_of(adresregels.begin(), adresregels.end(),
                    [&](const std::string& a) { return bevat_zonder_hoofdletters(a, naam); }))
      continue;
    afzender = naam;
    for (const auto& r : regels)
      if (bevat_zonder_hoofdletters(r.tekst, naam)) {
        afzender = std::string(utf8::knip(r.tekst));
        break;
      }
    break;
  }
  if (afzender.empty() && retourregel) afzender = na_retourwoord(*retourregel);
  if (afzender.empty()) {
    for (const auto& r : regels) {
      std::string_view t = utf8::knip(r.tekst);
      if (r.y < 0.35f * h && r.x < 0.5f * w && !is_adresregel(t)) {
        afzender = std::string(t);
        break;
      }
    }
  }
  if (afzender.empty() && adresregels.empty()) return;

  voeg_kop_toe(b, tekst("EnvelopKop"));
  if (!afzender.empty()) voeg_alinea_toe(b, tekst_met("EnvelopVan", {afzender}));
  std::string adres;
  for (const auto& a : adresregels) {
    if (!adres.empty()) adres += ", ";
    adres += a;
  }
  if (!adres.empty()) voeg_alinea_toe(b, tekst_met("EnvelopAan", {adres}));
  if (!afzender.empty() && !adres.empty()) b.meldingen.push_back(tekst_met("EnvelopMeldingVanAan", {afzender, adres}));
  else if (!afzender.empty()) b.meldingen.push_back(tekst_met("EnvelopMeldingVan", {afzender}));
  else b.meldingen.push_back(tekst_met("EnvelopMeldingAan", {adres}));
  voeg_kop_toe(b, tekst("EnvelopAlleTekst"));
}

bool begint_met_kleine_letter(std::string_view t) {
  if (t.empty()) return false;
  std::size_t p = 0;
  char32_t c = utf8::volgende(t, p);
  return (c >= 'a' && c <= 'z') || unicode::is_kleine_letter(c);
}

void opmaak(DocumentBouwer& b, const std::vector<OcrRegel>& regels, std::uint64_t pagina) {
  if (regels.empty()) {
    b.paginas_zonder_tekst.push_back(pagina);
    voeg_alinea_toe(b, tekst("OcrNiets"));
    return;
  }
  float m = std::max(*mediaan_hoogte(regels), 1.0f);
  std::string alinea;
  auto spoel = [&] {
    voeg_alinea_toe(b, alinea);
    alinea.clear();
  };
  for (std::size_t i = 0; i < regels.size(); ++i) {
    const OcrRegel& r = regels[i];
    std::string t(utf8::knip(r.tekst));
    bool kop = r.hoogte >= 1.35f * m && tekens::woorden(t).size() < 13;
    const OcrRegel* vorige = i > 0 ? &regels[i - 1] : nullptr;
    if (!vorige || r.y - (vorige->y + vorige->hoogte) > 0.9f * m) {
      spoel();
      if (kop) voeg_kop_toe(b, t);
      else alinea = t;
    } else if (kop) {
      spoel();
      voeg_kop_toe(b, t);
    } else if (r.y < vorige->y) {
      spoel();
      alinea = t;
    } else if (alinea.empty()) {
      alinea = t;
    } else if (alinea.back() == '-' && !t.empty() && begint_met_kleine_letter(t)) {
      alinea.pop_back();
      alinea += t;
    } else {
      alinea += "\r\n";
      alinea += t;
    }
  }
  spoel();
}

// Work of a page done beside the caller's, on a thread of its own: its
// value, or the text of the failure that ended it, comes back to the caller,
// which waits for it. When no thread can be had, the work is done when its
// value is asked for. The thread is joined before the task goes.
template <class T>
class Bijtaak {
 public:
  explicit Bijtaak(std::function<T()> werk) : werk_(std::move(werk)) {
    try {
      draad_ = std::thread([this] {
        werkdraad_begint();
        uitkomst_ = voer_uit();
      });
    } catch (const std::system_error&) {
    }
  }
  Bijtaak(const Bijtaak&) = delete;
  Bijtaak& operator=(const Bijtaak&) = delete;
  ~Bijtaak() {
    if (draad_.joinable()) draad_.join();
  }
  // Once only.
  Resultaat<T> neem() {
    if (draad_.joinable()) draad_.join();
    if (!uitkomst_) uitkomst_ = voer_uit();
    return std::move(*uitkomst_);
  }

 private:
  Resultaat<T> voer_uit() {
    try {
      return werk_();
    } catch (...) {
      return Fout(uitzonderingstekst(std::current_exception()));
    }
  }

  std::function<T()> werk_;
  std::optional<Resultaat<T>> uitkomst_;
  std::thread draad_;
};

// The value of a side task; when it failed, that is logged and the work is
// done again on this thread, with the same outcome as had it never been
// done beside.
template <class T, class F>
T waarde_van(Bijtaak<T>& taak, F werk) {
  auto uitkomst = taak.neem();
  if (uitkomst) return std::move(*uitkomst);
  logboek_regel("Tekstherkenning: werk naast de lezing mislukt (" + uitkomst.error() + "); het wordt opnieuw gedaan");
  return werk();
}

// What a page keeps of its picture: the codes on it and the picture packed.
struct Bewaard {
  std::vector<GelezenCode> codes;
  Paginabeeld beeld;
};

Bewaard bewaar_werk(const Paginastappen& stappen, const Beeld& beeld, std::uint64_t pagina) {
  return {stappen.codes(beeld, pagina), stappen.pak_in(beeld)};
}

// The same, its codes read beside the packing.
Bewaard bewaar_werk_samen(const Paginastappen& stappen, const Beeld& beeld, std::uint64_t pagina) {
  auto lees = [&] { return stappen.codes(beeld, pagina); };
  Bijtaak<std::vector<GelezenCode>> codes(lees);
  Paginabeeld ingepakt = stappen.pak_in(beeld);
  return {waarde_van(codes, lees), std::move(ingepakt)};
}

// The page's codes, its picture and the lines read on it.
void bewaar_pagina(DocumentBouwer& b, Bewaard bewaard, std::uint64_t pagina, std::vector<OcrRegel> regels) {
  voeg_codes_toe(b, std::move(bewaard.codes), pagina);
  voeg_paginabeeld_toe(b, std::move(bewaard.beeld), pagina, std::move(regels));
}

void mislukt(DocumentBouwer& b, Bewaard bewaard, std::uint64_t pagina, const std::string& fout) {
  logboek_regel("Tekstherkenning: " + fout);
  if (b.herkenning_fout.empty()) b.herkenning_fout = fout;
  b.paginas_zonder_tekst.push_back(pagina);
  voeg_alinea_toe(b, fout);
  bewaar_pagina(b, std::move(bewaard), pagina, {});
}

bool zelfde_beeld(const Beeld& a, const Beeld& b) {
  return a.breedte == b.breedte && a.hoogte == b.hoogte && a.pixels == b.pixels;
}

std::string zonder_decimalen(double waarde) {
  return std::to_string(static_cast<long long>(std::nearbyint(waarde)));
}

}  // namespace

bool is_standmelding(std::string_view melding) {
  const std::string sjabloon = tekst("StandMelding");
  const std::string_view begin = std::string_view(sjabloon).substr(0, sjabloon.find("{0}"));
  return !begin.empty() && melding.starts_with(begin);
}

bool bevat_zonder_hoofdletters(std::string_view tekst, std::string_view naam) {
  // Whole words only: the text around a match may hold no letter or digit.
  auto woordgrens = [](std::string_view s, std::size_t begin, std::size_t eind) {
    if (begin > 0) {
      std::size_t p = begin;
      while (p > 0 && (static_cast<unsigned char>(s[p - 1]) & 0xC0) == 0x80) --p;
      std::size_t q = p > 0 ? p - 1 : 0;
      while (q > 0 && (static_cast<unsigned char>(s[q]) & 0xC0) == 0x80) --q;
      std::size_t r = q;
      if (unicode::is_alfanumeriek(utf8::volgende(s, r))) return false;
    }
    if (eind < s.size()) {
      std::size_t r = eind;
      if (unicode::is_alfanumeriek(utf8::volgende(s, r))) return false;
    }
    return true;
  };
  if (naam.empty()) return false;
  if (naam.size() > 4) {
    std::string t = unicode::kleine_letters(tekst), n = unicode::kleine_letters(naam);
    for (std::size_t p = t.find(n); p != std::string::npos; p = t.find(n, p + 1))
      if (woordgrens(t, p, p + n.size())) return true;
    return false;
  }
  // A word: a maximal run of letters and digits.
  std::size_t pos = 0, begin = 0;
  bool in_woord = false;
  while (pos <= tekst.size()) {
    std::size_t hier = pos;
    bool teken = false;
    if (pos < tekst.size()) teken = unicode::is_alfanumeriek(utf8::volgende(tekst, pos));
    else ++pos;
    if (teken && !in_woord) in_woord = true, begin = hier;
    if (!teken && in_woord) {
      if (tekst.substr(begin, hier - begin) == naam) return true;
      in_woord = false;
    }
  }
  return false;
}

namespace {

BesteLezing als_lezing(OcrUitslag uitslag, Beeld gedraaid, std::uint32_t stand) {
  const std::uint64_t score = tekst_score(uitslag.regels);
  return BesteLezing{std::move(uitslag.regels), std::move(gedraaid), uitslag.hoek, stand, score, 0,
                     uitslag.stippelrijen};
}

}  // namespace

Resultaat<BesteLezing> herken_in_stand(const Beeld& beeld, OcrMotor& motor, std::uint32_t stand,
                                       const OcrPaginatijd& tijd) {
  Beeld gedraaid = draai_beeld(beeld, static_cast<int>(stand));
  auto uitslag = herken_tekst(motor, gedraaid, tijd);
  if (!uitslag) return Fout(uitslag.error());
  return als_lezing(std::move(*uitslag), std::move(gedraaid), stand);
}

namespace {

// The stand read first: the one the first look names, else that of the
// pair of stands its lines' way names (upright for the lines across).
std::uint32_t eerste_stand(const EersteBlik& blik) {
  return blik.stand.value_or(blik.richting == Regelrichting::Staand ? 1 : 0);
}

// The first reading's picture, made ready while the engine starts: the page
// turned to the stand read first (upright: the page itself, not a copy), its
// leader dots painted out.
struct EersteLezing {
  std::uint32_t stand = 0;
  bool zelf = false;  // the page itself is read first
  Beeld gedraaid;     // else its turned copy
  Leesbeeld klaar;

  const Beeld& beeld(const Beeld& invoer) const { return zelf ? invoer : gedraaid; }
};

EersteLezing maak_eerste_lezing(const Beeld& invoer, const EersteBlik& blik) {
  EersteLezing e;
  e.stand = eerste_stand(blik);
  e.zelf = e.stand == 0 && is_geldig_beeld(invoer);
  if (!e.zelf) e.gedraaid = draai_beeld(invoer, static_cast<int>(e.stand));
  e.klaar = maak_leesbeeld(e.beeld(invoer));
  return e;
}

// The reading of the page the right way up; its first reading on the
// picture made ready for it, when given (whose copy without leader dots is
// dropped once read, as a reading's own would be).
Resultaat<BesteLezing> lees_rechtop(const Beeld& invoer, OcrMotor& motor, const EersteBlik& blik,
                                    const OcrPaginatijd& tijd, EersteLezing* voorbereid) {
  // Which way up. Only lines that run along the picture's width count for a
  // stand: an engine may read a page on its side as vertical text, with the
  // right words. The first look at the ink says which pair of stands to read
  // first, and often which of the two is up: that one alone when it reads
  // well; the other pair only when the first pair reads poorly.
  const bool staand = blik.richting == Regelrichting::Staand;
  const std::uint32_t eerst = eerste_stand(blik);
  const std::array<std::uint32_t, 4> volgorde = {eerst, (eerst + 2) % 4, (eerst + 1) % 2, (eerst + 1) % 2 + 2};
  std::vector<BesteLezing> lezingen;
  std::vector<std::uint64_t> bewijs;
  for (std::size_t i = 0; i < volgorde.size(); ++i) {
    // The stand the ink names is enough when it reads well, and any stand
    // that reads like text throughout. Nothing read in a picture whose ink
    // runs in no lines (a photo): upside down it holds no text either.
    if (i == 1) {
      if (blik.stand == volgorde[0] && bewijs[0] >= GOEDE_SCORE) break;
      if (bewijs[0] >= ZEKER_RECHTOP && leest_als_tekst(bewijs[0], aantal_woorden(lezingen[0].regels))) break;
      if (blik.richting == Regelrichting::Onbekend && lezingen[0].regels.empty()) break;
    }
    if (i == 2) {
      const std::uint64_t hoogste = std::max(bewijs[0], bewijs[1]);
      const bool eens = blik.richting == (eerst % 2 == 0 ? Regelrichting::Liggend : Regelrichting::Staand);
      if (hoogste >= GOEDE_SCORE || (eens && hoogste >= GENOEG_BIJ_EERSTE_BLIK)) break;
    }
    auto lezing = [&]() -> Resultaat<BesteLezing> {
      if (i > 0 || !voorbereid || voorbereid->stand != volgorde[0]) return herken_in_stand(invoer, motor, volgorde[i], tijd);
      const Beeld& gedraaid = voorbereid->beeld(invoer);
      auto uitslag = herken_tekst(motor, gedraaid, std::exchange(voorbereid->klaar, {}), tijd);
      if (!uitslag) return Fout(uitslag.error());
      return als_lezing(std::move(*uitslag), gedraaid, voorbereid->stand);
    }();
    if (!lezing && !lezingen.empty() && tijd.op()) {
      lezingen[0].afgekapt = true;  // the readings so far choose
      break;
    }
    if (!lezing) return Fout(lezing.error());
    bewijs.push_back(liggende_score(lezing->regels));
    lezingen.push_back(std::move(*lezing));
  }
  const bool afgekapt = lezingen[0].afgekapt;
  // A reading wins over another only when it reads clearly better; else,
  // when something was read, the ink decides; else the page stays as it
  // lies (upright for the pair 0 and 2): a picture without print is not
  // turned on what its shapes look like.
  // Against the stand the ink names, a reading must read well and far
  // better: an engine reads a sparse page upside down as short words that
  // look as plausible as its real labels.
  auto duidelijk_beter = [&](std::size_t a, std::size_t b) {
    if (blik.stand == lezingen[b].stand) return bewijs[a] >= GOEDE_SCORE && bewijs[a] > 2 * bewijs[b] + 2;
    return bewijs[a] > bewijs[b] + bewijs[b] / 4 + 1;
  };
  // Where no reading scores, the stand the ink names still decides once a
  // reading holds a line along the width: on a worn sparse form the box
  // glyphs read as "L]" and "CJ" cost as much as its few labels bring. The
  // way its letters lean decides so too, between the two stands it leans
  // to one of.
  const bool inkt_beslist = (blik.stand || blik.neiging) && std::any_of(lezingen.begin(), lezingen.end(), [](const BesteLezing& l) {
    return std::any_of(l.regels.begin(), l.regels.end(), is_liggende_regel);
  });
  auto winnaar = [&](std::size_t a, std::size_t b, bool voorkeur_b) {
    if (duidelijk_beter(a, b)) return a;
    if (duidelijk_beter(b, a)) return b;
    if (bewijs[a] + bewijs[b] > 0 || inkt_beslist) {
      if (blik.stand == lezingen[a].stand) return a;
      if (blik.stand == lezingen[b].stand) return b;
      // Two readings of which neither reads clearly better: where the
      // letters lean.
      if (blik.neiging == lezingen[a].stand) return a;
      if (blik.neiging == lezingen[b].stand) return b;
    }
    return voorkeur_b ? b : a;
  };
  auto paar = [&](std::size_t i) {
    const std::size_t a = i, b = i + 1;  // read one after the other
    const bool rechtop_is_b = lezingen[b].stand == 0;
    return winnaar(a, b, rechtop_is_b || (lezingen[a].stand != 0 && bewijs[b] > bewijs[a]));
  };
  auto gekozen = [&]() -> BesteLezing& {
    if (!inkt_beslist && std::all_of(bewijs.begin(), bewijs.end(), [](std::uint64_t b) { return b == 0; })) {
      for (BesteLezing& l : lezingen)
        if (l.stand == 0) return l;
    }
    std::size_t i = lezingen.size() == 1 ? 0 : paar(0);
    if (lezingen.size() >= 3) {
      // Of the other pair, what was read of it.
      const std::size_t ander = lezingen.size() == 4 ? paar(2) : 2;
      // Between the pairs the first look's way of the lines decides when
      // neither reads clearly better; without it, the lines across stay.
      const bool eerste_paar_liggend = lezingen[0].stand % 2 == 0;
      i = winnaar(i, ander, eerste_paar_liggend ? staand : !staand);
    }
    return lezingen[i];
  };
  BesteLezing uit = std::move(gekozen());
  uit.afgekapt = afgekapt;
  return uit;
}

// Whether the engine reads more of the page enlarged: only while the page
// is smaller than what it reads, else it reduces the enlarged page back to
// no more than it was; and never past 5000 pixels a side.
bool vergroten_helpt(const Beeld& beeld, const OcrMotor& motor) {
  const std::uint32_t langste = std::max(beeld.breedte, beeld.hoogte);
  return langste <= 5000 && (motor.maatgrens == 0 || langste < motor.maatgrens);
}

// Whether the page is read enlarged as well: small print, lines read lower
// than 24 pixels, or, when nothing was read, ink in lines of marks of the
// size of the letters of such lines (about half a line high). A page of
// large letters, of rules and shapes only or of a photo's specks is not
// enlarged: that would only cost four times the page for every pass.
bool klein_schrift(const BesteLezing& lezing, ScanInhoud inhoud, const EersteBlik& blik) {
  if (inhoud == ScanInhoud::Klein) return true;
  if (auto mediaan = mediaan_hoogte(lezing.regels)) return *mediaan < 24.0f;
  if (blik.richting == Regelrichting::Onbekend) return false;
  const std::size_t teken_hoogte = bekijk_inktvlekken(lezing.beeld, true).teken_hoogte;
  return teken_hoogte > 0 && teken_hoogte < 14;
}

// lees_pagina after the first look, on the picture lezen: the page itself,
// or a copy of it made for recognition; its first reading on the picture
// made ready for it, when given.
Resultaat<BesteLezing> lees_pagina_na(const Beeld& invoer, const Beeld& lezen, ScanInhoud inhoud, OcrMotor& motor,
                                      const EersteBlik& blik, EersteLezing* voorbereid) {
  const OcrPaginatijd tijd(motor);
  auto rechtop = lees_rechtop(lezen, motor, blik, tijd, voorbereid);
  if (!rechtop) return rechtop;
  BesteLezing lezing = std::move(*rechtop);
  if (lezing.afgekapt) {
    lezing.hoek = 0;
    return lezing;
  }
  // A later reading that the page's time cuts short leaves the page as read
  // so far; any other failure is the page's.
  auto gestopt = [&](const std::string& fout) -> Resultaat<BesteLezing> {
    if (!tijd.op()) return Fout(fout);
    lezing.afgekapt = true;
    lezing.hoek = 0;
    return lezing;
  };

  // A second, enhanced look. Each pass's picture is made just before it is
  // read and dropped after it: an enlarged page is four times the page.
  {
    const bool groot = klein_schrift(lezing, inhoud, blik) && vergroten_helpt(lezing.beeld, motor);
    const std::uint64_t woorden = aantal_woorden(lezing.regels);
    // The copies of a picture without leader dots have none either.
    const Stippels stippels = lezing.stippelrijen ? Stippels::Zoeken : Stippels::Overslaan;
    auto gang = [&](const Beeld& beeld, float factor) -> Resultaat<void> {
      auto uitslag = herken_tekst(motor, beeld, tijd, stippels);
      if (!uitslag) return Fout(uitslag.error());
      std::uint64_t s = tekst_score(uitslag->regels);
      if (s > lezing.score + lezing.score / 10 + 1) {
        schaal(uitslag->regels, factor);
        lezing.regels = std::move(uitslag->regels);
        lezing.score = s;
      }
      return {};
    };
    // A grey copy when the page reads poorly; not of a photo of which
    // nothing was read: a picture darker than paper whose ink runs in no
    // lines (the stretch, which whitens the lighter part, helps faint print
    // on paper).
    const bool foto = lezing.regels.empty() && blik.richting == Regelrichting::Onbekend && papiergrijs(invoer) < 128;
    const bool grijs_lezen = !leest_als_tekst(lezing.score, woorden) && !foto;
    if (groot)
      if (auto r = gang(vergroot_beeld(lezing.beeld), 0.5f); !r) return gestopt(r.error());
    if (grijs_lezen) {
      const Beeld grijs = grijs_beeld(lezing.beeld);
      if (auto r = gang(grijs, 1.0f); !r) return gestopt(r.error());
      if (groot)
        if (auto r = gang(vergroot_beeld(grijs), 0.5f); !r) return gestopt(r.error());
    }
  }

  // Straightening: the engine gives the text's turn clockwise, so the page
  // is turned back as much anticlockwise, and kept so when it reads no worse.
  if (std::fabs(lezing.hoek) >= 1.5 && std::fabs(lezing.hoek) <= 45.0) {
    Beeld recht = draai_over_hoek(lezing.beeld, -lezing.hoek);
    auto uitslag = herken_tekst(motor, recht, tijd);
    if (!uitslag) return gestopt(uitslag.error());
    if (tekst_score(uitslag->regels) >= tekst_score(lezing.regels)) {
      lezing.regels = std::move(uitslag->regels);
      lezing.beeld = std::move(recht);
      lezing.rechtgezet = -lezing.hoek;
    }
  } else {
    lezing.hoek = 0;
  }
  return lezing;
}

// The copy of a grainy photo read in its place (blik.korrel). Once its grain
// is gone, its letters reaching up or down may show the stand the photo's
// own look could not: taken when the two agree on the way of the lines, as
// a lean only, for the few letters of a blurred copy can mislead.
template <class Kijk>
Beeld korrelvrij_met_stand(const Beeld& invoer, EersteBlik& blik, const Kijk& kijk) {
  Beeld glad = korrelvrij_beeld(invoer);
  if (!blik.stand) {
    const EersteBlik zonder_korrel = kijk(glad);
    if (zonder_korrel.richting == blik.richting) {
      if (zonder_korrel.stand) blik.neiging = zonder_korrel.stand;
      else if (zonder_korrel.neiging) blik.neiging = zonder_korrel.neiging;
    }
  }
  return glad;
}

// The page read, from its copy glad when the first look found grain: the
// engine makes black and white of the page before it reads, and of the grain
// under a lamp's uneven light it makes specks and black patches. The page
// kept is the photo itself, turned and straightened as its copy was.
Resultaat<BesteLezing> lees_pagina_van(const Beeld& invoer, const Beeld* glad, ScanInhoud inhoud, OcrMotor& motor,
                                       const EersteBlik& blik, EersteLezing* voorbereid) {
  auto lezing = lees_pagina_na(invoer, glad ? *glad : invoer, inhoud, motor, blik, voorbereid);
  if (lezing && glad) {
    lezing->beeld = draai_beeld(invoer, static_cast<int>(lezing->stand));
    if (lezing->rechtgezet != 0) lezing->beeld = draai_over_hoek(lezing->beeld, lezing->rechtgezet);
  }
  return lezing;
}

}  // namespace

Resultaat<BesteLezing> lees_pagina(const Beeld& invoer, ScanInhoud inhoud, OcrMotor& motor) {
  EersteBlik blik = eerste_blik(invoer);
  const auto kijk = [](const Beeld& b) { return eerste_blik(b); };
  const Beeld glad = blik.korrel ? korrelvrij_met_stand(invoer, blik, kijk) : Beeld{};
  return lees_pagina_van(invoer, blik.korrel ? &glad : nullptr, inhoud, motor, blik, nullptr);
}

void herken_pagina_met(DocumentBouwer& b, const Beeld& invoer, std::uint64_t pagina, ScanInhoud inhoud,
                       const Paginastappen& stappen) {
  // What needs no engine is done beside its start. A page of rules, frames
  // and shapes alone (a header rule on an empty page, a drawn logo without
  // a word), or whose marks of a letter's size are the dots of a halftone,
  // has nothing to read: it is settled as a page without text, as when the
  // engine reads nothing of it, and its codes and picture are made at once.
  // Any other page gets its first look and its first reading's picture.
  struct Vooraf {
    EersteBlik blik;
    std::optional<EersteLezing> eerste;  // none: nothing to read
    std::optional<Bewaard> bewaard;      // of the page as it lies, when nothing to read
    Beeld glad;                          // the copy read when the first look found grain
  };
  const auto kijk = [&]() -> Vooraf {
    Vooraf v;
    if (const Inktvlekken vlekken = stappen.inktvlekken(invoer); !vlekken.tekenachtig || vlekken.rooster) {
      v.bewaard = bewaar_werk(stappen, invoer, pagina);
      return v;
    }
    v.blik = stappen.eerste_blik(invoer);
    if (v.blik.korrel) v.glad = korrelvrij_met_stand(invoer, v.blik, stappen.eerste_blik);
    v.eerste = maak_eerste_lezing(v.blik.korrel ? v.glad : invoer, v.blik);
    return v;
  };
  Bijtaak<Vooraf> vooraf_taak(kijk);
  auto motor = stappen.maak();
  Vooraf vooraf = waarde_van(vooraf_taak, kijk);
  auto bewaard_zoals_het_ligt = [&] {
    return vooraf.bewaard ? std::move(*vooraf.bewaard) : bewaar_werk_samen(stappen, invoer, pagina);
  };
  // (Only once the engine is there: without one, every page says why.)
  if (!motor) return mislukt(b, bewaard_zoals_het_ligt(), pagina, motor.error());
  if (!vooraf.eerste) {
    opmaak(b, {}, pagina);
    return bewaar_pagina(b, bewaard_zoals_het_ligt(), pagina, {});
  }
  // The codes and packed picture of the page as it is read first, beside
  // the readings: what the page keeps when that picture is the one kept (of
  // a grainy photo, the photo as it lies).
  const Beeld& eerst_gelezen = vooraf.blik.korrel ? invoer : vooraf.eerste->beeld(invoer);
  const auto vooruit_werk = [&] { return bewaar_werk(stappen, eerst_gelezen, pagina); };
  Bijtaak<Bewaard> vooruit(vooruit_werk);
  auto bewaard_van = [&](const Beeld& beeld) {
    if (zelfde_beeld(beeld, eerst_gelezen)) return waarde_van(vooruit, vooruit_werk);
    return bewaar_werk_samen(stappen, beeld, pagina);
  };
  auto gelezen =
      lees_pagina_van(invoer, vooraf.blik.korrel ? &vooraf.glad : nullptr, inhoud, *motor, vooraf.blik, &*vooraf.eerste);
  if (!gelezen) return mislukt(b, bewaard_van(invoer), pagina, gelezen.error());
  BesteLezing& lezing = *gelezen;
  *motor = OcrMotor{};  // the engine is released here
  if (lezing.afgekapt) {
    std::string regel = "Tekstherkenning: pagina ";
    regel += std::to_string(pagina) + " afgekapt na " + std::to_string(OCR_WACHTGRENS_MS / 1000) +
             " seconden; de tekst van de lezingen ervoor blijft";
    logboek_regel(regel);
  }

  // What was corrected.
  std::vector<std::string> delen;
  if (lezing.stand == 1 || lezing.stand == 3) delen.push_back(tekst("StandOpKant"));
  if (lezing.stand == 2) delen.push_back(tekst("StandOpKop"));
  if (std::fabs(lezing.hoek) >= 1.5) delen.push_back(tekst_met("StandScheef", {zonder_decimalen(std::fabs(lezing.hoek))}));
  if (!delen.empty()) {
    std::string samen = delen[0];
    for (std::size_t i = 1; i < delen.size(); ++i) samen += " " + tekst("StandEn") + " " + delen[i];
    std::string melding = tekst_met("StandMelding", {std::to_string(pagina), samen});
    voeg_alinea_toe(b, melding);
    b.meldingen.push_back(melding);
  }

  if (!lezing.regels.empty()) envelop(b, lezing.regels, lezing.beeld, inhoud);
  opmaak(b, lezing.regels, pagina);

  bewaar_pagina(b, bewaard_van(lezing.beeld), pagina, std::move(lezing.regels));
}

void herken_pagina_met(DocumentBouwer& b, const Beeld& beeld, std::uint64_t pagina, ScanInhoud inhoud,
                       const OcrMotorMaker& maak) {
  herken_pagina_met(b, beeld, pagina, inhoud, Paginastappen{.maak = maak});
}

void herken_paginatekst(DocumentBouwer& b, const Beeld& beeld, std::uint64_t pagina, ScanInhoud inhoud) {
  herken_pagina_met(b, beeld, pagina, inhoud, Paginastappen{});
}

namespace {
std::atomic<PaginaHerkenner> vervanger{nullptr};
}

void zet_paginaherkenner(PaginaHerkenner h) { vervanger.store(h); }

void herken_pagina(DocumentBouwer& bouwer, const Beeld& beeld, std::uint64_t pagina, ScanInhoud inhoud) {
  PaginaHerkenner h = vervanger.load();
  (h ? h : &herken_paginatekst)(bouwer, beeld, pagina, inhoud);
  geef_werkgeheugen_terug();
}
