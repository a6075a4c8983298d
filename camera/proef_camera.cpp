#include "camera/proef_camera.h"

#include <array>
#include <utility>

#include "camera/camera.h"
#include "camera/camera_toegang.h"
#include "camera/product.h"
#include "documenten/beeld.h"
#include "documenten/codes_lezen.h"
#include "kern/achtergrondwerk.h"
#include "kern/jsontekst.h"
#include "kern/teksten.h"

Proefuitslag proef_camera(const fs::path& map) {
  static constexpr std::array<std::pair<const char*, CameraAdvies>, 10> GEVALLEN = {{
      {"goed", CameraAdvies::Goed},
      {"links-uit", CameraAdvies::NaarLinks},
      {"rechts-uit", CameraAdvies::NaarRechts},
      {"boven-uit", CameraAdvies::Lager},
      {"onder-uit", CameraAdvies::Hoger},
      {"dichtbij", CameraAdvies::Dichtbij},
      {"donker", CameraAdvies::Donker},
      {"wazig", CameraAdvies::Wazig},
      {"leeg", CameraAdvies::GeenBrief},
      {"achterkant", CameraAdvies::GeenTekst},
  }};
  Proefuitslag uit;
  for (const auto& [naam, verwacht] : GEVALLEN) {
    auto beelden = laad_beeld(map / pad(std::string("camera-") + naam + ".png"));
    std::string oordeel = "None", status = "FOUT", gezegd;
    if (beelden && !beelden->empty()) {
      const CameraAdvies advies = beoordeel_camerabeeld(beelden->front());
      oordeel = "Some(" + std::string(advies_naam(advies)) + ")";
      if (advies == verwacht) status = "GOED";
      gezegd = advies_tekst(advies);
    }
    if (status == "FOUT") uit.afloop = 1;
    uit.verslag += status + ": " + naam + " -> " + oordeel + " (verwacht " + std::string(advies_naam(verwacht)) + ") " +
                   gezegd + "\r\n";
  }
  return uit;
}

std::string proef_product(const std::string& invoer) {
  std::string verslag;
  std::string code = invoer;
  if (is_bestand(pad(invoer))) {
    std::vector<GelezenCode> codes;
    if (auto beelden = laad_beeld(pad(invoer)); beelden && !beelden->empty()) codes = lees_codes(beelden->front(), 1);
    // A JSON array: a code's quotation marks and line breaks are escaped,
    // so each text stays one item on one line.
    std::string lijst;
    code.clear();
    for (const GelezenCode& c : codes) {
      if (!lijst.empty()) lijst += ", ";
      voeg_json_tekst_toe(lijst, c.tekst);
      if (code.empty() && geldige_streepjescode(c.tekst)) code = c.tekst;
    }
    verslag += "Codes op de afbeelding: [" + lijst + "]\r\n";
  }
  const bool geldig = geldige_streepjescode(code);
  verslag += "Productcode " + code + ": kloppend controlecijfer = " + (geldig ? "true" : "false") + "\r\n";
  // Only a product barcode goes to the databases, as in the product dialog;
  // a picture without one is told as it is.
  if (!geldig) return verslag + "FOUT: geen geldige productcode, niets opgezocht\r\n";
  auto gevonden = zoek_product(code);
  if (!gevonden) verslag += "FOUT: " + gevonden.error() + "\r\n";
  else if (!*gevonden) verslag += "NIET GEVONDEN\r\n";
  else verslag += "GEVONDEN\r\n" + producttekst(**gevonden) + "\r\n";
  return verslag;
}

std::string gezichtenlijst(const std::vector<Gezicht>& gezichten) {
  std::string lijst;
  for (const Gezicht& g : gezichten)
    lijst += (lijst.empty() ? "" : ", ") + std::string("Gezicht { x: ") + std::to_string(g.x) +
             ", y: " + std::to_string(g.y) + ", breed: " + std::to_string(g.breed) + ", hoog: " + std::to_string(g.hoog) +
             " }";
  return "[" + lijst + "]";
}

Proefuitslag proef_foto(const fs::path& pad_foto) {
  Voortgang voortgang;
  auto foto = neem_foto(voortgang);
  if (!foto) return {"FOUT: " + foto.error() + "\r\n", 1};
  if (!*foto) return {"Gestopt\r\n", 0};
  const CameraFoto& f = **foto;
  (void)bewaar_beelden(pad_foto, {f.beeld});
  auto gezichten = zoek_gezichten(f.beeld);
  const std::string over_gezichten = gezichten ? beschrijf_gezichten(*gezichten, f.beeld.breedte, f.beeld.hoogte, f.voorkant)
                                               : "Geen gezichtsherkenning: " + gezichten.error();
  return {"Foto " + std::to_string(f.beeld.breedte) + "x" + std::to_string(f.beeld.hoogte) + ", voorkant " +
              (f.voorkant ? "true" : "false") + ", oordeel brief: " +
              std::string(advies_naam(beoordeel_camerabeeld(f.beeld))) + "\r\n" + over_gezichten + "\r\n",
          0};
}

std::string proef_gezicht(const fs::path& pad_beeld) {
  auto beelden = laad_beeld(pad_beeld);
  if (!beelden || beelden->empty()) return "FOUT: afbeelding niet te lezen\r\n";
  const Beeld& beeld = beelden->front();
  auto gezichten = zoek_gezichten(beeld);
  if (!gezichten) return "Geen gezichtsherkenning: " + gezichten.error() + "\r\n";
  return std::to_string(gezichten->size()) + " gezicht(en): " + gezichtenlijst(*gezichten) + "\r\n" +
         beschrijf_gezichten(*gezichten, beeld.breedte, beeld.hoogte, true) + "\r\n";
}
