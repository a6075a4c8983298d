// Benchmark (not a test): a generated PDF of some hundreds of text pages read
// to a Document, with time and peak memory, next to pdftotext in the same run.
// Usage: pdf_benchmark [pages]
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "documenten/pdf_lezer.h"
#include "documenten/pdfium.h"

namespace {

std::string maak_tekst_pdf(int paginas) {
  std::vector<std::string> objecten;
  std::string kinderen;
  objecten.push_back("<< /Type /Catalog /Pages 2 0 R >>");
  objecten.push_back("");  // page tree, below
  objecten.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
  for (int p = 0; p < paginas; ++p) {
    std::string inhoud = "BT /F1 18 Tf 72 770 Td (Hoofdstuk " + std::to_string(p + 1) + ") Tj ET\n";
    for (int r = 0; r < 45; ++r)
      inhoud += "BT /F1 11 Tf 72 " + std::to_string(740 - r * 15) +
                " Td (Regel " + std::to_string(r) + " van een pagina met gewone tekst om te lezen en te meten.) Tj ET\n";
    const std::size_t pagina_nr = objecten.size() + 1;
    objecten.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 3 0 R >> >> "
                       "/Contents " + std::to_string(pagina_nr + 1) + " 0 R >>");
    objecten.push_back("<< /Length " + std::to_string(inhoud.size()) + " >>\nstream\n" + inhoud + "\nendstream");
    if (!kinderen.empty()) kinderen += ' ';
    kinderen += std::to_string(pagina_nr) + " 0 R";
  }
  objecten[1] = "<< /Type /Pages /Kids [" + kinderen + "] /Count " + std::to_string(paginas) + " >>";
  std::string uit = "%PDF-1.7\n";
  std::vector<std::size_t> posities;
  for (std::size_t i = 0; i < objecten.size(); ++i) {
    posities.push_back(uit.size());
    uit += std::to_string(i + 1) + " 0 obj\n" + objecten[i] + "\nendobj\n";
  }
  const std::size_t xref = uit.size();
  uit += "xref\n0 " + std::to_string(objecten.size() + 1) + "\n0000000000 65535 f \n";
  for (std::size_t p : posities) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%010zu 00000 n \n", p);
    uit += buf;
  }
  uit += "trailer\n<< /Size " + std::to_string(objecten.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
         std::to_string(xref) + "\n%%EOF\n";
  return uit;
}

double seconden_sinds(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

}  // namespace

int main(int argc, char** argv) {
  const int paginas = argc > 1 ? std::atoi(argv[1]) : 300;
  zet_onderdelen_map(pad(PDF_ONDERDELEN));
  const fs::path bestand = tijdelijke_map() / "quorvel-pdf-benchmark.pdf";
  if (!schrijf_bestand(bestand, maak_tekst_pdf(paginas))) return 1;

  // pdftotext first: a child's peak memory starts from its parent's at the
  // moment it is started.
  auto begin = std::chrono::steady_clock::now();
  std::string pad_arg = pad_tekst(bestand);
  char naam[] = "pdftotext", leeg[] = "/dev/null";
  char* argumenten[] = {naam, pad_arg.data(), leeg, nullptr};
  pid_t kind_id = 0;
  int rc = posix_spawnp(&kind_id, "pdftotext", nullptr, nullptr, argumenten, environ);
  if (rc == 0) {
    int status = 0;
    waitpid(kind_id, &status, 0);
    rc = WIFEXITED(status) ? WEXITSTATUS(status) : 1;
  }
  double ander = seconden_sinds(begin);
  rusage kind{};
  getrusage(RUSAGE_CHILDREN, &kind);
  if (rc == 0)
    std::printf("pdftotext: %.3f s, piekgeheugen %ld KiB\n", ander, kind.ru_maxrss);
  else
    std::printf("pdftotext niet beschikbaar\n");
  begin = std::chrono::steady_clock::now();
  auto d = lees_pdf(bestand, "benchmark", nullptr, negeer_voortgang);
  double ons = seconden_sinds(begin);
  rusage eigen{};
  getrusage(RUSAGE_SELF, &eigen);
  if (!d) {
    std::printf("lezen mislukt: %s\n", d.error().c_str());
    return 1;
  }
  std::printf("lees_pdf:  %d pagina's, %zu bytes tekst, %.3f s, piekgeheugen %ld KiB\n", paginas, d->tekst.size(), ons,
              eigen.ru_maxrss);

  verwijder_bestand(bestand);
  return 0;
}
