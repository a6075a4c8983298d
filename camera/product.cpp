#include "camera/product.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "kern/bestand.h"
#include "kern/http.h"
#include "kern/logboek.h"
#include "kern/teksten.h"
#include "kern/utf8.h"

using json = nlohmann::json;

bool geldige_streepjescode(std::string_view code) {
  code = utf8::knip(code);
  if (code.size() != 8 && code.size() != 12 && code.size() != 13 && code.size() != 14) return false;
  for (char c : code)
    if (c < '0' || c > '9') return false;
  int som = 0;
  int gewicht = 3;
  for (std::size_t i = code.size() - 1; i-- > 0;) {
    som += (code[i] - '0') * gewicht;
    gewicht = gewicht == 3 ? 1 : 3;
  }
  return (10 - som % 10) % 10 == code.back() - '0';
}

namespace {

bool is_loopback(std::string_view host) {
  return host == "127.0.0.1" || host == "localhost" || host == "::1" || host == "[::1]";
}

ProductZoekplaatsen openbare_plaatsen() {
  ProductZoekplaatsen p;
  for (std::size_t i = 0; i < PRODUCT_DATABANKEN.size(); ++i)
    p.basis[i] = "https://" + std::string(PRODUCT_DATABANKEN[i].host);
  return p;
}

// Collects the body up to PRODUCT_MAX_ANTWOORD bytes.
Resultaat<void> verzamel_begrensd(void* context, std::string_view brok, std::uint32_t, std::optional<std::uint64_t>) {
  auto& lichaam = *static_cast<std::string*>(context);
  if (lichaam.size() + brok.size() > PRODUCT_MAX_ANTWOORD) return Fout("antwoord te groot");
  lichaam.append(brok);
  return {};
}

// A string member of an object, or nullptr.
const std::string* tekstlid(const json& p, const std::string& naam) {
  if (!p.is_object()) return nullptr;
  auto it = p.find(naam);
  if (it == p.end() || !it->is_string()) return nullptr;
  return it->get_ptr<const std::string*>();
}

// The trimmed value of the first of the members that is not empty.
std::string eerste_gevuld(const json& p, std::initializer_list<std::string> namen) {
  for (const std::string& n : namen)
    if (const std::string* w = tekstlid(p, n); w && !utf8::knip(*w).empty()) return std::string(utf8::knip(*w));
  return "";
}

std::string getrimd_lid(const json& p, const std::string& naam) {
  const std::string* w = tekstlid(p, naam);
  return w ? std::string(utf8::knip(*w)) : std::string();
}

// Everything nested deeper than the members of the tag arrays is dropped
// while reading, so that any depth of nesting costs neither stack nor memory.
constexpr int DIEPSTE_WAARDE = 3;

Product bouw_product(const json& p, std::string_view taal) {
  Product uit;
  const std::string t(taal);
  uit.naam = eerste_gevuld(p, {"product_name_" + t, "product_name", "generic_name_" + t});
  const std::string* merk = tekstlid(p, "brands");
  std::string m = utf8::vervang_alle(merk ? *merk : "", ",", ", ");
  uit.merk = std::string(utf8::knip(utf8::vervang_alle(m, "  ", " ")));
  uit.inhoud = getrimd_lid(p, "quantity");
  uit.ingredienten = utf8::vervang_alle(eerste_gevuld(p, {"ingredients_text_" + t, "ingredients_text"}), "_", "");
  uit.allergenen = lees_allergenen(p, "allergens_tags");
  uit.sporen = lees_allergenen(p, "traces_tags");
  if (const std::string* n = tekstlid(p, "nutriscore_grade"); n && n->size() == 1 &&
                                                              static_cast<unsigned char>((*n)[0]) < 0x80) {
    char c = (*n)[0];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    uit.nutriscore = std::string(1, c);
  }
  return uit;
}

}  // namespace

