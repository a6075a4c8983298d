// Parsing: cross-reference forms, encryption, filters and hostile input.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>

#include "pdfmotor/document.h"
#include "pdfmotor/filters.h"
#include "pdfmotor/handvatten.h"
#include "pdfmotor/objecten.h"
#include "tests/pdfmotor/hulp.h"

using namespace pdfmotor_test;

namespace {

struct FixtureGeval {
  const char* bestand;
  int paginas;
  const char* begin_tekst;  // beginning of page 1's text
};

class Fixtures : public ::testing::TestWithParam<FixtureGeval> {};

TEST_P(Fixtures, OpentEnLeestDeTekst) {
  const auto& g = GetParam();
  std::string bytes = lees_fixture(g.bestand);
  ASSERT_FALSE(bytes.empty()) << g.bestand;
  FPDF_DOCUMENT d = open_mem(bytes);
  ASSERT_NE(d, nullptr) << g.bestand << " fout " << FPDF_GetLastError();
  EXPECT_EQ(FPDF_GetPageCount(d), g.paginas);
  EXPECT_EQ(pagina_tekst(d, 0).rfind(g.begin_tekst, 0), 0u) << pagina_tekst(d, 0);
  FPDF_CloseDocument(d);
}

INSTANTIATE_TEST_SUITE_P(
    Pdfmotor, Fixtures,
    ::testing::Values(FixtureGeval{"tekst.pdf", 2, "Inleiding van het verslag\r\nDit is"},
                      FixtureGeval{"objectstromen.pdf", 2, "Inleiding van het verslag\r\n"},
                      FixtureGeval{"rc4_40.pdf", 2, "Inleiding van het verslag\r\n"},
                      FixtureGeval{"rc4_128.pdf", 2, "Inleiding van het verslag\r\n"},
                      FixtureGeval{"aes128.pdf", 2, "Inleiding van het verslag\r\n"},
                      FixtureGeval{"aes256.pdf", 2, "Inleiding van het verslag\r\n"},
                      FixtureGeval{"incrementeel.pdf", 1, "Nieuw"},  // the update wins
                      FixtureGeval{"kapot.pdf", 1, "Oud"}),          // rebuilt by scanning
    [](const auto& info) {
      std::string n = info.param.bestand;
      return n.substr(0, n.find('.'));
    });

TEST(PdfmotorOntleden, WachtwoordGeeftFout4) {
  std::string bytes = lees_fixture("wachtwoord.pdf");
  EXPECT_EQ(open_mem(bytes), nullptr);
  EXPECT_EQ(FPDF_GetLastError(), static_cast<unsigned long>(FPDF_ERR_PASSWORD));
  // With the right password it opens.
  FPDF_DOCUMENT d = FPDF_LoadMemDocument(bytes.data(), static_cast<int>(bytes.size()), "geheim");
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(pagina_tekst(d, 1), "Tweede pagina");
  FPDF_CloseDocument(d);
}

TEST(PdfmotorOntleden, GeenPdfIsFormaatfout) {
  EXPECT_EQ(open_mem(lees_fixture("geen.pdf")), nullptr);
  EXPECT_EQ(FPDF_GetLastError(), static_cast<unsigned long>(FPDF_ERR_FORMAT));
  EXPECT_EQ(open_mem(""), nullptr);
}

TEST(PdfmotorOntleden, RechtenVanVersleuteldBestand) {
  FPDF_DOCUMENT d = open_mem(lees_fixture("tekst.pdf"));
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(FPDF_GetDocPermissions(d), 0xFFFFFFFFul);
  FPDF_CloseDocument(d);
  d = open_mem(lees_fixture("aes128.pdf"));
  ASSERT_NE(d, nullptr);
  EXPECT_NE(FPDF_GetDocPermissions(d), 0xFFFFFFFFul);
  FPDF_CloseDocument(d);
}

// A source that counts what is asked of it.
struct Telbron {
  std::string bytes;
  unsigned long gevraagd = 0;  // bytes handed out
  int oproepen = 0;
  bool alleen_losse_bytes = false;  // a source that fails on every block
  static int lees(void* param, unsigned long pos, unsigned char* buf, unsigned long n) {
    auto* b = static_cast<Telbron*>(param);
    ++b->oproepen;
    if (pos > b->bytes.size() || n > b->bytes.size() - pos || (b->alleen_losse_bytes && n > 1)) return 0;
    std::copy_n(b->bytes.data() + pos, n, buf);
    b->gevraagd += n;
    return 1;
  }
};

TEST(PdfmotorOntleden, EigenCallbackLeestHetBestand) {
  // Every byte is asked for once, besides the last byte first; a length the
  // source cannot give fails at that first question, whatever its size.
  Telbron bron{lees_fixture("tekst.pdf")};
  FPDF_FILEACCESS toegang{};
  toegang.m_FileLen = static_cast<unsigned long>(bron.bytes.size());
  toegang.m_Param = &bron;
  toegang.m_GetBlock = Telbron::lees;
  FPDF_DOCUMENT d = FPDF_LoadCustomDocument(&toegang, nullptr);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(FPDF_GetPageCount(d), 2);
  EXPECT_EQ(bron.gevraagd, bron.bytes.size() + 1);
  FPDF_CloseDocument(d);
  for (unsigned long lengte : {static_cast<unsigned long>(bron.bytes.size() + 10), 0xFFFFFFF0ul}) {
    bron.oproepen = 0;
    toegang.m_FileLen = lengte;
    EXPECT_EQ(FPDF_LoadCustomDocument(&toegang, nullptr), nullptr) << lengte;
    EXPECT_EQ(FPDF_GetLastError(), static_cast<unsigned long>(FPDF_ERR_FILE)) << lengte;
    EXPECT_EQ(bron.oproepen, 1) << lengte;
  }
  // A block that cannot be read after the last byte could is a failed load.
  bron.oproepen = 0;
  bron.alleen_losse_bytes = true;
  toegang.m_FileLen = static_cast<unsigned long>(bron.bytes.size());
  EXPECT_EQ(FPDF_LoadCustomDocument(&toegang, nullptr), nullptr);
  EXPECT_EQ(FPDF_GetLastError(), static_cast<unsigned long>(FPDF_ERR_FILE));
  EXPECT_EQ(bron.oproepen, 2);
}

TEST(PdfmotorOntleden, GeheugendocumentLeestUitDeBufferVanDeAanroeper) {
  // The caller's buffer outlives the document, so the document and the
  // streams read as stored point into it rather than into a copy.
  using namespace pdfmotor;
  const std::string pdf = lees_fixture("tekst.pdf");
  FPDF_DOCUMENT d = FPDF_LoadMemDocument(pdf.data(), static_cast<int>(pdf.size()), nullptr);
  ASSERT_NE(d, nullptr);
  const Document& doc = *reinterpret_cast<DocHandvat*>(d)->doc;
  EXPECT_EQ(doc.bytes.data(), pdf.data());
  EXPECT_EQ(doc.bytes.size(), pdf.size());
  auto inhoud = const_cast<Document&>(doc).in(doc.paginas[0].dict, "Contents");
  ASSERT_TRUE(inhoud && inhoud->soort == Soort::Stroom);
  EXPECT_GE(inhoud->data.view().data(), pdf.data());
  EXPECT_LE(inhoud->data.view().data() + inhoud->data.size(), pdf.data() + pdf.size());
  FPDF_PAGE p = FPDF_LoadPage(d, 0);
  ASSERT_NE(p, nullptr);
  FPDF_TEXTPAGE t = FPDFText_LoadPage(p);
  EXPECT_GT(FPDFText_CountChars(t), 0);
  FPDFText_ClosePage(t);
  FPDF_ClosePage(p);
  FPDF_CloseDocument(d);
}

TEST(PdfmotorOntleden, DocumentVanPad) {
  const std::string pad = ::testing::TempDir() + "/pdfmotor_van_pad.pdf";
  {
    std::ofstream uit(pad, std::ios::binary);
    uit << lees_fixture("tekst.pdf");
  }
  FPDF_DOCUMENT d = FPDF_LoadDocument(pad.c_str(), nullptr);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(FPDF_GetPageCount(d), 2);
  FPDF_CloseDocument(d);
  std::remove(pad.c_str());
  EXPECT_EQ(FPDF_LoadDocument(pad.c_str(), nullptr), nullptr);
  EXPECT_EQ(FPDF_GetLastError(), static_cast<unsigned long>(FPDF_ERR_FILE));
}

TEST(PdfmotorOntleden, ObjectenEnGetallen) {
  using namespace pdfmotor;
  std::string s = "<< /A [1 -2.5 .5 (a\\(b\\)\\101) <41 42 4> /N#20m true null 3 0 R] /B << /C 7 >> >>";
  Lezer l{s, 0};
  auto o = l.lees_object();
  ASSERT_TRUE(o && o->soort == Soort::Woordenboek);
  auto a = o->veld("A");
  ASSERT_TRUE(a && a->rij.size() == 9);
  EXPECT_EQ(a->rij[0]->getal, 1);
  EXPECT_EQ(a->rij[1]->getal, -2.5);
  EXPECT_EQ(a->rij[2]->getal, 0.5);
  EXPECT_EQ(a->rij[3]->tekst, "a(b)A");
  EXPECT_EQ(a->rij[4]->tekst, "AB@");
  EXPECT_EQ(a->rij[5]->tekst, "N m");
  EXPECT_TRUE(a->rij[6]->waarheid);
  EXPECT_EQ(a->rij[7]->soort, Soort::Null);
  EXPECT_EQ(a->rij[8]->soort, Soort::Verwijzing);
  EXPECT_EQ(a->rij[8]->num, 3u);
  EXPECT_EQ(o->veld("B")->veld("C")->getal, 7);
}

// A document's whole numbers, names and references are shared objects: the
// same value read twice is one object, while fractions, -0 and values past
// the shared range are objects of their own, each with the value and form it
// was written in.
TEST(PdfmotorOntleden, GedeeldeWaarden) {
  using namespace pdfmotor;
  struct Geval {
    const char* tekst;
    double waarde;
    bool geheel, gedeeld;
  };
  const Geval gevallen[] = {
      {"5", 5, true, true},          {"-7", -7, true, true},         {"0", 0, true, true},
      {"-1024", -1024, true, true},  {"65535", 65535, true, true},   {"-1025", -1025, true, false},
      {"65536", 65536, true, false}, {"3.0", 3, false, false},       {"2.5", 2.5, false, false},
      {"-0", 0, true, false},        {"+12", 12, true, true},        {"4000000000", 4e9, true, false},
  };
  GedeeldeWaarden gedeeld;
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.tekst);
    const std::string twee = std::string("[") + g.tekst + " " + g.tekst + "]";
    Lezer l{twee, 0, &gedeeld};
    auto r = l.lees_object();
    ASSERT_TRUE(r && r->soort == Soort::Rij && r->rij.size() == 2);
    for (const auto& e : r->rij) {
      ASSERT_EQ(e->soort, Soort::Getal);
      EXPECT_EQ(e->getal, g.waarde);
      EXPECT_EQ(e->geheel, g.geheel);
    }
    EXPECT_EQ(r->rij[0] == r->rij[1], g.gedeeld);
    if (std::string_view(g.tekst) == "-0") EXPECT_TRUE(std::signbit(r->rij[0]->getal));
  }
  const std::string s = "<< /A /Font /B /Font /C /F#6fnt /D 3 0 R /E 3 0 R /F 3 1 R /G /Fonts >>";
  Lezer l{s, 0, &gedeeld};
  auto d = l.lees_object();
  ASSERT_TRUE(d && d->is_woordenboek());
  EXPECT_TRUE(d->veld("A")->is_naam("Font"));
  EXPECT_EQ(d->veld("A"), d->veld("B"));
  EXPECT_EQ(d->veld("A"), d->veld("C"));  // the same name, written with an escape
  EXPECT_TRUE(d->veld("G")->is_naam("Fonts"));
  EXPECT_EQ(d->veld("D"), d->veld("E"));
  EXPECT_NE(d->veld("D"), d->veld("F"));
  EXPECT_EQ(d->veld("F")->num, 3u);
  EXPECT_EQ(d->veld("F")->gen, 1u);
}

