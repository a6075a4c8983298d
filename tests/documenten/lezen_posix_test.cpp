#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>

#include "documenten/lezen.h"
#include "kern/teksten.h"
#include "tests/hulp/testhulp.h"

// A device or a pipe under a document's name is no document: turned down at
// once, never waited for and never read.
TEST(LezenPosix, ApparaatOfPijpIsGeenDocument) {
  zet_taal_engels(true);
  TijdelijkeGegevensmap t;
  fs::create_symlink("/dev/zero", t.map() / "nul.txt");
  fs::create_symlink("/dev/zero", t.map() / "nul.docx");
  fs::create_symlink("/dev/urandom", t.map() / "ruis.rtf");
  ASSERT_EQ(::mkfifo((t.map() / "pijp.html").c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo((t.map() / "pijp.doc").c_str(), 0600), 0);
  for (auto naam : {"nul.txt", "nul.docx", "ruis.rtf", "pijp.html", "pijp.doc"}) {
    auto d = open_document(t.map() / naam, nullptr, &negeer_voortgang);
    ASSERT_FALSE(d) << naam;
    EXPECT_EQ(d.error(), tekst("LezenKapot")) << naam;
  }
}

// Reading a text, RTF or Word file loads no network, image or recognition
// library: each is loaded at its first use (a request, an image file, a page
// to recognise), not at start-up.
TEST(LezenPosix, TekstRtfEnWordLadenGeenNetwerkBeeldOfHerkenningsbibliotheek) {
  zet_taal_engels(true);
  const fs::path map = bronmap() / "tests" / "documenten" / "fixtures";
  for (auto naam : {"lezen.txt", "brief.rtf", "oud.doc"}) {
    auto d = open_document(map / naam, nullptr, &negeer_voortgang);
    ASSERT_TRUE(d) << naam << ": " << d.error();
  }
  std::ifstream kaart("/proc/self/maps");
  ASSERT_TRUE(kaart);
  std::string regel;
  while (std::getline(kaart, regel))
    for (auto bibliotheek : {"libcurl", "libpng", "libjpeg", "libtiff", "libwebp", "libgif", "libtesseract",
                             "libquorvel_beelden", "libquorvel_tesseract"})
      EXPECT_EQ(regel.find(bibliotheek), std::string::npos) << regel;
}
