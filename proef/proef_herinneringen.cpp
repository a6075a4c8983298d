#include "proef/proef_herinneringen.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <optional>
#include <set>

#include "brieven/datum.h"
#include "brieven/herinnering_venster.h"
#include "brieven/herinneringen.h"
#include "brieven/post.h"
#include "documenten/document.h"
#include "kern/beschermd.h"
#include "kern/heel_schrijven.h"
#include "kern/instellingen.h"
#include "kern/opzij.h"
#include "kern/slotbestand.h"
#include "proef/proef.h"
#include "taalmodel/motor.h"

namespace {

constexpr std::string_view WAT_BETALEN = "Proef: betalen";
constexpr std::string_view WAT_LATER = "Proef: later";

fs::path in_gegevens(std::string_view naam) { return instellingen_map() / pad(naam); }

Datum dag_verder(std::int64_t dagen) {
  const std::int64_t doel = dagnummer(vandaag()) + dagen;
  Datum d = vandaag();
  // Walk from today; at most a year, so a plain count is enough.
  while (dagnummer(d) < doel) {
    if (d.dag < dagen_in_maand(d.jaar, d.maand)) ++d.dag;
    else if (d.maand < 12) d = {d.jaar, d.maand + 1, 1};
    else d = {d.jaar + 1, 1, 1};
  }
  return d;
}

// The test letter as My post keeps it (its text as the document holds it).
bool is_proefbrief(const Poststuk& s) {
  static const std::string tekst = document_uit_tekst(PROEFBRIEF_NAAM, PROEFBRIEF_TEKST).tekst;
  return s.naam == PROEFBRIEF_NAAM && s.tekst == tekst;
}

// --- What a cut-off run of an earlier version left ------------------------

// The note: "hoogste N" and "post kopie" or "post geen", one per line.
struct Proefnotitie {
  std::uint64_t hoogste = 0;
  bool postkopie = false;
};

std::optional<Proefnotitie> lees_notitie() {
  auto tekst = lees_bestand(in_gegevens(PROEF_BEZIG), 4096);
  if (!tekst) return std::nullopt;
  Proefnotitie n;
  const std::string_view t = *tekst;
  if (auto p = t.find("hoogste "); p != std::string_view::npos) {
    const char* begin = t.data() + p + 8;
    std::from_chars(begin, t.data() + t.size(), n.hoogste);
  }
  n.postkopie = t.find("post kopie") != std::string_view::npos;
  return n;
}

bool zelfde_stuk(const Poststuk& a, const Poststuk& b) {
  return a.datum == b.datum && a.naam == b.naam && a.pad == b.pad && a.tekst == b.tekst;
}

// Copies of My post that such a run was cut off while writing.
void ruim_halve_kopieen_op() {
  const std::string begin = std::string(POSTKOPIE) + ".";
  std::error_code ec;
  for (fs::directory_iterator it(instellingen_map(), ec), einde; !ec && it != einde; it.increment(ec))
    if (pad_tekst(it->path().filename()).starts_with(begin) && is_half_geschreven(it->path()))
      verwijder_bestand(it->path());
}

// My post without the test letter and with the letters of the copy it no
// longer holds (those the test letter pushed out), under the store's lock. A
// copy that cannot be read is kept aside for the user.
Resultaat<void> post_herstellen(bool postkopie) {
  std::optional<std::vector<Poststuk>> kopie;
  const fs::path kopiepad = in_gegevens(POSTKOPIE);
  if (postkopie && is_bestand(kopiepad)) {
    auto b = lees_beschermd_bestand(POSTKOPIE, POST_MAX_BYTES + 4096);
    if (b.inhoud) kopie = post_uit_json(*b.inhoud);
    if (!kopie)
      if (auto r = zet_opzij(kopiepad); !r) return Fout(r.error());
  }
  auto r = wijzig_mijn_post([&](std::vector<Poststuk>& stukken) {
    const std::size_t voor = stukken.size();
    std::erase_if(stukken, is_proefbrief);
    if (kopie)
      for (const Poststuk& s : *kopie)
        if (stukken.size() < POST_MAXIMUM &&
            std::none_of(stukken.begin(), stukken.end(), [&](const Poststuk& t) { return zelfde_stuk(s, t); }))
          stukken.push_back(s);
    return stukken.size() != voor || kopie;
  });
  if (!r) return r;
  verwijder_bestand(kopiepad);
  return {};
}

// --- The run's own data folder --------------------------------------------

fs::path proefmappen() { return tijdelijke_map() / "Quorvel proef"; }

fs::path slot_van(const fs::path& map) {
  fs::path p = map;
  p += ".slot";
  return p;
}

// Folders of runs that were killed: nobody holds their lock any more.
void ruim_oude_proefmappen_op() {
  std::vector<fs::path> sloten;
  std::error_code ec;
  for (fs::directory_iterator it(proefmappen(), ec), einde; !ec && it != einde; it.increment(ec))
    if (it->path().extension() == ".slot") sloten.push_back(it->path());
  for (const fs::path& s : sloten) {
    auto slot = neem_slot(s, 0);
    if (!slot) continue;  // that run still goes on
    fs::path map = s;
    map.replace_extension();
    verwijder_map(map);
    verwijder_bestand(s);
  }
}

// While it lives, the data folder (APPDATA) is a folder of the run's own.
class Proefgegevens {
 public:
  static Resultaat<std::unique_ptr<Proefgegevens>> open() {
    if (!maak_mappen(proefmappen())) return Fout("map niet te maken: " + pad_tekst(proefmappen()));
    const auto stempel = std::chrono::steady_clock::now().time_since_epoch().count();
    const fs::path map = proefmappen() / pad(std::to_string(procesnummer()) + "-" + std::to_string(stempel));
    auto slot = neem_slot(slot_van(map), 0);
    if (!slot) return Fout(slot.error());
    if (!maak_mappen(map)) return Fout("map niet te maken: " + pad_tekst(map));
    return std::unique_ptr<Proefgegevens>(new Proefgegevens(map, std::move(*slot)));
  }
  ~Proefgegevens() {
    zet_omgevingsvariabele("APPDATA", oud_);
    verwijder_map(map_);
    verwijder_bestand(slot_van(map_));
  }
  Proefgegevens(const Proefgegevens&) = delete;
  Proefgegevens& operator=(const Proefgegevens&) = delete;

