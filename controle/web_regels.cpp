// The check of one web page: the page split into parts, one walk through
// them that collects counts and places, then the findings in a fixed order.
#include <algorithm>
#include <array>
#include <unordered_map>
#include <unordered_set>

#include "controle/controle_web.h"
#include "controle/html_delen.h"
#include "controle/web_kleur.h"
#include "kern/teksten.h"
#include "kern/unicode.h"
#include "kern/utf8.h"

namespace {

// An element's text is read only as far as its uses need it: the blank
// test, the vague words and a place of 60 characters.
constexpr std::size_t TEKST_TEKENS = 61;

// Counts of texts in the order in which they were first met.
class Teller {
 public:
  // A new text gets the next position in lijst_ with count 0; a known one leads back to its old
  // entry. Use the returned reference at once: adding another text may move the list.
  std::uint64_t& operator[](const std::string& sleutel) {
    auto [it, nieuw] = index_.try_emplace(sleutel, lijst_.size());
    if (nieuw) lijst_.emplace_back(sleutel, 0);
    return lijst_[it->second].second;
  }
  bool bevat(const std::string& sleutel) const { return index_.contains(sleutel); }
  const std::vector<std::pair<std::string, std::uint64_t>>& lijst() const { return lijst_; }

 private:
  std::unordered_map<std::string, std::size_t> index_;
  std::vector<std::pair<std::string, std::uint64_t>> lijst_;
};

// Compares the raw value byte for byte, without trimming or lower-casing.
bool is_exact(const HtmlTag& tag, std::string_view naam, std::string_view waarde) {
  const std::string* w = eerste_attribuut(tag.attributen, naam);
  return w && *w == waarde;
}

// Presence is enough: an empty value counts, as in alt="" or a bare "autoplay".
bool heeft(const HtmlTag& tag, std::string_view naam) { return eerste_attribuut(tag.attributen, naam) != nullptr; }

// The trimmed value of the first attribute of that name; empty when missing.
std::string_view geknipt(const HtmlTag& tag, std::string_view naam) {
  return html_attribuut(tag.attributen, naam).value_or(std::string_view());
}

bool niet_leeg(const HtmlTag& tag, std::string_view naam) { return !geknipt(tag, naam).empty(); }

std::optional<std::int32_t> tabindex(const HtmlTag& tag) {
  const std::string* w = eerste_attribuut(tag.attributen, "tabindex");
  if (!w) return std::nullopt;
  return lees_geheel_getal(utf8::knip(*w));
}

// "h0" to "h9": the level; none otherwise.
std::optional<std::uint8_t> kopniveau(std::string_view naam) {
  if (naam.size() == 2 && naam[0] == 'h' && naam[1] >= '0' && naam[1] <= '9')
    return static_cast<std::uint8_t>(naam[1] - '0');
  return std::nullopt;
}

// The slot of an element kind: 0-9 the headings, 10 links, 11 buttons.
std::optional<std::size_t> elementsoort(std::string_view naam) {
  if (auto n = kopniveau(naam)) return *n;
  if (naam == "a") return 10;
  if (naam == "button") return 11;
  return std::nullopt;
}

// Pieces between hyphens: the first has 2 or 3 letters, later ones 2 to 8 letters or digits. "nl"
// and "zh-Hant-TW" pass; "n", "nl_NL" and "nl-" fail, the last because its second piece is empty.
bool taalcode_goed(std::string_view code) {
  auto is_letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  auto is_cijfer = [](char c) { return c >= '0' && c <= '9'; };
  bool eerste = true;
  while (true) {
    const std::size_t streep = code.find('-');
    const std::string_view stuk = code.substr(0, streep);
    if (eerste) {
      if (stuk.size() < 2 || stuk.size() > 3) return false;
      for (char c : stuk)
        if (!is_letter(c)) return false;
    } else {
      if (stuk.size() < 2 || stuk.size() > 8) return false;
      for (char c : stuk)
        if (!is_letter(c) && !is_cijfer(c)) return false;
    }
    if (streep == std::string_view::npos) return true;
    code.remove_prefix(streep + 1);
    eerste = false;
  }
}

// The leading decimal number of a text, as a browser reads a viewport value
// ("1.5x" is 1.5, "2e0" is 2); none when it does not begin with one.
std::optional<double> voorloopgetal(std::string_view t) {
  std::size_t n = 0;
  if (n < t.size() && (t[n] == '+' || t[n] == '-')) ++n;
  const std::size_t cijfers_begin = n;
  while (n < t.size() && t[n] >= '0' && t[n] <= '9') ++n;
  bool cijfers = n > cijfers_begin;
  if (n < t.size() && t[n] == '.') {
    const std::size_t na_punt = ++n;
    while (n < t.size() && t[n] >= '0' && t[n] <= '9') ++n;
    cijfers |= n > na_punt;
  }
  if (!cijfers) return std::nullopt;
  // The exponent is taken only when a digit follows, so "1em" stays 1. Only a small "e" is tested,
  // as zoom_uit passes text in lower case.
  if (n < t.size() && t[n] == 'e') {
    std::size_t e = n + 1;
    if (e < t.size() && (t[e] == '+' || t[e] == '-')) ++e;
    const std::size_t exponent_begin = e;
    while (e < t.size() && t[e] >= '0' && t[e] <= '9') ++e;
    if (e > exponent_begin) n = e;
  }
  return lees_decimaal(t.substr(0, n));
}

// A viewport stops zooming when it forbids scaling or caps it below 200 %:
// its content is read as "key=value" pairs split at commas and semicolons.
bool zoom_uit(const HtmlTag& tag) {
  const std::string* inhoud = eerste_attribuut(tag.attributen, "content");
  if (!inhoud) return false;
  const std::string t = unicode::kleine_letters(*inhoud);
  std::optional<std::string> schaalbaar, maximum;
  std::size_t pos = 0;
  // The end position itself is allowed, which gives a last, possibly empty, pair; pos then becomes
  // size + 1 and the loop stops.
  while (pos <= t.size()) {
    const std::size_t eind = std::min(t.find_first_of(",;", pos), t.size());
    const std::string_view paar = std::string_view(t).substr(pos, eind - pos);
    pos = eind + 1;
    const std::size_t is = paar.find('=');
    if (is == std::string_view::npos) continue;
    const std::string_view sleutel = utf8::knip(paar.substr(0, is));
    std::string_view waarde = paar.substr(is + 1);
    // A value ends at a second "=": "maximum-scale=1=2" is read as 1.
    waarde = utf8::knip(waarde.substr(0, waarde.find('=')));
    if (sleutel.empty() || waarde.empty()) continue;
    // A later pair with the same key replaces the earlier one.
    if (sleutel == "user-scalable") schaalbaar = std::string(waarde);
    if (sleutel == "maximum-scale") {
      // "yes" reads as 1; a negative cap is no cap.
      const auto getal = waarde == "yes" ? std::optional<double>(1) : voorloopgetal(waarde);
      // Skipped rather than stored, so a cap read earlier in the content stays in force.
      if (getal && *getal < 0) continue;
      maximum = std::string(waarde == "yes" ? "1" : waarde);
    }
  }
  if (schaalbaar) {
    if (*schaalbaar == "no") return true;
    const auto getal = voorloopgetal(*schaalbaar);
    // "0" and "0.5" lie strictly between -1 and 1 and forbid scaling; "1" and "-1" do not, and
    // "yes" has no number to test.
    if (getal && *getal > -1 && *getal < 1) return true;
  }
  if (maximum) {
    const auto getal = voorloopgetal(*maximum);
    // A cap of 1.5 is reported, a cap of 2 is not.
    if (getal && *getal < 2) return true;
  }
  return false;
}

bool is_verversing(const HtmlTag& tag) {
  const std::string* equiv = eerste_attribuut(tag.attributen, "http-equiv");
  if (!equiv || equiv->size() != 7 || utf8::ascii_klein(*equiv) != "refresh") return false;
  const std::string* inhoud = eerste_attribuut(tag.attributen, "content");
  if (!inhoud) return false;
  // Only the part before the semicolon is the delay: "5; url=next" gives 5. A delay of 0 goes on
  // at once and is not counted.
  const auto seconden = lees_decimaal(utf8::knip(std::string_view(*inhoud).substr(0, inhoud->find(';'))));
  return seconden && *seconden > 0;
}

// Compared with a link's whole name in lower case, so entries must be lower case.
constexpr std::array<std::string_view, 10> VAGE_LINKTEKSTEN{"hier",      "here",      "meer",      "more",
                                                            "link",      "klik hier", "lees meer", "read more",
                                                            "meer info", "click here"};
// Searched for anywhere in a field's name, id and type, so "lastname" matches through "name".
constexpr std::array<std::string_view, 15> PERSOONSWOORDEN{"email",    "e-mail", "tel",    "phone",  "telefoon",
                                                           "naam",     "name",   "postcode", "zip",  "adres",
                                                           "address",  "straat", "street", "woonplaats", "city"};

// An element whose text is still being collected: its own copy of the tag,
// as the page's parts are not kept.
struct OpenElement {
  HtmlTag tag;
  std::uint64_t tekst_begin;  // counted over all pieces of the page
};

// What the label rule needs of a field once the whole page is read.
struct Invoerveld {
  bool in_label;
  bool eigen_naam;        // aria-label, aria-labelledby or title
  bool placeholder;
  std::string id;         // trimmed
  std::string beschrijving;  // "<{name} {name, id or placeholder}>"
};

// Receives the page's parts in order through tekst, open and sluit; bevindingen comes after the
// last one. Links, buttons and headings wait on a stack per kind until their closing tag, when
// beoordeel judges them by the text pieces gathered since they opened. Tables, drawings and the
// current video keep a state of their own. Rules that need the whole page, such as labels for
// fields and repeated ids, are settled only in bevindingen.
class Wandeling {
 public:
  void tekst(const std::string& t) {
    if (in_titel_) titel_ += t;
    if (in_svg_titel_) svg_titel_tekst_ = true;  // a text part is never blank
    // Counts bytes of trimmed text outside head elements, for the note on pages built by script.
    if (kopdiepte_ == 0) zichtbare_lengte_ += utf8::knip(t).size();
    voeg_stuk_toe(t);
  }

