#include "kern/xml.h"

#include "kern/utf8.h"

namespace xml {
namespace {

bool is_wit(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view knip_wit_begin(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && is_wit(s[i])) ++i;
  return s.substr(i);
}

std::string_view knip_wit_eind(std::string_view s) {
  std::size_t n = s.size();
  while (n > 0 && is_wit(s[n - 1])) --n;
  return s.substr(0, n);
}

Resultaat<Gebeurtenis> faal(Lezer& l, std::string tekst) {
  tekst += " (positie " + std::to_string(l.positie) + ")";
  l.fout = tekst;
  return Fout(std::move(tekst));
}

// The position of the ">" that closes a tag begun at van, skipping quoted
// values; npos when there is none.
std::size_t tag_einde(std::string_view s, std::size_t van) {
  char aanhaling = 0;
  for (std::size_t i = van; i < s.size(); ++i) {
    char c = s[i];
    if (aanhaling) {
      if (c == aanhaling) aanhaling = 0;
    } else if (c == '"' || c == '\'') {
      aanhaling = c;
    } else if (c == '>') {
      return i;
    }
  }
  return std::string_view::npos;
}

// The ">" that closes a document type declaration: quoted texts and the
// internal subset in brackets are passed over.
std::size_t doctype_einde(std::string_view s, std::size_t van) {
  char aanhaling = 0;
  int haken = 0;
  for (std::size_t i = van; i < s.size(); ++i) {
    char c = s[i];
    if (aanhaling) {
      if (c == aanhaling) aanhaling = 0;
    } else if (c == '"' || c == '\'') {
      aanhaling = c;
    } else if (c == '[') {
      ++haken;
    } else if (c == ']') {
      if (haken > 0) --haken;
    } else if (c == '>' && haken == 0) {
      return i;
    }
  }
  return std::string_view::npos;
}

Resultaat<Gebeurtenis> lees_markering(Lezer& l) {
  std::string_view s = l.invoer;
  const std::size_t p = l.positie;
  std::string_view rest = s.substr(p);
  Gebeurtenis g;
  if (rest.starts_with("<?")) {
    auto e = s.find("?>", p + 2);
    if (e == std::string_view::npos) return faal(l, "verwerkingsinstructie niet afgesloten");
    std::string_view binnen = s.substr(p + 2, e - p - 2);
    std::size_t n = 0;
    while (n < binnen.size() && !is_wit(binnen[n])) ++n;
    g.naam = binnen.substr(0, n);
    if (g.naam.empty()) return faal(l, "verwerkingsinstructie zonder naam");
    g.inhoud = knip_wit_begin(binnen.substr(n));
    g.soort = g.naam == "xml" ? Soort::Declaratie : Soort::Instructie;
    l.positie = e + 2;
    return g;
  }
  if (rest.starts_with("<!--")) {
    auto e = s.find("-->", p + 4);
    if (e == std::string_view::npos) return faal(l, "commentaar niet afgesloten");
    g.soort = Soort::Commentaar;
    g.inhoud = s.substr(p + 4, e - p - 4);
    l.positie = e + 3;
    return g;
  }
  if (rest.starts_with("<![CDATA[")) {
    auto e = s.find("]]>", p + 9);
    if (e == std::string_view::npos) return faal(l, "CDATA-sectie niet afgesloten");
    g.soort = Soort::CData;
    g.inhoud = s.substr(p + 9, e - p - 9);
    l.positie = e + 3;
    return g;
  }
  if (rest.size() >= 9 && utf8::ascii_klein(rest.substr(0, 9)) == "<!doctype") {
    auto e = doctype_einde(s, p + 9);
    if (e == std::string_view::npos) return faal(l, "documenttypedeclaratie niet afgesloten");
    g.soort = Soort::Doctype;
    g.inhoud = knip_wit_begin(s.substr(p + 9, e - p - 9));
    l.positie = e + 1;
    return g;
  }
  if (rest.starts_with("<!")) return faal(l, "onbekende markering na \"<!\"");
  if (rest.starts_with("</")) {
    auto e = s.find('>', p + 2);
    if (e == std::string_view::npos) return faal(l, "eindtag niet afgesloten");
    std::string_view naam = knip_wit_eind(s.substr(p + 2, e - p - 2));
    if (naam.empty() || is_wit(naam[0])) return faal(l, "eindtag zonder naam");
    for (char c : naam) {
      if (is_wit(c)) return faal(l, "ongeldige eindtag");
    }
    if (l.open.empty()) return faal(l, "eindtag </" + std::string(naam) + "> zonder open element");
    if (l.open.back() != naam) {
      return faal(l, "eindtag </" + std::string(naam) + "> past niet bij <" + std::string(l.open.back()) + ">");
    }
    l.open.pop_back();
    g.soort = Soort::Eind;
    g.naam = naam;
    l.positie = e + 1;
    return g;
  }
  auto e = tag_einde(s, p + 1);
  if (e == std::string_view::npos) return faal(l, "tag niet afgesloten");
  std::string_view binnen = s.substr(p + 1, e - p - 1);
  bool leeg = !binnen.empty() && binnen.back() == '/';
  if (leeg) binnen.remove_suffix(1);
  std::size_t n = 0;
  while (n < binnen.size() && !is_wit(binnen[n])) ++n;
  if (n == 0) return faal(l, "tag zonder naam");
  g.naam = binnen.substr(0, n);
  g.inhoud = binnen.substr(n);
  if (leeg) {
    g.soort = Soort::Leeg;
  } else {
    if (l.open.size() >= l.opties.max_diepte) return faal(l, "elementen te diep genest");
    l.open.push_back(g.naam);
    g.soort = Soort::Start;
  }
  l.positie = e + 1;
  return g;
}

}  // namespace

Lezer maak_lezer(std::string_view invoer, const Opties& opties) {
  Lezer l;
  l.invoer = invoer;
  l.opties = opties;
  if (invoer.starts_with("\xEF\xBB\xBF")) l.positie = 3;
  return l;
}

Resultaat<Gebeurtenis> volgende(Lezer& l) {
  if (l.fout) return Fout(*l.fout);
  if (l.klaar || l.positie >= l.invoer.size()) {
    l.klaar = true;
    return Gebeurtenis{};
  }
  if (l.invoer[l.positie] != '<') {
    auto e = l.invoer.find('<', l.positie);
    if (e == std::string_view::npos) e = l.invoer.size();
    Gebeurtenis g;
    g.soort = Soort::Tekst;
    g.inhoud = l.invoer.substr(l.positie, e - l.positie);
    l.positie = e;
    return g;
  }
  return lees_markering(l);
}

std::string_view lokale_naam(std::string_view naam) {
  auto p = naam.rfind(':');
  return p == std::string_view::npos ? naam : naam.substr(p + 1);
}

std::optional<std::string> ontsnap(std::string_view ruw) {
  std::string uit;
  uit.reserve(ruw.size());
  std::size_t i = 0;
  while (i < ruw.size()) {
    auto amp = ruw.find('&', i);
    if (amp == std::string_view::npos) {
      uit.append(ruw.substr(i));
      break;
    }
    uit.append(ruw.substr(i, amp - i));
    auto puntkomma = ruw.find(';', amp + 1);
    if (puntkomma == std::string_view::npos) return std::nullopt;
    std::string_view naam = ruw.substr(amp + 1, puntkomma - amp - 1);
    if (naam == "lt") {
      uit.push_back('<');
    } else if (naam == "gt") {
      uit.push_back('>');
    } else if (naam == "amp") {
      uit.push_back('&');
    } else if (naam == "apos") {
      uit.push_back('\'');
    } else if (naam == "quot") {
      uit.push_back('"');
    } else if (naam.starts_with('#')) {
      std::string_view cijfers = naam.substr(1);
      unsigned grondtal = 10;
      if (cijfers.starts_with('x')) {
        grondtal = 16;
        cijfers.remove_prefix(1);
      }
      if (cijfers.empty()) return std::nullopt;
      std::uint32_t waarde = 0;
      for (char c : cijfers) {
        unsigned d;
        if (c >= '0' && c <= '9') {
          d = static_cast<unsigned>(c - '0');
        } else if (grondtal == 16 && c >= 'a' && c <= 'f') {
          d = static_cast<unsigned>(c - 'a' + 10);
        } else if (grondtal == 16 && c >= 'A' && c <= 'F') {
          d = static_cast<unsigned>(c - 'A' + 10);
        } else {
          return std::nullopt;
        }
        waarde = waarde * grondtal + d;
        if (waarde > 0x10FFFF) return std::nullopt;
      }
      if (waarde == 0 || (waarde >= 0xD800 && waarde <= 0xDFFF)) return std::nullopt;
      utf8::voeg_toe(uit, static_cast<char32_t>(waarde));
    } else {
      return std::nullopt;
    }
    i = puntkomma + 1;
  }
  return uit;
}

std::optional<std::string> tekst(const Gebeurtenis& g) {
  if (g.soort == Soort::CData) return std::string(g.inhoud);
  if (g.soort != Soort::Tekst) return std::nullopt;
  return ontsnap(g.inhoud);
}

std::vector<Attribuut> attributen(const Gebeurtenis& tag) {
  std::vector<Attribuut> uit;
  if (tag.soort != Soort::Start && tag.soort != Soort::Leeg) return uit;
  std::string_view s = tag.inhoud;
  std::size_t i = 0;
  auto sla_wit_over = [&] {
    while (i < s.size() && is_wit(s[i])) ++i;
  };
  auto sla_woord_over = [&] {
    while (i < s.size() && !is_wit(s[i])) ++i;
  };
  while (true) {
    sla_wit_over();
    if (i >= s.size()) break;
    std::size_t begin = i;
    while (i < s.size() && !is_wit(s[i]) && s[i] != '=' && s[i] != '"' && s[i] != '\'') ++i;
    if (i == begin) {
      // "=" or a quote where a name belongs: skip this piece.
      ++i;
      sla_woord_over();
      continue;
    }
    std::string_view naam = s.substr(begin, i - begin);
    sla_wit_over();
    if (i >= s.size() || s[i] != '=') continue;  // a name without a value
    ++i;
    sla_wit_over();
    if (i >= s.size()) break;
    char aanhaling = s[i];
    if (aanhaling != '"' && aanhaling != '\'') {
      sla_woord_over();  // an unquoted value
      continue;
    }
    auto einde = s.find(aanhaling, i + 1);
    if (einde == std::string_view::npos) break;
    uit.push_back({naam, s.substr(i + 1, einde - i - 1)});
    i = einde + 1;
  }
  return uit;
}

namespace {

std::optional<std::string> zoek_attribuut(const Gebeurtenis& tag, std::string_view naam, bool volledig) {
  for (const auto& a : attributen(tag)) {
    if ((volledig ? a.naam : lokale_naam(a.naam)) == naam) return ontsnap(a.waarde).value_or(std::string());
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> attribuut(const Gebeurtenis& tag, std::string_view naam) {
  return zoek_attribuut(tag, naam, false);
}

std::optional<std::string> attribuut_volledig(const Gebeurtenis& tag, std::string_view naam) {
  return zoek_attribuut(tag, naam, true);
}

}  // namespace xml

std::string xml_veilig(std::string_view tekst) {
  // Characters that XML 1.0 does not allow anywhere (control characters other
  // than tab, line feed and carriage return, U+FFFE and U+FFFF) become a
  // space: one of them makes readers turn down the whole document. Invalid
  // UTF-8 becomes U+FFFD.
  std::string uit;
  uit.reserve(tekst.size());
  std::size_t i = 0;
  while (i < tekst.size()) {
    const unsigned char b = static_cast<unsigned char>(tekst[i]);
    if (b < 0x80) {
      ++i;
      switch (b) {
        case '&': uit += "&amp;"; break;
        case '<': uit += "&lt;"; break;
        case '>': uit += "&gt;"; break;
        case '"': uit += "&quot;"; break;
        case '\t': case '\n': case '\r': uit.push_back(static_cast<char>(b)); break;
        default: uit.push_back(b < 0x20 ? ' ' : static_cast<char>(b));
      }
      continue;
    }
    const std::size_t begin = i;
    const char32_t c = utf8::volgende(tekst, i);
    if (c == 0xFFFE || c == 0xFFFF) uit.push_back(' ');
    else if (c == utf8::VERVANGTEKEN) utf8::voeg_toe(uit, c);
    else uit.append(tekst.substr(begin, i - begin));
  }
  return uit;
}
