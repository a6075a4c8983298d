#include "documenten/lezen.h"

#include <array>
#include <atomic>

#include "documenten/formaten.h"
#include "documenten/html.h"
#include "documenten/lezers.h"
#include "documenten/ocr.h"
#include "documenten/pdf_lezer.h"
#include "kern/teksten.h"
#include "kern/unicode.h"
#include "kern/utf8.h"

namespace {

std::atomic<PdfLezer> pdflezer{nullptr};

bool een_van(std::string_view x, std::initializer_list<std::string_view> lijst) {
  for (auto y : lijst)
    if (x == y) return true;
  return false;
}

Resultaat<Document> lees_tekst(const fs::path& p, std::string_view titel) {
  auto tekst = lees_tekstbestand(p);
  if (!tekst) return Fout(tekst.error());
  auto bouwer = nieuw_document(titel);
  std::string_view t = *tekst;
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

Resultaat<Document> lees_html(const fs::path& p, std::string_view titel) {
  auto tekst = lees_tekstbestand(p);
  if (!tekst) return Fout(tekst.error());
  auto bouwer = nieuw_document(titel);
  html_naar_tekst(bouwer, *tekst);
  return document_klaar(std::move(bouwer));
}

}  // namespace

void negeer_voortgang(void*, std::string) {}

void zet_pdflezer(PdfLezer lezer) { pdflezer.store(lezer); }

std::string documenttitel(const fs::path& p) {
  auto naam = p.filename();
  if (naam.empty() || naam == "." || naam == "..") return {};
  return pad_tekst(naam);
}

std::string documentextensie(const fs::path& p) {
  std::string naam = documenttitel(p);
  auto punt = naam.rfind('.');
  if (punt == std::string::npos || punt == 0) return {};
  return unicode::kleine_letters(std::string_view(naam).substr(punt + 1));
}

Resultaat<Document> open_document(const fs::path& p, void* context, VoortgangMelder melder) {
  const std::string titel = documenttitel(p);
  const std::string ext = documentextensie(p);
  if (een_van(ext, {"jpg", "jpeg", "jfif", "png", "bmp", "gif", "tif", "tiff", "jxr", "wdp", "webp", "heic", "heif"})) {
    auto beelden = laad_beeld(p);
    if (!beelden) return Fout(beelden.error());
    return document_uit_beelden(titel, *beelden, context, melder, ScanInhoud::Brief);
  }
  if (ext == "pdf") {
    if (PdfLezer lezer = pdflezer.load()) return lezer(p, titel, context, melder);
    return lees_pdf(p, titel, context, melder);
  }
  if (een_van(ext, {"docx", "docm", "dotx", "dotm"})) return lees_docx(p, titel);
  if (ext == "rtf") return lees_rtf(p, titel);
  if (een_van(ext, {"doc", "dot"})) return lees_word97(p, titel);
  if (een_van(ext, {"odt", "ott", "ods", "ots", "odp", "otp"})) return lees_opendocument(p, titel);
  if (een_van(ext, {"xlsx", "xlsm", "xltx"})) return lees_xlsx(p, titel);
  if (een_van(ext, {"pptx", "pptm", "ppsx", "potx"})) return lees_pptx(p, titel);
  if (ext == "epub") return lees_epub(p, titel);
  if (een_van(ext, {"htm", "html", "xhtml", "mht"})) return lees_html(p, titel);
  if (een_van(ext, {"txt", "text", "csv", "md"})) return lees_tekst(p, titel);
  return Fout(tekst("LezenSoortOnbekend"));
}

Document document_uit_beelden(std::string_view titel, const std::vector<Beeld>& beelden, void* context,
                              VoortgangMelder melder, ScanInhoud inhoud) {
  auto bouwer = nieuw_document(titel);
  const std::uint64_t n = beelden.size();
  for (std::uint64_t p = 1; p <= n; ++p) {
    if (melder) melder(context, tekst_met("OcrBezig", {std::to_string(p), std::to_string(n)}));
    if (n > 1) voeg_paginakop_toe(bouwer, p, n);
    herken_pagina(bouwer, beelden[p - 1], p, inhoud);
  }
  return document_klaar(std::move(bouwer));
}
