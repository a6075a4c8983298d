// A scanner's ScannerStatus document: whatever it holds, the status read is
// trimmed, an empty feeder never counts as a stop, and a status of plain
// words reads back the same from a document written of it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "scannen/escl_scan.h"

namespace {

bool gewone_woorden(std::string_view s) {
  for (char c : s)
    if (c < 0x21 || c > 0x7E || c == '<' || c == '&') return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto status = escl_lees_status(std::string_view(reinterpret_cast<const char*>(data), size));
  for (std::uint32_t http : {0u, 404u, 500u})
    if (status && status->invoer == "ScannerAdfEmpty" && escl_invoer_gestopt(http, status)) std::abort();
  if (!status) return 0;
  for (std::string_view veld : {std::string_view(status->toestand), std::string_view(status->invoer)})
    if (!veld.empty() && (veld.front() == ' ' || veld.back() == ' ' || veld.front() == '\n' || veld.back() == '\n'))
      std::abort();
  if (gewone_woorden(status->toestand) && gewone_woorden(status->invoer)) {
    const std::string document = "<s:ScannerStatus><p:State>" + status->toestand + "</p:State><s:AdfState>" +
                                 status->invoer + "</s:AdfState></s:ScannerStatus>";
    if (escl_lees_status(document) != status) std::abort();
  }
  return 0;
}
