/*
 * Reads the fillable fields of a PDF form into Veld records and writes answers back into a copy,
 * both through a table of PDFium functions. Reading goes page by page: widgets are collected,
 * labelled from their tooltip or the printed text around them, radio buttons of one name merged
 * into one Veld, and the result put in reading order. Writing opens the source bytes again and
 * finds each widget by the page and annotation index stored while reading, so both must work on
 * the same document. The functions that take paths hold the lock from pdfium_slot; those that take
 * a table do not lock themselves.
 */
#include "invullen/formulier_pdf.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>
#include <mutex>
#include <unordered_map>

#include "invullen/handtekening.h"
#include "kern/heel_schrijven.h"
#include "kern/tekens.h"
#include "kern/teksten.h"
#include "kern/unicode.h"
#include "kern/utf8.h"

namespace {

constexpr int WIDGET = 20;  // FPDF_ANNOT_WIDGET
// Masks for the field flags word, tested with &, so several can be set at once.
constexpr int VLAG_ALLEEN_LEZEN = 1;
constexpr int VLAG_VERPLICHT = 2;
constexpr int VLAG_MEERREGELIG = 4096;
// In points: tops less than 6 apart count as one row, exactly 6 apart as two.
constexpr float ZELFDE_RIJ = 6.0f;


// Joins with single spaces from index vanaf on; a vanaf at or past the end gives an empty text.
std::string samen(const std::vector<std::string>& woorden, std::size_t vanaf = 0) {
  std::string uit;
  for (std::size_t i = vanaf; i < woorden.size(); ++i) {
    if (i > vanaf) uit += ' ';
    uit += woorden[i];
  }
  return uit;
}

// The test below 0x80 keeps the argument within what std::isalpha accepts; U+AA is the first
// letter outside ASCII, so the range before it needs no lookup.
bool is_letter(char32_t c) { return (c < 0x80 && std::isalpha(static_cast<int>(c))) || (c >= 0xAA && unicode::is_alfabetisch(c)); }

bool is_ascii_cijfer(char32_t c) { return c >= '0' && c <= '9'; }

// Whether a word reads as a word rather than a stray mark ("x", "rdl", "...").
bool leest_als_woord(std::string_view woord) {
  // Small vowels are enough here: a word with a letter that is not small is accepted before its
  // vowels count.
  static const std::u32string KLINKERS = U"aeiouáéíóúëïöüè";
  bool letters = false, cijfer = false, niet_klein = false, klinker = false, euro = false;
  for (std::size_t pos = 0; pos < woord.size();) {
    char32_t c = utf8::volgende(woord, pos);
    if (is_ascii_cijfer(c)) cijfer = true;
    if (c == 0x20AC) euro = true;
    if (!is_letter(c)) continue;
    letters = true;
    if (!unicode::is_kleine_letter(c)) niet_klein = true;
    if (KLINKERS.find(c) != std::u32string::npos) klinker = true;
  }
  // Without letters only a digit or euro sign saves the word: "12" passes, "..." does not.
  if (!letters) return cijfer || euro;
  // One letter that is not small is enough, so an abbreviation without vowels such as "BSN"
  // passes.
  if (niet_klein) return true;
  // Small letters need a vowel or a digit: "de" and "m2" pass, "rdl" does not.
  return klinker || cijfer;
}

// Texts read from the library: first the length in bytes with the
// terminator, then the text itself.
template <class F>
std::string lees_tekst(F&& haal) {
  unsigned long n = haal(nullptr, 0ul);
  // A text of one UTF-16 unit with its terminator takes 4 bytes, so below 3 there is nothing to
  // read; the upper bound stops an absurd length from becoming an allocation.
  if (n < 3 || n > (1ul << 28)) return {};
  // Bytes rounded up to whole units, plus one unit the library is not told about, so that the
  // buffer ends in zero whatever it writes. For n = 8 this makes 5 units, of which 8 bytes are
  // offered.
  std::vector<FPDF_WCHAR> buffer((n + 1) / 2 + 1, 0);
  haal(buffer.data(), static_cast<unsigned long>((buffer.size() - 1) * 2));
  std::u16string u;
  for (FPDF_WCHAR c : buffer) {
    if (c == 0) break;
    u += static_cast<char16_t>(c);
  }
  return std::string(utf8::knip(utf8::uit_utf16(u)));
}

// The last n characters of a text.
std::string laatste_tekens(const std::string& tekst, std::size_t n) {
  // Counts characters and steps over whole ones, so the cut never lands inside a UTF-8 sequence.
  std::size_t aantal = utf8::aantal_tekens(tekst);
  if (aantal <= n) return tekst;
  std::size_t pos = 0;
  for (std::size_t i = 0; i < aantal - n; ++i) utf8::volgende(tekst, pos);
  return tekst.substr(pos);
}

// NaN would break the ordering that sorting by coordinates needs, so NaN and infinity become 0.
float eindig(float v) { return std::isfinite(v) ? v : 0.0f; }

// A widget's rectangle with finite edges and its top above its bottom.
struct Vak {
  float L, B, R, T;
};

// Page coordinates grow upwards, so the top is the larger of the two vertical edges.
Vak normaal(const FS_RECTF& r) {
  Vak v{eindig(r.left), eindig(r.bottom), eindig(r.right), eindig(r.top)};
  if (v.B > v.T) std::swap(v.B, v.T);
  return v;
}

// What one page's reading needs.
struct Pagina {
  const PdfiumTabel& t;
  FPDF_FORMHANDLE formulier;
  FPDF_PAGE pagina;
  FPDF_TEXTPAGE tekst;
  // The order is left, top, right, bottom, unlike the L, B, R, T of Vak; b is the top here.
  // Without a text page the answer is empty, and labels then fall back on the tooltip or the field
  // name.
  std::string vak(double l, double b, double r, double o) const {
    if (!tekst) return {};
    return pagina_tekst_in_vak(t.FPDFText_GetBoundedText, tekst, l, b, r, o);
  }
};

// How far the boxes beside a widget may reach: up to the nearest other widget
// on the same row, so that a label never takes in the text that belongs to
// its neighbour ("[ ] Yes [ ] No" gives "Yes" and "No").
struct Grenzen {
  // Infinite by default, so the min and max in label_van change nothing when there is no
  // neighbour.
  float links = -std::numeric_limits<float>::infinity();
  float rechts = std::numeric_limits<float>::infinity();
};

// Pages with more widgets than this keep the plain boxes.
constexpr std::size_t MAX_BUREN = 2000;

Grenzen grenzen_van(const std::vector<Vak>& vakken, const Vak& zelf) {
  Grenzen g;
  // Each widget is compared with all others, so the work grows with the square of their number:
  // 2000 widgets already take 4 million steps.
  if (vakken.size() > MAX_BUREN) return g;
  for (const Vak& ander : vakken) {
    // Same row means that the heights overlap; boxes that only touch do not count.
    if (std::min(zelf.T, ander.T) <= std::max(zelf.B, ander.B)) continue;  // not on the same row
    // Only a widget wholly to one side sets a bound. The list holds the widget itself as well, but
    // with a normal width it lies on neither side of itself.
    if (ander.L >= zelf.R) g.rechts = std::min(g.rechts, ander.L);
    else if (ander.R <= zelf.L) g.links = std::max(g.links, ander.R);
  }
  return g;
}

// The label of a widget: tooltip, text right (boxes only), left, above, name.
std::string label_van(const Pagina& p, int type, const std::string& tip, const std::string& naam, const Vak& v,
                      const Grenzen& g) {
  const float L = v.L, B = v.B, R = v.R, T = v.T;
  if (!tip.empty()) return tip;
  if (type == FPDF_FORMFIELD_CHECKBOX || type == FPDF_FORMFIELD_RADIOBUTTON) {
    // Starts 1 point past the box and stops 1 point before the neighbour: with R = 60 and a next
    // widget at 100 it reads from 61 to 99, not up to 320.
    if (auto s = schoon_label(p.vak(R + 1, T + 2, std::min(R + 260, g.rechts - 1), B - 2)); !s.empty()) return s;
  }
  // At most 260 points to the left, but not past the page edge at 0 or the neighbour: with L = 300
  // and a neighbour ending at 150 it reads from 151 to 299.
  if (auto s = schoon_label(p.vak(std::max({L - 260.0f, 0.0f, g.links + 1}), T + 2, L - 1, B - 2)); !s.empty()) {
    // Keeps the end of a long text, as those words stand nearest the widget; the second trim is
    // for a cut that falls on a space.
    if (utf8::aantal_tekens(s) > 80) s = std::string(utf8::knip(laatste_tekens(s, 80)));
    if (!s.empty()) return s;
  }
  // A band from 1 to 22 points above the widget, a little wider than the widget itself.
  if (auto s = schoon_label(p.vak(L - 4, T + 22, R + 40, T + 1)); !s.empty()) return s;
  return leesbare_veldnaam(naam).value_or("");
}

// The printed text directly above a text field: bands of 8 points upwards.
std::string boven_van(const Pagina& p, float L, float R, float T) {
  // Lower edge of the first band with text, and upper edge of the last band joined to it.
  std::optional<float> laag, hoog;
  // Twelve bands, so the search ends 96 points above the field.
  for (int k = 0; k <= 88; k += 8) {
    bool tekst = !p.vak(L - 18, T + k + 8, R + 4, T + k).empty();
    if (tekst) {
      if (!laag) laag = T + k;
      // Moves up with every further band that has text. With T = 700 and text in the bands at k =
      // 8 and k = 16, laag stays 708 and hoog ends at 724.
      hoog = T + k + 8;
    } else if (laag) {
      // The first empty band after text closes the block; empty bands before any text are merely
      // passed over.
      break;
    }
  }
  if (!laag) return {};
  // The block is read again as one box instead of joining the bands, because a line lying across a
  // band edge could turn up in both.
  return vanaf_eerste_woord(p.vak(L - 18, *hoog, R + 4, *laag));
}

// Decimal digits only, nothing else; none when empty or too large.
std::optional<std::uint64_t> cijfers(std::string_view s) {
  if (s.empty()) return std::nullopt;
  std::uint64_t v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    auto d = static_cast<std::uint64_t>(c - '0');
    // Tested before multiplying, since unsigned arithmetic would wrap silently. At v =
    // 1844674407370955161 a further 5 just fits and a 6 is refused.
    if (v > (std::numeric_limits<std::uint64_t>::max() - d) / 10) return std::nullopt;
    v = v * 10 + d;
  }
  return v;
}

