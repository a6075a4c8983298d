// Forms: fields read from widgets, the user's actions through FORM_ calls,
// and saving a copy.
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "pdfmotor/document.h"
#include "pdfmotor/filters.h"
#include "pdfmotor/objecten.h"

#include "tests/pdfmotor/hulp.h"

using namespace pdfmotor_test;

namespace {

// Reads one string property of a field; the name, tooltip, value and export value getters share
// this signature. Sizes are in bytes with a two-byte terminator, so anything below 3 holds no
// text: a missing and an empty string both come back empty.
std::string lees(unsigned long (*f)(FPDF_FORMHANDLE, FPDF_ANNOTATION, FPDF_WCHAR*, unsigned long), FPDF_FORMHANDLE h,
                 FPDF_ANNOTATION a) {
  unsigned long n = f(h, a, nullptr, 0);
  if (n < 3) return {};
  std::vector<unsigned short> buf(n / 2 + 1);
  f(h, a, buf.data(), n);
  return ascii(utf16_uit(buf));
}

// A snapshot of one widget at the time velden() ran. It does not follow later clicks or typing, so
// a test calls velden() again to see their effect. index is the position in the page's annotation
// list, with which the annotation can be reopened; gekozen is -1 when no option is selected.
struct Veld {
  int type = 0, vlaggen = 0, index = 0;
  std::string naam, tip, waarde, exportwaarde;
  bool aan = false;
  std::vector<std::string> opties;
  int gekozen = -1;
  FS_RECTF rect{};
};

// Opens a PDF with its form environment and first page, and owns those handles until destruction.
// The byte buffer and info are members because the document and the environment may refer to them
// throughout; the destructor body closes both before any member is destroyed.
struct Formulier {
  std::string bytes;
  FPDF_DOCUMENT doc = nullptr;
  FPDF_FORMFILLINFO info{};
  FPDF_FORMHANDLE form = nullptr;
  FPDF_PAGE pagina = nullptr;

  explicit Formulier(std::string b) : bytes(std::move(b)) {
    doc = open_mem(bytes);
    info.version = 1;
    form = FPDFDOC_InitFormFillEnvironment(doc, &info);
    pagina = FPDF_LoadPage(doc, 0);
    FORM_OnAfterLoadPage(pagina, form);
  }
  // Undoes the constructor in reverse: the form environment hears of the page closing before the
  // page goes, and the environment ends before its document.
  ~Formulier() {
    FORM_OnBeforeClosePage(pagina, form);
    FPDF_ClosePage(pagina);
    FPDFDOC_ExitFormFillEnvironment(form);
    FPDF_CloseDocument(doc);
  }

  // Lists the page's widgets in annotation order. Other annotation types are skipped but still use
  // up an index, so Veld::index can differ from the position in the result.
  std::vector<Veld> velden() {
    std::vector<Veld> uit;
    for (int i = 0; i < FPDFPage_GetAnnotCount(pagina); ++i) {
      FPDF_ANNOTATION a = FPDFPage_GetAnnot(pagina, i);
      if (!a) continue;
      if (FPDFAnnot_GetSubtype(a) == FPDF_ANNOT_WIDGET) {
        Veld v;
        v.index = i;
        v.type = FPDFAnnot_GetFormFieldType(form, a);
        v.vlaggen = FPDFAnnot_GetFormFieldFlags(form, a);
        v.naam = lees(FPDFAnnot_GetFormFieldName, form, a);
        v.tip = lees(FPDFAnnot_GetFormFieldAlternateName, form, a);
        v.waarde = lees(FPDFAnnot_GetFormFieldValue, form, a);
        v.exportwaarde = lees(FPDFAnnot_GetFormFieldExportValue, form, a);
        v.aan = FPDFAnnot_IsChecked(form, a);
        FPDFAnnot_GetRect(a, &v.rect);
        for (int k = 0; k < FPDFAnnot_GetOptionCount(form, a); ++k) {
          unsigned long n = FPDFAnnot_GetOptionLabel(form, a, k, nullptr, 0);
          std::vector<unsigned short> buf(n / 2 + 1);
          FPDFAnnot_GetOptionLabel(form, a, k, buf.data(), n);
          v.opties.push_back(ascii(utf16_uit(buf)));
          // With several options selected, the last one wins.
          if (FPDFAnnot_IsOptionSelected(form, a, k)) v.gekozen = k;
        }
        uit.push_back(v);
      }
      FPDFPage_CloseAnnot(a);
    }
    return uit;
  }

