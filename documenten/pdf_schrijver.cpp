#include "documenten/pdf_schrijver.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <functional>

#include "documenten/lezen.h"
#include "documenten/pdfium.h"
#include "kern/heel_schrijven.h"
#include "kern/teksten.h"
#include "kern/unicode.h"
#include "kern/utf8.h"
#include "pdfmotor/deelletter.h"

namespace {

// A number with a fixed count of decimals and a point; never "-0.00".
std::string getal(float waarde, int decimalen) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimalen, static_cast<double>(waarde));
  std::string s(buf);
  if (!s.empty() && s.front() == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
  return s;
}

bool telt_als_letter(char32_t c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0xAA && unicode::is_alfabetisch(c));
}

std::string eerste_tekens(std::string_view s, std::size_t aantal) {
  std::size_t pos = 0;
  for (std::size_t n = 0; n < aantal && pos < s.size(); ++n) utf8::volgende(s, pos);
  return std::string(s.substr(0, pos));
}

std::string titel_van(const fs::path& pad, const std::vector<std::vector<OcrRegel>>& ocr_regels) {
  if (!ocr_regels.empty()) {
    for (const OcrRegel& r : ocr_regels[0]) {
      std::string_view t = utf8::knip(r.tekst);
      std::size_t letters = 0, pos = 0;
      while (pos < t.size())
        if (telt_als_letter(utf8::volgende(t, pos))) ++letters;
      if (letters > 2) return eerste_tekens(t, 80);
    }
  }
  std::string naam = pad_tekst(pad.filename());
  if (naam.empty()) return {};
  auto punt = naam.rfind('.');
  if (naam == ".." || punt == std::string::npos || punt == 0) return naam;
  return naam.substr(0, punt);
}

std::string utf16_hex(std::string_view tekst) {
  static const char* cijfers = "0123456789ABCDEF";
  std::string uit = "FEFF";
  for (char16_t e : utf8::naar_utf16(tekst))
    for (int schuif = 12; schuif >= 0; schuif -= 4) uit += cijfers[(e >> schuif) & 0xF];
  return uit;
}

std::string stroom(std::string_view woordenboek_begin, std::string_view inhoud) {
  std::string s(woordenboek_begin);
  s += std::to_string(inhoud.size());
  s += " >>\nstream\n";
  s += inhoud;
  s += "\nendstream";
  return s;
}

std::atomic<unsigned long> volgnummer{0};

}  // namespace

std::string naar_winansi(std::string_view tekst) {
  std::string uit;
  std::size_t pos = 0;
  while (pos < tekst.size()) {
    char32_t c = utf8::volgende(tekst, pos);
    switch (c) {
      case 0x2013: uit += '\x96'; continue;
      case 0x2014: uit += '\x97'; continue;
      case 0x2018: uit += '\x91'; continue;
      case 0x2019: uit += '\x92'; continue;
      case 0x201C: uit += '\x93'; continue;
      case 0x201D: uit += '\x94'; continue;
      case U'(': case U')': case U'\\':
        uit += '\\';
        uit += static_cast<char>(c);
        continue;
      case 0x20AC: uit += '\x80'; continue;
      default: break;
    }
    // Control characters, C1 included (in this encoding 0x80 to 0x9F are
    // printable signs such as the euro), become spaces.
    if (c < 0x20 || (c >= 0x80 && c < 0xA0))
      uit += ' ';
    else if (c < 0x100)
      uit += static_cast<char>(static_cast<unsigned char>(c));
    else
      uit += '?';
  }
  return uit;
}

bool past_in_winansi(std::string_view tekst) {
  std::size_t pos = 0;
  while (pos < tekst.size()) {
    char32_t c = utf8::volgende(tekst, pos);
    if (c < 0x100) continue;
    switch (c) {
      case 0x2013: case 0x2014: case 0x2018: case 0x2019: case 0x201C: case 0x201D: case 0x20AC: continue;
      default: return false;
    }
  }
  return true;
}