// A signed 32-bit decimal number with an optional "+" or "-".
std::optional<std::int32_t> ontleed_met_teken(std::string_view s) {
  bool min = !s.empty() && s[0] == '-';
  // At most one sign is taken off; what is left must be digits only, so "-" and "+-5" give none.
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) s.remove_prefix(1);
  auto v = cijfers(s);
  // The negative side reaches one further: -2147483648 fits, 2147483648 does not.
  if (!v || *v > (min ? 2147483648ull : 2147483647ull)) return std::nullopt;
  // Negated in 64 bits, because 2147483648 itself does not fit in 32 signed bits.
  return static_cast<std::int32_t>(min ? -static_cast<std::int64_t>(*v) : static_cast<std::int64_t>(*v));
}

// Owners of the library's handles for one page and one annotation.
struct PaginaHouder {
  const PdfiumTabel& t;
  FPDF_FORMHANDLE formulier;
  FPDF_PAGE pagina = nullptr;
  FPDF_TEXTPAGE tekst = nullptr;
  // Loads the page, announces it to the form filler, then opens its text if asked for; the
  // destructor undoes these in reverse. The document and form handle must outlive this object.
  PaginaHouder(const PdfiumTabel& tabel, FPDF_DOCUMENT doc, FPDF_FORMHANDLE f, int index, bool met_tekst)
      : t(tabel), formulier(f) {
    pagina = t.FPDF_LoadPage(doc, index);
    // pagina stays null after a failed load; users must test it, and the destructor then has
    // nothing to close.
    if (!pagina) return;
    if (formulier) t.FORM_OnAfterLoadPage(pagina, formulier);
    if (met_tekst) tekst = t.FPDFText_LoadPage(pagina);
  }
  ~PaginaHouder() {
    if (!pagina) return;
    if (tekst) t.FPDFText_ClosePage(tekst);
    if (formulier) t.FORM_OnBeforeClosePage(pagina, formulier);
    t.FPDF_ClosePage(pagina);
  }
  // A copy would close the same handles twice.
  PaginaHouder(const PaginaHouder&) = delete;
  PaginaHouder& operator=(const PaginaHouder&) = delete;
};

