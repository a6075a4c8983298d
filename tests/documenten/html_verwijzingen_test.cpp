#include <gtest/gtest.h>

#include "documenten/html_verwijzingen.h"

namespace {

TEST(HtmlVerwijzingen, InTekstEnAttribuut) {
  struct Geval {
    std::string in, tekst, attribuut;
  } gevallen[] = {
      {"zonder", "zonder", "zonder"},
      {"&amp;lt;", "&lt;", "&lt;"},
      {"&lt;&gt;&quot;&apos;&nbsp;", "<>\"' ", "<>\"' "},
      {"&#+65;&#x+41;&#X4a;", "AAJ", "AAJ"},
      {"&#0;", std::string(1, '\0'), std::string(1, '\0')},
      {"&#1114111;", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},
      {"&#1114112;&#4294967296;&#;&#x;&#-1;&#65", "&#1114112;&#4294967296;&#;&#x;&#-1;&#65",
       "&#1114112;&#4294967296;&#;&#x;&#-1;&#65"},
      // A number of at most ten characters.
      {"&#0000000065;&#000000065;", "&#0000000065;A", "&#0000000065;A"},
      {"&euro; & &&amp;", "\xE2\x82\xAC & &&", "\xE2\x82\xAC & &&"},
      {"a&", "a&", "a&"},
      // Case counts; names of up to 31 letters; some stand for two characters.
      {"&auml;&Auml;&AUML;", "\xC3\xA4\xC3\x84&AUML;", "\xC3\xA4\xC3\x84&AUML;"},
      {"&CounterClockwiseContourIntegral;&CounterClockwiseContourIntegralX;",
       "\xE2\x88\xB3&CounterClockwiseContourIntegralX;", "\xE2\x88\xB3&CounterClockwiseContourIntegralX;"},
      {"&nGt;&NotEqualTilde;", "\xE2\x89\xAB\xE2\x83\x92\xE2\x89\x82\xCC\xB8", "\xE2\x89\xAB\xE2\x83\x92\xE2\x89\x82\xCC\xB8"},
      {"&NonBreakingSpace;", " ", " "},
      // The old names also without ";", the longest that fits; newer ones
      // only with it. In an attribute not before "=" or a letter or digit.
      {"&auml &uuml.&szlig", "\xC3\xA4 \xC3\xBC.\xC3\x9F", "\xC3\xA4 \xC3\xBC.\xC3\x9F"},
      {"&notin;&notit;&not", "\xE2\x88\x89\xC2\xACit;\xC2\xAC", "\xE2\x88\x89&notit;\xC2\xAC"},
      {"&euro &hellip", "&euro &hellip", "&euro &hellip"},
      {"?a=1&copy=2&copy2&copy;2&copy-", "?a=1\xC2\xA9=2\xC2\xA9" "2\xC2\xA9" "2\xC2\xA9-",
       "?a=1&copy=2&copy2\xC2\xA9" "2\xC2\xA9-"},
      {"&amplifier;&ampx", "&lifier;&x", "&amplifier;&ampx"},
      {"&foo; &; &#", "&foo; &; &#", "&foo; &; &#"},
  };
  for (const auto& g : gevallen) {
    EXPECT_EQ(vervang_html_verwijzingen(g.in, false), g.tekst) << g.in;
    EXPECT_EQ(vervang_html_verwijzingen(g.in, true), g.attribuut) << g.in;
  }
}

}  // namespace
