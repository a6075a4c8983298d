// The portable rules of the windows: scaling, layouts, theme choice,
// language, start-up plan, mnemonics, links, clipboard block, screenshot
// file and the start self-test's checks.
#include <gtest/gtest.h>

#include "kern/instellingen.h"
#include "kern/teksten.h"
#include "proef/proefstart.h"
#include "proef/schermafbeelding.h"
#include "tests/hulp/testhulp.h"
#include "vensters/hoofdvenster.h"
#include "vensters/regels.h"
#include "vensters/thema.h"

// Checks the window rules against literal numbers and strings, so a changed margin, default or
// version fails here. Most tests pass fixed input to one rule and compare what it returns, without
// opening a window. The language is shared state: a test that sets it ends by setting Dutch again.
// Tests that store settings or write a report first make a temporary data folder. The self-test
// checks append their findings to a Startverslag, whose text and error count are then compared.
TEST(Schaal, MatenEnLetterhoogten) {
  // Points become pixels as size x DPI / 72: 12 x 144 / 72 = 24. The minus sign asks Windows for
  // character height instead of cell height.
  EXPECT_EQ(letterhoogte(12, 144), -24);
  EXPECT_EQ(letterhoogte(12, 120), -20);
  EXPECT_EQ(letterhoogte(12, 96), -16);
  // Sizes are given for 96 DPI: 16 x 120 / 96 = 20.
  EXPECT_EQ(schaal(16, 120), 20);
  EXPECT_EQ(schaal(1100, 192), 2200);
  // A DPI of 0 or below counts as 96.
  for (int dpi : {0, -5}) {
    EXPECT_EQ(schaal(520, dpi), 520);
    EXPECT_EQ(letterhoogte(26, dpi), letterhoogte(26, 96));
  }
}

TEST(Tegels, SmalGestapeldBreedNaastElkaar) {
  // 2 x 32 + 720 = 784: one less stacks.
  Tegelplaatsen smal = tegels_indelen(783, 96);
  EXPECT_TRUE(smal.gestapeld);
  // The width is the window less two margins of 32: 783 - 64 = 719. The second tile starts 16
  // below the first, at 172 + 180 + 16 = 368.
  EXPECT_EQ(smal.lezen, (Rechthoek{32, 172, 719, 180}));
  EXPECT_EQ(smal.controleren, (Rechthoek{32, 172 + 180 + 16, 719, 180}));
  // Very narrow: at least 200 wide.
  EXPECT_EQ(tegels_indelen(100, 96).lezen.breedte, 200);

  Tegelplaatsen breed = tegels_indelen(784, 96);
  EXPECT_FALSE(breed.gestapeld);
  // Side by side the tiles share what margins and gap leave: (784 - 64 - 32) / 2 = 344.
  EXPECT_EQ(breed.lezen.breedte, (720 - 32) / 2);
  EXPECT_EQ(breed.lezen.hoogte, 210);
  // Wide: at most 500 each, centred.
  Tegelplaatsen heel = tegels_indelen(2000, 96);
  // Two tiles of 500 and the gap of 32 make 1032, so the pair starts at (2000 - 1032) / 2 = 484.
  EXPECT_EQ(heel.lezen, (Rechthoek{(2000 - 1032) / 2, 172, 500, 210}));
  EXPECT_EQ(heel.controleren.x, heel.lezen.x + 500 + 32);
  // Twice the DPI, twice the sizes.
  EXPECT_EQ(tegels_indelen(4000, 192).lezen.breedte, 1000);
}