struct AnnotHouder {
  const PdfiumTabel& t;
  FPDF_ANNOTATION a;
  // The handle may be null, so users test a first; it must be closed before its page, hence an
  // AnnotHouder is always declared inside the scope of a PaginaHouder.
  AnnotHouder(const PdfiumTabel& tabel, FPDF_PAGE pagina, int index) : t(tabel), a(t.FPDFPage_GetAnnot(pagina, index)) {}
  ~AnnotHouder() {
    if (a) t.FPDFPage_CloseAnnot(a);
  }
  AnnotHouder(const AnnotHouder&) = delete;
  AnnotHouder& operator=(const AnnotHouder&) = delete;
};

void lees_pagina(const PdfiumTabel& t, FPDF_DOCUMENT doc, FPDF_FORMHANDLE formulier, int index,
                 std::vector<Veld>& uit) {
  PaginaHouder ph(t, doc, formulier, index, true);
  if (!ph.pagina) return;
  Pagina p{t, formulier, ph.pagina, ph.tekst};
  std::vector<Veld> velden;
  // Holds positions in velden, valid only until that is sorted. The map lives for one page, so
  // buttons of the same name on another page start a Veld of their own.
  std::unordered_map<std::string, std::size_t> groepen;  // radio group name -> its Veld
  int aantal = t.FPDFPage_GetAnnotCount(ph.pagina);
  std::vector<Vak> vakken;  // every widget of the page
  // A separate first pass, because the nearest neighbour of a widget may come later in the
  // annotation order. Fields skipped below, such as read-only ones, are included and so still
  // bound the labels beside them.
  for (int i = 0; i < aantal; ++i) {
    AnnotHouder ah(t, ph.pagina, i);
    FS_RECTF r{};
    if (ah.a && t.FPDFAnnot_GetSubtype(ah.a) == WIDGET && t.FPDFAnnot_GetRect(ah.a, &r))
      vakken.push_back(normaal(r));
  }
  for (int i = 0; i < aantal; ++i) {
    AnnotHouder ah(t, ph.pagina, i);
    FPDF_ANNOTATION a = ah.a;
    if (!a || t.FPDFAnnot_GetSubtype(a) != WIDGET) continue;
    int type = t.FPDFAnnot_GetFormFieldType(formulier, a);
    // Relies on PDFium's numbering, where check box up to signature follow each other; unknown
    // types and push buttons lie below, XFA types above.
    if (type < FPDF_FORMFIELD_CHECKBOX || type > FPDF_FORMFIELD_SIGNATURE) continue;
    int vlaggen = t.FPDFAnnot_GetFormFieldFlags(formulier, a);
    if (vlaggen & VLAG_ALLEEN_LEZEN) continue;
    std::string naam = lees_tekst([&](FPDF_WCHAR* b, unsigned long n) {
      return t.FPDFAnnot_GetFormFieldName(formulier, a, b, n);
    });
    std::string tip = lees_tekst([&](FPDF_WCHAR* b, unsigned long n) {
      return t.FPDFAnnot_GetFormFieldAlternateName(formulier, a, b, n);
    });
    FS_RECTF r{};
    t.FPDFAnnot_GetRect(a, &r);
    const Vak vak = normaal(r);
    const float L = vak.L, B = vak.B, R = vak.R, T = vak.T;
    const Grenzen grenzen = grenzen_van(vakken, vak);
    std::string label = label_van(p, type, tip, naam, vak, grenzen);
    std::string boven;
    if (type == FPDF_FORMFIELD_TEXTFIELD || type == FPDF_FORMFIELD_SIGNATURE) boven = boven_van(p, L, R, T);
    if (type == FPDF_FORMFIELD_RADIOBUTTON) {
      std::string export_waarde = lees_tekst([&](FPDF_WCHAR* b, unsigned long n) {
        return t.FPDFAnnot_GetFormFieldExportValue(formulier, a, b, n);
      });
      // Read apart from label, which prefers the tooltip; for a radio button the tooltip serves as
      // the question of the whole group.
      std::string optie = p.vak(R + 1, T + 2, std::min(R + 200, grenzen.rechts - 1), B - 2);
      if (optie.empty()) optie = export_waarde;
      bool aan = t.FPDFAnnot_IsChecked(formulier, a);
      if (auto g = groepen.find(naam); g != groepen.end()) {
        Veld& groep = velden[g->second];
        // The size before this option is added is its own index: if the third button is on, opties
        // holds two entries and waarde becomes "2".
        if (aan) groep.waarde = std::to_string(groep.opties.size());
        // annots and opties grow together, so one index points to both the option and its widget;
        // schrijf_veld depends on that.
        groep.annots.push_back(static_cast<std::uint32_t>(i));
        groep.opties.push_back(std::move(optie));
        continue;
      }
      Veld v;
      v.annots = {static_cast<std::uint32_t>(i)};
      v.naam = naam;
      v.opties = {std::move(optie)};
      // The first button has index 0; an empty text means that no button seen so far is on.
      v.waarde = aan ? "0" : "";
      v.verplicht = (vlaggen & VLAG_VERPLICHT) != 0;
      v.rect = {L, B, R, T};
      v.pagina = static_cast<std::uint32_t>(index);
      v.x = L;
      v.y = T;
      v.soort = VeldSoort::Rondje;
      v.vraagtekst = tip;
      // The question is sought in a band 300 points wide above the first button. The label comes
      // last, since for a radio button it is normally the text of that one option.
      if (v.vraagtekst.empty()) v.vraagtekst = p.vak(L - 4, T + 22, L + 300, T + 1);
      if (v.vraagtekst.empty()) v.vraagtekst = leesbare_veldnaam(naam).value_or("");
      if (v.vraagtekst.empty()) v.vraagtekst = label;
      // The size before push_back is the position the new Veld will get.
      groepen.emplace(naam, velden.size());
      velden.push_back(std::move(v));
      continue;
    }
    Veld v;
    v.annots = {static_cast<std::uint32_t>(i)};
    // naam is empty or unspecified after this move; later code must use v.naam.
    v.naam = std::move(naam);
    v.vraagtekst = label;
    v.boven = std::move(boven);
    v.rect = {L, B, R, T};
    v.pagina = static_cast<std::uint32_t>(index);
    v.x = L;
    v.y = T;
    v.meerregelig = (vlaggen & VLAG_MEERREGELIG) != 0;
    v.verplicht = (vlaggen & VLAG_VERPLICHT) != 0;
    if (type == FPDF_FORMFIELD_CHECKBOX) {
      v.soort = VeldSoort::Vinkje;
      v.waarde = t.FPDFAnnot_IsChecked(formulier, a) ? "1" : "";
    } else if (type == FPDF_FORMFIELD_COMBOBOX || type == FPDF_FORMFIELD_LISTBOX) {
      v.soort = VeldSoort::Lijst;
      int n = t.FPDFAnnot_GetOptionCount(formulier, a);
      for (int j = 0; j < n; ++j) {
        v.opties.push_back(lees_tekst([&](FPDF_WCHAR* b, unsigned long m) {
          return t.FPDFAnnot_GetOptionLabel(formulier, a, j, b, m);
        }));
        // With several options selected the last one wins; with none waarde stays empty.
        if (t.FPDFAnnot_IsOptionSelected(formulier, a, j)) v.waarde = std::to_string(j);
      }
    } else {
      v.soort = VeldSoort::Tekst;
      v.waarde = lees_tekst([&](FPDF_WCHAR* b, unsigned long n) {
        return t.FPDFAnnot_GetFormFieldValue(formulier, a, b, n);
      });
      // A plain text field also counts as a signature when its label or name asks for one.
      v.handtekening = type == FPDF_FORMFIELD_SIGNATURE || is_handtekening_vraag(label) ||
                       is_handtekening_vraag(v.naam);
    }
    velden.push_back(std::move(v));
  }
  // Only now, as sorting would make the positions in groepen wrong.
  sorteer_leesvolgorde(velden);
  for (auto& v : velden) uit.push_back(std::move(v));
}

