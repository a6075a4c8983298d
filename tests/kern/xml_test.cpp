#include <gtest/gtest.h>

#include <algorithm>

#include "kern/xml.h"

namespace {

// The events of the whole input, one short text each; a reading error ends
// the list with "FOUT".
std::vector<std::string> gebeurtenissen(std::string_view invoer, xml::Opties opties = {}) {
  std::vector<std::string> uit;
  auto l = xml::maak_lezer(invoer, opties);
  for (int i = 0; i < 1000; ++i) {
    auto g = xml::volgende(l);
    if (!g) {
      uit.push_back("FOUT");
      // The error stays.
      EXPECT_FALSE(xml::volgende(l).has_value());
      return uit;
    }
    std::string naam(g->naam), inhoud(g->inhoud);
    switch (g->soort) {
      case xml::Soort::Start: uit.push_back("<" + naam + inhoud + ">"); break;
      case xml::Soort::Eind: uit.push_back("</" + naam + ">"); break;
      case xml::Soort::Leeg: uit.push_back("<" + naam + inhoud + "/>"); break;
      case xml::Soort::Tekst: uit.push_back("T:" + inhoud); break;
      case xml::Soort::CData: uit.push_back("C:" + inhoud); break;
      case xml::Soort::Commentaar: uit.push_back("!:" + inhoud); break;
      case xml::Soort::Declaratie: uit.push_back("D:" + naam + ":" + inhoud); break;
      case xml::Soort::Instructie: uit.push_back("I:" + naam + ":" + inhoud); break;
      case xml::Soort::Doctype: uit.push_back("DT:" + inhoud); break;
      case xml::Soort::EindeInvoer:
        // The end stays too.
        EXPECT_EQ(xml::volgende(l)->soort, xml::Soort::EindeInvoer);
        return uit;
    }
  }
  ADD_FAILURE() << "geen einde";
  return uit;
}

using Lijst = std::vector<std::string>;

std::string beschrijf(const xml::Gebeurtenis& g) {
  std::string naam(g.naam), inhoud(g.inhoud);
  switch (g.soort) {
    case xml::Soort::Start: return "<" + naam + inhoud + ">";
    case xml::Soort::Eind: return "</" + naam + ">";
    case xml::Soort::Leeg: return "<" + naam + inhoud + "/>";
    case xml::Soort::Tekst: return "T:" + inhoud;
    case xml::Soort::CData: return "C:" + inhoud;
    case xml::Soort::Commentaar: return "!:" + inhoud;
    case xml::Soort::Declaratie: return "D:" + naam + ":" + inhoud;
    case xml::Soort::Instructie: return "I:" + naam + ":" + inhoud;
    case xml::Soort::Doctype: return "DT:" + inhoud;
    case xml::Soort::EindeInvoer: return "EINDE";
  }
  return "?";
}

// The events of the whole input read at once, the error with its text.
Lijst heel_gelezen(std::string_view invoer, xml::Opties opties = {}) {
  Lijst uit;
  auto l = xml::maak_lezer(invoer, opties);
  for (std::size_t i = 0; i <= invoer.size() + 1; ++i) {
    auto g = xml::volgende(l);
    uit.push_back(g ? beschrijf(*g) : "FOUT:" + g.error());
    if (!g || g->soort == xml::Soort::EindeInvoer) return uit;
  }
  uit.push_back("GEEN EINDE");
  return uit;
}

// The same input handed to the streaming reader in pieces cut at the given
// places; after an error the pieces that follow are still handed over.
Lijst in_stukken_gelezen(std::string_view invoer, const std::vector<std::size_t>& sneden, xml::Opties opties = {}) {
  Lijst uit;
  auto l = xml::maak_stroomlezer(opties);
  bool af = false;
  auto lees = [&] {
    while (!af) {
      auto g = xml::volgende(l);
      if (!g) {
        uit.push_back("FOUT:" + g.error());
        // The error stays.
        EXPECT_EQ(xml::volgende(l).error(), g.error());
        af = true;
      } else if (!*g) {
        return;
      } else {
        uit.push_back(beschrijf(**g));
        af = (*g)->soort == xml::Soort::EindeInvoer;
      }
    }
  };
  std::size_t van = 0;
  for (std::size_t tot : sneden) {
    xml::voer(l, invoer.substr(van, tot - van));
    van = tot;
    lees();
  }
  xml::voer(l, invoer.substr(van));
  lees();
  xml::sluit_invoer(l);
  lees();
  return uit;
}

xml::Gebeurtenis eerste_tag(std::string_view invoer) {
  auto l = xml::maak_lezer(invoer);
  for (;;) {
    auto g = xml::volgende(l);
    if (!g || g->soort == xml::Soort::EindeInvoer) return {};
    if (g->soort == xml::Soort::Start || g->soort == xml::Soort::Leeg) return *g;
  }
}

}  // namespace

