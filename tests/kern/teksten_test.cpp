// Texts: the table format, look-up and filling in, versions and the change
// log; and the two built-in text tables, Dutch and English, as the program
// ships them:
// their bytes and layout, that they hold the same keys with the same
// placeholders, the keys the code composes at run time, the conventions the
// windows rely on (access keys, command links, findings of the checks), and
// the texts that are fixed word for word (listed in geciteerde_teksten.txt);
// and that every key the code looks up is in both tables.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstddef>
#include <fstream>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "kern/ingebed.h"
#include "kern/teksten.h"
#include "kern/utf8.h"
#include "tests/hulp/testhulp.h"

TEST(Teksttabel, LeestHetFormaat) {
  auto t = lees_teksttabel(
      "\xEF\xBB\xBF# Quorvel - English texts. Form: Key = text. \\n is a new line. {0} is filled in.\r\n"
      "# Menus\r\n"
      "MenuAfsluiten = E&xit\\tAlt+F4\r\n"
      "KnopLogboekBekijken = View first\\nRead the log in a window.\r\n"
      "Zonder=spatie\r\n"
      "Twee = a = b\r\n"
      "Achter = blanks   \r\n"
      "Voor =   blanks\r\n"
      "  # Ingesprongen = geen commentaar\r\n"
      "\r\n"
      "Dubbel = een\r\n"
      "Dubbel = twee\r\n");
  EXPECT_EQ(t.at("MenuAfsluiten"), "E&xit\tAlt+F4");
  EXPECT_EQ(t.at("KnopLogboekBekijken"), "View first\nRead the log in a window.");
  EXPECT_EQ(t.count("Zonder=spatie"), 0u);
  EXPECT_EQ(t.at("Twee"), "a = b");
  EXPECT_EQ(t.at("Achter"), "blanks");
  EXPECT_EQ(t.at("Voor"), "  blanks");
  EXPECT_EQ(t.at("# Ingesprongen"), "geen commentaar");
  EXPECT_EQ(t.at("Dubbel"), "twee");
  EXPECT_EQ(t.size(), 7u);
}

TEST(Teksten, OnbekendeSleutelIsZichzelf) {
  for (bool engels : {false, true}) {
    zet_taal_engels(engels);
    EXPECT_EQ(tekst("BestaatNietXyz"), "BestaatNietXyz");
  }
  zet_taal_engels(false);
}

TEST(Teksten, VulInInEenGang) {
  EXPECT_EQ(vul_in("Guided tour ({0} of {1})", {"2", "5"}), "Guided tour (2 of 5)");
  // What an argument brings in stays as it is: a file or sender named
  // "x{1}" is not filled in by the next argument.
  EXPECT_EQ(vul_in("{0} en {1}", {"x{1}", "y"}), "x{1} en y");
  EXPECT_EQ(vul_in("{1}{0}", {"{1}", "{0}"}), "{0}{1}");
  EXPECT_EQ(vul_in("{0} {2}", {"a"}), "a {2}");
  EXPECT_EQ(vul_in("{0}", {"a", "b", "c"}), "a");
  EXPECT_EQ(vul_in("{{0}} {00} {0", {"a"}), "{a} {00} {0");
  std::vector<std::string> elf(11, "");
  elf[10] = "tien";
  EXPECT_EQ(vul_in("{10}", elf), "tien");
}

TEST(Teksten, AantalKiestEnkelvoudAlleenBijEen) {
  EXPECT_EQ(tekst_aantal(1, "SleutelEen", "SleutelMeer"), "SleutelEen");
  EXPECT_EQ(tekst_aantal(0, "SleutelEen", "SleutelMeer"), "SleutelMeer");
}

TEST(Versie, LeesVersie) {
  struct Geval {
    std::string tekst;
    std::optional<Versie> verwacht;
  };
  const Geval gevallen[] = {
      {"0.0.0.17", Versie{{0, 0, 0, 17}}},
      {"  1.2  ", Versie{{1, 2, 0, 0}}},
      {"0.0.1", Versie{{0, 0, 1, 0}}},
      {"+3.4", Versie{{3, 4, 0, 0}}},
      {"4294967295", Versie{{4294967295u, 0, 0, 0}}},
      {"1.2.3.4.5", std::nullopt},
      {"1..2", std::nullopt},
      {"1.a", std::nullopt},
      {"", std::nullopt},
      {"4294967296", std::nullopt},
      {"1. 2", std::nullopt},
      {"-1", std::nullopt},
  };
  for (const auto& g : gevallen) EXPECT_EQ(lees_versie(g.tekst), g.verwacht) << g.tekst;
  EXPECT_LT(*lees_versie("0.0.0.16"), *lees_versie("0.0.0.17"));
  EXPECT_LT(*lees_versie("0.0.0.99"), *lees_versie("0.0.1"));
}

