/*
 * Builds small PDFs in memory, object by object, and checks which findings the PDF check reports
 * for them. The builders hand maak_pdf the object bodies in order, and the references written
 * inside those bodies count on that order. The fixture writes the bytes to a temporary folder and
 * runs controleer_pdf on them; vind then looks up a finding by its title. Titles follow the
 * language in use, so the fixture sets English before each test and switches it off again
 * afterwards.
 */
#include <gtest/gtest.h>

#include "controle/controle_pdf.h"
#include "documenten/pdfium.h"
#include "kern/teksten.h"
#include "tests/hulp/testhulp.h"

namespace {

// A PDF of these object bodies, numbered from 1 (1 is the catalog).
std::string maak_pdf(const std::vector<std::string>& objecten) {
  std::string uit = "%PDF-1.7\n";
  std::vector<std::size_t> posities;
  for (std::size_t i = 0; i < objecten.size(); ++i) {
    // Taken before the object is appended, so the offset points at its "N 0 obj" line, as the xref
    // table requires.
    posities.push_back(uit.size());
    uit += std::to_string(i + 1) + " 0 obj\n" + objecten[i] + "\nendobj\n";
  }
  std::size_t xref = uit.size();
  // Entry 0 is the head of the free list, so the table and /Size count one more than the objects:
  // five objects give 6. An xref entry is exactly 20 bytes, which is why each ends in \r\n.
  uit += "xref\n0 " + std::to_string(objecten.size() + 1) + "\n0000000000 65535 f\r\n";
  for (std::size_t p : posities) {
    std::string n = std::to_string(p);
    // Pads to the fixed ten digits: the first object starts after the 9 bytes of the header line,
    // giving 0000000009. An offset of more than ten digits would make the subtraction wrap around.
    uit += std::string(10 - n.size(), '0') + n + " 00000 n\r\n";
  }
  return uit + "trailer\n<< /Size " + std::to_string(objecten.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
         std::to_string(xref) + "\n%%EOF\n";
}

std::string stroom(const std::string& data) {
  // The length counts the data alone; the line breaks after "stream" and before "endstream" fall
  // outside it.
  return "<< /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream";
}

// A tagged one-page PDF whose document element holds elements of these types,
// each listed in the page's parent tree.
std::string getagd(const std::vector<std::string>& types) {
  // The position in this list is the object number: 1 catalog, 2 page tree, 3 page, 4 content. The
  // structure root must follow as 5 and the document element as 6, because the references are
  // fixed text.
  std::vector<std::string> o = {
      "<< /Type /Catalog /Pages 2 0 R /MarkInfo << /Marked true >> /StructTreeRoot 5 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R /StructParents 0 /Resources << /Font "
      "<< /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >> >>",
      stroom("BT /F1 12 Tf 10 100 Td (Tekst) Tj ET"),
  };
  std::string kinderen, lijst;
  for (std::size_t i = 0; i < types.size(); ++i) {
    // The elements start at object 7, so two types give "7 0 R 8 0 R ". The same list serves as
    // the children of the document element and as the page's entry in the parent tree.
    std::string r = std::to_string(7 + i) + " 0 R ";
    kinderen += r;
    lijst += r;
  }
  o.push_back("<< /Type /StructTreeRoot /K [6 0 R] /ParentTree << /Nums [0 [" + lijst + "]] >> >>");
  o.push_back("<< /S /Document /P 5 0 R /K [" + kinderen + "] >>");
  for (const auto& t : types) o.push_back("<< /S /" + t + " /P 6 0 R /Pg 3 0 R /K 0 >>");
  return maak_pdf(o);
}

class PdfControle : public ::testing::Test {
 protected:
  void SetUp() override {
    // English must be set before a check runs: the tests compare with the literal "page 1", and
    // titel() looks its texts up in the current language.
    zet_onderdelen_map(pad(PDF_ONDERDELEN));
    zet_taal_engels(true);
  }
  void TearDown() override { zet_taal_engels(false); }

  Resultaat<Verslag> controleer(const std::string& bytes, const char* naam = "proef.pdf") {
    fs::path p = map_.map() / naam;
    // EXPECT and not ASSERT, since ASSERT returns without a value and does not compile in a
    // function that returns one.
    EXPECT_TRUE(schrijf_bestand(p, bytes));
    return controleer_pdf(p);
  }
  TijdelijkeGegevensmap map_;
};

std::string titel(std::string_view sleutel, const std::vector<std::string>& argumenten = {}) {
  // Goes through maak_bevinding, so the arguments are filled in just as for a real finding; the
  // level and the empty list of places are fillers, as only the title is used.
  return maak_bevinding(tekst(sleutel), argumenten, Niveau::Goed, {}).titel;
}

// Returns a copy of the first finding with this title, or nothing. The arguments must match as
// well: a finding that counts 1 is not found when asked for with "0".
std::optional<Bevinding> vind(const Verslag& v, std::string_view sleutel, const std::vector<std::string>& argumenten = {}) {
  for (const auto& b : v.bevindingen)
    if (b.titel == titel(sleutel, argumenten)) return b;
  return std::nullopt;
}

}  // namespace

TEST(Neptitel, Titels) {
  // The file is brief.pdf in every case, so "BRIEF" is fake because it equals the file's stem
  // apart from case. Spaces around "Document1" do not matter, while "Documents" is a title of its
  // own.
  struct Geval {
    const char* titel;
    bool nep;
  } gevallen[] = {
      {"Untitled", true},     {"Microsoft Word - brief.docx", true}, {"scan.pdf", true},
      {"Microsoft Word", true}, {"  Document1 ", true},               {"BRIEF", true},
      {"Documents", false},    {"Microsoft Word -", true},            {"Brief aan de gemeente", false},
  };
  for (const auto& g : gevallen) EXPECT_EQ(is_neptitel(g.titel, "brief.pdf"), g.nep) << g.titel;
  EXPECT_EQ(bestandsstam("a.b.pdf"), "a.b");
  // A dot at the very start does not begin an extension, so the whole name stays.
  EXPECT_EQ(bestandsstam(".pdf"), ".pdf");
  EXPECT_EQ(bestandsstam("zonder"), "zonder");
}

TEST_F(PdfControle, KopniveausDieOverslaan) {
  // Only a step down of more than one level counts: in H2, H1, H3 the step from 1 to 3. A plain H
  // does not fill the gap between H1 and H3, and a lone H3 has no heading before it to skip from.
  struct Geval {
    std::vector<std::string> types;
    bool overgeslagen;
  } gevallen[] = {
      {{"H1", "H3"}, true}, {{"H2", "H1", "H3"}, true}, {{"H1", "H", "H3"}, true},
      {{"H3"}, false},      {{"H1", "H2", "H3"}, false}, {{"h1", "H7", "Title", "H3"}, false},
  };
  for (const auto& g : gevallen) {
    auto v = controleer(getagd(g.types));
    ASSERT_TRUE(v) << v.error();
    auto b = vind(*v, "CPdfKopNiveaus");
    EXPECT_EQ(b.has_value(), g.overgeslagen) << g.types.size();
    if (b) {
      EXPECT_EQ(b->plaatsen, std::vector<std::string>{"page 1"});
    }
  }
  // Types that are no headings: a one-page text of few characters gets no
  // heading finding at all.
  auto v = controleer(getagd({"h1", "H7", "Title"}));
  EXPECT_EQ(vind(*v, "CPdfGeenKoppen"), std::nullopt);
  EXPECT_EQ(vind(*v, "CPdfKoppen", {"0"}), std::nullopt);
}

TEST_F(PdfControle, VijandigeBoomEindigt) {
  // Every element lists the next one fifty times over eight levels: walked
  // naively that is 50^8 visits; the walk of a page stops after 100,000.
  std::vector<std::string> o = {
      "<< /Type /Catalog /Pages 2 0 R /MarkInfo << /Marked true >> /StructTreeRoot 5 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R /StructParents 0 >>",
      stroom(""),
      "<< /Type /StructTreeRoot /K [6 0 R] /ParentTree << /Nums [0 [14 0 R]] >> >>",
  };
  // Objects 6 to 13, each naming its successor fifty times; 14 is the heading pushed after the
  // loop. Object 9 is a Table, so the repeated walk also runs through a table. The parent of 6 is
  // the root, object 5.
  for (int i = 6; i <= 13; ++i) {
    std::string k;
    for (int j = 0; j < 50; ++j) k += std::to_string(i + 1) + " 0 R ";
    o.push_back("<< /S /" + std::string(i == 9 ? "Table" : "Sect") + " /P " + std::to_string(i == 6 ? 5 : i - 1) +
                " 0 R /K [" + k + "] >>");
  }
  o.push_back("<< /S /H1 /P 13 0 R /K 0 >>");
  auto v = controleer(maak_pdf(o));
  ASSERT_TRUE(v) << v.error();
  // Reaching this line is the main point: the check ends and still reports the document as tagged.
  EXPECT_NE(vind(*v, "CPdfGetagd"), std::nullopt);
}

TEST_F(PdfControle, GroterDanTweeGigabyteWordtNietGelezen) {
  // A sparse file just past the library's 2 GiB: refused before reading.
  fs::path p = map_.map() / "groot.pdf";
  ASSERT_TRUE(schrijf_bestand(p, "%PDF-1.7\n"));
  // 2 << 30 is 2,147,483,648 bytes, one more than a signed 32-bit int holds; ull keeps the shift
  // itself from overflowing.
  ASSERT_TRUE(zet_bestandsgrootte(p, 2ull << 30));
  auto v = controleer_pdf(p);
  ASSERT_FALSE(v);
  EXPECT_EQ(v.error(), tekst("LezenKapot"));
}

TEST_F(PdfControle, WachtwoordEnKapot) {
  // Three failures that must stay apart: a password, contents that are no PDF, and a file that
  // cannot be opened.
  auto v = controleer_pdf(bronmap() / "tests" / "controle" / "fixtures" / "wachtwoord.pdf");
  ASSERT_FALSE(v);
  EXPECT_EQ(v.error(), tekst("LezenWachtwoord"));
  v = controleer("dit is geen pdf");
  ASSERT_FALSE(v);
  EXPECT_EQ(v.error(), tekst("LezenKapot"));
  v = controleer_pdf(map_.map() / "ontbreekt.pdf");
  ASSERT_FALSE(v);
  EXPECT_NE(v.error(), tekst("LezenKapot"));  // the system's own text
}

namespace {

// A tagged one-page PDF whose structure is one chain: each type the parent of
// the next, the last one marking the page's content.
std::string keten(const std::vector<std::string>& types) {
  std::vector<std::string> o = {
      "<< /Type /Catalog /Pages 2 0 R /MarkInfo << /Marked true >> /StructTreeRoot 5 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R /StructParents 0 /Resources << /Font "
      "<< /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >> >>",
      stroom("/P <</MCID 0>> BDC BT /F1 12 Tf 10 100 Td (Tekst) Tj ET EMC"),
  };
  // The chain starts at object 6, so three types end at object 8. That last one is what the parent
  // tree gives for the page's marked content 0. The list must not be empty, or this would point at
  // the root, object 5.
  const std::size_t laatste = 6 + types.size() - 1;
  o.push_back("<< /Type /StructTreeRoot /K [6 0 R] /ParentTree << /Nums [0 [" + std::to_string(laatste) +
              " 0 R]] >> >>");
  for (std::size_t i = 0; i < types.size(); ++i) {
    const std::string ouder = i == 0 ? "5" : std::to_string(6 + i - 1);
    // The last element holds the number 0, the MCID in the content stream; the others hold a
    // reference to the next element.
    const std::string kind = 6 + i == laatste ? "0" : "[" + std::to_string(6 + i + 1) + " 0 R]";
    o.push_back("<< /S /" + types[i] + " /P " + ouder + " 0 R /Pg 3 0 R /K " + kind + " >>");
  }
  return maak_pdf(o);
}

// A one-page PDF showing the text, in which every "A" reads as a character
// of the private use area.
std::string met_privetekens(const std::string& tekst) {
  // The one bfchar line maps code 41 hex, the letter A, to U+E000, the first character of the
  // private use area. The text itself goes unescaped into a PDF string, so it must hold no lone
  // parentheses or backslashes.
  const std::string cmap =
      "/CIDInit /ProcSet findresource begin 12 dict begin begincmap /CMapName /Proef def "
      "1 begincodespacerange <00> <FF> endcodespacerange 1 beginbfchar <41> <E000> endbfchar "
      "endcmap CMapName currentdict /CMap defineresource pop end end";
  return maak_pdf({
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 600 200] /Contents 4 0 R /Resources << /Font "
      "<< /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica /ToUnicode 5 0 R >> >> >> >>",
      stroom("BT /F1 10 Tf 10 100 Td (" + tekst + ") Tj ET"),
      stroom(cmap),
  });
}

}  // namespace