 private:
  Proefgegevens(fs::path map, Slot slot)
      : map_(std::move(map)), slot_(std::move(slot)), oud_(omgevingsvariabele("APPDATA").value_or("")) {
    zet_omgevingsvariabele("APPDATA", pad_tekst(map_));
  }
  fs::path map_;
  Slot slot_;
  std::string oud_;
};

// Steps 1 to 7 on the data folder as it is set: the checks in the report.
void proef_stappen(bool& fout, std::string& verslag) {
  // 1. Reading dates.
  const std::pair<const char*, std::optional<Datum>> datums[] = {
      {"1 december 2026", Datum{2026, 12, 1}},
      {"15-12-2026", Datum{2026, 12, 15}},
      {"1/2/27", Datum{2027, 2, 1}},
  };
  for (const auto& [invoer, verwacht] : datums) proef_regel(fout, invoer, lees_datum(invoer) == verwacht, verslag);
  proef_regel(fout, "31 februari bestaat niet", !lees_datum("31 februari 2027"), verslag);

  // 2. Day arithmetic.
  proef_regel(fout, "3 dagen verschil", dagnummer({2026, 3, 4}) - dagnummer({2026, 3, 1}) == 3, verslag);
  const std::size_t aantal_voor = laad_herinneringen().size();
  const Datum over_twee = dag_verder(2);
  proef_regel(fout, "over 2 dagen uitgerekend", true, verslag);
  proef_regel(fout, "dagnummer heen en terug", dagnummer(over_twee) == dagnummer(vandaag()) + 2, verslag);
  const Datum over_jaar = dag_verder(365);

  // 3. Reminders.
  (void)voeg_herinnering_toe(over_twee, WAT_BETALEN, PROEF_DOCUMENT);
  (void)voeg_herinnering_toe(over_jaar, WAT_LATER, PROEF_DOCUMENT);
  std::set<std::uint64_t> toegevoegd;
  for (const auto& h : laad_herinneringen())
    if (h.wat == WAT_BETALEN || h.wat == WAT_LATER) toegevoegd.insert(h.id);
  const auto te_melden = herinneringen_te_melden();
  auto gemeld = [&](std::string_view wat) {
    return std::any_of(te_melden.begin(), te_melden.end(), [&](const Herinnering& h) { return h.wat == wat; });
  };
  proef_regel(fout, "herinnering over 2 dagen wordt gemeld", gemeld(WAT_BETALEN), verslag);
  proef_regel(fout, "herinnering over een jaar nog niet", !gemeld(WAT_LATER), verslag);
  verslag += "Zin: " + (te_melden.empty() ? std::string() : herinnering_regel(te_melden.front())) + "\r\n";

  // 4. The scheduled task.
  proef_regel(fout, "geplande taak gemaakt", bool(voer_schtasks_uit({"/Query", "/TN", std::string(TAAKNAAM)})),
              verslag);

  // 5. Clean-up.
  for (std::uint64_t id : toegevoegd) (void)verwijder_herinnering(id);
  proef_regel(fout, "weer weggehaald", laad_herinneringen().size() == aantal_voor, verslag);

  // 6. With nothing left the task is gone.
  if (aantal_voor == 0)
    proef_regel(fout, "geplande taak weg als er niets meer is",
                !voer_schtasks_uit({"/Query", "/TN", std::string(TAAKNAAM)}), verslag);

  // 7. My post.
  voeg_toe_aan_post(document_uit_tekst(std::string(PROEFBRIEF_NAAM), std::string(PROEFBRIEF_TEKST)), "");
  const auto post = laad_mijn_post();
  const bool onthouden =
      !post.empty() && post.front().naam == PROEFBRIEF_NAAM && post.front().afzender == "Gemeente Voorbeeld";
  proef_regel(fout, "Mijn post onthoudt de brief", onthouden, verslag);
  verslag += "Regel: " + (post.empty() ? std::string() : post_regel(post.front())) + "\r\n";
  if (onthouden) (void)verwijder_uit_post(0);
}

}  // namespace

