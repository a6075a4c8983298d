// The built-in manual, privacy statement and change log, in Dutch and English:
// their bytes, their layout, and what the program reads from them.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "kern/ingebed.h"
#include "kern/teksten.h"
#include "kern/uitgave.h"
#include "kern/utf8.h"

namespace {

// The change log has a section for every version 0.0.0.1 up to the program's own.
constexpr std::uint32_t NIEUWSTE = VERSIEDELEN[3];

struct Taal {
  const char* code;
  bool engels;
  const char* versiewoord;
  const char* logtitel;
  std::array<const char*, 12> maanden;
};

const Taal NL{"nl", false, "Versie", "Wijzigingen in Quorvel",
              {"januari", "februari", "maart", "april", "mei", "juni", "juli", "augustus",
               "september", "oktober", "november", "december"}};
void PrintTo(const Taal& taal, std::ostream* os) { *os << taal.code; }

const Taal EN{"en", true, "Version", "Changes in Quorvel",
              {"January", "February", "March", "April", "May", "June", "July", "August",
               "September", "October", "November", "December"}};

std::vector<std::string_view> regels_van(std::string_view tekst, std::string_view eind) {
  std::vector<std::string_view> regels;
  for (;;) {
    std::size_t i = tekst.find(eind);
    if (i == std::string_view::npos) {
      regels.push_back(tekst);
      return regels;
    }
    regels.push_back(tekst.substr(0, i));
    tekst.remove_prefix(i + eind.size());
  }
}

std::string_view zonder_bom(std::string_view s) {
  while (utf8::begint_met(s, "\xEF\xBB\xBF")) s.remove_prefix(3);
  return s;
}

// One section of the change log as this test reads it.
struct Sectie {
  std::string kop;
  std::uint32_t versie = 0;
  int maand = 0;  // 1..12
  int jaar = 0;
  std::vector<std::string> punten;  // the lines that begin with "- "
};

std::optional<int> getal(std::string_view s) {
  if (s.empty() || s.size() > 6) return std::nullopt;
  int n = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  return n;
}

// Reads a header "Versie 0.0.0.17 (december 2026)"; none when the line is not one.
std::optional<Sectie> lees_kop(std::string_view regel, const Taal& taal) {
  std::string begin = std::string(taal.versiewoord) + " 0.0.0.";
  if (!utf8::begint_met(regel, begin) || !utf8::eindigt_op(regel, ")")) return std::nullopt;
  std::string_view rest = regel.substr(begin.size());
  std::size_t haakje = rest.find(" (");
  if (haakje == std::string_view::npos) return std::nullopt;
  auto versie = getal(rest.substr(0, haakje));
  std::string_view datum = rest.substr(haakje + 2, rest.size() - haakje - 3);
  std::size_t spatie = datum.find(' ');
  if (!versie || spatie == std::string_view::npos) return std::nullopt;
  auto jaar = getal(datum.substr(spatie + 1));
  std::string_view maand = datum.substr(0, spatie);
  Sectie s;
  s.kop = std::string(regel);
  s.versie = static_cast<std::uint32_t>(*versie);
  for (int m = 0; m < 12; ++m)
    if (maand == taal.maanden[m]) s.maand = m + 1;
  if (!jaar || s.maand == 0) return std::nullopt;
  s.jaar = *jaar;
  return s;
}

class DocumentenIngebed : public ::testing::TestWithParam<Taal> {
 protected:
  void SetUp() override { zet_taal_engels(GetParam().engels); }
  void TearDown() override { zet_taal_engels(false); }

  std::string_view bestand(std::string_view document) const {
    return ingebed(std::string(document) + "_" + GetParam().code);
  }