TEST(Versie, WijzigingenSinds) {
  const std::string log =
      "\xEF\xBB\xBFWijzigingen in Quorvel\r\n"
      "\r\n"
      "Versie 0.0.0.17 (december 2026)\r\n"
      "- Zeventien.\r\n"
      "\r\n"
      "Versie 0.0.0.16 (november 2026)\r\n"
      "- Zestien.\r\n"
      "\r\n"
      "Versie 0.0.0.15 (oktober 2026)\r\n"
      "- Vijftien.\r\n";
  EXPECT_EQ(wijzigingen_uit(log, "0.0.0.15"),
            "Versie 0.0.0.17 (december 2026)\n- Zeventien.\n\nVersie 0.0.0.16 (november 2026)\n- Zestien.");
  EXPECT_EQ(wijzigingen_uit(log, "0.0.0.17"), "");
  EXPECT_EQ(wijzigingen_uit(log, "1.0"), "");
  EXPECT_EQ(wijzigingen_uit(log, "onzin"),
            "Versie 0.0.0.17 (december 2026)\n- Zeventien.\n\nVersie 0.0.0.16 (november 2026)\n- Zestien.\n\n"
            "Versie 0.0.0.15 (oktober 2026)\n- Vijftien.");
}

TEST(Documenten, OnbekendeNaamIsLeeg) {
  EXPECT_EQ(ingebed_document("Handleiding"), "");
  EXPECT_EQ(ingebed_document("iets"), "");
}

namespace {

struct Taal {
  const char* code;
  const char* bron;  // name of the built-in file
  const char* kopregel;
};

const Taal NL{"nl", "teksten_nl",
              "# Quorvel - Nederlandse teksten. Vorm: Sleutel = tekst. \\n is een nieuwe regel. "
              "{0} wordt ingevuld."};
const Taal EN{"en", "teksten_en",
              "# Quorvel - English texts. Form: Key = text. \\n is a new line. {0} is filled in."};
const std::array<Taal, 2> TALEN{NL, EN};
void PrintTo(const Taal& taal, std::ostream* os) { *os << taal.code; }

const Teksttabel& tabel(const Taal& taal) {
  return std::string_view(taal.code) == "en" ? engelse_teksten() : nederlandse_teksten();
}

std::vector<std::string_view> splits(std::string_view tekst, std::string_view scheiding) {
  std::vector<std::string_view> delen;
  for (;;) {
    std::size_t i = tekst.find(scheiding);
    if (i == std::string_view::npos) {
      delen.push_back(tekst);
      return delen;
    }
    delen.push_back(tekst.substr(0, i));
    tekst.remove_prefix(i + scheiding.size());
  }
}

// The lines of a built-in table, its byte-order mark removed and split at CR LF.
std::vector<std::string_view> regels(const Taal& taal) {
  std::string_view bytes = ingebed(taal.bron);
  if (utf8::begint_met(bytes, "\xEF\xBB\xBF")) bytes.remove_prefix(3);
  auto r = splits(bytes, "\r\n");
  if (!r.empty() && r.back().empty()) r.pop_back();
  return r;
}

// The placeholders "{0}" to "{9}" in a text, in the order they occur.
std::vector<char> plaatshouders(std::string_view tekst) {
  std::vector<char> gevonden;
  for (std::size_t i = 0; i + 2 < tekst.size(); ++i)
    if (tekst[i] == '{' && tekst[i + 1] >= '0' && tekst[i + 1] <= '9' && tekst[i + 2] == '}')
      gevonden.push_back(tekst[i + 1]);
  return gevonden;
}

std::string ontsnap_terug(std::string_view t) {
  return utf8::vervang_alle(utf8::vervang_alle(t, "\\n", "\n"), "\\t", "\t");
}

class TabelPerTaal : public ::testing::TestWithParam<Taal> {};

// --- Bytes and layout -------------------------------------------------------

TEST_P(TabelPerTaal, BegintMetBomEnDeVormregel) {
  const Taal& taal = GetParam();
  std::string_view bytes = ingebed(taal.bron);
  ASSERT_TRUE(utf8::begint_met(bytes, "\xEF\xBB\xBF"));
  bytes.remove_prefix(3);
  EXPECT_TRUE(utf8::begint_met(bytes, std::string(taal.kopregel) + "\r\n"));
}

TEST_P(TabelPerTaal, IsGeldigeUtf8MetAlleenCrLf) {
  std::string_view bytes = ingebed(GetParam().bron);
  EXPECT_TRUE(utf8::is_geldig(bytes));
  ASSERT_FALSE(bytes.empty());
  EXPECT_TRUE(utf8::eindigt_op(bytes, "\r\n"));
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\n') {
      EXPECT_TRUE(i > 0 && bytes[i - 1] == '\r') << "losse LF op " << i;
    }
    if (bytes[i] == '\r') {
      EXPECT_TRUE(i + 1 < bytes.size() && bytes[i + 1] == '\n') << "losse CR op " << i;
    }
  }
}

