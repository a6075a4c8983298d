// The rules of the web-page check on small pages: each case names the key
// whose findings it looks at, and what they must be (key, then places).
#include <gtest/gtest.h>

#include "kern/teksten.h"
#include "kern/utf8.h"
#include "tests/controle/webhulp.h"

namespace {

// Each test runs with English on, and TearDown switches it off again because the setting outlives
// a test. The expected texts lean on it: a contrast reads 4.5 here and 4,5 otherwise, and the
// helper that traces titles back to keys picks its patterns by the same setting.
class WebRegels : public ::testing::Test {
 protected:
  void SetUp() override { zet_taal_engels(true); }
  void TearDown() override { zet_taal_engels(false); }
};

// An empty verwacht means the key must not turn up at all. Otherwise it holds one string per
// finding, with the places joined by "; ", so a place without text shows as a gap between two
// separators.
struct Geval {
  std::string pagina, sleutel;
  std::vector<std::string> verwacht;
};

void controleer_gevallen(const std::vector<Geval>& gevallen) {
  for (const auto& g : gevallen)
    EXPECT_EQ(met_sleutel(web_bevindingen(g.pagina), g.sleutel), g.verwacht) << g.pagina << " / " << g.sleutel;
}

std::string titel_van(const Verslag& v, std::size_t i) { return v.bevindingen.at(i).titel; }
// Only the title is taken from the result, so the level passed in plays no part. The text is
// looked up in the current language, which must be the one the page was checked in.
std::string titel(std::string_view sleutel, const std::vector<std::string>& argumenten) {
  return maak_bevinding(tekst(sleutel), argumenten, Niveau::Probleem, {}).titel;
}

}  // namespace

// The language finding comes first in the report, so place 0 is enough to tell which of the three
// keys a page earns.
TEST_F(WebRegels, Taal) {
  for (std::string goed : {"nl", "EN", "en-GB", "zh-Hant-TW", "de-1996", " nl "})
    EXPECT_EQ(web_bevindingen("<html lang='" + goed + "'>").at(0), "CWebTaal") << goed;
  for (std::string fout : {"english", "en_US", "x-klingon", "en-", "   e"})
    EXPECT_EQ(web_bevindingen("<html lang='" + fout + "'>").at(0), "CWebFouteTaal") << fout;
  // Blank counts as missing. Only the first html element is looked at, so a lang on the second one
  // does not help, and neither does one on a paragraph.
  for (std::string geen : {"<html lang='  '>", "<html><html lang=nl>", "<p lang=nl>", ""})
    EXPECT_EQ(web_bevindingen(geen).at(0), "CWebGeenTaal") << geen;
  auto v = controleer_html("<html lang=' e '>", "x");
  EXPECT_EQ(titel_van(*v, 0), titel("CWebFouteTaal", {"e"}));
}

