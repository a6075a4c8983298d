// Find-next in the reading window on a long scanned document: builds a
// document of scanned pages (a page image and its recognised lines on each),
// shows it, asks for a term once, then presses F3 twenty times and prints how
// long those twenty took and the process's peak memory. Windows build; runs
// under Wine in a virtual display.
//
//   leesvenster_bench_win [PAGES [WIDTH HEIGHT]]

#include <windows.h>
#include <psapi.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "documenten/document.h"
#include "kern/teksten.h"
#include "vensters/leesvenster.h"

namespace {

constexpr int ZOEKEN = 102;
constexpr int ZOEK_VOLGENDE = 103;
constexpr int TEKSTVAK = 10;
constexpr int REGELS_PER_PAGINA = 30;

// A scanned page's worth of text: the term once in every tenth line.
Document maak_scan(int paginas, std::uint32_t breedte, std::uint32_t hoogte) {
  DocumentBouwer b = nieuw_document("Scan");
  auto wit = wit_beeld(breedte, hoogte);
  for (int p = 1; p <= paginas; ++p) {
    voeg_paginakop_toe(b, static_cast<std::uint64_t>(p), static_cast<std::uint64_t>(paginas));
    std::vector<OcrRegel> regels;
    for (int r = 0; r < REGELS_PER_PAGINA; ++r) {
      std::string regel = "Regel " + std::to_string(r + 1) + " van pagina " + std::to_string(p) +
                          (r % 10 == 3 ? ": het factuurnummer staat hier" : ": gewone tekst van de brief");
      voeg_alinea_toe(b, regel);
      OcrRegel o;
      o.tekst = regel;
      o.y = static_cast<float>(40 + r * 30);
      o.hoogte = 24;
      o.x = 60;
      o.breedte = static_cast<float>(breedte) - 120;
      o.woorden.push_back({regel, o.x, o.breedte});
      regels.push_back(std::move(o));
    }
    b.beelden.push_back(pak_in(*wit));  // its own pixels, as every scanned page has
    b.beeldpaginas.push_back(static_cast<std::uint64_t>(p));
    b.ocr_regels.push_back(std::move(regels));
  }
  return document_klaar(std::move(b));
}

// Types the term into the find window as soon as it appears.
void CALLBACK typ_zoekterm(HWND, UINT, UINT_PTR id, DWORD) {
  HWND w = FindWindowW(L"QuorvelKeuze", nullptr);
  if (!w || !IsWindowVisible(w)) return;
  KillTimer(nullptr, id);
  SetWindowTextW(GetDlgItem(w, 10), L"factuurnummer");
  PostMessageW(GetDlgItem(w, 10), WM_KEYDOWN, VK_RETURN, 0);
}

DWORD selectie_begin(HWND venster) {
  DWORD s = 0, e = 0;
  SendMessageW(GetDlgItem(venster, TEKSTVAK), EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  const int paginas = argc > 1 ? std::max(1, std::atoi(argv[1])) : 300;
  // A4 at 100 dots per inch unless given.
  const auto breedte = static_cast<std::uint32_t>(argc > 3 ? std::atoi(argv[2]) : 827);
  const auto hoogte = static_cast<std::uint32_t>(argc > 3 ? std::atoi(argv[3]) : 1169);
  zet_taal_engels(true);

  auto begin = std::chrono::steady_clock::now();
  Document scan = maak_scan(paginas, breedte, hoogte);
  HWND venster = toon_leesvenster(nullptr);
  if (!venster) {
    std::fprintf(stderr, "geen leesvenster\n");
    return 1;
  }
  toon_document(LaadUitkomst{std::move(scan), Bronbestand{"", true}}, false);
  double tonen = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();

  // The first search asks for the term; the timed ones are the twenty F3s.
  SetTimer(nullptr, 0, 30, typ_zoekterm);
  SendMessageW(venster, WM_COMMAND, ZOEKEN, 0);
  const DWORD eerste = selectie_begin(venster);
  begin = std::chrono::steady_clock::now();
  for (int i = 0; i < 20; ++i) SendMessageW(venster, WM_COMMAND, ZOEK_VOLGENDE, 0);
  double zoeken = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  const DWORD laatste = selectie_begin(venster);

  PROCESS_MEMORY_COUNTERS geheugen{};
  geheugen.cb = sizeof geheugen;
  GetProcessMemoryInfo(GetCurrentProcess(), &geheugen, sizeof geheugen);
  std::printf("paginas=%d beeld=%ux%u tonen_s=%.3f zoeken_20x_s=%.4f per_zoekactie_ms=%.2f piek_mb=%.0f "
              "eerste=%lu laatste=%lu\n",
              paginas, breedte, hoogte, tonen, zoeken, zoeken * 1000 / 20,
              static_cast<double>(geheugen.PeakWorkingSetSize) / (1024.0 * 1024.0),
              static_cast<unsigned long>(eerste), static_cast<unsigned long>(laatste));
  DestroyWindow(venster);
  // A search that found nothing would have stopped at a notice: the
  // selection moved on with every press.
  return laatste > eerste ? 0 : 1;
}
