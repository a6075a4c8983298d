/*
 * Works out which fields of a form the user is asked about, as indices into the field list. Fields
 * are first grouped into tables, runs of rows with the same columns, and into blocks, runs of
 * pages with the same layout. Table cells then get a new question text, after which a dialog
 * offers the short route, the mandatory fields or all of them. On the short route the user says
 * how many pages of a block and how many rows of a table are needed, and the rest is left out.
 * Tables hold indices into the field list, so its order must stay the same from detection to
 * result.
 */
#include "invullen/slim.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <tuple>

#include "invullen/invulvenster.h"
#include "kern/dialogen.h"
#include "kern/logboek.h"
#include "kern/tekens.h"
#include "kern/teksten.h"
#include "kern/unicode.h"
#include "kern/utf8.h"
#include "vensters/delen/keuzevensters.h"

namespace {

// Joins the words van up to but not including tot with single spaces; an empty range gives an
// empty string.
std::string samen(const std::vector<std::string>& woorden, std::size_t van, std::size_t tot) {
  std::string uit;
  for (std::size_t i = van; i < tot; ++i) {
    if (i > van) uit += ' ';
    uit += woorden[i];
  }
  return uit;
}

// Keeps empty parts, so even an empty string gives one part. kolomnamen relies on this when it
// takes size() - 1.
std::vector<std::string> splits_op_spatie(const std::string& s) {
  std::vector<std::string> delen;
  std::size_t begin = 0;
  // Runs one past the last character so that the part after the last space is added too.
  for (std::size_t i = 0; i <= s.size(); ++i)
    if (i == s.size() || s[i] == ' ') {
      delen.push_back(s.substr(begin, i - begin));
      begin = i + 1;
    }
  return delen;
}

bool begint_met_hoofdletter(const std::string& woord) {
  std::size_t pos = 0;
  const char32_t c = utf8::volgende(woord, pos);
  return (c >= 'A' && c <= 'Z') || unicode::is_hoofdletter(c);
}

// A field has its own value when it is filled and not marked as automatic. Indices beyond the end
// of automatisch count as not automatic.
bool heeft_eigen_waarde(const std::vector<Veld>& velden, const std::vector<bool>& automatisch, std::size_t i) {
  return !velden[i].waarde.empty() && !(i < automatisch.size() && automatisch[i]);
}

using Rastersleutel = std::tuple<std::int32_t, std::int32_t, std::uint8_t>;

}  // namespace

// Rounds to a grid of 4 units so that small differences in placing vanish: 99 and 101 both give
// 25. Neighbours on either side of a rounding edge still differ.
std::int32_t rasterpositie(float v) {
  if (std::isnan(v)) return 0;
  const double r = std::round(static_cast<double>(v) / 4.0);
  // Converting a double outside the range of the integer is undefined behaviour, so large values
  // and infinities are clamped before the cast.
  if (r >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) return std::numeric_limits<std::int32_t>::max();
  if (r <= static_cast<double>(std::numeric_limits<std::int32_t>::min())) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(r);
}

// Drops digits, spaces and punctuation and lowers the rest, so "Naam 1" and "naam 2:" share the
// key "naam". Labels without letters all get the empty key and so count as equal.
std::string letter_sleutel(std::string_view label) {
  std::string letters;
  for (std::size_t pos = 0; pos < label.size();) {
    const char32_t c = utf8::volgende(label, pos);
    const bool letter = (c < 0x80 && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) ||
                        (c >= 0xAA && unicode::is_alfabetisch(c));
    if (letter) utf8::voeg_toe(letters, c);
  }
  return unicode::kleine_letters(letters);
}