// A click in the middle of the widget, as the form filler's user would.
void klik_midden(const PdfiumTabel& t, FPDF_FORMHANDLE formulier, FPDF_PAGE pagina, FPDF_ANNOTATION a) {
  FS_RECTF r{};
  // A click flips a check box, so callers first compare its state with the wanted one.
  if (!t.FPDFAnnot_GetRect(a, &r)) return;
  float x = (r.left + r.right) * 0.5f;
  float y = (r.top + r.bottom) * 0.5f;
  t.FORM_OnLButtonDown(formulier, pagina, 0, static_cast<double>(x), static_cast<double>(y));
  t.FORM_OnLButtonUp(formulier, pagina, 0, static_cast<double>(x), static_cast<double>(y));
  t.FORM_ForceToKillFocus(formulier);
}

void schrijf_veld(const PdfiumTabel& t, FPDF_FORMHANDLE formulier, FPDF_PAGE pagina, const Veld& v) {
  if (v.annots.empty()) return;
  std::uint32_t index = v.annots.front();
  if (v.soort == VeldSoort::Rondje) {
    // An empty, unreadable or too large answer leaves the whole group as it is; otherwise the
    // answer picks which button's annotation to use.
    auto k = antwoord_index(v.waarde);
    if (!k || *k >= v.annots.size()) return;
    index = v.annots[*k];
  }
  // The library takes a signed index, so a larger one must not reach the cast.
  if (index > static_cast<std::uint32_t>(std::numeric_limits<int>::max())) return;
  AnnotHouder ah(t, pagina, static_cast<int>(index));
  FPDF_ANNOTATION a = ah.a;
  if (!a) return;
  switch (v.soort) {
    case VeldSoort::Tekst: {
      // Signature fields are read as text but never typed into.
      if (t.FPDFAnnot_GetFormFieldType(formulier, a) == FPDF_FORMFIELD_SIGNATURE) return;
      if (is_handtekening_merk(v.waarde)) return;
      std::string nu = lees_tekst([&](FPDF_WCHAR* b, unsigned long n) {
        return t.FPDFAnnot_GetFormFieldValue(formulier, a, b, n);
      });
      // Text that is already right causes no form events at all.
      if (nu == v.waarde) return;
      std::u16string w = utf8::naar_utf16(v.waarde);
      std::vector<FPDF_WCHAR> breed(w.begin(), w.end());
      // The library reads the text up to a terminating zero, which the u16string iterators do not
      // include.
      breed.push_back(0);
      // The order matters: the field needs focus before its text can be selected, and the
      // selection is what gets replaced, so without selecting all the old text would stay. Losing
      // focus makes the form filler store the value. An empty answer clears the field this way.
      t.FORM_SetFocusedAnnot(formulier, a);
      t.FORM_SelectAllText(formulier, pagina);
      t.FORM_ReplaceSelection(formulier, pagina, breed.data());
      t.FORM_ForceToKillFocus(formulier);
      return;
    }
    case VeldSoort::Vinkje: {
      // Any text that is not empty means ticked; the reader itself gives "1".
      bool gewenst = !v.waarde.empty();
      if (static_cast<bool>(t.FPDFAnnot_IsChecked(formulier, a)) != gewenst) klik_midden(t, formulier, pagina, a);
      return;
    }
    case VeldSoort::Rondje:
      // A button that is already on gets no click, since some groups let a second click turn it
      // off.
      if (!t.FPDFAnnot_IsChecked(formulier, a)) klik_midden(t, formulier, pagina, a);
      return;
    case VeldSoort::Lijst: {
      // No answer keeps the choice that the document already has.
      if (v.waarde.empty()) return;
      auto keuze = ontleed_met_teken(v.waarde);
      if (!keuze) return;
      t.FORM_SetFocusedAnnot(formulier, a);
      t.FORM_SetIndexSelected(formulier, pagina, *keuze, 1);
      t.FORM_ForceToKillFocus(formulier);
      return;
    }
  }
}

}  // namespace

