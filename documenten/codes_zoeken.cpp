/*
 * Keeps one function pointer for the colour search and one for the grey, null until set, and hands
 * each page to the one that fits it.
 */
#include "documenten/codes_zoeken.h"

#include <atomic>

namespace {
std::atomic<CodeZoeker> zoeker{nullptr};
std::atomic<GrijzeCodeZoeker> grijze_zoeker{nullptr};
}

void zet_codezoeker(CodeZoeker z) { zoeker.store(z); }

bool codezoeker_aanwezig() { return zoeker.load() != nullptr; }

void zoek_codes_op_pagina(DocumentBouwer& bouwer, const Beeld& beeld, std::uint64_t pagina) {
  // Loaded once, so the pointer tested is the pointer called.
  if (auto z = zoeker.load()) z(bouwer, beeld, pagina);
}

void zet_grijze_codezoeker(GrijzeCodeZoeker z) { grijze_zoeker.store(z); }

bool grijze_codezoeker_aanwezig() { return grijze_zoeker.load() != nullptr; }

void zoek_codes_in_grijs(DocumentBouwer& bouwer, const Grijsbeeld& beeld, std::uint64_t pagina) {
  if (auto z = grijze_zoeker.load()) z(bouwer, beeld, pagina);
}