// Builds rows from fields that follow each other in the list, then looks for runs of rows on one
// page with the same pattern. Fields of one row that are not adjacent in the list end up in
// separate rows.
std::vector<Tabel> zoek_tabellen(const std::vector<Veld>& velden) {
  std::vector<std::vector<std::size_t>> rijen;
  for (std::size_t i = 0; i < velden.size(); ++i) {
    if (!rijen.empty()) {
      // Compares with the first field of the row, not the previous one, so that a slowly sinking
      // series of fields cannot stretch a row.
      const Veld& eerste = velden[rijen.back().front()];
      if (velden[i].pagina == eerste.pagina && std::fabs(velden[i].y - eerste.y) < 4.0f) {
        rijen.back().push_back(i);
        continue;
      }
    }
    rijen.push_back({i});
  }
  // Two rows match when they have the same number of fields, with the same grid columns and kinds
  // in the same order.
  auto patroon = [&](const std::vector<std::size_t>& rij) {
    std::vector<std::pair<std::int32_t, VeldSoort>> p;
    for (std::size_t i : rij) p.emplace_back(rasterpositie(velden[i].x), velden[i].soort);
    return p;
  };
  auto zelfde_labels = [&](const std::vector<std::size_t>& a, const std::vector<std::size_t>& b) {
    for (std::size_t k = 0; k < std::min(a.size(), b.size()); ++k)
      if (letter_sleutel(velden[a[k]].vraagtekst) != letter_sleutel(velden[b[k]].vraagtekst)) return false;
    return true;
  };
  std::vector<Tabel> tabellen;
  for (std::size_t s = 0; s < rijen.size();) {
    const auto p = patroon(rijen[s]);
    const std::uint32_t pagina = velden[rijen[s].front()].pagina;
    std::size_t e = s + 1;
    while (e < rijen.size() && velden[rijen[e].front()].pagina == pagina && patroon(rijen[e]) == p) ++e;
    const std::size_t k = e - s;
    if (k >= 3) {
      std::size_t c = 0;
      for (std::size_t j = s + 1; j < e; ++j) c += zelfde_labels(rijen[j - 1], rijen[j]);
      // At least 60% of the k - 1 neighbouring pairs must have the same labels, counted in
      // integers. Three rows need 2 of 2 pairs (20 >= 12), four rows need 2 of 3 (20 >= 18).
      if (10 * c >= 6 * k - 6) {
        Tabel t;
        t.rijen.assign(rijen.begin() + static_cast<std::ptrdiff_t>(s), rijen.begin() + static_cast<std::ptrdiff_t>(e));
        for (std::size_t i : rijen[s]) {
          // Empty and repeated labels are left out, so kolommen can be shorter than a row and must
          // not be indexed by column.
          std::string label(utf8::knip(velden[i].vraagtekst));
          if (!label.empty() && std::find(t.kolommen.begin(), t.kolommen.end(), label) == t.kolommen.end())
            t.kolommen.push_back(std::move(label));
        }
        t.pagina = pagina;
        tabellen.push_back(std::move(t));
      }
    }
    s = e;
  }
  return tabellen;
}

// Describes a page by the sorted grid positions and kinds of its fields, so the order of fields
// within a page does not matter. Labels and values are not compared.
std::vector<Blok> zoek_herhaalde_blokken(const std::vector<Veld>& velden) {
  std::map<std::uint32_t, std::vector<Rastersleutel>> opmaak;
  std::map<std::uint32_t, std::size_t> eerste;
  for (std::size_t i = 0; i < velden.size(); ++i) {
    const Veld& v = velden[i];
    opmaak[v.pagina].emplace_back(rasterpositie(v.x), rasterpositie(v.y), static_cast<std::uint8_t>(v.soort));
    eerste.try_emplace(v.pagina, i);
  }
  for (auto& [pagina, sleutels] : opmaak) std::sort(sleutels.begin(), sleutels.end());
  // The pointers refer to vectors inside opmaak, which must not change from here on.
  std::vector<std::pair<std::uint32_t, const std::vector<Rastersleutel>*>> paginas;
  for (const auto& [pagina, sleutels] : opmaak) paginas.emplace_back(pagina, &sleutels);
  std::vector<Blok> blokken;
  for (std::size_t s = 0; s < paginas.size();) {
    std::size_t e = s + 1;
    // A page without fields is absent from the map and so ends the run, as the page numbers no
    // longer follow on.
    while (e < paginas.size() && paginas[e].first == paginas[e - 1].first + 1 && *paginas[e].second == *paginas[s].second)
      ++e;
    if (e - s >= 2 && paginas[s].second->size() >= 5) {
      Blok b;
      for (std::size_t j = s; j < e; ++j) b.paginas.push_back(paginas[j].first);
      // This is the first field of the page in list order, which need not be the topmost.
      b.eerste_vraag = velden[eerste[paginas[s].first]].vraagtekst;
      blokken.push_back(std::move(b));
    }
    s = e;
  }
  return blokken;
}

