/*
 * Works out what the fill-in window shows and stores as plain functions over the fields and the
 * question order, without calling the window system. A question is named by its field index, not
 * by its place in the order, so the counter and the overview first look that index up in the list
 * of questions. Prefilling sets answers and their flags before the window opens. After that, an
 * answer read from a control comes back through neem_antwoord_over, which decides whether it is a
 * change. Nothing here keeps state between calls.
 */
#include "invullen/invulvenster.h"

#include <algorithm>
#include <utility>

#include "invullen/handtekening.h"
#include "kern/bestand.h"
#include "kern/teksten.h"
#include "kern/utf8.h"

// Relies on the ascending order of vragen: the first index above huidige is then also the nearest.
// huidige need not be in the list itself: with questions 1, 4 and 7, both 4 and 5 lead to 7.
std::optional<std::size_t> volgende_in_volgorde(const std::vector<std::size_t>& vragen, std::size_t huidige) {
  for (std::size_t v : vragen)
    if (v > huidige) return v;
  return std::nullopt;
}

// Walks from the back, so the first index below huidige is the nearest one before it; with
// questions 1, 4 and 7, field 7 leads to 4 and field 1 to none.
std::optional<std::size_t> vorige_in_volgorde(const std::vector<std::size_t>& vragen, std::size_t huidige) {
  for (auto it = vragen.rbegin(); it != vragen.rend(); ++it)
    if (*it < huidige) return *it;
  return std::nullopt;
}

namespace {

// An index past the fields counts as page 0, so the page navigation never reads outside the list.
std::uint32_t pagina_van(const std::vector<Veld>& velden, std::size_t i) {
  return i < velden.size() ? velden[i].pagina : 0;
}

}  // namespace

std::optional<std::size_t> eerste_op_latere_pagina(const std::vector<Veld>& velden,
                                                   const std::vector<std::size_t>& vragen, std::size_t huidige) {
  const std::uint32_t p = pagina_van(velden, huidige);
  for (std::size_t v : vragen)
    if (pagina_van(velden, v) > p) return v;
  return std::nullopt;
}

// Example with fields 0 to 3 on pages 0, 0, 2, 2, all asked. From field 3 the first question of
// page 2 is field 2, which lies before it, so 2 is the target. From field 2 that test fails; the
// walk back meets field 1 on page 0, and the first question there, field 0, is returned. Page 1
// has no questions and is passed over.
std::optional<std::size_t> doel_vorige_pagina(const std::vector<Veld>& velden, const std::vector<std::size_t>& vragen,
                                              std::size_t huidige) {
  const std::uint32_t p = pagina_van(velden, huidige);
  auto eerste_op = [&](std::uint32_t pagina) -> std::optional<std::size_t> {
    for (std::size_t v : vragen)
      if (pagina_van(velden, v) == pagina) return v;
    return std::nullopt;
  };
  if (auto q = eerste_op(p); q && *q < huidige) return q;
  for (auto it = vragen.rbegin(); it != vragen.rend(); ++it)
    if (pagina_van(velden, *it) < p) return eerste_op(pagina_van(velden, *it));
  return std::nullopt;
}

std::vector<std::string> overzicht_regels(const std::vector<Veld>& velden, const std::vector<std::size_t>& vragen) {
  std::vector<std::string> regels;
  for (std::size_t k = 0; k < vragen.size(); ++k) {
    if (vragen[k] >= velden.size()) continue;
    const Veld& f = velden[vragen[k]];
    std::string antwoord;
    switch (f.soort) {
      case VeldSoort::Tekst:
        antwoord = f.waarde;
        // Each break character becomes a space, so that an answer of several lines stays one row
        // in the overview; a CR LF pair leaves two spaces.
        std::replace(antwoord.begin(), antwoord.end(), '\r', ' ');
        std::replace(antwoord.begin(), antwoord.end(), '\n', ' ');
        if (antwoord.empty()) antwoord = tekst("Leeg");
        break;
      case VeldSoort::Vinkje: antwoord = tekst(f.waarde.empty() ? "NietAangevinkt" : "Aangevinkt"); break;
      case VeldSoort::Rondje:
      case VeldSoort::Lijst: {
        auto n = antwoord_index(f.waarde);
        // The index is checked against the options before it is used, because a stored answer may
        // lie beyond them.
        antwoord = n && *n < f.opties.size() ? f.opties[*n] : tekst("Leeg");
        break;
      }
    }
    // A question that ends in its own mark ("Hoe wilt u betalen?", "Naam:")
    // is followed by the answer without a colon of ours.
    const bool eigen_teken =
        !f.vraagtekst.empty() && std::string_view(".:?!").find(f.vraagtekst.back()) != std::string_view::npos;
    regels.push_back(std::to_string(k + 1) + ". " + f.vraagtekst + (eigen_teken ? " " : ": ") + antwoord);
  }
  return regels;
}