  void open(const HtmlTag& tag) {
    gemeenschappelijk(tag);
    const std::string& n = tag.naam;
    main_ |= n == "main" || is_exact(tag, "role", "main");
    // Only the first viewport element of the page is judged; later ones change nothing.
    if (!viewport_gezien_ && n == "meta") {
      const std::string* naam = eerste_attribuut(tag.attributen, "name");
      if (naam && naam->size() == 8 && utf8::ascii_klein(*naam) == "viewport") {
        viewport_gezien_ = true;
        zoom_uit_ = zoom_uit(tag);
      }
    }
    // Inside svg and math a "title" is a drawing's name, never the page's.
    const bool vreemd = vreemd_diepte_ > 0;
    // This must come before the depth goes up: a title that is a direct child is recognised by the
    // depth still being equal to the drawing's own.
    if (vreemd && n == "title") svg_titel_begint();
    if ((vreemd || n == "svg" || n == "math") && !tag.zelfsluitend) ++vreemd_diepte_;
    if (n == "title") {
      // The page's title is its first title element, as a browser reads it.
      if (!vreemd && !titel_gezien_) in_titel_ = titel_gezien_ = true;
    } else if (n == "head") ++kopdiepte_;
    else if (n == "meta") verversen_ |= is_verversing(tag);
    else if (n == "img") plaatje(tag);
    else if (n == "svg") tekening(tag);
    else if (n == "table") {
      // A layout table is entered as if it had a header cell, so it is never reported, and it
      // stays out of the total.
      const bool opmaak = is_exact(tag, "role", "none") || is_exact(tag, "role", "presentation");
      tabellen_.push_back(opmaak);
      if (!opmaak) ++tabel_aantal_;
    } else if (n == "th") {
      // A header cell counts for the innermost open table only.
      if (!tabellen_.empty()) tabellen_.back() = true;
    } else if (n == "td") {
      if ((is_exact(tag, "scope", "row") || is_exact(tag, "scope", "col")) && !tabellen_.empty())
        tabellen_.back() = true;
    } else if (n == "video") {
      videostand_ = 0;
      autoplay(tag);
    } else if (n == "audio") {
      autoplay(tag);
    } else if (n == "track") {
      // State 2 means no video is open, so a track outside a video changes nothing.
      if ((is_exact(tag, "kind", "captions") || is_exact(tag, "kind", "subtitles")) && videostand_ != 2)
        videostand_ = 1;
    } else if (n == "marquee" || n == "blink") {
      ++bewegend_;
    } else if (n == "iframe") {
      if (!niet_leeg(tag, "title") && !niet_leeg(tag, "aria-label") && !is_exact(tag, "aria-hidden", "true"))
        iframes_.push_back(normaliseer_tekst(geknipt(tag, "src")));
    } else if (n == "script") {
      ++scripts_;
    } else if (n == "input" || n == "select" || n == "textarea") {
      veld(tag);
    } else if (n == "label") {
      ++labeldiepte_;
      // The field may come later in the page, so the id is only noted here and looked up in
      // velden_bevindingen.
      if (auto voor = html_attribuut(tag.attributen, "for")) labeldoelen_.emplace(*voor);
    } else if (n == "fieldset") {
      ++fieldsetdiepte_;
    }
    if (auto soort = elementsoort(n)) {
      // An "a" without href is no link and is not collected.
      if (*soort != 10 || heeft(tag, "href")) {
        // The start is counted over the whole page, released pieces included: with 5 released and
        // 2 kept it is 7.
        open_[*soort].push_back({tag, stukken_basis_ + stukken_.size()});
        ++open_aantal_;
      }
    }
  }