// Two annotations read with the same flags share that number; changing one
// annotation's flags through the API leaves the other's as they were.
TEST(PdfmotorOntleden, GedeeldGetalBlijftBijWijzigen) {
  std::string pdf = maak_pdf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                              "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Annots [4 0 R 5 0 R] >>",
                              "<< /Type /Annot /Subtype /Square /Rect [10 10 50 50] /F 4 >>",
                              "<< /Type /Annot /Subtype /Square /Rect [10 60 50 100] /F 4 >>"});
  FPDF_DOCUMENT d = open_mem(pdf);
  ASSERT_NE(d, nullptr);
  FPDF_PAGE p = FPDF_LoadPage(d, 0);
  ASSERT_NE(p, nullptr);
  FPDF_ANNOTATION a = FPDFPage_GetAnnot(p, 0), b = FPDFPage_GetAnnot(p, 1);
  ASSERT_TRUE(a && b);
  ASSERT_TRUE(FPDFAnnot_SetFlags(a, 6));
  EXPECT_EQ(FPDFAnnot_GetFlags(a), 6);
  EXPECT_EQ(FPDFAnnot_GetFlags(b), 4);
  FS_RECTF r{};
  ASSERT_TRUE(FPDFAnnot_GetRect(b, &r));
  EXPECT_EQ(r.left, 10);
  EXPECT_EQ(r.top, 100);
  FPDFPage_CloseAnnot(a);
  FPDFPage_CloseAnnot(b);
  FPDF_ClosePage(p);
  FPDF_CloseDocument(d);
}