  // A failed save is recorded as a test failure and returns an empty string; ASSERT_ macros cannot
  // be used in a function that returns a value, so callers go on and may check for emptiness
  // themselves.
  std::string bewaar() {
    auto bytes = bewaar_kopie(doc);
    EXPECT_TRUE(bytes);
    return bytes.value_or("");
  }

  // Presses and releases the left button, without modifier keys, at the middle of the widget: a
  // rectangle from 10 to 130 across and 100 to 120 up is hit at (70, 110). Dropping focus
  // afterwards ends the interaction before the next step.
  void klik(const Veld& v) {
    double x = (v.rect.left + v.rect.right) * 0.5, y = (v.rect.top + v.rect.bottom) * 0.5;
    FORM_OnLButtonDown(form, pagina, 0, x, y);
    FORM_OnLButtonUp(form, pagina, 0, x, y);
    FORM_ForceToKillFocus(form);
  }
};

TEST(PdfmotorFormulier, VeldenLezen) {
  Formulier f(lees_fixture("formulier.pdf"));
  ASSERT_NE(f.form, nullptr);
  auto velden = f.velden();
  // The count is of widgets, not fields: the three buttons of "kleur" share one name and each
  // gives its own entry.
  ASSERT_EQ(velden.size(), 8u);  // three radio buttons
  std::map<std::string, int> radio_aan;
  for (const auto& v : velden) {
    if (v.naam == "aanvraag.naam") {
      EXPECT_EQ(v.type, FPDF_FORMFIELD_TEXTFIELD);
      EXPECT_EQ(v.tip, "Uw naam");
      EXPECT_EQ(v.waarde, "Jan");
      EXPECT_FLOAT_EQ(v.rect.left, 150);
      EXPECT_FLOAT_EQ(v.rect.top, 760);
    } else if (v.naam == "akkoord") {
      EXPECT_EQ(v.type, FPDF_FORMFIELD_CHECKBOX);
      EXPECT_FALSE(v.aan);
      EXPECT_FALSE(v.exportwaarde.empty());
    } else if (v.naam == "kleur") {
      EXPECT_EQ(v.type, FPDF_FORMFIELD_RADIOBUTTON);
      if (v.aan) radio_aan[v.exportwaarde]++;
    } else if (v.naam == "stad") {
      EXPECT_EQ(v.type, FPDF_FORMFIELD_LISTBOX);
      EXPECT_EQ(v.opties, (std::vector<std::string>{"Amsterdam", "Utrecht", "Zwolle"}));
      EXPECT_EQ(v.gekozen, 1);
    } else if (v.naam == "land") {
      EXPECT_EQ(v.type, FPDF_FORMFIELD_COMBOBOX);
      EXPECT_EQ(v.gekozen, 0);
    }
  }
  // Comparing the whole map checks two things at once: "groen" is on, and no other button of the
  // group is.
  EXPECT_EQ(radio_aan, (std::map<std::string, int>{{"groen", 1}}));
}

// Changes each kind of field through the form calls, saves, and reads the result from a newly
// opened copy. The inner scope closes the first form before the copy is examined, so the checks
// rest only on the saved bytes.
TEST(PdfmotorFormulier, InvullenEnBewaren) {
  std::string bewaard;
  {
    Formulier f(lees_fixture("formulier.pdf"));
    for (const auto& v : f.velden()) {
      FPDF_ANNOTATION a = FPDFPage_GetAnnot(f.pagina, v.index);
      if (v.naam == "adres") {
        // The selection calls below name no field: they act on whichever one has focus. The order
        // is therefore focus, select all, replace, and then drop focus so that the edit is
        // committed.
        ASSERT_TRUE(FORM_SetFocusedAnnot(f.form, a));
        FORM_SelectAllText(f.form, f.pagina);
        std::u16string s = u"Dorpsstraat 1 \u00e9";
        std::vector<unsigned short> w(s.begin(), s.end());
        // The engine takes a zero-terminated UTF-16 string, and the vector copy of s does not
        // include a terminator.
        w.push_back(0);
        FORM_ReplaceSelection(f.form, f.pagina, w.data());
        FORM_ForceToKillFocus(f.form);
      } else if (v.naam == "aanvraag.naam") {
        FORM_SetFocusedAnnot(f.form, a);
        FORM_SelectAllText(f.form, f.pagina);
        // Just the terminator: replacing the full selection with an empty string clears the field.
        const unsigned short leeg[] = {0};
        FORM_ReplaceSelection(f.form, f.pagina, leeg);
        FORM_ForceToKillFocus(f.form);
      } else if (v.naam == "akkoord") {
        f.klik(v);
      } else if (v.naam == "kleur" && v.exportwaarde == "blauw") {
        f.klik(v);
      } else if (v.naam == "stad") {
        FORM_SetFocusedAnnot(f.form, a);
        // The list has three options, so index 2 is "Zwolle", while index 9 lies outside it and
        // must be refused without disturbing the selection just made.
        EXPECT_TRUE(FORM_SetIndexSelected(f.form, f.pagina, 2, true));
        EXPECT_FALSE(FORM_SetIndexSelected(f.form, f.pagina, 9, true));
        FORM_ForceToKillFocus(f.form);
      }
      FPDFPage_CloseAnnot(a);
    }
    bewaard = f.bewaar();
  }
  ASSERT_FALSE(bewaard.empty());
  Formulier g(bewaard);
  ASSERT_NE(g.doc, nullptr);
  std::map<std::string, int> radio_aan;
  for (const auto& v : g.velden()) {
    if (v.naam == "adres") {
      // The typed U+00E9 appears as ? because lees() reduces text to ASCII. The later tests
      // compare exact UTF-16 through waarde_van().
      EXPECT_EQ(v.waarde, "Dorpsstraat 1 ?");
    } else if (v.naam == "aanvraag.naam") {
      EXPECT_EQ(v.waarde, "");
    } else if (v.naam == "akkoord") {
      EXPECT_TRUE(v.aan);
    } else if (v.naam == "kleur" && v.aan) {
      radio_aan[v.exportwaarde]++;
    } else if (v.naam == "stad") {
      EXPECT_EQ(v.gekozen, 2);
    }
  }
  // "groen" was on in the fixture, so this also shows that clicking "blauw" switched the old
  // choice off.
  EXPECT_EQ(radio_aan, (std::map<std::string, int>{{"blauw", 1}}));
  // The page text survives a save.
  EXPECT_EQ(pagina_tekst(g.doc, 0).rfind("Naam:", 0), 0u);
}

// A radio button differs from a checkbox here: clicking the one that is on must not clear it. The
// second velden() call is needed, as the first list still holds the state from before the click.
TEST(PdfmotorFormulier, NogmaalsKlikkenOpRadioLaatHemAan) {
  Formulier f(lees_fixture("formulier.pdf"));
  for (const auto& v : f.velden())
    if (v.naam == "kleur" && v.aan) f.klik(v);
  int aan = 0;
  for (const auto& v : f.velden())
    if (v.naam == "kleur" && v.aan) ++aan;
  EXPECT_EQ(aan, 1);
}

TEST(PdfmotorFormulier, VlaggenVanAnnotatie) {
  Formulier f(lees_fixture("formulier.pdf"));
  FPDF_ANNOTATION a = FPDFPage_GetAnnot(f.pagina, 0);
  ASSERT_NE(a, nullptr);
  int oud = FPDFAnnot_GetFlags(a);
  // The hidden bit is added to the existing flags, so the comparison below also notices any other
  // flag getting lost.
  EXPECT_TRUE(FPDFAnnot_SetFlags(a, oud | FPDF_ANNOT_FLAG_HIDDEN));
  EXPECT_EQ(FPDFAnnot_GetFlags(a), oud | FPDF_ANNOT_FLAG_HIDDEN);
  FPDFPage_CloseAnnot(a);
  EXPECT_EQ(FPDFPage_GetAnnot(f.pagina, 99), nullptr);
}

// A one-page form with one text field; extra holds more entries of the field.
std::string tekstformulier(const std::string& extra) {
  // References follow the order of the strings, which become objects 1 to 5. Object 4 is both
  // field and widget, so it is listed under /Fields and under /Annots. Size 0 in /DA asks for an
  // automatic font size, and the rectangle is 120 wide and 20 high; the comb test relies on these
  // measures.
  return maak_pdf({"<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [4 0 R] /DR << /Font << /Helv 5 0 R >> >> "
                   "/DA (/Helv 0 Tf 0 g) >> >>",
                   "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                   "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 200] /Annots [4 0 R] >>",
                   "<< /Type /Annot /Subtype /Widget /FT /Tx /T (f) /Rect [10 100 130 120] /P 3 0 R " + extra + " >>",
                   "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"});
}