  void sluit(const HtmlTag& tag) {
    const std::string& n = tag.naam;
    // Stops at zero: the counters are unsigned, and a closing tag without an opening one would
    // otherwise wrap them to a huge number.
    auto omlaag = [](std::uint64_t& d) { d -= d > 0 ? 1 : 0; };
    if (vreemd_diepte_ > 0) {
      if (n == "title" && in_svg_titel_) svg_titel_eindigt();
      if (n == "svg" && !tekeningen_.empty()) {
        // A title that was never closed ends with its drawing, so its text must be credited before
        // the drawing is taken off and judged.
        svg_titel_eindigt();
        const Tekening t = tekeningen_.back();
        tekeningen_.pop_back();
        if (t.zonder_naam && !t.titel_naam) ++svg_zonder_naam_;
        // Back to the depth from before the svg, whatever was left open in it: svg at 1, a group
        // at 2 and an unclosed path at 3 all end, and the depth is 0.
        vreemd_diepte_ = t.diepte - 1;
      } else {
        omlaag(vreemd_diepte_);
      }
    } else if (n == "title") {
      in_titel_ = false;
    }
    if (n == "head") omlaag(kopdiepte_);
    else if (n == "table") {
      // A closing tag without an open table is ignored.
      if (!tabellen_.empty()) {
        if (!tabellen_.back()) ++tabellen_zonder_kop_;
        tabellen_.pop_back();
      }
    } else if (n == "video") {
      // State 0 is an open video without a captions or subtitles track. Setting 2 afterwards keeps
      // a second closing tag from counting it again.
      if (videostand_ == 0) ++zonder_ondertitels_;
      videostand_ = 2;
    } else if (n == "label") {
      omlaag(labeldiepte_);
    } else if (n == "fieldset") {
      omlaag(fieldsetdiepte_);
    }
    if (auto soort = elementsoort(n)) {
      auto& stapel = open_[*soort];
      // A closing tag with nothing of its kind open is ignored.
      if (stapel.empty()) return;
      const OpenElement e = std::move(stapel.back());
      stapel.pop_back();
      --open_aantal_;
      beoordeel(*soort, e);
      // No element collects text any more: the pieces so far are done with.
      if (open_aantal_ == 0) {
        // The base grows by the number of pieces dropped, so that start positions taken later keep
        // counting over the whole page.
        stukken_basis_ += stukken_.size();
        stukken_.clear();
      }
    }
  }

