// The camera self-tests run by the program itself (natively, and under Wine
// as Quorvel.exe): the ten drawn photos, and products looked up at four
// stand-in databases on this computer.
#include <gtest/gtest.h>

#include <fstream>

#include "camera/product.h"
#include "camera/proef_camera.h"
#include "kern/teksten.h"
#include "tests/hulp/nepserver.h"
#include "tests/hulp/programma.h"
#include "tests/hulp/testhulp.h"
#include "camera/camera_toegang.h"
#include "camera/gezichten.h"

namespace {

// The photos drawn by tests/camera/maak_camerafotos.py at build time.
fs::path fotomap() { return pad(QUORVEL_CAMERAFOTOS); }

std::string verslag_van(const fs::path& p) {
  std::string t = lees_bestand(p).value_or("");
  EXPECT_EQ(t.rfind("\xEF\xBB\xBF", 0), 0u) << "report without a byte-order mark";
  return t.starts_with("\xEF\xBB\xBF") ? t.substr(3) : t;
}

// True inside a network namespace with only the loopback: no route leads
// anywhere else, so a look-up at the public hosts cannot leave this computer.
bool alleen_loopback() {
  std::ifstream routes("/proc/net/route");
  if (!routes) routes.open("Z:/proc/net/route");
  if (!routes) return false;
  std::string regel;
  int regels = 0;
  while (std::getline(routes, regel))
    if (!regel.empty()) ++regels;
  return regels == 1;  // the header alone
}

}  // namespace

TEST(ProefCamera, TienFotosEnEenOntbrekende) {
  TijdelijkeGegevensmap t;
  ASSERT_EQ(draai_programma({"--proef-camera", pad_tekst(fotomap()), "c.txt"}, t.map(), 120), 0);
  const std::string verslag = verslag_van(t.map() / "c.txt");
  const char* namen[] = {"goed", "links-uit", "rechts-uit", "boven-uit", "onder-uit",
                         "dichtbij", "donker", "wazig", "leeg", "achterkant"};
  std::size_t plaats = 0;
  for (const char* naam : namen) {
    plaats = verslag.find(std::string("GOED: ") + naam + " -> Some(", plaats);
    EXPECT_NE(plaats, std::string::npos) << naam << "\n" << verslag;
  }
  // Dutch texts: the language is settled only when the main window starts.
  EXPECT_NE(verslag.find("GOED: dichtbij -> Some(Dichtbij) (verwacht Dichtbij) Te dichtbij. Houd de brief verder weg.\r\n"),
            std::string::npos)
      << verslag;

  // Without camera-leeg.png: no verdict, FOUT and exit 1.
  const fs::path zonder = t.map() / "zonder";
  ASSERT_TRUE(maak_mappen(zonder));
  for (const auto& e : fs::directory_iterator(fotomap()))
    if (e.path().filename() != "camera-leeg.png") fs::copy_file(e.path(), zonder / e.path().filename());
  ASSERT_EQ(draai_programma({"--proef-camera", pad_tekst(zonder), "c2.txt"}, t.map(), 120), 1);
  EXPECT_NE(verslag_van(t.map() / "c2.txt").find("FOUT: leeg -> None (verwacht GeenBrief) \r\n"), std::string::npos);
}

