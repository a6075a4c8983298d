// What the reading window does with what the scan dialog's, the camera's and
// the model's dialogs made: a document shown as chosen and kept in My post, a text in a
// text window owned by the reading window, and otherwise the focus back on
// the text field, once.
#include "vensters/uitkomsten.h"

#include <gmock/gmock.h>

#include "kern/teksten.h"

using ::testing::ElementsAre;

namespace {

Venster const EIGENAAR = reinterpret_cast<Venster>(0x1234);

// Every call to the stand-ins as one line.
struct Plekken {
  std::vector<std::string> gebeurd;
  Toonplekken plekken{
      [this](LaadUitkomst u, bool bewaar) {
        gebeurd.push_back("document " + (u.document ? u.document->titel : "fout") + " pad '" + u.bron.pad +
                          "' gekozen " + (u.bron.gekozen ? "ja" : "nee") + " bewaar " + (bewaar ? "ja" : "nee"));
      },
      [this](Venster eigenaar, std::string_view titel, std::string_view tekst) {
        gebeurd.push_back(std::string(eigenaar == EIGENAAR ? "tekst bij eigenaar " : "tekst elders ") +
                          std::string(titel) + ": " + std::string(tekst));
      },
      [this] { gebeurd.push_back("focus"); },
      [this](Venster, const std::string& kop, const std::string&, std::uint16_t) {
        gebeurd.push_back("melding " + kop);
      },
  };
};

TEST(Uitkomsten, CameraDocumentTextOrFocus) {
  struct Geval {
    const char* waarom;
    Camerauitkomst uitkomst;
    std::string verwacht;
  };
  std::vector<Geval> gevallen;
  gevallen.push_back({"a letter read", {document_uit_tekst("Camera 2026-03-05 14.07", "Tekst"), std::nullopt},
                      "document Camera 2026-03-05 14.07 pad '' gekozen ja bewaar ja"});
  gevallen.push_back({"a product told", {std::nullopt, Venstertekst{"Product", "Pindakaas"}},
                      "tekst bij eigenaar Product: Pindakaas"});
  gevallen.push_back({"cancelled", {}, "focus"});
  for (auto& g : gevallen) {
    Plekken p;
    toon_camerauitkomst(EIGENAAR, std::move(g.uitkomst), p.plekken);
    EXPECT_THAT(p.gebeurd, ElementsAre(g.verwacht)) << g.waarom;
  }
}

TEST(Uitkomsten, ModelAnswerInATextWindowOrFocus) {
  Plekken p;
  toon_venstertekst(EIGENAAR, Venstertekst{"Vertaling - Brief", "Letter"}, p.plekken);
  toon_venstertekst(EIGENAAR, std::nullopt, p.plekken);
  EXPECT_THAT(p.gebeurd, ElementsAre("tekst bij eigenaar Vertaling - Brief: Letter", "focus"));
}

// A scan is shown as a scan (not chosen from a file), kept in My post, then
// the done message and the focus back; the camera taken instead of a scanner
// is shown as the camera's; nothing made gives the focus back.
TEST(Uitkomsten, ScanDocumentCameraOrFocus) {
  struct Geval {
    const char* waarom;
    Scanuitkomst uitkomst;
    std::vector<std::string> verwacht;
  };
  std::vector<Geval> gevallen;
  gevallen.push_back({"pages scanned",
                      {document_uit_tekst("Scan 2026-03-03 09.05", "Tekst"), std::nullopt},
                      {"document Scan 2026-03-03 09.05 pad '' gekozen nee bewaar ja", "melding " + tekst("ScanKlaar"),
                       "focus"}});
  gevallen.push_back({"the camera instead",
                      {std::nullopt, Camerauitkomst{std::nullopt, Venstertekst{"Foto", "Een kat"}}},
                      {"tekst bij eigenaar Foto: Een kat"}});
  gevallen.push_back({"cancelled", {}, {"focus"}});
  for (auto& g : gevallen) {
    Plekken p;
    toon_scanuitkomst(EIGENAAR, std::move(g.uitkomst), p.plekken);
    EXPECT_EQ(p.gebeurd, g.verwacht) << g.waarom;
  }
}

}  // namespace
