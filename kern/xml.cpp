/*
 * Splits XML text into events, either from text wholly in memory (Lezer) or from text that comes
 * in pieces (Stroomlezer). Both forms of volgende let lees_teken recognise one event at the
 * current position, check it with past_in_nesting, update the stack of open names and only then
 * move on. A Stroomlezer is fed with voer and ended with sluit_invoer; until then volgende gives
 * none when the buffered bytes do not settle an event. Events hold raw views, which attributen,
 * tekst and ontsnap interpret on request. xml_veilig works the other way and escapes text for
 * output.
 */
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

// The position of the ">" that closes a tag begun at van, skipping quoted
// values; npos when there is none.
std::size_t tag_einde(std::string_view s, std::size_t van) {
  // The quote character now open, or 0 outside quotes; only the same character closes it. In <a
  // t="x>y"> read from 1, the ">" at 7 is passed over and 10 is returned.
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
  // Depth of open brackets. In <!DOCTYPE a [<!ENTITY b "c">]> the first ">" lies at depth 1 and is
  // skipped, the last one at depth 0 ends the declaration.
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
      // An unmatched "]" is ignored; a negative depth would keep the closing ">" from ever being
      // accepted.
      if (haken > 0) --haken;
    } else if (c == '>' && haken == 0) {
      return i;
    }
  }
  return std::string_view::npos;
}

// One event read from s at p (p < s.size()). When heel is false, s may go
// on past its end in a later piece: an event that more input could still
// change is Onvolledig, and so is every error that more input could take away.
// Start and end tags are matched against the open elements by the caller.
struct Teken {
  // g and einde mean something only with Goed. Onvolledig tells the caller to leave its position
  // alone and read the same bytes again later.
  enum Stand { Goed, Onvolledig, Fout } stand = Goed;
  Gebeurtenis g;
  std::size_t einde = 0;  // where the next event begins
  const char* fout = nullptr;
};

Teken onvolledig_of(bool heel, const char* fout) {
  Teken t;
  // The same missing delimiter is final when s is the whole input and merely unfinished when more
  // may follow. A caller that can pass heel as true must give a text, since volgende builds a
  // string from it.
  t.stand = heel ? Teken::Fout : Teken::Onvolledig;
  t.fout = fout;
  return t;
}

// For errors inside markup that is already complete, which no later piece can repair, whatever
// heel is.
Teken fout_teken(const char* fout) { return onvolledig_of(true, fout); }