std::optional<std::uint64_t> antwoord_index(std::string_view waarde) {
  // One leading "+" is allowed: "+2" gives 2, while "++2" and an empty text give none.
  if (!waarde.empty() && waarde[0] == '+') waarde.remove_prefix(1);
  return cijfers(waarde);
}

std::string_view veldsoort_naam(VeldSoort soort) {
  switch (soort) {
    case VeldSoort::Tekst: return "Tekst";
    case VeldSoort::Vinkje: return "Vinkje";
    case VeldSoort::Rondje: return "Rondje";
    case VeldSoort::Lijst: return "Lijst";
  }
  // Reached only by a value outside the enumeration.
  return "Vinkje";
}

std::optional<std::string> leesbare_veldnaam(std::string_view naam) {
  // Only the last part of a dotted name is kept. "form1.Naam_aanvrager[0]" becomes
  // "Naam_aanvrager[0]", then "Naam aanvrager[0]", and without its trailing index "Naam
  // aanvrager".
  if (auto punt = naam.rfind('.'); punt != std::string_view::npos) naam.remove_prefix(punt + 1);
  std::string s(naam);
  std::replace(s.begin(), s.end(), '_', ' ');
  std::replace(s.begin(), s.end(), '-', ' ');
  while (!s.empty() && ((s.back() >= '0' && s.back() <= '9') || s.back() == '[' || s.back() == ']')) s.pop_back();
  s = std::string(utf8::knip(s));
  static const char* const NIETSZEGGEND[] = {"text",   "veld",  "fill",   "tekst",    "field",
                                             "radio",  "group", "button", "checkbox", "textfield",
                                             "tekstveld", "check box", "selectievakje"};
  // Compared as a whole and without regard to case: "Text1" has become "text" and is refused,
  // "tekst naam" stays.
  std::string klein = unicode::kleine_letters(s);
  if (klein.empty()) return std::nullopt;
  for (const char* w : NIETSZEGGEND)
    if (klein == w) return std::nullopt;
  int letters = 0;
  for (std::size_t pos = 0; pos < s.size();)
    if (is_letter(utf8::volgende(s, pos))) ++letters;
  // A single letter says too little: "A1" has become "A" here and gives none.
  if (letters < 2) return std::nullopt;
  return s;
}

