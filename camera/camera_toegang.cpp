/*
 * Opens a source of frames, checks what it delivers and takes the timed photo on top of that.
 * start_camera returns a Camera around either a folder of pictures or the system's camera, and
 * neem_camerabeeld is the gate through which neem_foto gets its frames. kies_camera and
 * decodeer_still do the parts of the system's camera that need no Windows calls: choosing a device
 * and turning JPEG bytes into a frame. neem_foto reaches the camera, the clock and the speech
 * through CameraOmgeving, and between its steps it checks whether the user cancelled.
 */
#include "camera/camera_toegang.h"

#include <algorithm>
#include <atomic>
#include <string_view>
#include <thread>

#include "camera/camera.h"
#include "kern/achtergrondwerk.h"
#include "kern/bestand.h"
#include "kern/logboek.h"
#include "kern/slotbestand.h"
#include "kern/spraak.h"
#include "kern/teksten.h"

std::string camerafout_tekst() { return tekst("CameraGeen"); }

Resultaat<Camera> start_camera() {
  // A variable that is set but empty counts as not set.
  if (auto map = omgevingsvariabele(PROEF_CAMERA_VARIABELE); map && !map->empty()) {
    logboek_regel("Camera: proefcamera uit map " + *map + ".");
    return start_mapcamera(pad(*map));
  }
  return start_systeemcamera();
}

namespace {

bool is_beeldnaam(const fs::path& pad) {
  std::string ext = pad.extension().string();
  // Lowering the extension lets "FOTO.JPG" through. The unsigned char parameter keeps tolower
  // defined for bytes above 127.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  static constexpr std::string_view SOORTEN[] = {".png", ".jpg", ".jpeg", ".bmp", ".gif", ".tif", ".tiff"};
  return std::find(std::begin(SOORTEN), std::end(SOORTEN), ext) != std::end(SOORTEN);
}

// Plays the pictures one by one, then the last one for ever.
class Mapbron : public Beeldbron {
 public:
  // paden must hold at least one path, because neem_beeld computes size() - 1; start_mapcamera
  // refuses an empty list first.
  explicit Mapbron(std::vector<fs::path> paden) : paden_(std::move(paden)) {}
  Resultaat<Beeld> neem_beeld() override {
    const fs::path& pad = paden_[std::min(volgende_, paden_.size() - 1)];
    // The index moves on before the picture is loaded, so one that fails is not tried again unless
    // it is the last. With two pictures volgende_ goes 0, 1, 2 and stays at 2, which min turns
    // into index 1.
    if (volgende_ < paden_.size()) ++volgende_;
    auto beelden = laad_beeld(pad);
    if (!beelden) return Fout(beelden.error());
    if (beelden->empty()) return Fout(camerafout_tekst());
    return std::move(beelden->front());
  }

 private:
  std::vector<fs::path> paden_;
  std::size_t volgende_ = 0;
};

}  // namespace

