// Saving the shown document as text, as a PDF or as pictures, and mailing it,
// under Wine: the save dialog is answered from a thread timer, the message that
// follows is read and closed, and the files are checked. What mailing would
// send is caught by the mail module's fallback: this test runs with the
// system's mapi32.dll switched off (see CMakeLists.txt), so the attachment
// goes to the clipboard helper and the subject to the "mailto:" link.
#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "documenten/beeld.h"
#include "documenten/lezen.h"
#include "documenten/pdfium.h"
#include "kern/mail.h"
#include "tests/hulp/bestuurder_win.h"
#include "tests/vensters/leeshulp.h"

using ::testing::HasSubstr;

namespace {

// A page: white, with a dark band where its text line stands.
Beeld pagina(std::uint32_t breedte, std::uint32_t hoogte) {
  Beeld b = *wit_beeld(breedte, hoogte);
  for (std::uint32_t y = 30; y < 50; ++y)
    for (std::uint32_t x = 20; x < breedte - 20; ++x)
      for (int k = 0; k < 3; ++k) b.pixels[(static_cast<std::size_t>(y) * breedte + x) * 4 + k] = 40;
  return b;
}

OcrRegel regel(const std::string& tekst) {
  OcrRegel r;
  r.tekst = tekst;
  r.x = 20;
  r.y = 30;
  r.breedte = 160;
  r.hoogte = 20;
  return r;
}

// A scan of two pages with a recognised line on each.
Document scan(const std::string& titel) {
  Document d = document_uit_tekst(titel, "Beste lezer,\nTweede pagina");
  d.beelden = {pak_in(pagina(240, 320)), pak_in(pagina(200, 280))};
  d.beeldpaginas = {1, 2};
  d.ocr_regels = {{regel("Beste lezer,")}, {regel("Tweede pagina")}};
  return d;
}

void toon(Document d, Bronbestand bron = {}) {
  ASSERT_TRUE(toon_leesvenster(nullptr));
  toon_document(LaadUitkomst{std::move(d), std::move(bron)}, false);
  pomp();
}

bool is_opslagdialoog(HWND w) { return bestuurder::bestandsnaamveld(w) != nullptr; }

// What the user saw: the proposed file name and the texts of the message.
struct Verloop {
  std::optional<std::string> voorstel;
  std::vector<std::string> melding;
};

// Reads the texts of the next message and closes it with OK.
void lees_melding(Verloop& v) {
  straks([&v] {
    HWND m = bestuurder::eigen_venster("#32770");
    if (!m || !IsWindowVisible(m) || is_opslagdialoog(m)) return false;
    for (const auto& k : bestuurder::kinderen(m))
      if (!k.tekst.empty()) v.melding.push_back(k.tekst);
    bestuurder::klik(m, IDOK);
    return true;
  });
}

// Answers the next save dialog with the target (none: Cancel), then reads
// the message that follows.
void beantwoord_opslaan(Verloop& v, std::optional<fs::path> doel) {
  straks([&v, doel] {
    HWND w = bestuurder::eigen_venster("#32770");
    if (!w || !IsWindowVisible(w) || !is_opslagdialoog(w)) return false;
    HWND naam = bestuurder::bestandsnaamveld(w);
    v.voorstel = tekst_van(naam);
    if (!doel) {
      PostMessageW(w, WM_COMMAND, IDCANCEL, 0);
      return true;
    }
    SetWindowTextW(naam, breed(pad_tekst(*doel)).c_str());
    PostMessageW(w, WM_COMMAND, IDOK, 0);
    lees_melding(v);
    return true;
  });
}

class Leesuitvoer : public Leesvenster {
 protected:
  void SetUp() override {
    Leesvenster::SetUp();
    zet_onderdelen_map(pad(PDF_ONDERDELEN));
  }
  void TearDown() override {
    // A step that found no dialog must not act in the next test.
    bestuurder::stop_timerstappen();
    Leesvenster::TearDown();
  }
};

// What mailing handed to the fallback: the attachment, the link with the
// subject and the message.
struct Mailverslag {
  std::vector<fs::path> bijlagen;
  std::vector<std::string> links;
  std::vector<std::string> meldingen;
};
Mailverslag* mailverslag = nullptr;

class Leesmail : public Leesuitvoer {
 protected:
  void SetUp() override {
    Leesuitvoer::SetUp();
    mailverslag = &verslag_;
    zet_mail_vensterhulp({[](void*, const fs::path& bestand) {
                            mailverslag->bijlagen.push_back(bestand);
                            return true;
                          },
                          [](void*, std::string_view adres) { mailverslag->links.emplace_back(adres); },
                          [](void*, std::string_view kop, std::string_view, bool) {
                            mailverslag->meldingen.emplace_back(kop);
                          }});
    // The mail folder goes to this test's own temporary folder.
    oud_tmp_ = omgevingsvariabele("TMP").value_or("");
    oud_temp_ = omgevingsvariabele("TEMP").value_or("");
    ASSERT_TRUE(maak_mappen(map_.map() / "temp"));
    zet_omgeving("TMP", pad_tekst(map_.map() / "temp"));
    zet_omgeving("TEMP", pad_tekst(map_.map() / "temp"));
    mailmap_ = mailmap();
  }
  void TearDown() override {
    zet_omgeving("TMP", oud_tmp_);
    zet_omgeving("TEMP", oud_temp_);
    zet_mail_vensterhulp({});
    mailverslag = nullptr;
    Leesuitvoer::TearDown();
  }
  // The system's mail library must not be reachable, or the real one would
  // take the mail (and under Wine drop the attachment).
  static bool mapi_uit() {
    Bibliotheek m(LoadLibraryExW(mapi_bibliotheek().c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
    return !m;
  }
  Mailverslag verslag_;
  fs::path mailmap_;
  std::string oud_tmp_, oud_temp_;
};

}  // namespace

TEST_F(Leesuitvoer, PdfEnAfbeeldingenVanDeScan) {
  toon(scan("brief.pdf"));
  struct Geval {
    const char* naam;
    // The page sizes the file must hold (a PDF is read back instead).
    std::vector<std::pair<std::uint64_t, std::uint64_t>> maten;
    const char* begin;
  } gevallen[] = {
      {"scan.PDF", {}, "%PDF-"},
      {"scan.png", {{240, 320}}, "\x89PNG"},
      {"scan.tif", {{240, 320}, {200, 280}}, ""},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.naam);
    fs::path doel = map_.map() / g.naam;
    Verloop v;
    beantwoord_opslaan(v, doel);
    opdracht(LEES_OPSLAAN_BEELD);
    EXPECT_EQ(v.voorstel, "brief.pdf");
    EXPECT_THAT(v.melding, ::testing::Contains("Saved"));
    EXPECT_THAT(v.melding, ::testing::Contains(tekst_met("BeeldOpgeslagenTekst", {pad_tekst(doel)})));
    EXPECT_TRUE(bestuurder::krijgt_focus(tekstvak()));
    auto bytes = lees_bestand(doel);
    ASSERT_TRUE(bytes);
    EXPECT_TRUE(bytes->starts_with(g.begin));
    if (!g.maten.empty()) {
      EXPECT_EQ(aangegeven_maten(*bytes), g.maten);
      continue;
    }
    // The PDF through the program's own reader: both pages, each with the
    // hidden text behind its image, so nothing has to be recognised again.
    auto terug = open_document(doel, nullptr, negeer_voortgang);
    ASSERT_TRUE(terug) << terug.error();
    EXPECT_EQ(terug->paginabegin.size(), 2u);
    EXPECT_THAT(terug->tekst, HasSubstr("Beste lezer,"));
    EXPECT_THAT(terug->tekst, HasSubstr("Tweede pagina"));
    EXPECT_TRUE(terug->paginas_zonder_tekst.empty());
  }
}

TEST_F(Leesuitvoer, OnbekendFormaatEnAnnulerenSchrijvenNiets) {
  toon(scan("Scan 2026-12-13"));
  fs::path webp = map_.map() / "scan.webp";
  Verloop v;
  beantwoord_opslaan(v, webp);
  opdracht(LEES_OPSLAAN_BEELD);
  EXPECT_EQ(v.voorstel, "Scan 2026-12-13.pdf");
  EXPECT_THAT(v.melding, ::testing::Contains("Saving failed"));
  EXPECT_THAT(v.melding, ::testing::Contains(tekst("BeeldSoortOnbekend")));
  EXPECT_FALSE(is_bestand(webp));

  Verloop geannuleerd;
  beantwoord_opslaan(geannuleerd, std::nullopt);
  opdracht(LEES_OPSLAAN_BEELD);
  EXPECT_TRUE(geannuleerd.voorstel);
  EXPECT_TRUE(geannuleerd.melding.empty());
  EXPECT_TRUE(bestuurder::krijgt_focus(tekstvak()));
}

// Ctrl+S: the name proposed for a title without an extension, the message
// with the path, the file with its byte-order mark and CR LF line ends; a
// cancelled dialog writes and shows nothing.
TEST_F(Leesuitvoer, TekstOpslaanMeldtWaar) {
  Document d = document_uit_tekst("Scan 2026-12-13", "Beste lezer,\nTot ziens.");
  const std::string tekst = d.tekst;  // as shown, with CR LF
  ASSERT_THAT(tekst, HasSubstr("lezer,\r\nTot"));
  toon(std::move(d));
  fs::path doel = map_.map() / "brief.txt";
  Verloop v;
  beantwoord_opslaan(v, doel);
  opdracht(LEES_OPSLAAN_TEKST);
  EXPECT_EQ(v.voorstel, "Scan 2026-12-13.txt");
  EXPECT_THAT(v.melding, ::testing::Contains("Saved"));
  EXPECT_THAT(v.melding, ::testing::Contains("The text has been saved in " + pad_tekst(doel) + "."));
  EXPECT_EQ(lees_bestand(doel).value_or(""), "\xEF\xBB\xBF" + tekst);
  EXPECT_TRUE(bestuurder::krijgt_focus(tekstvak()));

  ASSERT_TRUE(verwijder_bestand(doel));
  Verloop geannuleerd;
  beantwoord_opslaan(geannuleerd, std::nullopt);
  opdracht(LEES_OPSLAAN_TEKST);
  EXPECT_TRUE(geannuleerd.voorstel);
  EXPECT_TRUE(geannuleerd.melding.empty());
  EXPECT_FALSE(is_bestand(doel));
  EXPECT_TRUE(bestuurder::krijgt_focus(tekstvak()));
}

TEST_F(Leesuitvoer, TekstZonderBeeldZegtGeenBeeld) {
  toon(document_uit_tekst("brief.docx", "Beste lezer,"));
  Verloop v;
  lees_melding(v);
  opdracht(LEES_OPSLAAN_BEELD);
  EXPECT_THAT(v.melding, ::testing::Contains("No scan or photo"));
  EXPECT_THAT(v.melding, ::testing::Contains(tekst("GeenBeeldTekst")));
  EXPECT_TRUE(bestuurder::krijgt_focus(tekstvak()));
}

TEST_F(Leesmail, BestandWaaruitGeopendGaatZelfMee) {
  ASSERT_TRUE(mapi_uit()) << "run with WINEDLLOVERRIDES naming mapi32= (ctest sets it)";
  fs::path brief = map_.map() / "brief.txt";
  ASSERT_TRUE(schrijf_bestand(brief, "Beste lezer,\n"));
  toon(document_uit_tekst("brief.txt", "Beste lezer,"), Bronbestand{pad_tekst(brief), false});
  opdracht(LEES_MAILEN);
  ASSERT_EQ(verslag_.bijlagen.size(), 1u);
  EXPECT_EQ(verslag_.bijlagen[0], brief);
  EXPECT_EQ(verslag_.links, std::vector<std::string>{"mailto:?subject=brief"});
  EXPECT_EQ(verslag_.meldingen, std::vector<std::string>{tekst("MailKlembord")});
  EXPECT_FALSE(fs::exists(mailmap_));  // nothing had to be made
  EXPECT_TRUE(bestuurder::krijgt_focus(tekstvak()));
}

TEST_F(Leesmail, ScanGaatAlsPdfMetVeiligeNaam) {
  ASSERT_TRUE(mapi_uit()) << "run with WINEDLLOVERRIDES naming mapi32= (ctest sets it)";
  toon(scan("Brief 1/2: gemeente"));
  opdracht(LEES_MAILEN);
  fs::path verwacht = mailmap_ / "Brief 1-2- gemeente.pdf";
  ASSERT_EQ(verslag_.bijlagen.size(), 1u);
  EXPECT_EQ(verslag_.bijlagen[0], verwacht);
  // The subject keeps the title as it is.
  EXPECT_EQ(verslag_.links, std::vector<std::string>{mail_link("Brief 1/2: gemeente")});
  auto terug = open_document(verwacht, nullptr, negeer_voortgang);
  ASSERT_TRUE(terug) << terug.error();
  EXPECT_THAT(terug->tekst, HasSubstr("Tweede pagina"));
  EXPECT_TRUE(bestuurder::krijgt_focus(tekstvak()));
}

TEST_F(Leesmail, TekstOfVerdwenenBestandGaatAlsTekstbestand) {
  ASSERT_TRUE(mapi_uit()) << "run with WINEDLLOVERRIDES naming mapi32= (ctest sets it)";
  Document d = document_uit_tekst("notitie.docx", "Eerste regel\nTweede regel");
  const std::string tekst = d.tekst;
  // The file it was opened from is gone: the text is mailed instead.
  toon(std::move(d), Bronbestand{pad_tekst(map_.map() / "weg.docx"), false});
  opdracht(LEES_MAILEN);
  fs::path verwacht = mailmap_ / "notitie.txt";
  ASSERT_EQ(verslag_.bijlagen.size(), 1u);
  EXPECT_EQ(verslag_.bijlagen[0], verwacht);
  EXPECT_EQ(lees_bestand(verwacht).value_or(""), "\xEF\xBB\xBF" + tekst);
  EXPECT_EQ(verslag_.links, std::vector<std::string>{"mailto:?subject=notitie"});
}

// Once the mail program has it (a stand-in mapi32.dll), a copy made for
// mailing goes; the user's own file that went as it was stays.
TEST_F(Leesmail, KopieGaatZodraDeMailHaarHeeft) {
  zet_mapi_bibliotheek(pad(NEP_MAPI));
  const fs::path opname = map_.map() / "mapi.txt";
  zet_omgeving("QUORVEL_NEP_MAPI_VERSLAG", pad_tekst(opname));
  zet_omgeving("QUORVEL_NEP_MAPI_CODE", "0");
  const fs::path eigen = map_.map() / "brief.txt";
  ASSERT_TRUE(schrijf_bestand(eigen, "Beste lezer,\n"));
  struct Geval {
    Document document;
    std::optional<Bronbestand> bron;
    fs::path bijlage;
  };
  Geval gevallen[] = {
      {scan("Brief 1"), std::nullopt, mailmap_ / "Brief 1.pdf"},
      {document_uit_tekst("notitie", "Geheime tekst"), std::nullopt, mailmap_ / "notitie.txt"},
      {document_uit_tekst("brief.txt", "Beste lezer,"), Bronbestand{pad_tekst(eigen), false}, eigen},
  };
  for (auto& g : gevallen) {
    SCOPED_TRACE(pad_tekst(g.bijlage));
    fs::remove(opname);
    if (g.bron) toon(std::move(g.document), *g.bron);
    else toon(std::move(g.document));
    opdracht(LEES_MAILEN);
    EXPECT_THAT(lees_bestand(opname).value_or(""), HasSubstr("|" + pad_tekst(g.bijlage) + "|"));
    EXPECT_EQ(fs::exists(g.bijlage), g.bron.has_value());
    EXPECT_TRUE(verslag_.bijlagen.empty());
  }
  zet_mapi_bibliotheek({});
  zet_omgeving("QUORVEL_NEP_MAPI_VERSLAG", "");
  zet_omgeving("QUORVEL_NEP_MAPI_CODE", "");
}

TEST_F(Leesmail, BijlageDieNietLuktWordtGemeld) {
  ASSERT_TRUE(mapi_uit()) << "run with WINEDLLOVERRIDES naming mapi32= (ctest sets it)";
  // A folder where the attachment should go: it cannot be written.
  ASSERT_TRUE(maak_mappen(mailmap_ / "kapot.pdf"));
  ASSERT_TRUE(maak_mappen(mailmap_ / "kapot.txt"));
  for (bool met_beelden : {true, false}) {
    SCOPED_TRACE(met_beelden);
    toon(met_beelden ? scan("kapot") : document_uit_tekst("kapot", "tekst"));
    Verloop v;
    lees_melding(v);
    opdracht(LEES_MAILEN);
    EXPECT_THAT(v.melding, ::testing::Contains("Emailing does not work"));
    EXPECT_TRUE(verslag_.bijlagen.empty());
    EXPECT_TRUE(bestuurder::krijgt_focus(tekstvak()));
  }
}
