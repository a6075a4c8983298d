// Every kind of file the program reads, opened in the reading window by path,
// by the hand-over to the main window and through the open dialog; the text
// field must then hold exactly what the reader makes of the file. Also: every
// control the keyboard can reach has a name for the screen reader.
#include <windows.h>

#include <gtest/gtest.h>

#include "documenten/lezen.h"
#include "documenten/pdfium.h"
#include "tests/hulp/bestuurder_win.h"
#include "tests/vensters/leeshulp.h"
#include "vensters/berichten.h"
#include "vensters/hoofdvenster.h"

namespace {

fs::path fixture(const std::string& map, const std::string& naam) { return (pad(map) / naam).make_preferred(); }

// What the reader makes of the file, as the text field shows it.
std::string verwacht(const fs::path& bestand) {
  auto d = open_document(bestand, nullptr, negeer_voortgang);
  return d ? d->tekst : "";
}

struct Formaat {
  const char* map;
  const char* naam;
};
const Formaat FORMATEN[] = {
    {DOC_FIXTURES, "brief.docx"}, {DOC_FIXTURES, "brief.rtf"},   {DOC_FIXTURES, "tekst.odt"},
    {DOC_FIXTURES, "boek.epub"},  {DOC_FIXTURES, "boek.xlsx"},   {DOC_FIXTURES, "REKEN.ODS"},
    {DOC_FIXTURES, "dias.pptx"},  {DOC_FIXTURES, "praat.odp"},   {DOC_FIXTURES, "oud.doc"},
    {DOC_FIXTURES, "pagina.html"}, {DOC_FIXTURES, "notities.md"}, {DOC_FIXTURES, "cp1252.txt"},
    {DOC_FIXTURES, "utf16be.txt"}, {PDF_FIXTURES, "tekst.pdf"},  {PDF_FIXTURES, "letters.pdf"},
};

class Leesformaten : public Leesvenster {
 protected:
  void SetUp() override {
    Leesvenster::SetUp();
    zet_onderdelen_map(pad(PDF_ONDERDELEN));
  }
};

}  // namespace

TEST_F(Leesformaten, ElkFormaatOpPad) {
  for (const Formaat& f : FORMATEN) {
    SCOPED_TRACE(f.naam);
    fs::path bestand = fixture(f.map, f.naam);
    std::string tekst = verwacht(bestand);
    ASSERT_FALSE(tekst.empty());
    open_in_leesvenster(nullptr, pad_tekst(bestand));
    ASSERT_TRUE(leesvenster_hwnd());
    EXPECT_TRUE(wacht_op_tekst(tekst)) << tekst_van(tekstvak()).substr(0, 200);
  }
}

TEST_F(Leesformaten, OverdrachtEnOpenDialoog) {
  Startopties opties;
  opties.demo = true;
  HWND hoofd = maak_hoofdvenster(opties);
  ASSERT_TRUE(hoofd);
  // The hand-over of a second start: kind 1 with the absolute path in UTF-16.
  fs::path docx = fixture(DOC_FIXTURES, "brief.docx");
  std::wstring w = breed(pad_tekst(docx));
  std::u16string pad16(w.begin(), w.end());
  COPYDATASTRUCT gegevens{DOCUMENT_OVERDRACHT, static_cast<DWORD>(pad16.size() * 2), pad16.data()};
  EXPECT_EQ(SendMessageW(hoofd, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&gegevens)), TRUE);
  EXPECT_TRUE(wacht_op_tekst(verwacht(docx)));

  // The open dialog (Ctrl+O): type the PDF's path and confirm.
  fs::path pdf = fixture(PDF_FIXTURES, "tekst.pdf");
  straks([&] {
    HWND d = bestuurder::eigen_venster("#32770");
    if (!d || !IsWindowVisible(d)) return false;
    HWND naam = bestuurder::bestandsnaamveld(d);
    if (!naam) return false;
    SetWindowTextW(naam, breed(pad_tekst(pdf)).c_str());
    PostMessageW(d, WM_COMMAND, IDOK, 0);
    return true;
  });
  opdracht(LEES_OPENEN);
  EXPECT_TRUE(wacht_op_tekst(verwacht(pdf)));
  EXPECT_EQ(lees_instelling("laatste_map"), pad_tekst(pdf.parent_path()));
  DestroyWindow(hoofd);
  pomp();
}

// A screen reader names a control by its own text, or a button by its label:
// every control that takes the focus from the keyboard must have one, apart
// from the text field, which the window's title and heading line name.
TEST_F(Leesformaten, ElkeBedieningHeeftEenNaam) {
  ASSERT_TRUE(toon_leesvenster(nullptr));
  int bedieningen = 0;
  for (HWND k = GetWindow(leesvenster_hwnd(), GW_CHILD); k; k = GetWindow(k, GW_HWNDNEXT)) {
    if (!(GetWindowLongW(k, GWL_STYLE) & WS_TABSTOP) || k == tekstvak()) continue;
    ++bedieningen;
    wchar_t klasse[32]{};
    GetClassNameW(k, klasse, 32);
    EXPECT_STREQ(klasse, L"Button");
    EXPECT_FALSE(tekst_van(k).empty());
  }
  EXPECT_GT(bedieningen, 10);
  EXPECT_NE(tekst_van(leesvenster_hwnd()), "");
}

// A picture is read by text recognition, which Wine lacks: the window shows
// what the recognition made of it and says which pages held no text.
TEST_F(Leesformaten, AfbeeldingMetMelding) {
  fs::path foto = fixture(BEELD_FIXTURES, "exif_1.jpg");
  std::string tekst = verwacht(foto);
  bool gemeld = false;
  straks([&] {
    HWND m = bestuurder::eigen_venster("#32770");
    if (!m || !IsWindowVisible(m)) return false;
    gemeld = true;
    PostMessageW(m, WM_COMMAND, IDOK, 0);
    PostMessageW(m, WM_KEYDOWN, VK_ESCAPE, 0);
    PostMessageW(m, WM_CLOSE, 0, 0);
    return true;
  });
  open_in_leesvenster(nullptr, pad_tekst(foto));
  EXPECT_TRUE(wacht_op_tekst(tekst)) << tekst_van(tekstvak());
  for (int i = 0; i < 200 && !gemeld; ++i) {
    pomp();
    Sleep(20);
  }
  EXPECT_TRUE(gemeld);
}
