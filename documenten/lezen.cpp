/*
 * Turns a path into a Document by matching its lower-cased extension against pictures, PDF and
 * then three tables of readers, which differ in what they are handed: an opened package, an open
 * file or the whole bytes. For the tables, a failure to open or read the file is returned before
 * the reader runs. Page pictures take another road: one template walks them in order, has them
 * recognised by herken_pagina and gathers the results in one builder. It shares a cancel flag with
 * the recognition through the thread, and puts the former flag back at the end.
 */
#include "documenten/lezen.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <type_traits>

#include "documenten/formaten.h"
#include "documenten/html.h"
#include "documenten/lezers.h"
#include "documenten/pakket.h"
#include "documenten/ocr.h"
#include "documenten/ocr_motor.h"
#include "kern/achtergrondwerk.h"
#include "documenten/pdf_lezer.h"
#include "kern/teksten.h"
#include "kern/unicode.h"
#include "kern/utf8.h"

namespace {

bool een_van(std::string_view x, std::initializer_list<std::string_view> lijst) {
  for (auto y : lijst)
    if (x == y) return true;
  return false;
}

// A line feed at the very end starts no further line: "a" and a line feed give one line, while
// "a", two line feeds and "b" give three, the middle one empty. Text that does not end in a line
// feed still hands over its last line before the loop stops.
Document tekst_document(std::string_view t, std::string_view titel) {
  auto bouwer = nieuw_document(titel);
  // A line feed becomes CR LF: room for one more byte per line or so.
  bouwer.tekst.reserve(t.size() + t.size() / 16);
  std::size_t pos = 0;
  while (pos < t.size()) {
    std::size_t lf = t.find('\n', pos);
    std::size_t eind = lf == std::string_view::npos ? t.size() : lf;
    voeg_regel_toe(bouwer, utf8::knip_eind(t.substr(pos, eind - pos)));
    if (lf == std::string_view::npos) break;
    pos = lf + 1;
  }
  return document_klaar(std::move(bouwer));
}

Resultaat<Document> lees_tekst(std::string bytes, std::string_view titel) {
  return tekst_document(neem_als_tekst(std::move(bytes)), titel);
}

Resultaat<Document> lees_html(std::string bytes, std::string_view titel) {
  auto bouwer = nieuw_document(titel);
  html_naar_tekst(bouwer, neem_als_tekst(std::move(bytes)));
  return document_klaar(std::move(bouwer));
}

// The readers of files read whole, with the largest file of their kind.
struct Bytelezer {
  // The list does not own its array. It stays valid because the table below is initialised in
  // place and lives as long as the program.
  std::initializer_list<std::string_view> extensies;
  // Goes to lees_documentbestand with the path; lees itself is not told the limit.
  std::uint64_t grens;
  Resultaat<Document> (*lees)(std::string bytes, std::string_view titel);
};
const Bytelezer BYTELEZERS[] = {
    {{"htm", "html", "xhtml"}, GRENS_TEKST, lees_html},
    {{"mht", "mhtml"}, GRENS_TEKST, webarchief_uit_bytes},
    {{"txt", "text", "csv", "md"}, GRENS_TEKST, lees_tekst},
};

// The readers that take what they need from the open file, never all of it
// at once.
struct Bestandslezer {
  std::initializer_list<std::string_view> extensies;
  std::uint64_t grens;
  Resultaat<Document> (*lees)(const Leesbestand& bestand, std::string_view titel);
};
const Bestandslezer BESTANDSLEZERS[] = {
    {{"rtf"}, GRENS_RTF, rtf_uit_bestand},
    {{"doc", "dot"}, GRENS_WORD97, word97_uit_bestand},
};

// Has no limit of its own, unlike the two tables above: open_pakket gets the path alone.
struct Pakketlezer {
  std::initializer_list<std::string_view> extensies;
  PakketLezer lees;
};
const Pakketlezer PAKKETLEZERS[] = {
    {{"docx", "docm", "dotx", "dotm"}, docx_uit_pakket},
    {{"odt", "ott", "ods", "ots", "odp", "otp"}, opendocument_uit_pakket},
    {{"xlsx", "xlsm", "xltx"}, xlsx_uit_pakket},
    {{"pptx", "pptm", "ppsx", "potx"}, pptx_uit_pakket},
    {{"epub"}, epub_uit_pakket},
};

// Compared exactly with the lower-cased extension, so an entry with a capital would never match.
constexpr std::string_view BEELDEXTENSIES[] = {"jpg",  "jpeg", "jfif", "png", "bmp", "gif",  "tif",
                                               "tiff", "jxr",  "wdp",  "webp", "heic", "heif"};

}  // namespace

// Built from the tables that open_document searches, so a new row there shows up here by itself.
// PDF has its own branch there and is therefore named by hand.
std::vector<std::string> leesbare_extensies() {
  std::vector<std::string> uit{"pdf"};
  for (const auto& l : PAKKETLEZERS)
    for (auto e : l.extensies) uit.emplace_back(e);
  for (const auto& l : BESTANDSLEZERS)
    for (auto e : l.extensies) uit.emplace_back(e);
  for (const auto& l : BYTELEZERS)
    for (auto e : l.extensies) uit.emplace_back(e);
  for (auto e : BEELDEXTENSIES) uit.emplace_back(e);
  return uit;
}

void negeer_voortgang(void*, std::string) {}

std::string documenttitel(const fs::path& p) {
  auto naam = p.filename();
  if (naam.empty() || naam == "." || naam == "..") return {};
  return pad_tekst(naam);
}

