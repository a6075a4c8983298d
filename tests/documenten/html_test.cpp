#include <gtest/gtest.h>

#include "documenten/html.h"

namespace {

struct Uitkomst {
  std::string tekst;
  std::vector<std::string> koppen;
};

Uitkomst lees(std::string_view html) {
  auto b = nieuw_document("t");
  html_naar_tekst(b, html);
  auto d = document_klaar(std::move(b));
  Uitkomst u{d.tekst, {}};
  for (const auto& k : d.koppen) u.koppen.push_back(k.titel);
  return u;
}

TEST(Html, Gevallen) {
  struct Geval {
    std::string html, tekst;
    std::vector<std::string> koppen;
  };
  const Geval gevallen[] = {
      {"<p>Hallo&nbsp;wereld</p>", "Hallo wereld\r\n"},
      {"<p>een<br>twee</p>", "een\r\ntwee\r\n"},
      {"<h2>Over <b>ons</b></h2>tekst", "Over ons\r\n\r\ntekst\r\n", {"Over ons"}},
      {"<table><tr><td><h1>Cel</h1></td><td>b</td></tr></table>", "Cel | b\r\n"},
      // A cell without a row opens one; the row is written at the table's end.
      {"voor<td>a</td><td>b</td></table>na", "voor\r\n\r\na | b\r\n\r\nna\r\n"},
      // Text between cells of one row is dropped.
      {"<tr><td>a</td>tussen<td>b</td></tr>", "a | b\r\n"},
      // Empty cells are left out.
      {"<tr><td>Naam</td><td> </td><td>Jan</td></tr>", "Naam | Jan\r\n"},
      // A row still open at the end is not written.
      {"<tr><td>weg</td>", ""},
      {"<tr><td>a</td><td>b", "b\r\n"},
      {"a &amp b &AMP; c &#65;&#x41;&#X41;&#+65; &#xD800; &#1114112; &euro;&hellip;",
       "a & b & c AAAA &#xD800; &#1114112; \xE2\x82\xAC\xE2\x80\xA6\r\n"},
      // A German page: every named reference, also the old ones without ";";
      // a reference to white space is a space.
      {"<p>Gr&uuml;&szlig;e, &Auml;rger&nbsp;&copy 2024&NewLine;&ensp;&rarr;&#10;x</p>",
       "Gr\xC3\xBC\xC3\x9F" "e, \xC3\x84rger \xC2\xA9 2024 \xE2\x86\x92 x\r\n"},
      {"&verylongname; &a;", "&verylongname; &a;\r\n"},
      {"voor<!-- nooit gesloten <p>x</p>", "voor\r\n"},
      {"a<!-->b", "ab\r\n"},
      {"a < b en c > d", "a d\r\n"},
      {"<script/>weg</p><p>ook weg</script>daarna", "daarna\r\n"},
      {"<script>alles weg", ""},
      {"<head><title>T</title><style>p{}</style></head><body>tekst", "tekst\r\n"},
      {"<SVG><text>weg</text></Svg>ja", "ja\r\n"},
      {"platte tekst zonder blokken", "platte tekst zonder blokken\r\n"},
      {"", ""},
      {"<", ""},
      {"abc<", "abc\r\n"},
      {"<p>a</p\n><p>b", "a\r\n\r\nb\r\n"},
      {"<h1>Kop</h1><h2></h2><h3>Nog</h3>", "Kop\r\n\r\nNog\r\n", {"Kop", "Nog"}},
      {"<ul><li>een</li><li>twee</li></ul>", "een\r\n\r\ntwee\r\n"},
      {"<td>x<p>y</p>z</td></tr>", "x y z\r\n"},
      {"<!DOCTYPE html><?xml version='1.0'?>a", "a\r\n"},
  };
  for (const auto& g : gevallen) {
    auto u = lees(g.html);
    EXPECT_EQ(u.tekst, g.tekst) << g.html;
    EXPECT_EQ(u.koppen, g.koppen) << g.html;
  }
}

TEST(Html, GroteInvoerInEenDoorgang) {
  std::string html;
  for (int i = 0; i < 20000; ++i) html += "<p>alinea " + std::to_string(i) + "</p><<<";
  auto u = lees(html);
  EXPECT_NE(u.tekst.find("alinea 0"), std::string::npos);
}

}  // namespace
