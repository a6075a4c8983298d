#include <gtest/gtest.h>

#include "kern/teksten.h"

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

TEST(Teksten, VulInEenVoorEen) {
  EXPECT_EQ(vul_in("Guided tour ({0} of {1})", {"2", "5"}), "Guided tour (2 of 5)");
  // A placeholder brought in by an earlier argument is filled by a later one.
  EXPECT_EQ(vul_in("{0} en {1}", {"x{1}", "y"}), "xy en y");
  EXPECT_EQ(vul_in("{0} {2}", {"a"}), "a {2}");
  EXPECT_EQ(vul_in("{0}", {"a", "b", "c"}), "a");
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
