#pragma once
// IPv4 addresses as the scanner search passes them around: four octets, and
// their dotted-decimal text.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

using Ipv4 = std::array<std::uint8_t, 4>;

// "192.168.1.20"
std::string ipv4_tekst(const Ipv4& adres);
// Exactly four decimal numbers from 0 to 255 separated by single dots, each
// of one to three digits, without a leading zero unless the number is 0.
std::optional<Ipv4> lees_ipv4(std::string_view tekst);
// Loopback 127/8, private 10/8, 172.16/12 and 192.168/16, link-local 169.254/16.
bool is_lokaal_ipv4(const Ipv4& adres);
