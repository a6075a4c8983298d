#pragma once
// Installing the engine and the model: the engine's release archive is
// downloaded, checked against the SHA-256 the release configured (or, where
// it configured none, its SHA-256 logged) and unpacked under "motor", a
// model and its vision projector are chosen on the model hub and
// downloaded, and the choice is noted. Downloads resume from their part
// files; what is there is not fetched again. Every download is bounded: the
// engine archive by MOTOR_ZIP_MAX, a model file by the size the hub states
// for it with a margin, and never past GGUF_MAX.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kern/achtergrondwerk.h"
#include "kern/bestand.h"
#include "kern/resultaat.h"
#include "kern/uitgave.h"

inline constexpr std::string_view MOTOR_VERSIE = "b11669";
inline constexpr std::string_view HUB_ADRES = "https://huggingface.co";
inline constexpr std::string_view MOTORBRON_ADRES = "https://github.com";
inline constexpr std::size_t HUB_MAX_ANTWOORD = 16u << 20;
// The setting that names one model hub repository in place of the built-in list.
inline constexpr std::string_view INSTELLING_BEELDMODEL_MAP = "beeldmodel_map";

struct ModelKeuze {
  std::string repo, model, mmproj;
  std::optional<std::uint64_t> model_grootte, mmproj_grootte;  // as the hub states them
};

// How long one description of the model hub may take as a whole.
inline constexpr std::int32_t HUB_TIJD_MS = 60'000;
// The engine's release archive is some tens of megabytes.
inline constexpr std::uint64_t MOTOR_ZIP_MAX = 96ull << 20;
// A model file: a few gigabytes.
inline constexpr std::uint64_t GGUF_MAX = 8ull << 30;

// What the installation checks against: the program's own, or the tests'.
struct Installatieopties {
  std::int32_t hub_tijd_ms = HUB_TIJD_MS;
  // The SHA-256 the engine archive must have (lower-case hexadecimal).
  std::optional<std::string> motor_sha256 = uitgave_motor_sha256();
};

// Sets its own progress texts and percentage; the cancel flag stops the
// downloads and the hub's description at once. Success, or an error text; a
// hub that did not answer in time (also one that answers a byte at a time)
// is named in "ModelbankGeenAntwoord"; an engine archive of another SHA-256
// is deleted before anything of it is unpacked ("ModelMotorAfgekeurd").
Resultaat<void> installeer_taalmodel(Voortgang& voortgang);
Resultaat<void> installeer_taalmodel_met(Voortgang& voortgang, const Installatieopties& opties);

// One installation at a time in this process: the dialog takes the slot
// before it starts the job, and the job gives it back when it ends.
bool installatie_begint();
void installatie_eindigt();

// --- The pieces, also used by the tests and the fuzz targets. ---

// The hub's base address: QUORVEL_PROEF_HUB when it is one base address on
// this computer (http or https, a loopback host, no path), else the real
// one; the same for the engine's downloads with QUORVEL_PROEF_MOTORBRON.
// A value that is not used is written to the logbook.
std::string hub_adres();
std::string motorbron_adres();
std::optional<std::string> proefadres(std::string_view waarde);
// ".../releases/download/b11669/llama-b11669-bin-win-vulkan-x64.zip"
std::string motor_zip_adres(std::string_view basis);
// The repositories to try: QUORVEL_HFMAP, the setting, or the built-in list.
std::vector<std::string> modelmappen();
// owner/name of [A-Za-z0-9._-], neither part "." or "..".
bool is_geldige_modelmap(std::string_view repo);
// A file of a hub reply: its name, and its size when the hub states one.
struct Hubbestand {
  std::string naam;
  std::optional<std::uint64_t> grootte;
};
// The files of a hub reply in its order, or why it is unusable (not UTF-8,
// not JSON, nested too deep).
Resultaat<std::vector<Hubbestand>> hubbestanden(std::string_view antwoord);
// The model and projector names by the preference lists; none when either
// is missing.
std::optional<std::pair<std::string, std::string>> kies_modelbestanden(const std::vector<std::string>& namen);
// The most bytes a model file may have: the hub's size with a margin, never
// more than GGUF_MAX.
std::uint64_t gguf_grens(std::optional<std::uint64_t> opgegeven);
// The text of a received amount: "ModelDownloadVan" or "ModelDownload", and
// the percentage.
std::pair<std::string, std::uint32_t> downloadtekst(std::string_view deel, std::uint64_t ontvangen,
                                                    std::optional<std::uint64_t> totaal);
// The decoder's description of invalid UTF-8, none when the bytes are valid.
std::optional<std::string> utf8_fouttekst(std::string_view bytes);
// Unpacks the engine archive into the folder "motor" of map: first into a
// temporary folder, renamed when complete and removed on any failure. Entry
// names with an absolute or drive path, "..", a colon or a control character,
// and links, fail with "onveilige naam in de zip: {}"; the owner-execute bit
// is kept.
Resultaat<void> pak_motor_uit(const fs::path& zip, const fs::path& map);