// Turns a field index into a row of the overview, which is its place in vragen: with questions 1,
// 4 and 7, field 4 is row 1.
std::size_t overzicht_voorkeuze(const std::vector<std::size_t>& vragen, std::size_t huidige) {
  auto it = std::find(vragen.begin(), vragen.end(), huidige);
  return it == vragen.end() ? 0 : static_cast<std::size_t>(it - vragen.begin());
}

// The heading, counter, label and answer are placed from the top down and the buttons from the
// bottom up; the answer control and the hint share what is left between them.
Invulindeling invul_indeling(int breedte, int hoogte, int dpi, bool met_label, int antwoordhoogte) {
  auto s = [dpi](int v) { return schaal(v, dpi); };
  const int m = s(20);
  const int w = std::max(0, breedte - 2 * m);
  Invulindeling d;
  d.kop = {m, m, w, s(34)};
  d.positie = {m, m + s(40), w, s(26)};
  const int y0 = m + s(84);
  if (met_label) d.vraaglabel = {m, y0, w, s(56)};
  // Without a label the answer control moves up into the label's place.
  const int y1 = met_label ? y0 + s(60) : y0;
  // The buttons in as many rows as the width needs, the last row at the
  // bottom.
  const int kb = s(160), kh = s(44), tussen = s(10);
  // A row of n buttons has only n - 1 gaps, hence one gap added to the width before dividing. At
  // 96 dpi a width of 860 gives 870 / 170 = 5 buttons in a row, and 560 gives 570 / 170 = 3. The
  // lower bound of 1 keeps the divisions below valid in a very narrow window.
  const int per_rij = std::clamp((w + tussen) / (kb + tussen), 1, static_cast<int>(d.knoppen.size()));
  // Rounds up: five buttons at three in a row give (5 + 2) / 3 = 2 rows.
  const int rijen = (static_cast<int>(d.knoppen.size()) + per_rij - 1) / per_rij;
  const int knoppen_y = hoogte - m - rijen * kh - (rijen - 1) * tussen;
  for (int i = 0; i < static_cast<int>(d.knoppen.size()); ++i)
    d.knoppen[i] = {m + (i % per_rij) * (kb + tussen), knoppen_y + (i / per_rij) * (kh + tussen), std::min(kb, w), kh};
  // The answer gives up height before the hint is pushed onto the buttons.
  const int ruimte = knoppen_y - tussen - s(48) - s(10) - y1;
  // With a label, one row of buttons and a height of 400 at 96 dpi, the buttons start at 336 and
  // the answer at 164. That leaves 336 - 10 - 48 - 10 - 164 = 104, so an answer of 180 shrinks to
  // 104 and the hint ends 10 above the buttons. The second term is a floor of 24, which holds even
  // when the room is smaller or negative.
  const int h = std::max(std::min(s(antwoordhoogte), ruimte), std::min(s(antwoordhoogte), s(24)));
  d.invoer = {m, y1, w, h};
  d.hint = {m, y1 + h + s(10), w, s(48)};
  return d;
}

int antwoordhoogte(const std::vector<Veld>& velden, std::size_t huidige) {
  if (huidige >= velden.size()) return 38;
  const Veld& v = velden[huidige];
  if ((v.soort == VeldSoort::Tekst && v.meerregelig) || v.soort == VeldSoort::Rondje || v.soort == VeldSoort::Lijst)
    return 180;
  if (v.soort == VeldSoort::Vinkje) return 56;
  return 38;
}

std::string vraag_label(const Veld& veld) {
  return veld.verplicht ? tekst_met("VraagVerplicht", {veld.vraagtekst}) : veld.vraagtekst;
}