TEST_F(WebRegels, LegePaginaEnVolgorde) {
  auto leeg = controleer_html("", "https://voorbeeld.nl/");
  EXPECT_EQ(leeg->naam, "https://voorbeeld.nl/");
  EXPECT_EQ(web_bevindingen(*leeg),
            (std::vector<std::string>{"CWebGeenTaal", "CWebGeenTitel", "CWebGeenKoppen", "CWebGeenMain"}));
  EXPECT_EQ(leeg->opmerkingen, std::vector<std::string>{tekst("CWebAlleenHtml")});

  // One page with something of every rule, the findings in their fixed order.
  const std::string alles =
      "<html lang=nl><head><title>T</title><meta http-equiv=Refresh content='5'>"
      "<meta name=viewport content='user-scalable=no'></head><body>"
      "<img src=/a/b.png><a href='/leeg'></a><a href=/n>meer</a><button></button>"
      "<input name=email><input type=radio name=k><h2>Kop</h2><h4>Diep</h4><h3></h3>"
      "<table><tr><td>x</td></tr></table><video src=v></video><marquee>m</marquee>"
      "<span onclick=f()>s</span><div aria-hidden=true tabindex=0>d</div><svg role=img></svg>"
      "<iframe src=f.html></iframe><p id=d id=x></p><p id=d></p><p tabindex=1>t</p>"
      "<audio autoplay src=a></audio><p style='color:#777;background-color:#fff'>c</p>";
  // The whole list is compared in order, so a new or moved rule has to be entered here too. Of
  // id=d id=x the first counts, which makes d occur twice. The contrast of #777 on white is about
  // 4.48, under the 4.5 that WCAG asks for normal text, yet it is printed as 4.5.
  EXPECT_EQ(web_bevindingen(alles),
            (std::vector<std::string>{"CWebTaal",
                                      "CWebTitel",
                                      "CWebPlaatjesZonder: b.png",
                                      "CWebLegeLinks: /leeg",
                                      "CWebVageLinks: \"meer\" \u2192 /n",
                                      "CWebLegeKnoppen: <button>",
                                      "CWebVeldenZonder: <input email>; <input k>",
                                      "CWebGeenH1",
                                      "CWebKopNiveaus: h4: Diep",
                                      "CWebLegeKoppen: h3",
                                      "CWebTabelZonderKop",
                                      "CWebRondjesGroep: name=\"k\"",
                                      "CWebAutocomplete: <input email>",
                                      "CWebOndertiteling",
                                      "CWebBewegend",
                                      "CWebVerversen",
                                      "CWebKlikZonderToetsenbord: <span>",
                                      "CWebVerborgenFocus: <div>",
                                      "CWebSvgZonderNaam",
                                      "CWebGeenMain",
                                      "CWebZoom",
                                      "CWebIframes: f.html",
                                      "CWebDubbeleIds: id=\"d\" (2x)",
                                      "CWebTabindex",
                                      "CWebAutoplay",
                                      "CWebContrast: <p> (contrast 4.5)"}));
}

TEST_F(WebRegels, TitelEnNotities) {
  struct Geval {
    std::string pagina, titel;
  } gevallen[] = {{"<title>A &amp; B</title>", "A & B"},
                  {"<title>A<b>B</b></title>", "AB"},
                  {"<title>  A \n B </title>", "A B"},
                  // A "||" in the title stays in the finding's title.
                  {"<title>Jaar || bijlage</title>", "Jaar || bijlage"},
                  {"<svg><title>Logo</title></svg><title>Pagina</title><title>Tweede</title>", "Pagina"},
                  {"<title>&#0;</title>", "\uFFFD"},
                  {"<title>caf\xE9</title>", "caf\uFFFD"}};
  // None of these pages has an html element, so the missing language takes place 0 and the title
  // place 1. Entities are decoded and white space is collapsed; a NUL and a byte that is not UTF-8
  // both come out as U+FFFD.
  for (const auto& g : gevallen)
    EXPECT_EQ(titel_van(*controleer_html(g.pagina, "x"), 1), titel("CWebTitel", {g.titel})) << g.pagina;
  // A drawing's or a formula's title is not the page's; neither is a blank one.
  controleer_gevallen({
      {"<body><svg role=img><title>Logo</title></svg>", "CWebGeenTitel", {"CWebGeenTitel"}},
      {"<math><title>x</title></math><svg/><title>Pagina</title>", "CWebGeenTitel", {}},
      {"<title> </title><title>Later</title>", "CWebGeenTitel", {"CWebGeenTitel"}},
  });

  const std::string scripts = "<script></script><script></script><script src=x>";
  // With three scripts, 199 visible characters still earn the note about JavaScript and 200 do
  // not. The closing tag is added here because text after an open script tag would be read as
  // script.
  EXPECT_EQ(controleer_html(scripts + "</script><p>" + std::string(199, 'x'), "x")->opmerkingen,
            (std::vector<std::string>{tekst("CWebJavaScript"), tekst("CWebAlleenHtml")}));
  EXPECT_EQ(controleer_html(scripts + "</script><p>" + std::string(200, 'x'), "x")->opmerkingen.size(), 1u);
  // Text in the head does not count as visible.
  EXPECT_EQ(controleer_html("<head><title>" + std::string(300, 'x') + "</title></head>" + scripts, "x")
                ->opmerkingen.size(),
            2u);
}

