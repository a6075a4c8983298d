// The code reader beside ZXing-C++ and zbarimg on the pictures of
// bench/codes_maak_bench.py: per reader the codes read correctly, the
// texts read that are on no code of the picture (false reads), the pictures
// read completely and the time per picture; the time of one 640 x 480
// camera frame with an EAN-13; and the time of a scanned letter without
// codes at 300 dpi, as every recognised scan page is searched.
//
// Usage: codes_bench MAP [--alleen ons|zxing|zbar|brief] [--details] [--lijst BESTAND] [--harder] [--werk [--callgrind]]
//
// With --lijst every code ours reads is written to BESTAND, picture by picture, with its
// kind and corners: two builds that should read alike are compared by
// their lists. With --harder ours reads as the code search of a document
// does (the harder search, with its larger budgets).
//
// Wall time swings with the load of a shared machine; with --werk each
// reader's work per picture is given beside it in figures the load does not
// move: the instructions retired in user space (the kernel's hardware
// counter, as perf stat -e instructions:u counts them) and the processor
// time (user plus system), for ours and for ZXing-C++ over the decoding
// alone (the oracle counts its own decoding in its child process), for
// zbarimg over its whole process; and ours divided by ZXing-C++'s. The
// whole processes can be set side by side too, by a timer that runs the
// two in turn, A B A B (codes_bench MAP --alleen ons against codes_bench
// MAP --alleen zxing); those figures also hold the loading of the pictures
// and, for ZXing-C++, a process start per picture.
//
// Where the kernel gives no hardware counter (a virtual machine),
// --callgrind (with --werk) counts the instructions with valgrind's
// callgrind instead, over the same stretches: ours by running this
// benchmark again under callgrind (--alleen ons), ZXing-C++ by running the
// oracle again under callgrind per picture. That takes some fifty times as
// long as the decoding itself; zbarimg's instructions are then not counted.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "codes/codelezer.h"
#include "documenten/beeld.h"
#include "documenten/codes_lezen.h"
#include "tests/codes/orakels.h"
#include "tests/hulp/werkteller_posix.h"