TEST(Tekstvenster, PlaatsEnIndeling) {
  // An owner smaller than 820 x 640 gives exactly the owner's rectangle.
  Rechthoek klein{100, 50, 600, 400};
  EXPECT_EQ(tekstvenster_plaats(klein, 96), klein);
  // Centred on the owner: (1100 - 820) / 2 = 140 and (720 - 640) / 2 = 40.
  EXPECT_EQ(tekstvenster_plaats({0, 0, 1100, 720}, 96), (Rechthoek{140, 40, 820, 640}));
  // At 120 DPI the size grows by a quarter, to 1025 x 800. The odd remainder rounds down: 975 / 2
  // = 487.
  EXPECT_EQ(tekstvenster_plaats({0, 0, 2000, 2000}, 120), (Rechthoek{(2000 - 1025) / 2, (2000 - 800) / 2, 1025, 800}));
  TekstvensterIndeling i = tekstvenster_indelen(800, 600, 96);
  EXPECT_EQ(i.label, (Rechthoek{16, 16, 768, 36}));
  // The 48 is three margins of 16: above the label, between text box and button, and below the
  // button. The box ends at 52 + 472 = 524 and the button starts at 540.
  EXPECT_EQ(i.tekstvak, (Rechthoek{16, 52, 768, 600 - 36 - 44 - 48}));
  EXPECT_EQ(i.sluitknop, (Rechthoek{800 - 16 - 140, 600 - 16 - 44, 140, 44}));
}

TEST(Keuzevenster, Maten) {
  Rechthoek eigenaar{0, 0, 1100, 720};
  // A list sits at a third of the spare height, not at half: (720 - 480) / 3 = 80. The input box
  // follows the same rule: 500 / 3 gives 166.
  EXPECT_EQ(keuzevenster_plaats(Keuzesoort::Lijst, 0, eigenaar, 96), (Rechthoek{290, 80, 520, 480}));
  EXPECT_EQ(keuzevenster_plaats(Keuzesoort::Invoer, 0, eigenaar, 96), (Rechthoek{290, 166, 520, 220}));
  Rechthoek groot = keuzevenster_plaats(Keuzesoort::Invoer, 0, eigenaar, 192);
  EXPECT_EQ(groot.breedte, 1040);
  EXPECT_EQ(groot.hoogte, 440);
  // A form taller than its owner starts at the owner's top.
  Rechthoek formulier = keuzevenster_plaats(Keuzesoort::Formulier, 12, eigenaar, 96);
  // Each field adds 44 to the height: 150 + 60 + 12 x 44 = 738, more than the owner's 720, so
  // centring would give a negative top.
  EXPECT_EQ(formulier.hoogte, 150 + 60 + 12 * 44);
  EXPECT_EQ(formulier.y, 0);
  // Unlike the list and the input box, a form is centred: two fields make it 298 high, so it
  // starts at 211.
  EXPECT_EQ(keuzevenster_plaats(Keuzesoort::Formulier, 2, eigenaar, 96).y, (720 - 298) / 2);
}

TEST(Tekstgrootte, Gevallen) {
  // The whole value must be a number that fits an int, otherwise the size is 12. A number that
  // does fit is brought within 10 to 36. So 2147483648 overflows and gives 12, while -2147483648
  // just fits and gives 10.
  const std::pair<std::optional<std::string>, int> gevallen[] = {
      {std::nullopt, 12}, {"abc", 12}, {" 14", 12},         {"14.5", 12}, {"99999999999", 12}, {"", 12},
      {"+", 12},          {"9", 10},   {"-5", 10},          {"37", 36},   {"+20", 20},         {"14", 14},
      {"2147483648", 12}, {"-2147483648", 10}};
  for (const auto& [waarde, verwacht] : gevallen) EXPECT_EQ(tekstgrootte_uit(waarde), verwacht) << waarde.value_or("-");
}

TEST(Regeleinden, EenEindeVoorElkeRegel) {
  // Only a lone LF gains a CR. An existing CR LF is not doubled, and a lone CR stays as it is.
  EXPECT_EQ(crlf_regeleinden("a\nb\r\nc\rd"), "a\r\nb\r\nc\rd");
  EXPECT_EQ(crlf_regeleinden("\r\n\n"), "\r\n\r\n");
}