TEST_F(WebRegels, PlaatjesTabellenVideo) {
  // Headers count for their own table only, so the th of the inner table does not help the outer
  // one. A track has to lie inside its video, and its kind is compared as written: Captions with a
  // capital does not count. For autoplay the presence of the attribute decides, so autoplay=false
  // on the audio is still reported, while muted lets the video off.
  controleer_gevallen({
      {"<img alt=''><img role=presentation><img aria-hidden=true><img aria-label=x>", "CWebPlaatjesGoed",
       {"CWebPlaatjesGoed"}},
      {"<img src=/a/b/c.png><img><img src=' '><img role=' none'>", "CWebPlaatjesZonder",
       {"CWebPlaatjesZonder: c.png; ; ; "}},
      {"<table><tr><td scope=col>a</td></tr></table>", "CWebTabellenGoed", {"CWebTabellenGoed"}},
      {"<table role=presentation><td>x</td></table>", "CWebTabellenGoed", {}},
      {"<table><td>x<table><th>y</th></table></table>", "CWebTabelZonderKop", {"CWebTabelZonderKop"}},
      // A table or a video never closed is judged at the end of the page.
      {"<table><td>nooit dicht", "CWebTabelZonderKop", {"CWebTabelZonderKop"}},
      {"<table><td>nooit dicht", "CWebTabellenGoed", {}},
      {"<table><th>kop</th><td>nooit dicht", "CWebTabellenGoed", {"CWebTabellenGoed"}},
      {"<table role=none><td>nooit dicht", "CWebTabelZonderKop", {}},
      {"<video><track kind=captions></video>", "CWebOndertiteling", {}},
      {"<video></video><track kind=captions>", "CWebOndertiteling", {"CWebOndertiteling"}},
      {"<video><track kind=Captions></video>", "CWebOndertiteling", {"CWebOndertiteling"}},
      {"<video>nooit dicht", "CWebOndertiteling", {"CWebOndertiteling"}},
      {"<video><track kind=subtitles>nooit dicht", "CWebOndertiteling", {}},
      {"<video autoplay muted><audio autoplay=false>", "CWebAutoplay", {"CWebAutoplay"}},
      {"<video autoplay muted>", "CWebAutoplay", {}},
      {"<blink>", "CWebBewegend", {"CWebBewegend"}},
      {"<iframe title=x><iframe aria-hidden=true><iframe src=' /a  b '><iframe>", "CWebIframes",
       {"CWebIframes: /a b; "}},
      {"<svg role=img aria-label=x><svg role=img aria-labelledby=y><svg></svg>", "CWebSvgZonderNaam", {}},
      {"<svg role=img><svg role=img aria-label='  '>", "CWebSvgZonderNaam", {"CWebSvgZonderNaam"}},
      // A title child with text names a drawing.
      {"<svg role=img><title>Een</title></svg><svg role=img><desc>d</desc><title>Twee</title><path/></svg>"
       "<svg role=img><rect/><title>Drie",
       "CWebSvgZonderNaam", {}},
  });
  // A blank title, a title deeper down, a second title and a self-closed
  // drawing do not name one.
  auto svg = controleer_html(
      "<svg role=img><title> </title></svg><svg role=img><g><title>Diep</title></g></svg>"
      "<svg role=img><title></title><title>Tweede</title></svg><svg role='img'/><svg role=img><title>Ja</title></svg>",
      "x");
  // Of the five drawings only the last has a name, hence 4. The place is counted from the end: the
  // missing main is the last finding and the drawings come just before it.
  EXPECT_EQ(titel_van(*svg, svg->bevindingen.size() - 2), titel("CWebSvgZonderNaam", {"4"}));
  auto v = controleer_html("<img src=a.png><img alt=x><img>", "x");
  // The arguments are the images without an alt and the images in all: a.png and the last one make
  // 2 of 3.
  EXPECT_EQ(titel_van(*v, 2), titel("CWebPlaatjesZonder", {"2", "3"}));
}