TEST(ProefProduct, BijVierNepdatabanken) {
  TijdelijkeGegevensmap t;
  const std::string gevonden =
      lees_bestand(bronmap() / "tests" / "camera" / "fixtures" / "product" / "gevonden.json").value_or("");
  ASSERT_FALSE(gevonden.empty());
  // The first database knows nothing, the second has the product.
  NepServer server([&](const NepVerzoek& r, NepVerbinding& v) {
    if (r.pad.starts_with("/db0")) v.stuur(nep_antwoord(404, R"({"status":0})"));
    else v.stuur(nep_antwoord(200, gevonden, "Content-Type: application/json\r\n"));
  });
  std::string vier;
  for (int i = 0; i < 4; ++i) vier += (i ? ";" : "") + server.adres("/db" + std::to_string(i));
  zet_omgeving("QUORVEL_PROEF_PRODUCTEN", vier);

  const fs::path ean = bronmap() / "tests" / "codes" / "fixtures" / "ean13.png";
  EXPECT_EQ(draai_programma({"--proef-product", pad_tekst(ean), "p.txt"}, t.map(), 120), 0);
  const std::string foto = verslag_van(t.map() / "p.txt");
  EXPECT_EQ(foto.rfind("Codes op de afbeelding: [\"5901234123457\"]\r\n"
                       "Productcode 5901234123457: kloppend controlecijfer = true\r\nGEVONDEN\r\n",
                       0),
            0u)
      << foto;
  EXPECT_NE(foto.find("Pindakaas"), std::string::npos) << foto;

  EXPECT_EQ(draai_programma({"--proef-product", "8710398500403", "n.txt"}, t.map(), 120), 0);
  const std::string nummer = verslag_van(t.map() / "n.txt");
  EXPECT_EQ(nummer.rfind("Productcode 8710398500403: kloppend controlecijfer = true\r\nGEVONDEN\r\n", 0), 0u) << nummer;

  // A typed code that is no valid product code is refused before any database is asked.
  const std::size_t eerder = server.verzoeken().size();
  EXPECT_EQ(draai_programma({"--proef-product", "12/../34?x#y", "x.txt"}, t.map(), 120), 0);
  EXPECT_EQ(server.verzoeken().size(), eerder);
  EXPECT_EQ(verslag_van(t.map() / "x.txt").rfind("Productcode 12/../34?x#y: kloppend controlecijfer = false\r\n", 0),
            0u);

  // Nor is a code read from a picture that is no product code (here a QR code).
  const fs::path qr = bronmap() / "tests" / "codes" / "fixtures" / "qr_gs1.png";
  EXPECT_EQ(draai_programma({"--proef-product", pad_tekst(qr), "q.txt"}, t.map(), 120), 0);
  EXPECT_EQ(server.verzoeken().size(), eerder);
  const std::string qr_verslag = verslag_van(t.map() / "q.txt");
  EXPECT_NE(qr_verslag.find("Productcode : kloppend controlecijfer = false\r\nFOUT: geen geldige productcode, "
                            "niets opgezocht\r\n"),
            std::string::npos)
      << qr_verslag;
  zet_omgeving("QUORVEL_PROEF_PRODUCTEN", "");
}

// A photographed train ticket (Aztec) and boarding pass (PDF417): their
// texts are told, and as no product code is among them no database is asked.
TEST(ProefProduct, TicketEnInstapkaart) {
  TijdelijkeGegevensmap t;
  NepServer server([&](const NepVerzoek&, NepVerbinding& v) { v.stuur(nep_antwoord(404, R"({"status":0})")); });
  zet_omgeving("QUORVEL_PROEF_PRODUCTEN", server.adres("/db"));
  const std::pair<const char*, const char*> fotos[] = {
      {"foto_aztec.jpg", "NS 2026-12-15 Utrecht Centraal > Amsterdam Centraal 2e klas enkele reis 1x volw. 17,60 EUR #9X4K2M"},
      {"foto_pdf417.jpg", "M1JANSEN/PIETER EABC123 AMSJFKKL 0643 123Y012A0042 100"},
  };
  for (const auto& [foto, tekst] : fotos) {
    const fs::path pad = bronmap() / "tests" / "codes" / "fixtures" / foto;
    EXPECT_EQ(draai_programma({"--proef-product", pad_tekst(pad), "p.txt"}, t.map(), 120), 0) << foto;
    const std::string verslag = verslag_van(t.map() / "p.txt");
    EXPECT_EQ(verslag.rfind("Codes op de afbeelding: [\"" + std::string(tekst) + "\"]\r\n"
                            "Productcode : kloppend controlecijfer = false\r\n",
                            0),
              0u)
        << verslag;
  }
  EXPECT_TRUE(server.verzoeken().empty());
  zet_omgeving("QUORVEL_PROEF_PRODUCTEN", "");
}