namespace {

std::vector<pdfmotor::Letterbron> letterbronnen() {
  return pdfmotor::tekst_letterbronnen(pad_tekst(onderdelen_map() / "lettertypen"));
}

std::string een_teken(char32_t c) {
  std::string uit;
  utf8::voeg_toe(uit, c);
  return uit;
}

std::u32string als_utf32(std::string_view tekst) {
  std::u32string uit;
  std::size_t pos = 0;
  while (pos < tekst.size()) uit += utf8::volgende(tekst, pos);
  return uit;
}

}  // namespace

char32_t teken_zonder_letter(std::string_view tekst) {
  if (past_in_winansi(tekst)) return 0;
  auto bronnen = letterbronnen();
  std::u32string t = als_utf32(tekst);
  if (bronnen.empty()) {
    // Without the fonts nothing beyond WinAnsi can be drawn.
    for (char32_t c : t)
      if (c >= 0x100 && !past_in_winansi(een_teken(c))) return c;
    return 0;
  }
  return pdfmotor::eerste_zonder_glyph(bronnen, t);
}

std::string niet_te_schrijven(char32_t teken, std::string_view tekst) {
  return tekst_met("TekenNietTeSchrijven", {een_teken(teken), std::string(tekst)});
}

namespace {

// A page's picture for the writer: its size and its JPEG bytes.
struct PdfBeeld {
  std::uint32_t breedte = 0;
  std::uint32_t hoogte = 0;
  std::string jpeg;
};

// The image as a JPEG, through a temporary file as a picture is saved.
Resultaat<PdfBeeld> als_jpeg(const Beeld& beeld, std::size_t i, unsigned long oproep) {
  const fs::path map = tijdelijke_map() / "Quorvel";
  maak_mappen(map);
  // The process number and a call number keep writers at the same time apart.
  const fs::path tijdelijk =
      map / ("pdf-" + std::to_string(pdf_procesnummer()) + "-" + std::to_string(i) + "-" + std::to_string(oproep) +
             ".jpg");
  if (auto b = bewaar_beelden(tijdelijk, {beeld}); !b) {
    verwijder_bestand(tijdelijk);  // a half-written picture is not left behind
    return Fout(b.error());
  }
  auto jpeg = lees_bestand(tijdelijk);
  verwijder_bestand(tijdelijk);
  if (!jpeg) return Fout(jpeg.error());
  return PdfBeeld{beeld.breedte, beeld.hoogte, std::move(*jpeg)};
}

// The file of n pages; beeld_van gives page i's picture when its turn comes,
// so only one page's image need be unpacked at a time. pad gives the title
// when the first page has no line of text.
Resultaat<std::string> pdf_bytes(const fs::path& pad, std::size_t n,
                            const std::function<Resultaat<PdfBeeld>(std::size_t, unsigned long)>& beeld_van,
                            const std::vector<std::vector<OcrRegel>>& ocr_regels,
                            const std::vector<std::vector<ZichtbareTekst>>& teksten) {
  const unsigned long oproep = volgnummer.fetch_add(1);
  // Lines that WinAnsi cannot hold get shipped fonts embedded as subsets,
  // one per font for the whole file (a line that no one font can write
  // whole takes each run of its letters from the first font that has
  // them); visible text the fonts cannot draw stops the file before
  // anything is written.
  std::vector<pdfmotor::Letterbron> bronnen;
  std::vector<std::u32string> tekens_per_bron;
  // Per text, in writing order: its runs, each with its font; none for Helvetica.
  std::vector<std::vector<pdfmotor::Letterloop>> lopen_per_regel;
  auto kies = [&](std::string_view t) {
    if (past_in_winansi(t)) {
      lopen_per_regel.emplace_back();
      return;
    }
    if (bronnen.empty()) {
      bronnen = letterbronnen();
      tekens_per_bron.resize(bronnen.size());
    }
    lopen_per_regel.push_back(pdfmotor::letterlopen(bronnen, als_utf32(t)));
    for (const pdfmotor::Letterloop& loop : lopen_per_regel.back())
      tekens_per_bron[static_cast<std::size_t>(loop.bron)] += loop.tekst;
  };
  for (std::size_t i = 0; i < n; ++i) {
    if (i < ocr_regels.size())
      for (const OcrRegel& r : ocr_regels[i])
        if (std::string_view t = utf8::knip(r.tekst); !t.empty()) kies(t);
    if (i < teksten.size())
      for (const ZichtbareTekst& t : teksten[i]) {
        if (char32_t c = teken_zonder_letter(t.tekst)) return Fout(niet_te_schrijven(c, t.tekst));
        kies(t.tekst);
      }
  }
  std::vector<std::optional<pdfmotor::IngebedLetter>> letters(bronnen.size());
  std::string letter_hulpbronnen;
  const std::size_t eerste_letterobject = 3 * n + 5;
  std::size_t letterobjecten = 0;
  for (std::size_t b = 0; b < bronnen.size(); ++b) {
    if (tekens_per_bron[b].empty()) continue;
    letters[b] = pdfmotor::bed_letter_in(bronnen[b], tekens_per_bron[b]);
    if (!letters[b]) return Fout(tekst("OpslaanMislukt"));
    letter_hulpbronnen += " /F" + std::to_string(b + 2) + " " + std::to_string(eerste_letterobject + letterobjecten) +
                          " 0 R";
    letterobjecten += 5;
  }
  std::size_t volgende_regel = 0;
  // The text object's operators after its "BT" and rendering mode, given its
  // size and placing ("{size} Tf" and what follows it up to the first
  // string): Helvetica in WinAnsi, or each run in an embedded font's codes,
  // the next run going on where the one before it ended.
  auto tekstobject = [&](std::string_view t, const std::string& grootte, const std::string& plaats) {
    const std::vector<pdfmotor::Letterloop>* lopen =
        volgende_regel < lopen_per_regel.size() ? &lopen_per_regel[volgende_regel] : nullptr;
    ++volgende_regel;
    if (!lopen || lopen->empty()) return "/F1 " + grootte + " Tf" + plaats + " (" + naar_winansi(t) + ") Tj";
    std::string uit;
    for (const pdfmotor::Letterloop& loop : *lopen) {
      const pdfmotor::IngebedLetter& letter = *letters[static_cast<std::size_t>(loop.bron)];
      uit += (uit.empty() ? "/F" : " /F") + std::to_string(loop.bron + 2) + " " + grootte + " Tf" +
             (uit.empty() ? plaats : "") + " " + pdfmotor::cid_hex(letter, pdfmotor::op_de_pagina(letter, loop.tekst)) +
             " Tj";
    }
    return uit;
  };
  std::vector<std::string> objecten(3 * n + 4 + letterobjecten);  // index = number - 1
  std::string kinderen;
  for (std::size_t i = 0; i < n; ++i) {
    auto gegeven = beeld_van(i, oproep);
    if (!gegeven) return Fout(gegeven.error());
    const PdfBeeld& beeld = *gegeven;

    const float s = 595.0f / static_cast<float>(beeld.breedte);
    const float breedte = 595.0f;
    const float hoogte = static_cast<float>(beeld.hoogte) * s;
    const std::string b = getal(breedte, 2), h = getal(hoogte, 2);
    const std::size_t nr = 3 * i + 4;
    objecten[nr - 1] = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + b + " " + h + "] /Resources << /XObject << /Im" +
                       std::to_string(i) + " " + std::to_string(nr + 1) + " 0 R >> /Font << /F1 3 0 R" + letter_hulpbronnen + " >> >> /Contents " +
                       std::to_string(nr + 2) + " 0 R >>";
    objecten[nr] = stroom("<< /Type /XObject /Subtype /Image /Width " + std::to_string(beeld.breedte) + " /Height " +
                              std::to_string(beeld.hoogte) +
                              " /ColorSpace " + (jpeg_componenten(beeld.jpeg) == 1 ? "/DeviceGray" : "/DeviceRGB") +
                              " /BitsPerComponent 8 /Filter /DCTDecode /Length ",
                          beeld.jpeg);

    std::string inhoud = "q " + b + " 0 0 " + h + " 0 0 cm /Im" + std::to_string(i) + " Do Q\n";
    if (i < ocr_regels.size()) {
      for (const OcrRegel& r : ocr_regels[i]) {
        std::string_view t = utf8::knip(r.tekst);
        if (t.empty()) continue;
        const float f = std::max(r.hoogte * s * 0.85f, 4.0f);
        const float x = r.x * s;
        const float y = hoogte - (r.y + 0.8f * r.hoogte) * s;
        const float k = static_cast<float>(utf8::aantal_tekens(t));
        float z = (r.breedte * 100.0f * s) / std::max(f * 0.5f * k, 1.0f);
        z = std::isnan(z) ? 100.0f : std::clamp(z, 10.0f, 500.0f);
        inhoud += "BT 3 Tr " +
                  tekstobject(t, getal(f, 2), " " + getal(z, 1) + " Tz 1 0 0 1 " + getal(x, 2) + " " + getal(y, 2) + " Tm") +
                  " ET\n";
      }
    }
    if (i < teksten.size()) {
      for (const ZichtbareTekst& t : teksten[i]) {
        inhoud += "BT 0 Tr 0 g " +
                  tekstobject(t.tekst, getal(t.grootte * s, 2),
                              " 1 0 0 1 " + getal(t.x * s, 2) + " " + getal(hoogte - t.y * s, 2) + " Tm") +
                  " ET\n";
      }
    }
    objecten[nr + 1] = stroom("<< /Length ", inhoud);
    if (!kinderen.empty()) kinderen += ' ';
    kinderen += std::to_string(nr) + " 0 R";
  }
  objecten[0] = std::string("<< /Type /Catalog /Pages 2 0 R /Lang (") + (taal_engels() ? "en-GB" : "nl-NL") +
                ") /ViewerPreferences << /DisplayDocTitle true >> >>";
  objecten[1] = "<< /Type /Pages /Kids [" + kinderen + "] /Count " + std::to_string(n) + " >>";
  objecten[2] = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>";
  const std::size_t info = 3 * n + 4;
  objecten[info - 1] = "<< /Title <" + utf16_hex(titel_van(pad, ocr_regels)) + "> /Creator (Quorvel) /Producer (Quorvel) >>";
  std::size_t nummer = eerste_letterobject;
  for (const auto& letter : letters) {
    if (!letter) continue;
    for (std::string& o : pdfmotor::type0_objecten(*letter, static_cast<std::uint32_t>(nummer)))
      objecten[nummer++ - 1] = std::move(o);
  }

  // The file is reserved whole and each object let go once it is in: the
  // pages' pictures are held once, not twice, while the file is put together.
  std::size_t lengte = 64 * objecten.size() + 256;
  for (const std::string& o : objecten) lengte += o.size();
  std::string uit;
  uit.reserve(lengte);
  uit = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
  std::vector<std::size_t> posities;
  posities.reserve(objecten.size());
  for (std::size_t i = 0; i < objecten.size(); ++i) {
    posities.push_back(uit.size());
    uit += std::to_string(i + 1) + " 0 obj\n";
    uit += objecten[i];
    uit += "\nendobj\n";
    std::string().swap(objecten[i]);
  }
  const std::size_t xref = uit.size();
  const std::size_t aantal = objecten.size() + 1;
  uit += "xref\n0 " + std::to_string(aantal) + "\n0000000000 65535 f \n";
  for (std::size_t p : posities) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%010zu 00000 n \n", p);
    uit += buf;
  }
  uit += "trailer\n<< /Size " + std::to_string(aantal) + " /Root 1 0 R /Info " + std::to_string(info) +
         " 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  return uit;
}

