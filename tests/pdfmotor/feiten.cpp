/*
 * Turns a PDF held in memory into plain text lines that can be compared with another program's
 * output. One entry point prints document facts, per-page character counts, form fields and the
 * structure tree; the other prints each character with its box. Both collect lines in a Printer
 * and return them in one string, or a single "fout" line with the engine's error code when the
 * document does not load. Engine strings are fetched as UTF-16 and written as JSON literals, so
 * control characters and quotes cannot break the line layout. Handles are released in reverse
 * order of opening, with the document last.
 */
#include "tests/pdfmotor/feiten.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "pdfmotor/fpdf_api.h"

namespace pdfmotor_test {
namespace {

// Bounds the recursion in element(). Roots start at depth 0, so an element at depth 40 is still
// printed with its child count, but its children are not visited.
constexpr int MAX_DIEPTE = 40;
// Bounds the elements printed per page, which the depth limit alone does not: a tree with two
// children per node would already pass a million at depth 20.
constexpr int MAX_BEZOEKEN = 20000;

// Appends one code point as one to four UTF-8 bytes, the lead byte carrying the high bits and each
// later byte six more. U+00E9 gives 0xC0 | 3 and 0x80 | 0x29, so C3 A9.
void voeg_utf8_toe(std::string& s, char32_t c) {
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    s += static_cast<char>(0xC0 | (c >> 6));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    s += static_cast<char>(0xE0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (c >> 18));
    s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// JSON.stringify of a JavaScript string (UTF-16 units).
std::string json(const std::vector<unsigned short>& e) {
  std::string s = "\"";
  char buf[8];
  for (size_t i = 0; i < e.size(); ++i) {
    unsigned c = e[i];
    // A high surrogate followed by a low one is joined into one code point: D83D DE00 gives
    // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The bounds test on i + 1 must come before the read
    // of that unit.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < e.size() && e[i + 1] >= 0xDC00 && e[i + 1] <= 0xDFFF) {
      voeg_utf8_toe(s, 0x10000 + ((c - 0xD800) << 10) + (e[i + 1] - 0xDC00));
      ++i;
    } else if (c == '"') {
      s += "\\\"";
    } else if (c == '\\') {
      s += "\\\\";
    } else if (c == '\b') {
      s += "\\b";
    } else if (c == '\f') {
      s += "\\f";
    } else if (c == '\n') {
      s += "\\n";
    } else if (c == '\r') {
      s += "\\r";
    } else if (c == '\t') {
      s += "\\t";
    } else if (c < 0x20 || (c >= 0xD800 && c <= 0xDFFF)) {
      // Remaining control characters and unpaired surrogates are escaped in lower-case hex, as
      // JSON.stringify does; a lone surrogate has no valid UTF-8 form. The six characters and the
      // terminator fit in buf.
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      s += buf;
    } else {
      voeg_utf8_toe(s, c);
    }
  }
  return s + "\"";
}

// Runs the engine's two-step string protocol: the first call, without a buffer, returns the size
// in bytes including the two-byte terminator, the second fills the buffer. Below 2 there is no
// string and the result is a bare -; exactly 2 is an empty string and gives "" in quotes, so the
// two stay distinct in the output.
std::string tekst(const std::function<unsigned long(void*, unsigned long)>& haal) {
  unsigned long n = haal(nullptr, 0);
  if (n < 2) return "-";
  // n counts bytes and the buffer holds 16-bit units; the extra unit also makes room for an odd n.
  std::vector<unsigned short> buf(n / 2 + 1, 0);
  haal(buf.data(), n);
  buf.resize(n / 2);
  while (!buf.empty() && buf.back() == 0) buf.pop_back();
  return json(buf);
}

// Output buffer shared by both entry points; bezoeken is used only while walking a structure tree.
struct Printer {
  std::string uit;
  int bezoeken = 0;

  void regel(const std::string& r) { uit += r + "\n"; }

