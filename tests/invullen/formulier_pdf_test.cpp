// Reading the fields of PDF forms as questions, and writing answers back.
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "invullen/handtekening.h"
#include "tests/hulp/half_geschreven.h"
#include "tests/invullen/invul_hulp.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

struct Verwacht {
  std::string vraagtekst;
  VeldSoort soort;
  std::string waarde;
  std::vector<std::string> opties;
  std::uint32_t pagina = 0;
  bool verplicht = false, meerregelig = false, handtekening = false;
};

void vergelijk(const std::vector<Veld>& velden, const std::vector<Verwacht>& verwacht) {
  ASSERT_EQ(velden.size(), verwacht.size());
  for (std::size_t i = 0; i < velden.size(); ++i) {
    SCOPED_TRACE(verwacht[i].vraagtekst);
    EXPECT_EQ(velden[i].vraagtekst, verwacht[i].vraagtekst);
    EXPECT_EQ(velden[i].soort, verwacht[i].soort);
    EXPECT_EQ(velden[i].waarde, verwacht[i].waarde);
    EXPECT_EQ(velden[i].opties, verwacht[i].opties);
    EXPECT_EQ(velden[i].pagina, verwacht[i].pagina);
    EXPECT_EQ(velden[i].verplicht, verwacht[i].verplicht);
    EXPECT_EQ(velden[i].meerregelig, verwacht[i].meerregelig);
    EXPECT_EQ(velden[i].handtekening, verwacht[i].handtekening);
  }
}

using S = VeldSoort;

// A reportlab form through the build's own PDF library: every kind of field,
// labels from the left, the right, above and a tooltip, the read-only field
// left out, the pages in order.
TEST_F(InvulTest, ReportlabFormulier) {
  auto velden = lees_formuliervelden(invul_fixture("aanvraag.pdf"));
  ASSERT_TRUE(velden) << velden.error();
  vergelijk(*velden, {
                         {"Voorletters", S::Tekst, "", {}},
                         {"Achternaam", S::Tekst, "", {}, 0, true},
                         {"Geboortedatum", S::Tekst, "", {}},
                         {"Uw e-mailadres", S::Tekst, "", {}},
                         {"Toelichting", S::Tekst, "", {}, 0, false, true},
                         // reportlab marks its boxes required
                         {"Ik ga akkoord met de voorwaarden", S::Vinkje, "", {}, 0, true},
                         {"Stuur mij een kopie", S::Vinkje, "1", {}, 0, true},
                         {"Hoe wilt u het geld ontvangen?", S::Rondje, "", {"Per maand", "Per kwartaal", "Per jaar"}, 0, true},
                         {"Gemeente", S::Lijst, "0", {"Amsterdam", "Utrecht", "Zwolle"}},
                         {"Zorgverzekeraar", S::Lijst, "1", {"Achmea", "CZ", "Menzis", "VGZ"}},
                         {"Plaats en datum", S::Tekst, "", {}, 1},
                         {"Handtekening aanvrager", S::Tekst, "", {}, 1, false, false, true},
                     });
  const Veld& voorletters = velden->front();
  EXPECT_EQ(voorletters.rect, (std::array<float, 4>{200, 740, 320, 760}));
  EXPECT_EQ(voorletters.x, 200);
  EXPECT_EQ(voorletters.y, 760);
  EXPECT_EQ((*velden)[7].annots.size(), 3u);
}

