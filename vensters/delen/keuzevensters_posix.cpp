// The Linux build has no windows: every question answers as cancelled.
#include "vensters/delen/keuzevensters.h"

std::optional<Keuze> vraag_keuze(Venster, const std::string&, const std::string&,
                                 const std::optional<std::vector<std::string>>&, const std::string&, std::size_t) {
  return std::nullopt;
}

std::optional<std::vector<std::string>> vraag_velden(Venster, const std::string&, const std::string&,
                                                     const std::vector<std::pair<std::string, std::string>>&) {
  return std::nullopt;
}
