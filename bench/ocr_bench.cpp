// Pages per second of page recognition on a 10-page scan, next to the
// tesseract command on the same pages in the same run.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "documenten/pagina_herkenning.h"
#include "kern/bestand.h"

// Times the same page ten times in each of two ways, with loading the picture left outside both
// clocks: first in this process, into one growing document, then as one shell command per page,
// whose figure therefore also holds a process start each time.
int main() {
  auto beelden = laad_beeld(pad(QUORVEL_BRONMAP) / "tests" / "documenten" / "fixtures" / "ocr" / "brief.png");
  if (!beelden || beelden->empty()) {
    std::fprintf(stderr, "brief.png ontbreekt\n");
    return 1;
  }
  const Beeld& pagina = beelden->front();
  constexpr int PAGINAS = 10;

  auto begin = std::chrono::steady_clock::now();
  DocumentBouwer b = nieuw_document("bench");
  for (int i = 1; i <= PAGINAS; ++i) {
    voeg_paginakop_toe(b, i, PAGINAS);
    herken_paginatekst(b, pagina, i, ScanInhoud::Brief);
  }
  double quorvel = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();

  // The command needs a file to read; it is written before the clock restarts, so encoding the PNG
  // is not counted.
  std::string png = pad_tekst(tijdelijke_map() / "quorvel-bench-brief.png");
  (void)bewaar_beelden(pad(png), {pagina});
  begin = std::chrono::steady_clock::now();
  for (int i = 0; i < PAGINAS; ++i) {
    // OpenMP is held to one thread; the recognised text goes to standard output and is discarded.
    std::string opdracht = "OMP_THREAD_LIMIT=1 tesseract '" + png + "' - -l nld >/dev/null 2>&1";
    if (std::system(opdracht.c_str()) != 0) std::fprintf(stderr, "tesseract mislukte\n");
  }
  double cli = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  std::remove(png.c_str());

  // Ten pages in 4 s print as 2.50 per second.
  std::printf("paginaherkenning: %d pagina's in %.2f s (%.2f pagina's per seconde)\n", PAGINAS, quorvel,
              PAGINAS / quorvel);
  std::printf("tesseract-opdracht: %d pagina's in %.2f s (%.2f pagina's per seconde)\n", PAGINAS, cli, PAGINAS / cli);
  return 0;
}
