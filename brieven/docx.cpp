/*
 * Builds a Word package in memory from a title and a text, then hands the finished bytes to
 * schrijf_heel. Three parts are fixed literals; styles, properties and body are assembled per
 * call, with one language tag shared by styles and properties. The parts refer to one another by
 * path, so renaming an entry means changing the content types or relationships along with the list
 * in docx_pakket.
 */
#include "brieven/docx.h"

#include "kern/heel_schrijven.h"
#include "documenten/document.h"
#include "kern/teksten.h"
#include "kern/xml.h"
#include "kern/zip.h"

namespace {

constexpr std::string_view KOP = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>";

constexpr std::string_view INHOUDSSOORTEN =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
    "<Override PartName=\"/word/document.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
    "<Override PartName=\"/word/styles.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/>"
    "<Override PartName=\"/docProps/core.xml\" "
    "ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/>"
    "</Types>";

constexpr std::string_view PAKKETRELATIES =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
    "Target=\"word/document.xml\"/>"
    "<Relationship Id=\"rId2\" "
    "Type=\"http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties\" "
    "Target=\"docProps/core.xml\"/>"
    "</Relationships>";

// The target is relative to the word folder, so styles.xml here means the entry word/styles.xml,
// whereas the package relationships count from the root.
constexpr std::string_view DOCUMENTRELATIES =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
    "Target=\"styles.xml\"/>"
    "</Relationships>";

// Pins the lengths of the three literals: an edit that changes one stops the build until its
// number here is changed too.
static_assert(INHOUDSSOORTEN.size() == 670 && PAKKETRELATIES.size() == 442 && DOCUMENTRELATIES.size() == 282);

constexpr std::string_view W = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";

// Font size is in half-points, so 24 gives 12 pt; automatic line spacing is in 240ths of a line,
// so 276 gives 1.15 lines. taal goes in unescaped, which suits the two fixed tags docx_pakket
// passes.
std::string stijlen(std::string_view taal) {
  std::string s(KOP);
  s += "<w:styles xmlns:w=\"";
  s += W;
  s += "\"><w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:ascii=\"Calibri\" w:hAnsi=\"Calibri\" w:cs=\"Calibri\"/>"
       "<w:sz w:val=\"24\"/><w:lang w:val=\"";
  s += taal;
  s += "\"/></w:rPr></w:rPrDefault><w:pPrDefault><w:pPr><w:spacing w:after=\"0\" w:line=\"276\" "
       "w:lineRule=\"auto\"/></w:pPr></w:pPrDefault></w:docDefaults></w:styles>";
  return s;
}

std::string eigenschappen(std::string_view titel, std::string_view taal) {
  std::string s(KOP);
  s += "<cp:coreProperties xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
       "xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:title>";
  s += xml_veilig(titel);
  s += "</dc:title><dc:language>";
  s += taal;
  s += "</dc:language><dc:creator>Quorvel</dc:creator></cp:coreProperties>";
  return s;
}

// One paragraph per line: CR LF counts as LF, a lone CR stays in its line, and
// a final line feed leaves an empty last line.
std::string lichaam(std::string_view tekst) {
  std::string uit;
  std::size_t pos = 0;
  while (true) {
    const std::size_t lf = tekst.find('\n', pos);
    // For "a\r\nb\n" the lines are "a", "b" and, with pos equal to the length, an empty one, which
    // substr still allows; an empty text gives one empty line.
    std::string_view regel = tekst.substr(pos, lf == std::string_view::npos ? std::string_view::npos : lf - pos);
    if (lf != std::string_view::npos && !regel.empty() && regel.back() == '\r') regel.remove_suffix(1);
    uit += docx_alinea(regel);
    if (lf == std::string_view::npos) break;
    pos = lf + 1;
  }
  return uit;
}

std::string document(std::string_view tekst) {
  std::string s(KOP);
  s += "<w:document xmlns:w=\"";
  s += W;
  s += "\"><w:body>";
  s += lichaam(tekst);
  // Page measures are in twentieths of a point: 11906 by 16838 is 210 by 297 mm, and 1418 is about
  // 2.5 cm. The section properties must stay the last child of the body.
  s += "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/><w:pgMar w:top=\"1418\" w:right=\"1418\" "
       "w:bottom=\"1418\" w:left=\"1418\" w:header=\"709\" w:footer=\"709\" w:gutter=\"0\"/></w:sectPr>"
       "</w:body></w:document>";
  return s;
}

}  // namespace

Resultaat<std::string> docx_pakket(std::string_view titel, std::string_view tekst) {
  const std::string_view taal = taal_engels() ? "en-GB" : "nl-NL";
  zip::Schrijver z;
  const std::pair<std::string_view, std::string> delen[] = {
      {"[Content_Types].xml", std::string(INHOUDSSOORTEN)},
      {"_rels/.rels", std::string(PAKKETRELATIES)},
      {"word/_rels/document.xml.rels", std::string(DOCUMENTRELATIES)},
      {"word/styles.xml", stijlen(taal)},
      {"docProps/core.xml", eigenschappen(titel, taal)},
      {"word/document.xml", document(tekst)},
  };
  for (const auto& [naam, inhoud] : delen)
    if (auto r = zip::voeg_toe(z, naam, inhoud); !r) return Fout(r.error());
  return zip::sluit_af(z);
}

Resultaat<void> maak_docx(const fs::path& pad, std::string_view titel, std::string_view tekst) {
  auto pakket = docx_pakket(titel, tekst);
  // The package is complete before the disk is touched, so a failed build leaves pad as it was.
  if (!pakket) return Fout(pakket.error());
  return schrijf_heel(pad, *pakket);
}