// Types the text over the whole field, as the form filler does, and saves.
std::string typ_en_bewaar(const std::string& pdf, const std::u16string& tekst) {
  Formulier f(pdf);
  FPDF_ANNOTATION a = FPDFPage_GetAnnot(f.pagina, 0);
  EXPECT_TRUE(FORM_SetFocusedAnnot(f.form, a));
  FORM_SelectAllText(f.form, f.pagina);
  // Copies UTF-16 units as they are, so a character outside the basic plane stays a surrogate
  // pair.
  std::vector<unsigned short> w(tekst.begin(), tekst.end());
  w.push_back(0);
  FORM_ReplaceSelection(f.form, f.pagina, w.data());
  // Must come before saving, since losing focus is what commits the typed text to the field.
  FORM_ForceToKillFocus(f.form);
  FPDFPage_CloseAnnot(a);
  return f.bewaar();
}

// Reads the value of the first annotation from a freshly opened document, keeping full UTF-16
// where lees() would reduce it to ASCII. With no value, buf keeps its single zero unit.
std::u16string waarde_van(const std::string& pdf) {
  Formulier f(pdf);
  FPDF_ANNOTATION a = FPDFPage_GetAnnot(f.pagina, 0);
  unsigned long n = FPDFAnnot_GetFormFieldValue(f.form, a, nullptr, 0);
  std::vector<unsigned short> buf(n / 2 + 1);
  if (n) FPDFAnnot_GetFormFieldValue(f.form, a, buf.data(), n);
  FPDFPage_CloseAnnot(a);
  return utf16_uit(buf);
}

