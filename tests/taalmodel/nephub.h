#pragma once
// A stand-in model hub for the tests: the tests' HTTP server answers the
// repository descriptions (with every file's size) and the engine archive,
// and sends every file download on to the throw-away nginx, which serves the
// files from its own folder with its own ranges, 206 and 416 answers.

#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include "kern/bestand.h"
#include "tests/hulp/nepserver.h"

// A ZIP archive in memory of (name, content, Unix mode).
std::string maak_zip(const std::vector<std::tuple<std::string, std::string, std::uint16_t>>& delen);

class NepHub {
 public:
  // nginx_map: the folder of the started nginx (its "poort" and "www").
  explicit NepHub(fs::path nginx_map);
  ~NepHub();
  // The description of a repository lists these files, which nginx serves.
  // "druppel/map" is described a byte every 50 ms, never in full; "stil/map"
  // not at all for five seconds. "eindeloos/map" holds "m-Q4_K_M.gguf" of
  // 300,000 bytes and "mmproj-F16.gguf" of 1,000 bytes by its description,
  // whose downloads never end.
  void zet_repo(const std::string& repo, const std::map<std::string, std::string>& bestanden);
  void zet_motor_zip(std::string bytes);
  // The engine archive's download never ends.
  void zet_motor_eindeloos();
  // A file of nginx's folder for the repository (to prepare ranges).
  fs::path bestand(const std::string& repo, const std::string& naam) const;
  std::string adres() const { return server_.adres(""); }
  std::string nginx_poort() const;
  // Requests whose path begins so.
  std::size_t aantal(std::string_view begin) const;
  std::size_t alle_verzoeken() const { return server_.verzoeken().size(); }

 private:
  void antwoord(const NepVerzoek& r, NepVerbinding& v);

  fs::path nginx_map_;
  std::string eigen_map_;
  mutable std::mutex slot_;
  std::map<std::string, std::string> repos_;
  std::string motor_zip_;
  bool motor_eindeloos_ = false;
  NepServer server_;
};
