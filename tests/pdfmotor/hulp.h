// Helpers of the PDF engine tests: fixtures, small hand-written PDFs and
// reading strings through the C interface.
#pragma once

#include <deque>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "pdfmotor/fpdf_api.h"

namespace pdfmotor_test {

// The document as FPDF_SaveAsCopy writes it; nullopt when saving failed.
inline std::optional<std::string> bewaar_kopie(FPDF_DOCUMENT d) {
  struct Schrijver : FPDF_FILEWRITE {
    std::string bytes;
  } s;
  s.version = 1;
  s.WriteBlock = [](FPDF_FILEWRITE* self, const void* data, unsigned long n) -> int {
    static_cast<Schrijver*>(self)->bytes.append(static_cast<const char*>(data), n);
    return 1;
  };
  if (!FPDF_SaveAsCopy(d, &s, 0)) return std::nullopt;
  return s.bytes;
}

inline std::string lees_fixture(const std::string& naam) {
  std::ifstream in(std::string(PDFMOTOR_FIXTURES) + "/" + naam, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A PDF from object bodies numbered from 1 (object 1 is the catalog), with a
// correct cross-reference table.
inline std::string maak_pdf(const std::vector<std::string>& objecten, const std::string& trailer_extra = "") {
  std::string uit = "%PDF-1.7\n";
  std::vector<size_t> posities;
  for (size_t i = 0; i < objecten.size(); ++i) {
    posities.push_back(uit.size());
    uit += std::to_string(i + 1) + " 0 obj\n" + objecten[i] + "\nendobj\n";
  }
  size_t xref = uit.size();
  uit += "xref\n0 " + std::to_string(objecten.size() + 1) + "\n0000000000 65535 f\r\n";
  for (size_t p : posities) {
    char regel[24];
    std::snprintf(regel, sizeof regel, "%010zu 00000 n\r\n", p);
    uit += regel;
  }
  uit += "trailer\n<< /Size " + std::to_string(objecten.size() + 1) + " /Root 1 0 R " + trailer_extra +
         ">>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  return uit;
}

inline std::string stroom(const std::string& data, const std::string& extra = "") {
  return "<< /Length " + std::to_string(data.size()) + extra + " >>\nstream\n" + data + "\nendstream";
}

// A one-page PDF with the given content and a Helvetica font /F1.
inline std::string pagina_pdf(const std::string& inhoud, const std::string& extra_hulpbronnen = "") {
  return maak_pdf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                   "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R /Resources << /Font << /F1 "
                   "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >> /F2 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> " +
                       extra_hulpbronnen + ">> >>",
                   stroom(inhoud)});
}

// A document loaded from memory reads from the caller's buffer until it is
// closed; the tests pass made-up files by value, so a copy is kept here for
// as long as the test program runs.
inline FPDF_DOCUMENT open_mem(const std::string& bytes) {
  static std::deque<std::string> bewaard;
  const std::string& kopie = bewaard.emplace_back(bytes);
  return FPDF_LoadMemDocument(kopie.data(), static_cast<int>(kopie.size()), nullptr);
}

// The characters of a page as UTF-8-ish text (non-ASCII as \u{...}).
inline std::string tekst_van(FPDF_TEXTPAGE t) {
  std::string s;
  int n = FPDFText_CountChars(t);
  for (int i = 0; i < n; ++i) {
    unsigned u = FPDFText_GetUnicode(t, i);
    if (u < 128) {
      s += static_cast<char>(u);
    } else {
      s += "\\u{" + std::to_string(u) + "}";
    }
  }
  return s;
}

inline std::string pagina_tekst(FPDF_DOCUMENT d, int index) {
  FPDF_PAGE p = FPDF_LoadPage(d, index);
  if (!p) return "<geen pagina>";
  FPDF_TEXTPAGE t = FPDFText_LoadPage(p);
  std::string s = tekst_van(t);
  FPDFText_ClosePage(t);
  FPDF_ClosePage(p);
  return s;
}

inline std::u16string utf16_uit(const std::vector<unsigned short>& buf) {
  std::u16string s;
  for (unsigned short c : buf) {
    if (!c) break;
    s += static_cast<char16_t>(c);
  }
  return s;
}

inline std::string ascii(const std::u16string& s) {
  std::string uit;
  for (char16_t c : s) uit += c < 128 ? static_cast<char>(c) : '?';
  return uit;
}

}  // namespace pdfmotor_test