// The saved document's field, its appearance stream and the form dictionary.
struct Bewaard {
  std::unique_ptr<pdfmotor::Document> doc;
  std::string uiterlijk;
  bool vraagt_uiterlijken = false;
};
// Inspects the file through the engine's own object model instead of the public form calls. It
// looks at the first annotation of the first page, which in tekstformulier() is the only field.
// When loading fails, doc is null and the other members keep their defaults.
Bewaard open_bewaard(const std::string& bytes) {
  Bewaard b;
  pdfmotor::LaadFout fout{};
  b.doc = pdfmotor::laad_document(bytes, "", fout);
  if (!b.doc) return b;
  auto pagina = b.doc->paginas.at(0).dict;
  auto widget = b.doc->los(b.doc->in(pagina, "Annots")->rij.at(0));
  auto n = b.doc->in(b.doc->in(widget, "AP"), "N");
  // uiterlijk holds the unpacked drawing operators. It stays empty if /N is absent, is not a
  // stream or cannot be unpacked.
  if (n && n->soort == pdfmotor::Soort::Stroom) b.uiterlijk = pdfmotor::pak_uit(*b.doc, n).value_or("");
  auto af = b.doc->in(b.doc->root(), "AcroForm");
  auto na = b.doc->in(af, "NeedAppearances");
  // A missing entry, or one that is not a boolean, counts as not asking.
  b.vraagt_uiterlijken = na && na->soort == pdfmotor::Soort::Bool && na->waarheid;
  return b;
}