// Only the first viewport tag is judged, so user-scalable=0 in a second one has no effect. A
// maximum-scale of 1.5 is reported and 2.0 is not; a negative cap is ignored, but a word such as
// yes is reported like a low number.
TEST_F(WebRegels, VerversenZoomMainIdsTabindex) {
  // A refresh is reported when the delay before the semicolon reads as a number above zero: 5.5,
  // inf and even 0.01 count, while 0, nan and 0x10 do not. Ids are compared after trimming, so '
  // a' and a are one id used twice. The role main is matched as written, and a stray closing tag
  // does not make a main.
  controleer_gevallen({
      {"<meta http-equiv=refresh content='0; url=x'><meta http-equiv=refresh content=0>", "CWebVerversen", {}},
      {"<meta http-equiv=REFRESH content='5'>", "CWebVerversen", {"CWebVerversen"}},
      {"<meta http-equiv=refresh content='5.5; url=x'>", "CWebVerversen", {"CWebVerversen"}},
      {"<meta http-equiv=refresh content='inf'>", "CWebVerversen", {"CWebVerversen"}},
      {"<meta http-equiv=refresh content='+1e-2'>", "CWebVerversen", {"CWebVerversen"}},
      {"<meta http-equiv=refresh content='nan'><meta http-equiv=refresh content='0x10'>", "CWebVerversen", {}},
      {"<meta http-equiv=' refresh' content=5>", "CWebVerversen", {}},
      {"<meta name=viewport content='width=device-width, maximum-scale=1'>", "CWebZoom", {"CWebZoom"}},
      {"<meta name=viewport content='maximum-scale=1.0'>", "CWebZoom", {"CWebZoom"}},
      {"<meta name=VIEWPORT content='USER-SCALABLE = NO'>", "CWebZoom", {"CWebZoom"}},
      {"<meta name=viewport content='maximum-scale=10'>", "CWebZoom", {}},
      // The cap is read as a number: under 2 stops a zoom to 200 %.
      {"<meta name=viewport content='width=device-width, maximum-scale=1.5'>", "CWebZoom", {"CWebZoom"}},
      {"<meta name=viewport content='maximum-scale=0.5;initial-scale=1'>", "CWebZoom", {"CWebZoom"}},
      {"<meta name=viewport content='maximum-scale=yes'>", "CWebZoom", {"CWebZoom"}},
      {"<meta name=viewport content='user-scalable=0.5'>", "CWebZoom", {"CWebZoom"}},
      {"<meta name=viewport content='maximum-scale=2.0, user-scalable=yes'>", "CWebZoom", {}},
      {"<meta name=viewport content='maximum-scale=-1'>", "CWebZoom", {}},
      {"<meta name=viewport content='maximum-scale=1.0e1, user-scalable=1'>", "CWebZoom", {}},
      {"<meta name=viewport content='x'><meta name=viewport content='user-scalable=0'>", "CWebZoom", {}},
      {"<div role=main>", "CWebMain", {"CWebMain"}},
      {"<main>", "CWebMain", {"CWebMain"}},
      {"<div role=Main></main>", "CWebGeenMain", {"CWebGeenMain"}},
      {"<p id=' a'><p id=a><b id=b><i id=b><i id=b><p id=c>", "CWebDubbeleIds",
       {"CWebDubbeleIds: id=\"a\" (2x); id=\"b\" (3x)"}},
      {"<p tabindex='+1'><p tabindex=' 2 '><p tabindex=0><p tabindex=99999999999><p tabindex=1.5>", "CWebTabindex",
       {"CWebTabindex"}},
  });
  // The values 1 and 2 count. 0 leaves the natural tab order alone, and 99999999999 does not fit a
  // 32-bit number and is left out.
  auto v = controleer_html("<p tabindex='+1'><p tabindex=' 2 '><p tabindex=0><p tabindex=99999999999>", "x");
  EXPECT_EQ(titel_van(*v, v->bevindingen.size() - 1), titel("CWebTabindex", {"2"}));
}

TEST_F(WebRegels, MuisEnVerborgenFocus) {
  // A click handler is let off by a tabindex, by role=button or on an a element, so only the span
  // and the li remain. For hidden focus, a button is listed even with tabindex=-1, but a div with
  // tabindex=-1 is not, nor is an a without href or a hidden input. The value True with a capital
  // does not count as hidden.
  controleer_gevallen({
      {"<div onclick=f() tabindex=0><span onclick=f()><a onclick=f()><li onclick=f() class=' x  y '>"
       "<td onclick=f() role=button>",
       "CWebKlikZonderToetsenbord", {"CWebKlikZonderToetsenbord: <span>; <li class=\"x y\">"}},
      {"<button aria-hidden=true tabindex=-1><div aria-hidden=true tabindex=-1><input type=hidden aria-hidden=true>"
       "<a href=x aria-hidden=true><a aria-hidden=true><p aria-hidden=True tabindex=0><select aria-hidden=true>",
       "CWebVerborgenFocus", {"CWebVerborgenFocus: <button>; <a>; <select>"}},
  });
}

