#include <gtest/gtest.h>

#include "documenten/formaten.h"
#include "documenten/lezen.h"
#include "documenten/lezers.h"
#include "kern/teksten.h"
#include "tests/hulp/testhulp.h"

namespace {

fs::path fixture(std::string_view naam) { return bronmap() / "tests" / "documenten" / "fixtures" / pad(naam); }

struct Verwacht {
  std::string bestand;
  std::string tekst;  // or "FOUT: " and the failure text's key
  std::vector<std::string> koppen;
};

class Lezers : public ::testing::Test {
 protected:
  void SetUp() override { zet_taal_engels(true); }
};

TEST_F(Lezers, ElkeSoortFixture) {
  const Verwacht gevallen[] = {
      {"brief.docx",
       "Inleiding\r\n\r\nGewone tekst & meer.\r\n\r\nOverzicht\r\n\r\nTweede kop\r\n\r\nDe titel\r\n\r\nOndertitel\r\n\r\n"
       "Regel een regel twee\ttab\r\n\r\nNaam | Adres\r\n\r\nJan | Dorp 1\r\n\r\nSlot\r\n",
       {"Inleiding", "Overzicht", "Tweede kop", "De titel"}},
      // Written by LibreOffice: the text box's text once, after the words of
      // its paragraph.
      {"tekstvak.docx",
       "Eerste alinea.\r\n\r\nVoor het vak na het vak.\r\n\r\nJan Jansen\r\n\r\nDorpsstraat 1\r\n\r\nSlot.\r\n"},
      {"zonder_document.docx", "FOUT: LezenKapot"},
      {"kapotte_xml.docx", "FOUT: LezenKapot"},
      {"boek.xlsx",
       "Cijfers\r\n\r\nNaam | Bedrag\r\n\r\nvier | 12.5 | 1 | #DIV/0!\r\n\r\ninline | 7\r\n\r\nSheet 2\r\n\r\n"
       "rijk opgemaakt\r\n",
       {"Cijfers", "Sheet 2"}},
      {"terugval.xlsx", "Sheet 1\r\n\r\ntwee\r\n\r\nSheet 2\r\n\r\ntien\r\n", {"Sheet 1", "Sheet 2"}},
      // Written by LibreOffice: dates and times as it shows them, in Dutch
      // and English formats, counted from 1900 and from 1904; plain numbers
      // as stored.
      {"datums.xlsx",
       "20-1-2025 | woensdag, 5 maart 2025 | 09 okt 25 | 07:05:09 | 37:30 | 2:30 PM\r\n\r\n"
       "February 29, 2024 | 31/12/2024 | 4-7-99 | 1234.5 | 45678 | 1/20/25\r\n"},
      {"datums1904.xlsx",
       "20-1-2025 | woensdag, 5 maart 2025 | 09 okt 25 | 07:05:09 | 37:30 | 2:30 PM\r\n\r\n"
       "February 29, 2024 | 31/12/2024 | 4-7-99 | 1234.5 | 45678 | 1/20/25\r\n"},
      {"geen_zip.xlsx", "FOUT: LezenKapot"},
      {"dias.pptx", "Slide 1\r\n\r\nWelkom\r\n\r\nTweede regel\r\n\r\nSlide 2\r\n\r\nSlide 3\r\n\r\nLaatste\r\n",
       {"Slide 1", "Slide 2", "Slide 3"}},
      // Written by LibreOffice, then the last slide moved to the front.
      {"herschikt.pptx",
       "Slide 1\r\n\r\nOver kersen\r\n\r\nSlide 2\r\n\r\nOver appels\r\n\r\nEerste Tweede\r\n\r\n"
       "Slide 3\r\n\r\nOver peren\r\n",
       {"Slide 1", "Slide 2", "Slide 3"}},
      {"tekst.odt", "Hoofdstuk\r\n\r\nEen twee\r\ndrie\tvier\r\n\r\nA | B | C\r\n\r\nVoornoot\r\n\r\nna\r\n",
       {"Hoofdstuk"}},
      {"REKEN.ODS", "Blad & een\r\n\r\n1 | 2\r\n", {"Blad & een"}},
      {"sjabloon.ots", "1 | 2\r\n"},
      {"praat.odp",
       "Slide 1\r\n\r\nDia tekst 1\r\n\r\nSlide 2\r\n\r\nDia tekst 2\r\n\r\nSlide 3\r\n\r\nDia tekst 3\r\n",
       {"Slide 1", "Slide 2", "Slide 3"}},
      {"kapot.odt", "FOUT: LezenKapot"},
      {"boek.epub", "Het Boek\r\n\r\nEen\r\n\r\nEerste hoofdstuk.\r\n\r\nTwee\r\n\r\nBoven in het archief.\r\n",
       {"Het Boek", "Een", "Twee"}},
      {"beveiligd.epub", "FOUT: LezenEpubBeveiligd"},
      {"verhuld.epub", "Verhuld\r\n\r\nKoffie\r\n\r\nIn het caf\xC3\xA9.\r\n", {"Verhuld", "Koffie"}},
      {"leeg.epub", "FOUT: LezenKapot"},
      {"oud.doc",
       "Eerste alinea.\r\n\r\nZo\xE2\x80\x99n \xE2\x80\x9C" "citaat\xE2\x80\x9D \xC2\x9C.\r\n\r\n"
       "Link: Klik hier en pagina 7.\r\n\r\nNaam | Adres\r\n\r\nJan | Dorp\r\n\r\nRegel\r\nbreuk\r\n\r\n"
       "\xE2\x82\xAC \xC3\xA9\xF0\x9F\x98\x80 slot\r\n"},
      {"tabel1.doc", "Uit 1Table.\r\n"},
      {"versleuteld.doc", "FOUT: LezenWordWachtwoord"},
      {"wachtwoord.doc", "FOUT: LezenWordWachtwoord"},
      {"brief.rtf",
       "Inleiding\r\n\r\nHallo \xC3\xA9\xE2\x82\xAC\xC2\x8A\r\n\r\nTweede kop\r\n\r\n\xE2\x82\xAC euro\r\n\r\nA | B\r\n\r\n"
       "\xE2\x80\x9Cx\xE2\x80\x9D\r\ny\tz\xC2\xA0{}\r\n\r\nlaatste\r\n",
       {"Inleiding", "Tweede kop"}},
      {"lach.rtf", "Hallo \xF0\x9F\x98\x80 daar\r\n\r\nna plaatje\r\n"},
      {"pagina.html", "Kop & meer\r\n\r\nHallo wereld\r\n\r\nNaam | Jan\r\n\r\ncaf\xC3\xA9\r\n", {"Kop & meer"}},
      {"utf16le.txt", "eerste\r\n  tweede\r\n\r\nvierde \xE2\x82\xAC\r\n"},
      {"utf16be.txt", "eerste\r\n  tweede\r\n\r\nvierde \xE2\x82\xAC\r\n"},
      {"utf16le_zonder_bom.txt", "eerste\r\n  tweede\r\n\r\nvierde \xE2\x82\xAC\r\n"},
      {"utf16be_zonder_bom.txt", "eerste\r\n  tweede\r\n\r\nvierde \xE2\x82\xAC\r\n"},
      {"met_nul.txt", "voor na\r\nslot\r\n"},
      // Written by Python's email package.
      {"prijzen.mht",
       "Prijzen\r\n\r\nKoffie kost \xE2\x82\xAC 2,50 in het caf\xC3\xA9 = goedkoop.\r\n\r\n"
       "Een lange regel die gebroken wordt. Een lange regel die gebroken wordt. Een lange regel die gebroken wordt. "
       "Een lange regel die gebroken wordt.\r\n",
       {"Prijzen"}},
      {"los.mhtml", "\xE2\x80\x9C" "Caf\xC3\xA9\xE2\x80\x9D \xE2\x80\x93 \xE2\x82\xAC\r\n"},
      {"utf8bom.txt", "eerste\r\n  tweede\r\n\r\nvierde \xE2\x82\xAC\r\n"},
      {"cp1252.txt", "\"hi\" caf\xC3\xA9 \xC2\x8A\r\n"},
      {"notities.md", "# Geen kop\r\nregel\r\n"},
  };
  for (const auto& g : gevallen) {
    auto d = open_document(fixture(g.bestand), nullptr, &negeer_voortgang);
    if (g.tekst.starts_with("FOUT: ")) {
      ASSERT_FALSE(d) << g.bestand;
      EXPECT_EQ(d.error(), tekst(g.tekst.substr(6))) << g.bestand;
      continue;
    }
    ASSERT_TRUE(d) << g.bestand << ": " << d.error();
    EXPECT_EQ(d->titel, g.bestand);
    EXPECT_EQ(d->tekst, g.tekst) << g.bestand;
    std::vector<std::string> koppen;
    for (const auto& k : d->koppen) koppen.push_back(k.titel);
    EXPECT_EQ(koppen, g.koppen) << g.bestand;
    EXPECT_TRUE(d->paginabegin.empty());
  }
}

// One document written by LibreOffice in three formats: the RTF and Word 97
// files give the headings of the DOCX, without the numbers of numbered
// headings, a line break read as a space, a non-breaking space kept.
TEST_F(Lezers, KoppenAlsInDocx) {
  const std::vector<std::string> verwacht = {"Koppen en stijlen", "Eerste hoofdstuk", "Een deel over twee regels",
                                             "Tweede\xC2\xA0hoofdstuk"};
  for (auto naam : {"koppen.docx", "koppen.rtf", "koppen.doc"}) {
    auto d = open_document(fixture(naam), nullptr, &negeer_voortgang);
    ASSERT_TRUE(d) << naam << ": " << d.error();
    std::vector<std::string> koppen;
    for (const auto& k : d->koppen) koppen.push_back(k.titel);
    EXPECT_EQ(koppen, verwacht) << naam;
    EXPECT_NE(d->tekst.find("Naam | Plaats"), std::string::npos) << naam;
  }
}

TEST_F(Lezers, SoortAlleenUitDeExtensie) {
  struct Geval {
    std::string pad, fout_sleutel;
  };
  const Geval gevallen[] = {
      {"map/Brief.PDF", "LezenGeenPdfium"}, {"brief.pdf", "LezenGeenPdfium"}, {"brief.Pdf", "LezenGeenPdfium"},
      {"map/.pdf", "LezenSoortOnbekend"},   {"archief.tar.gz", "LezenSoortOnbekend"},
      {"zonder", "LezenSoortOnbekend"},     {"map/..", "LezenSoortOnbekend"},
  };
  for (const auto& g : gevallen) {
    auto d = open_document(pad(g.pad), nullptr, &negeer_voortgang);
    ASSERT_FALSE(d) << g.pad;
    EXPECT_EQ(d.error(), tekst(g.fout_sleutel)) << g.pad;
  }
  EXPECT_EQ(documenttitel(pad("map/brief 12.pdf")), "brief 12.pdf");
  EXPECT_EQ(documenttitel(pad("map/..")), "");
  EXPECT_EQ(documentextensie(pad("Brief.\xC3\x89PUB")), "\xC3\xA9pub");
}

TEST_F(Lezers, OntbrekendBestandGeeftSysteemtekst) {
  // Every kind the same: the file is read in one place.
  for (auto naam : {"weg.txt", "weg.html", "weg.docx", "weg.rtf", "weg.epub", "weg.odt", "weg.xlsx", "weg.pptx",
                    "weg.doc"}) {
    auto d = open_document(fixture(naam), nullptr, &negeer_voortgang);
    ASSERT_FALSE(d);
    EXPECT_NE(d.error().find("os error"), std::string::npos) << naam << ": " << d.error();
  }
}

// A folder under a document's name gives the system's description; a file
// over the limit of its kind is turned down before it is read (the files are
// sparse: they take no room on disk).
TEST_F(Lezers, MapOfTeGrootBestand) {
  TijdelijkeGegevensmap t;
  for (auto naam : {"map.txt", "map.docx", "map.doc"}) {
    fs::create_directory(t.map() / naam);
    auto d = open_document(t.map() / naam, nullptr, &negeer_voortgang);
    ASSERT_FALSE(d) << naam;
    EXPECT_NE(d.error().find("os error"), std::string::npos) << naam << ": " << d.error();
  }
  const struct {
    const char* naam;
    std::uint64_t grens;
  } gevallen[] = {{"groot.txt", GRENS_TEKST}, {"groot.html", GRENS_TEKST}, {"groot.rtf", GRENS_RTF},
                  {"groot.doc", GRENS_WORD97}};
  for (const auto& g : gevallen) {
    auto p = t.map() / g.naam;
    ASSERT_TRUE(schrijf_bestand(p, "{\\rtf1 "));
    ASSERT_TRUE(zet_bestandsgrootte(p, g.grens + 1)) << g.naam;
    auto d = open_document(p, nullptr, &negeer_voortgang);
    ASSERT_FALSE(d) << g.naam;
    EXPECT_EQ(d.error(), tekst_met("LezenTeGroot", {std::to_string(g.grens / 1'000'000 + 1),
                                                    std::to_string(g.grens / 1'000'000)}))
        << g.naam;
  }
}

// A package has no limit of its own: only its directory and the parts the
// reader asks for are read, never the rest of the file.
TEST_F(Lezers, PakketLeestAlleenWatNodigIs) {
  TijdelijkeGegevensmap t;
  zip::Schrijver s;
  const std::string xml =
      "<w:document xmlns:w=\"w\"><w:body><w:p><w:r><w:t>Klein</w:t></w:r></w:p></w:body></w:document>";
  ASSERT_TRUE(zip::voeg_toe(s, "word/document.xml", xml));
  auto klein = zip::sluit_af(s);
  ASSERT_TRUE(klein);
  // The same package behind 3 GB of unwritten bytes, as in a self-extracting
  // archive: the entries' offsets are moved along.
  const std::uint64_t gat = 3'000'000'000;
  auto p = t.map() / "groot.docx";
  ASSERT_TRUE(schrijf_bestand(p, ""));
  ASSERT_TRUE(zet_bestandsgrootte(p, gat));
  auto archief = zip::open_archief(*klein);
  ASSERT_TRUE(archief);
  std::string staart = *klein;
  // Offsets of the local header (central directory) and of the directory (end record).
  const std::size_t map = archief->centraal_begin;
  auto zet32 = [&](std::size_t pos, std::uint64_t w) {
    for (int i = 0; i < 4; ++i) staart[pos + i] = static_cast<char>((w >> (8 * i)) & 0xFF);
  };
  zet32(map + 42, gat);
  zet32(staart.size() - 22 + 16, gat + map);
  ASSERT_TRUE(voeg_toe_aan_bestand(p, staart));
  auto d = open_document(p, nullptr, &negeer_voortgang);
  ASSERT_TRUE(d) << d.error();
  EXPECT_EQ(d->tekst, "Klein\r\n");
}

}  // namespace