Resultaat<void> herstel_afgebroken_proef() {
  ruim_halve_kopieen_op();
  const auto n = lees_notitie();
  if (!n) {
    // A copy without its note was made by a run cut off before it changed anything.
    verwijder_bestand(in_gegevens(POSTKOPIE));
    return {};
  }
  auto r = wijzig_herinneringen([&](std::vector<Herinnering>& lijst) {
    return std::erase_if(lijst, [&](const Herinnering& h) {
             return h.id > n->hoogste && h.document == PROEF_DOCUMENT && (h.wat == WAT_BETALEN || h.wat == WAT_LATER);
           }) > 0;
  });
  if (!r) return r;
  if (auto p = post_herstellen(n->postkopie); !p) return p;
  verwijder_bestand(in_gegevens(PROEF_BEZIG));
  return {};
}

int proef_herinneringen(const std::vector<std::string>& argumenten) {
  std::string verslag;
  bool fout = false;
  const fs::path rapport = pad(argumenten.back());

  // 0. What an earlier run left, then a data folder of this run's own.
  if (auto r = herstel_afgebroken_proef(); !r) {
    proef_foutregel(verslag, "vorige proef terugzetten: " + r.error());
    schrijf_verslag(rapport, verslag, true);
    return 1;
  }
  ruim_oude_proefmappen_op();
  {
    auto eigen = Proefgegevens::open();
    if (!eigen) {
      proef_foutregel(verslag, "eigen gegevensmap: " + eigen.error());
      schrijf_verslag(rapport, verslag, true);
      return 1;
    }
    proef_stappen(fout, verslag);
  }
  // The run's own reminders defined the task and took it away again.
  zet_geplande_taak_bij();

  schrijf_verslag(rapport, verslag, true);
  return fout ? 1 : 0;
}
