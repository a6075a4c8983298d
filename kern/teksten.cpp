#include "kern/teksten.h"

#include <algorithm>
#include <atomic>
#include <functional>

#include "kern/binair.h"
#include "kern/ingebed.h"
#include "kern/unicode.h"
#include "kern/utf8.h"

namespace {

std::atomic<bool> engels{false};

// One line of a table text: its key and its text as written.
struct Ingang {
  std::string_view sleutel, waarde;
};

// The entry of one line of a table text; none for an empty line, a comment
// or a line without " = ".
std::optional<Ingang> ingang_van(std::string_view regel) {
  regel = utf8::knip_eind(regel);
  if (regel.empty() || regel.front() == '#') return std::nullopt;
  std::size_t scheiding = regel.find(" = ");
  if (scheiding == std::string_view::npos) return std::nullopt;
  return Ingang{utf8::knip(regel.substr(0, scheiding)), regel.substr(scheiding + 3)};
}

// Calls f with every "Key = text" line of a table text, in order.
template <class F>
void voor_elke_ingang(std::string_view tekst, F&& f) {
  tekst = binair::zonder_bom(tekst);
  while (!tekst.empty()) {
    if (auto i = ingang_van(utf8::neem_regel(tekst))) f(*i);
  }
}

std::string met_tekens(std::string_view waarde) {
  if (waarde.find('\\') == std::string_view::npos) return std::string(waarde);
  return utf8::vervang_alle(utf8::vervang_alle(waarde, "\\n", "\n"), "\\t", "\t");
}

// The lines of a built-in table sorted by key, pointing into the program's
// own bytes: a text is looked up without building the whole table (its
// strings and nodes), which reading a document that needs one heading
// would otherwise pay for. Of a key written twice, the later line counts.
class Index {
 public:
  // Room for a line each, made once; sorted in place, the lines of one key
  // in their order in the text (their keys' places in it).
  explicit Index(std::string_view tekst) {
    ingangen_.reserve(static_cast<std::size_t>(std::count(tekst.begin(), tekst.end(), '\n')) + 1);
    voor_elke_ingang(tekst, [&](Ingang i) { ingangen_.push_back(i); });
    std::sort(ingangen_.begin(), ingangen_.end(), [](const Ingang& a, const Ingang& b) {
      if (a.sleutel != b.sleutel) return a.sleutel < b.sleutel;
      return std::less<const char*>()(a.sleutel.data(), b.sleutel.data());
    });
  }
  std::optional<std::string> zoek(std::string_view sleutel) const {
    auto na = std::upper_bound(ingangen_.begin(), ingangen_.end(), sleutel,
                               [](std::string_view s, const Ingang& i) { return s < i.sleutel; });
    if (na == ingangen_.begin() || std::prev(na)->sleutel != sleutel) return std::nullopt;
    return met_tekens(std::prev(na)->waarde);
  }

 private:
  std::vector<Ingang> ingangen_;
};

// The first texts a run asks for are found by reading the table through,
// which costs less than making the index: a short run, such as reading one
// document from the command line, asks for one or two. Past that many the
// index is made.
constexpr unsigned DOORLEZEN = 8;
std::atomic<unsigned> opgezocht{0};

const Index& engelse_index() {
  static const Index index(ingebed("teksten_en"));
  return index;
}

const Index& nederlandse_index() {
  static const Index index(ingebed("teksten_nl"));
  return index;
}

std::optional<std::string> zoek_in(bool in_engels, std::string_view sleutel) {
  if (opgezocht.load(std::memory_order_relaxed) < DOORLEZEN) {
    opgezocht.fetch_add(1, std::memory_order_relaxed);
    return zoek_in_teksttabel(ingebed(in_engels ? "teksten_en" : "teksten_nl"), sleutel);
  }
  return (in_engels ? engelse_index() : nederlandse_index()).zoek(sleutel);
}

}  // namespace

std::optional<std::string> zoek_in_teksttabel(std::string_view tekst, std::string_view sleutel) {
  tekst = binair::zonder_bom(tekst);
  std::optional<std::string_view> waarde;
  if (sleutel.empty()) {
    voor_elke_ingang(tekst, [&](Ingang i) {
      if (i.sleutel.empty()) waarde = i.waarde;
    });
  } else {
    // Only the lines that hold the key somewhere can have it as their key.
    for (std::size_t plek = tekst.find(sleutel); plek != std::string_view::npos;) {
      const std::size_t voor = tekst.rfind('\n', plek);
      std::string_view rest = tekst.substr(voor == std::string_view::npos ? 0 : voor + 1);
      if (auto i = ingang_van(utf8::neem_regel(rest)); i && i->sleutel == sleutel) waarde = i->waarde;
      if (rest.empty()) break;
      plek = tekst.find(sleutel, tekst.size() - rest.size());  // from the next line on
    }
  }
  if (!waarde) return std::nullopt;
  return met_tekens(*waarde);
}

Teksttabel lees_teksttabel(std::string_view tekst) {
  Teksttabel tabel;
  voor_elke_ingang(tekst, [&](Ingang i) { tabel.insert_or_assign(std::string(i.sleutel), met_tekens(i.waarde)); });
  return tabel;
}

const Teksttabel& engelse_teksten() {
  static const Teksttabel tabel = lees_teksttabel(ingebed("teksten_en"));
  return tabel;
}