TEST(Xml, Gebeurtenissen) {
  struct Geval {
    std::string invoer;
    Lijst verwacht;
  };
  const Geval gevallen[] = {
      {"", {}},
      {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a/>",
       {"D:xml:version=\"1.0\" encoding=\"UTF-8\"", "T:\n", "<a/>"}},
      {"<w:p w:rsid=\"1\"><w:t xml:space=\"preserve\"> Hallo </w:t></w:p>",
       {"<w:p w:rsid=\"1\">", "<w:t xml:space=\"preserve\">", "T: Hallo ", "</w:t>", "</w:p>"}},
      // White space between tags is text like any other.
      {"<a>\n  <b />\n</a>", {"<a>", "T:\n  ", "<b />", "T:\n", "</a>"}},
      {"<a><![CDATA[<niet> & zo]]><!-- weg --><?doel iets?></a>",
       {"<a>", "C:<niet> & zo", "!: weg ", "I:doel:iets", "</a>"}},
      {"<!DOCTYPE html [<!ENTITY x \"y>\">]><html></html>",
       {"DT:html [<!ENTITY x \"y>\">]", "<html>", "</html>"}},
      // A ">" inside a quoted attribute value does not end the tag.
      {"<a x='1>2' y=\"/>\"/>", {"<a x='1>2' y=\"/>\"/>"}},
      {"<a></a >", {"<a>", "</a>"}},
      // Text before and after the root element, and a leading byte-order mark.
      {"\xEF\xBB\xBFvoor<a/>na", {"T:voor", "<a/>", "T:na"}},
      // Elements still open at the end are no error.
      {"<a><b>tekst", {"<a>", "<b>", "T:tekst"}},
      // Reading errors.
      {"<a></b>", {"<a>", "FOUT"}},
      {"</a>", {"FOUT"}},
      {"<a><b></a></b>", {"<a>", "<b>", "FOUT"}},
      {"<a", {"FOUT"}},
      {"<a x=\"1>", {"FOUT"}},
      {"<>", {"FOUT"}},
      {"< a>", {"FOUT"}},
      {"<a/><!-- open", {"<a/>", "FOUT"}},
      {"<![CDATA[open", {"FOUT"}},
      {"<?xml open", {"FOUT"}},
      {"<!ELEMENT a>", {"FOUT"}},
      {"<a></", {"<a>", "FOUT"}},
      {"<a></>", {"<a>", "FOUT"}},
  };
  for (const auto& g : gevallen) {
    EXPECT_EQ(gebeurtenissen(g.invoer), g.verwacht) << g.invoer;
  }
}

TEST(Xml, DiepteIsBegrensd) {
  std::string diep;
  for (int i = 0; i < 100; ++i) diep += "<a>";
  EXPECT_EQ(gebeurtenissen(diep, {.max_diepte = 100}).back(), "<a>");
  EXPECT_EQ(gebeurtenissen(diep, {.max_diepte = 99}).back(), "FOUT");
  // Empty-element tags open nothing.
  std::string plat;
  for (int i = 0; i < 200; ++i) plat += "<a/>";
  EXPECT_EQ(gebeurtenissen(plat, {.max_diepte = 1}).size(), 200u);
}

