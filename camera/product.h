#pragma once
// Products by their barcode: the check of a product barcode, the look-up in
// four public product databases of one family (one reply format, a JSON
// object with "status" and "product"), and the text a listener hears.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "kern/resultaat.h"

// One outside product database; tried in the order of PRODUCT_DATABANKEN.
struct ProductDatabank {
  std::string_view naam;  // shown to the user as the source
  std::string_view host;
};

inline constexpr std::array<ProductDatabank, 4> PRODUCT_DATABANKEN = {{
    {"Open Food Facts", "world.openfoodfacts.org"},
    {"Open Beauty Facts", "world.openbeautyfacts.org"},
    {"Open Pet Food Facts", "world.openpetfoodfacts.org"},
    {"Open Products Facts", "world.openproductsfacts.org"},
}};

// Each text is empty when the reply has no usable value.
struct Product {
  std::string code;  // as looked up, trimmed
  std::string naam;
  std::string merk;
  std::string inhoud;
  std::string ingredienten;  // without underscores
  std::vector<std::string> allergenen;
  std::vector<std::string> sporen;
  std::string nutriscore;  // one capital letter, or empty
  std::string bron;        // the name of the database that answered
  bool operator==(const Product&) const = default;
};

// A GTIN (8, 12, 13 or 14 digits, white space around it allowed) with a
// correct check digit.
bool geldige_streepjescode(std::string_view code);

// Where the databases are asked: one base address ("https://host") per row
// of PRODUCT_DATABANKEN, and the time limit of each request.
struct ProductZoekplaatsen {
  std::array<std::string, 4> basis;
  std::int32_t tijdslimiet_ms = 20'000;
};

// The public hosts, unless the test variable QUORVEL_PROEF_PRODUCTEN holds
// four base addresses separated by ";" that all point at this computer's own
// loopback (127.0.0.1, ::1 or localhost); any other value is ignored and
// logged.
ProductZoekplaatsen product_zoekplaatsen();
// The same for a given value of that variable (nullopt: not set).
ProductZoekplaatsen product_zoekplaatsen_uit(std::optional<std::string_view> waarde);

// The most bytes of a reply that are read.
inline constexpr std::size_t PRODUCT_MAX_ANTWOORD = 4u << 20;

// The look-up: a product; nullopt when at least one database answered but
// none knows the code; the "ProductGeenInternet" text when none answered.
// Blocks for up to four requests, one after another.
Resultaat<std::optional<Product>> zoek_product(std::string_view code);
Resultaat<std::optional<Product>> zoek_product(std::string_view code, const ProductZoekplaatsen& plaatsen);

// The request path of a code in the given language ("nl" or "en"): every
// byte of the code outside A-Z a-z 0-9 - . _ ~ percent-encoded.
std::string product_pad(std::string_view code, std::string_view taal);

// One reply body of status 200: a product (code and bron left empty) when the
// top level is an object whose "status" is the integer 1; nullopt for any
// other JSON; the reader's error text when it is no JSON.
Resultaat<std::optional<Product>> lees_productantwoord(std::string_view lichaam, std::string_view taal);

// The readable names of the string elements of the array member `lid` of p,
// consecutive repeats dropped; empty when there is no such array.
std::vector<std::string> lees_allergenen(const nlohmann::json& p, std::string_view lid);
// "en:milk" -> "milk" in the interface language; an unknown tag with its
// hyphens as spaces.
std::string allergeen_naam(std::string_view tag);

// The lines the user reads, joined with CR LF.
std::string producttekst(const Product& product);
