/*
 * Checks how accessible a PDF is and writes the findings into a Verslag. The document is opened
 * twice: once with a form handle for the form fields, once for everything else, which
 * lees_document gathers in Documentfeiten. bevindingen then judges those facts without calling the
 * library, so it can run after the document is closed. controleer_pdf reads a file and holds the
 * library lock during both passes; controleer_pdf_bytes works on bytes in memory and takes no lock
 * itself. Failing to open in the first pass only costs the fields, in the second it is the error
 * returned.
 */
#include "controle/controle_pdf.h"

#include <algorithm>
#include <array>
#include <limits>
#include <mutex>

#include "controle/pdf_structuur.h"
#include "documenten/pdfium.h"
#include "kern/teksten.h"
#include "kern/unicode.h"
#include "kern/utf8.h"

namespace {

// The library takes a document's length as a signed 32-bit count.
constexpr auto MAX_PDF = static_cast<std::uint64_t>(std::numeric_limits<int>::max());

// A text the library hands out in UTF-16: length first, then the text up to
// its terminating NUL, trimmed.
template <class F>
std::string pdf_tekst(F&& haal) {
  // Called without a buffer, the library gives the length in bytes, terminating NUL included; an
  // empty text is therefore 2 bytes long and stops here.
  const unsigned long lengte = haal(nullptr, 0ul);
  if (lengte < 3) return {};
  // Bytes become 16-bit units, rounded up: 10 bytes give 5 units, an odd 9 also 5.
  std::u16string buffer((lengte + 1) / 2, u'\0');
  haal(buffer.data(), static_cast<unsigned long>(buffer.size() * 2));
  // Without a NUL, find gives npos and the minimum keeps the whole buffer.
  buffer.resize(std::min(buffer.size(), buffer.find(u'\0')));
  return std::string(utf8::knip(utf8::uit_utf16(buffer)));
}

// Gives one entry per field name, in page order. A field with several widgets, such as a group of
// radio buttons, keeps the page and the alternate name of its first one.
std::vector<ControleVeld> lees_velden(const PdfiumTabel& t, FPDF_DOCUMENT doc, FPDF_FORMHANDLE vorm) {
  std::vector<ControleVeld> velden;
  const int paginas = t.FPDF_GetPageCount(doc);
  for (int i = 0; i < paginas; ++i) {
    FPDF_PAGE pagina = t.FPDF_LoadPage(doc, i);
    if (!pagina) continue;
    // The form handle has to hear of a page after it is loaded and again before it is closed, so
    // these two calls stay inside the load and close of the page.
    t.FORM_OnAfterLoadPage(pagina, vorm);
    const int annotaties = t.FPDFPage_GetAnnotCount(pagina);
    for (int a = 0; a < annotaties; ++a) {
      FPDF_ANNOTATION annotatie = t.FPDFPage_GetAnnot(pagina, a);
      if (!annotatie) continue;
      // The field type is -1 on failure and 0 when unknown; only known kinds pass.
      if (t.FPDFAnnot_GetSubtype(annotatie) == FPDF_ANNOT_WIDGET && t.FPDFAnnot_GetFormFieldType(vorm, annotatie) > 0) {
        std::string naam = pdf_tekst([&](void* b, unsigned long n) {
          return t.FPDFAnnot_GetFormFieldName(vorm, annotatie, static_cast<FPDF_WCHAR*>(b), n);
        });
        std::string alternatief = pdf_tekst([&](void* b, unsigned long n) {
          return t.FPDFAnnot_GetFormFieldAlternateName(vorm, annotatie, static_cast<FPDF_WCHAR*>(b), n);
        });
        if (std::none_of(velden.begin(), velden.end(), [&](const ControleVeld& v) { return v.naam == naam; }))
          velden.push_back(ControleVeld{std::move(naam), i + 1, std::move(alternatief)});
      }
      t.FPDFPage_CloseAnnot(annotatie);
    }
    t.FORM_OnBeforeClosePage(pagina, vorm);
    t.FPDF_ClosePage(pagina);
  }
  return velden;
}

// What the second pass learns of the document. Page numbers count from 1, and zonder_tekst and
// met_beeld hold a page at most once, in rising order, so their sizes are numbers of pages.
struct Documentfeiten {
  std::uint64_t paginas = 0;
  bool getagd = false;
  std::string titel, taal;
  bool bladwijzer = false;
  unsigned long rechten = 0;
  std::vector<std::uint64_t> zonder_tekst, met_beeld;
  std::uint64_t tekens = 0, vreemd = 0;
  Structuurtelling structuur;
};

// Control characters, spaces and the noncharacter U+FFFE do not count, so a page with nothing else
// is still listed as having no text.
bool geteld(unsigned int c) { return c > 0x20 && c != 0xFFFE; }
// Private use code points and the replacement character: text is present, but it does not say
// which letter is meant.
bool vreemd(unsigned int c) { return (c >= 0xE000 && c <= 0xF8FF) || c == 0xFFFD; }

void lees_pagina(const PdfiumTabel& t, FPDF_PAGE pagina, std::uint64_t nummer, Documentfeiten& f) {
  std::uint64_t tekens = 0;
  // When the text cannot be loaded, tekens stays 0 and the page is listed in zonder_tekst.
  if (FPDF_TEXTPAGE tekst = t.FPDFText_LoadPage(pagina)) {
    const int aantal = std::max(t.FPDFText_CountChars(tekst), 0);
    for (int i = 0; i < aantal; ++i) {
      const unsigned int c = t.FPDFText_GetUnicode(tekst, i);
      if (!geteld(c)) continue;
      ++tekens;
      if (vreemd(c)) ++f.vreemd;
    }
    t.FPDFText_ClosePage(tekst);
  }
  const int objecten = t.FPDFPage_CountObjects(pagina);
  for (int i = 0; i < objecten; ++i) {
    // One image is enough to list the page; the break keeps it from being listed twice.
    if (t.FPDFPageObj_GetType(t.FPDFPage_GetObject(pagina, i)) == FPDF_PAGEOBJ_IMAGE) {
      f.met_beeld.push_back(nummer);
      break;
    }
  }
  if (tekens == 0) f.zonder_tekst.push_back(nummer);
  // Relies on lees_document having set getagd before the first page is read.
  if (f.getagd) {
    if (FPDF_STRUCTTREE boom = t.FPDF_StructTree_GetForPage(pagina)) {
      // The budget starts afresh for each page and ends the walk over the top-level elements once
      // it reaches zero.
      std::uint64_t budget = MAX_ELEMENTBEZOEKEN;
      const int kinderen = t.FPDF_StructTree_CountChildren(boom);
      for (int i = 0; i < kinderen && budget > 0; ++i)
        loop_structuur(t, t.FPDF_StructTree_GetChildAtIndex(boom, i), nummer, f.structuur, 0, budget);
      t.FPDF_StructTree_Close(boom);
    }
  }
  f.tekens += tekens;
}

// The document pass over an open document.
Documentfeiten lees_document(const PdfiumTabel& t, FPDF_DOCUMENT doc) {
  Documentfeiten f;
  f.paginas = static_cast<std::uint64_t>(std::max(t.FPDF_GetPageCount(doc), 0));
  f.getagd = t.FPDFCatalog_IsTagged(doc) != 0;
  f.titel = pdf_tekst([&](void* b, unsigned long n) { return t.FPDF_GetMetaText(doc, "Title", b, n); });
  f.taal = pdf_tekst(
      [&](void* b, unsigned long n) { return t.FPDFCatalog_GetLanguage(doc, static_cast<FPDF_WCHAR*>(b), n); });
  f.bladwijzer = t.FPDFBookmark_GetFirstChild(doc, nullptr) != nullptr;
  f.rechten = t.FPDF_GetDocPermissions(doc);
  for (std::uint64_t i = 0; i < f.paginas; ++i) {
    // A page that does not load adds no facts but still counts in paginas, which comes from the
    // page count.
    FPDF_PAGE pagina = t.FPDF_LoadPage(doc, static_cast<int>(i));
    if (!pagina) continue;
    lees_pagina(t, pagina, i + 1, f);
    t.FPDF_ClosePage(pagina);
  }
  return f;
}

// Collects the pages of headings more than one level below the heading before them. Level 0 is
// passed over without becoming the previous level, the first heading may have any level, and going
// back up is allowed: levels 1, 3, 0, 4 mark only the 3.
bool koppen_slaan_over(const std::vector<PdfKop>& koppen, std::vector<std::uint64_t>& plaatsen) {
  std::optional<std::uint8_t> vorige;
  for (const auto& k : koppen) {
    if (k.niveau == 0) continue;
    if (vorige && *vorige + 1 < k.niveau) plaatsen.push_back(k.pagina);
    vorige = k.niveau;
  }
  return !plaatsen.empty();
}

std::string getal(std::uint64_t n) { return std::to_string(n); }

void bevindingen(Verslag& v, Documentfeiten& f, const std::vector<ControleVeld>& velden) {
  using enum Niveau;
  // A document of no pages would have 0 == 0 and pass for a full scan, hence the test for at least
  // one page.
  if (f.paginas >= 1 && f.zonder_tekst.size() == f.paginas) voeg_bevinding_toe(v, Probleem, "CPdfAllesScan", {});
  else if (!f.zonder_tekst.empty())
    voeg_bevinding_toe(v, Probleem, "CPdfScanPaginas", {getal(f.zonder_tekst.size())}, paginalijst(f.zonder_tekst));
  else
    voeg_bevinding_toe(v, Goed, "CPdfTekstGoed", {});
  // Strange characters are reported above 2 percent. Multiplying avoids the rounding of a
  // division: of 1000 characters, 20 give 1000 > 1000 and pass, while 21 give 1050 and are
  // reported, as 2 percent.
  if (f.tekens > 0 && f.vreemd * 50 > f.tekens)
    voeg_bevinding_toe(v, Probleem, "CPdfVreemdeTekens", {getal(f.vreemd * 100 / f.tekens)});
  else if (f.tekens > 0)
    voeg_bevinding_toe(v, Goed, "CPdfTekensGoed", {});
  if (!f.getagd) voeg_bevinding_toe(v, Probleem, "CPdfNietGetagd", {});
  else voeg_bevinding_toe(v, Goed, "CPdfGetagd", {});
  if (f.titel.empty()) voeg_bevinding_toe(v, Probleem, "CPdfGeenTitel", {});
  else if (is_neptitel(f.titel, v.naam)) voeg_bevinding_toe(v, Probleem, "CPdfNepTitel", {f.titel});
  else voeg_bevinding_toe(v, Goed, "CPdfTitel", {f.titel});
  if (f.taal.empty()) voeg_bevinding_toe(v, Probleem, "CPdfGeenTaal", {});
  else voeg_bevinding_toe(v, Goed, "CPdfTaal", {f.taal});
  // Without tags there are no figure elements to look at, so the pages with images are listed
  // instead; for a tagged document the figures are judged below.
  if (!f.getagd && !f.met_beeld.empty())
    voeg_bevinding_toe(v, Probleem, "CPdfPlaatjesOngetagd", {}, paginalijst(f.met_beeld));
  if (f.getagd) {
    const Structuurtelling& s = f.structuur;
    // A single page of at most 1500 counted characters may do without headings and then gets no
    // finding about them, good or bad.
    if (s.koppen.empty() && (f.paginas > 1 || f.tekens > 1500)) {
      voeg_bevinding_toe(v, Probleem, "CPdfGeenKoppen", {});
    } else if (!s.koppen.empty()) {
      voeg_bevinding_toe(v, Goed, "CPdfKoppen", {getal(s.koppen.size())});
      std::vector<std::uint64_t> overgeslagen;
      if (koppen_slaan_over(s.koppen, overgeslagen))
        voeg_bevinding_toe(v, LetOp, "CPdfKopNiveaus", {}, paginalijst(std::move(overgeslagen)));
    }
    if (!s.figuren_zonder_tekst.empty())
      voeg_bevinding_toe(v, Probleem, "CPdfPlaatjesZonder", {getal(s.figuren_zonder_tekst.size()), getal(s.figuren)},
                         paginalijst(s.figuren_zonder_tekst));
    else if (s.figuren > 0)
      voeg_bevinding_toe(v, Goed, "CPdfPlaatjesGoed", {getal(s.figuren)});
    if (!s.tabellen_zonder_kop.empty())
      voeg_bevinding_toe(v, Probleem, "CPdfTabelZonderKop", {getal(s.tabellen_zonder_kop.size())},
                         paginalijst(s.tabellen_zonder_kop));
    else if (s.tabellen > 0)
      voeg_bevinding_toe(v, Goed, "CPdfTabellenGoed", {getal(s.tabellen)});
  }
  // Below six pages, missing bookmarks give no finding.
  if (f.bladwijzer) voeg_bevinding_toe(v, Goed, "CPdfBladwijzers", {});
  else if (f.paginas >= 6) voeg_bevinding_toe(v, LetOp, "CPdfGeenBladwijzers", {getal(f.paginas)});
  if (!velden.empty()) {
    auto zonder = veldplaatsen(velden);
    const std::string n = getal(zonder.size());  // before the list moves into the finding
    if (!zonder.empty())
      voeg_bevinding_toe(v, Probleem, "CPdfVeldenZonder", {n, getal(velden.size())}, std::move(zonder));
    else
      voeg_bevinding_toe(v, Goed, "CPdfVeldenGoed", {getal(velden.size())});
  }
  // In the PDF permissions 0x10 allows copying text and 0x200 allows extracting it for
  // accessibility. Either one is enough for reading aloud, so the finding needs both to be off.
  if ((f.rechten & 0x10) == 0 && (f.rechten & 0x200) == 0) voeg_bevinding_toe(v, Probleem, "CPdfBeveiligd", {});
}

}  // namespace

