// Times the work of My post and the task finders outside the tests.
//
//   post_bench vul MAP            fills My post in MAP with 300 letters of 20 KB,
//                                 and writes the same payload to MAP/post.json
//   post_bench opnemen MAP [N]    records one letter into that full My post, N times
//   post_bench delen MAP          times the steps of one recording apart
//   post_bench pdftekst PDF UIT   writes the text of a document to a file
//   post_bench taken TEKST [N]    runs the task details and appointment finders
//                                 over a text file, N times
//
// Each prints the fastest in-process time; the whole process is measured
// from outside (for example with /usr/bin/time -v).

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "brieven/afspraken.h"
#include "brieven/briefsoort.h"
#include "brieven/post.h"
#include "brieven/taken.h"
#include "documenten/lezen.h"
#include "documenten/pdfium.h"
#include "kern/beschermd.h"
#include "kern/bestand.h"

namespace {

using Meetklok = std::chrono::steady_clock;

double sinds(Meetklok::time_point begin) { return std::chrono::duration<double, std::milli>(Meetklok::now() - begin).count(); }

// The data folder and the Linux key of the protected files inside MAP.
void gebruik_map(const std::string& map) {
  ::setenv("APPDATA", (map + "/appdata").c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (map + "/config").c_str(), 1);
  maak_mappen(pad(map + "/appdata/Quorvel"));
}

// A letter of about 20 KB in Dutch, different for every number.
std::string brief(int n) {
  static const char* woorden[] = {"de", "gemeente", "betaling", "datum", "voor", "afspraak", "rekening",
                                  "uw", "graag", "belasting", "toeslag", "zorg", "bericht", "nummer"};
  std::string t = "Gemeente Voorbeeld\r\nKenmerk " + std::to_string(n) + "\r\n\r\n";
  unsigned r = 17u + static_cast<unsigned>(n);
  while (t.size() < 20000) {
    for (int w = 0; w < 12; ++w) {
      r = r * 1103515245u + 12345u;
      t += woorden[(r >> 16) % 14];
      t += ' ';
    }
    t += "€ 12,50 op 14 december 2026.\r\n";
  }
  return t;
}

int herhalingen(int argc, char** argv, int i) { return argc > i ? std::max(1, std::atoi(argv[i])) : 1; }

}  // namespace

int main(int argc, char** argv) {
  std::string modus = argc > 1 ? argv[1] : "";
  if (modus == "vul" && argc > 2) {
    gebruik_map(argv[2]);
    std::vector<Poststuk> stukken;
    for (int i = 0; i < static_cast<int>(POST_MAXIMUM); ++i) {
      std::string t = brief(i);
      stukken.push_back({"2026-03-02 14:05", "brief" + std::to_string(i) + ".pdf", afzender_van_brief(t),
                         "C:\\Users\\Anna\\brief" + std::to_string(i) + ".pdf", t, soort_van_brief(t)});
    }
    if (auto r = bewaar_mijn_post(stukken); !r) {
      std::printf("fout=%s\n", r.error().c_str());
      return 1;
    }
    auto json = post_naar_json(stukken);
    schrijf_bestand(pad(std::string(argv[2]) + "/post.json"), json);
    std::printf("brieven=%zu bytes=%zu\n", stukken.size(), json.size());
    return 0;
  }
  if (modus == "opnemen" && argc > 2) {
    gebruik_map(argv[2]);
    int n = herhalingen(argc, argv, 3);
    double beste = 1e300;
    for (int i = 0; i < n; ++i) {
      Document d = document_uit_tekst("nieuw.pdf", brief(100000 + i));
      auto begin = Meetklok::now();
      voeg_toe_aan_post(d, "");
      beste = std::min(beste, sinds(begin));
    }
    std::printf("ms=%.2f brieven=%zu\n", beste, laad_mijn_post().size());
    return 0;
  }
  if (modus == "delen" && argc > 2) {
    // The steps of one recording, each timed on its own.
    gebruik_map(argv[2]);
    auto begin = Meetklok::now();
    auto inhoud = lees_beschermd(POSTBESTAND);
    double lezen = sinds(begin);
    begin = Meetklok::now();
    auto stukken = post_uit_json(inhoud.value_or(""));
    double ontleden = sinds(begin);
    begin = Meetklok::now();
    std::string json = post_naar_json(stukken.value_or(std::vector<Poststuk>{}));
    double schrijven = sinds(begin);
    begin = Meetklok::now();
    auto r = bewaar_beschermd(POSTBESTAND, json);
    double bewaren = sinds(begin);
    std::printf("lezen_ms=%.2f ontleden_ms=%.2f json_ms=%.2f bewaren_ms=%.2f goed=%d\n", lezen, ontleden, schrijven,
                bewaren, r.has_value());
    return 0;
  }
  if (modus == "pdftekst" && argc > 3) {
    zet_onderdelen_map(pad(QUORVEL_ONDERDELEN));
    auto d = open_document(pad(argv[2]), nullptr, &negeer_voortgang);
    if (!d) {
      std::printf("fout=%s\n", d.error().c_str());
      return 1;
    }
    schrijf_bestand(pad(argv[3]), d->tekst);
    std::printf("tekstbytes=%zu\n", d->tekst.size());
    return 0;
  }
  if (modus == "taken" && argc > 2) {
    auto tekst = lees_bestand(pad(argv[2]));
    if (!tekst) return 1;
    int n = herhalingen(argc, argv, 3);
    double beste = 1e300;
    std::size_t gegevens = 0, afspraken = 0;
    for (int i = 0; i < n; ++i) {
      auto begin = Meetklok::now();
      TaakGegevens g = zoek_taakgegevens(*tekst, {});
      auto a = zoek_afspraken(*tekst, afzender_van_brief(*tekst));
      beste = std::min(beste, sinds(begin));
      gegevens = g.bedragen.size() + g.ibans.size() + g.kenmerken.size() + g.datums.size() + g.telefoons.size();
      afspraken = a.size();
    }
    std::printf("ms=%.2f tekstbytes=%zu gegevens=%zu afspraken=%zu\n", beste, tekst->size(), gegevens, afspraken);
    return 0;
  }
  std::fprintf(stderr, "gebruik: post_bench vul MAP | opnemen MAP [N] | pdftekst PDF UIT | taken TEKST [N]\n");
  return 2;
}
