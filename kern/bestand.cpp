/*
 * Holds the part of the file layer that is the same on each platform: conversions of paths, names
 * and times, and whole-file reads built on open_leesbestand and lees_in. A read runs from
 * lees_bestand through lees_begrensd, which checks the size, to lees_stuk and lees_stuk_erbij,
 * which fill the string. The file system queries take an error_code and report failure as false or
 * none.
 */
#include "kern/bestand.h"

#include <algorithm>
#include <cstdio>

// Going through char8_t makes the path read the bytes as UTF-8; from plain char, Windows would use
// the ANSI code page.
fs::path pad(std::string_view utf8) {
  return fs::path(std::u8string(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()));
}

std::string pad_tekst(const fs::path& p) {
  auto u = p.u8string();
  return std::string(reinterpret_cast<const char*>(u.data()), u.size());
}

std::string naam_stam(std::string_view naam) {
  // Both separators count on every platform. "map\a.tar.gz" gives "a.tar", ".profiel" stays whole
  // because its dot is at 0, and "map/" gives "".
  if (auto schuin = naam.find_last_of("\\/"); schuin != std::string_view::npos) naam.remove_prefix(schuin + 1);
  if (naam.empty() || naam == "..") return {};
  if (auto punt = naam.rfind('.'); punt != std::string_view::npos && punt != 0) naam = naam.substr(0, punt);
  return std::string(naam);
}

Resultaat<void> lees_stuk_erbij(const Leesbestand& b, std::uint64_t pos, std::uint64_t n, std::string& uit) {
  // Never more than the file held when it was opened, so a lying count
  // costs no memory; the room is read into, not cleared first.
  const std::size_t voor = uit.size();
  // The test on pos keeps the unsigned subtraction from wrapping. With grootte 100 and n 50, pos
  // 90 gives 10 and pos 120 gives 0.
  const std::size_t hoeveel = static_cast<std::size_t>(std::min(n, pos < b.grootte ? b.grootte - pos : 0));
  Resultaat<std::size_t> r = 0;
  // The returned value becomes the string's length. With 4 bytes already there and 7 of 10 read it
  // is 11; on a failure it is 4, which leaves uit as it was.
  uit.resize_and_overwrite(voor + hoeveel, [&](char* p, std::size_t) {
    r = lees_in(b, pos, p + voor, hoeveel);
    return voor + (r ? *r : 0);
  });
  if (!r) return Fout(r.error());
  return {};
}

Resultaat<std::string> lees_stuk(const Leesbestand& b, std::uint64_t pos, std::uint64_t n) {
  std::string uit;
  if (auto r = lees_stuk_erbij(b, pos, n, uit); !r) return Fout(r.error());
  return uit;
}

std::string tijdstempel(const LokaleTijd& t) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", t.jaar, t.maand, t.dag, t.uur, t.minuut,
                t.seconde);
  return buf;
}

// A folder that does not exist is no error for remove_all, so the result is then true.
bool verwijder_map(const fs::path& p) {
  std::error_code ec;
  fs::remove_all(p, ec);
  return !ec;
}

// Follows links and also accepts pipes and devices; open_leesbestand is what turns those down.
bool is_bestand(const fs::path& p) {
  std::error_code ec;
  auto st = fs::status(p, ec);
  return !ec && fs::exists(st) && !fs::is_directory(st);
}

std::optional<std::uint64_t> bestandsgrootte(const fs::path& p) {
  std::error_code ec;
  auto n = fs::file_size(p, ec);
  if (ec) return std::nullopt;
  return n;
}

Leesresultaat<std::string> lees_begrensd(const fs::path& p, std::uint64_t grens) {
  auto bestand = open_leesbestand(p);
  if (!bestand) return std::unexpected(std::move(bestand.error()));
  // The size comes from the opened file, not from a second look at the name, so the check and the
  // read concern the same file. Exactly grens bytes is allowed.
  if (bestand->grootte > grens) {
    return std::unexpected(Leesfout{"bestand te groot: " + std::to_string(bestand->grootte) + " bytes, hoogstens " +
                                        std::to_string(grens),
                                    false, true, bestand->grootte});
  }
  // A file that grows meanwhile is read up to the size it had.
  auto inhoud = lees_stuk(*bestand, 0, bestand->grootte);
  if (!inhoud) return std::unexpected(Leesfout{std::move(inhoud.error())});
  return std::move(*inhoud);
}

Resultaat<std::string> lees_bestand(const fs::path& p, std::uint64_t grens) {
  auto inhoud = lees_begrensd(p, grens);
  if (!inhoud) return Fout(std::move(inhoud.error().tekst));
  return std::move(*inhoud);
}