TEST_F(PdfControle, VreemdeTekens) {
  // Over one in fifty counted characters strange: the share in percent.
  struct Geval {
    std::string tekst;
    std::optional<std::string> procent;
  } gevallen[] = {
      {"AAAAA" + std::string(15, 'b'), "25"},
      {"AA" + std::string(48, 'b'), "4"},
      {"A" + std::string(49, 'b'), std::nullopt},
  };
  for (const auto& g : gevallen) {
    auto v = controleer(met_privetekens(g.tekst));
    ASSERT_TRUE(v) << v.error();
    if (g.procent) {
      EXPECT_NE(vind(*v, "CPdfVreemdeTekens", {*g.procent}), std::nullopt) << g.tekst;
      EXPECT_EQ(vind(*v, "CPdfTekensGoed"), std::nullopt) << g.tekst;
    } else {
      EXPECT_NE(vind(*v, "CPdfTekensGoed"), std::nullopt) << g.tekst;
    }
  }
}

TEST_F(PdfControle, DiepteVanDeStructuur) {
  // A header cell counts up to nine levels under its table.
  auto onder = [](std::size_t n, std::vector<std::string> types, const std::string& laatste) {
    // The types come in by value, so each case extends its own copy. With n = 8 the table is
    // object 7 and the TH object 16, nine levels lower, which still counts; with n = 9 it is ten
    // levels lower and the table has no header.
    types.insert(types.end(), n, "Div");
    types.push_back(laatste);
    return types;
  };
  struct Geval {
    std::vector<std::string> types;
    const char* sleutel;
    std::vector<std::string> argumenten;
  } gevallen[] = {
      {onder(8, {"Document", "Table"}, "TH"), "CPdfTabellenGoed", {"1"}},
      {onder(9, {"Document", "Table"}, "TH"), "CPdfTabelZonderKop", {"1"}},
  };
  for (const auto& g : gevallen) {
    auto v = controleer(keten(g.types));
    ASSERT_TRUE(v) << v.error();
    EXPECT_NE(vind(*v, g.sleutel, g.argumenten), std::nullopt) << g.sleutel << " " << g.types.size();
  }
}