  // Prints one structure element and then its children, depth first, indenting one space more per
  // level. A null child still gets a line, so the number of lines can match the printed child
  // count.
  void element(FPDF_STRUCTELEMENT el, int diepte, const std::string& inspringing) {
    if (!el) {
      regel(inspringing + "-");
      return;
    }
    // Null elements are not counted, as they return above. Once the budget is spent, an element
    // prints only "..." and is not descended into.
    if (++bezoeken > MAX_BEZOEKEN) {
      regel(inspringing + "...");
      return;
    }
    std::string type = tekst([&](void* b, unsigned long n) { return FPDF_StructElement_GetType(el, b, n); });
    std::string alt = tekst([&](void* b, unsigned long n) { return FPDF_StructElement_GetAltText(el, b, n); });
    std::string echt = tekst([&](void* b, unsigned long n) { return FPDF_StructElement_GetActualText(el, b, n); });
    int kinderen = FPDF_StructElement_CountChildren(el);
    regel(inspringing + type + " alt=" + alt + " echt=" + echt + " kinderen=" + std::to_string(kinderen));
    if (diepte >= MAX_DIEPTE) return;
    for (int i = 0; i < kinderen; ++i) element(FPDF_StructElement_GetChildAtIndex(el, i), diepte + 1, inspringing + " ");
  }
};

}  // namespace

std::string feiten_van(const std::string& bytes) {
  Printer p;
  // The engine reads from the caller's buffer without copying it, so bytes must stay unchanged
  // until FPDF_CloseDocument below.
  FPDF_DOCUMENT doc = FPDF_LoadMemDocument(bytes.data(), static_cast<int>(bytes.size()), nullptr);
  if (!doc) return "fout " + std::to_string(FPDF_GetLastError()) + "\n";
  // Zero-initialising leaves the optional callbacks null. The struct must live as long as the form
  // environment, which keeps using it.
  FPDF_FORMFILLINFO info{};
  info.version = 1;
  FPDF_FORMHANDLE vorm = FPDFDOC_InitFormFillEnvironment(doc, &info);
  const int paginas = FPDF_GetPageCount(doc);
  char rechten[16];
  // unsigned long is 64 bits wide on some platforms; the mask keeps the printed value to at most
  // eight hex digits everywhere.
  std::snprintf(rechten, sizeof rechten, "%lx", FPDF_GetDocPermissions(doc) & 0xFFFFFFFFul);
  p.regel("paginas=" + std::to_string(paginas) + " getagd=" + (FPDFCatalog_IsTagged(doc) ? "1" : "0") +
          " bladwijzer=" + (FPDFBookmark_GetFirstChild(doc, nullptr) ? "1" : "0") + " rechten=" + rechten);
  p.regel("titel=" + tekst([&](void* b, unsigned long n) { return FPDF_GetMetaText(doc, "Title", b, n); }));
  p.regel("taal=" + tekst([&](void* b, unsigned long n) {
            return FPDFCatalog_GetLanguage(doc, static_cast<FPDF_WCHAR*>(b), n);
          }));
  for (int i = 0; i < paginas; ++i) {
    FPDF_PAGE pagina = FPDF_LoadPage(doc, i);
    // A page that fails to load keeps its place in the output with a -, so later pages stay
    // aligned.
    if (!pagina) {
      p.regel("pagina " + std::to_string(i + 1) + " -");
      continue;
    }
    if (vorm) FORM_OnAfterLoadPage(pagina, vorm);
    int tekens = 0, vreemd = 0;
    if (FPDF_TEXTPAGE tp = FPDFText_LoadPage(pagina)) {
      int n = FPDFText_CountChars(tp);
      for (int c = 0; c < n; ++c) {
        unsigned u = FPDFText_GetUnicode(tp, c);
        // Spaces, control characters and U+FFFE do not count as text, so a page with only those
        // reports tekens=0.
        if (u <= 0x20 || u == 0xFFFE) continue;
        ++tekens;
        // Private-use code points and the replacement character count in both totals: they are
        // characters, but carry no standard meaning. vreemd is therefore never larger than tekens.
        if ((u >= 0xE000 && u <= 0xF8FF) || u == 0xFFFD) ++vreemd;
      }
      FPDFText_ClosePage(tp);
    }
    int beeld = 0;
    // Looks only at the page's direct objects; an image nested inside a form object does not set
    // beeld.
    for (int o = 0, n = FPDFPage_CountObjects(pagina); o < n; ++o) {
      if (FPDFPageObj_GetType(FPDFPage_GetObject(pagina, o)) == FPDF_PAGEOBJ_IMAGE) {
        beeld = 1;
        break;
      }
    }
    p.regel("pagina " + std::to_string(i + 1) + " tekens=" + std::to_string(tekens) + " vreemd=" +
            std::to_string(vreemd) + " beeld=" + std::to_string(beeld));
    for (int a = 0, n = FPDFPage_GetAnnotCount(pagina); a < n; ++a) {
      FPDF_ANNOTATION annot = FPDFPage_GetAnnot(pagina, a);
      if (!annot) continue;
      if (FPDFAnnot_GetSubtype(annot) == FPDF_ANNOT_WIDGET && vorm) {
        int soort = FPDFAnnot_GetFormFieldType(vorm, annot);
        std::string naam = tekst([&](void* b, unsigned long k) {
          return FPDFAnnot_GetFormFieldName(vorm, annot, static_cast<FPDF_WCHAR*>(b), k);
        });
        std::string alt = tekst([&](void* b, unsigned long k) {
          return FPDFAnnot_GetFormFieldAlternateName(vorm, annot, static_cast<FPDF_WCHAR*>(b), k);
        });
        p.regel(" veld soort=" + std::to_string(soort) + " naam=" + naam + " alt=" + alt);
      }
      FPDFPage_CloseAnnot(annot);
    }
    if (FPDF_STRUCTTREE boom = FPDF_StructTree_GetForPage(pagina)) {
      int kinderen = FPDF_StructTree_CountChildren(boom);
      p.regel(" boom kinderen=" + std::to_string(kinderen));
      // The visit budget starts afresh for each page and is shared by all roots on that page.
      p.bezoeken = 0;
      for (int k = 0; k < kinderen; ++k) p.element(FPDF_StructTree_GetChildAtIndex(boom, k), 0, "  ");
      FPDF_StructTree_Close(boom);
    } else {
      p.regel(" boom -");
    }
    // The form environment must be told before the page handle goes away, matching
    // FORM_OnAfterLoadPage above.
    if (vorm) FORM_OnBeforeClosePage(pagina, vorm);
    FPDF_ClosePage(pagina);
  }
  if (vorm) FPDFDOC_ExitFormFillEnvironment(vorm);
  FPDF_CloseDocument(doc);
  return p.uit;
}

namespace {

// A coordinate as the oracle prints it: (Math.round(x * 10) / 10).toFixed(1).
std::string getal(double x) {
  // Rounds halves upward like Math.round: 0.25 becomes floor(3.0) / 10 = 0.3 and -0.25 becomes
  // -0.2. Formatting the raw value with %.1f would leave ties to the C library.
  double r = std::floor(x * 10 + 0.5) / 10;
  if (r == 0) r = 0;  // no "-0.0"
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.1f", r);
  return buf;
}

}  // namespace

std::string tekst_feiten_van(const std::string& bytes, const std::vector<int>& gevraagd) {
  constexpr double RAND = 100000;
  Printer p;
  FPDF_DOCUMENT doc = FPDF_LoadMemDocument(bytes.data(), static_cast<int>(bytes.size()), nullptr);
  if (!doc) return "fout " + std::to_string(FPDF_GetLastError()) + "\n";
  const int paginas = FPDF_GetPageCount(doc);
  p.regel("paginas=" + std::to_string(paginas));
  std::vector<int> lijst;
  // Page numbers are 1-based. Those out of range are dropped, while order and duplicates are kept.
  // If nothing remains, every page is printed, so asking for page 5 of a three-page file prints
  // all three.
  for (int n : gevraagd)
    if (n >= 1 && n <= paginas) lijst.push_back(n);
  if (lijst.empty())
    for (int n = 1; n <= paginas; ++n) lijst.push_back(n);
  for (int nummer : lijst) {
    FPDF_PAGE pagina = FPDF_LoadPage(doc, nummer - 1);
    FPDF_TEXTPAGE tp = pagina ? FPDFText_LoadPage(pagina) : nullptr;
    if (!tp) {
      p.regel("pagina " + std::to_string(nummer) + " -");
      if (pagina) FPDF_ClosePage(pagina);
      continue;
    }
    const int n = FPDFText_CountChars(tp);
    p.regel("pagina " + std::to_string(nummer) + " tekens=" + std::to_string(n));
    for (int c = 0; c < n; ++c) {
      char code[16];
      std::snprintf(code, sizeof code, "U+%04X", FPDFText_GetUnicode(tp, c));
      std::string vak = "-";
      double l, r, o, b;
      // The engine returns left, right, bottom, top; the line prints left, bottom, right, top. A
      // character without a box keeps the -.
      if (FPDFText_GetCharBox(tp, c, &l, &r, &o, &b)) vak = getal(l) + " " + getal(o) + " " + getal(r) + " " + getal(b);
      p.regel(std::string(" ") + code + " g=" + std::to_string(FPDFText_IsGenerated(tp, c)) + " " + vak);
    }
    // The rectangle is left, top, right, bottom with y pointing up, hence the positive top. Unlike
    // in tekst(), lengths here count 16-bit units, not bytes.
    int lengte = FPDFText_GetBoundedText(tp, -RAND, RAND, RAND, -RAND, nullptr, 0);
    std::vector<unsigned short> buf(static_cast<size_t>(std::max(lengte, 0)) + 1, 0);
    int gelezen = lengte > 0 ? FPDFText_GetBoundedText(tp, -RAND, RAND, RAND, -RAND, buf.data(), lengte) : 0;
    buf.resize(static_cast<size_t>(std::max(gelezen, 0)));
    p.regel("begrensd=" + json(buf));
    FPDFText_ClosePage(tp);
    FPDF_ClosePage(pagina);
  }
  FPDF_CloseDocument(doc);
  return p.uit;
}

}  // namespace pdfmotor_test