// A form exported by LibreOffice Writer's own PDF filter.
TEST_F(InvulTest, WriterFormulier) {
  auto velden = lees_formuliervelden(invul_fixture("writer_formulier.pdf"));
  ASSERT_TRUE(velden) << velden.error();
  std::vector<std::string> vragen;
  std::vector<VeldSoort> soorten;
  for (const Veld& v : *velden) {
    vragen.push_back(v.vraagtekst);
    soorten.push_back(v.soort);
  }
  EXPECT_EQ(vragen, (std::vector<std::string>{"Voornaam", "Achternaam", "Uw telefoonnummer", "Opmerkingen",
                                              "Ik wil de nieuwsbrief", "Niveau: Beginner Gevorderd", "Locatie", "Dag"}));
  EXPECT_EQ(soorten, (std::vector<VeldSoort>{S::Tekst, S::Tekst, S::Tekst, S::Tekst, S::Vinkje, S::Rondje, S::Lijst,
                                             S::Lijst}));
  EXPECT_EQ((*velden)[5].opties, (std::vector<std::string>{"Beginner", "Gevorderd"}));
  EXPECT_EQ((*velden)[7].opties, (std::vector<std::string>{"Maandag", "Woensdag", "Vrijdag"}));
}

const std::string LANG = "Dit is een hele lange uitleg bij de vraag die links van het veld staat, met nog meer woorden: uw antwoord";

// One page with the cases of the label rules, radio groups, lists, signature
// questions and the annotations that are no questions.
std::string randgevallen_pdf() {
  std::string inhoud = tekst_op(20, 705, "Naam:") + tekst_op(150, 724, "Persoonsgegevens") +
                       tekst_op(20, 635, "Omgekeerd:") + tekst_op(20, 585, "Adres:") +
                       "BT /F1 3 Tf 145 525 Td (" + LANG + ") Tj ET\n" + tekst_op(20, 470, "Welke kleur?") +
                       tekst_op(35, 452, "Rood") + tekst_op(135, 452, "Groen") + tekst_op(20, 418, "Akkoord?") +
                       tekst_op(35, 400, "Ja") + tekst_op(135, 400, "Nee") + tekst_op(20, 345, "Stad:") +
                       tekst_op(20, 185, "Handtekening aanvrager:") + tekst_op(40, 62, "Ik ga akkoord");
  auto knop = [](const std::string& naam, const std::string& waarde, double x, double y, bool aan) {
    return "/FT /Btn /Ff 49152 /T (" + naam + ") /Rect [" + std::to_string(x) + " " + std::to_string(y) + " " +
           std::to_string(x + 12) + " " + std::to_string(y + 12) + "] /AS /" + (aan ? waarde : "Off") +
           " /AP << /N << /" + waarde + " null /Off null >> >>";
  };
  return maak_formulier({{inhoud,
                          {
                              "/FT /Tx /T (naam) /Rect [150 700 300 720]",
                              "/FT /Tx /T (omgekeerd) /Rect [150 650 300 630]",
                              "/FT /Tx /T (adres) /TU (Uw adres) /Rect [150 580 300 600]",
                              "/FT /Tx /T (lang) /Rect [400 520 550 540]",
                              knop("kleur", "rood", 20, 450, false),
                              knop("kleur", "groen", 120, 450, true),
                              knop("kleur", "blauw", 220, 450, false),
                              knop("leeg", "ja", 20, 398, false),
                              knop("leeg", "nee", 120, 398, false),
                              "/FT /Ch /T (stad) /Rect [150 340 300 360] /Opt [(Amsterdam) (Utrecht) (Zwolle)] /V (Utrecht)",
                              "/FT /Tx /T (Text7) /Rect [400 280 550 300]",
                              "/FT /Sig /T (ondertekening) /Rect [150 230 350 250]",
                              "/FT /Tx /T (f9) /Rect [200 180 350 200]",
                              "/FT /Tx /T (vast) /Ff 1 /Rect [150 130 300 150]",
                              "/FT /Btn /Ff 65536 /T (knop) /Rect [150 110 300 125]",
                              "/Subtype /Link /Rect [150 90 300 105]",
                              "/FT /Btn /T (akkoord) /Rect [20 60 32 72] /AS /Off /AP << /N << /Yes null /Off null >> >>",
                          }}});
}