std::string vanaf_eerste_woord(std::string_view tekst) {
  auto woorden = tekens::herstelde_woorden(tekst);
  for (std::size_t i = 0; i < woorden.size(); ++i)
    if (leest_als_woord(woorden[i])) return samen(woorden, i);
  // If no word reads as a word, all of them are kept rather than returning nothing.
  return samen(woorden);
}

std::string schoon_label(std::string tekst) {
  std::string s(utf8::knip(tekst));
  // Takes off fill-in lines in any mixture of dots, underscores and ellipses. "Naam: ....." loses
  // its dots here, then the space, the colon and any space before that, and ends as "Naam".
  for (;;) {
    if (!s.empty() && (s.back() == '.' || s.back() == '_')) {
      s.pop_back();
    } else if (utf8::eindigt_op(s, "\u2026")) {
      // The ellipsis is three bytes in UTF-8.
      s.resize(s.size() - 3);
    } else {
      break;
    }
  }
  s = std::string(utf8::knip(s));
  while (!s.empty() && s.back() == ':') s.pop_back();
  s = std::string(utf8::knip(s));
  return vanaf_eerste_woord(s);
}

std::string pagina_tekst_in_vak(decltype(&::FPDFText_GetBoundedText) begrensde_tekst, FPDF_TEXTPAGE tekstpagina,
                                double links, double boven, double rechts, double onder) {
  // The call without a buffer gives the number of units needed; boven is the larger coordinate, as
  // the page's y axis points up.
  int n = begrensde_tekst(tekstpagina, links, boven, rechts, onder, nullptr, 0);
  if (n < 1) return {};
  std::vector<unsigned short> buffer(static_cast<std::size_t>(n) + 1, 0);
  int gekregen = begrensde_tekst(tekstpagina, links, boven, rechts, onder, buffer.data(), n + 1);
  // Keeps the end of the range inside the buffer, even if the second call reports a negative or
  // larger count.
  std::size_t m = static_cast<std::size_t>(std::clamp(gekregen, 0, n + 1));
  std::u16string u(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(m));
  std::string tekst = utf8::uit_utf16(u);
  std::string schoon;
  for (std::size_t pos = 0; pos < tekst.size();) {
    char32_t c = utf8::volgende(tekst, pos);
    // Control characters, line breaks among them, become spaces so that words on separate lines do
    // not run together.
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) c = ' ';
    utf8::voeg_toe(schoon, c);
  }
  return samen(tekens::herstelde_woorden(schoon));
}

