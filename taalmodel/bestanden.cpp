#include "taalmodel/bestanden.h"

#include <array>
#include <system_error>

#include "kern/download.h"
#include "kern/utf8.h"

fs::path taalmodel_map() {
  if (auto eigen = omgevingsvariabele("QUORVEL_TAALMODEL")) return pad(*eigen);
  auto lokaal = omgevingsvariabele("LOCALAPPDATA");
  fs::path basis = lokaal && !lokaal->empty() ? pad(*lokaal) : tijdelijke_map();
  return basis / "Quorvel" / "Taalmodel";
}

namespace {

bool is_motor_naam(const fs::path& naam) {
  std::string s = pad_tekst(naam);
  return s.size() == MOTOR_EXE.size() && utf8::ascii_klein(s) == MOTOR_EXE;
}

// A real folder: the type looked up through links is a folder, and the entry
// itself is no link.
bool is_echte_map(const fs::directory_entry& e) {
  std::error_code ec;
  if (e.is_symlink(ec)) return false;
  return e.is_directory(ec) && !ec;
}

}  // namespace

std::optional<fs::path> zoek_motor_in_map(const fs::path& map) {
  std::error_code ec;
  fs::directory_iterator it(map, ec), eind;
  if (ec) return std::nullopt;
  for (; it != eind; it.increment(ec)) {
    if (ec) return std::nullopt;
    const auto& e = *it;
    if (is_echte_map(e)) {
      if (auto gevonden = zoek_motor_in_map(e.path())) return gevonden;
      continue;
    }
    std::error_code mec;
    if (e.is_directory(mec)) continue;  // a link to a folder is not the engine
    if (is_motor_naam(e.path().filename())) return e.path();
  }
  return std::nullopt;
}

std::optional<fs::path> zoek_motor_exe() { return zoek_motor_in_map(taalmodel_map() / MOTOR_MAP); }

namespace {
bool is_gewoon_bestand(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}
}  // namespace

fs::path bronnotitie(const fs::path& doel) {
  return doel.parent_path() / pad(pad_tekst(doel.filename()) + ".bron");
}

bool taalmodel_aanwezig() {
  if (!zoek_motor_exe()) return false;
  fs::path map = taalmodel_map();
  return is_gewoon_bestand(map / MODEL_GGUF) && is_gewoon_bestand(map / MMPROJ_GGUF);
}

std::uint64_t mapgrootte(const fs::path& map) {
  std::error_code ec;
  fs::directory_iterator it(map, ec), eind;
  if (ec) return 0;
  std::uint64_t som = 0;
  for (; it != eind; it.increment(ec)) {
    if (ec) break;
    const auto& e = *it;
    if (is_echte_map(e)) {
      som += mapgrootte(e.path());
      continue;
    }
    std::error_code gec;
    auto status = e.symlink_status(gec);
    if (gec) continue;
    if (fs::is_symlink(status)) continue;  // a link takes no room of its own worth counting
    auto n = e.file_size(gec);
    if (!gec) som += n;
  }
  return som;
}

double taalmodel_grootte() { return static_cast<double>(mapgrootte(taalmodel_map())) / 1e9; }

namespace {
// The system's own description of a system error; the library's text for
// the portable error values.
std::string fouttekst(const std::error_code& ec) {
  if (ec.category() == std::system_category()) return os_fout_tekst(static_cast<std::uint32_t>(ec.value()));
  return ec.message() + " (os error " + std::to_string(ec.value()) + ")";
}
}  // namespace

Resultaat<void> ruim_taalmodelmap_op(const fs::path& gegeven) {
  // An empty folder name is the current folder.
  const fs::path map = gegeven.empty() ? fs::path(".") : gegeven;
  std::error_code ec;
  auto status = fs::symlink_status(map, ec);
  if (ec) return Fout(fouttekst(ec));
  if (!fs::exists(status)) return Fout(fouttekst(std::make_error_code(std::errc::no_such_file_or_directory)));
  if (!fs::is_directory(status)) return Fout(fouttekst(std::make_error_code(std::errc::not_a_directory)));

  const std::array<std::string_view, 5> bestanden{MOTOR_ZIP, MODEL_GGUF, MMPROJ_GGUF, MODEL_TXT, MOTOR_LOG};
  std::optional<std::string> eerste_fout;
  auto onthoud = [&](const std::error_code& fout) {
    if (fout && !eerste_fout) eerste_fout = fouttekst(fout);
  };
  // remove_all removes a link itself, never what it points to.
  for (std::string_view m : {MOTOR_MAP, MOTOR_NIEUW}) {
    std::error_code mec;
    fs::remove_all(map / pad(m), mec);
    onthoud(mec);
  }
  for (std::string_view b : bestanden) {
    for (const fs::path& p : {map / pad(b), deelbestand(map / pad(b)), bronnotitie(map / pad(b))}) {
      std::error_code bec;
      fs::remove(p, bec);
      onthoud(bec);
    }
  }
  if (eerste_fout) return Fout(*eerste_fout);
  std::error_code lec;
  if (fs::is_empty(map, lec) && !lec) fs::remove(map, lec);
  return {};
}