// Cuts at the last dot only: "plan.v2.pdf" gives "plan.v2", and ".pdf" stays whole. The result
// points into naam and is valid only as long as its text is.
std::string_view bestandsstam(std::string_view naam) {
  std::size_t punt = naam.rfind('.');
  if (punt == std::string_view::npos || punt == 0) return naam;
  return naam.substr(0, punt);
}

bool is_neptitel(std::string_view titel, std::string_view bestandsnaam) {
  static constexpr std::array<std::string_view, 8> nietszeggend{
      "titel", "title", "untitled", "naamloos", "document", "document1", "presentation", "microsoft word"};
  // Compared in lower case and without outer spaces, so new entries in the list above have to be
  // lower case too.
  const std::string klein = unicode::kleine_letters(utf8::knip(titel));
  if (std::find(nietszeggend.begin(), nietszeggend.end(), klein) != nietszeggend.end()) return true;
  if (klein.size() >= 16 && utf8::begint_met(klein, "microsoft word -")) return true;
  if (utf8::eindigt_op(klein, ".docx") || utf8::eindigt_op(klein, ".doc") || utf8::eindigt_op(klein, ".pdf"))
    return true;
  // A title that merely repeats the file name says nothing new: "Jaarplan" in jaarplan.pdf counts
  // as no real title.
  return klein == unicode::kleine_letters(bestandsstam(bestandsnaam));
}