#include "kern/zip.h"

namespace {

std::string pakket(const std::vector<std::pair<std::string, std::string>>& delen) {
  zip::Schrijver s;
  for (const auto& [naam, inhoud] : delen) EXPECT_TRUE(zip::voeg_toe(s, naam, inhoud));
  return *zip::sluit_af(s);
}

TEST(Vijandig, GeenCrashOfOnbegrensdGeheugen) {
  zet_taal_engels(true);
  const std::string kapot = tekst("LezenKapot");
  // Nesting far deeper than any document: the XML reader stops it.
  std::string diep = "<w:document><w:body>";
  for (int i = 0; i < 100000; ++i) diep += "<w:p>";
  auto d = docx_uit_bytes(pakket({{"word/document.xml", diep}}), "t");
  ASSERT_FALSE(d);
  EXPECT_EQ(d.error(), kapot);
  auto o = opendocument_uit_bytes(pakket({{"content.xml", diep}}), "t.odt");
  ASSERT_FALSE(o);
  EXPECT_EQ(o.error(), kapot);

  // Every fixture cut short at several places ends in a document or a text.
  for (auto naam : {"brief.docx", "boek.xlsx", "dias.pptx", "tekst.odt", "boek.epub", "oud.doc", "brief.rtf"}) {
    auto bytes = lees_bestand(fixture(naam));
    ASSERT_TRUE(bytes) << naam;
    for (std::size_t lengte : {std::size_t{0}, std::size_t{3}, bytes->size() / 3, bytes->size() / 2, bytes->size() - 1}) {
      std::string stuk = bytes->substr(0, lengte);
      std::string n = naam;
      Resultaat<Document> r = n.ends_with(".docx")  ? docx_uit_bytes(stuk, n)
                              : n.ends_with(".xlsx") ? xlsx_uit_bytes(stuk, n)
                              : n.ends_with(".pptx") ? pptx_uit_bytes(stuk, n)
                              : n.ends_with(".odt")  ? opendocument_uit_bytes(stuk, n)
                              : n.ends_with(".epub") ? epub_uit_bytes(stuk, n)
                              : n.ends_with(".doc")  ? word97_uit_bytes(stuk, n)
                                                     : rtf_uit_bytes(stuk, n);
      if (!r) {
        EXPECT_FALSE(r.error().empty()) << naam << " " << lengte;
      }
    }
  }

  // A sheet listed a thousand times over is read a thousand times, but the
  // archive reader's limit on inflated bytes bounds the work.
  std::string rels = "<Relationships><Relationship Id=\"r\" Target=\"worksheets/sheet1.xml\"/></Relationships>";
  std::string wb = "<workbook><sheets>";
  for (int i = 0; i < 1000; ++i) wb += "<sheet r:id=\"r\" name=\"b\"/>";
  wb += "</sheets></workbook>";
  auto x = xlsx_uit_bytes(pakket({{"xl/workbook.xml", wb},
                                  {"xl/_rels/workbook.xml.rels", rels},
                                  {"xl/worksheets/sheet1.xml", "<worksheet><sheetData><row><c><v>1</v></c></row></sheetData></worksheet>"}}),
                          "t");
  ASSERT_TRUE(x);
  EXPECT_EQ(x->koppen.size(), 1000u);
}

// content.xml is read as it is inflated, in pieces of 256 KiB: a document of
// many pieces, characters and references cut at the seams, reads as a whole.
TEST(OpenDocument, InhoudInStukken) {
  zet_taal_engels(true);
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document-content><office:body><office:text>";
  std::string verwacht;
  std::vector<std::string> koppen;
  for (int i = 0; i < 12000; ++i) {
    if (i % 1000 == 0) {
      koppen.push_back("Deel " + std::to_string(i / 1000));
      xml += "<text:h text:outline-level=\"1\">" + koppen.back() + "</text:h>";
      verwacht += koppen.back() + "\r\n\r\n";
    }
    const std::string nr = std::to_string(i);
    xml += "<text:p text:style-name=\"P1\">Alinea " + nr + " caf\xC3\xA9 \xE2\x82\xAC\xF0\x9F\x98\x80 &amp;<text:s/>&#x41;" +
           "<text:span>" + nr + "</text:span></text:p>";
    verwacht += "Alinea " + nr + " caf\xC3\xA9 \xE2\x82\xAC\xF0\x9F\x98\x80 & A" + nr + "\r\n\r\n";
  }
  xml += "<table:table><table:table-row><table:table-cell><text:p>x</text:p></table:table-cell>"
         "<table:table-cell><text:p>y</text:p></table:table-cell></table:table-row></table:table>";
  verwacht += "x | y\r\n";
  xml += "</office:text></office:body></office:document-content>";
  ASSERT_GT(xml.size(), 1u << 20);

  auto d = opendocument_uit_bytes(pakket({{"mimetype", "application/vnd.oasis.opendocument.text"}, {"content.xml", xml}}),
                                  "groot.odt");
  ASSERT_TRUE(d) << d.error();
  EXPECT_TRUE(d->tekst == verwacht);
  std::vector<std::string> gevonden;
  for (const auto& k : d->koppen) gevonden.push_back(k.titel);
  EXPECT_EQ(gevonden, koppen);

  // Failures keep their order: a damaged archive before text that is no
  // UTF-8, and that before broken XML, wherever in the entry each lies.
  const std::string kapot = tekst("LezenKapot");
  std::string xml_fout = xml;
  xml_fout.replace(xml_fout.rfind("</office:body>"), 14, "</office:bodi>");
  std::string geen_utf8 = xml_fout;
  geen_utf8.replace(geen_utf8.rfind("caf\xC3\xA9"), 5, "caf\xE9 ");
  struct Geval {
    std::string naam;
    std::string inhoud;
    bool crc_kapot;
    std::string fout;
  };
  const Geval gevallen[] = {
      {"xml", xml_fout, false, kapot},
      {"utf8", geen_utf8, false, "deel is geen geldige UTF-8-tekst: content.xml"},
      {"crc", geen_utf8, true, "CRC-32 klopt niet: content.xml"},
      {"vroege xml-fout", "<a></b>" + xml, true, "CRC-32 klopt niet: content.xml"},
  };
  for (const auto& g : gevallen) {
    std::string b = pakket({{"content.xml", g.inhoud}});
    if (g.crc_kapot) {
      const auto centraal = b.find(std::string("PK\x01\x02", 4));
      b[centraal + 16] ^= 1;
    }
    auto r = opendocument_uit_bytes(b, "t.odt");
    ASSERT_FALSE(r) << g.naam;
    EXPECT_EQ(r.error(), g.fout) << g.naam;
  }
}

}  // namespace