// Compares one pair only and cannot serve as the order for std::sort: tops 100, 96 and 92 make the
// first two one row and the last two one row, but not the first and the last.
bool veld_leesvolgorde(const Veld& a, const Veld& b) {
  if (std::fabs(a.y - b.y) < ZELFDE_RIJ) return a.x < b.x;
  return a.y > b.y;
}

void sorteer_leesvolgorde(std::vector<Veld>& velden) {
  // Coordinates are finite (the reader makes them so); order of indices by
  // top, highest first, then rows cut off from there.
  std::vector<std::size_t> volgorde(velden.size());
  for (std::size_t i = 0; i < volgorde.size(); ++i) volgorde[i] = i;
  std::stable_sort(volgorde.begin(), volgorde.end(),
                   [&](std::size_t a, std::size_t b) { return velden[a].y > velden[b].y; });
  std::vector<std::size_t> uit;
  uit.reserve(volgorde.size());
  for (std::size_t begin = 0; begin < volgorde.size();) {
    // A row has at least its first field, so the loop always moves on. Distance is measured from
    // that highest field, not from the previous one: tops 100, 96 and 92 give the rows {100, 96}
    // and {92}.
    std::size_t eind = begin + 1;
    while (eind < volgorde.size() && std::fabs(velden[volgorde[begin]].y - velden[volgorde[eind]].y) < ZELFDE_RIJ) ++eind;
    std::vector<std::size_t> rij(volgorde.begin() + static_cast<std::ptrdiff_t>(begin),
                                 volgorde.begin() + static_cast<std::ptrdiff_t>(eind));
    // Left to right; equal left edges in the order the reader found them.
    std::sort(rij.begin(), rij.end(), [&](std::size_t a, std::size_t b) {
      if (velden[a].x != velden[b].x) return velden[a].x < velden[b].x;
      return a < b;
    });
    uit.insert(uit.end(), rij.begin(), rij.end());
    begin = eind;
  }
  std::vector<Veld> gesorteerd;
  gesorteerd.reserve(velden.size());
  // uit holds each index exactly once, so no Veld is moved from twice.
  for (std::size_t i : uit) gesorteerd.push_back(std::move(velden[i]));
  velden = std::move(gesorteerd);
}

