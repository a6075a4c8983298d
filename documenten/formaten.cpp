#include "documenten/formaten.h"

#include <algorithm>
#include <optional>

#include "kern/teksten.h"
#include "kern/unicode.h"
#include "kern/utf8.h"

namespace {

char32_t windows1252(unsigned char c) {
  switch (c) {
    case 128: return 0x20AC;
    case 133: return 0x2026;
    case 145: case 146: return '\'';
    case 147: case 148: return '"';
    case 150: case 151: return '-';
    default: return c;
  }
}

std::string uit_utf16_bytes(std::string_view bytes, bool little_endian) {
  std::u16string eenheden;
  eenheden.reserve(bytes.size() / 2);
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
    eenheden.push_back(static_cast<char16_t>(little_endian ? binair::le16(bytes, i) : binair::be16(bytes, i)));
  std::string uit = utf8::uit_utf16(eenheden);
  // A lone last byte is half a character.
  if (bytes.size() % 2) utf8::voeg_toe(uit, utf8::VERVANGTEKEN);
  return uit;
}

// UTF-16 without a byte-order mark, as some programs save text: most
// characters of such a text are ASCII, so one byte of each pair is zero and
// the other hardly ever. True for little-endian, false for big-endian, none
// for text that does not look like that.
std::optional<bool> utf16_zonder_bom(std::string_view bytes) {
  const std::size_t n = std::min<std::size_t>(bytes.size(), 4096) & ~std::size_t{1};
  if (n < 4) return std::nullopt;
  std::size_t nul_even = 0, nul_oneven = 0;
  for (std::size_t i = 0; i < n; i += 2) {
    nul_even += bytes[i] == '\0';
    nul_oneven += bytes[i + 1] == '\0';
  }
  const std::size_t paren = n / 2;
  if (nul_oneven * 10 >= paren * 4 && nul_even * 20 <= paren) return true;
  if (nul_even * 10 >= paren * 4 && nul_oneven * 20 <= paren) return false;
  return std::nullopt;
}

std::uint32_t volgnummer(std::string_view naam, std::string_view voor) {
  while (utf8::begint_met(naam, voor)) naam.remove_prefix(voor.size());
  while (utf8::eindigt_op(naam, ".xml")) naam.remove_suffix(4);
  return lees_natuurlijk_getal(naam).value_or(0);
}

}  // namespace

std::string decodeer_tekst(std::string_view bytes) {
  if (bytes.starts_with("\xFF\xFE")) return uit_utf16_bytes(bytes.substr(2), true);
  if (bytes.starts_with("\xFE\xFF")) return uit_utf16_bytes(bytes.substr(2), false);
  bytes = binair::zonder_bom(bytes);
  if (auto klein = utf16_zonder_bom(bytes)) return uit_utf16_bytes(bytes, *klein);
  if (utf8::is_geldig(bytes)) return std::string(bytes);
  std::string uit;
  uit.reserve(bytes.size() + bytes.size() / 4);
  for (char c : bytes) utf8::voeg_toe(uit, windows1252(static_cast<unsigned char>(c)));
  return uit;
}

