#pragma once
// A camera for the tests: frames from a list, each taking a set time on a
// clock of the test's own, and a record of what the job said.

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "camera/camera_toegang.h"
#include "kern/achtergrondwerk.h"

// Time moves only when someone sleeps or a frame is taken.
class NepKlok : public Klok {
 public:
  std::chrono::milliseconds tijd{1'000'000};
  std::chrono::milliseconds nu() override { return tijd; }
  void slaap(std::chrono::milliseconds duur) override { tijd += duur; }
};

struct NepCameraStaat {
  int geopend = 0;
  int vrijgegeven = 0;
  int genomen = 0;
};

// Plays the frames (or failures) in order, then the last one again.
class NepBron : public Beeldbron {
 public:
  NepBron(std::vector<Resultaat<Beeld>> beelden, NepKlok& klok, std::chrono::milliseconds per_beeld,
          std::shared_ptr<NepCameraStaat> staat)
      : beelden_(std::move(beelden)), klok_(klok), per_beeld_(per_beeld), staat_(std::move(staat)) {}
  ~NepBron() override { ++staat_->vrijgegeven; }
  Resultaat<Beeld> neem_beeld() override {
    klok_.slaap(per_beeld_);
    const std::size_t i = std::min<std::size_t>(static_cast<std::size_t>(staat_->genomen), beelden_.size() - 1);
    ++staat_->genomen;
    return beelden_[i];
  }

 private:
  std::vector<Resultaat<Beeld>> beelden_;
  NepKlok& klok_;
  std::chrono::milliseconds per_beeld_;
  std::shared_ptr<NepCameraStaat> staat_;
};

// The world of a camera job: the fake camera, its clock and what was said.
struct NepOmgeving {
  NepKlok klok;
  std::shared_ptr<NepCameraStaat> staat = std::make_shared<NepCameraStaat>();
  std::vector<std::string> gezegd;
  std::vector<std::chrono::milliseconds> gezegd_op;  // time since the first frame was asked for

  CameraOmgeving omgeving(std::vector<Resultaat<Beeld>> beelden, bool voorkant = true,
                          std::chrono::milliseconds per_beeld = std::chrono::milliseconds(100)) {
    CameraOmgeving o;
    auto begin = klok.tijd;
    o.open = [this, beelden = std::move(beelden), voorkant, per_beeld]() -> Resultaat<Camera> {
      ++staat->geopend;
      return Camera{std::make_unique<NepBron>(beelden, klok, per_beeld, staat), voorkant};
    };
    o.klok = &klok;
    o.zeg = [this, begin](Voortgang&, const std::string& t) {
      gezegd.push_back(t);
      gezegd_op.push_back(klok.tijd - begin);
    };
    return o;
  }
};

// A plain frame of one grey level.
inline Beeld effen_beeld(std::uint32_t breedte, std::uint32_t hoogte, std::uint8_t grijs) {
  Beeld b;
  b.breedte = breedte;
  b.hoogte = hoogte;
  b.pixels.assign(static_cast<std::size_t>(breedte) * hoogte * 4, grijs);
  return b;
}

// A lit sheet with lines of print in the middle of a dark table (a letter
// well in view), drawn at 320 x 240 and taken f times as wide and high.
inline Beeld brief_beeld(std::uint32_t f = 2) {
  Beeld b = effen_beeld(320 * f, 240 * f, 70);
  auto zet = [&](std::uint32_t x, std::uint32_t y, std::uint8_t v) {
    for (std::uint32_t dy = 0; dy < f; ++dy)
      for (std::uint32_t dx = 0; dx < f; ++dx) {
        std::uint8_t* p = &b.pixels[(static_cast<std::size_t>(y * f + dy) * b.breedte + x * f + dx) * 4];
        p[0] = p[1] = p[2] = v;
      }
  };
  for (std::uint32_t y = 30; y < 210; ++y)
    for (std::uint32_t x = 60; x < 260; ++x) zet(x, y, 230);
  for (std::uint32_t y = 50; y < 190; ++y)
    for (std::uint32_t x = 80; x < 240; ++x)
      if ((y - 50) % 6 < 2 && (x - 80) % 3 != 2) zet(x, y, 10);
  return b;
}