// A link or heading counts only once it is closed: an h1 left open makes this a page without
// headings. An a element without href is no link, but one with an empty href is.
TEST_F(WebRegels, LinksKnoppenKoppen) {
  // A link's name can come from its text, the alt of an image inside it or an aria attribute; a
  // file name is no substitute, so the zoek.png link is empty. Vague texts must match in full:
  // KLIK HIER is caught, Hier! is not. A first heading at h2 is no jump, but h4 after h2 is.
  // Quoted headings are cut at 60 characters after white space is collapsed: 59 times x and one
  // space, then the ellipsis.
  controleer_gevallen({
      {"<a href='/'>Home</a>", "CWebLinksGoed", {"CWebLinksGoed"}},
      {"<a href='/x'><img src='i.png' alt='Contact'></a>", "CWebLegeLinks", {}},
      {"<a href='/x'><img src='/i/zoek.png'></a>", "CWebLegeLinks", {"CWebLegeLinks: /x"}},
      {"<a href='/x'><svg aria-label='Zoek'></svg></a>", "CWebLegeLinks", {}},
      {"<a href='/nieuws'>  Lees   Meer </a>", "CWebVageLinks", {"CWebVageLinks: \"Lees Meer\" \u2192 /nieuws"}},
      {"<a href='/x' aria-label='Lees meer over ons'>Lees meer</a><a href='/x' title='Over ons'>meer</a>",
       "CWebVageLinks", {}},
      {"<a href='/x' aria-labelledby='k'></a>", "CWebLegeLinks", {}},
      {"<a href='/x' aria-labelledby='k'></a>", "CWebVageLinks", {}},
      {"<a name='top'></a>", "CWebLinksGoed", {}},
      {"<a href=''>x</a>", "CWebLinksGoed", {"CWebLinksGoed"}},
      {"<a href=x>Hier!</a><a href=x>more...</a><a href=x>KLIK HIER</a>", "CWebVageLinks",
       {"CWebVageLinks: \"KLIK HIER\" \u2192 x"}},
      {"<a href=1>x<a href=2>y</a>z</a>", "CWebLinksGoed", {"CWebLinksGoed"}},
      {"<a href=1>nooit dicht", "CWebLinksGoed", {}},
      {"<button><span class='icoon'></span></button>", "CWebLegeKnoppen", {"CWebLegeKnoppen: <button>"}},
      {"<button class='  knop  groot '></button>", "CWebLegeKnoppen",
       {"CWebLegeKnoppen: <button class=\"knop groot\">"}},
      {"<input type='submit'><input type=reset>", "CWebKnoppenGoed", {"CWebKnoppenGoed"}},
      {"<input type='image' src='x.png'><input type=button title=' '>", "CWebLegeKnoppen",
       {"CWebLegeKnoppen: <input type=\"image\">; <input type=\"button\">"}},
      {"<input type='IMAGE' alt='Zoeken'><select type=reset>", "CWebKnoppenGoed", {"CWebKnoppenGoed"}},
      {"<h1>a</h1><h2>b</h2><h4>c</h4>", "CWebKopNiveaus", {"CWebKopNiveaus: h4: c"}},
      {"<h2>a</h2><h1>b</h1><h2>c</h2>", "CWebKopNiveaus", {}},
      {"<h1>a</h1><h3>b</h3>", "CWebKopNiveaus", {"CWebKopNiveaus: h3: b"}},
      {"<h0>a</h0><h5>b</h5><h7>c</h7>", "CWebKopNiveaus", {"CWebKopNiveaus: h7: c"}},
      {"<h2>a</h2>", "CWebGeenH1", {"CWebGeenH1"}},
      {"<h2>a</h2>", "CWebKopNiveaus", {}},
      {"<h2></h2><h2><img src='l.png' alt='Logo'></h2><h2 aria-label='X'></h2>", "CWebLegeKoppen",
       {"CWebLegeKoppen: h2; h2"}},
      {"<h1>nooit dicht", "CWebGeenKoppen", {"CWebGeenKoppen"}},
      {"<h1>" + std::string(70, 'k') + "</h1><h3>" + std::string(70, 'x') + "</h3>", "CWebKopNiveaus",
       {"CWebKopNiveaus: h3: " + std::string(60, 'x') + "\u2026"}},
      {"<h1>a</h1><h3>" + std::string(59, 'x') + "   <b>y</b></h3>", "CWebKopNiveaus",
       {"CWebKopNiveaus: h3: " + std::string(59, 'x') + " \u2026"}},
  });
  auto v = controleer_html("<h1>a</h1><h1>b</h1><h2>c</h2><a href=1>x<a href=2>y</a>z</a>", "x");
  // Links may nest: the first closing tag ends the inner one and the second the outer one, so both
  // are counted.
  EXPECT_EQ(titel_van(*v, 2), titel("CWebLinksGoed", {"2"}));
  EXPECT_EQ(titel_van(*v, 3), titel("CWebKoppen", {"3", "2"}));
}

