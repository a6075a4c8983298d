/*
 * Gives webarchief_pagina complete messages as strings and compares the page it returns, or its
 * absence, with what is expected.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "documenten/lezers.h"

namespace {

// The page a web archive holds: the start part, the first HTML part, or the
// HTML one of alternatives; decoded and in UTF-8.
TEST(Webarchief, DeJuistePagina) {
  // The start parameter picks the second part over the first. The = at the line end is a soft
  // break that disappears, and E9 becomes C3 A9 in UTF-8.
  const std::string rel =
      "Content-Type: multipart/related; boundary=\"G\"; start=\"<b@x>\"\r\n\r\n"
      "--G\r\nContent-Type: text/html\r\nContent-ID: <a@x>\r\n\r\nframe\r\n"
      "--G\r\nContent-Type: text/html; charset=iso-8859-1\r\nContent-ID: <b@x>\r\n"
      "Content-Transfer-Encoding: quoted-printable\r\n\r\ncaf=E9 =\r\nthee\r\n--G--\r\n";
  // Uses bare \n line ends, a header folded with a tab, and base64 split over two lines.
  const std::string alt =
      "Content-Type: multipart/alternative;\r\n\tboundary=A\n\n"
      "--A\nContent-Type: text/plain\n\nplat\n"
      "--A\nContent-Type: multipart/related; boundary=B\n\n"
      "--B\nContent-Type: text/html; charset=utf-8\nContent-Transfer-Encoding: base64\n\nPGI+\nSGk8L2I+\n--B--\n--A--\n";
  // No value means no page was found. The UTF-16 message needs its explicit length of 51, since
  // its zero bytes would otherwise end the string early.
  const struct {
    const char* naam;
    std::string bericht;
    std::optional<std::string> pagina;
  } gevallen[] = {
      {"startdeel", rel, "caf\xC3\xA9 thee"},
      {"genest en base64", alt, "<b>Hi</b>"},
      {"zonder koppen", "<p>los</p>", "<p>los</p>"},
      {"geen HTML", "Content-Type: multipart/mixed; boundary=X\r\n\r\n--X\r\nContent-Type: image/png\r\n\r\nxx\r\n--X--",
       std::nullopt},
      {"geen grens", "Content-Type: multipart/related\r\n\r\n--X\r\n", std::nullopt},
      {"zonder slot", "Content-Type: multipart/related; boundary=X\r\n\r\n--X\r\nContent-Type: text/html\r\n\r\nhalf",
       "half"},
      {"UTF-16", std::string("Content-Type: text/html; charset=utf-16le\r\n\r\n<\0p\0>\0", 51), "<p>"},
  };
  for (const auto& g : gevallen) EXPECT_EQ(webarchief_pagina(g.bericht), g.pagina) << g.naam;
}

}  // namespace