Resultaat<std::vector<Veld>> lees_formuliervelden_uit(const PdfiumTabel& t, std::string bytes) {
  auto pdf = open_pdf_bytes(t, std::move(bytes));
  if (!pdf) return Fout(pdf.error());
  std::vector<Veld> velden;
  // A document without a form is no error but gives an empty list.
  if (!(*pdf)->formulier) return velden;
  int paginas = t.FPDF_GetPageCount((*pdf)->document);
  for (int i = 0; i < paginas; ++i) lees_pagina(t, (*pdf)->document, (*pdf)->formulier, i, velden);
  // Numbered after all pages are read, by position among all fields: if only the third field lacks
  // a question, it gets number 3.
  for (std::size_t n = 0; n < velden.size(); ++n)
    if (velden[n].vraagtekst.empty())
      velden[n].vraagtekst = tekst_met("VeldNummer", {tekst("VeldZonderNaam"), std::to_string(n + 1)});
  return velden;
}

Resultaat<std::vector<Veld>> lees_formuliervelden(const fs::path& pad) {
  auto tabel = laad_pdfium_tabel();
  if (!tabel) return Fout(tabel.error());
  // Held until return, so opening, reading and closing the document all happen under the lock.
  std::lock_guard slot(pdfium_slot());
  auto bytes = lees_bestand(pad);
  if (!bytes) return Fout(bytes.error());
  return lees_formuliervelden_uit(**tabel, std::move(*bytes));
}

// Version 1 of the interface, with the callback that receives the blocks of the saved file.
SchrijfBuffer::SchrijfBuffer() : FPDF_FILEWRITE{1, &pdf_schrijf_blok} {}

int pdf_schrijf_blok(FPDF_FILEWRITE* schrijver, const void* data, unsigned long aantal) {
  if (aantal == 0) return 1;
  // The cast holds because the library passes back the pointer given to FPDF_SaveAsCopy, which is
  // the base of a SchrijfBuffer; the callback must not be used with any other writer.
  static_cast<SchrijfBuffer*>(schrijver)->bytes.append(static_cast<const char*>(data), aantal);
  // Anything but zero tells the library to go on.
  return 1;
}

std::optional<std::string> bewaar_document(const PdfiumTabel& t, FPDF_DOCUMENT document) {
  SchrijfBuffer buffer;
  // On failure the blocks received so far are dropped with the buffer.
  if (!t.FPDF_SaveAsCopy(document, &buffer, 0)) return std::nullopt;
  return std::move(buffer.bytes);
}

Resultaat<std::string> formulier_met_antwoorden(const PdfiumTabel& t, std::string bron,
                                                const std::vector<Veld>& velden) {
  auto pdf = open_pdf_bytes(t, std::move(bron));
  if (!pdf) return Fout(pdf.error());
  FPDF_FORMHANDLE formulier = (*pdf)->formulier;
  if (!formulier) return Fout(tekst("GeenFormulier"));
  std::vector<std::uint32_t> paginas;
  for (const Veld& v : velden)
    if (paginas.empty() || paginas.back() != v.pagina) paginas.push_back(v.pagina);
  for (std::uint32_t p : paginas) {
    if (p > static_cast<std::uint32_t>(std::numeric_limits<int>::max())) continue;
    // Closed at the end of each round, so every page is released before the document is saved.
    PaginaHouder ph(t, (*pdf)->document, formulier, static_cast<int>(p), false);
    if (!ph.pagina) continue;
    for (const Veld& v : velden)
      if (v.pagina == p) schrijf_veld(t, formulier, ph.pagina, v);
  }
  auto bytes = bewaar_document(t, (*pdf)->document);
  if (!bytes) return Fout(tekst("OpslaanMislukt"));
  return std::move(*bytes);
}

Resultaat<void> bewaar_formuliervelden(const fs::path& bron, const std::vector<Veld>& velden, const fs::path& doel) {
  auto tabel = laad_pdfium_tabel();
  if (!tabel) return Fout(tabel.error());
  std::lock_guard slot(pdfium_slot());
  auto bytes = lees_bestand(bron);
  if (!bytes) return Fout(bytes.error());
  auto ingevuld = formulier_met_antwoorden(**tabel, std::move(*bytes), velden);
  if (!ingevuld) return Fout(ingevuld.error());
  // The target is touched only here, after the whole new document stands in memory, so an earlier
  // failure leaves it as it was.
  return schrijf_heel(doel, *ingevuld);
}