// The form comment, then five section comments; every other line that is not
// blank is "Key = text" with a key of letters, digits and underscores, once.
TEST_P(TabelPerTaal, VormregelVijfKopjesEnElkeSleutelEenKeer) {
  auto r = regels(GetParam());
  ASSERT_FALSE(r.empty());
  EXPECT_EQ(r.front(), GetParam().kopregel);
  std::size_t commentaar = 0;
  std::set<std::string> sleutels;
  for (std::string_view regel : r) {
    if (regel.empty()) continue;
    if (regel.front() == '#') {
      ++commentaar;
      continue;
    }
    EXPECT_EQ(regel, utf8::knip_eind(regel)) << "witruimte aan het eind: " << regel;
    std::size_t i = regel.find(" = ");
    ASSERT_NE(i, std::string_view::npos) << regel;
    std::string sleutel(regel.substr(0, i));
    EXPECT_FALSE(sleutel.empty());
    for (char c : sleutel)
      EXPECT_TRUE((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')
          << sleutel;
    EXPECT_TRUE(sleutels.insert(sleutel).second) << "dubbele sleutel " << sleutel;
  }
  EXPECT_EQ(commentaar, 6u);
  EXPECT_EQ(sleutels.size(), tabel(GetParam()).size());
}

// What the start self-test checks: no key of one table is missing in the
// other and no text is empty after trimming.
TEST(Teksttabellen, DezelfdeSleutelsGeenLegeTekst) {
  const Teksttabel& nl = nederlandse_teksten();
  const Teksttabel& en = engelse_teksten();
  EXPECT_FALSE(nl.empty());
  for (const auto& [sleutel, t] : nl) EXPECT_TRUE(en.contains(sleutel)) << sleutel << " ontbreekt in en";
  for (const auto& [sleutel, t] : en) EXPECT_TRUE(nl.contains(sleutel)) << sleutel << " ontbreekt in nl";
  for (const Taal& taal : TALEN)
    for (const auto& [sleutel, t] : tabel(taal))
      EXPECT_FALSE(utf8::knip(t).empty()) << taal.code << ": " << sleutel << " is leeg";
}

// --- Placeholders -----------------------------------------------------------

TEST(Teksttabellen, ZelfdePlaatshoudersInBeideTalen) {
  for (const auto& [sleutel, nl] : nederlandse_teksten()) {
    auto en = engelse_teksten().find(sleutel);
    if (en == engelse_teksten().end()) continue;  // reported above
    auto a = plaatshouders(nl), b = plaatshouders(en->second);
    EXPECT_EQ(std::set<char>(a.begin(), a.end()), std::set<char>(b.begin(), b.end())) << sleutel;
  }
}

// Every text holds each placeholder at most once, only {0} to {3}, and
// without gaps (a text with {1} also has {0}).
TEST_P(TabelPerTaal, PlaatshoudersEenKeerZonderGaten) {
  for (const auto& [sleutel, t] : tabel(GetParam())) {
    auto ph = plaatshouders(t);
    std::set<char> uniek(ph.begin(), ph.end());
    EXPECT_EQ(uniek.size(), ph.size()) << sleutel;
    char verwacht = '0';
    for (char c : uniek) EXPECT_EQ(c, verwacht++) << sleutel;
    EXPECT_LE(uniek.size(), 4u) << sleutel;
  }
}

// --- Keys the code composes at run time --------------------------------------

TEST(Teksttabellen, SamengesteldeSleutelsBestaan) {
  std::vector<std::string> sleutels;
  for (const char* soort : {"bezwaar", "opzeggen", "vraag", "uitstel", "fout", "vrij"}) {
    sleutels.push_back(std::string("Brief_") + soort);
    sleutels.push_back(std::string("BriefTekst_") + soort);
  }
  for (const char* gegeven : {"voorletters", "voornaam", "achternaam", "straat", "postcode", "woonplaats",
                              "geboortedatum", "telefoon", "email", "bsn", "iban"})
    sleutels.push_back(std::string("Gegeven_") + gegeven);
  for (const char* soort : {"belasting", "zorg", "bank", "gemeente", "lasten", "inkomen", "overig"})
    sleutels.push_back(std::string("PostSoort_") + soort);
  for (int pagina = 1; pagina <= 5; ++pagina) {
    sleutels.push_back("Rondleiding" + std::to_string(pagina) + "Kop");
    sleutels.push_back("Rondleiding" + std::to_string(pagina));
  }
  // The camera's spoken advice: "Camera" followed by the advice's name.
  for (const char* advies : {"Goed", "Donker", "GeenBrief", "Dichtbij", "NaarLinks", "NaarRechts", "Hoger",
                             "Lager", "Wazig", "GeenTekst"})
    sleutels.push_back(std::string("Camera") + advies);
  for (const Taal& taal : TALEN)
    for (const std::string& sleutel : sleutels)
      EXPECT_TRUE(tabel(taal).contains(sleutel)) << taal.code << ": " << sleutel;
}

// --- Conventions the windows rely on -----------------------------------------

// The access key of a text: the character after its one ampersand, lower-cased.
char toegangstoets(std::string_view t) {
  std::size_t i = t.find('&');
  if (i == std::string_view::npos || i + 1 >= t.size()) return 0;
  char c = t[i + 1];
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Each menu and the tiles: one access key per item, none twice in the same
// menu; the Alt keys of the tiles differ from those of the menu bar, since
// the message loop gives the tiles the first turn.
TEST_P(TabelPerTaal, ToegangstoetsenPerMenuUniek) {
  const Teksttabel& t = tabel(GetParam());
  const std::vector<std::vector<std::string>> menus{
      {"MenuBestand", "MenuInstellingen", "MenuHelp", "TegelLezen", "TegelControleren"},
      {"MenuPost", "MenuHerinneringen", "MenuAfsluiten"},
      {"MenuTaal", "MenuWeergave", "MenuGegevens", "MenuHandtekening", "MenuApparaten", "MenuPostAan",
       "MenuTaalmodel", "MenuUpdatesBijStart"},
      {"MenuNederlands", "MenuEngels"},
      {"MenuThemaAuto", "MenuThemaLicht", "MenuThemaDonker"},
      {"MenuHandleiding", "MenuSneltoetsen", "MenuRondleiding", "MenuWijzigingen", "MenuPrivacy", "MenuMail",
       "MenuLogboekMailen", "MenuLogboek", "CatalogusMenu", "MenuUpdatesNu", "MenuOver"},
      {"KnopVolgendeVraag", "KnopVorigeVraag", "KnopOverzicht", "KnopFormulierOpslaan"},
  };
  for (const auto& menu : menus) {
    std::set<char> gezien;
    for (const std::string& sleutel : menu) {
      ASSERT_TRUE(t.contains(sleutel)) << sleutel;
      const std::string& tekst = t.at(sleutel);
      EXPECT_EQ(std::count(tekst.begin(), tekst.end(), '&'), 1) << sleutel;
      char c = toegangstoets(tekst);
      EXPECT_NE(c, 0) << sleutel;
      EXPECT_TRUE(gezien.insert(c).second) << GetParam().code << ": " << sleutel << " deelt zijn toets";
    }
  }
  EXPECT_EQ(t.at("MenuAfsluiten").find("\tAlt+F4") + 7, t.at("MenuAfsluiten").size());
  EXPECT_EQ(t.at("MenuHandleiding").find("\tF1") + 3, t.at("MenuHandleiding").size());
}

// Command links: a label, one line feed, an explanation.
TEST_P(TabelPerTaal, OpdrachtknoppenHebbenKopEnUitleg) {
  const Teksttabel& t = tabel(GetParam());
  for (const char* sleutel :
       {"KeuzeOpenen", "KeuzeScannen", "KeuzeCamera", "ControleKeuzePdf", "ControleKeuzeWord", "ControleKeuzeWeb",
        "KnopLogboekMailen", "KnopLogboekBekijken", "KnopScanOpnieuw", "KnopScannerZoeken", "KnopOpnieuwZoeken",
        "KnopPrintersOpenen", "KnopCameraScannen", "KnopSlim", "KnopAlleenVerplicht", "KnopEenVerplicht",
        "KnopAlleVragen",
        "KnopCameraBrief", "KnopCameraFoto", "KnopCameraProduct", "KnopCameraVerder", "KnopCameraToch",
        "KnopCameraBeschrijf", "KnopProductVerder", "KnopProductLezen", "HerinneringGedaan",
        "CatalogusKnopMailen", "CatalogusKnopDownload"}) {
    ASSERT_TRUE(t.contains(sleutel)) << sleutel;
    auto delen = splits(t.at(sleutel), "\n");
    ASSERT_EQ(delen.size(), 2u) << GetParam().code << ": " << sleutel;
    EXPECT_FALSE(utf8::knip(delen[0]).empty()) << sleutel;
    EXPECT_FALSE(utf8::knip(delen[1]).empty()) << sleutel;
  }
}

// Findings of the checks: either a title alone, or title, why and how to fix
// separated by "||", none of the three empty; the same shape in both languages.
TEST(Teksttabellen, BevindingenTitelWaaromOplossing) {
  std::size_t bevindingen = 0;
  for (const auto& [sleutel, nl] : nederlandse_teksten()) {
    if (!sleutel.starts_with("CPdf") && !sleutel.starts_with("CWord") && !sleutel.starts_with("CWeb")) continue;
    ++bevindingen;
    auto en = engelse_teksten().find(sleutel);
    ASSERT_NE(en, engelse_teksten().end()) << sleutel;
    auto a = splits(nl, "||"), b = splits(en->second, "||");
    EXPECT_EQ(a.size(), b.size()) << sleutel;
    EXPECT_TRUE(a.size() == 1 || a.size() == 3) << sleutel;
    for (auto deel : a) EXPECT_FALSE(utf8::knip(deel).empty()) << sleutel;
    for (auto deel : b) EXPECT_FALSE(utf8::knip(deel).empty()) << sleutel;
  }
  EXPECT_GT(bevindingen, 0u);
}

// A button's text as it is shown and spoken: without the "&" that marks its
// access key, "&&" as "&".
std::string zonder_toetsteken(std::string_view t) {
  std::string uit;
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (t[i] == '&' && i + 1 < t.size()) ++i;
    else if (t[i] == '&') continue;
    uit.push_back(t[i]);
  }
  return uit;
}

// The texts whose wording is fixed, from the list beside this test. A text
// may carry an access key the list does not name: the words shown count.
TEST(Teksttabellen, GeciteerdeTekstenStaanErLetterlijk) {
  std::ifstream in(GECITEERD, std::ios::binary);
  ASSERT_TRUE(in) << "niet te openen: " << GECITEERD;
  std::string regel;
  std::size_t gelezen = 0;
  while (std::getline(in, regel)) {
    if (!regel.empty() && regel.back() == '\r') regel.pop_back();
    if (regel.empty() || regel.front() == '#') continue;
    auto velden = splits(regel, "\t");
    ASSERT_EQ(velden.size(), 4u) << regel;
    const Taal& taal = velden[0] == "en" ? EN : NL;
    ASSERT_TRUE(velden[0] == "en" || velden[0] == "nl") << regel;
    std::string sleutel(velden[1]);
    std::string verwacht = ontsnap_terug(velden[3]);
    ++gelezen;
    auto it = tabel(taal).find(sleutel);
    if (it == tabel(taal).end()) {
      ADD_FAILURE() << taal.code << ": " << sleutel << " ontbreekt";
      continue;
    }
    const std::string getoond = zonder_toetsteken(it->second);
    std::string_view tekst = it->second;
    if (verwacht.find('&') == std::string::npos) tekst = getoond;
    if (velden[2] == "=")
      EXPECT_EQ(tekst, verwacht) << taal.code << ": " << sleutel;
    else if (velden[2] == "^")
      EXPECT_TRUE(utf8::begint_met(tekst, verwacht)) << taal.code << ": " << sleutel << "\n  " << tekst;
    else if (velden[2] == "$")
      EXPECT_TRUE(utf8::eindigt_op(tekst, verwacht)) << taal.code << ": " << sleutel << "\n  " << tekst;
    else
      ADD_FAILURE() << "onbekende vergelijking: " << regel;
  }
  EXPECT_GT(gelezen, 600u);
}

// What other code reads out of texts: the signature marker differs per
// language (a prefilled answer is recognised in either), and the word that
// marks a network scanner is stripped from names in both languages.
TEST(Teksttabellen, TekstenDieDeCodeOntleedt) {
  EXPECT_NE(nederlandse_teksten().at("HandtekeningMerk"), engelse_teksten().at("HandtekeningMerk"));
  EXPECT_EQ(nederlandse_teksten().at("ScannerNetwerk"), "netwerk");
  EXPECT_EQ(engelse_teksten().at("ScannerNetwerk"), "network");
  // The sender and page prefixes are the part before the first "{0}".
  for (const Taal& taal : TALEN) {
    for (const char* sleutel : {"EnvelopVan", "PaginaVan"}) {
      const std::string& t = tabel(taal).at(sleutel);
      ASSERT_NE(t.find("{0}"), std::string::npos) << sleutel;
      EXPECT_FALSE(utf8::knip(std::string_view(t).substr(0, t.find("{0}"))).empty()) << sleutel;
    }
  }
}

// Through the program's own look-up: the language switch picks the table.
TEST(Teksttabellen, OpzoekenInBeideTalen) {
  zet_taal_engels(true);
  EXPECT_EQ(tekst_met("RondleidingTitel", {"2", "5"}), "Guided tour (2 of 5)");
  EXPECT_EQ(tekst_aantal(0, "ControleEenGoed", "ControleGoedMeer"), "0 things are good");
  zet_taal_engels(false);
  EXPECT_EQ(tekst_met("RondleidingTitel", {"2", "5"}), "Rondleiding (2 van 5)");
  EXPECT_EQ(tekst("MenuAfsluiten"), "&Afsluiten\tAlt+F4");
}

// The look-up of one text, which does not build the tables, gives for every
// key what the tables hold, in both languages (English falling back to
// Dutch), escapes and all.
TEST(Teksttabellen, OpzoekenGeeftWatDeTabelZegt) {
  const Teksttabel& nl = nederlandse_teksten();
  const Teksttabel& en = engelse_teksten();
  for (bool engels : {false, true}) {
    zet_taal_engels(engels);
    for (const Teksttabel* tabel : {&nl, &en})
      for (const auto& [sleutel, _] : *tabel) {
        auto eigen = engels ? en.find(sleutel) : en.end();
        auto nederlands = nl.find(sleutel);
        const std::string& verwacht =
            eigen != en.end() ? eigen->second : nederlands != nl.end() ? nederlands->second : sleutel;
        EXPECT_EQ(tekst(sleutel), verwacht) << sleutel << (engels ? " (en)" : " (nl)");
      }
  }
  zet_taal_engels(false);
}

// Reading a table text through for one key finds what the parsed table
// holds: every key of both built-in tables, and the lines that only look like
// the key's.
TEST(Teksttabellen, DoorlezenGeeftWatDeTabelZegt) {
  for (const char* naam : {"teksten_nl", "teksten_en"}) {
    const std::string_view bron = ingebed(naam);
    for (const auto& [sleutel, waarde] : lees_teksttabel(bron))
      EXPECT_EQ(zoek_in_teksttabel(bron, sleutel), waarde) << naam << ": " << sleutel;
    EXPECT_EQ(zoek_in_teksttabel(bron, "BestaatNietXyz"), std::nullopt) << naam;
  }
  struct Geval {
    std::string_view tekst, sleutel;
    std::optional<std::string> verwacht;
  };
  const Geval gevallen[] = {
      {"A = een\nA = twee\n", "A", "twee"},                     // the later line counts
      {"AB = een\nB = twee\nXB = drie", "B", "twee"},           // the key inside longer keys
      {"X = A = nee\nA = ja", "A", "ja"},                        // the key inside a text
      {"X = A = nee", "A", std::nullopt},
      {"# A = nee\nA=nee\n A \t = ja\r\n", "A", "ja"},       // comment, no " = ", spaces
      {"\xEF\xBB\xBF" "A = ja", "A", "ja"},                     // a byte order mark first
      {"A = regel\\nnieuw\\ttab  \r\nB = b", "A", "regel\nnieuw\ttab"},
      {"A = ja\nAA", "A", "ja"},                                 // ends inside a line without " = "
      {"A = ja\n = leeg", "", "leeg"},
      {"A = ja\n", "", std::nullopt},
      {"", "A", std::nullopt},
  };
  for (const auto& g : gevallen) {
    EXPECT_EQ(zoek_in_teksttabel(g.tekst, g.sleutel), g.verwacht) << g.tekst;
    auto tabel = lees_teksttabel(g.tekst);
    auto in_tabel = tabel.find(std::string(g.sleutel));
    EXPECT_EQ(g.verwacht, in_tabel == tabel.end() ? std::nullopt : std::optional(in_tabel->second)) << g.tekst;
  }
}

// A count of one takes the singular in both languages; more takes the plural.
TEST(Teksttabellen, AantallenMetEnkelvoud) {
  struct Geval {
    const char *een, *meer;
    std::uint64_t aantal;
    bool engels;
    const char* verwacht;
  };
  const Geval gevallen[] = {
      {"LezenEenInvulveld", "LezenInvulvelden", 1, true, "1 form field"},
      {"LezenEenInvulveld", "LezenInvulvelden", 1, false, "1 invulveld"},
      {"LezenEenInvulveld", "LezenInvulvelden", 2, true, "2 form fields"},
      {"LezenFormulierEenVeld", "LezenFormulierKop", 1, true, "This is a form with 1 field"},
      {"LezenFormulierEenVeld", "LezenFormulierKop", 1, false, "Dit is een formulier met 1 invulveld"},
      {"PlekGevonden", "PlekkenGevonden", 1, true, "Quorvel found 1 place to fill in"},
      {"PlekGevonden", "PlekkenGevonden", 1, false, "Quorvel vond 1 plek om in te vullen"},
      {"PlekGevonden", "PlekkenGevonden", 7, false, "Quorvel vond 7 plekken om in te vullen"},
      {"KnopEenVerplicht", "KnopAlleenVerplicht", 1, true,
       "Only the required questions\n1 question that must be filled in, and your signature."},
      {"KnopEenVerplicht", "KnopAlleenVerplicht", 1, false,
       "Alleen de verplichte vragen\n1 vraag die ingevuld moet worden, en je handtekening."},
      {"PostEenLabel", "PostLabel", 1, true, "The last letter or document you read:"},
      {"PostEenLabel", "PostLabel", 1, false, "De laatste brief of het laatste document dat je las:"},
      {"PostEenLabel", "PostLabel", 3, true, "The last 3 letters and documents you read, newest first:"},
  };
  bool was = taal_engels();
  for (const auto& g : gevallen) {
    zet_taal_engels(g.engels);
    EXPECT_EQ(tekst_aantal(g.aantal, g.een, g.meer), g.verwacht) << g.een << " " << g.aantal;
  }
  zet_taal_engels(false);
  EXPECT_EQ(tekst_met("PostEenGevonden", {"CAFE"}), "1 brief gevonden bij \"CAFE\":");
  zet_taal_engels(was);
}

// --- Every key the code looks up ----------------------------------------------

// A C++ source as the few tokens this test needs: names, string literals
// (their bytes between the quotes, escapes left as written) and single
// punctuation characters; comments and character literals are skipped.
struct Teken {
  enum Soort { Naam, Tekst, Leesteken } soort;
  std::string waarde;
  std::size_t regel;
};

std::vector<Teken> tokens(std::string_view bron) {
  std::vector<Teken> uit;
  std::size_t regel = 1;
  auto naamteken = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
  for (std::size_t i = 0; i < bron.size();) {
    char c = bron[i];
    if (c == '\n') {
      ++regel;
      ++i;
    } else if (bron.substr(i, 2) == "//") {
      i = bron.find('\n', i);
      if (i == std::string_view::npos) i = bron.size();
    } else if (bron.substr(i, 2) == "/*") {
      std::size_t eind = bron.find("*/", i + 2);
      eind = eind == std::string_view::npos ? bron.size() : eind + 2;
      regel += std::count(bron.begin() + i, bron.begin() + eind, '\n');
      i = eind;
    } else if (c == '"' || c == '\'') {
      std::size_t j = i + 1;
      while (j < bron.size() && bron[j] != c && bron[j] != '\n') j += bron[j] == '\\' ? 2 : 1;
      if (c == '"') uit.push_back({Teken::Tekst, std::string(bron.substr(i + 1, j - i - 1)), regel});
      i = j + 1;
    } else if (naamteken(c)) {
      // A number may hold digit separators (1'000).
      bool getal = std::isdigit(static_cast<unsigned char>(c));
      std::size_t j = i;
      while (j < bron.size() && (naamteken(bron[j]) || (getal && bron[j] == '\'' && j + 1 < bron.size() &&
                                                         naamteken(bron[j + 1]))))
        ++j;
      std::string naam(bron.substr(i, j - i));
      if (j < bron.size() && bron[j] == '"' && (naam == "R" || naam == "LR" || naam == "uR" || naam == "UR" || naam == "u8R")) {
        // A raw string: R"scheiding( ... )scheiding".
        std::size_t open = bron.find('(', j);
        std::string sluit = ")" + std::string(bron.substr(j + 1, open - j - 1)) + "\"";
        std::size_t eind = bron.find(sluit, open);
        eind = eind == std::string_view::npos ? bron.size() : eind + sluit.size();
        regel += std::count(bron.begin() + j, bron.begin() + eind, '\n');
        uit.push_back({Teken::Tekst, "", regel});
        i = eind;
      } else {
        uit.push_back({Teken::Naam, std::move(naam), regel});
        i = j;
      }
    } else {
      if (!std::isspace(static_cast<unsigned char>(c))) uit.push_back({Teken::Leesteken, std::string(1, c), regel});
      ++i;
    }
  }
  return uit;
}

struct Gebruik {
  std::string sleutel;
  std::string plaats;  // "vensters/x.cpp:12"
};

// The literal keys passed to tekst and tekst_met (first argument) and to
// tekst_aantal (second and third). An argument that is composed with "+" is
// left to the test of composed keys; one that chooses between literals
// ("a ? \"X\" : \"Y\"") gives each of them.
void zoek_sleutels(const std::vector<Teken>& t, const std::string& bestand, std::vector<Gebruik>& gevonden) {
  for (std::size_t i = 0; i + 1 < t.size(); ++i) {
    if (t[i].soort != Teken::Naam || t[i + 1].waarde != "(") continue;
    std::vector<std::size_t> welke;
    if (t[i].waarde == "tekst" || t[i].waarde == "tekst_met") welke = {0};
    else if (t[i].waarde == "tekst_aantal") welke = {1, 2};
    else continue;
    // A member or another namespace's function of the same name (xml::tekst).
    if (i > 0 && (t[i - 1].waarde == ":" || t[i - 1].waarde == "." || t[i - 1].waarde == ">")) continue;
    std::vector<std::vector<const Teken*>> argumenten(1);
    int diepte = 0;
    for (std::size_t j = i + 2; j < t.size(); ++j) {
      const std::string& w = t[j].waarde;
      if (t[j].soort == Teken::Leesteken) {
        if (w == "(" || w == "{" || w == "[") ++diepte;
        if (w == ")" || w == "}" || w == "]") {
          if (diepte == 0) break;
          --diepte;
        }
        if (w == "," && diepte == 0) {
          argumenten.emplace_back();
          continue;
        }
      }
      argumenten.back().push_back(&t[j]);
    }
    for (std::size_t a : welke) {
      if (a >= argumenten.size()) continue;
      const auto& arg = argumenten[a];
      if (std::any_of(arg.begin(), arg.end(), [](const Teken* x) { return x->waarde == "+"; })) continue;
      for (const Teken* x : arg)
        if (x->soort == Teken::Tekst) gevonden.push_back({x->waarde, bestand + ":" + std::to_string(x->regel)});
    }
  }
}

// Every key the program's sources pass literally to tekst, tekst_met or
// tekst_aantal stands in both tables with a text that is not blank: a
// missing key would show the user the key itself.
TEST(Teksttabellen, ElkeGebruikteSleutelBestaat) {
  std::vector<Gebruik> gebruik;
  std::size_t bestanden = 0;
  for (std::string_view map : splits(QUORVEL_MAPPEN, ",")) {
    fs::path wortel = bronmap() / pad(map);
    ASSERT_TRUE(fs::is_directory(wortel)) << pad_tekst(wortel);
    for (const auto& item : fs::recursive_directory_iterator(wortel)) {
      std::string naam = pad_tekst(item.path().filename());
      if (!item.is_regular_file() || !(naam.ends_with(".cpp") || naam.ends_with(".h"))) continue;
      auto bron = lees_bestand(item.path());
      ASSERT_TRUE(bron) << pad_tekst(item.path());
      ++bestanden;
      std::string relatief = std::string(map) + "/" + pad_tekst(fs::relative(item.path(), wortel));
      zoek_sleutels(tokens(*bron), relatief, gebruik);
    }
  }
  ASSERT_GT(bestanden, 0u);
  // The look-up finds what the code plainly uses.
  ASSERT_TRUE(std::any_of(gebruik.begin(), gebruik.end(), [](const Gebruik& g) { return g.sleutel == "LezenKapot"; }));
  for (const Gebruik& g : gebruik) {
    for (const Taal& taal : TALEN) {
      auto it = tabel(taal).find(g.sleutel);
      if (it == tabel(taal).end())
        ADD_FAILURE() << g.plaats << ": '" << g.sleutel << "' ontbreekt in " << taal.code;
      else
        EXPECT_FALSE(utf8::knip(it->second).empty()) << g.plaats << ": '" << g.sleutel << "' is leeg in " << taal.code;
    }
  }
}

// The look-up of keys in sources, on a small source of its own.
TEST(Teksttabellen, SleutelsInEenBron) {
  const std::string bron =
      "// tekst(\"Commentaar\")\n"
      "auto a = tekst(\"Een\"); auto b = tekst_met(\"Twee\", {x, tekst(\"Drie\")});\n"
      "auto c = tekst_aantal(n(1, 2), \"Vier\", \"Vijf\"); auto d = xml::tekst(g);\n"
      "auto e = tekst(ja ? \"Zes\" : \"Zeven\"); auto f = tekst(\"Brief_\" + soort);\n"
      "/* tekst(\"Blok\") */ auto g = R\"x(tekst(\"Rauw\"))x\"; char h = '\"'; int k = 1'000;\n"
      "auto i = tekst(\"Acht\");\n";
  std::vector<Gebruik> gevonden;
  zoek_sleutels(tokens(bron), "b.cpp", gevonden);
  std::vector<std::string> sleutels, plaatsen;
  for (const auto& g : gevonden) {
    sleutels.push_back(g.sleutel);
    plaatsen.push_back(g.plaats);
  }
  EXPECT_EQ(sleutels, (std::vector<std::string>{"Een", "Twee", "Drie", "Vier", "Vijf", "Zes", "Zeven", "Acht"}));
  EXPECT_EQ(plaatsen.front(), "b.cpp:2");
  EXPECT_EQ(plaatsen.back(), "b.cpp:6");
}

INSTANTIATE_TEST_SUITE_P(Talen, TabelPerTaal, ::testing::ValuesIn(TALEN),
                         [](const auto& info) { return std::string(info.param.code); });

}  // namespace