namespace {

struct Stand {
  const char* naam;
  int goed = 0, vals = 0, compleet = 0, afgebroken = 0;
  int schoon_compleet = 0;  // of the clean pictures
  double ms = 0;
  std::int64_t instructies = 0;  // -1: not counted
  double cpu_ms = 0;
};

struct Opgave {
  std::string bestand;
  std::vector<std::string> teksten;
  std::vector<std::string> soorten;
  std::vector<std::string> vormen;  // a DataBar's form, else empty
  bool schoon = false;  // straight, sharp, without noise
};

// Per form of DataBar: the codes, and per reader the correct reads, the
// false reads and the time of the pictures holding that form alone (a
// picture with several forms counts its false reads and time as "gemengd").
struct Vormstand {
  int codes = 0, beelden = 0;
  int goed[3] = {}, vals[3] = {};
  double ms[3] = {};
};

void tel_vormen(std::map<std::string, Vormstand>& vormen, int lezer, const Opgave& o,
                const std::vector<std::string>& gelezen, double ms) {
  std::set<std::string> eigen;
  for (const auto& v : o.vormen)
    if (!v.empty()) eigen.insert(v);
  if (eigen.empty()) return;
  const std::string beeld = eigen.size() == 1 ? *eigen.begin() : "gemengd";
  const std::set<std::string> uniek(gelezen.begin(), gelezen.end());
  for (std::size_t i = 0; i < o.teksten.size(); ++i) {
    if (o.vormen[i].empty()) continue;
    auto& v = vormen[o.vormen[i]];
    if (lezer == 0) ++v.codes;
    v.goed[lezer] += int(uniek.count(o.teksten[i]));
  }
  auto& b = vormen[beeld];
  if (lezer == 0) ++b.beelden;
  b.ms[lezer] += ms;
  for (const auto& t : uniek)
    if (std::find(o.teksten.begin(), o.teksten.end(), t) == o.teksten.end()) ++b.vals[lezer];
}

// ZXing-C++ gives Codabar without its start and stop letters: its reads
// are judged against the text without them.
Opgave zonder_codabar_letters(Opgave o) {
  for (std::size_t i = 0; i < o.teksten.size(); ++i)
    if (o.soorten[i] == "Codabar" && o.teksten[i].size() > 2)
      o.teksten[i] = o.teksten[i].substr(1, o.teksten[i].size() - 2);
  return o;
}

// ZXing-C++ gives a DataBar's GTIN without its AI, and expanded data with
// the AIs in brackets: its reads are judged against those forms. (The AIs
// of the benchmark's DataBar pictures: 01, 310n, 392n, 15 and 10; a field
// of variable length is always the last.)
Opgave als_zxing_databar(Opgave o) {
  for (std::size_t i = 0; i < o.teksten.size(); ++i) {
    std::string& t = o.teksten[i];
    if (o.soorten[i] != "GS1 DataBar" || t.size() < 16 || t.compare(0, 2, "01") != 0) continue;
    if (t.size() == 16) {
      t = t.substr(2);
      continue;
    }
    std::string uit = "(01)" + t.substr(2, 14);
    for (std::size_t p = 16; p < t.size();) {
      const bool vier = t.compare(p, 2, "31") == 0 || t.compare(p, 2, "39") == 0;
      const std::size_t ai = vier ? 4 : 2;
      const bool vast = t.compare(p, 2, "31") == 0 || t.compare(p, 2, "15") == 0;
      const std::size_t lengte = vast ? 6 : t.size() - p - ai;
      uit += "(" + t.substr(p, ai) + ")" + t.substr(p + ai, lengte);
      p += ai + lengte;
    }
    t = uit;
  }
  return o;
}

// The kind of each text ours read last, for the false reads' lines.
std::map<std::string, std::string> ons_soort;

void tel_werk(Stand& s, std::int64_t instructies, double cpu_ms) {
  s.instructies = instructies < 0 || s.instructies < 0 ? -1 : s.instructies + instructies;
  s.cpu_ms += cpu_ms;
}

void tel(Stand& s, const Opgave& o, std::vector<std::string> gelezen, double ms, bool details) {
  std::sort(gelezen.begin(), gelezen.end());
  gelezen.erase(std::unique(gelezen.begin(), gelezen.end()), gelezen.end());
  std::set<std::string> verwacht(o.teksten.begin(), o.teksten.end());
  int goed = 0;
  for (const auto& t : gelezen) {
    if (verwacht.count(t)) {
      ++goed;
    } else {
      ++s.vals;
      std::printf("VALS %s %s: %s%s\n", s.naam, o.bestand.c_str(), t.c_str(),
                  std::strcmp(s.naam, "ons") == 0 && ons_soort.count(t) ? (" (" + ons_soort[t] + ")").c_str() : "");
    }
  }
  s.goed += goed;
  if (goed == int(verwacht.size())) ++s.compleet, s.schoon_compleet += o.schoon;
  else if (details) std::printf("MIST %s %s (%d van %zu)\n", s.naam, o.bestand.c_str(), goed, verwacht.size());
  s.ms += ms;
}

Werkteller teller;

// With --lijst, every read of ours goes to this file: picture, kind, corners and text.
std::FILE* lijst = nullptr;

// With --harder, every picture is read as a document page is searched.
Leesopties opties;

std::vector<std::string> ons(const fs::path& pad, double& ms, Werk* werk = nullptr) {
  auto beelden = laad_beeld(pad);
  if (!beelden || beelden->empty()) return {};
  Grijsbeeld g = grijs_van(beelden->front());
  if (werk) teller.begin();
  auto begin = std::chrono::steady_clock::now();
  auto codes = lees_codes_uit(g, opties);
  ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
  if (werk) *werk = teller.eind();
  std::vector<std::string> uit;
  ons_soort.clear();
  for (auto& c : codes) ons_soort[c.tekst] = formaatnaam(c.formaat), uit.push_back(c.tekst);
  if (lijst)
    for (const auto& c : codes) {
      std::fprintf(lijst, "%s\t%s\t", pad.filename().string().c_str(), formaatnaam(c.formaat));
      if (c.hoeken)
        for (const Punt& p : *c.hoeken) std::fprintf(lijst, "%.4f,%.4f ", p.x, p.y);
      std::fprintf(lijst, "\t%s\n", c.tekst.c_str());
    }
  return uit;
}

// The letter of the recognition tests (150 dpi) at twice its size, as a
// page of a scan is rendered for recognition.
Grijsbeeld brief_op_300_dpi() {
  auto beelden = laad_beeld(fs::path(QUORVEL_BRONMAP) / "tests" / "documenten" / "fixtures" / "ocr" / "brief.png");
  if (!beelden || beelden->empty()) return {};
  const Grijsbeeld klein = grijs_van(beelden->front());
  Grijsbeeld g;
  g.breedte = klein.breedte * 2;
  g.hoogte = klein.hoogte * 2;
  g.pixels.resize(std::size_t(g.breedte) * g.hoogte);
  for (std::uint32_t y = 0; y < g.hoogte; ++y)
    for (std::uint32_t x = 0; x < g.breedte; ++x) {
      // Between the four nearest pixels of the small picture.
      const std::uint32_t x0 = x > 0 ? (x - 1) / 2 : 0, y0 = y > 0 ? (y - 1) / 2 : 0;
      const std::uint32_t x1 = std::min(x0 + 1, klein.breedte - 1), y1 = std::min(y0 + 1, klein.hoogte - 1);
      const std::uint32_t fx = x > 0 && x % 2 == 0 ? 3 : 1, fy = y > 0 && y % 2 == 0 ? 3 : 1;
      const std::uint32_t boven = klein.op(x0, y0) * (4 - fx) + klein.op(x1, y0) * fx;
      const std::uint32_t onder = klein.op(x0, y1) * (4 - fx) + klein.op(x1, y1) * fx;
      g.pixels[std::size_t(y) * g.breedte + x] = std::uint8_t((boven * (4 - fy) + onder * fy + 8) / 16);
    }
  return g;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr,
                 "gebruik: codes_bench MAP [--alleen ons|zxing|zbar|brief] [--details] [--werk [--callgrind]]\n"
                 "                  [--lijst BESTAND] [--harder]\n"
                 "  --alleen   alleen deze lezer (of alleen de gescande brief)\n"
                 "  --details  elk beeld dat een lezer niet compleet las\n"
                 "  --lijst    elke lezing van ons naar BESTAND (beeld, soort, hoeken, tekst per regel), om\n"
                 "             twee bouwsels naast elkaar te leggen\n"
                 "  --harder   ons leest harder, zoals de codezoeker van een document\n"
                 "  --werk     per beeld ook het werk, los van de drukte op de machine: instructies in\n"
                 "             gebruikersruimte (hardwareteller, als perf stat -e instructions:u) en\n"
                 "             processortijd (user+sys); ons en ZXing-C++ over het decoderen alleen,\n"
                 "             zbarimg over het hele proces; en ons gedeeld door ZXing-C++.\n"
                 "  --callgrind  met --werk, zonder hardwareteller (virtuele machine): valgrind\n"
                 "             --tool=callgrind telt de instructies van ons en ZXing-C++ (zo'n 50 keer\n"
                 "             de decodeertijd extra).\n"
                 "  Hele processen naast elkaar: een timer die ze om en om draait (A B A B), met\n"
                 "  'codes_bench MAP --alleen ons' tegen 'codes_bench MAP --alleen zxing' (dan telt\n"
                 "  het laden van de beelden mee, en bij ZXing-C++ een processtart per beeld).\n");
    return 2;
  }
  const fs::path map = argv[1];
  std::string alleen;
  bool details = false, werk = false, met_callgrind = false;
  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "--alleen") == 0 && i + 1 < argc) alleen = argv[++i];
    if (std::strcmp(argv[i], "--details") == 0) details = true;
    if (std::strcmp(argv[i], "--werk") == 0) werk = true;
    if (std::strcmp(argv[i], "--harder") == 0) opties.harder = true;
    if (std::strcmp(argv[i], "--callgrind") == 0) met_callgrind = true;
    if (std::strcmp(argv[i], "--lijst") == 0 && i + 1 < argc) {
      lijst = std::fopen(argv[++i], "w");
      if (!lijst) {
        std::fprintf(stderr, "kan %s niet schrijven\n", argv[i]);
        return 2;
      }
    }
  }
  std::vector<Opgave> opgaven;
  std::ifstream waarheid(map / "waarheid.jsonl");
  for (std::string regel; std::getline(waarheid, regel);) {
    if (regel.empty()) continue;
    auto j = nlohmann::json::parse(regel);
    Opgave o{j["bestand"], {}};
    o.schoon = j.value("schoon", false);
    for (const auto& c : j["codes"])
      o.teksten.push_back(c["tekst"]), o.soorten.push_back(c["soort"]), o.vormen.push_back(c.value("vorm", ""));
    opgaven.push_back(std::move(o));
  }
  std::size_t codes = 0;
  for (const auto& o : opgaven) codes += o.teksten.size();

  Stand s_ons{"ons"}, s_zxing{"ZXing-C++"}, s_zbar{"zbarimg"};
  // Without a hardware counter the instructions come from callgrind.
  const bool callgrind = werk && met_callgrind && !teller.telt() && !Werkteller::onder_valgrind();
  const std::string cg_bestand =
      (fs::temp_directory_path() / ("codes_bench." + std::to_string(getpid()) + ".callgrind")).string();
  std::int64_t zxing_callgrind = 0;
  std::map<std::string, Vormstand> vormen;
  for (const auto& o : opgaven) {
    const fs::path pad = map / o.bestand;
    if (alleen.empty() || alleen == "ons") {
      double ms = 0;
      Werk w;
      auto t = ons(pad, ms, &w);
      tel_werk(s_ons, w.instructies, w.cpu_ms);
      tel(s_ons, o, t, ms, details);
      tel_vormen(vormen, 0, o, t, ms);
    }
    if (alleen.empty() || alleen == "zxing") {
      auto g = orakel::zxing(QUORVEL_ZXING_ORAKEL, pad.string());
      s_zxing.afgebroken += g.afgebroken;
      tel_werk(s_zxing, g.instructies, g.cpu_ms);
      if (callgrind) {
        const std::int64_t n = orakel::zxing(QUORVEL_ZXING_ORAKEL, pad.string(), cg_bestand).instructies;
        zxing_callgrind = n < 0 || zxing_callgrind < 0 ? -1 : zxing_callgrind + n;
      }
      tel(s_zxing, als_zxing_databar(zonder_codabar_letters(o)), g.teksten, g.ms, details);
      tel_vormen(vormen, 1, als_zxing_databar(o), g.teksten, g.ms);
    }
    if (alleen.empty() || alleen == "zbar") {
      auto g = orakel::zbar(pad.string());
      tel_werk(s_zbar, g.instructies, g.cpu_ms);
      tel(s_zbar, o, g.teksten, g.ms, details);
      tel_vormen(vormen, 2, o, g.teksten, g.ms);
    }
  }
  if (callgrind) {
    s_zxing.instructies = zxing_callgrind;
    s_zbar.instructies = -1;
    if (alleen.empty() || alleen == "ons") {
      std::remove(cg_bestand.c_str());
      const int status = std::system((Werkteller::callgrind_opdracht(cg_bestand) + citeer(std::string(argv[0])) + " " +
                                      citeer(map) + " --alleen ons --werk" + (opties.harder ? " --harder" : "") +
                                      " >/dev/null 2>&1")
                                         .c_str());
      s_ons.instructies = status == 0 ? Werkteller::callgrind_totaal(cg_bestand) : -1;
    }
    std::remove(cg_bestand.c_str());
  }
  // The table of the pictures, unless only the letter is timed.
  if (alleen != "brief") {
    std::printf("%zu beelden, %zu codes\n", opgaven.size(), codes);
    std::printf("%-10s %6s %6s %9s %10s%s\n", "lezer", "goed", "vals", "compleet", "ms/beeld",
                werk ? " Minstr/beeld cpu-ms/beeld" : "");
    for (const Stand* s : {&s_ons, &s_zxing, &s_zbar}) {
      if (!alleen.empty() &&
          std::string(s->naam).find(alleen == "ons" ? "ons" : alleen == "zxing" ? "ZXing" : "zbar") == std::string::npos)
        continue;
      const double n = opgaven.empty() ? 1.0 : double(opgaven.size());
      std::printf("%-10s %6d %6d %9d %10.1f", s->naam, s->goed, s->vals, s->compleet, s->ms / n);
      if (werk) {
        if (s->instructies < 0) std::printf(" %12s", "-");
        else std::printf(" %12.1f", double(s->instructies) / n / 1e6);
        std::printf(" %11.1f", s->cpu_ms / n);
      }
      std::printf("%s\n", s == &s_zbar ? "  (hele proces)" : "");
    }
    // Ours divided by ZXing-C++'s, in each figure.
    if (werk && alleen.empty() && s_zxing.ms > 0) {
      std::printf("ons / ZXing-C++: instructies ");
      if (s_ons.instructies > 0 && s_zxing.instructies > 0)
        std::printf("%.3f", double(s_ons.instructies) / double(s_zxing.instructies));
      else
        std::printf("-");
      std::printf(", cpu %.3f, wandtijd %.3f\n", s_zxing.cpu_ms > 0 ? s_ons.cpu_ms / s_zxing.cpu_ms : 0.0,
                  s_ons.ms / s_zxing.ms);
    }
    if (werk && !teller.telt())
      std::printf("(geen hardwareteller: %s)\n",
                  callgrind ? "instructies geteld door callgrind" : "geen instructies, zie --callgrind");
  }
  // The clean pictures of a one-kind set apart: each reader's complete ones.
  const auto schoon = std::count_if(opgaven.begin(), opgaven.end(), [](const Opgave& o) { return o.schoon; });
  if (schoon > 0 && alleen != "brief") {
    std::printf("schoon: %ld beelden, compleet", long(schoon));
    for (const Stand* s : {&s_ons, &s_zxing, &s_zbar}) std::printf(" %s %d", s->naam, s->schoon_compleet);
    std::printf("\n");
  }
  // The DataBar forms: codes read correctly / false reads / ms per picture.
  if (!vormen.empty() && alleen != "brief") {
    std::printf("%-12s %5s %7s %20s %20s %20s\n", "vorm", "codes", "beelden", "ons goed/vals/ms", "ZXing goed/vals/ms",
                "zbar goed/vals/ms");
    for (const auto& [naam, v] : vormen) {
      std::printf("%-12s %5d %7d", naam.c_str(), v.codes, v.beelden);
      for (int l = 0; l < 3; ++l)
        std::printf(" %8d/%3d/%6.1f", v.goed[l], v.vals[l], v.beelden ? v.ms[l] / v.beelden : 0.0);
      std::printf("\n");
    }
  }
  if (s_zxing.afgebroken) std::printf("ZXing-C++ brak %d keer af (opnieuw, de streepjescodes een voor een)\n", s_zxing.afgebroken);

  // The camera frame: the best of twenty runs.
  const fs::path frame = map / "frame_ean13.png";
  if (fs::exists(frame) && (alleen.empty() || alleen == "ons")) {
    double beste = 1e9;
    std::vector<std::string> t;
    for (int i = 0; i < 20; ++i) {
      double ms = 0;
      t = ons(frame, ms);
      beste = std::min(beste, ms);
    }
    std::printf("frame 640x480 EAN-13: ons %.2f ms (%s)", beste, t.empty() ? "niets" : t.front().c_str());
    if (alleen.empty()) {
      double z = 1e9;
      for (int i = 0; i < 5; ++i) z = std::min(z, orakel::zxing(QUORVEL_ZXING_ORAKEL, frame.string()).ms);
      std::printf(", ZXing-C++ %.2f ms", z);
    }
    std::printf("\n");
  }

  // The scanned letter: the best of five runs.
  if (alleen.empty() || alleen == "ons" || alleen == "brief") {
    const Grijsbeeld brief = brief_op_300_dpi();
    double beste = 1e9;
    std::size_t gevonden = 0;
    for (int i = 0; i < 5 && brief.breedte > 0; ++i) {
      auto begin = std::chrono::steady_clock::now();
      gevonden = lees_codes_uit(brief).size();
      beste = std::min(beste, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count());
    }
    std::printf("brief %ux%u zonder codes: ons %.1f ms (%zu codes)\n", brief.breedte, brief.hoogte, beste, gevonden);
  }
  if (lijst) std::fclose(lijst);
  return 0;
}