// The position counts from 1 and is 0 for a field that is not asked. The page total comes from the
// highest page that holds any field, asked or not, so it is not the page count of the document.
std::string teller_tekst(const std::vector<Veld>& velden, const std::vector<std::size_t>& vragen, std::size_t veld) {
  auto it = std::find(vragen.begin(), vragen.end(), veld);
  std::size_t positie = it == vragen.end() ? 0 : static_cast<std::size_t>(it - vragen.begin()) + 1;
  std::uint32_t hoogste = 0;
  for (const Veld& v : velden) hoogste = std::max(hoogste, v.pagina);
  // Pages are stored from 0 and shown from 1; the wider type keeps the largest 32-bit page number
  // from wrapping to 0 when 1 is added.
  std::uint64_t pagina = veld < velden.size() ? velden[veld].pagina : 0;
  return tekst_met("VraagVanPagina", {std::to_string(positie), std::to_string(vragen.size()),
                                      std::to_string(pagina + 1), std::to_string(std::uint64_t{hoogste} + 1)});
}

// The order of the tests matters. vul_vooraf_in also flags a signature it placed as automatic, so
// the signature tests come before the general one; otherwise such a question would get the hint
// about My details.
std::string_view hint_sleutel(const Veld& veld, bool automatisch, bool handtekening_bestaat) {
  if (veld.handtekening && is_handtekening_merk(veld.waarde)) return "HintHandtekening";
  if (veld.handtekening && !handtekening_bestaat) return "HintGeenHandtekening";
  // Today's date is the program's own answer, not one of My details.
  if (automatisch) return gegeven_voor_vraag(veld.vraagtekst) == "datum" ? "HintVandaag" : "HintMijnGegevens";
  switch (veld.soort) {
    case VeldSoort::Rondje:
    case VeldSoort::Lijst: return "HintKiezen";
    case VeldSoort::Vinkje: return "HintVinkje";
    case VeldSoort::Tekst: break;
  }
  // Enter adds a line in a box of several lines: the hint names the keys
  // that go on from there.
  return veld.meerregelig ? "HintTypenMeerregelig" : "HintTypen";
}

std::string vraag_beschrijving(std::string_view teller, std::string_view hint) {
  std::string uit(teller);
  if (!hint.empty()) {
    if (!uit.empty()) uit += ". ";
    uit += hint;
  }
  return uit;
}

// Row 0 is "nothing chosen", so option n sits in row n + 1: the answer "2" selects row 3. The
// upper bound keeps that addition from wrapping round to row 0.
std::size_t lijst_rij(std::string_view waarde) {
  auto n = antwoord_index(waarde);
  if (!n || *n >= SIZE_MAX) return 0;
  return static_cast<std::size_t>(*n) + 1;
}

// The reverse of lijst_rij: row 3 gives "2".
std::string antwoord_van_rij(std::optional<std::size_t> rij) {
  if (!rij || *rij < 1) return {};
  return std::to_string(*rij - 1);
}

bool antwoord_buiten_lijst(const Veld& v) {
  if (v.waarde.empty()) return false;
  auto n = antwoord_index(v.waarde);
  return !n || *n >= v.opties.size();
}

std::vector<std::string> lijst_rijen(const Veld& v) {
  std::vector<std::string> rijen{tekst("NietsGekozen")};
  rijen.insert(rijen.end(), v.opties.begin(), v.opties.end());
  if (antwoord_buiten_lijst(v)) rijen.push_back(tekst_met("AntwoordNietInLijst", {v.waarde}));
  return rijen;
}

// With three options and the stored answer "7", rows 1 to 3 are the options and row 4 is the extra
// one that lijst_rijen appends; both must agree on that place.
std::size_t lijst_rij(const Veld& v) {
  if (antwoord_buiten_lijst(v)) return v.opties.size() + 1;
  return lijst_rij(v.waarde);
}

// The extra row returns the stored answer itself. Going by the row number alone, row 4 after three
// options would turn "7" into "3".
std::string antwoord_van_rij(const Veld& v, std::optional<std::size_t> rij) {
  if (rij && *rij == v.opties.size() + 1 && antwoord_buiten_lijst(v)) return v.waarde;
  return antwoord_van_rij(rij);
}