TEST(PdfmotorOntleden, Filters) {
  using namespace pdfmotor;
  struct Geval {
    const char* filter;
    std::string in, uit;
  } gevallen[] = {
      {"ASCIIHexDecode", "48 65 6c6C 6>", std::string("Hell`")},
      {"ASCII85Decode", "87cURD]j7BE bo7~>", "Hello world"},
      {"RunLengthDecode", std::string("\x02" "abc" "\xFE" "x" "\x80", 7), "abcxxx"},
      {"FlateDecode", deflate("inhoud van een stroom"), "inhoud van een stroom"},
      // LZW of "-----A---B" from the PDF reference's example.
      {"LZWDecode", std::string("\x80\x0B\x60\x50\x22\x0C\x0C\x85\x01", 9), "-----A---B"},
  };
  for (const auto& g : gevallen) {
    auto r = pas_filter_toe(g.filter, g.in, nullptr, nullptr);
    ASSERT_TRUE(r) << g.filter;
    EXPECT_EQ(*r, g.uit) << g.filter;
  }
  // A damaged deflate stream keeps what could be decoded.
  std::string d = deflate(std::string(5000, 'a') + "einde");
  d.resize(d.size() - 6);
  auto r = pas_filter_toe("FlateDecode", d, nullptr, nullptr);
  ASSERT_TRUE(r);
  EXPECT_GE(r->size(), 4000u);
}