TEST_F(InvulTest, Randgevallen) {
  auto velden = lees_met_eigen_tabel(randgevallen_pdf());
  std::string lang_label(LANG.substr(LANG.size() - 80));
  lang_label.erase(0, lang_label.find_first_not_of(' '));
  vergelijk(velden, {
                        {"Naam", S::Tekst, "", {}},
                        {"Omgekeerd", S::Tekst, "", {}},
                        {"Uw adres", S::Tekst, "", {}},  // the tooltip wins over the text left of it
                        {lang_label, S::Tekst, "", {}},  // only its last 80 characters
                        {"Welke kleur?", S::Rondje, "1", {"Rood", "Groen", "blauw"}},  // no text right: the export value
                        {"Akkoord?", S::Rondje, "", {"Ja", "Nee"}},
                        {"Stad", S::Lijst, "1", {"Amsterdam", "Utrecht", "Zwolle"}},
                        {"Question without a name (8)", S::Tekst, "", {}},
                        {"ondertekening", S::Tekst, "", {}, 0, false, false, true},  // a PDF signature field
                        {"Handtekening aanvrager", S::Tekst, "", {}, 0, false, false, true},
                        {"Ik ga akkoord", S::Vinkje, "", {}},
                    });
  ASSERT_EQ(velden.size(), 11u);
  EXPECT_EQ(velden[0].boven, "Persoonsgegevens");
  // Stored with its bottom above its top: the same as the normal rectangle.
  EXPECT_EQ(velden[1].rect, (std::array<float, 4>{150, 630, 300, 650}));
  EXPECT_EQ(velden[1].y, 650);
  EXPECT_THAT(velden[4].annots, ElementsAre(4u, 5u, 6u));
}

// Two fields and two check boxes on one row each: a label stops at the
// neighbouring widget, so that it never takes in its neighbour's text.
TEST_F(InvulTest, LabelStoptBijDeBuurman) {
  const std::string inhoud = tekst_op(20, 705, "Naam:") + tekst_op(220, 705, "Voorletters:") +
                             tekst_op(40, 602, "Ja") + tekst_op(100, 602, "Nee");
  auto velden = lees_met_eigen_tabel(maak_formulier(
      {{inhoud,
        {"/FT /Tx /T (a) /Rect [60 700 200 720]", "/FT /Tx /T (b) /Rect [300 700 400 720]",
         "/FT /Btn /T (c) /Rect [20 600 32 612] /AS /Off /AP << /N << /Yes null /Off null >> >>",
         "/FT /Btn /T (d) /Rect [80 600 92 612] /AS /Off /AP << /N << /Yes null /Off null >> >>"}}}));
  std::vector<std::string> vragen;
  for (const Veld& v : velden) vragen.push_back(v.vraagtekst);
  EXPECT_EQ(vragen, (std::vector<std::string>{"Naam", "Voorletters", "Ja", "Nee"}));
}

// A PDF without fields, one whose only field is read-only, and a page
// without widgets: no questions, no failure. Damaged bytes: "LezenKapot".
TEST_F(InvulTest, GeenVragenOfKapot) {
  for (const std::string& pdf :
       {pdfmotor_test::pagina_pdf(""), maak_formulier({{"", {"/FT /Tx /T (x) /Ff 1 /Rect [1 1 50 20]"}}}),
        maak_formulier({{"", {}}})})
    EXPECT_TRUE(lees_met_eigen_tabel(pdf).empty());
  const PdfiumTabel t = gekoppelde_pdfium_tabel();
  auto kapot = lees_formuliervelden_uit(t, "%PDF-1.7 niets");
  ASSERT_FALSE(kapot);
  EXPECT_EQ(kapot.error(), tekst("LezenKapot"));
  auto ontbreekt = lees_formuliervelden(map_.map() / "bestaat-niet.pdf");
  EXPECT_FALSE(ontbreekt);
}

