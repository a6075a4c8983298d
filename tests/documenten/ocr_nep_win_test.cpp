// Windows' text recognition road, from maak_ocr_motor to the lines, against
// the stand-in Windows Runtime server (ocr_nep), registered under the
// recognition's classes in this Wine prefix for the length of a test. The
// stand-in answers only in processes whose OCR_NEP says what to answer, so
// other tests in the prefix still find no recognition.
#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

#include "documenten/ocr_motor.h"
#include "kern/bestand.h"
#include "kern/teksten.h"
#include "kern/utf8.h"
#include "kern/win_eigenaars.h"
#include "tests/hulp/programma.h"
#include "tests/hulp/testhulp.h"

using ::testing::HasSubstr;

namespace {

const wchar_t* const KLASSEN = L"Software\\Microsoft\\WindowsRuntime\\ActivatableClassId\\";
const wchar_t* const NEP_KLASSEN[] = {L"Windows.Media.Ocr.OcrEngine", L"Windows.Globalization.Language",
                                      L"Windows.Storage.Streams.DataWriter",
                                      L"Windows.Graphics.Imaging.SoftwareBitmap"};

void zet_tekst(HKEY sleutel, const wchar_t* naam, const std::wstring& waarde) {
  RegSetValueExW(sleutel, naam, 0, REG_SZ, reinterpret_cast<const BYTE*>(waarde.c_str()),
                 static_cast<DWORD>((waarde.size() + 1) * sizeof(wchar_t)));
}
void zet_getal(HKEY sleutel, const wchar_t* naam, DWORD waarde) {
  RegSetValueExW(sleutel, naam, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&waarde), sizeof waarde);
}

// The stand-in registered for the recognition's classes, answering as
// opdracht says (OCR_NEP) and reporting to a file, until the end of the scope.
class NepOcr {
 public:
  NepOcr(const TijdelijkeGegevensmap& map, const std::string& opdracht) : verslag_(map.map() / "ocr-verslag.txt") {
    for (const wchar_t* klasse : NEP_KLASSEN) {
      const std::wstring pad = std::wstring(KLASSEN) + klasse;
      HKEY h = nullptr;
      bool bestond = RegOpenKeyExW(HKEY_LOCAL_MACHINE, pad.c_str(), 0, KEY_READ, &h) == ERROR_SUCCESS;
      if (bestond) RegCloseKey(h);
      // Never replace a registration the prefix has of its own.
      EXPECT_FALSE(bestond) << smal(pad);
      if (bestond) continue;
      h = nullptr;
      EXPECT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, pad.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &h, nullptr),
                ERROR_SUCCESS);
      Registersleutel sleutel(h);
      zet_tekst(sleutel.get(), L"DllPath", breed(OCR_NEP_DLL));
      zet_getal(sleutel.get(), L"ActivationType", 0);
      zet_getal(sleutel.get(), L"Threading", 0);
      geregistreerd_.push_back(pad);
    }
    zet_omgeving("OCR_NEP", opdracht);
    zet_omgeving("OCR_NEP_VERSLAG", pad_tekst(verslag_));
  }
  ~NepOcr() {
    for (const auto& pad : geregistreerd_) RegDeleteTreeW(HKEY_LOCAL_MACHINE, pad.c_str());
    zet_omgeving("OCR_NEP", "");
    zet_omgeving("OCR_NEP_VERSLAG", "");
  }
  NepOcr(const NepOcr&) = delete;
  NepOcr& operator=(const NepOcr&) = delete;
  std::string verslag() const { return lees_bestand(verslag_).value_or(""); }

 private:
  fs::path verslag_;
  std::vector<std::wstring> geregistreerd_;
};

Beeld wit(std::uint32_t breedte, std::uint32_t hoogte) { return *wit_beeld(breedte, hoogte); }

Resultaat<OcrUitslag> herken(const Beeld& beeld, std::uint32_t grens_ms = OCR_WACHTGRENS_MS) {
  auto motor = maak_ocr_motor_met_grens(grens_ms);
  if (!motor) return Fout("geen motor: " + motor.error());
  return herken_tekst(*motor, beeld);
}