// Typing keeps at most MaxLen characters of a text field, as PDFium does; a
// character outside the basic plane counts once and is never split.
TEST(PdfmotorFormulier, MaxLenKnipt) {
  struct Geval {
    std::string extra;
    std::u16string getypt, bewaard;
  } gevallen[] = {
      {"/MaxLen 6", u"Proef 3 \u00e9", u"Proef "},
      {"/MaxLen 3", u"ab\U0001F600cd", u"ab\U0001F600"},
      {"/MaxLen 20", u"kort", u"kort"},
      {"/MaxLen 0", u"zonder grens", u"zonder grens"},
      {"", u"zonder grens", u"zonder grens"},
  };
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.extra);
    EXPECT_EQ(waarde_van(typ_en_bewaar(tekstformulier(g.extra), g.getypt)), g.bewaard);
  }
}

// A comb field (flag bit 25) draws each character centred in one of MaxLen
// equal cells; the field is 120 wide, so the cells are 20 wide.
TEST(PdfmotorFormulier, KamveldEenTekenPerCel) {
  // 16777216 is 2 to the power 24, which is bit 25 when counting from 1. Nine digits are typed and
  // MaxLen keeps six, so six positioned characters are expected.
  Bewaard b = open_bewaard(typ_en_bewaar(tekstformulier("/MaxLen 6 /Ff 16777216"), u"123456789"));
  ASSERT_TRUE(b.doc);
  std::vector<double> midden;
  pdfmotor::Lezer l{b.uiterlijk, 0};
  std::vector<std::string> woorden;
  for (std::string w = l.woord(); !w.empty(); w = l.woord()) {
    // The six operands of Tm come before the operator, and the horizontal position is the fifth,
    // hence the second word from the end. This works because the operator itself is pushed only
    // after the test.
    if (w == "Tm" && woorden.size() >= 6) {
      double x = std::atof(woorden[woorden.size() - 2].c_str());
      // Helvetica digits are 556 thousandths wide; the automatic size of a
      // field 20 high is 12.
      midden.push_back(x + 0.556 * 12 / 2);
    }
    woorden.push_back(w);
  }
  ASSERT_EQ(midden.size(), 6u) << b.uiterlijk;
  // Centres fall at 10, 30, up to 110. A digit is 6.672 wide at size 12, so the first one has to
  // start at 6.664 to be centred on 10.
  for (std::size_t i = 0; i < midden.size(); ++i) EXPECT_NEAR(midden[i], 20.0 * i + 10, 0.01) << i;
}

// An answer the font cannot show keeps its exact value and asks viewers to
// draw the fields themselves; one it can show does not. (No one shipped font
// has both Arabic and Han.)
TEST(PdfmotorFormulier, OnbekendTekenVraagtOmUiterlijk) {
  struct Geval {
    std::u16string tekst;
    bool vraagt;
  } gevallen[] = {{u"caf\u00e9 \u20ac 5", false}, {u"\u0645\u062d\u0645\u062f \u4e2d", true}};
  for (const auto& g : gevallen) {
    std::string bytes = typ_en_bewaar(tekstformulier(""), g.tekst);
    // The stored value has to match exactly in both cases; whether the font can draw it may affect
    // only the request to viewers.
    EXPECT_EQ(waarde_van(bytes), g.tekst);
    EXPECT_EQ(open_bewaard(bytes).vraagt_uiterlijken, g.vraagt);
  }
}

}  // namespace
