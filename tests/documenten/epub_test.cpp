/*
 * Builds small EPUB books in memory and checks which text the reader takes from them and when it
 * refuses one. The helper boek packs a container file that points to the package file, whose spine
 * names manifest items, whose hrefs lead to the chapter files. The path rules for those hrefs are
 * tested directly through epub_hoofdstukpad; the other tests send a whole archive through
 * epub_uit_bytes. Both chapters are packed whether or not the spine names them, so a chapter that
 * was not asked for would show up in the compared text.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "documenten/lezers.h"
#include "kern/zip.h"

namespace {

// The first argument is the folder of the package file, with its closing slash. The href loses its
// fragment, has its percent codes decoded and its dot segments resolved, and comes out as a name
// inside the archive.
TEST(Epub, Hoofdstukpad) {
  EXPECT_EQ(epub_hoofdstukpad("OEBPS/", "tekst/hoofd%20stuk.xhtml#deel"), "OEBPS/tekst/hoofd stuk.xhtml");
  EXPECT_EQ(epub_hoofdstukpad("OEBPS/", "../boven.xhtml"), "boven.xhtml");
  // The "." and the empty segment between the double slashes vanish, and "b/.." cancels out, which
  // leaves a/c.xhtml.
  EXPECT_EQ(epub_hoofdstukpad("", "./a//b/../c.xhtml"), "a/c.xhtml");
  // Steps above the top of the archive are dropped, so the result still names an entry in it.
  EXPECT_EQ(epub_hoofdstukpad("", "../../x.xhtml"), "x.xhtml");
  // Decoding works per byte: %C3%A9 gives the two UTF-8 bytes of one letter, and %2B gives a plus
  // sign.
  EXPECT_EQ(epub_hoofdstukpad("OEBPS/", "caf%C3%A9%2Bthee.xhtml"), "OEBPS/caf\xC3\xA9+thee.xhtml");
  EXPECT_EQ(epub_hoofdstukpad("", "100%.xhtml"), "100%.xhtml");
  // A percent sign without two hexadecimal digits after it stays as it stands: "zz" are no such
  // digits, and "%4" has only one.
  EXPECT_EQ(epub_hoofdstukpad("", "a%zz%4.xhtml"), "a%zz%4.xhtml");
}

// A book of two chapter files in OEBPS/tekst/, with the given manifest items
// (id, href) and spine (idrefs).
std::string boek(const std::vector<std::pair<std::string, std::string>>& items,
                 const std::vector<std::string>& spine, const std::string& versleuteling = "") {
  std::string opf = "<package><metadata><dc:title>Boek</dc:title></metadata><manifest>";
  // Ids and hrefs go into the XML unescaped, so callers must pass them without quotes, ampersands
  // or angle brackets.
  for (const auto& [id, href] : items) opf += "<item id=\"" + id + "\" href=\"" + href + "\"/>";
  opf += "</manifest><spine>";
  for (const auto& idref : spine) opf += "<itemref idref=\"" + idref + "\"/>";
  opf += "</spine></package>";
  zip::Schrijver s;
  const std::pair<std::string, std::string> delen[] = {
      {"META-INF/container.xml", "<container><rootfiles><rootfile full-path=\"OEBPS/boek.opf\"/></rootfiles></container>"},
      {"OEBPS/boek.opf", opf},
      {"OEBPS/tekst/een.xhtml", "<html><body><p>Eerste hoofdstuk.</p></body></html>"},
      {"OEBPS/tekst/twee.xhtml", "<html><body><p>Tweede hoofdstuk.</p></body></html>"},
  };
  // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot be used in
  // a function that returns a string.
  for (const auto& [naam, inhoud] : delen) EXPECT_TRUE(zip::voeg_toe(s, naam, inhoud));
  if (!versleuteling.empty()) {
    EXPECT_TRUE(zip::voeg_toe(s, "META-INF/encryption.xml", versleuteling));
  }
  return *zip::sluit_af(s);
}

// Books that point into one file at several places (a chapter per section)
// list that file many times, each with its own fragment: the file is read
// once, at its first place in the reading order.
TEST(Epub, ElkBestandEenKeer) {
  // These must stay equal to the paragraphs that boek packs.
  const std::string een = "Eerste hoofdstuk.", twee = "Tweede hoofdstuk.";
  const struct {
    const char* naam;
    std::vector<std::pair<std::string, std::string>> items;
    // The reading order, which may differ from the manifest and may name an id twice. In the
    // second case a, b, c, b lead to twee, een, twee, een, and only the first two add text. Files
    // are compared by resolved path, so another spelling of the same path is a repeat too.
    std::vector<std::string> spine;
    std::string tekst;
  } gevallen[] = {
      {"drie fragmenten van een bestand",
       {{"a", "tekst/een.xhtml#deel1"}, {"b", "tekst/een.xhtml#deel2"}, {"c", "tekst/een.xhtml#deel3"},
        {"d", "tekst/twee.xhtml"}},
       {"a", "b", "c", "d"},
       "Boek\r\n\r\n" + een + "\r\n\r\n" + twee + "\r\n"},
      {"terug naar een eerder bestand",
       {{"a", "tekst/twee.xhtml#begin"}, {"b", "tekst/een.xhtml"}, {"c", "tekst/twee.xhtml#slot"}},
       {"a", "b", "c", "b"},
       "Boek\r\n\r\n" + twee + "\r\n\r\n" + een + "\r\n"},
      {"een bestand onder twee schrijfwijzen",
       {{"a", "tekst/een.xhtml"}, {"b", "./tekst/../tekst//een.xhtml#x"}, {"c", "../OEBPS/tekst/een.xhtml"}},
       {"a", "b", "c"},
       "Boek\r\n\r\n" + een + "\r\n"},
  };
  for (const auto& g : gevallen) {
    auto d = epub_uit_bytes(boek(g.items, g.spine), "boek.epub");
    // Stops the test here on failure, since the next line reads the document.
    ASSERT_TRUE(d) << g.naam << ": " << d.error();
    EXPECT_EQ(d->tekst, g.tekst) << g.naam;
  }
}

// Embedded fonts hidden by font obfuscation are no protection of the text;
// anything encrypted another way is.
TEST(Epub, AlleenVerhuldeLettertypenIsGeenBeveiliging) {
  // One entry per encrypted file, with the method placed directly under EncryptedData, where it
  // applies to the data itself.
  auto gegevens = [](const std::string& methode, const std::string& deel) {
    return "<EncryptedData xmlns=\"http://www.w3.org/2001/04/xmlenc#\">" + methode + "<CipherData><CipherReference URI=\"" +
           deel + "\"/></CipherData></EncryptedData>";
  };
  auto methode = [](const std::string& m) { return "<EncryptionMethod Algorithm=\"" + m + "\"/>"; };
  const std::string idpf = methode("http://www.idpf.org/2008/embedding");
  const std::string adobe = methode("http://ns.adobe.com/pdf/enc#RC");
  const std::string aes = methode("http://www.w3.org/2001/04/xmlenc#aes128-cbc");
  auto bestand = [](const std::string& binnen) {
    return "<?xml version=\"1.0\"?><encryption xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\">" + binnen +
           "</encryption>";
  };
  const struct {
    std::string naam, versleuteling;
    // True when the book must be refused. One entry with another method is enough, and XML that
    // breaks off is refused as well. The method inside EncryptedKey concerns the key and not the
    // data, so AES there does not block the book.
    bool beveiligd;
  } gevallen[] = {
      {"IDPF-verhulling", bestand(gegevens(idpf, "OEBPS/font.otf")), false},
      {"Adobe-verhulling, twee lettertypen",
       bestand(gegevens(adobe, "OEBPS/a.ttf") + gegevens(idpf, "OEBPS/b.ttf")), false},
      {"verhulling en AES", bestand(gegevens(idpf, "OEBPS/a.ttf") + gegevens(aes, "OEBPS/tekst/een.xhtml")), true},
      {"AES", bestand(gegevens(aes, "OEBPS/tekst/een.xhtml")), true},
      {"geen methode", bestand(gegevens("", "OEBPS/tekst/een.xhtml")), true},
      {"sleutel met eigen methode",
       bestand("<EncryptedData>" + idpf + "<KeyInfo><EncryptedKey>" + aes +
               "</EncryptedKey></KeyInfo></EncryptedData>"),
       false},
      {"kapotte XML", "<encryption><EncryptedData>" + idpf, true},
  };
  for (const auto& g : gevallen) {
    // The chapter is packed as plain text in each case and the fonts are not packed at all, so the
    // outcome depends on encryption.xml alone.
    auto d = epub_uit_bytes(boek({{"a", "tekst/een.xhtml"}}, {"a"}, g.versleuteling), "boek.epub");
    EXPECT_EQ(!d, g.beveiligd) << g.naam;
    if (d) {
      // A book that is let through must also give its full text, not merely open.
      EXPECT_EQ(d->tekst, "Boek\r\n\r\nEerste hoofdstuk.\r\n") << g.naam;
    }
  }
}

}  // namespace