Teken lees_teken(std::string_view s, std::size_t p, bool heel) {
  Teken t;
  Gebeurtenis& g = t.g;
  if (s[p] != '<') {
    // Text has no closing mark of its own: it ends at the next "<", or at the end of the input
    // once that is known. As s[p] is not "<", a text event holds at least one byte.
    auto e = s.find('<', p);
    if (e == std::string_view::npos) {
      if (!heel) return onvolledig_of(false, nullptr);
      e = s.size();
    }
    g.soort = Soort::Tekst;
    g.inhoud = s.substr(p, e - p);
    t.einde = e;
    return t;
  }
  // Nine bytes is the length of both "<![CDATA[" and "<!DOCTYPE". With fewer, a piece ending in
  // "<!DOC" would drop through to the unknown-markup error below, although the next piece could
  // complete it.
  std::string_view rest = s.substr(p);
  // "<", "<!-" and the like are not yet told apart.
  if (!heel && (rest.size() < 2 || (rest[1] == '!' && rest.size() < 9))) return onvolledig_of(false, nullptr);
  if (rest.starts_with("<?")) {
    // The search starts after "<?", so in "<?>" the one question mark cannot serve as both opening
    // and closing.
    auto e = s.find("?>", p + 2);
    if (e == std::string_view::npos) return onvolledig_of(heel, "verwerkingsinstructie niet afgesloten");
    std::string_view binnen = s.substr(p + 2, e - p - 2);
    std::size_t n = 0;
    while (n < binnen.size() && !is_wit(binnen[n])) ++n;
    g.naam = binnen.substr(0, n);
    if (g.naam.empty()) return fout_teken("verwerkingsinstructie zonder naam");
    g.inhoud = knip_wit_begin(binnen.substr(n));
    // Only the exact lower-case target makes a Declaratie, wherever it stands in the input; "<?XML
    // ?>" is an Instructie.
    g.soort = g.naam == "xml" ? Soort::Declaratie : Soort::Instructie;
    t.einde = e + 2;
    return t;
  }
  if (rest.starts_with("<!--")) {
    // Starting past the opening keeps "<!-->" from closing itself with its own dashes.
    auto e = s.find("-->", p + 4);
    if (e == std::string_view::npos) return onvolledig_of(heel, "commentaar niet afgesloten");
    g.soort = Soort::Commentaar;
    g.inhoud = s.substr(p + 4, e - p - 4);
    t.einde = e + 3;
    return t;
  }
  if (rest.starts_with("<![CDATA[")) {
    auto e = s.find("]]>", p + 9);
    if (e == std::string_view::npos) return onvolledig_of(heel, "CDATA-sectie niet afgesloten");
    g.soort = Soort::CData;
    g.inhoud = s.substr(p + 9, e - p - 9);
    t.einde = e + 3;
    return t;
  }
  if (rest.size() >= 9 && utf8::ascii_klein(rest.substr(0, 9)) == "<!doctype") {
    auto e = doctype_einde(s, p + 9);
    if (e == std::string_view::npos) return onvolledig_of(heel, "documenttypedeclaratie niet afgesloten");
    g.soort = Soort::Doctype;
    g.inhoud = knip_wit_begin(s.substr(p + 9, e - p - 9));
    t.einde = e + 1;
    return t;
  }
  // Must come after the comment, CDATA and document type tests, which share this prefix.
  if (rest.starts_with("<!")) return fout_teken("onbekende markering na \"<!\"");
  if (rest.starts_with("</")) {
    auto e = s.find('>', p + 2);
    if (e == std::string_view::npos) return onvolledig_of(heel, "eindtag niet afgesloten");
    // White space is allowed after the name but not before it: "</a >" closes a, while "</ a>" is
    // an error.
    std::string_view naam = knip_wit_eind(s.substr(p + 2, e - p - 2));
    if (naam.empty() || is_wit(naam[0])) return fout_teken("eindtag zonder naam");
    for (char c : naam) {
      if (is_wit(c)) return fout_teken("ongeldige eindtag");
    }
    g.soort = Soort::Eind;
    g.naam = naam;
    t.einde = e + 1;
    return t;
  }
  auto e = tag_einde(s, p + 1);
  if (e == std::string_view::npos) return onvolledig_of(heel, "tag niet afgesloten");
  std::string_view binnen = s.substr(p + 1, e - p - 1);
  // The slash counts only directly before the ">": "<a/>" is Leeg, "<a / >" is a Start whose raw
  // attribute part holds the slash.
  bool leeg = !binnen.empty() && binnen.back() == '/';
  if (leeg) binnen.remove_suffix(1);
  std::size_t n = 0;
  while (n < binnen.size() && !is_wit(binnen[n])) ++n;
  if (n == 0) return fout_teken("tag zonder naam");
  g.naam = binnen.substr(0, n);
  g.inhoud = binnen.substr(n);
  g.soort = leeg ? Soort::Leeg : Soort::Start;
  t.einde = e + 1;
  return t;
}

std::string met_positie(std::string tekst, std::uint64_t positie) {
  return tekst + " (positie " + std::to_string(positie) + ")";
}

// The check of an end tag against the innermost open element, or of a start
// tag against the depth limit; the error text, empty when it is sound.
std::string past_in_nesting(const Gebeurtenis& g, std::size_t open, std::string_view binnenste, std::size_t max) {
  // With max 2, a third nested start tag is refused. An empty-element tag passes at any depth,
  // because it never goes on the stack.
  if (g.soort == Soort::Start && open >= max) return "elementen te diep genest";
  if (g.soort != Soort::Eind) return {};
  if (open == 0) return "eindtag </" + std::string(g.naam) + "> zonder open element";
  if (binnenste != g.naam) return "eindtag </" + std::string(g.naam) + "> past niet bij <" + std::string(binnenste) + ">";
  return {};
}

}  // namespace

Lezer maak_lezer(std::string_view invoer, const Opties& opties) {
  Lezer l;
  l.invoer = invoer;
  l.opties = opties;
  // Positions in error messages therefore count the three bytes of the mark as well.
  if (invoer.starts_with("\xEF\xBB\xBF")) l.positie = 3;
  return l;
}

Resultaat<Gebeurtenis> volgende(Lezer& l) {
  if (l.fout) return Fout(*l.fout);
  if (l.klaar || l.positie >= l.invoer.size()) {
    l.klaar = true;
    return Gebeurtenis{};
  }
  // The input is complete here, so Onvolledig cannot come back and Fout is the only failure to
  // test for.
  Teken t = lees_teken(l.invoer, l.positie, true);
  std::string fout = t.stand == Teken::Fout ? std::string(t.fout)
                     : past_in_nesting(t.g, l.open.size(), l.open.empty() ? "" : l.open.back(), l.opties.max_diepte);
  if (!fout.empty()) {
    // The position is where the offending event begins, not where inside it the error lies.
    // l.positie stays put, and the stored text is what later calls return.
    l.fout = met_positie(std::move(fout), l.positie);
    return Fout(*l.fout);
  }
  // The stack holds views, so the input must outlive the reader. The pop is sound because
  // past_in_nesting has refused an end tag on an empty stack.
  if (t.g.soort == Soort::Start) l.open.push_back(t.g.naam);
  else if (t.g.soort == Soort::Eind) l.open.pop_back();
  l.positie = t.einde;
  return t.g;
}

