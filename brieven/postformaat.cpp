// The payload of "mijn-post.dat", the line of an entry and the search: the
// parts of My post that touch no file.
#include "brieven/post.h"

#include <nlohmann/json.hpp>

#include "brieven/briefsoort.h"
#include "brieven/datum.h"
#include "kern/jsontekst.h"
#include "kern/tekens.h"
#include "kern/unicode.h"
#include "kern/utf8.h"

namespace {

// Reads the array of entries event by event, so that no tree is built and
// nesting of any depth costs no stack.
struct PostLezer {
  using json = nlohmann::json;
  std::vector<Poststuk> stukken;
  bool is_lijst = false;
  std::size_t diepte = 0;
  bool in_element = false;  // depth 2 is the members of an element object
  std::string sleutel;
  Poststuk stuk;
  bool soort_gelezen = false;

  std::string* veld(const std::string& s) {
    if (s == "datum") return &stuk.datum;
    if (s == "naam") return &stuk.naam;
    if (s == "afzender") return &stuk.afzender;
    if (s == "pad") return &stuk.pad;
    if (s == "tekst") return &stuk.tekst;
    if (s == "soort") return &stuk.soort;
    return nullptr;
  }
  void geen_tekst() {
    if (std::string* v = veld(sleutel)) {
      v->clear();
      if (v == &stuk.soort) soort_gelezen = false;
    }
  }
  // A value that is no string: at the top it is no list, in the list an
  // element that is no object, in an element a member without text.
  bool waarde() {
    if (diepte == 0) return false;
    if (diepte == 1) stukken.push_back(Poststuk{"", "", "", "", "", "overig"});
    else if (diepte == 2 && in_element) geen_tekst();
    return true;
  }
  bool begin(bool object) {
    if (diepte == 0) {
      if (object) return false;
      is_lijst = true;
    } else if (diepte == 1) {
      in_element = object;
      if (object) {
        stuk = Poststuk{};
        soort_gelezen = false;
      } else {
        stukken.push_back(Poststuk{"", "", "", "", "", "overig"});
      }
    } else if (diepte == 2 && in_element) {
      geen_tekst();
    }
    ++diepte;
    return true;
  }
  bool einde(bool object) {
    --diepte;
    if (object && diepte == 1 && in_element) {
      if (!soort_gelezen) stuk.soort = soort_van_brief(stuk.tekst);
      stukken.push_back(std::move(stuk));
      in_element = false;
    }
    return true;
  }

  bool null() { return waarde(); }
  bool boolean(bool) { return waarde(); }
  bool number_integer(json::number_integer_t) { return waarde(); }
  bool number_unsigned(json::number_unsigned_t) { return waarde(); }
  bool number_float(json::number_float_t, const json::string_t&) { return waarde(); }
  bool binary(json::binary_t&) { return waarde(); }
  bool string(json::string_t& s) {
    if (diepte == 2 && in_element) {
      if (std::string* v = veld(sleutel)) {
        *v = std::move(s);
        if (v == &stuk.soort) soort_gelezen = true;
      }
      return true;
    }
    return waarde();
  }
  bool start_object(std::size_t) { return begin(true); }
  bool start_array(std::size_t) { return begin(false); }
  bool end_object() { return einde(true); }
  bool end_array() { return einde(false); }
  bool key(json::string_t& k) {
    if (diepte == 2 && in_element) sleutel = std::move(k);
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }
};

// The first n characters of a text (all of it when shorter).
std::string eerste_tekens(std::string_view s, std::size_t n) {
  std::size_t pos = 0;
  for (std::size_t k = 0; k < n && pos < s.size(); ++k) utf8::volgende(s, pos);
  return std::string(s.substr(0, pos));
}

}  // namespace

void voeg_poststuk_json_toe(std::string& uit, const Poststuk& s) {
  // Members in the code-point order of their keys.
  const std::pair<const char*, const std::string*> leden[] = {
      {"afzender", &s.afzender}, {"datum", &s.datum}, {"naam", &s.naam},
      {"pad", &s.pad},           {"soort", &s.soort}, {"tekst", &s.tekst}};
  char scheiding = '{';
  for (const auto& [sleutel, waarde] : leden) {
    uit.push_back(scheiding);
    scheiding = ',';
    uit.push_back('"');
    uit += sleutel;
    uit += "\":";
    voeg_json_tekst_toe(uit, *waarde);
  }
  uit.push_back('}');
}

std::string post_naar_json(const std::vector<Poststuk>& stukken) {
  std::string json = "[";
  for (std::size_t i = 0; i < stukken.size(); ++i) {
    if (i) json.push_back(',');
    voeg_poststuk_json_toe(json, stukken[i]);
  }
  json.push_back(']');
  return json;
}

std::optional<std::vector<Poststuk>> post_uit_json(std::string_view json) {
  PostLezer lezer;
  bool gelukt = false;
  try {
    gelukt = nlohmann::json::sax_parse(json.data(), json.data() + json.size(), &lezer);
  } catch (const std::exception&) {
    gelukt = false;
  }
  if (!gelukt || !lezer.is_lijst) return std::nullopt;
  return std::move(lezer.stukken);
}

std::string post_regel(const Poststuk& stuk) {
  auto datum = lees_iso_datum(eerste_tekens(stuk.datum, 10));
  std::string regel = datum ? datum_in_woorden(*datum) : stuk.datum;
  std::u32string d = tekens::uit_utf8(stuk.datum);
  std::string tijd;
  if (d.size() > 15) {
    tijd = tekens::naar_utf8(std::u32string_view(d).substr(11, 5));
    for (char& c : tijd)
      if (c == ':') c = '.';
  }
  regel += ", " + tijd;
  if (!stuk.afzender.empty() && stuk.afzender != stuk.naam) regel += " - " + stuk.afzender;
  return regel + " - " + stuk.naam;
}

std::string zonder_accenten(std::string_view tekst) {
  std::string laag = unicode::kleine_letters(tekst);
  std::string uit;
  uit.reserve(laag.size());
  for (std::size_t pos = 0; pos < laag.size();) {
    char32_t c = utf8::volgende(laag, pos);
    switch (c) {
      case 0xE0: case 0xE1: case 0xE2: case 0xE4: c = 'a'; break;
      case 0xE8: case 0xE9: case 0xEA: case 0xEB: c = 'e'; break;
      case 0xEC: case 0xED: case 0xEE: case 0xEF: c = 'i'; break;
      case 0xF2: case 0xF3: case 0xF4: case 0xF6: c = 'o'; break;
      case 0xF9: case 0xFA: case 0xFB: case 0xFC: c = 'u'; break;
      default: break;
    }
    utf8::voeg_toe(uit, c);
  }
  return uit;
}

std::vector<std::size_t> zoek_in_post(const std::vector<Poststuk>& stukken, std::string_view zoektekst) {
  const std::vector<std::string> woorden = tekens::herstelde_woorden(zonder_accenten(zoektekst));
  std::vector<std::size_t> gevonden;
  for (std::size_t i = 0; i < stukken.size(); ++i) {
    const Poststuk& s = stukken[i];
    std::string hooiberg = zonder_accenten(s.naam + " " + s.afzender + " " + s.datum + " " + s.tekst);
    bool alles = true;
    for (const auto& w : woorden) alles = alles && hooiberg.find(w) != std::string::npos;
    if (alles) gevonden.push_back(i);
  }
  return gevonden;
}