TEST(ProcentCoderen, Gevallen) {
  EXPECT_EQ(procent_codeer(""), "");
  EXPECT_EQ(procent_codeer("a b&c"), "a%20b%26c");
  // Encoding works per UTF-8 byte, so one accented letter becomes two escapes. Letters, digits and
  // - . _ ~ stay as they are.
  EXPECT_EQ(procent_codeer("\xC3\xA9-._~Az09\r\n"), "%C3%A9-._~Az09%0D%0A");
  // Subject and body are encoded separately, so an = or & in the text can't be taken for a part of
  // the link. The address goes in unchanged.
  EXPECT_EQ(mailto_link("x@y.example", "Vraag 1", "a=b"), "mailto:x@y.example?subject=Vraag%201&body=a%3Db");
  EXPECT_EQ(maker_mailtekst("Hoi"), "Hoi\r\n\r\n---\r\nQuorvel 0.0.0.17");
}

TEST(Klembord, HdropBlok) {
  std::vector<std::uint8_t> blok = hdrop_blok("C:\\a\xC3\xA9.txt");
  const std::u16string pad = u"C:\\a\u00E9.txt";
  // A 20-byte DROPFILES header, then the path in UTF-16 with two closing zeros: 20 + 2 x (9 + 2) =
  // 42 bytes.
  ASSERT_EQ(blok.size(), 20 + 2 * (pad.size() + 2));
  // The first field is the offset of the path list, 20. The last one, 1, marks the list as wide
  // characters.
  const std::uint8_t kop[20] = {20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0};
  EXPECT_TRUE(std::equal(kop, kop + 20, blok.begin()));
  for (std::size_t i = 0; i < pad.size(); ++i) {
    EXPECT_EQ(blok[20 + 2 * i] | (blok[21 + 2 * i] << 8), pad[i]);
  }
  // The first zero character ends the path and the second ends the list; Windows needs both.
  EXPECT_EQ(blok[blok.size() - 1] | blok[blok.size() - 2] | blok[blok.size() - 3] | blok[blok.size() - 4], 0);
}

TEST(Thema, KeuzeEnPaletten) {
  // High contrast goes before the stored choice.
  EXPECT_EQ(kies_thema("donker", true, 1), Themasoort::HoogContrast);
  EXPECT_EQ(kies_thema("licht", false, 0), Themasoort::Licht);
  EXPECT_EQ(kies_thema("donker", false, 1), Themasoort::Donker);
  // Capitals are not recognised: the system decides.
  EXPECT_EQ(kies_thema("Donker", false, 1), Themasoort::Licht);
  EXPECT_EQ(kies_thema("DONKER", false, 0), Themasoort::Donker);
  EXPECT_EQ(kies_thema("automatisch", false, std::nullopt), Themasoort::Licht);
  // Only a system value of 0 gives dark; an absent or unexpected value gives light.
  EXPECT_EQ(kies_thema("", false, 7), Themasoort::Licht);
  EXPECT_EQ(licht_thema().achtergrond, rgb(244, 246, 250));
  // Red is in the lowest byte, as in a Windows COLORREF: red 255, green 211, blue 77.
  EXPECT_EQ(donker_thema().focusrand, 255u + 211u * 256 + 77u * 65536);
  EXPECT_TRUE(donker_thema().donker);
  EXPECT_FALSE(licht_thema().donker || licht_thema().hoog_contrast);
}

TEST(Taal, SysteemRunEnInstelling) {
  EXPECT_EQ(taal_van_systeem(0x0413), "nl");
  EXPECT_EQ(taal_van_systeem(0x0813), "nl");
  // 0x0462 is Frisian, which also gets Dutch. The two codes above share the primary language 0x13
  // in their low ten bits and differ only in region.
  EXPECT_EQ(taal_van_systeem(0x0462), "nl");
  EXPECT_EQ(taal_van_systeem(0x0409), "en");
  EXPECT_EQ(taal_van_systeem(0x0407), "en");
  EXPECT_EQ(taal_van_run("en", "nl"), "en");
  EXPECT_EQ(taal_van_run(std::nullopt, "en"), "en");
  EXPECT_EQ(taal_van_run(std::nullopt, std::nullopt), "nl");
  EXPECT_TRUE(is_engels("en"));
  EXPECT_FALSE(is_engels("EN"));
  EXPECT_FALSE(is_engels("en-GB"));
}

