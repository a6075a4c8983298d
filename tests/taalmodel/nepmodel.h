// A throw-away model folder, named by QUORVEL_TAALMODEL for the life of the
// record, holding the stand-in engine as llama-server.exe and two model
// files. The engine's behaviour is set by `script`.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "kern/bestand.h"
#include "taalmodel/motor.h"
#include "tests/hulp/testhulp.h"

struct NepModelmap {
  TijdelijkeGegevensmap gegevens;
  fs::path map = gegevens.map() / "model";
  fs::path motormap;
  std::string oud = omgevingsvariabele("QUORVEL_TAALMODEL").value_or("");

  // `onder` is where the engine lies below the model folder.
  explicit NepModelmap(const fs::path& onder = "motor") : motormap(map / onder) {
    zet_omgeving("QUORVEL_TAALMODEL", pad_tekst(map));
    EXPECT_TRUE(maak_mappen(motormap));
    fs::copy_file(pad(NEPMOTOR), motormap / "llama-server.exe");
    EXPECT_TRUE(schrijf_bestand(map / "model.gguf", "GGUF"));
    EXPECT_TRUE(schrijf_bestand(map / "mmproj.gguf", "GGUF"));
    script("");
  }
  ~NepModelmap() {
    stop_motor();
    zet_omgeving("QUORVEL_TAALMODEL", oud);
  }
  NepModelmap(const NepModelmap&) = delete;
  NepModelmap& operator=(const NepModelmap&) = delete;

  void script(const std::string& s) { EXPECT_TRUE(schrijf_bestand(motormap / "nepmotor.txt", s)); }
  // The engine's own log.
  std::string log() const { return lees_bestand(map / "motor.log").value_or(""); }
};