struct VerwachtWoord {
  std::string tekst;
  float x, breedte;
};
struct VerwachteRegel {
  std::string tekst;
  float x, y, breedte, hoogte;
  std::vector<VerwachtWoord> woorden;
};

struct Geval {
  const char* naam;
  std::string opdracht;
  std::uint32_t breedte, hoogte;
  std::string bitmap;  // the size the engine was given
  std::vector<VerwachteRegel> regels;
  double hoek;
};

}  // namespace

// Lines, words and boxes reach OcrRegel scaled back to the picture given,
// whether the engine completes on another thread or before it answers. A
// line whose words have no rectangle is placed below the line before it,
// never at the extremes of float.
TEST(NepOcrWindows, RegelsWoordenEnRechthoeken) {
  const std::vector<Geval> gevallen = {
      {"twee regels, later voltooid",
       "regels=Geachte@10,20,60,12 heer@75,20,30,12|Aanslag@10,40,50,12 2026@65,40,30,12;hoek=1.5",
       200,
       100,
       "bitmap 200x100",
       {{"Geachte heer", 10, 20, 95, 12, {{"Geachte", 10, 60}, {"heer", 75, 30}}},
        {"Aanslag 2026", 10, 40, 85, 12, {{"Aanslag", 10, 50}, {"2026", 65, 30}}}},
       1.5},
      {"verkleind voor de motor, direct voltooid",
       "direct;max=1000;regels=Brief@5,5,20,4",
       2000,
       1000,
       "bitmap 1000x500",
       {{"Brief", 10, 10, 40, 8, {{"Brief", 10, 40}}}},
       0},
      {"woorden zonder rechthoek",
       "regels=Eerste@10,10,40,8|zonder rechthoek|Derde@12,40,30,9",
       100,
       60,
       "bitmap 100x60",
       {{"Eerste", 10, 10, 40, 8, {{"Eerste", 10, 40}}},
        {"zonder rechthoek", 0, 18, 1, 8, {}},
        {"Derde", 12, 40, 30, 9, {{"Derde", 12, 30}}}},
       0},
      {"eerste regel zonder rechthoek", "regels=alleen tekst", 80, 40, "bitmap 80x40",
       {{"alleen tekst", 0, 0, 1, 1, {}}}, 0},
      {"lege uitslag", "regels=", 50, 50, "bitmap 50x50", {}, 0},
  };
  for (const auto& g : gevallen) {
    SCOPED_TRACE(g.naam);
    TijdelijkeGegevensmap map;
    NepOcr nep(map, g.opdracht);
    auto uitslag = herken(wit(g.breedte, g.hoogte));
    ASSERT_TRUE(uitslag.has_value()) << uitslag.error();
    EXPECT_THAT(nep.verslag(), HasSubstr(g.bitmap + "\nvoltooid\n"));
    EXPECT_DOUBLE_EQ(uitslag->hoek, g.hoek);
    ASSERT_EQ(uitslag->regels.size(), g.regels.size());
    for (std::size_t i = 0; i < g.regels.size(); ++i) {
      const OcrRegel& r = uitslag->regels[i];
      const VerwachteRegel& v = g.regels[i];
      SCOPED_TRACE(v.tekst);
      EXPECT_EQ(r.tekst, v.tekst);
      EXPECT_FLOAT_EQ(r.x, v.x);
      EXPECT_FLOAT_EQ(r.y, v.y);
      EXPECT_FLOAT_EQ(r.breedte, v.breedte);
      EXPECT_FLOAT_EQ(r.hoogte, v.hoogte);
      ASSERT_EQ(r.woorden.size(), v.woorden.size());
      for (std::size_t j = 0; j < v.woorden.size(); ++j) {
        EXPECT_EQ(r.woorden[j].tekst, v.woorden[j].tekst);
        EXPECT_FLOAT_EQ(r.woorden[j].x, v.woorden[j].x);
        EXPECT_FLOAT_EQ(r.woorden[j].breedte, v.woorden[j].breedte);
      }
    }
  }
}