TEST(PdfmotorOntleden, UitpakkerGeeftInStukkenWatPakUitGeeft) {
  // Piece by piece, in pieces of any size, the same bytes as the whole
  // stream unpacked at once: whole, without its zlib header, cut short and
  // damaged halfway; other filter chains are left to pak_uit.
  using namespace pdfmotor;
  std::string monsters(300 * 1000, '\0');
  for (size_t i = 0; i < monsters.size(); ++i) monsters[i] = static_cast<char>((i * i) >> 7);
  const std::string heel = deflate(monsters);
  std::string beschadigd = heel;
  beschadigd[heel.size() / 2] ^= 0x55;
  struct Geval {
    const char* naam;
    std::string data, extra;
    bool stapsgewijs;
  } gevallen[] = {
      {"zlib", heel, " /Filter /FlateDecode", true},
      {"in een rij", heel, " /Filter [/Fl] /DecodeParms [<< /Predictor 1 >>]", true},
      {"zonder kop", heel.substr(2, heel.size() - 6), " /Filter /FlateDecode", true},
      {"afgekapt", heel.substr(0, heel.size() / 3), " /Filter /FlateDecode", true},
      {"beschadigd", beschadigd, " /Filter /FlateDecode", true},
      {"leeg", "", " /Filter /FlateDecode", true},
      {"voorspeller", heel, " /Filter /FlateDecode /DecodeParms << /Predictor 12 /Columns 100 >>", false},
      {"twee filters", "789c03000000000100>", " /Filter [/AHx /Fl]", false},
      {"geen filter", monsters.substr(0, 100), "", false},
  };
  for (const auto& g : gevallen) {
    LaadFout fout;
    auto doc = laad_document(maak_pdf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [] /Count 0 >>",
                                       stroom(g.data, g.extra)}),
                             "", fout);
    ASSERT_TRUE(doc) << g.naam;
    auto s = doc->haal(3);
    ASSERT_TRUE(s && s->soort == Soort::Stroom) << g.naam;
    auto u = Uitpakker::maak(*doc, s);
    ASSERT_EQ(u != nullptr, g.stapsgewijs) << g.naam;
    if (!u) continue;
    const auto verwacht = pak_uit(*doc, s);
    ASSERT_TRUE(verwacht) << g.naam;
    for (size_t stuk : {size_t{1} << 20, size_t{3000}, size_t{7}}) {
      auto v = Uitpakker::maak(*doc, s);
      std::string samen, buf(stuk, '\0');
      while (size_t n = v->lees(buf.data(), stuk)) samen.append(buf, 0, n);
      EXPECT_EQ(samen, *verwacht) << g.naam << " in stukken van " << stuk;
    }
  }
}