// Gives one name per field of the table's first row, taken from the text above it, else from its
// own label, else from a column number.
std::vector<std::string> kolomnamen(const std::vector<Veld>& velden, const Tabel& tabel) {
  std::vector<std::string> namen;
  if (tabel.rijen.empty()) return namen;
  const auto& rij = tabel.rijen.front();
  for (std::size_t j = 0; j < rij.size(); ++j) {
    const Veld& f = velden[rij[j]];
    const auto woorden = tekens::herstelde_woorden(f.boven);
    std::string naam;
    if (!woorden.empty()) {
      std::size_t k = woorden.size();
      // A capital after the first word is taken as the start of a second part, unless a slash
      // precedes it. The words Naam, /, Adres, Plaats give "Naam / Adres (Plaats)". A second part
      // of more than three words is dropped.
      for (std::size_t i = 1; i < woorden.size(); ++i)
        if (begint_met_hoofdletter(woorden[i]) && woorden[i - 1] != "/") {
          k = i;
          break;
        }
      naam = samen(woorden, 0, k);
      const std::size_t rest = woorden.size() - k;
      if (rest >= 1 && rest <= 3) naam += " (" + samen(woorden, k, woorden.size()) + ")";
    } else {
      const auto label = tekens::herstelde_woorden(f.vraagtekst);
      naam = samen(label, 0, label.size());
      if (naam.empty()) naam = tekst_met("VeldNummer", {tekst("Kolom"), std::to_string(j + 1)});
    }
    namen.push_back(std::move(naam));
  }
  // Removes the longest tail of a name that is also the start of the next one: "begin datum"
  // before "datum einde" becomes "begin". As k starts at one less than the word count, at least
  // one word remains.
  for (std::size_t pos = 0; pos + 1 < namen.size(); ++pos) {
    const auto a = splits_op_spatie(namen[pos]), b = splits_op_spatie(namen[pos + 1]);
    for (std::size_t k = a.size() - 1; k >= 1; --k) {
      if (k > b.size()) continue;
      if (std::equal(a.end() - static_cast<std::ptrdiff_t>(k), a.end(), b.begin())) {
        namen[pos] = samen(a, 0, a.size() - k);
        break;
      }
    }
  }
  return namen;
}

// Overwrites the question text with the column name and the row number from 1. The names are
// worked out first, since they may come from the very texts replaced here; Tabel::kolommen keeps
// the earlier labels.
void benoem_tabelvakken(std::vector<Veld>& velden, const std::vector<Tabel>& tabellen) {
  for (const Tabel& t : tabellen) {
    const auto namen = kolomnamen(velden, t);
    for (std::size_t r = 0; r < t.rijen.size(); ++r)
      for (std::size_t c = 0; c < t.rijen[r].size() && c < namen.size(); ++c)
        velden[t.rijen[r][c]].vraagtekst = tekst_met("TabelVak", {namen[c], std::to_string(r + 1)});
  }
}

// Gives the position, counted from 1, of the last page in the block that holds an own value, or 0
// when there is none. With pages 2, 3 and 4 and a value on 3 the result is 2.
std::size_t blok_standaard(const std::vector<Veld>& velden, const std::vector<bool>& automatisch, const Blok& blok) {
  for (std::size_t j = blok.paginas.size(); j-- > 0;)
    for (std::size_t i = 0; i < velden.size(); ++i)
      if (velden[i].pagina == blok.paginas[j] && heeft_eigen_waarde(velden, automatisch, i)) return j + 1;
  return 0;
}

// Like blok_standaard but for rows, and with 1 instead of 0 when nothing is filled in.
std::size_t tabel_standaard(const std::vector<Veld>& velden, const std::vector<bool>& automatisch, const Tabel& tabel) {
  for (std::size_t r = tabel.rijen.size(); r-- > 0;)
    for (std::size_t i : tabel.rijen[r])
      if (heeft_eigen_waarde(velden, automatisch, i)) return r + 1;
  return 1;
}