TEST(Taal, InstellenBewaartAlleenAlsHijOntbreekt) {
  TijdelijkeGegevensmap map;
  laad_instellingen();
  stel_taal_in({}, 0x0409);
  // Without a stored language the system's is taken and also saved; 0x0409 is American English.
  EXPECT_EQ(lees_instelling("taal"), "en");
  EXPECT_TRUE(taal_engels());
  // "--taal" holds for this run only.
  Startopties opties;
  opties.taal = "nl";
  stel_taal_in(opties, 0x0413);
  EXPECT_EQ(lees_instelling("taal"), "en");
  EXPECT_FALSE(taal_engels());
  // The checks above don't stop the test when they fail, so this line still puts back Dutch for
  // later tests.
  zet_taal_engels(false);
}

TEST(Thema, Waarde) {
  EXPECT_EQ(themawaarde("donker", "licht"), "donker");
  EXPECT_EQ(themawaarde(std::nullopt, "licht"), "licht");
  EXPECT_EQ(themawaarde(std::nullopt, std::nullopt), "automatisch");
}

TEST(Opstart, Plan) {
  Startopties gewoon;
  gewoon.document = "brief.pdf";
  // First start: tour, set-up, reminders, update check, then the document.
  Opstartplan eerst = plan_opstart(gewoon, {.eerste_start = true});
  EXPECT_TRUE(eerst.rondleiding && eerst.zet_laatste_versie && eerst.apparaten && eerst.herinneringen &&
              eerst.updatecontrole);
  // A first start has no previous version either, yet it gets the tour and not the news.
  EXPECT_FALSE(eerst.wat_is_nieuw || eerst.schermafbeelding_timer);
  EXPECT_EQ(eerst.document, "brief.pdf");

  Opstartstand bekend{.rondleiding_gehad = "ja", .laatste_versie = "0.0.0.16", .apparaten_gezocht = "ja",
                      .updates_bij_start = "nee"};
  Opstartplan nieuw = plan_opstart(gewoon, bekend);
  EXPECT_FALSE(nieuw.rondleiding || nieuw.apparaten || nieuw.updatecontrole);
  EXPECT_TRUE(nieuw.wat_is_nieuw);
  EXPECT_EQ(nieuw.wijzigingen_sinds_versie, "0.0.0.16");
  bekend.laatste_versie = "0.0.0.17";
  bekend.updates_bij_start = "ja";
  Opstartplan zelfde = plan_opstart(gewoon, bekend);
  // With the stored version equal to the running one there is no news to show and nothing to
  // write.
  EXPECT_FALSE(zelfde.wat_is_nieuw || zelfde.zet_laatste_versie);
  EXPECT_TRUE(zelfde.updatecontrole && zelfde.herinneringen);
  // The tour not yet had: the tour, even when the version is current.
  bekend.rondleiding_gehad = "nee";
  EXPECT_TRUE(plan_opstart(gewoon, bekend).rondleiding);
  // No previous version: the changes since 0.0.0.0.
  Opstartplan geen = plan_opstart(gewoon, {.rondleiding_gehad = "ja"});
  EXPECT_EQ(geen.wijzigingen_sinds_versie, "0.0.0.0");

  // Screenshot and demo skip everything but the document.
  Startopties foto = gewoon;
  foto.schermafbeelding = "s.bmp";
  // A first start would otherwise switch on the tour, devices, reminders and update check, so this
  // shows that the screenshot option overrides them.
  Opstartplan f = plan_opstart(foto, {.eerste_start = true});
  EXPECT_TRUE(f.schermafbeelding_timer);
  EXPECT_FALSE(f.rondleiding || f.apparaten || f.herinneringen || f.updatecontrole);
  EXPECT_EQ(f.document, "brief.pdf");
  Startopties demo = gewoon;
  demo.demo = true;
  Opstartplan d = plan_opstart(demo, {.eerste_start = true});
  EXPECT_FALSE(d.schermafbeelding_timer || d.rondleiding || d.herinneringen || d.updatecontrole);
  EXPECT_EQ(d.document, "brief.pdf");
}

