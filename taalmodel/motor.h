#pragma once
// The model server: the downloaded engine runs as a hidden child process on
// a free port of 127.0.0.1, started on the first question (graphics card
// first, then the processor alone), kept between questions, and stopped
// after ten idle minutes, on removal of the model or with the program.
//
// Every start gets a fresh random key that each question sends as
// "Authorization: Bearer". The engine reads it from its environment
// (LLAMA_API_KEY), which only its own user can read, never from its command
// line, which every local user can; the key is written nowhere else.
// The one process-wide record lives behind one mutex, held for the whole of
// a start so that questions arriving meanwhile wait for the same engine.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kern/bestand.h"
#include "kern/resultaat.h"

inline constexpr std::uint16_t MOTOR_RESERVEPOORT = 38917;
inline constexpr std::chrono::seconds MOTOR_KLAAR_BINNEN{240};
inline constexpr std::chrono::milliseconds MOTOR_PEILPAUZE{500};
inline constexpr std::chrono::seconds MOTOR_RUSTTIJD{600};
inline constexpr std::chrono::seconds MOTOR_WACHTERPAUZE{30};
inline constexpr std::int32_t MOTOR_VRAAG_MS = 900'000;
// The most of a reply that is read; a longer one fails.
inline constexpr std::size_t MOTOR_MAX_ANTWOORD = 16u << 20;

// The clock of the engine's timers; the tests put in one they drive.
class MotorKlok {
 public:
  using Tijd = std::chrono::steady_clock::time_point;
  virtual ~MotorKlok() = default;
  virtual Tijd nu() = 0;
  virtual void slaap(std::chrono::milliseconds duur) = 0;
  // How long one question may take as a whole, its answer included.
  virtual std::int32_t vraagtijd_ms() { return MOTOR_VRAAG_MS; }
};
// nullptr puts the system's clock back. Global, as the engine is one per
// process and its idle watchdog runs on a thread of its own.
void zet_motorklok(std::shared_ptr<MotorKlok> klok);

// Asks the engine, starting it when needed. inhoud_json is the user
// message's "content" as compact JSON. The answer trimmed, or an error text:
// "ModelStartNiet", "ModelFout", "ModelLeeg", "ModelGeenAntwoord" when the
// whole answer did not come within the clock's question time (also when it
// came a byte at a time), the HTTP client's text or the JSON reader's
// description. Raising afbreken (the Cancel of the question's progress
// dialog) ends the question within a fraction of a second with "Gestopt":
// the connection is dropped, which makes the engine stop its answer, and a
// start of the engine for this question is given up and its process ended.
Resultaat<std::string> vraag_motor(std::string_view inhoud_json, std::uint32_t max_tokens,
                                   const std::atomic<bool>* afbreken = nullptr);
// Ends the running engine, if any, without waiting for it; a start that is
// waiting for the engine to get ready gives up at its next probe.
void stop_motor();
// stop_motor, a bounded wait for the engine to exit, then the removal of the
// model's own entries of the model folder.
Resultaat<void> verwijder_taalmodel();
// One look of the idle watchdog: ends an engine that answers no question and
// has not been used for more than ten minutes. True when it ended one.
bool motor_wachter_stap();
// The port of the engine in the record, if any (for the self-test and tests).
std::optional<std::uint16_t> motor_poort();

// --- Shared by the two builds, the tests and the fuzz target. ---

// The request body: keys in ascending byte order, compact.
std::string motor_verzoek(std::string_view inhoud_json, std::uint32_t max_tokens);
// The engine's arguments after the program name.
std::vector<std::string> motor_argumenten(const fs::path& map, std::uint16_t poort, std::string_view ngl);
// The variable that carries the key to the engine.
inline constexpr std::string_view MOTOR_SLEUTEL_VARIABELE = "LLAMA_API_KEY";
// An environment ("NAME=value" entries) with the given variables set: an
// entry of the same name (ASCII case ignored, as Windows does) is replaced.
std::vector<std::string> omgeving_met(std::vector<std::string> omgeving,
                                      const std::vector<std::pair<std::string, std::string>>& erbij);
// The reply: on status 200 the first choice's message content, trimmed
// ("ModelLeeg" when empty or missing); any other status gives "ModelFout" and
// a logbook line in logregel. The body is read as UTF-8 with U+FFFD for
// invalid bytes.
Resultaat<std::string> lees_motorantwoord(std::uint32_t status, std::string_view lichaam,
                                          std::optional<std::string>& logregel);
// The JSON reader's description of a failure, without its prefix.
std::string json_beschrijving(const std::exception& fout);
// The same, " at line {} column {}" added.
std::string json_fouttekst(std::string_view tekst, const std::exception& fout, std::size_t byte);
// Nesting of arrays and objects at most diepte deep (strings skipped).
bool json_diepte_binnen(std::string_view tekst, std::size_t diepte);

// --- The platform seam (motor_win.cpp, motor_posix.cpp). ---

struct MotorProces;
// Closes the handles; never ends the process.
struct MotorProcesSluiter {
  void operator()(MotorProces* p) const;
};
using MotorProcesPtr = std::unique_ptr<MotorProces, MotorProcesSluiter>;

struct MotorOpdracht {
  fs::path programma;
  std::vector<std::string> argumenten;
  fs::path werkmap;
  fs::path log;  // standard output and error, emptied first
  // Set in the engine's environment on top of the program's own.
  std::vector<std::pair<std::string, std::string>> omgeving;
};
// Creates the hidden process tied to the program's lifetime (a job object
// that kills on close; on Linux a death signal from a thread that lives as
// long as the program). Failures: the system's description for the log file,
// "motor starten: {}" for the process.
Resultaat<MotorProcesPtr> maak_motorproces(const MotorOpdracht& opdracht);
enum class ProcesStaat { Loopt, Geeindigd, Onbekend };
ProcesStaat motorproces_staat(MotorProces& proces);
// Terminates with exit code 1; failures are ignored.
void beeindig_motorproces(MotorProces& proces);
// True when the process has ended within the time.
bool wacht_op_motorproces(MotorProces& proces, std::chrono::milliseconds tijd);
// A free port of 127.0.0.1 as the system hands it out; none on failure.
std::optional<std::uint16_t> vrije_poort();
// Sets an environment variable of this process, which the engine inherits
// (the self-test names its own model folder and repository so).
void zet_omgevingsvariabele(const char* naam, std::string_view waarde);
// n bytes from the system's random source.
Resultaat<std::string> willekeurige_bytes(std::size_t n);