// aantallen runs parallel to tabellen; a table without a count is treated as loose fields. The
// result keeps the order of the field list.
std::vector<std::size_t> slimme_vragenlijst(const std::vector<Veld>& velden, const std::vector<bool>& automatisch,
                                            const std::vector<Tabel>& tabellen,
                                            const std::vector<std::size_t>& aantallen,
                                            const std::set<std::uint32_t>& overgeslagen) {
  std::vector<bool> overslaan(velden.size()), in_tabel(velden.size());
  for (std::size_t i = 0; i < velden.size(); ++i) overslaan[i] = overgeslagen.contains(velden[i].pagina);
  for (std::size_t t = 0; t < tabellen.size() && t < aantallen.size(); ++t) {
    const Tabel& tabel = tabellen[t];
    if (tabel.rijen.empty()) continue;
    std::size_t a = aantallen[t];
    // Raises the count to the last row with an own value, so filled rows are not cut off: a count
    // of 2 with a value in the fifth row becomes 5. This also holds for a count of 0.
    for (std::size_t r = tabel.rijen.size(); r-- > 0;) {
      const bool eigen = std::any_of(tabel.rijen[r].begin(), tabel.rijen[r].end(),
                                     [&](std::size_t i) { return heeft_eigen_waarde(velden, automatisch, i); });
      if (eigen) {
        a = std::max(a, r + 1);
        break;
      }
    }
    for (std::size_t q = 0; q < tabel.rijen.size(); ++q)
      for (std::size_t i : tabel.rijen[q]) {
        in_tabel[i] = true;
        if (q >= a) overslaan[i] = true;
      }
  }
  std::vector<std::size_t> uit;
  // Table cells in the kept rows are asked even when already filled; other fields are asked when
  // they are empty or filled automatically.
  for (std::size_t i = 0; i < velden.size(); ++i)
    if (!overslaan[i] && (in_tabel[i] || velden[i].waarde.empty() || (i < automatisch.size() && automatisch[i])))
      uit.push_back(i);
  return uit;
}

Dialoog slim_intro(std::size_t n, const std::vector<Tabel>& tabellen, const std::vector<Blok>& blokken,
                   std::size_t verplicht) {
  std::size_t vakjes = 0, blokpaginas = 0;
  for (const Tabel& t : tabellen)
    for (const auto& rij : t.rijen) vakjes += rij.size();
  for (const Blok& b : blokken) blokpaginas += b.paginas.size();
  Dialoog d;
  d.titel = tekst("InvullenTitel");
  d.kop = tekst_met("SlimKop", {std::to_string(n)});
  d.tekst = tabellen.empty() ? tekst("SlimTekstZonderTabel")
                             : tekst_met("SlimTekst", {std::to_string(vakjes), std::to_string(tabellen.size())});
  if (!blokken.empty()) d.tekst = tekst_met("SlimBlokken", {std::to_string(blokpaginas)}) + "\n\n" + d.tekst;
  d.knoppen.emplace_back(tekst("KnopSlim"), SLIM_SLIM);
  if (verplicht > 0)
    d.knoppen.emplace_back(tekst_aantal(verplicht, "KnopEenVerplicht", "KnopAlleenVerplicht"), SLIM_VERPLICHT);
  d.knoppen.emplace_back(tekst_met("KnopAlleVragen", {std::to_string(n)}), SLIM_ALLE);
  d.standaardknop = SLIM_SLIM;
  d.gewone_knoppen = GEWOON_ANNULEREN;
  d.pictogram = PICTOGRAM_INFORMATIE;
  d.opdrachtknoppen = true;
  return d;
}