// Written whole beside the target and renamed over it: a failed write leaves
// an earlier file of that name as it was.
Resultaat<void> schrijf_pdf(const fs::path& pad, std::size_t n,
                            const std::function<Resultaat<PdfBeeld>(std::size_t, unsigned long)>& beeld_van,
                            const std::vector<std::vector<OcrRegel>>& ocr_regels,
                            const std::vector<std::vector<ZichtbareTekst>>& teksten) {
  auto bytes = pdf_bytes(pad, n, beeld_van, ocr_regels, teksten);
  if (!bytes) return Fout(bytes.error());
  return schrijf_heel(pad, *bytes);
}

Resultaat<PdfBeeld> beeld_van_pagina(const Paginabeeld& p, std::size_t i, unsigned long oproep) {
  // A page kept as a JPEG goes in as it is: the same bytes as the image's
  // own encoding (or the scanner's), without a second loss; a grey one is
  // drawn in grey.
  if (p.vorm == Paginavorm::jpeg) return PdfBeeld{p.breedte, p.hoogte, p.bytes};
  return als_jpeg(pak_uit(p), i, oproep);
}

}  // namespace

Resultaat<void> maak_pdf(const fs::path& pad, const std::vector<Beeld>& beelden,
                         const std::vector<std::vector<OcrRegel>>& ocr_regels,
                         const std::vector<std::vector<ZichtbareTekst>>& teksten) {
  return schrijf_pdf(
      pad, beelden.size(), [&](std::size_t i, unsigned long oproep) { return als_jpeg(beelden[i], i, oproep); },
      ocr_regels, teksten);
}

