// What the reading window does with what the camera's and the model's
// dialogs made: a document shown as chosen and kept in My post, a text in a
// text window owned by the reading window, and otherwise the focus back on
// the text field, once.
#include "vensters/uitkomsten.h"

#include <gmock/gmock.h>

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

}  // namespace