void neem_antwoord_over(InvulToestand& t, std::string antwoord) {
  if (t.huidige >= t.velden.size()) return;
  Veld& v = t.velden[t.huidige];
  if (v.waarde == antwoord) return;
  // Without this test, merely visiting a prefilled answer of several lines would clear its
  // automatic flag and make closing ask about unsaved changes.
  if (v.soort == VeldSoort::Tekst && crlf_regeleinden(v.waarde) == antwoord) return;
  v.waarde = std::move(antwoord);
  if (t.huidige < t.automatisch.size()) t.automatisch[t.huidige] = false;
  t.gewijzigd = true;
}

// Touches only empty answers, so what the form already held stays. The flags run parallel to
// velden by index.
std::vector<bool> vul_vooraf_in(std::vector<Veld>& velden, const MijnGegevens& gegevens, bool handtekening_bestaat) {
  std::vector<bool> automatisch(velden.size(), false);
  for (std::size_t i = 0; i < velden.size(); ++i) {
    Veld& v = velden[i];
    if (!v.waarde.empty()) continue;
    if (v.handtekening) {
      if (handtekening_bestaat) {
        v.waarde = tekst("HandtekeningMerk");
        automatisch[i] = true;
      }
      // A signature question stops here even without a stored signature, so it never receives a
      // detail matched on its wording.
      continue;
    }
    if (v.soort != VeldSoort::Tekst) continue;
    auto sleutel = gegeven_voor_vraag(v.vraagtekst);
    if (!sleutel) continue;
    if (auto waarde = mijn_gegeven(gegevens, *sleutel)) {
      v.waarde = *waarde;
      automatisch[i] = true;
    }
  }
  return automatisch;
}

std::string invul_logregel(std::size_t velden, const std::vector<bool>& automatisch) {
  auto aantal = std::count(automatisch.begin(), automatisch.end(), true);
  return "Formulier invullen: " + std::to_string(velden) + " velden, " + std::to_string(aantal) +
         " uit Mijn gegevens.";
}

// Empty means an empty string: an unticked required check box counts, a text answer of only spaces
// does not.
std::size_t leeg_verplicht(const std::vector<Veld>& velden) {
  return static_cast<std::size_t>(
      std::count_if(velden.begin(), velden.end(), [](const Veld& v) { return v.verplicht && v.waarde.empty(); }));
}

// Gives a field index, not a place in the question order, and the field may be one that is not
// asked.
std::optional<std::size_t> eerste_leeg_verplicht(const std::vector<Veld>& velden) {
  for (std::size_t i = 0; i < velden.size(); ++i)
    if (velden[i].verplicht && velden[i].waarde.empty()) return i;
  return std::nullopt;
}

std::string voorgestelde_bestandsnaam(std::string_view naam) {
  return naam_stam(naam) + " " + tekst("Ingevuld") + ".pdf";
}

MijnGegevens nieuwe_gegevens(const std::vector<Veld>& velden, const MijnGegevens& opgeslagen) {
  MijnGegevens nieuw;
  for (const Veld& v : velden) {
    if (v.soort != VeldSoort::Tekst) continue;
    // Trimmed before it is compared and offered, so an answer of only blanks is skipped and spaces
    // around a known detail do not make it new.
    std::string antwoord(utf8::knip(v.waarde));
    if (antwoord.empty()) continue;
    auto sleutel = gegeven_voor_vraag(v.vraagtekst);
    if (!sleutel || std::find(GEGEVEN_SLEUTELS.begin(), GEGEVEN_SLEUTELS.end(), *sleutel) == GEGEVEN_SLEUTELS.end())
      continue;
    auto it = opgeslagen.find(std::string(*sleutel));
    // A detail that is already stored with the same value is not offered again.
    if (it != opgeslagen.end() && it->second == antwoord) continue;
    nieuw[std::string(*sleutel)] = antwoord;
  }
  return nieuw;
}

std::string gegevens_aanbod(const MijnGegevens& nieuw) {
  std::string regels;
  for (const auto& [sleutel, waarde] : nieuw) {
    if (!regels.empty()) regels += '\n';
    // The label's text key is built from the detail's key, so each key that can be offered needs a
    // text named "Gegeven_" plus that key.
    regels += tekst("Gegeven_" + sleutel) + ": " + waarde;
  }
  return regels;
}