ProductZoekplaatsen product_zoekplaatsen_uit(std::optional<std::string_view> waarde) {
  if (!waarde) return openbare_plaatsen();
  ProductZoekplaatsen p;
  std::string_view rest = *waarde;
  std::size_t n = 0;
  bool goed = true;
  while (goed) {
    auto puntkomma = rest.find(';');
    std::string_view deel = utf8::knip(rest.substr(0, puntkomma));
    while (deel.ends_with('/')) deel.remove_suffix(1);
    auto adres = ontleed_adres(deel);
    if (n == p.basis.size() || !adres || !is_loopback(adres->host)) {
      goed = false;
      break;
    }
    p.basis[n++] = std::string(deel);
    if (puntkomma == std::string_view::npos) break;
    rest.remove_prefix(puntkomma + 1);
  }
  if (!goed || n != p.basis.size()) {
    logboek_regel("Productdatabanken: QUORVEL_PROEF_PRODUCTEN genegeerd, want dat zijn geen vier adressen op "
                  "deze computer: " +
                  std::string(*waarde));
    return openbare_plaatsen();
  }
  return p;
}

ProductZoekplaatsen product_zoekplaatsen() {
  auto waarde = omgevingsvariabele("QUORVEL_PROEF_PRODUCTEN");
  if (!waarde) return product_zoekplaatsen_uit(std::nullopt);
  return product_zoekplaatsen_uit(*waarde);
}

std::string product_pad(std::string_view code, std::string_view taal) {
  const std::string gecodeerd = utf8::procent_codeer(code);
  const std::string t(taal);
  return "/api/v2/product/" + gecodeerd + ".json?fields=product_name,product_name_" + t + ",generic_name_" + t +
         ",brands,quantity,ingredients_text,ingredients_text_" + t + ",allergens_tags,traces_tags,nutriscore_grade";
}

Resultaat<std::optional<Product>> lees_productantwoord(std::string_view lichaam, std::string_view taal) {
  json boom;
  try {
    boom = json::parse(utf8::herstel(lichaam), [](int diepte, json::parse_event_t soort, json&) {
      return !((soort == json::parse_event_t::object_start || soort == json::parse_event_t::array_start) &&
               diepte >= DIEPSTE_WAARDE);
    });
  } catch (const json::exception& e) {
    return Fout(e.what());
  }
  if (!boom.is_object()) return std::optional<Product>();
  auto status = boom.find("status");
  if (status == boom.end() || !status->is_number_integer() || status->get<std::int64_t>() != 1)
    return std::optional<Product>();
  static const json leeg = json::object();
  auto p = boom.find("product");
  return std::optional<Product>(bouw_product(p != boom.end() && p->is_object() ? *p : leeg, taal));
}

Resultaat<std::optional<Product>> zoek_product(std::string_view code_in, const ProductZoekplaatsen& plaatsen) {
  const std::string code(utf8::knip(code_in));
  const std::string_view taal = taal_engels() ? "en" : "nl";
  const std::string pad = product_pad(code, taal);
  std::optional<std::string> laatste_fout;
  bool beantwoord = false;
  for (std::size_t i = 0; i < PRODUCT_DATABANKEN.size(); ++i) {
    std::string lichaam;
    auto antwoord = http_verzoek("GET", plaatsen.basis[i] + pad, "", std::nullopt, plaatsen.tijdslimiet_ms,
                                 &lichaam, verzamel_begrensd);
    if (!antwoord) {
      laatste_fout = antwoord.error();
      continue;
    }
    if (antwoord->status == 404) {
      beantwoord = true;
      continue;
    }
    if (antwoord->status != 200) {
      laatste_fout = std::string(PRODUCT_DATABANKEN[i].naam) + ": " + std::to_string(antwoord->status);
      continue;
    }
    beantwoord = true;
    auto gelezen = lees_productantwoord(lichaam, taal);
    if (!gelezen) {
      laatste_fout = gelezen.error();
      continue;
    }
    if (*gelezen) {
      Product product = std::move(**gelezen);
      product.code = code;
      product.bron = std::string(PRODUCT_DATABANKEN[i].naam);
      return std::optional<Product>(std::move(product));
    }
  }
  if (laatste_fout) logboek_regel("Product " + code + ": " + *laatste_fout);
  if (beantwoord) return std::optional<Product>();
  return Fout(tekst("ProductGeenInternet"));
}