// Damaged and hostile forms give questions or nothing, never a hang: a
// field whose parents form a cycle, rectangles beyond any number, a name
// with an unpaired surrogate, a list of many options, and a page of 20,000
// widgets (more than the neighbour rule looks at).
TEST_F(InvulTest, KapotteEnGroteFormulieren) {
  std::string opties;
  for (int i = 0; i < 10000; ++i) opties += "(o" + std::to_string(i) + ") ";
  // The widgets are objects 6, 7 and 8; 6 and 7 are each other's parent.
  const std::string pdf =
      maak_formulier({{"",
                       {"/FT /Tx /T (kring) /Parent 7 0 R /Rect [10 10 100 30]",
                        "/FT /Tx /T <FEFFD800004100420043> /Parent 6 0 R /Rect [1e400 -1e400 1e999 1e999]",
                        "/FT /Ch /T (veel) /Rect [10 300 100 320] /Opt [" + opties + "] /V (o9999)"}}});
  auto velden = lees_met_eigen_tabel(pdf);
  ASSERT_EQ(velden.size(), 3u);
  EXPECT_EQ(velden[0].opties.size(), 10000u);
  EXPECT_EQ(velden[0].waarde, "9999");
  for (const Veld& v : velden) {
    for (float c : v.rect) EXPECT_TRUE(std::isfinite(c));
    EXPECT_FALSE(v.vraagtekst.empty());
  }

  std::vector<std::string> widgets;
  for (int i = 0; i < 20000; ++i)
    widgets.push_back("/FT /Btn /Ff 49152 /T (r" + std::to_string(i % 7) + ") /Rect [" + std::to_string(i % 500) + " " +
                      std::to_string(i / 500) + " " + std::to_string(i % 500 + 5) + " " + std::to_string(i / 500 + 5) +
                      "] /AS /Off /AP << /N << /a null /Off null >> >>");
  auto groot = lees_met_eigen_tabel(maak_formulier({{"", widgets}}));
  ASSERT_EQ(groot.size(), 7u);  // one radio group per name
  std::size_t knoppen = 0;
  for (const Veld& v : groot) knoppen += v.annots.size();
  EXPECT_EQ(knoppen, 20000u);
}

TEST(Label, VanafEersteWoord) {
  std::pair<const char*, const char*> gevallen[] = {
      {". x Naam", "Naam"},          {"1. Naam", "1. Naam"},     {"rdl voorletters", "voorletters"},
      {"... 12 euro", "12 euro"},    {"\u20ac 5", "\u20ac 5"},   {"bv x", "bv x"},
      {"  ", ""},                    {"a\u00a0\u00a0b", "a b"},  {"xyz  \u00e9t\u00e9", "\u00e9t\u00e9"},
  };
  for (auto [in, uit] : gevallen) EXPECT_EQ(vanaf_eerste_woord(in), uit) << in;
}

TEST(Label, LeesbareVeldnaam) {
  std::pair<const char*, std::optional<std::string>> gevallen[] = {
      {"form1.voornaam_2[0]", "voornaam"},
      {"aanvraag.iban_nummer", "iban nummer"},
      {"Text1", std::nullopt},
      {"check_box", std::nullopt},
      {"x", std::nullopt},
      {"Veld-3", std::nullopt},
      {"a.b.Geboren_Op", "Geboren Op"},
      {"[0]", std::nullopt},
  };
  for (const auto& [in, uit] : gevallen) EXPECT_EQ(leesbare_veldnaam(in), uit) << in;
}

TEST(Label, SchoonLabel) {
  std::pair<const char*, const char*> gevallen[] = {
      {"Naam:........", "Naam"},       {"Geboortedatum: ___", "Geboortedatum"},
      {"Adres ...", "Adres"},          {"Bedrag ...:", "Bedrag ..."},
      {"......____\u2026\u2026", ""},  {"..._ _", "..._"},
      {"  Woonplaats : ", "Woonplaats"},
  };
  for (auto [in, uit] : gevallen) EXPECT_EQ(schoon_label(in), uit) << in;
}