Resultaat<void> maak_pdf(const fs::path& pad, const std::vector<Paginabeeld>& beelden,
                         const std::vector<std::vector<OcrRegel>>& ocr_regels,
                         const std::vector<std::vector<ZichtbareTekst>>& teksten) {
  auto beeld_van = [&](std::size_t i, unsigned long oproep) { return beeld_van_pagina(beelden[i], i, oproep); };
  return schrijf_pdf(pad, beelden.size(), beeld_van, ocr_regels, teksten);
}

Resultaat<std::string> pdf_van_beelden(const fs::path& pad, const std::vector<Paginabeeld>& beelden,
                                       const std::vector<std::vector<OcrRegel>>& ocr_regels,
                                       const std::vector<std::vector<ZichtbareTekst>>& teksten) {
  auto beeld_van = [&](std::size_t i, unsigned long oproep) { return beeld_van_pagina(beelden[i], i, oproep); };
  return pdf_bytes(pad, beelden.size(), beeld_van, ocr_regels, teksten);
}

std::string proef_pdf_regels(const Document& d, const fs::path& rapport) {
  if (d.beelden.empty()) return {};
  std::string v;
  const fs::path pdf_pad = pad(pad_tekst(rapport) + ".pdf");
  const fs::path png_pad = pad(pad_tekst(rapport) + ".png");
  if (auto gemaakt = maak_pdf(pdf_pad, d.beelden, d.ocr_regels, {}); !gemaakt) {
    v += "FOUT: PDF maken: " + gemaakt.error() + "\r\n";
  } else if (auto terug = open_document(pdf_pad, nullptr, negeer_voortgang); !terug) {
    v += "FOUT: PDF teruglezen: " + terug.error() + "\r\n";
  } else {
    std::vector<std::string_view> woorden;
    std::string_view t = terug->tekst;
    std::size_t pos = 0, begin = 0;
    bool in_woord = false;
    while (pos < t.size()) {
      std::size_t hier = pos;
      if (unicode::is_witruimte(utf8::volgende(t, pos))) {
        if (in_woord) woorden.push_back(t.substr(begin, hier - begin));
        in_woord = false;
      } else if (!in_woord) {
        in_woord = true;
        begin = hier;
      }
    }
    if (in_woord) woorden.push_back(t.substr(begin));
    v += "PDF met tekst: " + std::to_string(woorden.size()) + " woorden, " +
         std::to_string(terug->paginas_zonder_tekst.size()) + " pagina's zonder tekst\r\n";
    std::string eerste;
    for (std::size_t i = 0; i < woorden.size() && i < 25; ++i) {
      if (i) eerste += ' ';
      eerste += woorden[i];
    }
    v += "PDF-tekst: " + eerste + "\r\n";
  }
  if (auto png = bewaar_paginabeelden(png_pad, d.beelden); !png)
    v += "FOUT: afbeelding opslaan: " + png.error() + "\r\n";
  else
    v += "Afbeelding opgeslagen: " + pad_tekst(png_pad) + "\r\n";
  return v;
}
