#include "taalmodel/vragen.h"

#include <atomic>
#include <nlohmann/json.hpp>

#include "documenten/pdf_schrijver.h"
#include "kern/teksten.h"
#include "kern/utf8.h"
#include "taalmodel/bestanden.h"
#include "taalmodel/motor.h"

std::string_view beeldvraag_sleutel(BeeldVraag soort) {
  switch (static_cast<std::uint8_t>(soort)) {
    case 1: return "ModelVraagBeschrijven";
    case 2: return "ModelVraagFoto";
    default: return "ModelVraagHandschrift";
  }
}

std::string vraagtekst(std::string_view opdracht, std::string_view tekst) {
  std::size_t pos = 0, tekens = 0;
  while (pos < tekst.size() && tekens < VRAAG_MAX_TEKENS) {
    utf8::volgende(tekst, pos);
    ++tekens;
  }
  std::string s(opdracht);
  s += "\n\n---\n";
  s += tekst.substr(0, pos);
  s += "\n---";
  return s;
}

namespace {
// nlohmann's objects keep their keys sorted, and dump() is compact.
nlohmann::json tekstdeel(std::string_view tekst) {
  return nlohmann::json{{"text", std::string(tekst)}, {"type", "text"}};
}
std::string als_json(const nlohmann::json& j) {
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}
}  // namespace

std::string tekstinhoud(std::string_view tekst) { return als_json(nlohmann::json::array({tekstdeel(tekst)})); }

std::string beeldinhoud(std::string_view data_url, std::string_view tekst) {
  nlohmann::json beeld{{"image_url", {{"url", std::string(data_url)}}}, {"type", "image_url"}};
  return als_json(nlohmann::json::array({beeld, tekstdeel(tekst)}));
}

std::string base64(std::string_view bytes) {
  static constexpr char alfabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string s;
  s.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  auto b = [&](std::size_t k) { return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[k])); };
  for (; i + 3 <= bytes.size(); i += 3) {
    std::uint32_t n = b(i) << 16 | b(i + 1) << 8 | b(i + 2);
    for (int k = 18; k >= 0; k -= 6) s += alfabet[(n >> k) & 63];
  }
  std::size_t rest = bytes.size() - i;
  if (rest == 1) {
    std::uint32_t n = b(i) << 16;
    s += alfabet[(n >> 18) & 63];
    s += alfabet[(n >> 12) & 63];
    s += "==";
  } else if (rest == 2) {
    std::uint32_t n = b(i) << 16 | b(i + 1) << 8;
    s += alfabet[(n >> 18) & 63];
    s += alfabet[(n >> 12) & 63];
    s += alfabet[(n >> 6) & 63];
    s += '=';
  }
  return s;
}

fs::path vraagbeeld_pad() {
  static std::atomic<std::uint64_t> teller{0};
  return tijdelijke_map() / "Quorvel" /
         ("vraag-" + std::to_string(pdf_procesnummer()) + "-" + std::to_string(++teller) + ".jpg");
}

Resultaat<std::string> vraag_taalmodel(std::string_view opdracht, std::string_view tekst, std::uint32_t max_tokens,
                                       const std::atomic<bool>* afbreken) {
  if (!taalmodel_aanwezig()) return Fout(::tekst("ModelNietGeinstalleerd"));
  return vraag_motor(tekstinhoud(vraagtekst(opdracht, tekst)), max_tokens, afbreken);
}

Resultaat<std::string> vraag_taalmodel_kort(std::string_view opdracht, std::string_view tekst,
                                            const std::atomic<bool>* afbreken) {
  return vraag_taalmodel(opdracht, tekst, 700, afbreken);
}

namespace {
// Deletes the temporary image on every way out.
struct WegBijEinde {
  fs::path p;
  ~WegBijEinde() { verwijder_bestand(p); }
};
}  // namespace

Resultaat<std::string> vraag_over_beeld(const Beeld& beeld, BeeldVraag soort, const std::atomic<bool>* afbreken) {
  if (!taalmodel_aanwezig()) return Fout(tekst("ModelNietGeinstalleerd"));
  fs::path p = vraagbeeld_pad();
  maak_mappen(p.parent_path());
  WegBijEinde weg{p};
  Beeld klein = verklein_beeld(beeld, BEELD_MAX_ZIJDE);
  if (auto r = bewaar_beelden(p, {klein}); !r) return Fout(r.error());
  auto bytes = lees_bestand(p);
  if (!bytes) return Fout(bytes.error());
  std::string url = "data:image/jpeg;base64," + base64(*bytes);
  return vraag_motor(beeldinhoud(url, tekst(beeldvraag_sleutel(soort))), 1500, afbreken);
}