Resultaat<Verslag> controleer_pdf(const fs::path& pad) {
  Verslag v = nieuw_verslag(pad);
  auto tabel = laad_pdfium_tabel();
  if (!tabel) return Fout(tabel.error());
  const PdfiumTabel& t = **tabel;
  // Pass 1, the form fields: a file that does not open only leaves them out.
  std::vector<ControleVeld> velden;
  {
    // This lock ends with its block, before the second pass takes its own. pdf lives inside the
    // if, so it is destroyed while the lock is still held.
    std::lock_guard slot(pdfium_slot());
    if (auto pdf = open_pdf_bestand(t, pad); pdf && (*pdf)->formulier)
      velden = lees_velden(t, (*pdf)->document, (*pdf)->formulier);
  }
  // Pass 2, the document, under the lock again.
  std::lock_guard slot(pdfium_slot());
  // Looks at the size before reading, so that a file too large is not brought into memory first.
  // An unknown size passes here and is caught by the check after reading.
  if (auto grootte = bestandsgrootte(pad); grootte && *grootte > MAX_PDF) return Fout(tekst("LezenKapot"));
  auto bytes = lees_bestand(pad);
  if (!bytes) return Fout(bytes.error());
  if (bytes->size() > MAX_PDF) return Fout(tekst("LezenKapot"));
  // The library keeps using this memory without copying it, so bytes has to stay unchanged until
  // the document is closed. The size checks above keep the cast to int in range.
  FPDF_DOCUMENT doc = t.FPDF_LoadMemDocument(bytes->data(), static_cast<int>(bytes->size()), nullptr);
  if (!doc) {
    // The same library behind the binding layer knows why it failed.
    if (auto binding = pdf_binding(); binding && (*binding)->FPDF_GetLastError() == FPDF_ERR_PASSWORD)
      return Fout(tekst("LezenWachtwoord"));
    return Fout(tekst("LezenKapot"));
  }
  // The facts are copies of their own, so nothing in them depends on doc once it is closed.
  Documentfeiten feiten = lees_document(t, doc);
  t.FPDF_CloseDocument(doc);
  bevindingen(v, feiten, velden);
  return v;
}