const Teksttabel& nederlandse_teksten() {
  static const Teksttabel tabel = lees_teksttabel(ingebed("teksten_nl"));
  return tabel;
}

bool taal_engels() { return engels.load(std::memory_order_relaxed); }
void zet_taal_engels(bool waarde) { engels.store(waarde, std::memory_order_relaxed); }

std::string tekst(std::string_view sleutel) {
  if (taal_engels())
    if (auto t = zoek_in(true, sleutel)) return std::move(*t);
  if (auto t = zoek_in(false, sleutel)) return std::move(*t);
  return std::string(sleutel);
}

std::string vul_in(std::string t, const std::vector<std::string>& argumenten) {
  // One pass over the template: a "{1}" that the first argument brings in
  // is the user's text, not a place to fill.
  std::string uit;
  uit.reserve(t.size());
  std::size_t i = 0;
  while (i < t.size()) {
    const std::size_t open = t.find('{', i);
    if (open == std::string::npos) break;
    uit.append(t, i, open - i);
    std::size_t eind = open + 1;
    while (eind < t.size() && t[eind] >= '0' && t[eind] <= '9' && eind - open <= 9) ++eind;
    const std::string_view cijfers(t.data() + open + 1, eind - open - 1);
    std::size_t nummer = 0;
    for (char c : cijfers) nummer = nummer * 10 + static_cast<std::size_t>(c - '0');
    // The places are written as the numbers are, "{0}" to "{9}", "{10}", ...
    const bool plaats = eind < t.size() && t[eind] == '}' && !cijfers.empty() &&
                        (cijfers.size() == 1 || cijfers.front() != '0') && nummer < argumenten.size();
    if (plaats) {
      uit += argumenten[nummer];
      i = eind + 1;
    } else {
      uit += '{';
      i = open + 1;
    }
  }
  uit.append(t, i, std::string::npos);
  return uit;
}

std::string tekst_met(std::string_view sleutel, const std::vector<std::string>& argumenten) {
  return vul_in(tekst(sleutel), argumenten);
}

std::string tekst_aantal(std::uint64_t aantal, std::string_view een, std::string_view meer) {
  if (aantal == 1) return tekst(een);
  return tekst_met(meer, {std::to_string(aantal)});
}

std::string_view ingebed_document(std::string_view naam) {
  if (naam != "handleiding" && naam != "privacy" && naam != "wijzigingen") return {};
  std::string volledig = std::string(naam) + (taal_engels() ? "_en" : "_nl");
  return binair::zonder_bom(ingebed(volledig));
}

std::optional<Versie> lees_versie(std::string_view tekst) {
  tekst = utf8::knip(tekst);
  if (tekst.empty()) return std::nullopt;
  Versie v;
  std::size_t deel = 0;
  for (;;) {
    std::size_t punt = tekst.find('.');
    std::string_view stuk = tekst.substr(0, punt);
    if (deel == 4) return std::nullopt;
    if (!stuk.empty() && stuk.front() == '+') stuk.remove_prefix(1);
    if (stuk.empty()) return std::nullopt;
    std::uint64_t waarde = 0;
    for (char c : stuk) {
      if (c < '0' || c > '9') return std::nullopt;
      waarde = waarde * 10 + static_cast<unsigned>(c - '0');
      if (waarde > 0xFFFFFFFFull) return std::nullopt;
    }
    v.delen[deel++] = static_cast<std::uint32_t>(waarde);
    if (punt == std::string_view::npos) break;
    tekst.remove_prefix(punt + 1);
  }
  return v;
}

std::string wijzigingen_uit(std::string_view log, std::string_view versie) {
  Versie sinds = lees_versie(versie).value_or(Versie{});
  std::string uit;
  bool nieuwer = false;
  log = binair::zonder_bom(log);
  while (!log.empty()) {
    std::size_t eind = log.find('\n');
    std::string_view regel = log.substr(0, eind);
    log = eind == std::string_view::npos ? std::string_view() : log.substr(eind + 1);
    if (!regel.empty() && regel.back() == '\r' && eind != std::string_view::npos) regel.remove_suffix(1);
    // The first two words, split at white space.
    auto woorden = [&] {
      std::vector<std::string_view> w;
      std::string_view r = regel;
      for (;;) {
        r = utf8::knip_begin(r);
        if (r.empty() || w.size() == 2) break;
        std::size_t i = 0, e = 0;
        while (i < r.size()) {
          std::size_t j = i;
          char32_t c = utf8::volgende(r, j);
          if (unicode::is_witruimte(c)) break;
          i = e = j;
        }
        w.push_back(r.substr(0, e));
        r.remove_prefix(e);
      }
      return w;
    }();
    if (woorden.size() >= 2 && (woorden[0] == "Versie" || woorden[0] == "Version")) {
      auto v = lees_versie(woorden[1]);
      nieuwer = v && *v > sinds;
      if (nieuwer) {
        uit.append(regel);
        uit.push_back('\n');
      }
      continue;
    }
    if (nieuwer) {
      uit.append(regel);
      uit.push_back('\n');
    }
  }
  return std::string(utf8::knip(uit));
}

std::string wijzigingen_sinds(std::string_view versie) {
  return wijzigingen_uit(ingebed_document("wijzigingen"), versie);
}