// A label counts when it wraps the field or names its id, even when it comes after the field. A
// placeholder does not replace it and earns a finding of its own.
TEST_F(WebRegels, Formuliervelden) {
  // A place shows the field's name or, without one, its id, placeholder or type; the bare textarea
  // has none of these and shows nothing. An input named email needs an autocomplete, one named
  // Search-Email does not. A radio group is reported when one of its buttons lies outside a
  // fieldset, as with keuze and los. The group ok lies inside as a whole, and a button without a
  // name forms no group.
  controleer_gevallen({
      {"<label>Naam <input name='naam'></label>", "CWebVeldenGoed", {"CWebVeldenGoed"}},
      {"<input id='p'> <label for=' p '>Postcode</label>", "CWebVeldenGoed", {"CWebVeldenGoed"}},
      {"<input id='q' aria-label='Zoeken'><input title='Zoeken'><textarea aria-labelledby=l>", "CWebVeldenGoed",
       {"CWebVeldenGoed"}},
      {"<input name='email' placeholder='Je e-mailadres'>", "CWebVeldenZonder", {"CWebVeldenZonder: <input email>"}},
      {"<input name='email' placeholder='Je e-mailadres'>", "CWebPlaceholder", {"CWebPlaceholder"}},
      {"<input name='email' placeholder='Je e-mailadres'>", "CWebAutocomplete", {"CWebAutocomplete: <input email>"}},
      {"<input id=' i '><select placeholder=kies><textarea>", "CWebVeldenZonder",
       {"CWebVeldenZonder: <input i>; <select kies>; <textarea >"}},
      {"<input type='search' name='q'><input name='zoek-adres'><input name='username' autocomplete='off'>"
       "<textarea name='adres'><input name=Search-Email>",
       "CWebAutocomplete", {}},
      {"<input type='tel'><input id=Straat><input type=' email '>", "CWebAutocomplete",
       {"CWebAutocomplete: <input tel>; <input Straat>; <input email>"}},
      {"<input type='hidden' name='token'><input type='submit'>", "CWebVeldenGoed", {}},
      {"<fieldset><input type=radio name=keuze></fieldset><input type=radio name=keuze>"
       "<fieldset><input type=radio name=ok><input type=radio name=ok></fieldset><input type=radio>"
       "<input type=radio name=los><fieldset><input type=radio name=los></fieldset>",
       "CWebRondjesGroep", {"CWebRondjesGroep: name=\"keuze\"; name=\"los\""}},
  });
}