Veld op(float x, float y, std::string naam = {}) {
  Veld v;
  v.x = x;
  v.y = y;
  v.naam = std::move(naam);
  return v;
}

std::vector<std::string> namen(const std::vector<Veld>& velden) {
  std::vector<std::string> n;
  for (const auto& v : velden) n.push_back(v.naam);
  return n;
}

// Rows: tops less than 6 apart are one row, left to right; otherwise the
// higher one first; equal places keep the order in which they were found.
TEST(Leesvolgorde, Rijen) {
  struct Geval {
    std::vector<Veld> velden;
    std::vector<std::string> volgorde;
  } gevallen[] = {
      {{op(300, 100, "a"), op(100, 105.9f, "b")}, {"b", "a"}},
      {{op(300, 106, "a"), op(100, 100, "b")}, {"a", "b"}},
      {{op(50, 700, "a"), op(50, 700, "b"), op(10, 700, "c")}, {"c", "a", "b"}},
      {{op(10, 100, "laag"), op(10, 500, "hoog"), op(10, 300, "midden")}, {"hoog", "midden", "laag"}},
      // A chain of near rows (100, 104, 108): no row holds tops more than 6
      // apart, whatever order the fields come in.
      {{op(30, 100, "a"), op(20, 104, "b"), op(10, 108, "c")}, {"c", "b", "a"}},
      {{op(10, 108, "c"), op(30, 100, "a"), op(20, 104, "b")}, {"c", "b", "a"}},
  };
  for (auto& g : gevallen) {
    sorteer_leesvolgorde(g.velden);
    EXPECT_EQ(namen(g.velden), g.volgorde);
  }
  EXPECT_TRUE(veld_leesvolgorde(op(100, 105.9f), op(300, 100)));
  EXPECT_FALSE(veld_leesvolgorde(op(100, 100), op(300, 106)));
}

// Wherever the comparison is consistent (rows well apart), the rows give the
// same order as a stable sort with it.
TEST(Leesvolgorde, ZoalsDeVergelijkingWaarDieKlopt) {
  std::mt19937 kans(17);
  for (int ronde = 0; ronde < 200; ++ronde) {
    std::vector<Veld> velden;
    int n = 1 + static_cast<int>(kans() % 30);
    for (int i = 0; i < n; ++i)
      velden.push_back(op(static_cast<float>(kans() % 8) * 50, 700.0f - 20.0f * (kans() % 10) + (kans() % 5),
                          std::to_string(i)));
    std::vector<Veld> verwacht = velden;
    std::stable_sort(verwacht.begin(), verwacht.end(), veld_leesvolgorde);
    sorteer_leesvolgorde(velden);
    ASSERT_EQ(namen(velden), namen(verwacht)) << ronde;
  }
}

// --- Writing

std::vector<Veld> met_antwoorden(std::vector<Veld> velden, const std::vector<std::string>& antwoorden) {
  for (std::size_t i = 0; i < velden.size() && i < antwoorden.size(); ++i) velden[i].waarde = antwoorden[i];
  return velden;
}

std::string schrijf(const PdfiumTabel& t, const std::string& pdf, const std::vector<Veld>& velden) {
  auto uit = formulier_met_antwoorden(t, pdf, velden);
  EXPECT_TRUE(uit) << (uit ? "" : uit.error());
  return uit.value_or("");
}

std::vector<std::string> antwoorden_van(const std::string& pdf) {
  std::vector<std::string> a;
  for (const Veld& v : lees_met_eigen_tabel(pdf)) a.push_back(v.waarde);
  return a;
}

