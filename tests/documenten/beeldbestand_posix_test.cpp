// The Linux stand-in: what it reads besides the Windows formats, and the
// clear failures for what it cannot read or write.

#include <gtest/gtest.h>

#include "documenten/beeld.h"
#include "kern/teksten.h"
#include "tests/hulp/testhulp.h"

namespace {
// Builds the path of a ready-made picture below bronmap(). Only the size test reads such files;
// the other test writes its own input into a TijdelijkeGegevensmap.
fs::path fixture(const char* naam) { return bronmap() / "tests" / "documenten" / "fixtures" / "beeld" / naam; }
}  // namespace

TEST(BeeldbestandLinux, HeicEnJpegXrFalenMetUitleg) {
  using namespace std::literals;
  TijdelijkeGegevensmap tijdelijk;
  struct Geval {
    const char* naam;
    std::string inhoud;
    const char* in_logboek;
  };
  // The s suffix keeps the zero bytes, at which a plain C string would end. The HEIC literal is
  // split after \x18 because the f of ftyp is a hex digit and would be read as part of the escape.
  for (const Geval& g : std::vector<Geval>{
           {"foto.heic", "\0\0\0\x18" "ftypheic\0\0\0\0mif1heic"s, "HEIC en HEIF worden in deze bouw niet gelezen"},
           {"foto.jxr", "II\xBC\x01\x08\0\0\0"s, "JPEG XR wordt in deze bouw niet gelezen"}}) {
    fs::path p = tijdelijk.map() / g.naam;
    ASSERT_TRUE(schrijf_bestand(p, g.inhoud));
    auto r = laad_beeld(p);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), tekst("BeeldKanNiet"));
    // The user gets one general message, so only the log tells the formats apart. A log that is
    // absent counts as empty and fails here.
    EXPECT_NE(lees_bestand(tijdelijk.gegevens() / "logboek.txt").value_or("").find(g.in_logboek), std::string::npos);
  }
  auto r = bewaar_beelden(tijdelijk.map() / "a.jxr", {*wit_beeld(2, 2)});
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), tekst("BeeldSoortOnbekend"));
  // A refused save must not leave an empty file behind.
  EXPECT_FALSE(is_bestand(tijdelijk.map() / "a.jxr"));
}

TEST(BeeldbestandLinux, GrootteVoorbijDeGrensWordtGenoemd) {
  for (const char* naam : {"groot.png", "groot.jpg", "groot.bmp", "groot.gif", "groot.tif", "groot.webp"}) {
    SCOPED_TRACE(naam);
    auto r = decodeer_beelden(lees_bestand(fixture(naam)).value_or(""));
    ASSERT_FALSE(r);
    // Too large is a different failure from unreadable.
    EXPECT_FALSE(r.error().onleesbaar);
    EXPECT_NE(r.error().melding.find("te groot"), std::string::npos) << r.error().melding;
  }
}
