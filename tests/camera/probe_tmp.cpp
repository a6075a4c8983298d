/*
 * Prints the codes found in each picture named on the command line, with the time the reading
 * took, loading and grey conversion left out. Only a file's first image is read; an unreadable
 * file is reported and skipped.
 */
#include <cstdio>
#include "camera/codelezer.h"
#include "camera/codes_lezen.h"
#include "documenten/beeld.h"
#include <chrono>
int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    auto b = laad_beeld(argv[i]);
    if (!b || b->empty()) { printf("%s: unreadable\n", argv[i]); continue; }
    auto g = grijs_van(b->front());
    auto t0 = std::chrono::steady_clock::now();
    auto r = lees_codes_uit(g);
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    printf("%s (%.1f ms):", argv[i], ms);
    for (auto& c : r) printf(" [%s] %s |", formaatnaam(c.formaat), c.tekst.c_str());
    printf("\n");
  }
}
