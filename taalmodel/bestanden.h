#pragma once
// The model folder: the unpacked engine under "motor", the two model files,
// the note of the chosen model and the engine's log. Lookups never fail:
// whatever cannot be read counts as absent or as 0 bytes. None of these takes
// a lock; they may be called from any thread.

#include <cstdint>
#include <optional>
#include <string_view>

#include "kern/bestand.h"
#include "kern/resultaat.h"

inline constexpr std::string_view MOTOR_EXE = "llama-server.exe";
inline constexpr std::string_view MOTOR_MAP = "motor";
inline constexpr std::string_view MOTOR_ZIP = "motor.zip";
inline constexpr std::string_view MODEL_GGUF = "model.gguf";
inline constexpr std::string_view MMPROJ_GGUF = "mmproj.gguf";
inline constexpr std::string_view MODEL_TXT = "model.txt";
inline constexpr std::string_view MOTOR_LOG = "motor.log";
// The engine is unpacked here first and renamed to "motor" when complete.
inline constexpr std::string_view MOTOR_NIEUW = "motor.nieuw";

// QUORVEL_TAALMODEL when set (unchanged; empty is the current folder), else
// LOCALAPPDATA\Quorvel\Taalmodel, else the temporary folder's
// Quorvel\Taalmodel. Computed afresh at every call.
fs::path taalmodel_map();

// The first file named llama-server.exe (ASCII case ignored) under the
// folder, depth first in listing order; folders with that name are searched,
// not taken.
std::optional<fs::path> zoek_motor_in_map(const fs::path& map);
std::optional<fs::path> zoek_motor_exe();

// The note beside a download's part file: the address the part file came
// from ("model.gguf" -> "model.gguf.bron"), written before the download.
fs::path bronnotitie(const fs::path& doel);

// Engine, model.gguf and mmproj.gguf all there (the files regular files).
bool taalmodel_aanwezig();

// Bytes of all files under the folder; links are counted, not followed.
std::uint64_t mapgrootte(const fs::path& map);
// mapgrootte of the model folder in decimal gigabytes.
double taalmodel_grootte();

// Removes the model's own entries from the folder (the engine, its archive,
// the model files and their part files, the notes and the log), following no
// link, and the folder itself when it is then empty. Anything else the user
// put there stays. Fails with the system's description of the first failure;
// a folder that does not exist is such a failure.
Resultaat<void> ruim_taalmodelmap_op(const fs::path& map);