TEST(PdfmotorOntleden, StroomDeeltDeBytesVanHetBestand) {
  // A page image read as stored points into the loaded file instead of
  // holding a copy of its own, and stays readable after the document closes.
  using namespace pdfmotor;
  std::string beeld(64 * 1024, '\0');
  for (size_t i = 0; i < beeld.size(); ++i) beeld[i] = static_cast<char>(i * 7);
  std::string pdf = maak_pdf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                              "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources << /XObject << /B 4 0 R "
                              ">> >> >>",
                              stroom(deflate(beeld), " /Type /XObject /Subtype /Image /Width 256 /Height 256 "
                                                     "/ColorSpace /DeviceGray /BitsPerComponent 8 /Filter /FlateDecode")});
  LaadFout fout;
  auto doc = laad_document(pdf, "", fout);
  ASSERT_TRUE(doc);
  auto b = doc->haal(4);
  ASSERT_TRUE(b && b->soort == Soort::Stroom);
  ASSERT_EQ(b->data.gedeeld_bestand(), doc->bestand.get());
  const char* begin = doc->bytes.data();
  EXPECT_GE(b->data.view().data(), begin);
  EXPECT_LE(b->data.view().data() + b->data.size(), begin + doc->bytes.size());
  EXPECT_EQ(pak_uit(*doc, b), beeld);
  doc.reset();
  EXPECT_EQ(b->data.view(), deflate(beeld));

  // Decrypted streams hold their own (plain) bytes.
  auto versleuteld = laad_document(lees_fixture("aes128.pdf"), "", fout);
  ASSERT_TRUE(versleuteld);
  auto inhoud = versleuteld->in(versleuteld->paginas[0].dict, "Contents");
  ASSERT_TRUE(inhoud && inhoud->soort == Soort::Stroom);
  EXPECT_EQ(inhoud->data.gedeeld_bestand(), nullptr);
  auto tekst = pak_uit(*versleuteld, inhoud);
  ASSERT_TRUE(tekst);
  EXPECT_NE(tekst->find("Tj"), std::string::npos);
}

TEST(PdfmotorOntleden, PngVoorspeller) {
  using namespace pdfmotor;
  // Two rows of 3 bytes: "Up" filter on the second row.
  std::string ruw = std::string("\x00\x01\x02\x03\x02\x01\x01\x01", 8);
  auto parms = maak_woordenboek();
  parms->woorden["Predictor"] = maak_getal(12);
  parms->woorden["Columns"] = maak_getal(3);
  auto r = pas_filter_toe("FlateDecode", deflate(ruw), parms, nullptr);
  ASSERT_TRUE(r);
  EXPECT_EQ(*r, std::string("\x01\x02\x03\x02\x03\x04", 6));
}