std::string documentextensie(const fs::path& p) {
  std::string naam = documenttitel(p);
  auto punt = naam.rfind('.');
  // ".txt" has its dot in front and counts as a name without extension; "a.tar.GZ" gives "gz", and
  // "naam." gives an empty text.
  if (punt == std::string::npos || punt == 0) return {};
  return unicode::kleine_letters(std::string_view(naam).substr(punt + 1));
}

// No extension stands in two places, so the order of the searches decides nothing now; if one were
// doubled, the first match would win. A file without an extension matches nowhere and ends at the
// unknown kind.
Resultaat<Document> open_document(const fs::path& p, void* context, VoortgangMelder melder) {
  const std::string titel = documenttitel(p);
  const std::string ext = documentextensie(p);
  if (std::find(std::begin(BEELDEXTENSIES), std::end(BEELDEXTENSIES), ext) != std::end(BEELDEXTENSIES)) {
    auto beelden = laad_beeld(p);
    if (!beelden) return Fout(beelden.error());
    return document_uit_beelden(titel, *beelden, context, melder, ScanInhoud::Brief);
  }
  if (ext == "pdf") return lees_pdf(p, titel, context, melder);
  // Every file is opened (and read, for the readers of whole files) here, so
  // every reader meets the same open errors and the limits of its kind
  // before any work is done.
  for (const auto& l : PAKKETLEZERS) {
    if (!een_van(ext, l.extensies)) continue;
    auto archief = open_pakket(p);
    if (!archief) return Fout(archief.error());
    return l.lees(*archief, titel);
  }
  for (const auto& l : BESTANDSLEZERS) {
    if (!een_van(ext, l.extensies)) continue;
    auto bestand = open_documentbestand(p, l.grens);
    if (!bestand) return Fout(bestand.error());
    return l.lees(*bestand, titel);
  }
  for (const auto& l : BYTELEZERS) {
    if (!een_van(ext, l.extensies)) continue;
    auto bytes = lees_documentbestand(p, l.grens);
    if (!bytes) return Fout(bytes.error());
    return l.lees(std::move(*bytes), titel);
  }
  return Fout(tekst("LezenSoortOnbekend"));
}

namespace {

// The context is taken for a Voortgang only when melder is voortgang_doorgeven, as any other
// callback may pass a context of another type. Without that, the loop has no cancel flag to look
// at and leaves the thread's flag alone.
template <typename Pagina>
Document document_uit(std::string_view titel, const std::vector<Pagina>& beelden, void* context,
                      VoortgangMelder melder, ScanInhoud inhoud) {
  auto bouwer = nieuw_document(titel);
  const std::uint64_t n = beelden.size();
  // A job's Cancel reaches the engine, which stops waiting, and ends the
  // pages still to come.
  const std::atomic<bool>* afbreken =
      melder == &voortgang_doorgeven && context ? &static_cast<Voortgang*>(context)->afbreken : nullptr;
  // Kept to be put back after the loop, so that a caller on this thread that had set a flag finds
  // it again.
  const std::atomic<bool>* eerder = ocr_afbreekvlag();
  if (afbreken) zet_ocr_afbreekvlag(afbreken);
  for (std::uint64_t p = 1; p <= n; ++p) {
    // Cancelling is no failure: the pages done so far still come back as a document.
    if (afbreken && afbreken->load()) break;
    if (melder) melder(context, tekst_met("OcrBezig", {std::to_string(p), std::to_string(n)}));
    if (n > 1) voeg_paginakop_toe(bouwer, p, n);
    // Compact pages are unpacked one at a time, so that a long scan never has all its pixels in
    // memory at once; plain pictures are already unpacked and go on without a copy.
    if constexpr (std::is_same_v<Pagina, Paginabeeld>) {
      Beeld beeld = pak_uit(beelden[p - 1]);
      // An empty picture alone does not mean damage: a page kept as Paginavorm::leeg has no pixels
      // either and goes to herken_pagina like the others.
      if (beeld.pixels.empty() && beelden[p - 1].vorm != Paginavorm::leeg) {
        // A kept page whose bytes do not decode (a scanner's JPEG is kept
        // undecoded until here): said on the page, not passed over, and
        // kept as a white sheet of its size.
        bouwer.paginas_zonder_tekst.push_back(p);
        voeg_alinea_toe(bouwer, tekst("LezenBeeldOnleesbaar"));
        voeg_wit_paginabeeld_toe(bouwer, beelden[p - 1].breedte, beelden[p - 1].hoogte, p);
      } else {
        herken_pagina(bouwer, beeld, p, inhoud);
      }
      // The pixels must be let go first, or the call after this could not give their memory back
      // before the next page is unpacked.
      beeld = {};
      geef_werkgeheugen_terug();
    } else {
      herken_pagina(bouwer, beelden[p - 1], p, inhoud);
    }
  }
  if (afbreken) zet_ocr_afbreekvlag(eerder);
  return document_klaar(std::move(bouwer));
}

}  // namespace

Document document_uit_beelden(std::string_view titel, const std::vector<Beeld>& beelden, void* context,
                              VoortgangMelder melder, ScanInhoud inhoud) {
  return document_uit(titel, beelden, context, melder, inhoud);
}

Document document_uit_paginabeelden(std::string_view titel, const std::vector<Paginabeeld>& beelden, void* context,
                                    VoortgangMelder melder, ScanInhoud inhoud) {
  return document_uit(titel, beelden, context, melder, inhoud);
}