// The languages are tried in the interface's order; with none of them, the
// languages of the user's profile.
TEST(NepOcrWindows, KiestDeTaal) {
  const std::vector<std::pair<std::string, std::string>> gevallen = {
      {"talen=nl", "taal nl\n"},
      {"talen=fr-FR", "taal gebruikersprofiel\n"},
  };
  for (const auto& [talen, verwacht] : gevallen) {
    SCOPED_TRACE(talen);
    TijdelijkeGegevensmap map;
    NepOcr nep(map, talen + ";regels=Hallo@1,1,10,5");
    auto uitslag = herken(wit(20, 10));
    ASSERT_TRUE(uitslag.has_value()) << uitslag.error();
    EXPECT_THAT(nep.verslag(), ::testing::StartsWith(verwacht));
  }
}

// A recognition that fails names its code and the message of its error
// object: when the engine refuses to start, when the operation has failed
// before the engine answers, or later.
TEST(NepOcrWindows, MisluktMetFoutobject) {
  for (const std::string soort : {"fout=", "direct;fout=", "startfout="}) {
    SCOPED_TRACE(soort);
    TijdelijkeGegevensmap map;
    NepOcr nep(map, soort + "0x80070490,Het taalpakket voor tekstherkenning ontbreekt");
    auto uitslag = herken(wit(40, 30));
    ASSERT_FALSE(uitslag.has_value());
    EXPECT_THAT(uitslag.error(), ::testing::StartsWith("OCR: "));
    EXPECT_THAT(uitslag.error(), HasSubstr("0x80070490"));
    EXPECT_THAT(uitslag.error(), HasSubstr("Het taalpakket voor tekstherkenning ontbreekt"));
    if (soort != "startfout=") {
      EXPECT_THAT(nep.verslag(), HasSubstr("mislukt\n"));
    }
  }
}

// A recognition that never completes is cancelled when the user cancels, or
// when its time is up; either way the engine is told.
TEST(NepOcrWindows, AfbrekenEnTijdsgrens) {
  {
    TijdelijkeGegevensmap map;
    NepOcr nep(map, "nooit");
    std::atomic<bool> afbreken{false};
    zet_ocr_afbreekvlag(&afbreken);
    std::thread gebruiker([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      afbreken = true;
    });
    const auto begin = std::chrono::steady_clock::now();
    auto uitslag = herken(wit(40, 30));
    const auto duur = std::chrono::steady_clock::now() - begin;
    gebruiker.join();
    zet_ocr_afbreekvlag(nullptr);
    ASSERT_FALSE(uitslag.has_value());
    EXPECT_THAT(uitslag.error(), HasSubstr("0x800704C7"));
    EXPECT_LT(duur, std::chrono::seconds(10));
    EXPECT_THAT(nep.verslag(), HasSubstr("cancel\n"));
  }
  TijdelijkeGegevensmap map;
  NepOcr nep(map, "nooit");
  auto uitslag = herken(wit(40, 30), 400);
  ASSERT_FALSE(uitslag.has_value());
  EXPECT_THAT(uitslag.error(), HasSubstr("0x800705B4"));
  EXPECT_THAT(nep.verslag(), HasSubstr("cancel\n"));
}

// Registered but not asked to answer, the stand-in is as absent as Wine's
// own classes: the engine's absence is explained.
TEST(NepOcrWindows, ZonderOpdrachtGeenMotor) {
  TijdelijkeGegevensmap map;
  NepOcr nep(map, "");
  auto motor = maak_ocr_motor();
  ASSERT_FALSE(motor.has_value());
  EXPECT_EQ(motor.error(), tekst("OcrGeenTaal"));
}

// "--proef-lezen" of a picture under Quorvel.exe reads the stand-in's text.
TEST(NepOcrWindows, ProefLezenVanEenFoto) {
  TijdelijkeGegevensmap map;
  NepOcr nep(map, "regels=Geachte@40,40,120,20 heer@170,40,60,20 Jansen,@240,40,120,20");
  const fs::path foto = bronmap() / "tests" / "documenten" / "fixtures" / "ocr" / "brief.png";
  EXPECT_EQ(draai_programma({"--proef-lezen", pad_tekst(foto), "r.txt"}, map.map(), 300), 0);
  const std::string verslag = lees_bestand(map.map() / "r.txt").value_or("");
  EXPECT_THAT(verslag, HasSubstr("Geachte heer Jansen,"));
  EXPECT_THAT(verslag, ::testing::Not(HasSubstr(tekst("OcrGeenTaal"))));
}