  // The change log split into its sections; fails the test on any line that
  // does not follow the layout.
  std::vector<Sectie> secties() const {
    const Taal& taal = GetParam();
    auto regels = regels_van(ingebed_document("wijzigingen"), "\r\n");
    // The text ends with a line end, after which there is no further line.
    EXPECT_EQ(regels.back(), "");
    regels.pop_back();
    std::vector<Sectie> uit;
    EXPECT_GE(regels.size(), 3u);
    if (regels.size() < 3) return uit;
    EXPECT_EQ(regels[0], taal.logtitel);
    EXPECT_EQ(regels[1], "");
    bool in_sectie = false;
    for (std::size_t i = 2; i < regels.size(); ++i) {
      std::string_view r = regels[i];
      if (r.empty()) {
        EXPECT_TRUE(in_sectie) << "extra blank line before line " << i + 1;
        in_sectie = false;
      } else if (!in_sectie) {
        auto kop = lees_kop(r, taal);
        EXPECT_TRUE(kop.has_value()) << "line " << i + 1 << " is no version header: " << r;
        if (!kop) return uit;
        uit.push_back(*kop);
        in_sectie = true;
      } else {
        EXPECT_TRUE(utf8::begint_met(r, "- ") && r.size() > 2) << "line " << i + 1 << ": " << r;
        uit.back().punten.emplace_back(r);
      }
    }
    EXPECT_FALSE(in_sectie) << "the last section is not closed by a blank line";
    return uit;
  }
};

INSTANTIATE_TEST_SUITE_P(Talen, DocumentenIngebed, ::testing::Values(NL, EN),
                         [](const auto& info) { return std::string(info.param.code); });

TEST_P(DocumentenIngebed, BestandenZijnUtf8MetBomEnCrLf) {
  for (const char* naam : {"handleiding", "privacy", "wijzigingen"}) {
    SCOPED_TRACE(naam);
    std::string_view data = bestand(naam);
    ASSERT_TRUE(utf8::begint_met(data, "\xEF\xBB\xBF"));
    EXPECT_TRUE(utf8::is_geldig(data));
    EXPECT_TRUE(utf8::eindigt_op(data, "\r\n"));
    // Every LF is part of CR LF and every CR is followed by LF.
    for (std::size_t i = 0; i < data.size(); ++i) {
      if (data[i] == '\n') {
        EXPECT_TRUE(i > 0 && data[i - 1] == '\r') << "bare LF at byte " << i;
      }
      if (data[i] == '\r') {
        EXPECT_TRUE(i + 1 < data.size() && data[i + 1] == '\n') << "bare CR at byte " << i;
      }
    }
    // Only one byte-order mark, and no tabs or blanks at line ends for the screen reader to stumble on.
    std::string_view tekst = zonder_bom(data);
    EXPECT_EQ(tekst.size() + 3, data.size());
    EXPECT_EQ(tekst.find('\t'), std::string_view::npos);
    for (auto regel : regels_van(tekst, "\r\n")) EXPECT_EQ(regel, utf8::knip_eind(regel));
  }
}

// What the start self-test asks of the documents, for this language.
TEST_P(DocumentenIngebed, DoorstaanDeStartcontrole) {
  for (const char* naam : {"handleiding", "privacy", "wijzigingen"}) {
    std::string_view tekst = ingebed_document(naam);
    EXPECT_FALSE(utf8::begint_met(tekst, "\xEF\xBB\xBF")) << naam;
    EXPECT_GE(utf8::knip(zonder_bom(tekst)).size(), 200u) << naam;
  }
  EXPECT_FALSE(wijzigingen_sinds("0.0.0.0").empty());
  EXPECT_NE(ingebed_document("wijzigingen").find(VERSIE), std::string_view::npos);
}

// The test builds set no privacy address: the statement says that this copy
// has none, where a release names its own, and never an address that no one
// receives.
TEST_P(DocumentenIngebed, PrivacyverklaringZonderAdresZegtDat) {
  ASSERT_FALSE(privacy_mailadres());
  const std::string privacy = privacyverklaring();
  EXPECT_EQ(privacy.find("{privacy"), std::string::npos);
  EXPECT_EQ(privacy.find('@'), std::string::npos);
  EXPECT_NE(privacy.find("Contact: " + tekst("PrivacyGeenAdres") + "\r\n"), std::string::npos);
  EXPECT_NE(privacy.find(tekst("PrivacyGeenContact")), std::string::npos);
}

TEST_P(DocumentenIngebed, HandleidingNoemtVersieEnHoofdstukken) {
  auto regels = regels_van(ingebed_document("handleiding"), "\r\n");
  ASSERT_GE(regels.size(), 3u);
  EXPECT_NE(regels[0].find("Quorvel"), std::string_view::npos);
  EXPECT_EQ(regels[1], std::string(GetParam().versiewoord) + " " + std::string(VERSIE));
  // Chapters are numbered 1, 2, 3, ... and each follows a blank line.
  int hoofdstukken = 0;
  for (std::size_t i = 2; i < regels.size(); ++i) {
    std::string nummer = std::to_string(hoofdstukken + 1) + ". ";
    if (utf8::begint_met(regels[i], nummer)) {
      ++hoofdstukken;
      EXPECT_EQ(regels[i - 1], "") << regels[i];
    }
  }
  EXPECT_GE(hoofdstukken, 10);
}

// The keys the reading, fill-in and letter windows answer to are all explained.
TEST_P(DocumentenIngebed, HandleidingNoemtDeSneltoetsen) {
  std::string_view tekst = ingebed_document("handleiding");
  for (const char* toets :
       {"F1", "Alt+F4", "Ctrl+O", "Ctrl+N", "Ctrl+Shift+N", "Ctrl+Shift+D", "Ctrl+Shift+B", "Ctrl+F",
        "F3", "Shift+F3", "Ctrl+K", "Ctrl+G", "Ctrl+Q", "Ctrl+T", "Ctrl+R", "Ctrl+E", "Ctrl+B", "Ctrl+I",
        "Ctrl+H", "Ctrl+D", "Ctrl+Shift+T", "Ctrl+S", "Ctrl+Shift+S", "Ctrl+P", "Ctrl+M", "Ctrl+0",
        "Ctrl+L", "Ctrl+Page Down", "Ctrl+Page Up", "Ctrl+Shift+C", "Escape"})
    EXPECT_NE(tekst.find(toets), std::string_view::npos) << toets;
}

TEST_P(DocumentenIngebed, WijzigingenHebbenElkeVersieVanNieuwNaarOud) {
  auto s = secties();
  ASSERT_EQ(s.size(), NIEUWSTE);
  for (std::size_t i = 0; i < s.size(); ++i) {
    SCOPED_TRACE(s[i].kop);
    EXPECT_EQ(s[i].versie, NIEUWSTE - i);
    EXPECT_FALSE(s[i].punten.empty());
    if (i > 0) {
      EXPECT_LE(s[i].jaar * 12 + s[i].maand, s[i - 1].jaar * 12 + s[i - 1].maand);
    }
  }
  EXPECT_EQ(s.front().kop.find(std::string(VERSIE) + " ("), std::string(GetParam().versiewoord).size() + 1);
}

TEST_P(DocumentenIngebed, WijzigingenSindsGeeftDeNieuwereSecties) {
  auto s = secties();
  ASSERT_GE(s.size(), 2u);
  std::string twee;
  for (int i : {0, 1}) {
    if (i == 1) twee += "\n";
    twee += s[i].kop + "\n";
    for (const auto& p : s[i].punten) twee += p + "\n";
  }
  twee.pop_back();
  EXPECT_EQ(wijzigingen_sinds("0.0.0.15"), twee);
  // Older versions, written shorter or with blanks around them, give more.
  EXPECT_EQ(wijzigingen_sinds(" 0.0.0.15 "), twee);
  EXPECT_EQ(wijzigingen_sinds("0.0.0.16").find(s[1].kop), std::string::npos);
  // Nothing is newer than the program itself.
  EXPECT_EQ(wijzigingen_sinds(VERSIE), "");
  EXPECT_EQ(wijzigingen_sinds("0.0.1"), "");
  // Text that is no version gives the whole history without the title line.
  std::string alles = wijzigingen_sinds("geen versie");
  EXPECT_TRUE(utf8::begint_met(alles, s.front().kop)) << alles.substr(0, 80);
  EXPECT_TRUE(utf8::eindigt_op(alles, s.back().punten.back()));
  EXPECT_EQ(alles, wijzigingen_sinds("0.0.0.0"));
}

// The two languages tell the same story: as many chapters, privacy sections
// and change-log lines per version.
TEST(DocumentenIngebedTalen, NederlandsEnEngelsLopenGelijk) {
  auto tel = [](std::string_view naam, bool engels) {
    zet_taal_engels(engels);
    std::vector<std::size_t> aantallen{0};
    for (auto regel : regels_van(ingebed_document(naam), "\r\n")) {
      if (regel.empty()) aantallen.push_back(0);
      else if (utf8::begint_met(regel, "- ")) ++aantallen.back();
    }
    std::size_t koppen = 0;
    for (std::size_t n = 1; n < 100; ++n) {
      std::string kop = "\r\n" + std::to_string(n) + ". ";
      if (ingebed_document(naam).find(kop) != std::string_view::npos) koppen = n;
    }
    aantallen.push_back(koppen);
    zet_taal_engels(false);
    return aantallen;
  };
  for (const char* naam : {"handleiding", "privacy", "wijzigingen"})
    EXPECT_EQ(tel(naam, false), tel(naam, true)) << naam;
}

}  // namespace