// Returns no value as soon as the user backs out of a question. The new texts of table cells
// remain in velden even then.
std::optional<std::vector<std::size_t>> slim_begin(Venster eigenaar, std::vector<Veld>& velden,
                                                   const std::vector<bool>& automatisch) {
  const std::size_t n = velden.size();
  std::vector<std::size_t> alle(n);
  for (std::size_t i = 0; i < n; ++i) alle[i] = i;
  const std::vector<Tabel> tabellen = zoek_tabellen(velden);
  // Must follow zoek_tabellen, which compares the original labels of the rows.
  benoem_tabelvakken(velden, tabellen);
  const std::vector<Blok> blokken = zoek_herhaalde_blokken(velden);
  // Up to 25 fields without tables or blocks are all asked without showing the dialog.
  if (n < 26 && tabellen.empty() && blokken.empty()) return alle;

  std::vector<std::size_t> verplicht;
  // Signature fields count as mandatory here, and fields that already have a value are included.
  for (std::size_t i = 0; i < n; ++i)
    if (velden[i].verplicht || velden[i].handtekening) verplicht.push_back(i);
  std::size_t vakjes = 0;
  for (const Tabel& t : tabellen)
    for (const auto& rij : t.rijen) vakjes += rij.size();

  const std::int32_t keuze = toon_dialoog(eigenaar, slim_intro(n, tabellen, blokken, verplicht.size()));
  std::vector<std::size_t> uit;
  if (keuze == SLIM_VERPLICHT) {
    uit = verplicht;
  } else if (keuze == SLIM_ALLE) {
    uit = alle;
  } else if (keuze == SLIM_SLIM) {
    std::set<std::uint32_t> overgeslagen;
    for (std::size_t k = 0; k < blokken.size(); ++k) {
      const Blok& b = blokken[k];
      const std::size_t standaard = blok_standaard(velden, automatisch, b);
      std::vector<std::string> keuzes;
      for (std::size_t j = 1; j <= b.paginas.size(); ++j)
        keuzes.push_back(j == 1 ? tekst_met("BlokEen", {std::to_string(b.paginas[0] + 1)})
                                : tekst_met("BlokMeer", {std::to_string(j), std::to_string(b.paginas[0] + 1),
                                                         std::to_string(b.paginas[j - 1] + 1)}));
      auto gekozen = vraag_keuze(
          eigenaar, tekst_met("BlokVan", {std::to_string(k + 1), std::to_string(blokken.size())}),
          tekst_met("BlokVraag", {std::to_string(b.paginas.front() + 1), std::to_string(b.paginas.back() + 1),
                                  std::to_string(b.paginas.size()), b.eerste_vraag}),
          keuzes, "", standaard > 0 ? standaard - 1 : 0);
      if (!gekozen) return std::nullopt;
      // The choices start at one page, so index 0 means 1. Pages up to the last one with an own
      // value are kept even when the user picks fewer.
      const std::size_t behouden = std::max(gekozen->index + 1, standaard);
      for (std::size_t j = behouden; j < b.paginas.size(); ++j) overgeslagen.insert(b.paginas[j]);
    }
    std::vector<std::size_t> aantallen;
    for (std::size_t k = 0; k < tabellen.size(); ++k) {
      const Tabel& t = tabellen[k];
      if (overgeslagen.contains(t.pagina)) {
        // Keeps aantallen in step with tabellen; the fields on this page already drop out through
        // overgeslagen.
        aantallen.push_back(0);
        continue;
      }
      const std::size_t r = t.rijen.size();
      const std::size_t standaard = tabel_standaard(velden, automatisch, t);
      // With "no rows" as the first choice, the chosen index is itself the number of rows, unlike
      // with the blocks above.
      std::vector<std::string> keuzes{tekst("RegelsGeen")};
      for (std::size_t j = 1; j <= r; ++j)
        keuzes.push_back(j == 1 ? tekst("RegelsEen") : tekst_met("RegelsMeer", {std::to_string(j)}));
      // The question names at most six columns.
      std::vector<std::string> zes(t.kolommen.begin(), t.kolommen.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(6, t.kolommen.size())));
      std::string kolommen;
      for (std::size_t i = 0; i < zes.size(); ++i) kolommen += (i ? ", " : "") + zes[i];
      auto gekozen = vraag_keuze(eigenaar, tekst_met("TabelVan", {std::to_string(k + 1), std::to_string(tabellen.size())}),
                                 tekst_met("RegelsVraag", {std::to_string(t.pagina + 1), std::to_string(r), kolommen}),
                                 keuzes, "", std::min(standaard, r));
      if (!gekozen) return std::nullopt;
      aantallen.push_back(gekozen->index);
    }
    uit = slimme_vragenlijst(velden, automatisch, tabellen, aantallen, overgeslagen);
  } else {
    return std::nullopt;
  }
  logboek_regel("Formulier: " + std::to_string(n) + " velden, " + std::to_string(tabellen.size()) + " tabellen (" +
                std::to_string(vakjes) + " vakjes), " + std::to_string(blokken.size()) + " herhaalde blokken, keuze " +
                std::to_string(keuze) + ", " + std::to_string(uit.size()) + " vragen.");
  return uit;
}