  // Leaves the walk's state alone: corrections for elements still open go into local copies, so a
  // second call would give the same findings.
  void bevindingen(Verslag& v) const {
    const std::string titel = normaliseer_alles(titel_);
    if (!titel.empty()) voeg_bevinding_toe(v, Niveau::Goed, "CWebTitel", {titel});
    else voeg_bevinding_toe(v, Niveau::Probleem, "CWebGeenTitel", {});

    // With images lacking a text the problem is reported, with only good ones the praise, and
    // without images neither. Links, buttons and tables follow the same pattern.
    if (!plaatjes_zonder_.empty())
      voeg_bevinding_toe(v, Niveau::Probleem, "CWebPlaatjesZonder",
                         {getal(plaatjes_zonder_.size()), getal(plaatjes_)}, plaatjes_zonder_);
    else if (plaatjes_ > 0)
      voeg_bevinding_toe(v, Niveau::Goed, "CWebPlaatjesGoed", {getal(plaatjes_)});

    if (!lege_links_.empty())
      voeg_bevinding_toe(v, Niveau::Probleem, "CWebLegeLinks", {getal(lege_links_.size())}, lege_links_);
    else if (links_ > 0)
      voeg_bevinding_toe(v, Niveau::Goed, "CWebLinksGoed", {getal(links_)});
    if (!vage_links_.empty())
      voeg_bevinding_toe(v, Niveau::LetOp, "CWebVageLinks", {getal(vage_links_.size())}, vage_links_);
    if (!lege_knoppen_.empty())
      voeg_bevinding_toe(v, Niveau::Probleem, "CWebLegeKnoppen", {getal(lege_knoppen_.size())}, lege_knoppen_);
    else if (knoppen_ > 0)
      voeg_bevinding_toe(v, Niveau::Goed, "CWebKnoppenGoed", {getal(knoppen_)});

    velden_bevindingen(v);
    koppen_bevindingen(v);

    // Tables and a video still open at the end of the page are judged as
    // they stand: a page cut off or never closed hides nothing.
    const std::uint64_t tabellen_zonder_kop =
        tabellen_zonder_kop_ + static_cast<std::uint64_t>(std::count(tabellen_.begin(), tabellen_.end(), false));
    if (tabellen_zonder_kop > 0)
      voeg_bevinding_toe(v, Niveau::Probleem, "CWebTabelZonderKop",
                         {getal(tabellen_zonder_kop), getal(tabel_aantal_)});
    else if (tabel_aantal_ > 0)
      voeg_bevinding_toe(v, Niveau::Goed, "CWebTabellenGoed", {getal(tabel_aantal_)});

    std::vector<std::string> losse_groepen;
    // The count serves as a flag here: 0 means that at least one button of the group stood outside
    // a fieldset.
    for (const auto& [naam, in_fieldset] : rondjes_.lijst())
      if (!in_fieldset) losse_groepen.push_back("name=\"" + naam + "\"");
    if (!losse_groepen.empty())
      voeg_bevinding_toe(v, Niveau::LetOp, "CWebRondjesGroep", {getal(losse_groepen.size())}, losse_groepen);
    if (!autocomplete_.empty())
      voeg_bevinding_toe(v, Niveau::LetOp, "CWebAutocomplete", {getal(autocomplete_.size())}, autocomplete_);

    // A video still open without a captions track has not been counted by sluit, so it is added
    // here.
    const std::uint64_t zonder_ondertitels = zonder_ondertitels_ + (videostand_ == 0 ? 1 : 0);
    if (zonder_ondertitels > 0)
      voeg_bevinding_toe(v, Niveau::LetOp, "CWebOndertiteling", {getal(zonder_ondertitels)});
    if (bewegend_ > 0) voeg_bevinding_toe(v, Niveau::Probleem, "CWebBewegend", {});
    if (verversen_) voeg_bevinding_toe(v, Niveau::Probleem, "CWebVerversen", {});
    if (!alleen_muis_.empty())
      voeg_bevinding_toe(v, Niveau::Probleem, "CWebKlikZonderToetsenbord", {getal(alleen_muis_.size())},
                         alleen_muis_);
    if (!verborgen_focus_.empty())
      voeg_bevinding_toe(v, Niveau::Probleem, "CWebVerborgenFocus", {getal(verborgen_focus_.size())},
                         verborgen_focus_);
    // Drawings still open at the end of the page are judged as they stand.
    std::uint64_t svg_zonder_naam = svg_zonder_naam_;
    for (std::size_t i = 0; i < tekeningen_.size(); ++i) {
      // An unclosed title has not yet set titel_naam, so text met in it is credited to the
      // innermost drawing, just as svg_titel_eindigt would do.
      const bool titel = tekeningen_[i].titel_naam || (i + 1 == tekeningen_.size() && in_svg_titel_ && svg_titel_tekst_);
      if (tekeningen_[i].zonder_naam && !titel) ++svg_zonder_naam;
    }
    if (svg_zonder_naam > 0) voeg_bevinding_toe(v, Niveau::Probleem, "CWebSvgZonderNaam", {getal(svg_zonder_naam)});

    if (main_) voeg_bevinding_toe(v, Niveau::Goed, "CWebMain", {});
    else voeg_bevinding_toe(v, Niveau::LetOp, "CWebGeenMain", {});
    if (zoom_uit_) voeg_bevinding_toe(v, Niveau::Probleem, "CWebZoom", {});

    if (!iframes_.empty())
      voeg_bevinding_toe(v, Niveau::Probleem, "CWebIframes", {getal(iframes_.size())}, iframes_);
    std::vector<std::string> dubbel;
    // An id is listed from its second use on, with the number of times it occurs.
    for (const auto& [id, aantal] : ids_.lijst())
      if (aantal >= 2) dubbel.push_back("id=\"" + id + "\" (" + getal(aantal) + "x)");
    if (!dubbel.empty()) voeg_bevinding_toe(v, Niveau::LetOp, "CWebDubbeleIds", {getal(dubbel.size())}, dubbel);
    if (tabindex_ > 0) voeg_bevinding_toe(v, Niveau::LetOp, "CWebTabindex", {getal(tabindex_)});
    if (autoplay_ > 0) voeg_bevinding_toe(v, Niveau::Probleem, "CWebAutoplay", {});
    if (!contrast_.empty())
      voeg_bevinding_toe(v, Niveau::Probleem, "CWebContrast", {getal(contrast_.size())}, contrast_);
  }