// Every PNG row type in turn (Sub, Up, Average, Paeth, None cut short), the
// rows written back over the unpacked bytes; the expected size given to the
// unpacking, too small, right or too large, changes nothing.
TEST(PdfmotorOntleden, PngVoorspellerAlleSoorten) {
  using namespace pdfmotor;
  const std::string ruw("\x01\x05\x03" "\x02\x01\x01" "\x03\x02\x04" "\x04\x01\x01" "\x00\x07", 14);
  const std::string verwacht("\x05\x08" "\x06\x09" "\x05\x0b" "\x06\x0c" "\x07", 9);
  auto parms = maak_woordenboek();
  parms->woorden["Predictor"] = maak_getal(15);
  parms->woorden["Columns"] = maak_getal(2);
  for (size_t grootte : {0, 3, 9, 1000}) {
    auto r = pas_filter_toe("FlateDecode", deflate(ruw), parms, nullptr, grootte);
    ASSERT_TRUE(r) << grootte;
    EXPECT_EQ(*r, verwacht) << grootte;
  }
}

// Opens, reads and renders every page; hostile files must simply end.
void lees_en_teken_alles(const std::string& pdf) {
  FPDF_DOCUMENT d = open_mem(pdf);
  if (!d) return;
  for (int i = 0; i < FPDF_GetPageCount(d); ++i) {
    FPDF_PAGE p = FPDF_LoadPage(d, i);
    FPDF_TEXTPAGE t = FPDFText_LoadPage(p);
    FPDFText_CountChars(t);
    FPDFText_ClosePage(t);
    FPDF_BITMAP b = FPDFBitmap_Create(40, 40, 0);
    FPDF_RenderPageBitmap(b, p, 0, 0, 40, 40, 0, FPDF_ANNOT);
    FPDFBitmap_Destroy(b);
    FPDF_ClosePage(p);
  }
  FPDF_CloseDocument(d);
}

TEST(PdfmotorOntleden, VijandigeInvoerLooptGoedAf) {
  std::string diep(100000, '[');
  std::string cyclus = maak_pdf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [2 0 R 3 0 R] /Count 1 >>",
                                 "<< /Type /Page /Parent 2 0 R /Contents 4 0 R /Resources << /XObject << /X 5 0 R >> >> >>",
                                 stroom("q /X Do Q [" + diep), "<< /Type /XObject /Subtype /Form /BBox [0 0 1 1] /Length 6 >>\nstream\n/X Do \nendstream"});
  std::string verwijzingen = maak_pdf({"<< /Type /Catalog /Pages 3 0 R >>", "2 0 R", "2 0 R"});
  std::string lengte = maak_pdf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                                 "<< /Type /Page /Parent 2 0 R /Contents 4 0 R >>",
                                 "<< /Length 4 0 R >>\nstream\nBT ET\nendstream"});
  std::string bom = pdfmotor::deflate(std::string(50'000'000, '\0'));
  std::string zip = maak_pdf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                              "<< /Type /Page /Parent 2 0 R /Contents 4 0 R >>", stroom(bom, " /Filter /FlateDecode")});
  // Found by the fuzzer: a JPEG whose Huffman table claims 257 codes.
  std::string jpeg = lees_fixture("jpeg_tabel_te_groot.pdf");
  ASSERT_FALSE(jpeg.empty());
  for (const std::string* pdf : {&cyclus, &verwijzingen, &lengte, &zip, &jpeg}) lees_en_teken_alles(*pdf);
  SUCCEED();
}

}  // namespace

namespace {

// A saved copy of an encrypted document stays encrypted with the same
// permissions, and opens again with the empty password.
TEST(PdfmotorOntleden, VersleuteldBewarenBlijftVersleuteld) {
  for (const char* naam : {"rc4_40.pdf", "rc4_128.pdf", "aes128.pdf", "aes256.pdf"}) {
    FPDF_DOCUMENT d = open_mem(lees_fixture(naam));
    ASSERT_NE(d, nullptr) << naam;
    unsigned long rechten = FPDF_GetDocPermissions(d);
    auto bytes = bewaar_kopie(d);
    ASSERT_TRUE(bytes) << naam;
    FPDF_CloseDocument(d);
    EXPECT_NE(bytes->find("/Encrypt"), std::string::npos) << naam;
    EXPECT_EQ(bytes->find("Inleiding"), std::string::npos) << naam;  // no plain text inside
    FPDF_DOCUMENT d2 = open_mem(*bytes);
    ASSERT_NE(d2, nullptr) << naam;
    EXPECT_EQ(FPDF_GetDocPermissions(d2), rechten) << naam;
    EXPECT_EQ(pagina_tekst(d2, 1), "Tweede pagina") << naam;
    FPDF_CloseDocument(d2);
  }
}

}  // namespace

