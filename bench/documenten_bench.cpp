// Opens one document the way the reading window does and prints how long
// it took and what came out, for bench/documenten_bench.py (which measures
// the peak memory of the whole process from outside).
//
//   documenten_bench FILE [REPEATS] [--zonder-codes] [--koppen] [--herkenning MAP]
//
// --zonder-codes reads a PDF without the code search of its first pages.
// --koppen prints the document's headings instead, one a line (a backslash,
// carriage return and line feed in one written as \\, \r and \n).
// --herkenning MAP times the recognition of every page picture: it writes
// each picture given to the recognition as MAP/pagina-N.png and prints a
// line "herkend=N seconden=S cpu=C" for it before the summary: the wall time
// and the processor time of all the process's threads.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "documenten/lezen.h"
#include "documenten/ocr.h"
#include "documenten/pagina_herkenning.h"
#include "documenten/pdf_lezer.h"
#include "documenten/pdfium.h"
#include "kern/bestand.h"
#include "kern/teksten.h"

namespace {

fs::path herkenningsmap;

double processortijd() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

void getimede_herkenning(DocumentBouwer& bouwer, const Beeld& beeld, std::uint64_t pagina, ScanInhoud inhoud) {
  if (auto png = codeer_beelden(Beeldsoort::png, {beeld}))
    (void)schrijf_bestand(herkenningsmap / ("pagina-" + std::to_string(pagina) + ".png"), *png);
  const auto begin = std::chrono::steady_clock::now();
  const double cpu_begin = processortijd();
  herken_paginatekst(bouwer, beeld, pagina, inhoud);
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  std::printf("herkend=%llu seconden=%.4f cpu=%.4f\n", static_cast<unsigned long long>(pagina), s,
              processortijd() - cpu_begin);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  const auto zonder = std::find(args.begin(), args.end(), "--zonder-codes");
  const bool codes = zonder == args.end();
  if (!codes) args.erase(zonder);
  const auto koppen_vlag = std::find(args.begin(), args.end(), "--koppen");
  const bool alleen_koppen = koppen_vlag != args.end();
  if (alleen_koppen) args.erase(koppen_vlag);
  const auto herkenning_vlag = std::find(args.begin(), args.end(), "--herkenning");
  if (herkenning_vlag != args.end() && herkenning_vlag + 1 != args.end()) {
    herkenningsmap = pad(*(herkenning_vlag + 1));
    args.erase(herkenning_vlag, herkenning_vlag + 2);
    zet_paginaherkenner(getimede_herkenning);
  }
  if (args.empty()) {
    std::fprintf(stderr, "gebruik: documenten_bench BESTAND [HERHALINGEN] [--zonder-codes]\n");
    return 2;
  }
  zet_taal_engels(true);
  // The PDF engine of this build, not a folder beside bench/.
  zet_onderdelen_map(pad(QUORVEL_ONDERDELEN));
  const fs::path bestand = pad(args[0]);
  auto open = [&]() -> Resultaat<Document> {
    if (codes || documentextensie(bestand) != "pdf") return open_document(bestand, nullptr, &negeer_voortgang);
    auto binding = pdf_binding();
    if (!binding) return Fout(binding.error());
    return lees_pdf_met(**binding, bestand, documenttitel(bestand), nullptr, &negeer_voortgang,
                        PdfCodezoeker{nullptr, nullptr});
  };
  int herhalingen = args.size() > 1 ? std::max(1, std::atoi(args[1].c_str())) : 1;
  double beste = 1e300;
  std::size_t bytes = 0, koppen = 0, beeldbytes = 0, gevonden = 0;
  std::uint64_t vingerafdruk = 0;
  for (int i = 0; i < herhalingen; ++i) {
    auto begin = std::chrono::steady_clock::now();
    auto d = open();
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    if (!d) {
      std::printf("fout=%s\n", d.error().c_str());
      return 1;
    }
    if (alleen_koppen) {
      for (const Kop& k : d->koppen) {
        std::string regel;
        for (char c : k.titel) {
          if (c == '\\') regel += "\\\\";
          else if (c == '\r') regel += "\\r";
          else if (c == '\n') regel += "\\n";
          else regel += c;
        }
        std::printf("%s\n", regel.c_str());
      }
      return 0;
    }
    beste = std::min(beste, s);
    bytes = d->tekst.size();
    koppen = d->koppen.size();
    beeldbytes = 0;
    for (const Paginabeeld& p : d->beelden) beeldbytes += p.bytes.size();
    gevonden = d->codes.size();
    // FNV-1a over the text, the notices, the headings and the codes: two builds that read the same
    // thing print the same number.
    vingerafdruk = 1469598103934665603ull;
    auto voeg_toe = [&](const std::string& s) {
      for (unsigned char c : s) vingerafdruk = (vingerafdruk ^ c) * 1099511628211ull;
      vingerafdruk = (vingerafdruk ^ 0xFF) * 1099511628211ull;
    };
    voeg_toe(d->tekst);
    for (const auto& m : d->meldingen) voeg_toe(m);
    for (const Kop& k : d->koppen) voeg_toe(k.titel + "@" + std::to_string(k.begin));
    for (const GelezenCode& c : d->codes) voeg_toe(c.soort + "@" + std::to_string(c.pagina) + ":" + c.tekst);
  }
  // beeldbytes: what the document keeps of its page images.
  std::printf("seconden=%.4f tekstbytes=%zu koppen=%zu beeldbytes=%zu codes=%zu inhoud=%016llx\n", beste, bytes, koppen,
              beeldbytes, gevonden, static_cast<unsigned long long>(vingerafdruk));
  return 0;
}