Resultaat<std::optional<Product>> zoek_product(std::string_view code) {
  return zoek_product(code, product_zoekplaatsen());
}

std::vector<std::string> lees_allergenen(const json& p, std::string_view lid) {
  std::vector<std::string> uit;
  if (!p.is_object()) return uit;
  auto it = p.find(std::string(lid));
  if (it == p.end() || !it->is_array()) return uit;
  for (const json& element : *it) {
    if (!element.is_string()) continue;
    std::string naam = allergeen_naam(element.get_ref<const std::string&>());
    if (!uit.empty() && uit.back() == naam) continue;
    uit.push_back(std::move(naam));
  }
  return uit;
}

std::string allergeen_naam(std::string_view tag) {
  static constexpr std::pair<std::string_view, std::string_view> TABEL[] = {
      {"gluten", "AllergeenGluten"},
      {"milk", "AllergeenMelk"},
      {"eggs", "AllergeenEi"},
      {"nuts", "AllergeenNoten"},
      {"peanuts", "AllergeenPinda"},
      {"soybeans", "AllergeenSoja"},
      {"fish", "AllergeenVis"},
      {"crustaceans", "AllergeenSchaaldieren"},
      {"molluscs", "AllergeenWeekdieren"},
      {"celery", "AllergeenSelderij"},
      {"mustard", "AllergeenMosterd"},
      {"sesame-seeds", "AllergeenSesam"},
      {"sulphur-dioxide-and-sulphites", "AllergeenSulfiet"},
      {"lupin", "AllergeenLupine"},
  };
  if (auto dubbelepunt = tag.find(':'); dubbelepunt != std::string_view::npos) tag.remove_prefix(dubbelepunt + 1);
  for (const auto& [naam, sleutel] : TABEL)
    if (tag == naam) return tekst(sleutel);
  return utf8::vervang_alle(tag, "-", " ");
}

std::string producttekst(const Product& p) {
  auto voeg_samen = [](const std::vector<std::string>& lijst) {
    std::string uit;
    for (const std::string& s : lijst) {
      if (!uit.empty()) uit += ", ";
      uit += s;
    }
    return uit;
  };
  std::vector<std::string> regels;
  regels.push_back(tekst_met("ProductNaam", {p.naam.empty() ? "?" : p.naam}));
  if (!p.merk.empty()) regels.push_back(tekst_met("ProductMerk", {p.merk}));
  if (!p.inhoud.empty()) regels.push_back(tekst_met("ProductInhoud", {p.inhoud}));
  if (!p.allergenen.empty()) regels.push_back(tekst_met("ProductAllergenen", {voeg_samen(p.allergenen)}));
  if (!p.sporen.empty()) regels.push_back(tekst_met("ProductSporen", {voeg_samen(p.sporen)}));
  if (!p.nutriscore.empty()) regels.push_back(tekst_met("ProductNutriscore", {p.nutriscore}));
  if (!p.ingredienten.empty()) {
    regels.push_back("");
    regels.push_back(tekst_met("ProductIngredienten", {p.ingredienten}));
  }
  regels.push_back("");
  regels.push_back(tekst_met("ProductCode", {p.code}));
  regels.push_back(tekst_met("ProductBron", {p.bron}));
  std::string uit;
  for (std::size_t i = 0; i < regels.size(); ++i) {
    if (i > 0) uit += "\r\n";
    uit += regels[i];
  }
  return uit;
}