  std::uint64_t zichtbare_lengte() const { return zichtbare_lengte_; }
  std::uint64_t scripts() const { return scripts_; }

 private:
  static std::string getal(std::uint64_t n) { return std::to_string(n); }

  // White space collapsed, not shortened.
  static std::string normaliseer_alles(std::string_view t) {
    std::string uit;
    std::size_t pos = 0;
    bool spatie = false;
    while (pos < t.size()) {
      const std::size_t begin = pos;
      if (unicode::is_witruimte(utf8::volgende(t, pos))) {
        // White space is only remembered, and not even that before the first character; it is
        // written when another character follows. So "  a   b " becomes "a b".
        spatie = !uit.empty();
        continue;
      }
      if (spatie) uit.push_back(' ');
      spatie = false;
      uit.append(t.substr(begin, pos - begin));
    }
    return uit;
  }

  // A text piece is kept normalised and no longer than an element's text
  // can use, so that closing an element reads a bounded amount.
  void voeg_stuk_toe(std::string_view t) {
    std::string stuk;
    std::size_t pos = 0, tekens = 0;
    bool spatie = false;
    // The limit is tested before a character is read, so a space and the character after it go in
    // together: from 60 the count goes to 62 and the loop ends.
    while (pos < t.size() && tekens < TEKST_TEKENS) {
      const std::size_t begin = pos;
      if (unicode::is_witruimte(utf8::volgende(t, pos))) {
        spatie = !stuk.empty();
        continue;
      }
      // A space only before a character, so that the text never ends in one.
      if (spatie) {
        stuk.push_back(' ');
        ++tekens;
        spatie = false;
      }
      stuk.append(t.substr(begin, pos - begin));
      ++tekens;
    }
    if (!stuk.empty()) stukken_.push_back(std::move(stuk));
  }

  // The text of an element: its pieces joined with single spaces, at most
  // TEKST_TEKENS characters.
  std::string elementtekst(std::uint64_t begin) const {
    std::string t;
    std::size_t tekens = 0;
    // Turns the page-wide start into an index: start 7 with 5 pieces released is index 2.
    // Collecting stops at 61, one more than normaliseer_tekst shows, so that it can still tell
    // that the text must be cut.
    for (std::size_t i = begin - stukken_basis_; i < stukken_.size() && tekens < TEKST_TEKENS; ++i) {
      if (!t.empty()) {
        t.push_back(' ');
        ++tekens;
      }
      std::size_t pos = 0;
      const std::string& s = stukken_[i];
      // At least one character after the space.
      while (pos < s.size() && (pos == 0 || tekens < TEKST_TEKENS)) {
        const std::size_t b = pos;
        utf8::volgende(s, pos);
        t.append(s, b, pos - b);
        ++tekens;
      }
    }
    return t;
  }

  void gemeenschappelijk(const HtmlTag& tag) {
    // Ids are compared trimmed, and a blank one is not counted.
    if (auto id = html_attribuut(tag.attributen, "id")) ++ids_[std::string(*id)];
    const auto index = tabindex(tag);
    // Only values above 0 change the tab order set by the page; 0 and negative values are not
    // counted.
    if (index && *index > 0) ++tabindex_;
    const std::string& n = tag.naam;
    // A click handler on one of these four elements is reported only when neither a role nor a
    // tabindex is present, whatever their values.
    if ((n == "li" || n == "td" || n == "div" || n == "span") && heeft(tag, "onclick") && !heeft(tag, "role") &&
        !heeft(tag, "tabindex")) {
      const std::string_view klasse = geknipt(tag, "class");
      alleen_muis_.push_back("<" + n + (klasse.empty() ? "" : " class=\"" + normaliseer_tekst(klasse) + "\"") + ">");
    }
    bool bereikbaar;
    // A link can take the focus with an href or a tabindex of 0 or more; form controls can by
    // themselves; anything else needs that tabindex, so -1 or an unreadable one does not count.
    if (n == "a") bereikbaar = heeft(tag, "href") || (index && *index >= 0);
    else if (n == "input" || n == "button" || n == "select" || n == "textarea") bereikbaar = true;
    else bereikbaar = index && *index >= 0;
    // A reachable element hidden from screen readers is a problem, but an input of type "hidden"
    // cannot take the focus at all.
    if (bereikbaar && is_exact(tag, "aria-hidden", "true") && !is_exact(tag, "type", "hidden"))
      verborgen_focus_.push_back("<" + n + ">");
    if (auto plaats = contrastplaats(tag)) contrast_.push_back(std::move(*plaats));
  }

