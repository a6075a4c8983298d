#pragma once
// The camera itself: opening it, taking still frames, and the timed photo
// with its spoken countdown. Frames come from a Beeldbron, so the jobs that
// use the camera run the same over the system's camera, over a folder of
// pictures (the stand-in for tests and self-tests) or over a test's own
// frames.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "documenten/beeld.h"
#include "kern/achtergrondwerk.h"
#include "kern/resultaat.h"

namespace fs = std::filesystem;

// Where frames come from; dropping it releases the camera.
class Beeldbron {
 public:
  virtual ~Beeldbron() = default;
  virtual Resultaat<Beeld> neem_beeld() = 0;
};

// An opened camera, owned by the job that opened it.
struct Camera {
  std::unique_ptr<Beeldbron> bron;
  // True unless the camera sits on the back panel: the image's left is then
  // the user's right.
  bool voorkant = true;
};

struct CameraFoto {
  Beeld beeld;
  bool voorkant = true;
};

// The variable that makes start_camera play a folder's pictures instead of
// using the system's camera (both builds; the Linux build has no other).
inline constexpr const char* PROEF_CAMERA_VARIABELE = "QUORVEL_PROEF_CAMERA";

// The camera of this computer, or the folder of QUORVEL_PROEF_CAMERA.
Resultaat<Camera> start_camera();
// The system's own camera ("CameraGeen" in the Linux build).
Resultaat<Camera> start_systeemcamera();
// The stand-in: the pictures of the folder (png, jpg, jpeg, bmp, gif, tif,
// tiff) as frames in name order, then the last one again and again;
// voorkant true. "CameraGeen" when the folder holds none.
Resultaat<Camera> start_mapcamera(const fs::path& map);
// One frame. A frame without pixels, or whose buffer does not match its
// size, is a failure.
Resultaat<Beeld> neem_camerabeeld(Camera& camera);
// The text for a camera that would not start: always "CameraGeen".
std::string camerafout_tekst();

// One video device as the system lists it.
struct CameraApparaat {
  bool opgehaald = true;            // false: the list would not hand it out
  std::optional<std::string> id;    // none: its Id could not be read
  std::optional<std::int32_t> paneel;  // none: no enclosure location known
};
inline constexpr std::int32_t PANEEL_ACHTERKANT = 2;
struct CameraKeuze {
  std::string id;
  bool voorkant = true;
};
// The device to open: the last one on the back panel, otherwise the first
// one. A device whose Id cannot be read when it is taken drops the one taken
// before it. None when nothing is taken.
std::optional<CameraKeuze> kies_camera(const std::vector<CameraApparaat>& apparaten);

// A captured JPEG as a frame: written to its own temporary file (process id
// and a counter in the name, so two jobs never share one), decoded with its
// EXIF orientation, and the file deleted on every way out.
Resultaat<Beeld> decodeer_still(std::span<const std::uint8_t> jpeg);
// The name of the next still of this process.
fs::path volgende_stillpad();

// Time for the camera jobs, so that tests can run them on a clock of their own.
class Klok {
 public:
  virtual ~Klok() = default;
  virtual std::chrono::milliseconds nu() = 0;
  virtual void slaap(std::chrono::milliseconds duur) = 0;
};
Klok& systeemklok();

// What the camera jobs use of the world around them.
struct CameraOmgeving {
  std::function<Resultaat<Camera>()> open = start_camera;
  Klok* klok = &systeemklok();
  // Says a text: progress text with percentage 0, and spoken on the dialog.
  std::function<void(Voortgang&, const std::string&)> zeg = zeg_voortgang;
  static void zeg_voortgang(Voortgang& voortgang, const std::string& tekst);
};

// The timed photo: "FotoBegin", three seconds, the photo, one retake a second
// later when it is too dark, "FotoGenomen". None when the user cancelled.
Resultaat<std::optional<CameraFoto>> neem_foto(Voortgang& voortgang, const CameraOmgeving& omgeving = {});
