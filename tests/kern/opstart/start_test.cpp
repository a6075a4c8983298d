// The start-up options gathered from the command line.
#include <gtest/gtest.h>

#include "kern/opstart/start.h"
#include "tests/hulp/testhulp.h"

TEST(Startopties, Verzamelen) {
  TijdelijkeGegevensmap tijdelijk;
  fs::path brief = tijdelijk.map() / "brief.txt";
  ASSERT_TRUE(schrijf_bestand(brief, "hallo"));
  std::string b = pad_tekst(brief), map = pad_tekst(tijdelijk.map());

  auto o = verzamel_startopties({"--taal", "en", "--thema", "donker", "--demo", map, b});
  EXPECT_EQ(o.taal, "en");
  EXPECT_EQ(o.thema, "donker");
  EXPECT_TRUE(o.demo);
  EXPECT_EQ(o.schermafbeelding, std::nullopt);
  // A folder is no document; the first existing file is.
  EXPECT_EQ(o.document, b);

  // The value of an option takes part in the document search.
  o = verzamel_startopties({"--schermafbeelding", b});
  EXPECT_EQ(o.schermafbeelding, b);
  EXPECT_EQ(o.document, b);

  // An option as the last argument has no value; "--" arguments are never documents.
  o = verzamel_startopties({"--taal"});
  EXPECT_EQ(o.taal, std::nullopt);
  EXPECT_EQ(o.document, std::nullopt);
  EXPECT_FALSE(o.demo);
  o = verzamel_startopties({"--" + b, "x", "bestaat-niet.txt"});
  EXPECT_EQ(o.document, std::nullopt);
}