Stroomlezer maak_stroomlezer(const Opties& opties) {
  Stroomlezer l;
  l.opties = opties;
  return l;
}

void voer(Stroomlezer& l, std::string_view stuk) {
  if (l.invoer_af || l.fout || stuk.empty()) return;
  // Bytes already read are dropped here and not in volgende, since the views of the last event
  // still point at them. weggegooid keeps the count, so that weggegooid + positie remains the
  // offset in the whole input.
  if (l.positie > 0) {
    l.buffer.erase(0, l.positie);
    l.weggegooid += l.positie;
    l.positie = 0;
  }
  l.buffer.append(stuk);
}

void sluit_invoer(Stroomlezer& l) { l.invoer_af = true; }

Resultaat<std::optional<Gebeurtenis>> volgende(Stroomlezer& l) {
  if (l.fout) return Fout(*l.fout);
  constexpr std::string_view BOM = "\xEF\xBB\xBF";
  if (!l.begonnen) {
    // With no bytes, or one or two that match the start of the mark, it is too early to decide.
    // Once the input is closed, such a fragment is read as ordinary text.
    if (!l.invoer_af && l.buffer.size() < BOM.size() && BOM.starts_with(l.buffer)) return std::nullopt;
    l.begonnen = true;
    if (std::string_view(l.buffer).starts_with(BOM)) l.positie = BOM.size();
  }
  const std::size_t ongelezen = l.buffer.size() - l.positie;
  if (l.klaar || (ongelezen == 0 && l.invoer_af)) {
    l.klaar = true;
    return Gebeurtenis{};
  }
  // An event that did not fit is tried again once the unread part has
  // doubled, so that a long one is not scanned anew for every small piece.
  if (!l.invoer_af && (ongelezen == 0 || ongelezen < l.wacht_tot)) return std::nullopt;
  Teken t = lees_teken(l.buffer, l.positie, l.invoer_af);
  if (t.stand == Teken::Onvolledig) {
    // After a failed try on "<a" the threshold is 4, so "<a>" with 3 unread bytes still gives none
    // until a fourth byte or sluit_invoer arrives.
    l.wacht_tot = 2 * ongelezen;
    return std::nullopt;
  }
  l.wacht_tot = 0;
  const std::string_view namen = l.open_namen;
  // The innermost name runs to the end of open_namen: with w:p and w:r open, that is "w:pw:r" with
  // beginnings 0 and 3, and the part from 3 is "w:r".
  const std::string_view binnenste = l.open_begin.empty() ? std::string_view() : namen.substr(l.open_begin.back());
  std::string fout = t.stand == Teken::Fout ? std::string(t.fout)
                     : past_in_nesting(t.g, l.open_begin.size(), binnenste, l.opties.max_diepte);
  if (!fout.empty()) {
    l.fout = met_positie(std::move(fout), l.weggegooid + l.positie);
    return Fout(*l.fout);
  }
  if (t.g.soort == Soort::Start) {
    // The name is copied, because voer erases the bytes that t.g.naam points at while the element
    // is still open.
    l.open_begin.push_back(l.open_namen.size());
    l.open_namen.append(t.g.naam);
  } else if (t.g.soort == Soort::Eind) {
    l.open_namen.resize(l.open_begin.back());
    l.open_begin.pop_back();
  }
  l.positie = t.einde;
  return t.g;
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
    // One bad reference makes the whole result none; the text resolved so far is discarded.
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
      // Only a lower-case x marks hexadecimal; "&#X41;" fails at the X, which is no digit.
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
        // Testing after every digit also prevents overflow: the value before a step is at most
        // 0x10FFFF, and sixteen times that plus 15 fits in 32 bits.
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
  // References mean nothing inside CDATA, so "&lt;" there stays four characters.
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
    // The white space has been passed, so i stands at the next name: from a b="1" only b is
    // reported.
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
  // The tag is parsed anew for each lookup. With w:id="1" r:id="2", the local name id finds "1"
  // and the whole name r:id finds "2".
  for (const auto& a : attributen(tag)) {
    // An attribute that is present but has an unresolvable value gives the empty text, which keeps
    // it distinct from a missing one.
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
    // utf8::volgende moves i past the character, so begin is needed to copy its original bytes
    // unchanged.
    const std::size_t begin = i;
    const char32_t c = utf8::volgende(tekst, i);
    if (c == 0xFFFE || c == 0xFFFF) uit.push_back(' ');
    else if (c == utf8::VERVANGTEKEN) utf8::voeg_toe(uit, c);
    else uit.append(tekst.substr(begin, i - begin));
  }
  return uit;
}
