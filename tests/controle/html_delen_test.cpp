// Splitting a page into tags and texts, character references, and the small
// text operations of the web-page rules.
#include <gtest/gtest.h>

#include "controle/html_delen.h"

namespace {

// The parts in a short written form: "p" an opening tag, "/p" a closing one,
// attributes as name=[value], "/" after a self-closing tag, texts as [text];
// separated by " | ".
std::string beschrijf(const std::vector<HtmlDeel>& delen) {
  std::string s;
  for (const auto& d : delen) {
    if (!s.empty()) s += " | ";
    if (const auto* t = std::get_if<HtmlTag>(&d)) {
      s += (t->sluitend ? "/" : "") + t->naam;
      for (const auto& a : t->attributen) s += " " + a.naam + "=[" + a.waarde + "]";
      if (t->zelfsluitend) s += " /";
    } else {
      s += "[" + std::get<HtmlTekst>(d).tekst + "]";
    }
  }
  return s;
}

}  // namespace

TEST(HtmlDelen, Voorbeeldpaginas) {
  struct Geval {
    std::string pagina, delen;
  } gevallen[] = {
      {"<p>Tom &amp; Jerry</p>", "p | [Tom & Jerry] | /p"},
      {"<IMG SRC=a.png ALT='x > y'>", "img src=[a.png] alt=[x > y]"},
      {"<input disabled value=5>", "input disabled=[] value=[5]"},
      {"<a href = 'x'>", "a href=[x]"},
      {"<br/><br />", "br / | br /"},
      {"<rect x='1'/><rect x=1/><rect / ><path d=\"a\" / />", "rect x=[1] / | rect x=[1/] | rect | path d=[a] /"},
      {"</div class='x'>", "/div"},
      {"<h1 id=a id=b>", "h1 id=[a] id=[b]"},
      {"<h1:x>", "h1 :x=[]"},
      {"<!-- a --> b", "[ b]"},
      {"<!-->x<!--->y", "[x] | [y]"},
      {"<p><!-- never closed <b>x</b>", "p"},
      {"<!DOCTYPE html><html lang=nl>", "html lang=[nl]"},
      {"<?xml x?><b>", "b"},
      {"<script>if (a<b) x();</script><p>", "script | /script | p"},
      {"<SCRIPT>x</Script>", "script | /script"},
      {"<style>p{}</style", "style | /style"},
      {"<template><a href=x>y</a></TEMPLATE><i>", "template | /template | i"},
      {"<script>nooit dicht <a href=x>", "script"},
      {"1 < 2 and 3 > 2", "[1 ] | [ 2]"},
      {"a<b", "[a] | b"},
      {"x<", "[x]"},
      {"<3 a=1>", "3 a=[1]"},
      {"<//p>", "/p"},
      {"<a b=\"x>", "a b=[x>]"},
      {"<a b='1'c=2 d =  \"3\" e= f>", "a b=[1] c=[2] d=[3] e=[f]"},
      {"<a =x>", "a x=[]"},
      {"<a B\xC3\x89=1>", "a b\xC3\xA9=[1]"},
      {"<a b=\xE2\x80\x83x>", "a b=[x]"},
      {"<p>&nbsp;</p>", "p | /p"},
      {"&#x1F600; &#65; &#xD800; &#65", "[\xF0\x9F\x98\x80 A &#xD800; &#65]"},
      {"&LT;", "[<]"},
      // In an attribute an old reference without ";" before "=" or a letter
      // is part of an address; elsewhere it is read.
      {"<a href='?x=1&copy=2&amp;y&lt' title=&Auml;rger>&copy=",
       "a href=[?x=1&copy=2&y<] title=[\xC3\x84rger] | [\xC2\xA9=]"},
  };
  for (const auto& g : gevallen) {
    EXPECT_EQ(beschrijf(deel_html(g.pagina)), g.delen) << g.pagina;
    // Handed one at a time, the parts are the same.
    std::vector<HtmlDeel> een_voor_een;
    deel_html_elk(g.pagina, [&](HtmlDeel&& d) { een_voor_een.push_back(std::move(d)); });
    EXPECT_EQ(beschrijf(een_voor_een), g.delen) << g.pagina;
  }
}

TEST(HtmlDelen, AttribuutPlaatsEnAdres) {
  const auto delen = deel_html("<p title='  ' id=' a ' id=b>");
  const auto& attributen = std::get<HtmlTag>(delen.at(0)).attributen;
  EXPECT_FALSE(html_attribuut(attributen, "title"));
  EXPECT_EQ(html_attribuut(attributen, "id").value_or(""), "a");
  EXPECT_FALSE(html_attribuut(attributen, "ID"));

  EXPECT_EQ(normaliseer_tekst(" twee \n\twoorden "), "twee woorden");
  EXPECT_EQ(normaliseer_tekst(std::string(61, 'x')), std::string(60, 'x') + "\u2026");
  EXPECT_EQ(normaliseer_tekst(std::string(59, 'x') + " y"), std::string(59, 'x') + " \u2026");

  struct Geval {
    std::string in, uit;
  } gevallen[] = {{"/beelden/logo.png?v=2", "logo.png?v=2"}, {"logo.png", "logo.png"}, {"img/", ""}};
  for (const auto& g : gevallen) EXPECT_EQ(na_laatste_schuine_streep(g.in), g.uit);
}
