// Printing on Windows: the common print dialog and GDI.
#include <windows.h>

#include <cderr.h>
#include <commdlg.h>

#include <algorithm>
#include <cstring>

#include "brieven/afdrukken.h"
#include "kern/dialogen.h"
#include "kern/instellingen.h"
#include "kern/logboek.h"
#include "kern/teksten.h"
#include "kern/utf8.h"
#include "kern/win_eigenaars.h"

namespace {

// On Windows wchar_t is a 16-bit UTF-16 unit, so the text can be passed as it is. The pointer is
// valid only as long as the string lives and stays unchanged.
const wchar_t* als_w(const std::u16string& s) { return reinterpret_cast<const wchar_t*>(s.c_str()); }

// A device-names block in movable global memory that preselects the printer.
Globaal printerblok(const std::string& naam) {
  auto blok = printernamenblok(utf8::naar_utf16(naam));
  // An empty or overlong name gives an empty block, and the empty handle that follows leaves the
  // dialog without a preselection.
  if (blok.empty()) return {};
  Globaal geheugen(GlobalAlloc(GMEM_MOVEABLE, blok.size() * sizeof(std::uint16_t)));
  if (!geheugen) return {};
  void* p = GlobalLock(geheugen.get());
  if (!p) return {};
  std::memcpy(p, blok.data(), blok.size() * sizeof(std::uint16_t));
  GlobalUnlock(geheugen.get());
  return geheugen;
}

// GlobalSize may report more than was asked for, so the reader relies on the closing NUL and uses
// the size only as a bound. The name is copied out before the unlock; the caller keeps the handle.
std::u16string gekozen_printer(HGLOBAL namen) {
  if (!namen) return {};
  const auto* p = static_cast<const std::uint16_t*>(GlobalLock(namen));
  if (!p) return {};
  std::u16string naam = printernaam_uit_blok(p, GlobalSize(namen) / sizeof(std::uint16_t));
  GlobalUnlock(namen);
  return naam;
}

// StartDoc, StartPage, EndPage and EndDoc all report success as a value above zero, so zero and
// negative results both count as failure here.
bool stap(int uitkomst, const char* naam) {
  if (uitkomst > 0) return true;
  logboek_regel(std::string("Afdrukken: ") + naam + " lukte niet (fout " + std::to_string(GetLastError()) + ").");
  return false;
}

HFONT afdrukletter(int hoogte) {
  return CreateFontW(hoogte, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                     CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"Segoe UI");
}

}  // namespace

Printer kies_printer(Venster eigenaar) {
  const auto onthouden = lees_instelling(INSTELLING_STANDAARD_PRINTER);
  bool voorkeuze = onthouden && !onthouden->empty();
  for (;;) {
    PRINTDLGW pd{};
    pd.lStructSize = sizeof pd;
    pd.hwndOwner = eigenaar;
    pd.Flags = PD_RETURNDC | PD_NOPAGENUMS | PD_NOSELECTION | PD_USEDEVMODECOPIESANDCOLLATE;
    pd.nCopies = 1;
    // Ownership passes to the dialog structure, because the dialog may free or replace the block.
    // Whatever handle stands there afterwards is taken back below.
    if (voorkeuze) pd.hDevNames = printerblok(*onthouden).laat_los();
    const BOOL gekozen = PrintDlgW(&pd);
    // Read straight after the dialog, before another common dialog call can replace the code. Zero
    // with no choice made means a cancel.
    const DWORD fout = gekozen ? 0 : CommDlgExtendedError();
    // Whatever the dialog leaves (our block, or its replacements) is ours to free.
    Globaal apparaatmodus(pd.hDevMode), apparaatnamen(pd.hDevNames);
    Apparaat dc(pd.hDC);
    if (gekozen && dc) {
      if (auto naam = te_onthouden_printer(gekozen_printer(apparaatnamen.get()), onthouden)) {
        zet_instelling(INSTELLING_STANDAARD_PRINTER, *naam);
        logboek_regel("Standaardprinter: " + *naam);
      }
      // Released so that the caller receives a living device context; on the other paths the owner
      // lets it go.
      return dc.laat_los();
    }
    // No error means the user cancelled (Wine without printers also answers
    // so, after telling the user to install one).
    if (fout == 0) return nullptr;
    logboek_regel("Afdrukvenster lukte niet (" + hresult_tekst(static_cast<std::int32_t>(fout)) + ").");
    // A remembered printer that has gone must not keep the dialog shut for
    // good: once more without it.
    if (fout != PDERR_PRINTERNOTFOUND || !voorkeuze) return nullptr;
    // Clearing this both drops the preselection and limits the retry to one, since the test above
    // then returns.
    voorkeuze = false;
  }
}

bool begin_afdruk(Printer dc, const std::string& naam) {
  if (!dc) return false;
  // Kept in a local because DOCINFOW holds only a pointer, which must stay valid until StartDocW
  // returns.
  const std::u16string documentnaam = utf8::naar_utf16(afdruknaam(naam));
  DOCINFOW info{};
  info.cbSize = sizeof info;
  info.lpszDocName = als_w(documentnaam);
  return stap(StartDocW(dc, &info), "StartDoc");
}

// Binds the portable page loop to GDI. A false from any step, teken included, ends the loop and
// leads to AbortDoc.
bool druk_paginas_op(Printer dc, std::size_t aantal, const std::function<bool(std::size_t)>& teken) {
  return druk_paginas(aantal, Afdrukstappen{
                                  .begin_pagina = [dc] { return stap(StartPage(dc), "StartPage"); },
                                  .teken = teken,
                                  .eind_pagina = [dc] { return stap(EndPage(dc), "EndPage"); },
                                  .eind_document = [dc] { return stap(EndDoc(dc), "EndDoc"); },
                                  .breek_af = [dc] { AbortDoc(dc); },
                              });
}