// A code's text with quotation marks, a line feed and a backslash
// (tests/camera/maak_productfixtures.py) stays one escaped item on its line.
TEST(ProefProduct, CodetekstOntsnapt) {
  TijdelijkeGegevensmap t;
  const fs::path qr = bronmap() / "tests" / "camera" / "fixtures" / "product" / "qr_aanhalingstekens.png";
  EXPECT_EQ(draai_programma({"--proef-product", pad_tekst(qr), "p.txt"}, t.map(), 120), 0);
  const std::string verslag = verslag_van(t.map() / "p.txt");
  EXPECT_EQ(verslag.rfind("Codes op de afbeelding: [\"Bon \\\"Kaas & co\\\"\\nMap C:\\\\bonnen\"]\r\n"
                          "Productcode : kloppend controlecijfer = false\r\n",
                          0),
            0u)
      << verslag;
}

TEST(ProefProduct, ZonderNetwerk) {
  if (!alleen_loopback()) GTEST_SKIP() << "only inside a network namespace without routes";
  TijdelijkeGegevensmap t;
  zet_omgeving("QUORVEL_PROEF_PRODUCTEN", "");
  EXPECT_EQ(draai_programma({"--proef-product", "8710398500403", "p.txt"}, t.map(), 300), 0);
  EXPECT_EQ(verslag_van(t.map() / "p.txt"), "Productcode 8710398500403: kloppend controlecijfer = true\r\nFOUT: " +
                                                nederlandse_teksten().at("ProductGeenInternet") + "\r\n");
}

TEST(ProefGezicht, VerslagMetIngespeeldeGezichten) {
  const fs::path goed = fotomap() / "camera-goed.png";
  zet_gezichtzoeker([](const Beeld&) -> Resultaat<std::vector<Gezicht>> {
    return std::vector<Gezicht>{{270, 180, 100, 120}, {0, 0, 40, 50}};
  });
  EXPECT_EQ(proef_gezicht(goed), "2 gezicht(en): [Gezicht { x: 270, y: 180, breed: 100, hoog: 120 }, "
                                 "Gezicht { x: 0, y: 0, breed: 40, hoog: 50 }]\r\n" +
                                     beschrijf_gezichten({{270, 180, 100, 120}, {0, 0, 40, 50}}, 640, 480, true) +
                                     "\r\n");
  zet_gezichtzoeker([](const Beeld&) -> Resultaat<std::vector<Gezicht>> { return std::vector<Gezicht>{}; });
  EXPECT_EQ(proef_gezicht(goed), "0 gezicht(en): []\r\n" + tekst("GezichtGeen") + "\r\n");
  zet_gezichtzoeker({});
  EXPECT_EQ(proef_gezicht(fotomap() / "bestaat-niet.png"), "FOUT: afbeelding niet te lezen\r\n");
}

TEST(ProefFoto, MetEnZonderProefcamera) {
  TijdelijkeGegevensmap t;
  zet_omgeving(PROEF_CAMERA_VARIABELE, pad_tekst(fotomap()));
  EXPECT_EQ(draai_programma({"--proef-foto", "foto.png", "f.txt"}, t.map(), 120), 0);
  zet_omgeving(PROEF_CAMERA_VARIABELE, "");
  // The photos play in name order: the waking frame is camera-achterkant,
  // the photo camera-boven-uit.
  EXPECT_EQ(verslag_van(t.map() / "f.txt"), "Foto 640x480, voorkant true, oordeel brief: Lager\r\nGeen gezichtsherkenning: " +
                                                nederlandse_teksten().at("GezichtNietMogelijk") + "\r\n");
  auto foto = laad_beeld(t.map() / "foto.png");
  ASSERT_TRUE(foto && !foto->empty());
  EXPECT_EQ(foto->front().breedte, 640u);

  EXPECT_EQ(draai_programma({"--proef-foto", "foto2.png", "f2.txt"}, t.map(), 120), 1);
  EXPECT_EQ(verslag_van(t.map() / "f2.txt").rfind("FOUT: ", 0), 0u);
  EXPECT_FALSE(is_bestand(t.map() / "foto2.png"));

  EXPECT_EQ(draai_programma({"--proef-gezicht", pad_tekst(fotomap() / "camera-goed.png"), "g.txt"}, t.map(), 120), 0);
  EXPECT_EQ(verslag_van(t.map() / "g.txt"), "Geen gezichtsherkenning: " +
                                                nederlandse_teksten().at("GezichtNietMogelijk") + "\r\n");
}
