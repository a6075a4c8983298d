#include "kern/uitgave.h"

#include "kern/teksten.h"
#include "kern/uitgave_waarden.h"
#include "kern/utf8.h"

// The signers behind their marker, in a block of fixed size that stays in the
// program file as it is: the block is volatile, so that no compiler replaces
// what is read from it by the value it was built with. The marker stands in
// this one place of the program.
#define QUORVEL_ONDERTEKENAARS_MERK "QuorvelOndertekenaars:"
extern const volatile char UPDATE_ONDERTEKENAARS[ONDERTEKENAARS_BLOK];
const volatile char UPDATE_ONDERTEKENAARS[ONDERTEKENAARS_BLOK] =
    QUORVEL_ONDERTEKENAARS_MERK QUORVEL_UITGAVE_ONDERTEKENAARS;
static_assert(sizeof(QUORVEL_ONDERTEKENAARS_MERK QUORVEL_UITGAVE_ONDERTEKENAARS) <= ONDERTEKENAARS_BLOK,
              "too many signers for the block");

namespace {

std::optional<std::string> waarde(std::string_view w) {
  if (w.empty()) return std::nullopt;
  return std::string(w);
}

}  // namespace

std::optional<std::string> maker_mailadres() { return waarde(QUORVEL_UITGAVE_MAKER_MAILADRES); }
std::optional<std::string> privacy_mailadres() { return waarde(QUORVEL_UITGAVE_PRIVACY_MAILADRES); }
std::optional<std::string> uitgave_update_adres() { return waarde(QUORVEL_UITGAVE_UPDATE_ADRES); }
std::optional<std::string> uitgave_motor_sha256() { return waarde(QUORVEL_UITGAVE_MOTOR_SHA256); }

std::vector<std::string> update_ondertekenaars() {
  std::string lijst;
  for (std::size_t i = sizeof(QUORVEL_ONDERTEKENAARS_MERK) - 1; i < ONDERTEKENAARS_BLOK; ++i) {
    char c = UPDATE_ONDERTEKENAARS[i];
    if (c == '\0') break;
    lijst += c;
  }
  return vingerafdrukken(lijst);
}

std::optional<std::string> als_vingerafdruk(std::string_view tekst) {
  std::string cijfers;
  for (char c : tekst) {
    if (c == ':' || c == ' ' || c == '\t') continue;
    if (c >= 'A' && c <= 'F') c = static_cast<char>(c - 'A' + 'a');
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return std::nullopt;
    cijfers += c;
  }
  if (cijfers.size() != 64) return std::nullopt;
  return cijfers;
}

std::vector<std::string> vingerafdrukken(std::string_view lijst) {
  std::vector<std::string> uit;
  for (std::size_t begin = 0; begin <= lijst.size();) {
    auto eind = lijst.find(';', begin);
    if (eind == std::string_view::npos) eind = lijst.size();
    if (auto v = als_vingerafdruk(lijst.substr(begin, eind - begin))) uit.push_back(std::move(*v));
    begin = eind + 1;
  }
  return uit;
}

std::string privacyverklaring() {
  auto adres = privacy_mailadres();
  std::string t(ingebed_document("privacy"));
  t = utf8::vervang_alle(t, "{privacyadres}", adres ? *adres : tekst("PrivacyGeenAdres"));
  return utf8::vervang_alle(t, "{privacycontact}",
                            adres ? tekst_met("PrivacyContact", {*adres}) : tekst("PrivacyGeenContact"));
}