namespace {

// A text laid out for one device context: its fonts, line height and pages.
struct Tekstopmaak {
  Paginamaat maat;
  int marge_x = 0, marge_y = 0;
  Lettertypehandle romp, voet;
  int regelhoogte = 1;
  std::vector<std::vector<std::u16string>> paginas;
};

// Each of these leaves the device context's font as it found it.
Tekstopmaak maak_opmaak(HDC dc, const std::string& tekst_) {
  Tekstopmaak o;
  o.maat = {GetDeviceCaps(dc, LOGPIXELSX), GetDeviceCaps(dc, LOGPIXELSY), GetDeviceCaps(dc, HORZRES),
            GetDeviceCaps(dc, VERTRES)};
  o.marge_x = afdrukmarge(o.maat.dpi_x);
  o.marge_y = afdrukmarge(o.maat.dpi_y);
  // The height is negative, which asks GDI for the character height without internal leading. At
  // 600 dpi the body is -(600 * 12 / 72) = -100 and the footer -75.
  o.romp = Lettertypehandle(afdrukletter(afdruk_letterhoogte(o.maat.dpi_y, 12)));
  o.voet = Lettertypehandle(afdrukletter(afdruk_letterhoogte(o.maat.dpi_y, 9)));
  // The body font must be selected before the line height and the widths are measured, otherwise
  // the wrapping would follow another font than the one drawn.
  Gekozen kies(dc, o.romp.get());
  TEXTMETRICW metriek{};
  if (GetTextMetricsW(dc, &metriek)) o.regelhoogte = std::max(1, int(metriek.tmHeight + metriek.tmExternalLeading));
  // A failed measurement counts as width 0, so that text is taken to fit.
  auto meet = [dc](std::u16string_view s) -> std::int64_t {
    SIZE maat{};
    if (!GetTextExtentPoint32W(dc, reinterpret_cast<const wchar_t*>(s.data()), static_cast<int>(s.size()), &maat))
      return 0;
    return maat.cx;
  };
  // For 4800 by 6600 pixels at 600 dpi the margins are 400, so lines may be 4000 wide. With a line
  // height of 133 a page holds (6600 - 2 * (400 + 133)) / 133 = 41 lines.
  o.paginas = in_paginas(afdrukregels(utf8::naar_utf16(tekst_), meet, tekstbreedte(o.maat)),
                         regels_per_pagina(o.maat, o.regelhoogte));
  return o;
}

// The lines of one page in the body font, then its footer.
bool teken_pagina(HDC dc, const Tekstopmaak& o, const std::string& naam, std::size_t i) {
  Gekozen kies(dc, o.romp.get());
  int y = o.marge_y;
  for (const auto& regel : o.paginas[i]) {
    // An empty line draws nothing but still moves y down, which keeps blank lines visible on
    // paper.
    if (!regel.empty() && !TextOutW(dc, o.marge_x, y, als_w(regel), static_cast<int>(regel.size()))) return false;
    y += o.regelhoogte;
  }
  // A plain select is enough: kies still holds the font from before this function and puts that
  // one back at the end.
  SelectObject(dc, o.voet.get());
  const std::u16string voettekst = utf8::naar_utf16(afdrukvoet(naam, i + 1, o.paginas.size()));
  // The footer's top lies one margin above the bottom edge. In a page of 6600 with margins of 400
  // that is 6200, while 41 lines of 133 end at 5853.
  return TextOutW(dc, o.marge_x, o.maat.hoogte - o.marge_y, als_w(voettekst), static_cast<int>(voettekst.size())) != 0;
}

}  // namespace

Resultaat<std::size_t> druk_tekst_op(Printer dc, const std::string& naam, const std::string& tekst_) {
  // The layout comes before the job starts, because every footer names the total number of pages.
  const Tekstopmaak opmaak = maak_opmaak(dc, tekst_);
  if (!begin_afdruk(dc, naam)) return Fout(tekst("AfdrukkenMislukt"));
  auto teken = [&](std::size_t i) { return teken_pagina(dc, opmaak, naam, i); };
  if (!druk_paginas_op(dc, opmaak.paginas.size(), teken)) return Fout(tekst("AfdrukkenMislukt"));
  return opmaak.paginas.size();
}

std::size_t teken_tekstpagina(Printer dc, const std::string& naam, const std::string& tekst_, std::size_t pagina) {
  const Tekstopmaak opmaak = maak_opmaak(dc, tekst_);
  // A page past the end draws nothing, yet the count is still returned.
  if (pagina < opmaak.paginas.size()) teken_pagina(dc, opmaak, naam, pagina);
  return opmaak.paginas.size();
}

Afdrukuitkomst druk_tekst_af(Venster eigenaar, const std::string& naam, const std::string& tekst_) {
  // Owns the device context from here, so it is released after a failure as well as after success.
  Apparaat dc(kies_printer(eigenaar));
  // An empty value inside a successful result means no printer was chosen, which
  // meld_afdrukuitkomst passes over in silence.
  if (!dc) return std::optional<std::size_t>{};
  auto gedrukt = druk_tekst_op(dc.get(), naam, tekst_);
  if (!gedrukt) return Fout(gedrukt.error());
  return std::optional<std::size_t>(*gedrukt);
}