TEST(Tegels, AltToetsen) {
  // 11 stands for the first tile, 12 for the second and 0 for neither.
  EXPECT_EQ(tegel_voor_toets('r', "&Read and fill in", "&Check"), 11);
  EXPECT_EQ(tegel_voor_toets('R', "&Read and fill in", "&Check"), 11);
  EXPECT_EQ(tegel_voor_toets('c', "&Read and fill in", "&Check"), 12);
  EXPECT_EQ(tegel_voor_toets('l', "&Lezen en invullen", "&Controleren"), 11);
  EXPECT_EQ(tegel_voor_toets('C', "&Lezen en invullen", "&Controleren"), 12);
  EXPECT_EQ(tegel_voor_toets('x', "&Lezen en invullen", "&Controleren"), 0);
  // Only A-Z fold; a surrogate half is no character.
  EXPECT_EQ(tegel_voor_toets(0xC9, "&\xC3\xA9t", "&C"), 0);
  EXPECT_EQ(tegel_voor_toets(0xE9, "&\xC3\xA9t", "&C"), 11);
  // This emoji is stored in UTF-16 as a pair starting with 0xD83D; that half alone must not match.
  EXPECT_EQ(tegel_voor_toets(0xD83D, "&\xF0\x9F\x98\x80", "&C"), 0);
  EXPECT_EQ(mnemonic("zonder"), std::nullopt);
  // An & at the end has no character after it to serve as the key.
  EXPECT_EQ(mnemonic("eind&"), std::nullopt);
}

TEST(Webadres, Gevallen) {
  EXPECT_EQ(webadres_uit("  voorbeeld.nl "), "https://voorbeeld.nl");
  EXPECT_EQ(webadres_uit("http://voorbeeld.nl"), "http://voorbeeld.nl");
  EXPECT_EQ(webadres_uit("x://y"), "x://y");
  EXPECT_EQ(webadres_uit("https://"), std::nullopt);
  EXPECT_EQ(webadres_uit(" https:// "), std::nullopt);
  EXPECT_EQ(webadres_uit("   "), std::nullopt);
}

TEST(Hoofdvenster, KleineTeksten) {
  EXPECT_EQ(installatie_parameters(true), "/SILENT /SUPPRESSMSGBOXES /NORESTART /CLOSEAPPLICATIONS /LANG=english");
  EXPECT_EQ(installatie_parameters(false), "/SILENT /SUPPRESSMSGBOXES /NORESTART /CLOSEAPPLICATIONS /LANG=dutch");
  EXPECT_EQ(gigabytes_tekst(0.04), "0.0");
  // 3.25 is exact in binary, so it is a true tie and goes to the even digit, 3.2. 3.26 is past the
  // middle and goes up.
  EXPECT_EQ(gigabytes_tekst(3.25), "3.2");
  EXPECT_EQ(gigabytes_tekst(3.26), "3.3");
  EXPECT_EQ(datumtekst({2026, 3, 4, 5, 6, 7}), "2026-03-04");
  EXPECT_EQ(logboek_mailtekst("T", "Windows 10"), "T\r\n\r\n---\r\nQuorvel 0.0.0.17\r\nWindows 10");
}

