#pragma once
// Shared test helpers: throw-away folders that stand in for the user's data.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kern/bestand.h"

// Sets an environment variable of this process (empty value removes it).
void zet_omgeving(const char* naam, const std::string& waarde);

// A fresh folder under the temporary folder, removed at the end of the test;
// APPDATA (and on Linux HOME and XDG_CONFIG_HOME) point into it meanwhile.
class TijdelijkeGegevensmap {
 public:
  TijdelijkeGegevensmap();
  ~TijdelijkeGegevensmap();
  const fs::path& map() const { return map_; }
  // The data folder inside it ("Quorvel" under APPDATA).
  fs::path gegevens() const { return map_ / "appdata" / "Quorvel"; }
  // The text of the logbook in the data folder; empty when there is none.
  std::string logboek() const;

 private:
  fs::path map_;
  std::string oud_appdata_, oud_home_, oud_config_;
};

// The folder of the test sources' fixtures.
fs::path bronmap();

// Sets the file's size without writing the bytes in between (a sparse file
// where the file system allows), for tests of size limits: the size is
// real, yet it takes no disk space, however little is free.
Resultaat<void> zet_bestandsgrootte(const fs::path& p, std::uint64_t grootte);

// This test program started again as a child process, with these arguments
// and the environment of this process (a test runs one of its own cases in
// several processes at once). A child that still runs at the end is killed.
struct Kindprocesdeel;
class Kindproces {
 public:
  explicit Kindproces(const std::vector<std::string>& argumenten);
  // The exit code, or none when it did not end within the time (or never started).
  std::optional<int> wacht(int seconden);

 private:
  std::shared_ptr<Kindprocesdeel> kind_;
};
