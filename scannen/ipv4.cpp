#include "scannen/ipv4.h"

std::string ipv4_tekst(const Ipv4& adres) {
  std::string tekst;
  for (std::size_t i = 0; i < adres.size(); ++i) {
    if (i > 0) tekst += '.';
    tekst += std::to_string(adres[i]);
  }
  return tekst;
}

std::optional<Ipv4> lees_ipv4(std::string_view tekst) {
  Ipv4 adres{};
  std::size_t pos = 0;
  for (std::size_t deel = 0; deel < 4; ++deel) {
    if (deel > 0) {
      if (pos >= tekst.size() || tekst[pos] != '.') return std::nullopt;
      ++pos;
    }
    std::size_t begin = pos;
    unsigned waarde = 0;
    while (pos < tekst.size() && tekst[pos] >= '0' && tekst[pos] <= '9' && pos - begin < 3) {
      waarde = waarde * 10 + static_cast<unsigned>(tekst[pos] - '0');
      ++pos;
    }
    std::size_t cijfers = pos - begin;
    if (cijfers == 0 || waarde > 255 || (cijfers > 1 && tekst[begin] == '0')) return std::nullopt;
    adres[deel] = static_cast<std::uint8_t>(waarde);
  }
  if (pos != tekst.size()) return std::nullopt;
  return adres;
}

bool is_lokaal_ipv4(const Ipv4& a) {
  return a[0] == 127 || a[0] == 10 || (a[0] == 172 && a[1] >= 16 && a[1] <= 31) || (a[0] == 192 && a[1] == 168) ||
         (a[0] == 169 && a[1] == 254);
}