std::string schrijfformulier() {
  auto knop = [](const std::string& waarde, double x, bool aan) {
    return "/FT /Btn /Ff 49152 /T (r) /Rect [" + std::to_string(x) + " 500 " + std::to_string(x + 12) +
           " 512] /AS /" + (aan ? waarde : "Off") + " /AP << /N << /" + waarde + " null /Off null >> >>";
  };
  return maak_formulier({{tekst_op(20, 705, "Tekst:") + tekst_op(40, 602, "Vinkje") + tekst_op(20, 520, "Rondje") +
                              tekst_op(20, 405, "Lijst:"),
                          {
                              "/FT /Tx /T (t) /Rect [150 700 300 720] /V (oud)",
                              "/FT /Btn /T (v) /Rect [20 600 32 612] /AS /Yes /V /Yes /AP << /N << /Yes null /Off null >> >>",
                              knop("a", 20, true),
                              knop("b", 120, false),
                              knop("c", 220, false),
                              "/FT /Ch /T (l) /Rect [150 400 300 420] /Opt [(een) (twee)] /V (een)",
                          }}});
}

// Each kind written as a user would; a radio group is never unticked and an
// index out of range or not a number changes nothing.
TEST_F(InvulTest, AntwoordenSchrijven) {
  const PdfiumTabel t = gekoppelde_pdfium_tabel();
  const std::string pdf = schrijfformulier();
  auto velden = lees_met_eigen_tabel(pdf);
  ASSERT_EQ(antwoorden_van(pdf), (std::vector<std::string>{"oud", "1", "0", "0"}));
  struct Geval {
    std::vector<std::string> geschreven, gelezen;
  } gevallen[] = {
      {{"nieuw \u00e9", "", "2", "1"}, {"nieuw \u00e9", "", "2", "1"}},
      {{"", "ja", "5", "-1"}, {"", "1", "0", "0"}},
      {{"oud", "1", "", "x"}, {"oud", "1", "0", "0"}},
      {{"  spaties  ", "1", "+1", "+1"}, {"spaties", "1", "1", "1"}},
  };
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.geschreven[0]);
    EXPECT_EQ(antwoorden_van(schrijf(t, pdf, met_antwoorden(velden, g.geschreven))), g.gelezen);
  }
}

// Counted calls of the engine, for the cases where what must not happen is
// the point.
struct Tellers {
  int focus = 0, laad_pagina = 0, klik = 0;
};
Tellers tellers;

PdfiumTabel tellende_tabel() {
  PdfiumTabel t = gekoppelde_pdfium_tabel();
  t.FORM_SetFocusedAnnot = [](FPDF_FORMHANDLE f, FPDF_ANNOTATION a) {
    ++tellers.focus;
    return ::FORM_SetFocusedAnnot(f, a);
  };
  t.FPDF_LoadPage = [](FPDF_DOCUMENT d, int i) {
    ++tellers.laad_pagina;
    return ::FPDF_LoadPage(d, i);
  };
  t.FORM_OnLButtonUp = [](FPDF_FORMHANDLE f, FPDF_PAGE p, int m, double x, double y) {
    ++tellers.klik;
    return ::FORM_OnLButtonUp(f, p, m, x, y);
  };
  return t;
}

// An unchanged text is not touched, a ticked box or chosen button not
// clicked again, the signature marker and a signature field left alone;
// each page is loaded once for a list in reading order.
TEST_F(InvulTest, OngewijzigdBlijftOnaangeroerd) {
  const PdfiumTabel t = tellende_tabel();
  const std::string pdf = schrijfformulier();
  auto velden = lees_met_eigen_tabel(pdf);
  tellers = {};
  schrijf(t, pdf, velden);
  EXPECT_EQ(tellers.focus, 1);  // the list is selected again, as it always is
  EXPECT_EQ(tellers.klik, 0);
  EXPECT_EQ(tellers.laad_pagina, 1);

  const std::string ondertekening = maak_formulier(
      {{"", {"/FT /Tx /T (a) /Rect [10 10 100 30]", "/FT /Sig /T (b) /Rect [10 50 100 70]"}},
       {"", {"/FT /Tx /T (c) /Rect [10 10 100 30]", "/FT /Tx /T (d) /Rect [10 50 100 70]"}}});
  auto velden2 = lees_met_eigen_tabel(ondertekening);
  ASSERT_EQ(velden2.size(), 4u);
  tellers = {};
  // In reading order: the signature field b, then a; on page 2 d, then c.
  auto ingevuld = schrijf(t, ondertekening, met_antwoorden(velden2, {"x", " [my signature] ", "[mijn handtekening]\n", ""}));
  EXPECT_EQ(tellers.focus, 0);
  EXPECT_EQ(tellers.laad_pagina, 2);
  EXPECT_EQ(antwoorden_van(ingevuld), (std::vector<std::string>{"", "", "", ""}));
}

