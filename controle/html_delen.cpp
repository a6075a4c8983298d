/*
 * Cuts HTML into a stream of tags and pieces of text, handed one by one to a callback in document
 * order. deel_html_elk finds each "<", hands on the text before it, looks for the tag's end with
 * regard to quotes and reads the attributes; deel_html collects the same stream in a list.
 * Comments, declarations and the contents of script, style, template and noscript are left out. No
 * tree is built, so matching opening and closing tags is up to the caller.
 */
#include "controle/html_delen.h"

#include <cstdint>

#include "documenten/html_verwijzingen.h"
#include "kern/unicode.h"
#include "kern/utf8.h"

namespace {

bool is_naamteken(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
}

char ascii_klein(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// The first "</" followed by the name (ASCII case ignored) from pos on.
std::size_t zoek_sluittag(std::string_view html, std::size_t pos, std::string_view naam) {
  // Only the text is folded to lower case here, so the name must come in lower case.
  while (true) {
    pos = html.find("</", pos);
    if (pos == std::string_view::npos) return pos;
    std::size_t i = 0;
    while (i < naam.size() && pos + 2 + i < html.size() && ascii_klein(html[pos + 2 + i]) == naam[i]) ++i;
    if (i == naam.size()) return pos;
    pos += 2;
  }
}

// The end of the tag that begins at the "<" before pos: the first ">" outside
// a quoted stretch, or the end of the text.
std::size_t tag_einde(std::string_view html, std::size_t pos) {
  char aanhalingsteken = 0;
  // A ">" between quotes does not end the tag: in <a title="x>y"> the search jumps from the first
  // quote to the second and stops at the last character. A quote that is never closed takes in the
  // rest of the text.
  for (; pos < html.size(); ++pos) {
    const char c = html[pos];
    if (aanhalingsteken) {
      const std::size_t sluit = html.find(aanhalingsteken, pos);
      if (sluit == std::string_view::npos) return html.size();
      pos = sluit;
      aanhalingsteken = 0;
    } else if (c == '"' || c == '\'') {
      aanhalingsteken = c;
    } else if (c == '>') {
      return pos;
    }
  }
  return html.size();
}

// Moves pos past white space; true when a character remains.
bool sla_wit_over(std::string_view s, std::size_t& pos) {
  while (pos < s.size()) {
    // Reads ahead on a copy, so pos stays on the first character that is not white space.
    std::size_t volgende = pos;
    if (!unicode::is_witruimte(utf8::volgende(s, volgende))) return true;
    pos = volgende;
  }
  return false;
}

bool is_wit_op(std::string_view s, std::size_t pos) {
  return unicode::is_witruimte(utf8::volgende(s, pos));
}

// The attributes of an opening tag; zelfsluitend tells whether the tag ends
// in a "/" that no value took in.
std::vector<Attribuut> lees_attributen(std::string_view s, bool& zelfsluitend) {
  std::vector<Attribuut> lijst;
  std::size_t pos = 0;
  while (true) {
    // Set again for each attribute, so only a "/" at the very end counts. "<br />" ends with it
    // set; in "<a href=x/>" the unquoted value is "x/" and it stays false.
    zelfsluitend = false;
    while (pos < s.size() && (s[pos] == '/' || is_wit_op(s, pos))) {
      zelfsluitend = s[pos] == '/';
      utf8::volgende(s, pos);
    }
    if (pos >= s.size()) return lijst;
    std::size_t begin = pos;
    while (pos < s.size() && s[pos] != '/' && s[pos] != '=' && s[pos] != '>' && !is_wit_op(s, pos))
      utf8::volgende(s, pos);
    // Nothing was read, so pos must move on by hand or the loop would never end.
    if (pos == begin) {
      ++pos;  // a lone "=" or ">"
      continue;
    }
    Attribuut a;
    a.naam = unicode::kleine_letters(s.substr(begin, pos - begin));
    sla_wit_over(s, pos);
    if (pos < s.size() && s[pos] == '=') {
      ++pos;
      sla_wit_over(s, pos);
      if (pos < s.size()) {
        if (s[pos] == '"' || s[pos] == '\'') {
          const std::size_t sluit = s.find(s[pos], pos + 1);
          const std::size_t eind = sluit == std::string_view::npos ? s.size() : sluit;
          a.waarde = vervang_html_verwijzingen(s.substr(pos + 1, eind - pos - 1), true);
          pos = sluit == std::string_view::npos ? s.size() : sluit + 1;
        } else {
          begin = pos;
          while (pos < s.size() && s[pos] != '>' && !is_wit_op(s, pos)) utf8::volgende(s, pos);
          a.waarde = vervang_html_verwijzingen(s.substr(begin, pos - begin), true);
        }
      }
    }
    lijst.push_back(std::move(a));
  }
}

void voeg_tekst_toe(const std::function<void(HtmlDeel&&)>& elk, std::string_view ruw) {
  if (ruw.empty()) return;
  std::string tekst = vervang_html_verwijzingen(ruw, false);
  // Judged after the references are replaced, so text that turns into mere white space is dropped
  // too. Other text keeps its outer spaces.
  if (!is_leeg_of_wit(tekst)) elk(HtmlTekst{std::move(tekst)});
}

}  // namespace

bool is_leeg_of_wit(std::string_view tekst) { return utf8::knip(tekst).empty(); }

void deel_html_elk(std::string_view html, const std::function<void(HtmlDeel&&)>& elk) {
  std::size_t pos = 0, tekst_begin = 0;
  while (true) {
    pos = html.find('<', pos);
    if (pos == std::string_view::npos) break;
    voeg_tekst_toe(elk, html.substr(tekst_begin, pos - tekst_begin));
    const std::string_view rest = html.substr(pos);
    // Comes before the test for "<!", because a comment may hold a ">" that does not end it.
    if (rest.starts_with("<!--")) {
      const std::size_t eind = html.find("-->", pos);
      if (eind == std::string_view::npos) return;
      pos = tekst_begin = eind + 3;
      continue;
    }
    if (rest.starts_with("<!") || rest.starts_with("<?")) {
      const std::size_t eind = html.find('>', pos);
      if (eind == std::string_view::npos) return;
      pos = tekst_begin = eind + 1;
      continue;
    }
    const std::size_t eind = tag_einde(html, pos + 1);
    std::string_view tagtekst = html.substr(pos + 1, eind - pos - 1);
    // Without a closing ">" the tag takes in the rest; pos then lies at the end, and the tag is
    // still handed on.
    pos = tekst_begin = eind < html.size() ? eind + 1 : eind;
    HtmlTag tag;
    tag.sluitend = tagtekst.starts_with('/');
    while (tagtekst.starts_with('/')) tagtekst.remove_prefix(1);
    std::size_t n = 0;
    while (n < tagtekst.size() && is_naamteken(tagtekst[n])) ++n;
    if (n == 0) continue;
    tag.naam.reserve(n);
    for (char c : tagtekst.substr(0, n)) tag.naam.push_back(ascii_klein(c));
    if (!tag.sluitend) tag.attributen = lees_attributen(tagtekst.substr(n), tag.zelfsluitend);
    const bool overslaan = !tag.sluitend && (tag.naam == "script" || tag.naam == "style" ||
                                             tag.naam == "template" || tag.naam == "noscript");
    // Copied now, because the tag is moved away before the search for its closing tag.
    const std::string naam = overslaan ? tag.naam : std::string();
    elk(std::move(tag));
    if (overslaan) {
      const std::size_t sluit = zoek_sluittag(html, pos, naam);
      if (sluit == std::string_view::npos) return;
      // Goes on at the "</" itself, so the closing tag is handed on like any other.
      pos = tekst_begin = sluit;
    }
  }
  voeg_tekst_toe(elk, html.substr(tekst_begin));
  return;
}

std::vector<HtmlDeel> deel_html(std::string_view html) {
  std::vector<HtmlDeel> delen;
  deel_html_elk(html, [&delen](HtmlDeel&& deel) { delen.push_back(std::move(deel)); });
  return delen;
}

// Gives nothing for a missing attribute and for a blank one alike; use eerste_attribuut to tell
// them apart. The result points into the list and lives no longer than it.
std::optional<std::string_view> html_attribuut(const std::vector<Attribuut>& attributen, std::string_view naam) {
  const std::string* waarde = eerste_attribuut(attributen, naam);
  if (!waarde) return std::nullopt;
  std::string_view geknipt = utf8::knip(*waarde);
  if (geknipt.empty()) return std::nullopt;
  return geknipt;
}

// With a repeated attribute the first one counts. Names are stored in lower case, so ask for them
// that way.
const std::string* eerste_attribuut(const std::vector<Attribuut>& attributen, std::string_view naam) {
  for (const auto& a : attributen)
    if (a.naam == naam) return &a.waarde;
  return nullptr;
}

std::string normaliseer_tekst(std::string_view tekst) {
  constexpr std::size_t MAX = 60;
  std::string uit;
  std::size_t tekens = 0, pos = 0;
  bool spatie = false;
  while (pos < tekst.size()) {
    const std::size_t begin = pos;
    const char32_t c = utf8::volgende(tekst, pos);
    if (unicode::is_witruimte(c)) {
      // A space is only remembered here and written before the next visible character. Leading and
      // trailing white space thus disappears, and 60 characters followed by spaces come back
      // without an ellipsis.
      spatie = !uit.empty();
      continue;
    }
    if (spatie) {
      if (tekens == MAX) return uit + "\u2026";
      uit.push_back(' ');
      ++tekens;
      spatie = false;
    }
    if (tekens == MAX) return uit + "\u2026";
    uit.append(tekst.substr(begin, pos - begin));
    ++tekens;
  }
  return uit;
}

// Without a slash the whole text comes back; "map/foto.png" gives "foto.png" and "map/" gives an
// empty string.
std::string na_laatste_schuine_streep(std::string_view tekst) {
  const std::size_t streep = tekst.rfind('/');
  return std::string(streep == std::string_view::npos ? tekst : tekst.substr(streep + 1));
}