namespace {

// A Q without its q inside a form or a Type 3 glyph stops at the level the
// form or glyph began with: the state outside it comes back whole.
TEST(PdfmotorOntleden, QZonderQBlijftBinnenFormEnGlyph) {
  struct Geval {
    const char* naam;
    std::string pdf;
  };
  auto form_pdf = [](const std::string& form) {
    return maak_pdf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                     "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 4 0 R /Resources << /XObject "
                     "<< /X 5 0 R >> >> >>",
                     stroom("q 1 0 0 rg /X Do 0 0 50 50 re f Q"),
                     stroom(form, " /Type /XObject /Subtype /Form /BBox [0 0 100 100]")});
  };
  auto type3_pdf = [](const std::string& glyph) {
    return maak_pdf(
        {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 4 0 R /Resources << /Font << /T3 5 0 R >> >> >>",
         stroom("q 1 0 0 rg BT /T3 10 Tf 60 60 Td (aa) Tj ET 0 0 50 50 re f Q"),
         "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 1000 1000] /FontMatrix [0.001 0 0 0.001 0 0] /FirstChar 97 "
         "/LastChar 97 /Widths [1000] /Encoding << /Differences [97 /a] >> /CharProcs << /a 6 0 R >> >>",
         stroom(glyph)});
  };
  const Geval gevallen[] = {
      {"form met drie Q", form_pdf("Q Q Q 0 0 1 rg 0 0 10 10 re f")},
      {"form met q zonder Q", form_pdf("q q 0 0 1 rg 0 0 10 10 re f")},
      {"glyph met Q", type3_pdf("1000 0 d0 Q Q 0 1 0 rg 0 0 500 500 re f")},
  };
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.naam);
    FPDF_DOCUMENT d = open_mem(g.pdf);
    ASSERT_NE(d, nullptr);
    FPDF_PAGE p = FPDF_LoadPage(d, 0);
    FPDF_BITMAP bm = FPDFBitmap_Create(100, 100, 0);
    FPDFBitmap_FillRect(bm, 0, 0, 100, 100, 0xFFFFFFFF);
    FPDF_RenderPageBitmap(bm, p, 0, 0, 100, 100, 0, 0);
    // The square drawn after the form or the text is still in the page's red.
    auto* px = static_cast<unsigned char*>(FPDFBitmap_GetBuffer(bm)) + 75 * FPDFBitmap_GetStride(bm) + 4 * 25;
    EXPECT_EQ(px[2], 255);
    EXPECT_EQ(px[0], 0);
    FPDFBitmap_Destroy(bm);
    FPDF_ClosePage(p);
    FPDF_CloseDocument(d);
  }
}

// Coordinates and sizes far beyond what an int holds, from the content or
// from an image's dictionary, are clamped or refused before any conversion.
TEST(PdfmotorOntleden, ReuzengetallenBijHetTekenen) {
  const std::string groot = "99999999999999999999999999999999999999";
  std::string pixels(12, '\x80');
  const std::string gevallen[] = {
      pagina_pdf(groot + " 0 0 " + groot + " 0 0 cm 0 0 1 1 re f"),
      pagina_pdf("0 0 m " + groot + " 1 l " + groot + " " + groot + " " + groot + " 1 0 1 c h f"),
      pagina_pdf("4 w 0 0 m " + groot + " -" + groot + " l S 7 Tr " + groot + " Tz"),
      maak_pdf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 4 0 R /Resources << /XObject << /I 5 "
                "0 R /J 6 0 R >> >> >>",
                stroom("q " + groot + " 0 0 " + groot + " -" + groot + " 0 cm /I Do Q q 10 0 0 10 0 0 cm /J Do Q"),
                stroom(pixels, " /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceRGB /BitsPerComponent 8"),
                stroom(pixels, " /Subtype /Image /Width " + groot + " /Height " + groot +
                                   " /ColorSpace [/Indexed /DeviceRGB " + groot + " <FF0000>] /BitsPerComponent " +
                                   groot + " /Decode [0 " + groot + "]")}),
  };
  for (const auto& pdf : gevallen) lees_en_teken_alles(pdf);
  SUCCEED();
}

}  // namespace