// A library that cannot save: "OpslaanMislukt", and the target is not made.
TEST_F(InvulTest, BewarenMislukt) {
  PdfiumTabel t = gekoppelde_pdfium_tabel();
  t.FPDF_SaveAsCopy = [](FPDF_DOCUMENT, FPDF_FILEWRITE*, FPDF_DWORD) -> FPDF_BOOL { return 0; };
  auto uit = formulier_met_antwoorden(t, schrijfformulier(), {});
  ASSERT_FALSE(uit);
  EXPECT_EQ(uit.error(), tekst("OpslaanMislukt"));
  // Without a form the answers cannot be written.
  PdfiumTabel zonder = gekoppelde_pdfium_tabel();
  zonder.FPDFDOC_InitFormFillEnvironment = [](FPDF_DOCUMENT, FPDF_FORMFILLINFO*) -> FPDF_FORMHANDLE { return nullptr; };
  auto geen = formulier_met_antwoorden(zonder, schrijfformulier(), {});
  ASSERT_FALSE(geen);
  EXPECT_EQ(geen.error(), tekst("GeenFormulier"));
}

// Through the build's library and the file system: the source may be the
// target; a target that cannot be written gives the system's text and
// leaves nothing behind.
TEST_F(InvulTest, BewarenOpSchijf) {
  const fs::path bron = map_.map() / "formulier.pdf";
  ASSERT_TRUE(schrijf_bestand(bron, schrijfformulier()));
  auto velden = lees_formuliervelden(bron);
  ASSERT_TRUE(velden) << velden.error();
  ASSERT_TRUE(bewaar_formuliervelden(bron, met_antwoorden(*velden, {"zelfde bestand"}), bron));
  EXPECT_EQ(lees_formuliervelden(bron)->front().waarde, "zelfde bestand");
  const fs::path doel = map_.map() / "map-die-er-niet-is" / "uit.pdf";
  auto fout = bewaar_formuliervelden(bron, *velden, doel);
  EXPECT_FALSE(fout);
  EXPECT_THAT(half_geschreven_in(map_.map()), IsEmpty());
}

TEST(SchrijfBuffer, BlokkenAchterElkaar) {
  SchrijfBuffer b;
  EXPECT_EQ(b.version, 1);
  EXPECT_EQ(pdf_schrijf_blok(&b, "abc", 3), 1);
  EXPECT_EQ(pdf_schrijf_blok(&b, nullptr, 0), 1);
  EXPECT_EQ(pdf_schrijf_blok(&b, "de", 2), 1);
  EXPECT_EQ(b.bytes, "abcde");
}

TEST(Antwoorden, Index) {
  std::pair<const char*, std::optional<std::uint64_t>> gevallen[] = {
      {"2", 2}, {"+2", 2}, {"", std::nullopt}, {"+", std::nullopt}, {"-1", std::nullopt},
      {"x", std::nullopt}, {"1 ", std::nullopt}, {"18446744073709551615", UINT64_MAX},
      {"18446744073709551616", std::nullopt},
  };
  for (const auto& [in, uit] : gevallen) EXPECT_EQ(antwoord_index(in), uit) << in;
}

}  // namespace