  void plaatje(const HtmlTag& tag) {
    ++plaatjes_;
    // An empty alt is a valid answer for a decorative image, so its mere presence suffices; the
    // aria names must have content.
    const bool alternatief = is_exact(tag, "role", "none") || is_exact(tag, "role", "presentation") ||
                             is_exact(tag, "aria-hidden", "true") || heeft(tag, "alt") ||
                             niet_leeg(tag, "aria-label") || niet_leeg(tag, "aria-labelledby");
    if (!alternatief) plaatjes_zonder_.push_back(na_laatste_schuine_streep(geknipt(tag, "src")));
    // The alt text joins the text pieces, so a link or button around the image takes its name from
    // it.
    if (auto alt = html_attribuut(tag.attributen, "alt")) voeg_stuk_toe(*alt);
  }

  // A drawing with role img needs a name: aria-label, aria-labelledby or a
  // title element as its child with some text in it.
  void tekening(const HtmlTag& tag) {
    const bool zonder_naam = is_exact(tag, "role", "img") && !html_attribuut(tag.attributen, "aria-label") &&
                             !html_attribuut(tag.attributen, "aria-labelledby");
    // A self-closing drawing can hold no title and is judged at once. Any other waits for its
    // closing tag, with a depth that already includes itself because open raised it first.
    if (tag.zelfsluitend) svg_zonder_naam_ += zonder_naam ? 1 : 0;
    else tekeningen_.push_back({zonder_naam, false, false, vreemd_diepte_});
    // As with an image's alt, the label gives a surrounding link or button its text.
    if (auto label = html_attribuut(tag.attributen, "aria-label")) voeg_stuk_toe(*label);
  }

  // Only the first title that is a child of the innermost open drawing names it.
  void svg_titel_begint() {
    if (tekeningen_.empty() || in_svg_titel_) return;
    Tekening& t = tekeningen_.back();
    // With the drawing at depth 1, a title inside a group is met at depth 2 and does not name the
    // drawing.
    if (t.titel_gezien || vreemd_diepte_ != t.diepte) return;
    t.titel_gezien = in_svg_titel_ = true;
    svg_titel_tekst_ = false;
  }

  void svg_titel_eindigt() {
    // sluit also calls this for each closing svg, so without an open title it must do nothing.
    if (!in_svg_titel_) return;
    if (svg_titel_tekst_ && !tekeningen_.empty()) tekeningen_.back().titel_naam = true;
    in_svg_titel_ = svg_titel_tekst_ = false;
  }

  void autoplay(const HtmlTag& tag) {
    // Media that start without sound are left out.
    if (heeft(tag, "autoplay") && !heeft(tag, "muted")) ++autoplay_;
  }

  void invoerknop(const HtmlTag& tag, const std::string& soort) {
    ++knoppen_;
    const bool naam = niet_leeg(tag, "value") || niet_leeg(tag, "alt") || niet_leeg(tag, "aria-label") ||
                      html_attribuut(tag.attributen, "title");
    // Browsers give submit and reset buttons a label of their own, so only these two kinds can end
    // up without a name.
    if (!naam && (soort == "button" || soort == "image")) lege_knoppen_.push_back("<input type=\"" + soort + "\">");
  }

  void veld(const HtmlTag& tag) {
    const std::string* type = eerste_attribuut(tag.attributen, "type");
    // Without a type attribute the kind is "text", for select and textarea as well.
    const std::string soort = type ? unicode::kleine_letters(*type) : std::string("text");
    if (soort == "hidden") return;
    // These inputs are buttons: they count among the buttons and never reach the label rule.
    if (soort == "submit" || soort == "button" || soort == "reset" || soort == "image") {
      invoerknop(tag, soort);
      return;
    }
    if (soort == "radio") {
      // Radio buttons without a name form no group and are left out of this rule.
      if (auto naam = html_attribuut(tag.attributen, "name")) {
        const std::string groep(*naam);
        // A group stays grouped only while every button of it stood in a fieldset.
        const bool bekend = rondjes_.bevat(groep);
        // bevat had to be asked first, because this line adds the name. A first button in a
        // fieldset sets 1, a later one outside sets 0, and nothing sets it back to 1.
        std::uint64_t& in_fieldset = rondjes_[groep];
        if (!bekend) in_fieldset = fieldsetdiepte_ > 0;
        else if (fieldsetdiepte_ == 0) in_fieldset = 0;
      }
    }
    const std::string* naam = eerste_attribuut(tag.attributen, "name");
    const std::string* id = eerste_attribuut(tag.attributen, "id");
    // The type is part of the searched text, so type "email" or "tel" is enough without a telling
    // name or id.
    const std::string hint =
        unicode::kleine_letters((naam ? *naam : std::string()) + " " + (id ? *id : std::string()) + " " + soort);
    bool persoonlijk = false;
    for (auto woord : PERSOONSWOORDEN) persoonlijk |= hint.find(woord) != std::string::npos;
    // Search fields are exempt, and any autocomplete attribute, even an empty one, satisfies the
    // rule.
    if (persoonlijk && hint.find("search") == std::string::npos && hint.find("zoek") == std::string::npos &&
        !heeft(tag, "autocomplete") && tag.naam == "input") {
      // The place shows the name, else the id, else the type.
      auto kenmerk = html_attribuut(tag.attributen, "name");
      if (!kenmerk) kenmerk = html_attribuut(tag.attributen, "id");
      autocomplete_.push_back("<input " + normaliseer_tekst(kenmerk ? *kenmerk : std::string_view(soort)) + ">");
    }
    // Whether a label surrounds the field is only known now, while the label is open; a label that
    // points to its id can still follow, so the id is kept.
    Invoerveld v{labeldiepte_ > 0, niet_leeg(tag, "aria-label") || niet_leeg(tag, "aria-labelledby") ||
                                       niet_leeg(tag, "title"),
                 niet_leeg(tag, "placeholder"), std::string(geknipt(tag, "id")), {}};
    std::string_view kenmerk = geknipt(tag, "name");
    if (kenmerk.empty()) kenmerk = v.id;
    if (kenmerk.empty()) kenmerk = geknipt(tag, "placeholder");
    // kenmerk may refer to v.id, so the description has to be made before v is moved into the
    // list.
    v.beschrijving = "<" + tag.naam + " " + normaliseer_tekst(kenmerk) + ">";
    velden_.push_back(std::move(v));
  }

