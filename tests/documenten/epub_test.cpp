#include <gtest/gtest.h>

#include "documenten/lezers.h"

TEST(Epub, Hoofdstukpad) {
  EXPECT_EQ(epub_hoofdstukpad("OEBPS/", "tekst/hoofd%20stuk.xhtml#deel"), "OEBPS/tekst/hoofd stuk.xhtml");
  EXPECT_EQ(epub_hoofdstukpad("OEBPS/", "../boven.xhtml"), "boven.xhtml");
  EXPECT_EQ(epub_hoofdstukpad("", "./a//b/../c.xhtml"), "a/c.xhtml");
  EXPECT_EQ(epub_hoofdstukpad("", "../../x.xhtml"), "x.xhtml");
}
