#include "proef/proef.h"

#include "kern/opdrachtregel.h"

namespace {

// The report path of a mode is its last argument.
int niet_in_deze_bouw(const ProefModus& modus, const std::vector<std::string>& argumenten) {
  std::string verslag = "FOUT: " + std::string(modus.optie) + " zit niet in deze bouw van Quorvel.\r\n";
  schrijf_verslag(pad(argumenten.back()), verslag, modus.bom);
  return 1;
}

// Modes whose component is not part of this build yet.
template <std::size_t I>
int ontbreekt(const std::vector<std::string>& argumenten);

int wia_modus(const std::vector<std::string>& argumenten) {
  auto uitkomst = proef_wia();
  schrijf_verslag(pad(argumenten.back()), uitkomst ? *uitkomst : "FOUT: " + uitkomst.error() + "\r\n", false);
  return uitkomst ? 0 : 1;
}

const std::vector<ProefModus>& tabel() {
  static const std::vector<ProefModus> modi = {
      {"--proefstart", {}, &ontbreekt<0>, Afloop::Uitkomst, false},
      {"--proef-lezen", {"lezen.txt"}, &ontbreekt<1>, Afloop::Uitkomst, true},
      {"--proef-beeldmodel", {"", "beeldmodel.txt"}, &ontbreekt<2>, Afloop::Uitkomst, true},
      {"--proef-invullen", {"ingevuld.pdf", "invullen.txt"}, &ontbreekt<3>, Afloop::Uitkomst, true},
      {"--proef-plat", {"plat.txt"}, &ontbreekt<4>, Afloop::Uitkomst, true},
      {"--proef-controleren", {"controle.txt"}, &ontbreekt<5>, Afloop::Uitkomst, true},
      {"--proef-camera", {"camera.txt"}, &ontbreekt<6>, Afloop::Uitkomst, true},
      {"--proef-afspraken", {"afspraken.txt"}, &ontbreekt<7>, Afloop::Uitkomst, true},
      {"--proef-herinneringen", {}, &ontbreekt<8>, Afloop::Uitkomst, true},
      {"--proef-handtekening", {"", "getekend.pdf", "handtekening.txt"}, &ontbreekt<9>, Afloop::Uitkomst, true},
      {"--proef-scanners", {}, &ontbreekt<10>, Afloop::AltijdNul, false},
      {"--proef-wia", {}, &wia_modus, Afloop::Uitkomst, false},
      {"--proef-tabellen", {"tabellen.txt"}, &ontbreekt<12>, Afloop::Uitkomst, false},
      {"--proef-werk", {}, &ontbreekt<13>, Afloop::Uitkomst, false},
      {"--proef-gezicht", {"gezicht.txt"}, &ontbreekt<14>, Afloop::AltijdNul, true},
      {"--proef-product", {"product.txt"}, &ontbreekt<15>, Afloop::AltijdNul, true},
      {"--proef-foto", {"foto.txt"}, &ontbreekt<16>, Afloop::Uitkomst, true},
      {"--proef-updates", {}, &ontbreekt<17>, Afloop::AltijdNul, false},
  };
  return modi;
}

template <std::size_t I>
int ontbreekt(const std::vector<std::string>& argumenten) {
  return niet_in_deze_bouw(tabel()[I], argumenten);
}

}  // namespace

std::span<const ProefModus> proef_modi() { return tabel(); }

std::optional<GekozenProef> kies_proefmodus(const std::vector<std::string>& argumenten) {
  for (const auto& modus : tabel()) {
    auto plek = optie_gelijk(argumenten, modus.optie);
    if (!plek || *plek + 1 >= argumenten.size()) continue;
    GekozenProef proef{&modus, {argumenten[*plek + 1]}};
    for (std::size_t i = 0; i < modus.standaard.size(); ++i) {
      std::size_t p = *plek + 2 + i;
      proef.argumenten.push_back(p < argumenten.size() ? argumenten[p] : std::string(modus.standaard[i]));
    }
    return proef;
  }
  return std::nullopt;
}

int voer_proefmodus_uit(const GekozenProef& proef) {
  int code = proef.modus->voer_uit(proef.argumenten);
  return proef.modus->afloop == Afloop::AltijdNul ? 0 : code;
}

void proef_regel(bool& fout, std::string_view tekst, bool goed, std::string& verslag) {
  verslag += goed ? "GOED: " : "FOUT: ";
  verslag += tekst;
  verslag += "\r\n";
  fout = fout || !goed;
}

void proef_foutregel(std::string& verslag, std::string tekst) {
  verslag += "FOUT: ";
  verslag += tekst;
  verslag += "\r\n";
}

void schrijf_verslag(const fs::path& p, std::string_view verslag, bool bom) {
  std::string inhoud = bom ? "\xEF\xBB\xBF" : "";
  inhoud += verslag;
  (void)schrijf_bestand(p, inhoud);
}