  void beoordeel(std::size_t soort, const OpenElement& e) {
    const HtmlTag& tag = e.tag;
    const std::string tekst = elementtekst(e.tekst_begin);
    // Slots 0 to 9 are heading levels, judged by their text alone; aria names are not consulted.
    if (soort < 10) {
      kop(static_cast<std::uint8_t>(soort), tekst);
      return;
    }
    std::string naam;
    // The first source with content wins: aria-label, title, aria-labelledby, then the text. The
    // element that aria-labelledby points to is not looked up; the ellipsis stands for it, being
    // neither blank nor a vague word.
    if (auto label = html_attribuut(tag.attributen, "aria-label")) naam = *label;
    else if (auto titel = html_attribuut(tag.attributen, "title")) naam = *titel;
    else if (html_attribuut(tag.attributen, "aria-labelledby")) naam = "\u2026";
    else naam = tekst;
    const bool leeg = is_leeg_of_wit(naam);
    if (soort == 11) {
      ++knoppen_;
      if (leeg) {
        const std::string_view klasse = geknipt(tag, "class");
        lege_knoppen_.push_back(klasse.empty() ? std::string("<button>")
                                               : "<button class=\"" + normaliseer_tekst(klasse) + "\">");
      }
      return;
    }
    ++links_;
    const std::string href = normaliseer_tekst(geknipt(tag, "href"));
    if (leeg) {
      lege_links_.push_back(href);
      // An empty link is reported once and skips the vague words.
      return;
    }
    const std::string klein = unicode::kleine_letters(utf8::knip(naam));
    for (auto vaag : VAGE_LINKTEKSTEN) {
      // The whole name must match: "Klik hier" is vague, "Klik hier voor de folder" is not.
      if (klein == vaag) {
        vage_links_.push_back("\"" + normaliseer_tekst(naam) + "\" \u2192 " + href);
        break;
      }
    }
  }

  void velden_bevindingen(Verslag& v) const {
    std::vector<std::string> zonder;
    std::uint64_t placeholders = 0;
    for (const auto& veld : velden_) {
      // Any one of three is enough: a surrounding label, a name of its own, or a label elsewhere
      // that points to the field's id.
      if (veld.in_label || veld.eigen_naam) continue;
      if (!veld.id.empty() && labeldoelen_.contains(veld.id)) continue;
      // A placeholder does not replace a label: the field still joins the list, and the count adds
      // a separate point to watch.
      if (veld.placeholder) ++placeholders;
      zonder.push_back(veld.beschrijving);
    }
    if (!zonder.empty()) {
      voeg_bevinding_toe(v, Niveau::Probleem, "CWebVeldenZonder", {getal(zonder.size()), getal(velden_.size())},
                         zonder);
      if (placeholders > 0) voeg_bevinding_toe(v, Niveau::LetOp, "CWebPlaceholder", {getal(placeholders)});
    } else if (!velden_.empty()) {
      voeg_bevinding_toe(v, Niveau::Goed, "CWebVeldenGoed", {getal(velden_.size())});
    }
  }

  // A heading as it closes: counted, and only a jump or an empty one kept.
  void kop(std::uint8_t niveau, const std::string& tekst) {
    ++koppen_;
    koppen_h1_ += niveau == 1;
    // 0 means no heading yet, so the first one may have any level. After h2 an h4 is a jump, since
    // 4 > 3; going back from h4 to h2 is not.
    if (vorig_niveau_ != 0 && niveau > vorig_niveau_ + 1)
      kopsprongen_.push_back("h" + getal(niveau) + ": " + normaliseer_tekst(tekst));
    // The new level becomes the measure even after a jump, so h2, h4, h5 gives one jump and not
    // two.
    vorig_niveau_ = niveau;
    if (is_leeg_of_wit(tekst)) lege_koppen_.push_back("h" + getal(niveau));
  }

