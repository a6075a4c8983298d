#include "documenten/codes_zoeken.h"

#include <atomic>

namespace {
std::atomic<CodeZoeker> zoeker{nullptr};
}

void zet_codezoeker(CodeZoeker z) { zoeker.store(z); }

bool codezoeker_aanwezig() { return zoeker.load() != nullptr; }

void zoek_codes_op_pagina(DocumentBouwer& bouwer, const Beeld& beeld, std::uint64_t pagina) {
  if (auto z = zoeker.load()) z(bouwer, beeld, pagina);
}
