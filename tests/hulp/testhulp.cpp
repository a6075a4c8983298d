#include "tests/hulp/testhulp.h"

#include <atomic>
#include <chrono>

TijdelijkeGegevensmap::TijdelijkeGegevensmap() {
  static std::atomic<int> teller{0};
  auto stempel = std::chrono::steady_clock::now().time_since_epoch().count();
  map_ = tijdelijke_map() / ("quorvel-test-" + std::to_string(stempel) + "-" + std::to_string(teller++));
  fs::create_directories(map_ / "appdata");
  oud_appdata_ = omgevingsvariabele("APPDATA").value_or("");
  oud_home_ = omgevingsvariabele("HOME").value_or("");
  oud_config_ = omgevingsvariabele("XDG_CONFIG_HOME").value_or("");
  zet_omgeving("APPDATA", pad_tekst(map_ / "appdata"));
  zet_omgeving("XDG_CONFIG_HOME", pad_tekst(map_ / "config"));
}

TijdelijkeGegevensmap::~TijdelijkeGegevensmap() {
  zet_omgeving("APPDATA", oud_appdata_);
  zet_omgeving("XDG_CONFIG_HOME", oud_config_);
  std::error_code ec;
  fs::remove_all(map_, ec);
}

std::string TijdelijkeGegevensmap::logboek() const {
  return lees_bestand(gegevens() / "logboek.txt").value_or("");
}

fs::path bronmap() { return pad(QUORVEL_BRONMAP); }
