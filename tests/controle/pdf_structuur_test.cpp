// The structure walk's depth limit, on a scripted tree deeper than any the
// engine builds: one chain of elements, a heading at the given depths.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>

#include "controle/pdf_structuur.h"

namespace {

// Element n of the chain lies n levels below the page's tree; 0 is no element.
constexpr std::uintptr_t KETEN_LENGTE = 80;
std::set<std::uintptr_t> kop_op_diepte;

std::uintptr_t diepte_van(FPDF_STRUCTELEMENT e) { return reinterpret_cast<std::uintptr_t>(e) - 1; }
FPDF_STRUCTELEMENT element_op(std::uintptr_t diepte) { return reinterpret_cast<FPDF_STRUCTELEMENT>(diepte + 1); }

unsigned long keten_type(FPDF_STRUCTELEMENT e, void* buffer, unsigned long lengte) {
  const char16_t* type = kop_op_diepte.count(diepte_van(e)) ? u"H1" : u"Div";
  const unsigned long nodig = static_cast<unsigned long>((std::char_traits<char16_t>::length(type) + 1) * 2);
  if (buffer && lengte >= nodig) std::memcpy(buffer, type, nodig);
  return nodig;
}
unsigned long keten_geen_tekst(FPDF_STRUCTELEMENT, void*, unsigned long) { return 0; }
int keten_kinderen(FPDF_STRUCTELEMENT e) { return diepte_van(e) + 1 < KETEN_LENGTE ? 1 : 0; }
FPDF_STRUCTELEMENT keten_kind(FPDF_STRUCTELEMENT e, int) { return element_op(diepte_van(e) + 1); }

TEST(PdfStructuur, DiepteGrensVanDeWandeling) {
  PdfiumTabel t;
  t.FPDF_StructElement_GetType = keten_type;
  t.FPDF_StructElement_GetAltText = keten_geen_tekst;
  t.FPDF_StructElement_GetActualText = keten_geen_tekst;
  t.FPDF_StructElement_CountChildren = keten_kinderen;
  t.FPDF_StructElement_GetChildAtIndex = keten_kind;
  // Depth 60 is the last one walked; below it nothing is counted.
  kop_op_diepte = {0, 30, 60, 61, 75};
  Structuurtelling telling;
  std::uint64_t budget = MAX_ELEMENTBEZOEKEN;
  loop_structuur(t, element_op(0), 3, telling, 0, budget);
  ASSERT_EQ(telling.koppen.size(), 3u);
  for (const PdfKop& k : telling.koppen) {
    EXPECT_EQ(k.pagina, 3u);
    EXPECT_EQ(k.niveau, 1u);
  }
  EXPECT_EQ(budget, MAX_ELEMENTBEZOEKEN - 61);
  kop_op_diepte.clear();
}

}  // namespace