// Cut anywhere, in one place or into pieces of any size, the input gives the
// streaming reader the events and errors (with their positions) of the whole.
TEST(Xml, InStukkenAlsHeel) {
  const std::string gevallen[] = {
      "",
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a/>",
      "<w:p w:rsid=\"1\"><w:t xml:space=\"preserve\"> Hallo &amp; zo </w:t></w:p>",
      "<a>\n  <b />\n</a>",
      "<a><![CDATA[<niet> & ]] zo]]><!-- weg -- nog --><?doel iets?></a>",
      "<!DOCTYPE html [<!ENTITY x \"y>\">]><html></html>",
      "<!doctype html><p>",
      "<a x='1>2' y=\"/>\"/>",
      "<a></a >",
      "\xEF\xBB\xBFvoor<a/>na",
      "\xEF\xBB\xBF",
      "\xEF\xBB",
      "\xEF\xBB" "a",
      "<a><b>tekst",
      "tekst zonder tags",
      // Errors, also after the earlier pieces have been let go.
      "<a></b>",
      "</a>",
      "<a><b></a></b>",
      "<a",
      "x<",
      "<a x=\"1>",
      "<>",
      "< a>",
      "<a/><!-- open",
      "<!-->",
      "<!-",
      "<![CDATA[open",
      "<![CDAT",
      "<?xml open",
      "<? x?>",
      "<!ELEMENT a>",
      "<!a>",
      "<a></",
      "<a></>",
      "<a></a b>",
      "<r><p>een</p><p>twee</p><p>drie</p></q>",
  };
  for (const auto& invoer : gevallen) {
    const Lijst heel = heel_gelezen(invoer);
    EXPECT_EQ(in_stukken_gelezen(invoer, {}), heel) << invoer;
    for (std::size_t snee = 0; snee <= invoer.size(); ++snee) {
      EXPECT_EQ(in_stukken_gelezen(invoer, {snee}), heel) << invoer << " gesneden op " << snee;
    }
    for (std::size_t stuk = 1; stuk <= 13; ++stuk) {
      std::vector<std::size_t> sneden;
      for (std::size_t p = stuk; p < invoer.size(); p += stuk) sneden.push_back(p);
      EXPECT_EQ(in_stukken_gelezen(invoer, sneden), heel) << invoer << " in stukken van " << stuk;
    }
  }
  // The depth limit as well.
  std::string diep;
  for (int i = 0; i < 20; ++i) diep += "<a>";
  EXPECT_EQ(in_stukken_gelezen(diep, {5, 11, 30}, {.max_diepte = 12}), heel_gelezen(diep, {.max_diepte = 12}));
  EXPECT_EQ(in_stukken_gelezen(diep, {5, 11, 30}, {.max_diepte = 20}), heel_gelezen(diep, {.max_diepte = 20}));
}

// What the streaming reader holds stays near one piece, however long the
// input, and the open elements are all it keeps of what it has read.
TEST(Xml, InStukkenHoudtAlleenHetOngelezene) {
  std::string invoer = "<office:document-content><office:body><office:text>";
  for (int i = 0; i < 40000; ++i) invoer += "<text:p text:style-name=\"P1\">Een alinea van wat tekst.</text:p>";
  invoer += "</office:text></office:body></office:document-content>";
  constexpr std::size_t STUK = 64 << 10;
  auto l = xml::maak_stroomlezer();
  std::size_t alineas = 0, grootste = 0, diepste = 0;
  auto lees = [&] {
    for (;;) {
      auto g = xml::volgende(l);
      ASSERT_TRUE(g);
      if (!*g || (*g)->soort == xml::Soort::EindeInvoer) return;
      if ((*g)->soort == xml::Soort::Eind && (*g)->naam == "text:p") ++alineas;
      diepste = std::max(diepste, xml::diepte(l));
    }
  };
  for (std::size_t p = 0; p < invoer.size(); p += STUK) {
    xml::voer(l, std::string_view(invoer).substr(p, STUK));
    grootste = std::max(grootste, l.buffer.size());
    lees();
  }
  xml::sluit_invoer(l);
  lees();
  EXPECT_EQ(alineas, 40000u);
  EXPECT_EQ(diepste, 4u);
  EXPECT_EQ(xml::diepte(l), 0u);
  EXPECT_LT(grootste, STUK + 200);
  EXPECT_GT(invoer.size(), 20 * STUK);
}

TEST(Xml, Ontsnappen) {
  struct Geval {
    std::string ruw;
    std::optional<std::string> verwacht;
  };
  const Geval gevallen[] = {
      {"gewoon", "gewoon"},
      {"", ""},
      {"a &lt;b&gt; &amp; &apos;c&apos; &quot;d&quot;", "a <b> & 'c' \"d\""},
      {"&#65;&#x42;&#x63;&#X64;", std::nullopt},  // an upper-case X is no reference
      {"&#65;&#x42;&#x6a;&#x6A;", "ABjj"},
      {"&#8364; &#x1F600;", "\xE2\x82\xAC \xF0\x9F\x98\x80"},
      {"&amp;amp;", "&amp;"},
      {"&nbsp;", std::nullopt},
      {"a & b", std::nullopt},
      {"&amp", std::nullopt},
      {"&;", std::nullopt},
      {"&#;", std::nullopt},
      {"&#x;", std::nullopt},
      {"&#0;", std::nullopt},
      {"&#xD800;", std::nullopt},
      {"&#x110000;", std::nullopt},
      {"&#99999999999999999999;", std::nullopt},
      {"&#-1;", std::nullopt},
      {"&#1a;", std::nullopt},
      {"&LT;", std::nullopt},
  };
  for (const auto& g : gevallen) {
    EXPECT_EQ(xml::ontsnap(g.ruw), g.verwacht) << g.ruw;
  }
  // Text events resolve; CDATA stays as written.
  auto l = xml::maak_lezer("<a>x &amp; y<![CDATA[&amp;]]>&onbekend;</a>");
  std::vector<std::optional<std::string>> teksten;
  for (auto g = xml::volgende(l); g && g->soort != xml::Soort::EindeInvoer; g = xml::volgende(l)) {
    if (g->soort == xml::Soort::Tekst || g->soort == xml::Soort::CData) teksten.push_back(xml::tekst(*g));
  }
  EXPECT_EQ(teksten, (std::vector<std::optional<std::string>>{"x & y", "&amp;", std::nullopt}));
}