Resultaat<Camera> start_mapcamera(const fs::path& map) {
  std::vector<fs::path> paden;
  std::error_code fout;
  // The error_code forms keep this from throwing: a folder that cannot be read ends as an empty
  // list. An entry whose type cannot be read is passed over, since increment overwrites fout.
  for (fs::directory_iterator it(map, fout), einde; !fout && it != einde; it.increment(fout))
    if (it->is_regular_file(fout) && is_beeldnaam(it->path())) paden.push_back(it->path());
  if (paden.empty()) return Fout(camerafout_tekst());
  // Name order by the bytes of the UTF-8 names, the same on every system.
  std::vector<std::pair<std::string, fs::path>> op_naam;
  for (auto& p : paden) op_naam.emplace_back(pad_tekst(p.filename()), p);
  // Byte order is not number order: "foto10.png" comes before "foto2.png".
  std::stable_sort(op_naam.begin(), op_naam.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  paden.clear();
  for (auto& [naam, p] : op_naam) paden.push_back(std::move(p));
  return Camera{std::make_unique<Mapbron>(std::move(paden)), true};
}

Resultaat<Beeld> neem_camerabeeld(Camera& camera) {
  if (!camera.bron) return Fout(camerafout_tekst());
  auto beeld = camera.bron->neem_beeld();
  if (!beeld) return beeld;
  if (beeld->breedte == 0 || beeld->hoogte == 0 || !is_geldig_beeld(*beeld))
    return Fout(camerafout_tekst());
  return beeld;
}

std::optional<CameraKeuze> kies_camera(const std::vector<CameraApparaat>& apparaten) {
  std::optional<CameraKeuze> genomen;
  for (const CameraApparaat& a : apparaten) {
    if (!a.opgehaald) continue;
    const bool achter = a.paneel == PANEEL_ACHTERKANT;
    // Once a device is taken, only one on the back panel can replace it: front A, back B, front C,
    // back D ends with D. An unknown panel counts as front.
    if (genomen && !achter) continue;
    // After the reset the next device is judged as if it were the first: front A, back without Id,
    // front C ends with C.
    if (!a.id) {
      genomen.reset();
      continue;
    }
    genomen = CameraKeuze{*a.id, !achter};
  }
  return genomen;
}

fs::path volgende_stillpad() {
  static std::atomic<std::uint32_t> teller{0};
  const std::uint32_t n = ++teller;
  return tijdelijke_map() / ("quorvel-camera-" + std::to_string(procesnummer()) + "-" + std::to_string(n) + ".jpg");
}

Resultaat<Beeld> decodeer_still(std::span<const std::uint8_t> jpeg) {
  const fs::path pad = volgende_stillpad();
  // Set up before the file is written, so a half-written file is deleted too. It refers to pad,
  // which is declared earlier and so outlives it.
  struct Opruimer {
    const fs::path& pad;
    ~Opruimer() { (void)verwijder_bestand(pad); }
  } opruimer{pad};
  auto geschreven =
      schrijf_bestand(pad, std::string_view(reinterpret_cast<const char*>(jpeg.data()), jpeg.size()));
  if (!geschreven) return Fout(geschreven.error());
  auto beelden = laad_beeld(pad);
  if (!beelden) return Fout(beelden.error());
  if (beelden->empty()) return Fout(camerafout_tekst());
  return std::move(beelden->front());
}

namespace {

class Systeemklok : public Klok {
 public:
  std::chrono::milliseconds nu() override {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
  }
  void slaap(std::chrono::milliseconds duur) override { std::this_thread::sleep_for(duur); }
};

// Waits in steps of 100 ms until more than grens has passed; false when the
// user cancelled first.
bool wacht_tenzij_afgebroken(Voortgang& voortgang, Klok& klok, std::chrono::milliseconds grens) {
  const auto begin = klok.nu();
  for (;;) {
    // Tested before the time, so a cancel during the last step still wins.
    if (voortgang.afbreken.load()) return false;
    if (klok.nu() - begin > grens) return true;
    klok.slaap(std::chrono::milliseconds(100));
  }
}

}  // namespace

Klok& systeemklok() {
  static Systeemklok klok;
  return klok;
}

void CameraOmgeving::zeg_voortgang(Voortgang& voortgang, const std::string& t) {
  zet_voortgang(voortgang, t, 0);
  spreek(voortgang.venster.load(), t);
}

Resultaat<std::optional<CameraFoto>> neem_foto(Voortgang& voortgang, const CameraOmgeving& omgeving) {
  auto camera = omgeving.open();
  if (!camera) return Fout(camera.error());
  Klok& klok = *omgeving.klok;
  omgeving.zeg(voortgang, tekst("FotoBegin"));
  (void)neem_camerabeeld(*camera);  // wakes the camera; its exposure settles meanwhile
  // The wait ends on strictly more than its limit. On a clock that only slaap moves, 2900 is not
  // enough and 3000 is, so 2999 gives exactly three seconds.
  if (!wacht_tenzij_afgebroken(voortgang, klok, std::chrono::milliseconds(2999))) return std::nullopt;
  auto beeld = neem_camerabeeld(*camera);
  if (!beeld) return Fout(beeld.error());
  // One retake at most, and its result is not judged again, so the photo returned can still be
  // dark.
  if (beoordeel_camerabeeld(*beeld) == CameraAdvies::Donker) {
    if (!wacht_tenzij_afgebroken(voortgang, klok, std::chrono::milliseconds(999))) return std::nullopt;
    beeld = neem_camerabeeld(*camera);
    if (!beeld) return Fout(beeld.error());
  }
  omgeving.zeg(voortgang, tekst("FotoGenomen"));
  logboek_regel("Camera: foto voor beschrijven (" + std::to_string(beeld->breedte) + "x" +
                std::to_string(beeld->hoogte) + ", voorkant " + (camera->voorkant ? "true" : "false") + ").");
  return CameraFoto{std::move(*beeld), camera->voorkant};
}