std::string leesfout_tekst(const Leesfout& fout, std::uint64_t grens) {
  if (fout.geen_gewoon_bestand) return kapot_tekst();
  if (fout.te_groot) {
    auto mb = [](std::uint64_t n) { return std::to_string((n + 999'999) / 1'000'000); };
    return tekst_met("LezenTeGroot", {mb(fout.grootte), std::to_string(grens / 1'000'000)});
  }
  return fout.tekst;
}

Resultaat<Leesbestand> open_documentbestand(const fs::path& p, std::uint64_t grens) {
  auto bestand = open_leesbestand(p);
  if (!bestand) return Fout(leesfout_tekst(bestand.error(), grens));
  if (bestand->grootte > grens) return Fout(leesfout_tekst(Leesfout{{}, false, true, bestand->grootte}, grens));
  return std::move(*bestand);
}

Resultaat<std::string> lees_documentbestand(const fs::path& p, std::uint64_t grens) {
  auto bestand = open_documentbestand(p, grens);
  if (!bestand) return Fout(bestand.error());
  return lees_stuk(*bestand, 0, bestand->grootte);
}

std::string neem_als_tekst(std::string bytes) {
  if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) return decodeer_tekst(bytes);
  const std::size_t bom = bytes.size() - binair::zonder_bom(bytes).size();
  if (utf16_zonder_bom(std::string_view(bytes).substr(bom)) ||
      !utf8::is_geldig(std::string_view(bytes).substr(bom)))
    return decodeer_tekst(bytes);
  bytes.erase(0, bom);
  return bytes;
}

Resultaat<std::string> lees_tekstbestand(const fs::path& p) {
  auto bytes = lees_documentbestand(p, GRENS_TEKST);
  if (!bytes) return Fout(bytes.error());
  return neem_als_tekst(std::move(*bytes));
}

std::string lokale_naam(std::string_view naam) {
  std::string tekst = utf8::herstel(naam);
  auto dubbelepunt = tekst.rfind(':');
  return dubbelepunt == std::string::npos ? tekst : tekst.substr(dubbelepunt + 1);
}

std::optional<std::string> xml_attribuut(const xml::Gebeurtenis& tag, std::string_view lokale) {
  return xml::attribuut(tag, lokale);
}

std::optional<std::string> xml_attribuut_volledig(const xml::Gebeurtenis& tag, std::string_view volledig) {
  return xml::attribuut_volledig(tag, volledig);
}

std::optional<std::uint32_t> lees_natuurlijk_getal(std::string_view s) {
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return std::nullopt;
  std::uint64_t waarde = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    waarde = waarde * 10 + static_cast<std::uint64_t>(c - '0');
    if (waarde > 0xFFFFFFFFull) return std::nullopt;
  }
  return static_cast<std::uint32_t>(waarde);
}

std::uint32_t blad_nummer(std::string_view naam) { return volgnummer(naam, "xl/worksheets/sheet"); }
std::uint32_t dia_nummer(std::string_view naam) { return volgnummer(naam, "ppt/slides/slide"); }

std::string kapot_tekst() { return tekst("LezenKapot"); }

std::string schoon_tekst_op(std::string_view tekst) {
  std::string uit;
  std::size_t pos = 0;
  while (pos <= tekst.size()) {
    std::size_t lf = tekst.find('\n', pos);
    std::size_t eind = lf == std::string_view::npos ? tekst.size() : lf;
    std::string_view stuk = tekst.substr(pos, eind - pos);
    std::string regel;
    bool ruimte = false;
    std::size_t i = 0;
    while (i < stuk.size()) {
      std::size_t begin = i;
      char32_t c = utf8::volgende(stuk, i);
      if (unicode::is_witruimte(c)) {
        ruimte = true;
        continue;
      }
      if (ruimte && !regel.empty()) regel += ' ';
      ruimte = false;
      regel.append(stuk.substr(begin, i - begin));
    }
    if (!regel.empty()) {
      if (!uit.empty()) uit += "\r\n";
      uit += regel;
    }
    if (lf == std::string_view::npos) break;
    pos = lf + 1;
  }
  return uit;
}

bool kopstijl(std::string_view naam) {
  return utf8::begint_met(naam, "heading") || utf8::begint_met(naam, "kop") || naam == "title" || naam == "titel";
}

bool is_kopniveau(std::int32_t niveau) { return niveau >= 0 && niveau <= 8; }

std::vector<std::optional<std::int32_t>> geerfde_niveaus(const std::vector<std::optional<std::int32_t>>& eigen,
                                                        const std::vector<std::optional<std::size_t>>& basis) {
  const std::size_t n = eigen.size();
  std::vector<std::optional<std::int32_t>> uit(n);
  enum : std::uint8_t { Open, Onderweg, Klaar };
  std::vector<std::uint8_t> stand(n, Open);
  std::vector<std::size_t> pad;
  for (std::size_t i = 0; i < n; ++i) {
    // Down the chain to a style whose level is known, or to its end.
    std::optional<std::int32_t> niveau;
    std::size_t s = i;
    pad.clear();
    while (true) {
      if (stand[s] == Klaar) {
        niveau = uit[s];
        break;
      }
      if (stand[s] == Onderweg) break;  // a circle
      stand[s] = Onderweg;
      pad.push_back(s);
      if (eigen[s]) {
        niveau = eigen[s];
        break;
      }
      if (s >= basis.size() || !basis[s] || *basis[s] >= n) break;
      s = *basis[s];
    }
    for (std::size_t p : pad) {
      uit[p] = niveau;
      stand[p] = Klaar;
    }
  }
  return uit;
}