// Both colours must be on the element itself; gray alone is not compared with an assumed
// background. Of two style attributes the second is ignored, or else gray on white, about 3.95,
// would be reported here.
TEST_F(WebRegels, InlineContrast) {
  const std::string nl_of_en = "<p style='color: #777; background-color: #fff'>";
  controleer_gevallen({
      {nl_of_en, "CWebContrast", {"CWebContrast: <p> (contrast 4.5)"}},
      {"<b style='COLOR: Red !IMPORTANT; background: white'>", "CWebContrast", {"CWebContrast: <b> (contrast 4.0)"}},
      {"<p style='color: rgb(0, 0, 0); background-color: rgba(255, 255, 255)'>", "CWebContrast", {}},
      {"<p style='color: black; background-color: rgba(255,255,255,0.5)'>", "CWebContrast", {}},
      {"<p style='color: white; background-color: transparent; background: black'>", "CWebContrast", {}},
      {"<p style='color: white; background: black url(x.png)'>", "CWebContrast", {}},
      {"<button style='color:#fff;background-color:#ffffff'>", "CWebContrast",
       {"CWebContrast: <button> (contrast 1.0)"}},
      {"<p style='color: navy;; background-color : silver ;'>", "CWebContrast", {}},
      {"<p style='color: gray' style='background: white'>", "CWebContrast", {}},
      {"<p style='color: gray'>", "CWebContrast", {}},
  });
  // There is no need to switch back, as TearDown sets the same value. The helper keeps a pattern
  // list per language, so the title in the other language is still traced to its key.
  zet_taal_engels(false);
  EXPECT_EQ(met_sleutel(web_bevindingen(nl_of_en), "CWebContrast"),
            std::vector<std::string>{"CWebContrast: <p> (contrast 4,5)"});
}

// Hostile pages end in a report without work that grows with the square of
// their size: at these sizes such work would run past the test's time limit.
TEST_F(WebRegels, VijandigePaginas) {
  auto herhaal = [](std::string_view s, std::size_t n) {
    std::string uit;
    uit.reserve(s.size() * n);
    for (std::size_t i = 0; i < n; ++i) uit += s;
    return uit;
  };
  // With 100,000 elements, a walk past every open element at each tag would take up to ten billion
  // steps.
  const std::size_t N = 100'000;
  // Nested links closed inside out, headings closed outside in, and a link
  // whose closing tag has to pass every open heading.
  auto links = web_bevindingen(herhaal("<a href=x>t", N) + herhaal("</a>", N));
  // An outer link holds the text of all links inside it, so keeping a copy per link would add up
  // to about five billion characters.
  EXPECT_EQ(met_sleutel(links, "CWebVageLinks").size(), 0u);
  auto v = controleer_html(herhaal("<h2>k", N) + "<a href=y>z" + herhaal("</h1>", N) + "</a>" + herhaal("</h2>", N),
                           "x");
  EXPECT_EQ(v->bevindingen.at(2).titel, maak_bevinding(tekst("CWebLinksGoed"), {"1"}, Niveau::Goed, {}).titel);
  // The closing h1 tags have no opening one, and they do not make an h1.
  EXPECT_EQ(met_sleutel(web_bevindingen(*v), "CWebGeenH1"), std::vector<std::string>{"CWebGeenH1"});
  // Never closed, and one long text that every open link would read.
  auto open = web_bevindingen(herhaal("<a href=x>", N) + std::string(2'000'000, ' ') + "y");
  EXPECT_EQ(met_sleutel(open, "CWebLinksGoed").size(), 0u);
  // Here the headings do get closed, so all of them are judged on the one long text they share.
  auto dicht = web_bevindingen(herhaal("<h1>", N) + std::string(2'000'000, ' ') + "y" + herhaal("</h1>", N));
  EXPECT_EQ(met_sleutel(dicht, "CWebKoppen").size(), 1u);

  // Long attributes, unclosed comments, quotes and scripts, NUL bytes and
  // invalid UTF-8.
  const std::string groot(2'000'000, 'a');
  // The page with NULs is given its length, because a string made from the literal alone would
  // stop at the first NUL. The 30 bytes are 7 + 2 + 8 for the title, 3 for the broken bytes and 10
  // for the link, so a change to the literal needs a new count.
  for (const std::string& pagina :
       {"<img src='/" + groot + "' alt='" + groot + "'><h1 title=\"" + groot + "\">x</h1>", "<!--" + groot,
        "<p title='" + groot, "<script>" + groot, std::string("<title>\0\0</title>\xC3\x28\xFF<a href=\0>", 30),
        herhaal("<", N) + herhaal("&#", N) + herhaal("<!", N)}) {
    auto r = controleer_html(pagina, "x");
    // Ends the test when there is no report, since the lines below read through the pointer.
    ASSERT_TRUE(r);
    EXPECT_EQ(r->opmerkingen.back(), tekst("CWebAlleenHtml"));
    // Place 1 is the finding about the title, present or missing; its text has to be valid UTF-8
    // whatever bytes the page holds.
    EXPECT_TRUE(utf8::is_geldig(r->bevindingen.at(1).titel));
  }
}
