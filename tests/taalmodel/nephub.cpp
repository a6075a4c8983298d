/*
 * Plays a model hub over HTTP for the tests. Setters store repository descriptions and the engine
 * archive under one mutex, and the request handler reads them from the server's side under the
 * same mutex. File contents go to disk below nginx's "www" instead, so a download request gets
 * only a redirect there. A few fixed paths are answered first, without the lock, with replies that
 * are slow, missing or endless.
 */
#include "tests/taalmodel/nephub.h"

#include "kern/zip.h"

std::string maak_zip(const std::vector<std::tuple<std::string, std::string, std::uint16_t>>& delen) {
  zip::Schrijver s;
  for (const auto& [naam, inhoud, modus] : delen) {
    zip::DeelOpties o;
    o.unix_modus = modus;
    (void)zip::voeg_toe(s, naam, inhoud, o);
  }
  return zip::sluit_af(s).value_or("");
}

NepHub::NepHub(fs::path nginx_map)
    : nginx_map_(std::move(nginx_map)), server_([this](const NepVerzoek& r, NepVerbinding& v) { antwoord(r, v); }) {
  // The port is known only once the server runs; naming the folder after it keeps hubs that share
  // one nginx apart.
  eigen_map_ = "hub" + std::to_string(server_.poort());
}

NepHub::~NepHub() { verwijder_map(nginx_map_ / "www" / eigen_map_); }

fs::path NepHub::bestand(const std::string& repo, const std::string& naam) const {
  return nginx_map_ / "www" / eigen_map_ / pad(repo) / pad(naam);
}

// Names go into the JSON unescaped, so they must hold no quotes or backslashes. The files are
// written before the description is stored, so a listed file can already be fetched.
void NepHub::zet_repo(const std::string& repo, const std::map<std::string, std::string>& bestanden) {
  std::string json = R"({"id":")" + repo + R"(","siblings":[)";
  bool eerste = true;
  for (const auto& [naam, inhoud] : bestanden) {
    json += (eerste ? "" : ",") + std::string(R"({"rfilename":")") + naam + R"(","size":)" +
            std::to_string(inhoud.size()) + "}";
    eerste = false;
    fs::path p = bestand(repo, naam);
    maak_mappen(p.parent_path());
    (void)schrijf_bestand(p, inhoud);
  }
  json += "]}";
  std::lock_guard s(slot_);
  repos_[repo] = json;
}

void NepHub::zet_motor_zip(std::string bytes) {
  std::lock_guard s(slot_);
  motor_zip_ = std::move(bytes);
  motor_eindeloos_ = false;
}

void NepHub::zet_motor_eindeloos() {
  std::lock_guard s(slot_);
  motor_eindeloos_ = true;
}

namespace {

// A body that ends only when the client goes.
void stuur_eindeloos(NepVerbinding& v, std::string_view begin) {
  const std::string stuk(64 * 1024, 'x');
  if (!v.stuur(nep_chunked_kop(200) + nep_chunk(begin))) return;
  while (v.stuur(nep_chunk(stuk))) {
  }
}

}  // namespace

std::string NepHub::nginx_poort() const {
  auto p = lees_bestand(nginx_map_ / "poort");
  if (!p) return "";
  while (!p->empty() && (p->back() == '\n' || p->back() == '\r')) p->pop_back();
  return *p;
}

std::size_t NepHub::aantal(std::string_view begin) const {
  std::size_t n = 0;
  for (const auto& r : server_.verzoeken()) n += r.pad.starts_with(begin);
  return n;
}

void NepHub::antwoord(const NepVerzoek& r, NepVerbinding& v) {
  // Without a '?', find gives npos and substr keeps the whole path.
  const std::string pad = r.pad.substr(0, r.pad.find('?'));
  if (pad == "/api/models/druppel/map") {
    // A description that comes a byte every 50 ms and never in full.
    if (v.stuur("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 100000\r\n\r\n"))
      for (int i = 0; i < 1200 && v.stuur("["); ++i) v.wacht(50);
    return;
  }
  if (pad == "/api/models/stil/map") {
    v.wacht(5'000);
    return;
  }
  if (pad == "/api/models/eindeloos/map") {
    v.stuur(nep_antwoord(200, R"({"siblings":[{"rfilename":"m-Q4_K_M.gguf","size":300000},)"
                              R"({"rfilename":"mmproj-F16.gguf","size":135,"lfs":{"size":1000}}]})"));
    return;
  }
  // Must come before the general "/resolve/main/" branch, which would redirect this download to
  // nginx.
  if (pad.starts_with("/eindeloos/map/resolve/main/")) {
    stuur_eindeloos(v, "GGUF");
    return;
  }
  std::unique_lock s(slot_);
  if (pad.ends_with("-bin-win-vulkan-x64.zip")) {
    if (!motor_eindeloos_) {
      v.stuur(nep_antwoord(200, motor_zip_));
      return;
    }
    // The endless send lasts until the client goes; holding the lock that long would block the
    // setters and other requests.
    s.unlock();
    stuur_eindeloos(v, "PK");
    return;
  }
  if (pad.starts_with("/api/models/")) {
    auto it = repos_.find(pad.substr(12));
    if (it == repos_.end()) v.stuur(nep_antwoord(404, R"({"error":"Repository not found"})"));
    else v.stuur(nep_antwoord(200, it->second));
    return;
  }
  auto p = pad.find("/resolve/main/");
  if (p != std::string::npos) {
    // "/a/b/resolve/main/m.gguf" has p = 4 and becomes "/a/b" + "/" + "m.gguf" under this hub's
    // folder, the place where bestand() puts it.
    std::string doel = "http://127.0.0.1:" + nginx_poort() + "/" + eigen_map_ + pad.substr(0, p) + "/" +
                       pad.substr(p + 14);
    v.stuur(nep_antwoord(302, "", "Location: " + doel + "\r\n"));
    return;
  }
  v.stuur(nep_antwoord(404, ""));
}
