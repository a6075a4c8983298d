#pragma once
// The two camera jobs that talk a blind user into holding something well in
// view: a letter (spoken advice until two good frames in a row) and a
// product's barcode (a spoken tip now and then until a code is read). The
// decisions are small state machines on the time and the judgement of each
// frame; the jobs run them over the camera.

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "camera/camera.h"
#include "camera/camera_toegang.h"
#include "documenten/gelezen_code.h"
#include "kern/achtergrondwerk.h"

struct BriefUitkomst {
  enum class Soort { Foto, Afgebroken, GeenBriefGezien };
  Soort soort = Soort::Afgebroken;
  Beeld beeld;  // the photo, or the last frame when no letter was seen
};

struct StreepjesUitkomst {
  enum class Soort { Gevonden, Afgebroken, NietGevonden };
  Soort soort = Soort::Afgebroken;
  GelezenCode code;  // Gevonden only
  Beeld beeld;       // the frame the code was read in, or the last one
};

inline constexpr std::chrono::seconds BRIEF_MAX_DUUR{120};
inline constexpr std::chrono::seconds BRIEF_GEEN_BRIEF_DUUR{10};
inline constexpr std::chrono::seconds BRIEF_HERHAAL_NA{3};
inline constexpr std::chrono::seconds CODE_MAX_DUUR{30};
inline constexpr std::chrono::seconds CODE_TIP_NA{4};

// What the letter job does after judging one frame.
struct BriefStap {
  enum class Einde { Door, Foto, GeenBrief };
  Einde einde = Einde::Door;
  std::optional<std::string> zeg;  // text key to say
};

// The letter job's memory between frames.
class Briefgeleiding {
 public:
  explicit Briefgeleiding(std::chrono::milliseconds begin) : begin_(begin) {}
  // True once the letter job has run its 120 seconds.
  bool te_lang(std::chrono::milliseconds nu) const;
  BriefStap beeld(CameraAdvies advies, std::chrono::milliseconds nu);
  // Whole seconds since the start.
  long long seconden(std::chrono::milliseconds nu) const;

 private:
  std::chrono::milliseconds begin_;
  bool vorige_goed_ = false;
  std::optional<std::chrono::milliseconds> geen_brief_sinds_;
  std::optional<CameraAdvies> gezegd_;
  std::chrono::milliseconds gezegd_op_{0};
};

// What the barcode job does after a frame without a code.
struct StreepjesStap {
  bool niet_gevonden = false;
  std::optional<std::string> zeg;  // text key of a tip
};

class Streepjesgeleiding {
 public:
  explicit Streepjesgeleiding(std::chrono::milliseconds begin) : begin_(begin), laatste_tip_(begin) {}
  // donker is asked only when a tip is due.
  StreepjesStap zonder_code(std::chrono::milliseconds nu, const std::function<bool()>& donker);
  long long seconden(std::chrono::milliseconds nu) const;

 private:
  std::chrono::milliseconds begin_;
  std::chrono::milliseconds laatste_tip_;
  unsigned teller_ = 0;
};

// The code a product search stops at: the first product barcode, otherwise
// the first code of any kind. None for an empty list.
std::optional<std::size_t> kies_code(const std::vector<GelezenCode>& codes);

// The jobs, run by werk_met_voortgang. A failure text when the camera would
// not open or deliver a frame, or (letter) after 120 seconds.
Resultaat<BriefUitkomst> werk_camera_brief(Voortgang& voortgang, const CameraOmgeving& omgeving = {});
Resultaat<StreepjesUitkomst> werk_camera_streepjescode(Voortgang& voortgang, const CameraOmgeving& omgeving = {});