Resultaat<Verslag> controleer_pdf_bytes(const PdfiumTabel& t, const std::string& bytes, std::string naam) {
  Verslag v;
  v.naam = std::move(naam);
  if (bytes.size() > MAX_PDF) return Fout(tekst("LezenKapot"));
  std::vector<ControleVeld> velden;
  if (FPDF_DOCUMENT doc = t.FPDF_LoadMemDocument(bytes.data(), static_cast<int>(bytes.size()), nullptr)) {
    // The form environment keeps a pointer to info, which therefore has to outlive it; the
    // environment in turn is ended before its document is closed.
    FPDF_FORMFILLINFO info{};
    info.version = 1;
    if (FPDF_FORMHANDLE vorm = t.FPDFDOC_InitFormFillEnvironment(doc, &info)) {
      velden = lees_velden(t, doc, vorm);
      t.FPDFDOC_ExitFormFillEnvironment(vorm);
    }
    t.FPDF_CloseDocument(doc);
  }
  // Opened anew for the second pass, as controleer_pdf does. A failure gives the general error
  // here, without asking whether a password is the cause.
  FPDF_DOCUMENT doc = t.FPDF_LoadMemDocument(bytes.data(), static_cast<int>(bytes.size()), nullptr);
  if (!doc) return Fout(tekst("LezenKapot"));
  Documentfeiten feiten = lees_document(t, doc);
  t.FPDF_CloseDocument(doc);
  bevindingen(v, feiten, velden);
  return v;
}