  void koppen_bevindingen(Verslag& v) const {
    // A page without headings gets this finding alone; the missing h1 is not reported as well.
    if (koppen_ == 0) {
      voeg_bevinding_toe(v, Niveau::Probleem, "CWebGeenKoppen", {});
      return;
    }
    if (koppen_h1_ > 0) voeg_bevinding_toe(v, Niveau::Goed, "CWebKoppen", {getal(koppen_), getal(koppen_h1_)});
    else voeg_bevinding_toe(v, Niveau::Probleem, "CWebGeenH1", {});
    if (!kopsprongen_.empty()) voeg_bevinding_toe(v, Niveau::LetOp, "CWebKopNiveaus", {}, kopsprongen_);
    if (!lege_koppen_.empty())
      voeg_bevinding_toe(v, Niveau::Probleem, "CWebLegeKoppen", {getal(lege_koppen_.size())}, lege_koppen_);
  }

  struct Tekening {
    bool zonder_naam;   // role img without an aria name
    bool titel_gezien;  // its first title child was met
    bool titel_naam;    // and that title held text
    std::uint64_t diepte;  // the open svg and math elements with it
  };

  bool in_titel_ = false, titel_gezien_ = false;
  std::string titel_;
  std::uint64_t vreemd_diepte_ = 0;  // elements open inside svg or math
  // Open drawings, the innermost last.
  std::vector<Tekening> tekeningen_;
  bool in_svg_titel_ = false, svg_titel_tekst_ = false;
  // kopdiepte_ counts open head elements; headings are counted in koppen_.
  std::uint64_t kopdiepte_ = 0, zichtbare_lengte_ = 0, scripts_ = 0, tabindex_ = 0;
  Teller ids_;
  std::vector<std::string> alleen_muis_, verborgen_focus_, plaatjes_zonder_, iframes_, contrast_;
  std::uint64_t plaatjes_ = 0, svg_zonder_naam_ = 0;
  // One entry per open table, the innermost last: true once it has a header cell or when it only
  // serves the layout.
  std::vector<bool> tabellen_;
  std::uint64_t tabel_aantal_ = 0, tabellen_zonder_kop_ = 0;
  // 0: a video is open without captions; 1: it has a captions or subtitles track; 2: no video is
  // open.
  int videostand_ = 2;
  std::uint64_t zonder_ondertitels_ = 0, autoplay_ = 0, bewegend_ = 0;
  bool verversen_ = false;

  std::vector<std::string> stukken_;
  // A stack of open elements per slot of elementsoort; a closing tag takes the last one of its own
  // kind, whatever else is open.
  std::array<std::vector<OpenElement>, 12> open_;
  std::uint64_t links_ = 0, knoppen_ = 0;
  std::vector<std::string> lege_links_, vage_links_, lege_knoppen_;
  std::uint64_t koppen_ = 0, koppen_h1_ = 0;
  std::uint8_t vorig_niveau_ = 0;
  std::vector<std::string> kopsprongen_, lege_koppen_;
  bool main_ = false, viewport_gezien_ = false, zoom_uit_ = false;
  std::uint64_t stukken_basis_ = 0, open_aantal_ = 0;  // pieces let go; elements in open_

  std::uint64_t labeldiepte_ = 0, fieldsetdiepte_ = 0;
  std::unordered_set<std::string> labeldoelen_;
  std::vector<Invoerveld> velden_;
  Teller rondjes_;  // group name: 1 while every button stood in a fieldset
  std::vector<std::string> autocomplete_;
};

// taal: the lang of the page's first html element, when it has one.
void taalregel(Verslag& v, const std::optional<std::string>& taal) {
  // A blank lang also arrives here as none, because html_attribuut gives nothing for it.
  if (!taal) {
    voeg_bevinding_toe(v, Niveau::Probleem, "CWebGeenTaal", {});
    return;
  }
  const std::string code(*taal);
  if (taalcode_goed(code)) voeg_bevinding_toe(v, Niveau::Goed, "CWebTaal", {code});
  else voeg_bevinding_toe(v, Niveau::Probleem, "CWebFouteTaal", {code});
}

}  // namespace

Resultaat<Verslag> controleer_html(std::string_view html, const std::string& adres) {
  Verslag v;
  v.naam = adres;
  std::string hersteld;
  if (!utf8::is_geldig(html)) {
    // html is only a view, so the repaired text lives in a variable outside this block and lasts
    // until the walk is done.
    hersteld = utf8::herstel(html);
    html = hersteld;
  }
  // The parts are walked as they are split off; none is kept.
  Wandeling w;
  bool html_gezien = false;
  std::optional<std::string> taal;
  deel_html_elk(html, [&](HtmlDeel&& d) {
    if (const auto* t = std::get_if<HtmlTag>(&d)) {
      if (t->sluitend) {
        w.sluit(*t);
        return;
      }
      if (!html_gezien && t->naam == "html") {
        // Set even when this element has no lang, so that a later html element cannot supply one.
        html_gezien = true;
        if (auto lang = html_attribuut(t->attributen, "lang")) taal = std::string(*lang);
      }
      w.open(*t);
    } else {
      w.tekst(std::get<HtmlTekst>(d).tekst);
    }
  });
  // Called before w.bevindingen, so the language is the first finding of the report.
  taalregel(v, taal);
  w.bevindingen(v);
  // Little text beside several scripts suggests that scripts build the page: 150 bytes and 4
  // scripts give the note, 150 bytes and 2 scripts do not.
  if (w.zichtbare_lengte() < 200 && w.scripts() >= 3) v.opmerkingen.push_back(tekst("CWebJavaScript"));
  v.opmerkingen.push_back(tekst("CWebAlleenHtml"));
  return v;
}
