#include "documenten/html.h"

#include <optional>
#include <string>
#include <vector>

#include "documenten/formaten.h"
#include "documenten/html_verwijzingen.h"
#include "kern/unicode.h"
#include "kern/utf8.h"

namespace {

struct Scan {
  DocumentBouwer& bouwer;
  std::string buffer;
  bool in_cel = false;
  bool in_kop = false;
  std::optional<std::vector<std::string>> rij;

  std::string alineatekst() const { return schoon_tekst_op(buffer); }
  std::string celtekst() const { return utf8::vervang_alle(alineatekst(), "\r\n", " "); }
  void schrijf_alinea() { voeg_alinea_toe(bouwer, alineatekst()); }

  void schrijf_rij(const std::vector<std::string>& cellen) {
    if (cellen.empty()) return;
    std::string regel;
    for (const auto& c : cellen) {
      if (!regel.empty()) regel += " | ";
      regel += c;
    }
    voeg_alinea_toe(bouwer, regel);
  }

  void blok() {
    if (!in_cel && !in_kop) {
      schrijf_alinea();
      buffer.clear();
    } else if (in_cel) {
      buffer += ' ';
    }
  }
  void lijstblok() {
    if (!in_cel && !in_kop) {
      schrijf_alinea();
      buffer.clear();
    }
  }

  void rijbreuk() {
    auto oud = std::move(rij);
    rij.reset();
    if (!oud) {
      schrijf_alinea();
    } else {
      if (in_cel) {
        auto t = celtekst();
        if (!t.empty()) oud->push_back(std::move(t));
      }
      schrijf_rij(*oud);
    }
    buffer.clear();
    in_cel = false;
  }

  void celbreuk() {
    if (!in_cel) {
      if (!rij) schrijf_alinea();
    } else {
      if (!rij) rij.emplace();
      auto t = celtekst();
      if (!t.empty()) rij->push_back(std::move(t));
    }
    buffer.clear();
  }

  void sluit_tabel() {
    auto oud = std::move(rij);
    rij.reset();
    if (!oud) {
      in_cel = false;
      return;
    }
    auto t = celtekst();
    if (!t.empty()) oud->push_back(std::move(t));
    schrijf_rij(*oud);
    buffer.clear();
    in_cel = false;
  }

  // Returns the name of an element whose content is now skipped, if any.
  std::optional<std::string> tag(const std::string& naam, bool eind) {
    if (naam == "p" || naam == "div" || naam == "li") {
      blok();
    } else if (naam == "ul" || naam == "ol" || naam == "dt" || naam == "dd" || naam == "pre" || naam == "section" ||
               naam == "article" || naam == "address" || naam == "blockquote") {
      lijstblok();
    } else if (naam == "table") {
      if (eind) sluit_tabel();
      else lijstblok();
    } else if (naam == "br") {
      buffer += '\n';
    } else if (naam.size() == 2 && naam[0] == 'h' && naam[1] >= '1' && naam[1] <= '6') {
      if (in_cel) return std::nullopt;
      if (!eind) {
        schrijf_alinea();
        buffer.clear();
        in_kop = true;
      } else {
        auto t = celtekst();
        if (!t.empty()) voeg_kop_toe(bouwer, t);
        buffer.clear();
        in_cel = in_kop = false;
      }
    } else if (naam == "tr") {
      rijbreuk();
      if (!eind) rij.emplace();
    } else if (naam == "td" || naam == "th") {
      celbreuk();
      in_cel = !eind;
    } else if (!eind && (naam == "svg" || naam == "head" || naam == "style" || naam == "script" ||
                         naam == "noscript" || naam == "template")) {
      return naam;
    }
    return std::nullopt;
  }
};

// The element name of a tag's content, lower-cased; sets eind for an end tag.
std::string tagnaam(std::u32string_view inhoud, bool& eind) {
  eind = !inhoud.empty() && inhoud[0] == '/';
  std::size_t i = 0;
  while (i < inhoud.size() && inhoud[i] == '/') ++i;
  std::string naam;
  while (i < inhoud.size() && unicode::is_alfanumeriek(inhoud[i])) utf8::voeg_toe(naam, unicode::naar_klein(inhoud[i++]));
  return naam;
}

}  // namespace

void html_naar_tekst(DocumentBouwer& bouwer, std::string_view html) {
  std::u32string tekens;
  tekens.reserve(html.size());
  for (std::size_t p = 0; p < html.size();) tekens.push_back(utf8::volgende(html, p));
  const std::u32string_view t = tekens;
  const std::size_t n = t.size();

  Scan scan{bouwer};
  std::optional<std::string> overslaan;
  std::size_t i = 0;
  while (i < n) {
    char32_t c = t[i];
    if (c == '<') {
      if (t.substr(i + 1, 3) == U"!--") {
        auto einde = t.find(U"-->", i);
        if (einde == std::u32string_view::npos) break;
        i = einde + 3;
        continue;
      }
      auto sluit = t.find('>', i + 1);
      std::u32string_view inhoud;
      bool laatste = sluit == std::u32string_view::npos;
      if (laatste) inhoud = i + 1 < n ? t.substr(i + 1, n - i - 2) : std::u32string_view{};
      else inhoud = t.substr(i + 1, sluit - i - 1);
      bool eind;
      std::string naam = tagnaam(inhoud, eind);
      if (overslaan) {
        if (eind && naam == *overslaan) overslaan.reset();
      } else if (!naam.empty()) {
        overslaan = scan.tag(naam, eind);
      }
      if (laatste) break;
      i = sluit + 1;
      continue;
    }
    if (overslaan) {
      ++i;
      continue;
    }
    if (c == '&') {
      // A reference is ASCII: the characters after the "&" up to the first
      // other one, as far as the longest can reach.
      std::string na;
      for (std::size_t j = i + 1; j < n && j <= i + HTML_VERWIJZING_MAX && t[j] < 0x80; ++j)
        na.push_back(static_cast<char>(t[j]));
      if (auto v = lees_html_verwijzing(na, false)) {
        // A reference to white space is white space, as the character is.
        std::size_t p = 0;
        const char32_t eerste = utf8::volgende(v->tekens, p);
        if (p == v->tekens.size() && unicode::is_witruimte(eerste)) scan.buffer += ' ';
        else scan.buffer += v->tekens;
        i += 1 + v->lengte;
        continue;
      }
      scan.buffer += '&';
      ++i;
      continue;
    }
    if (unicode::is_witruimte(c)) scan.buffer += ' ';
    else utf8::voeg_toe(scan.buffer, c);
    ++i;
  }
  scan.schrijf_alinea();
}