namespace {

// Which cells of a workbook are dates: a number cell whose style has a date
// or time format, built-in (14 in the workbook's language: that of its own
// formats, else the program's) or its own (which may take a built-in
// number); never a text, a formula's text or a style that is not there.
TEST(Rekenblad, DatumsAlleenInGetalcellenMetEenDatumnotatie) {
  const std::string blad =
      "<worksheet><sheetData><row>"
      "<c s=\"1\"><v>45677</v></c><c s=\"2\" t=\"n\"><v>45677.5</v></c><c s=\"3\"><v>45677</v></c>"
      "<c s=\"0\"><v>45677</v></c><c s=\"1\" t=\"s\"><v>0</v></c><c s=\"1\" t=\"str\"><v>45677</v></c>"
      "<c s=\"9\"><v>45677</v></c><c s=\"1\"><v>niet</v></c><c s=\"1\"><v>-3</v></c><c s=\"4\"><v>45677</v></c>"
      "</row></sheetData></worksheet>";
  auto stijlen = [](std::string_view eigen) {
    return "<styleSheet><numFmts>" + std::string(eigen) +
           "<numFmt numFmtId=\"20\" formatCode=\"0.0\"/></numFmts>"
           "<cellStyleXfs><xf numFmtId=\"14\"/></cellStyleXfs>"
           "<cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"14\"/><xf numFmtId=\"22\"/><xf numFmtId=\"164\"/>"
           "<xf numFmtId=\"20\"/></cellXfs></styleSheet>";
  };
  struct Geval {
    bool engels;
    std::string eigen, verwacht;
  } gevallen[] = {
      {false, "<numFmt numFmtId=\"164\" formatCode=\"d mmmm\"/>",
       "20-1-2025 | 20-1-2025 12:00 | 20 januari | 45677 | tekst | 45677 | 45677 | niet | -3 | 45677"},
      {true, "<numFmt numFmtId=\"164\" formatCode=\"d mmmm\"/>",
       "20/01/2025 | 20/01/2025 12:00 | 20 January | 45677 | tekst | 45677 | 45677 | niet | -3 | 45677"},
      {true, "<numFmt numFmtId=\"164\" formatCode=\"[$-409]mmmm d\"/>",
       "1/20/2025 | 1/20/2025 12:00 | January 20 | 45677 | tekst | 45677 | 45677 | niet | -3 | 45677"},
  };
  for (const auto& g : gevallen) {
    zet_taal_engels(g.engels);
    auto d = xlsx_uit_bytes(pakket({{"xl/worksheets/sheet1.xml", blad},
                                    {"xl/sharedStrings.xml", "<sst><si><t>tekst</t></si></sst>"},
                                    {"xl/styles.xml", stijlen(g.eigen)}}),
                            "t");
    ASSERT_TRUE(d) << d.error();
    EXPECT_EQ(d->tekst, g.verwacht + "\r\n") << g.eigen;
  }
  zet_taal_engels(true);
}

// A date or time cell of OpenDocument without text of its own shows its
// value in its style's format, or in the short date or the time of day.
TEST(Rekenblad, OpenDocumentDatumZonderTekst) {
  const std::string inhoud =
      "<office:document-content><office:automatic-styles>"
      "<number:date-style style:name=\"N1\" number:language=\"nl\" number:country=\"NL\">"
      "<number:day-of-week number:style=\"long\"/><number:text> </number:text><number:day/><number:text> "
      "</number:text><number:month number:textual=\"true\" number:style=\"long\"/></number:date-style>"
      "<number:time-style style:name=\"N2\" number:truncate-on-overflow=\"false\"><number:hours/>"
      "<number:text>:</number:text><number:minutes number:style=\"long\"/><number:text>:</number:text>"
      "<number:seconds number:style=\"long\" number:decimal-places=\"1\"/></number:time-style>"
      "<style:style style:name=\"ce1\" style:family=\"table-cell\" style:data-style-name=\"N1\"/>"
      "<style:style style:name=\"ce2\" style:family=\"table-cell\" style:data-style-name=\"N2\"/>"
      "</office:automatic-styles><office:body><office:spreadsheet><table:table table:name=\"B\"><table:table-row>"
      "<table:table-cell office:value-type=\"date\" office:date-value=\"2025-03-05\" table:style-name=\"ce1\"/>"
      "<table:table-cell office:value-type=\"time\" office:time-value=\"PT37H30M05.25S\" table:style-name=\"ce2\"/>"
      "<table:table-cell office:value-type=\"date\" office:date-value=\"2025-03-05T14:30:00\"></table:table-cell>"
      "<table:table-cell office:value-type=\"time\" office:time-value=\"PT14H30M00S\"/>"
      "<table:table-cell office:value-type=\"date\" office:date-value=\"2025-03-05\" table:style-name=\"ce1\">"
      "<text:p>zoals getoond</text:p></table:table-cell>"
      "<table:table-cell office:value-type=\"date\" office:date-value=\"gisteren\"/>"
      "</table:table-row></table:table></office:spreadsheet></office:body></office:document-content>";
  zet_taal_engels(false);
  auto d = opendocument_uit_bytes(pakket({{"content.xml", inhoud}}), "t.ods");
  zet_taal_engels(true);
  ASSERT_TRUE(d) << d.error();
  EXPECT_EQ(d->tekst, "B\r\n\r\nwoensdag 5 maart | 37:30:05.3 | 5-3-2025 14:30:00 | 14:30:00 | zoals getoond\r\n");
}

}  // namespace

namespace {

// A comment in a heading, as LibreOffice keeps the remarks of a converted
// web page, leaves the heading whole and is not read.
TEST(OpenDocument, OpmerkingInKop) {
  const std::string inhoud =
      "<office:document-content><office:body><office:text><text:h text:outline-level=\"1\">"
      "<office:annotation><dc:creator>Jan</dc:creator><text:p>Een opmerking</text:p></office:annotation>"
      "Kop<office:annotation-end/> verder</text:h><text:p>Tekst</text:p></office:text></office:body>"
      "</office:document-content>";
  auto d = opendocument_uit_bytes(pakket({{"content.xml", inhoud}}), "t.odt");
  ASSERT_TRUE(d) << d.error();
  EXPECT_EQ(d->tekst, "Kop verder\r\n\r\nTekst\r\n");
  ASSERT_EQ(d->koppen.size(), 1u);
  EXPECT_EQ(d->koppen[0].titel, "Kop verder");
}

}  // namespace
