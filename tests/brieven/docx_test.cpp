// The Word document writer read back by the program's own ZIP and XML readers
// and by its document reader: the entries, their order, method and date, the
// fixed parts, the paragraphs of every kind of line, escaping, the language,
// and a file replaced only once the new one is whole.
#include <gmock/gmock.h>

#include "brieven/docx.h"
#include "kern/heel_schrijven.h"
#include "documenten/lezen.h"
#include "kern/teksten.h"
#include "tests/brieven/docx_lezen.h"
#include "tests/hulp/half_geschreven.h"
#include "tests/hulp/testhulp.h"

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

namespace {

// Gives "" both when the package does not open and when the entry cannot be read, so a HasSubstr
// check on the result fails instead of the test having to handle an error.
std::string deel(const std::string& pakket, std::string_view naam) {
  auto archief = zip::open_archief(pakket);
  if (!archief) return "";
  return zip::lees_deel(*archief, naam).value_or("");
}

}  // namespace

TEST(Docx, DelenInVasteVolgorde) {
  auto pakket = docx_pakket("Titel", "regel");
  ASSERT_TRUE(pakket) << pakket.error();
  auto archief = zip::open_archief(*pakket);
  ASSERT_TRUE(archief) << archief.error();
  EXPECT_THAT(zip::namen(*archief),
              ElementsAre("[Content_Types].xml", "_rels/.rels", "word/_rels/document.xml.rels", "word/styles.xml",
                          "docProps/core.xml", "word/document.xml"));
  // Sizes of the first three entries, matched by position, so they depend on the order checked
  // above. These parts hold no title, text or language; a change to one of them has to change its
  // number here.
  const std::uint64_t vaste_grootte[] = {670, 442, 282};
  for (std::size_t i = 0; i < archief->delen.size(); ++i) {
    const zip::Deel& d = archief->delen[i];
    SCOPED_TRACE(d.naam);
    EXPECT_EQ(d.methode, zip::METHODE_DEFLATE);
    EXPECT_EQ(d.dos_tijd, 0);
    // A DOS date packs the year since 1980, the month and the day: 0x21 is 0, 1, 1, so 1 January
    // 1980. A fixed date keeps the moment of writing out of the package.
    EXPECT_EQ(d.dos_datum, 0x21);
    EXPECT_FALSE(d.versleuteld);
    if (i < 3) {
      EXPECT_EQ(d.grootte, vaste_grootte[i]);
    }
    auto inhoud = zip::lees_deel_als_tekst(*archief, d);
    ASSERT_TRUE(inhoud) << inhoud.error();
    EXPECT_TRUE(inhoud->starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><"));
    EXPECT_THAT(*inhoud, Not(HasSubstr("> <")));
    EXPECT_THAT(*inhoud, Not(HasSubstr("\n")));
  }
}

TEST(Docx, RegelsWordenAlineas) {
  struct Geval {
    std::string tekst;
    std::vector<std::string> alineas;
  };
  const std::string mb(1 << 20, 'm');
  const Geval gevallen[] = {
      // CR LF ends a line; the text's last line feed leaves an empty paragraph.
      {"Eerste\r\n\r\nLaatste\r\n", {"Eerste", "", "Laatste", ""}},
      {"", {""}},
      {"   ", {"   "}},
      // A lone CR stays in its line.
      {"a\rb\nc", {"a\rb", "c"}},
      // Characters XML forbids become spaces; invalid UTF-8 becomes U+FFFD.
      {std::string("ge\x01plakt\x1B[0m\x0B\x0C", 14) + "\n\xFF", {"ge plakt [0m  ", "\xEF\xBF\xBD"}},
      {"A & B <c> \"d\" 'e' \xE2\x82\xAC \xF0\x9F\x98\x80", {"A & B <c> \"d\" 'e' \xE2\x82\xAC \xF0\x9F\x98\x80"}},
      {mb + "\n" + mb, {mb, mb}},
  };
  for (const auto& g : gevallen) {
    // Cut to 40 bytes so that a failure in the case with two lines of a megabyte does not flood
    // the output.
    SCOPED_TRACE(g.tekst.substr(0, 40));
    auto pakket = docx_pakket("T", g.tekst);
    ASSERT_TRUE(pakket) << pakket.error();
    auto terug = lees_docx_terug(*pakket);
    ASSERT_TRUE(terug) << terug.error();
    EXPECT_THAT(terug->alineas, ElementsAreArray(g.alineas));
  }
  auto pakket = docx_pakket("T", "x\r\n\r\n");
  ASSERT_TRUE(pakket);
  // Checked in the raw XML because lees_docx_terug gives "" for <w:p/> as well as for a paragraph
  // with an empty run. The text "x\r\n\r\n" splits into "x", "" and "", so one paragraph with a
  // run is followed by two empty elements.
  EXPECT_THAT(deel(*pakket, "word/document.xml"),
              HasSubstr("<w:body><w:p><w:r><w:t xml:space=\"preserve\">x</w:t></w:r></w:p><w:p/><w:p/><w:sectPr>"));
}

TEST(Docx, TitelEnTaal) {
  for (bool engels : {false, true}) {
    zet_taal_engels(engels);
    auto pakket = docx_pakket("Bezwaar & \"vraag\" <a> 'b'", "");
    // The language is read while the package is made, so it can go back to Dutch here, before an
    // assertion can end the test.
    zet_taal_engels(false);
    ASSERT_TRUE(pakket);
    const std::string tag = engels ? "en-GB" : "nl-NL";
    const std::string kern = deel(*pakket, "docProps/core.xml");
    // Double quotes are escaped but apostrophes stay as they are. Reading the title back below
    // undoes the escaping.
    EXPECT_THAT(kern, HasSubstr("<dc:title>Bezwaar &amp; &quot;vraag&quot; &lt;a&gt; 'b'</dc:title><dc:language>" +
                                tag + "</dc:language><dc:creator>Quorvel</dc:creator>"));
    EXPECT_THAT(deel(*pakket, "word/styles.xml"), HasSubstr("<w:lang w:val=\"" + tag + "\"/>"));
    auto terug = lees_docx_terug(*pakket);
    ASSERT_TRUE(terug);
    EXPECT_EQ(terug->titel, "Bezwaar & \"vraag\" <a> 'b'");
  }
}

TEST(Docx, DocumentlezerLeestHetTerug) {
  TijdelijkeGegevensmap map;
  const fs::path p = map.map() / "brief met spatie \xC3\xAB.docx";
  ASSERT_TRUE(maak_docx(p, "Brief", "Geachte heer,\r\n\r\nIk vraag & \xC3\xA9\xC3\xA9n ding."));
  auto d = open_document(p, nullptr, &negeer_voortgang);
  ASSERT_TRUE(d) << d.error();
  EXPECT_THAT(d->tekst, HasSubstr("Geachte heer,"));
  EXPECT_THAT(d->tekst, HasSubstr("Ik vraag & \xC3\xA9\xC3\xA9n ding."));
}

TEST(HeelSchrijven, FoutHalverwegeLaatOudBestandHeel) {
  TijdelijkeGegevensmap map;
  const fs::path p = map.map() / "brief.docx";
  ASSERT_TRUE(maak_docx(p, "Oud", "de eerdere brief"));
  // The old letter is written and read with the ordinary writer first; its bytes are what has to
  // survive the failed attempt.
  const std::string oud = lees_bestand(p).value_or("");
  const Bestandsschrijver vorige = zet_bestandsschrijver(&half_en_dan_vol);
  auto r = maak_docx(p, "Nieuw", "de nieuwe brief");
  // Restored before the assertions, since a failing one returns early and would leave the failing
  // writer in place for the tests that follow.
  zet_bestandsschrijver(vorige);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), "Er is onvoldoende ruimte op de schijf. (os error 112)");
  EXPECT_EQ(lees_bestand(p).value_or(""), oud);
  EXPECT_THAT(half_geschreven_in(p.parent_path()), IsEmpty());
}

TEST(HeelSchrijven, DoelenDieNietKunnen) {
  TijdelijkeGegevensmap map;
  const fs::path map_als_doel = map.map() / "een map";
  ASSERT_TRUE(maak_mappen(map_als_doel));
  const fs::path zonder_map = map.map() / "bestaat niet" / "brief.docx";
  // Two targets that fail for different reasons: a folder already has the name, or the parent
  // folder does not exist. In the second case half_geschreven_in is given a folder that is not
  // there and has to return an empty list.
  for (const fs::path& doel : {map_als_doel, zonder_map}) {
    SCOPED_TRACE(pad_tekst(doel));
    auto r = maak_docx(doel, "T", "tekst");
    ASSERT_FALSE(r);
    EXPECT_THAT(r.error(), HasSubstr("os error"));
    EXPECT_THAT(half_geschreven_in(doel.parent_path()), IsEmpty());
  }
  EXPECT_TRUE(fs::is_directory(map_als_doel));
}
