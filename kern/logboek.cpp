/*
 * Appends dated lines to a log in the data folder and builds the text of the logbook view from it.
 * Writing first moves a file that has outgrown the limit to a second name; reading puts that older
 * file before the current one. A rename or append that fails is ignored, and a file that cannot be
 * read is left out of the view.
 */
#include "kern/logboek.h"

#include <cstdint>

#include "kern/bestand.h"
#include "kern/gegevensmap.h"
#include "kern/instellingen.h"
#include "kern/teksten.h"
#include "kern/utf8.h"

void logboek_regel(std::string_view bericht) {
  fs::path map = instellingen_map();
  maak_gegevensmap();
  fs::path bestand = map / "logboek.txt";
  // The size is tested before the new line is added, so the file can stay above the limit until
  // the next call moves it.
  if (auto grootte = bestandsgrootte(bestand); grootte && *grootte > LOGBOEK_MAX_GROOTTE)
    (void)hernoem_bestand(bestand, map / "logboek.txt.vorige");
  std::string regel = tijdstempel(lokale_tijd());
  regel += ' ';
  regel += bericht;
  regel += "\r\n";
  (void)voeg_toe_aan_bestand(bestand, regel);
}

std::string logboek_tekst() {
  fs::path map = instellingen_map();
  std::string tekst = "Quorvel " + std::string(VERSIE) + "\r\n" + windows_versie() + "\r\nTaal: " +
                      (taal_engels() ? "en" : "nl") + "\r\nGemaakt: " + tijdstempel(lokale_tijd()) + "\r\n\r\n";
  if (auto oud = lees_bestand(map / "logboek.txt.vorige")) {
    std::string_view staart = *oud;
    // The cut counts bytes and may fall inside a UTF-8 character; herstel repairs the broken
    // start.
    if (staart.size() > 300'000) staart.remove_prefix(staart.size() - 300'000);
    tekst += utf8::herstel(staart);
  }
  if (auto nu = lees_bestand(map / "logboek.txt")) tekst += utf8::herstel(*nu);
  return tekst;
}

std::string windows_regel(std::string_view product, std::string_view build, std::string_view weergave) {
  std::string naam(product);
  std::uint64_t nummer = 0;
  // Ten digits fit in 64 bits. A longer build can wrap nummer, but is_getal is then already false
  // and the number goes unused.
  bool is_getal = !build.empty() && build.size() <= 10;
  for (char c : build) {
    if (c < '0' || c > '9') is_getal = false;
    else nummer = nummer * 10 + static_cast<unsigned>(c - '0');
  }
  // Windows 11 still has "Windows 10" in ProductName, so the build decides: 26100 is above 21999
  // and turns "Windows 10 Pro" into "Windows 11 Pro".
  if (is_getal && nummer <= 0xFFFFFFFFull && nummer > 21999) naam = utf8::vervang_alle(naam, "Windows 10", "Windows 11");
  std::string regel(utf8::knip(naam));
  std::string_view w = utf8::knip(weergave);
  if (!w.empty()) {
    if (!regel.empty()) regel += ' ';
    regel += w;
  }
  return regel + " (build " + std::string(build) + ")";
}

std::string windows_versie() {
  return windows_regel(lees_registerwaarde("ProductName"), lees_registerwaarde("CurrentBuild"),
                       lees_registerwaarde("DisplayVersion"));
}