TEST(Schermafbeelding, BmpBestand) {
  std::vector<std::uint8_t> pixels(3 * 2 * 4, 0x7F);
  std::string kop = bmp_infokop(3, 2);
  ASSERT_EQ(kop.size(), 40u);
  std::string b = bmp_bestand(kop, pixels);
  // Reads four bytes, lowest first. The step through unsigned char keeps a byte of 0x80 or more
  // from being sign-extended and filling the higher bits.
  auto lees32 = [&](std::size_t p) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[p])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[p + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[p + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[p + 3])) << 24;
  };
  EXPECT_EQ(b.substr(0, 2), "BM");
  EXPECT_EQ(b.size(), 54u + 24u);
  // File size: 14 bytes of file header, 40 of info header and 3 x 2 x 4 = 24 of pixels. The pixels
  // start at 54.
  EXPECT_EQ(lees32(2), 78u);
  EXPECT_EQ(lees32(6), 0u);
  EXPECT_EQ(lees32(10), 54u);
  EXPECT_EQ(lees32(14), 40u);
  EXPECT_EQ(lees32(18), 3u);
  // A positive height means the rows are stored from the bottom up.
  EXPECT_EQ(lees32(22), 2u);
  // Two 16-bit fields read as one: 1 plane in the low half, 32 bits per pixel in the high half.
  EXPECT_EQ(lees32(26), 1u | (32u << 16));
  EXPECT_EQ(lees32(30), 0u);
  EXPECT_EQ(pixelbytes(3, 2), 24);
  EXPECT_EQ(pixelbytes(0, 2), std::nullopt);
  // 30000 x 20000 x 4 = 2,400,000,000, above 2,147,483,648.
  EXPECT_EQ(pixelbytes(30000, 20000), std::nullopt);  // more than 2^31 bytes
}

TEST(Proefstart, Teksttabellen) {
  Startverslag goed;
  controleer_teksttabellen({{"A", "a"}}, {{"A", "b"}}, goed);
  EXPECT_EQ(goed.tekst, "");
  Startverslag v;
  controleer_teksttabellen({{"A", "a"}, {"B", " \t"}}, {{"A", "a"}, {"B", "b"}, {"C", "c"}}, v);
  // Missing keys are reported before empty texts, and a text of only spaces and tabs counts as
  // empty.
  EXPECT_EQ(v.tekst, "FOUT: tekst 'C' ontbreekt in nl.txt\nFOUT: tekst 'B' is leeg\n");
  EXPECT_EQ(v.fouten, 2u);
  sluit_verslag(v);
  EXPECT_TRUE(v.tekst.ends_with("MISLUKT: 2 fout(en)\n"));
}

TEST(Proefstart, DocumentGrens) {
  Startverslag v;
  // The byte order mark and the surrounding white space don't count. The input is 205 bytes long,
  // but only 199 remain, one below the limit of 200.
  controleer_document("handleiding", "nl", "\xEF\xBB\xBF  " + std::string(199, 'x') + "\n", v);
  EXPECT_EQ(v.tekst, "FOUT: handleiding (nl) is (bijna) leeg\n");
  Startverslag w;
  controleer_document("handleiding", "nl", std::string(200, 'x'), w);
  EXPECT_EQ(w.fouten, 0u);
}

TEST(Proefstart, IngebouwdeTekstenKloppen) {
  Startverslag v;
  controleer_teksttabellen(nederlandse_teksten(), engelse_teksten(), v);
  for (bool engels : {false, true}) {
    // The language is switched before each check, so that controleer_taal runs with the language
    // it is told to check.
    zet_taal_engels(engels);
    controleer_taal(engels ? "en" : "nl", v);
  }
  zet_taal_engels(false);
  controleer_versies(v);
  EXPECT_EQ(v.fouten, 0u) << v.tekst;
}

TEST(Proefstart, VerslagZonderBomMetLf) {
  TijdelijkeGegevensmap map;
  fs::path verslag = map.map() / "r.txt";
  int code = proef_start({pad_tekst(verslag)});
  auto tekst = lees_bestand(verslag);
  ASSERT_TRUE(tekst);
  EXPECT_TRUE(tekst->starts_with("Quorvel 0.0.0.17 - proefstart\n"));
  // Either outcome is accepted, as long as the last line agrees with the exit code.
  EXPECT_TRUE(tekst->ends_with(code == 0 ? "GESLAAGD\n" : " fout(en)\n"));
  // Text mode on Windows would turn each LF into CR LF, which this catches.
  EXPECT_EQ(tekst->find('\r'), std::string::npos);
  zet_taal_engels(false);
}