TEST(Xml, Attributen) {
  auto tag = eerste_tag("<w:pStyle w:val=\"Heading1\" r:id = 'rId7' leeg=\"\" amp=\"a&amp;b\" slecht=\"&x;\"/>");
  EXPECT_EQ(xml::attribuut(tag, "val"), "Heading1");
  EXPECT_EQ(xml::attribuut(tag, "id"), "rId7");
  EXPECT_EQ(xml::attribuut_volledig(tag, "r:id"), "rId7");
  EXPECT_EQ(xml::attribuut_volledig(tag, "id"), std::nullopt);
  EXPECT_EQ(xml::attribuut(tag, "leeg"), "");
  EXPECT_EQ(xml::attribuut(tag, "amp"), "a&b");
  // A value whose references cannot be resolved gives the empty text.
  EXPECT_EQ(xml::attribuut(tag, "slecht"), "");
  EXPECT_EQ(xml::attribuut(tag, "Val"), std::nullopt);
  EXPECT_EQ(xml::attribuut(tag, "ontbreekt"), std::nullopt);

  // What cannot be parsed is skipped; the first match wins.
  struct Geval {
    std::string tag;
    std::vector<std::pair<std::string, std::string>> verwacht;
  };
  const Geval gevallen[] = {
      {"<a>", {}},
      {"<a x=\"1\" x=\"2\">", {{"x", "1"}, {"x", "2"}}},
      {"<a x=\"1\"y='2'>", {{"x", "1"}, {"y", "2"}}},
      {"<input disabled name=\"n\">", {{"name", "n"}}},
      {"<a x=kaal y=\"2\">", {{"y", "2"}}},
      {"<a =\"1\" z=\"3\">", {{"z", "3"}}},
      {"<a x=\"1\" y=>", {{"x", "1"}}},
      {"<a\n\tx\n=\n'1'>", {{"x", "1"}}},
  };
  for (const auto& g : gevallen) {
    auto t = eerste_tag(g.tag);
    std::vector<std::pair<std::string, std::string>> gevonden;
    for (const auto& a : xml::attributen(t)) gevonden.emplace_back(a.naam, a.waarde);
    EXPECT_EQ(gevonden, g.verwacht) << g.tag;
  }
  EXPECT_EQ(xml::attribuut(eerste_tag("<a x=\"1\" x=\"2\">"), "x"), "1");
}

TEST(Xml, LokaleNaam) {
  EXPECT_EQ(xml::lokale_naam("w:p"), "p");
  EXPECT_EQ(xml::lokale_naam("p"), "p");
  EXPECT_EQ(xml::lokale_naam("a:b:c"), "c");
  EXPECT_EQ(xml::lokale_naam("a:"), "");
}

// The ampersand first, so the entities it inserts are not escaped twice.
TEST(XmlVeilig, Entiteiten) {
  const std::pair<std::string, std::string> gevallen[] = {
      {"", ""},
      {"a & b", "a &amp; b"},
      {"&amp;", "&amp;amp;"},
      {"<x y=\"1\">'z'</x>", "&lt;x y=&quot;1&quot;&gt;'z'&lt;/x&gt;"},
      // Characters XML 1.0 forbids: one space each; tab, LF and CR stay.
      {std::string("a\x01\x08\x0B\x0C\x0E\x1F" "b", 8), "a      b"},
      {std::string("\0", 1), " "},
      {"t\tl\nc\r", "t\tl\nc\r"},
      {"\xEF\xBF\xBE\xEF\xBF\xBF\xEF\xBF\xBD", "  \xEF\xBF\xBD"},
      // Invalid UTF-8 (a lone continuation byte, a cut sequence, an encoded surrogate).
      {"a\x80" "b\xC3", "a\xEF\xBF\xBD" "b\xEF\xBF\xBD"},
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"é€😀", "é€😀"},
  };
  for (const auto& [in, uit] : gevallen) EXPECT_EQ(xml_veilig(in), uit) << in;
}
