// The parts of a document package, read from a file.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "documenten/pakket.h"
#include "kern/teksten.h"
#include "tests/hulp/testhulp.h"

namespace {

fs::path fixture(std::string_view naam) { return bronmap() / "tests" / "documenten" / "fixtures" / pad(naam); }

}  // namespace

TEST(Pakket, Delen) {
  EXPECT_TRUE(zip_namen(fixture("geen_zip.xlsx")).empty());
  EXPECT_TRUE(zip_namen(fixture("bestaat_niet.zip")).empty());
  EXPECT_EQ(zip_namen(fixture("tekst.odt")), (std::vector<std::string>{"mimetype", "content.xml"}));
  EXPECT_EQ(*zipdeel_als_tekst(fixture("tekst.odt"), "mimetype"), "application/vnd.oasis.opendocument.text");
  EXPECT_EQ(zipdeel_als_tekst(fixture("tekst.odt"), "Content.xml").error(), tekst("LezenKapot"));
  EXPECT_EQ(zipdeel_als_tekst(fixture("geen_zip.xlsx"), "x").error(), tekst("LezenKapot"));
  EXPECT_NE(zipdeel_als_tekst(fixture("bestaat_niet.zip"), "x").error(), tekst("LezenKapot"));
}
