/*
 * Walks a structure tree depth first and adds what it meets to a Structuurtelling. loop_structuur
 * sorts each element by its type text, read through elementtekst, and gives a table to
 * tabel_heeft_kopcel for a search of its own before going on to the table's children. Both walks
 * draw on the same budget, passed by reference, so an element below a table can cost more than one
 * visit.
 */
#include "controle/pdf_structuur.h"

#include "kern/utf8.h"

std::string elementtekst(decltype(&::FPDF_StructElement_GetType) functie,
                         FPDF_STRUCTELEMENT element) {
  // The first call has no buffer and only asks for the length in bytes; the second fills a buffer
  // of that length.
  const unsigned long lengte = functie(element, nullptr, 0);
  if (lengte < 3) return {};
  // Bytes rounded up to whole UTF-16 units: 10 bytes make 5 units, 11 make 6.
  std::u16string buffer((lengte + 1) / 2, u'\0');
  functie(element, buffer.data(), static_cast<unsigned long>(buffer.size() * 2));
  while (!buffer.empty() && buffer.back() == u'\0') buffer.pop_back();
  return std::string(utf8::knip(utf8::uit_utf16(buffer)));
}

bool tabel_heeft_kopcel(const PdfiumTabel& t, FPDF_STRUCTELEMENT element, std::uint32_t diepte, std::uint64_t& budget) {
  if (diepte >= 9) return false;
  const int aantal = t.FPDF_StructElement_CountChildren(element);
  for (int i = 0; i < aantal; ++i) {
    FPDF_STRUCTELEMENT kind = t.FPDF_StructElement_GetChildAtIndex(element, i);
    if (!kind) continue;
    // With the budget spent the answer is "no header cell", and the caller then lists the table.
    if (budget == 0) return false;
    --budget;
    if (elementtekst(t.FPDF_StructElement_GetType, kind) == "TH") return true;
    if (tabel_heeft_kopcel(t, kind, diepte + 1, budget)) return true;
  }
  return false;
}

void loop_structuur(const PdfiumTabel& t, FPDF_STRUCTELEMENT element, std::uint64_t pagina, Structuurtelling& telling,
                    std::uint32_t diepte, std::uint64_t& budget) {
  if (!element || diepte >= 61 || budget == 0) return;
  --budget;
  const std::string type = elementtekst(t.FPDF_StructElement_GetType, element);
  if (type == "H") {
    telling.koppen.push_back(PdfKop{pagina, 0});
  } else if (type.size() == 2 && type[0] == 'H' && type[1] >= '1' && type[1] <= '6') {
    telling.koppen.push_back(PdfKop{pagina, static_cast<std::uint8_t>(type[1] - '0')});
  } else if (type == "Table") {
    ++telling.tabellen;
    if (!tabel_heeft_kopcel(t, element, 0, budget)) telling.tabellen_zonder_kop.push_back(pagina);
  } else if (type == "Figure") {
    ++telling.figuren;
    // Either text is enough; the figure is listed only when both are empty.
    if (elementtekst(t.FPDF_StructElement_GetAltText, element).empty() &&
        elementtekst(t.FPDF_StructElement_GetActualText, element).empty())
      telling.figuren_zonder_tekst.push_back(pagina);
  }
  const int aantal = t.FPDF_StructElement_CountChildren(element);
  // An empty child slot arrives as null and is dropped at the top of the next call, before it
  // costs budget.
  for (int i = 0; i < aantal && budget > 0; ++i)
    loop_structuur(t, t.FPDF_StructElement_GetChildAtIndex(element, i), pagina, telling, diepte + 1, budget);
}
