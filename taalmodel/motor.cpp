/*
 * Runs one local engine process for the whole program and puts questions to it over HTTP on
 * 127.0.0.1. A question takes the running engine, or starts one and polls it until it reports
 * healthy, then posts the request and reads the answer text out of the JSON reply. The engine's
 * record is shared under one mutex; its count of questions in flight and its last-used time let a
 * background thread end an idle engine. Stopping and removing raise a counter before they wait for
 * that mutex, so that a start under way gives up instead of holding them up.
 */
#include "taalmodel/motor.h"

#include <atomic>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "kern/binair.h"
#include "kern/http.h"
#include "kern/logboek.h"
#include "kern/losse_draad.h"
#include "kern/teksten.h"
#include "kern/utf8.h"
#include "taalmodel/bestanden.h"

namespace {

class Systeemklok : public MotorKlok {
 public:
  Tijd nu() override { return std::chrono::steady_clock::now(); }
  void slaap(std::chrono::milliseconds duur) override { std::this_thread::sleep_for(duur); }
};

std::mutex klok_slot;
std::shared_ptr<MotorKlok> klok_waarde;

// Hands out shared ownership, so a clock that is replaced during a sleep lives on until its user
// is done with it. The system clock is made on first use, and again after a null clock was set.
std::shared_ptr<MotorKlok> klok() {
  std::lock_guard slot(klok_slot);
  if (!klok_waarde) klok_waarde = std::make_shared<Systeemklok>();
  return klok_waarde;
}

struct Motor {
  MotorProcesPtr proces;
  std::uint16_t poort = 0;
  std::string sleutel;
  MotorKlok::Tijd laatst_gebruikt{};
  std::uint64_t nummer = 0;   // tells a replaced record from its successor
  std::uint32_t bezig = 0;    // questions in flight
};

// Guards MOTOR and motornummer. A question holds it during a whole engine start, so whoever needs
// the record waits until that start succeeds or gives up.
std::mutex MOTOR_SLOT;
std::optional<Motor> MOTOR;
std::uint64_t motornummer = 0;
std::atomic<bool> wachter_gestart{false};
// Raised by every stop; a start that sees it change gives up.
std::atomic<std::uint64_t> stopteller{0};

std::string met_fout(const char* sjabloon, const std::string& fout) { return vul_in(sjabloon, {fout}); }

struct Peiling {
  bool gezond = false;
};

// Only status 200 counts as healthy; the body is ignored.
Resultaat<void> motor_gezond(void* context, std::string_view, std::uint32_t status, std::optional<std::uint64_t>) {
  static_cast<Peiling*>(context)->gezond = status == 200;
  return {};
}

std::string lokaal_adres(std::uint16_t poort, std::string_view pad) {
  return "http://127.0.0.1:" + std::to_string(poort) + std::string(pad);
}

bool is_gestopt(const std::atomic<bool>* afbreken) { return afbreken && afbreken->load(); }

// The failure of a start that the question's Cancel ended; no second start follows it.
constexpr std::string_view START_AFGEBROKEN = "de vraag werd gestopt";

// Starts a process and polls it until it is healthy. stopstand is the stop counter as the caller
// read it before taking the lock: any difference means a stop came in since, and the start ends.
// The caller registers the result; nothing here touches MOTOR.
Resultaat<Motor> start_motor(std::string_view ngl, std::uint64_t stopstand, const std::atomic<bool>* afbreken) {
  auto exe = zoek_motor_exe();
  if (!exe) return Fout(tekst("ModelNietGeinstalleerd"));
  if (stopteller.load() != stopstand) return Fout("de motor werd gestopt");
  std::uint16_t poort = vrije_poort().value_or(MOTOR_RESERVEPOORT);
  auto bytes = willekeurige_bytes(32);
  if (!bytes) return Fout(bytes.error());
  // Each start has a new key: 32 random bytes become 64 hexadecimal digits. It reaches the engine
  // through its environment, not its arguments, and vraag_motor sends it back as the bearer token.
  std::string sleutel = binair::hex(*bytes);
  fs::path map = taalmodel_map();
  MotorOpdracht opdracht{*exe, motor_argumenten(map, poort, ngl), exe->parent_path(), map / MOTOR_LOG,
                         {{std::string(MOTOR_SLEUTEL_VARIABELE), sleutel}}};
  auto proces = maak_motorproces(opdracht);
  if (!proces) return Fout(proces.error());
  auto k = klok();
  Motor m{std::move(*proces), poort, std::move(sleutel), k->nu()};
  auto begin = k->nu();
  for (;;) {
    // Checked once a round, so the limit can be overrun by the length of one poll and one pause.
    if (k->nu() - begin >= MOTOR_KLAAR_BINNEN) {
      beeindig_motorproces(*m.proces);
      return Fout("de motor werd niet op tijd klaar");
    }
    if (stopteller.load() != stopstand) {
      beeindig_motorproces(*m.proces);
      return Fout("de motor werd gestopt");
    }
    if (is_gestopt(afbreken)) {
      beeindig_motorproces(*m.proces);
      return Fout(std::string(START_AFGEBROKEN));
    }
    if (motorproces_staat(*m.proces) == ProcesStaat::Geeindigd) return Fout("de motor stopte");
    // New in every round, so the result of an earlier poll cannot count for this one.
    Peiling peiling;
    HttpExtra extra;
    extra.afbreken = afbreken;
    auto antwoord = http_verzoek("GET", lokaal_adres(poort, "/health"), "", std::nullopt, 5000, &peiling,
                                 &motor_gezond, extra);
    if (antwoord && peiling.gezond) return m;
    k->slaap(MOTOR_PEILPAUZE);
  }
}

void motor_wachter() {
  for (;;) {
    klok()->slaap(MOTOR_WACHTERPAUZE);
    motor_wachter_stap();
  }
}

// Called with MOTOR held.
void start_wachter() {
  if (wachter_gestart.exchange(true)) return;
  try {
    start_losse_draad(&motor_wachter);
  } catch (const std::exception& e) {
    // The next successful start tries again; the engine stays usable.
    wachter_gestart = false;
    logboek_regel(met_fout("Wachter van het taalmodel startte niet: {0}", e.what()));
  }
}

struct Verzameling {
  std::string tekst;
};

Resultaat<void> verzamel_motorantwoord(void* context, std::string_view brok, std::uint32_t,
                                       std::optional<std::uint64_t>) {
  auto& v = *static_cast<Verzameling*>(context);
  if (v.tekst.size() + brok.size() > MOTOR_MAX_ANTWOORD) return Fout("het antwoord van de motor is te groot");
  v.tekst.append(brok);
  return {};
}

// The engine to ask: its port, key and record number, started when needed.
struct Gekozen {
  std::uint16_t poort;
  std::string sleutel;
  std::uint64_t nummer;
};

// Returns a copy of what a question needs, so the request itself runs without the lock. On success
// the question is already counted in bezig, and the caller must call na_antwoord once to take it
// off again.
Resultaat<Gekozen> kies_motor(const std::atomic<bool>* afbreken) {
  // Read before waiting for the lock: a stop that arrives during that wait then also cancels the
  // start below.
  std::uint64_t stopstand = stopteller.load();
  std::lock_guard slot(MOTOR_SLOT);
  auto k = klok();
  if (MOTOR) {
    auto staat = motorproces_staat(*MOTOR->proces);
    if (staat == ProcesStaat::Loopt) {
      MOTOR->laatst_gebruikt = k->nu();
      ++MOTOR->bezig;
      return Gekozen{MOTOR->poort, MOTOR->sleutel, MOTOR->nummer};
    }
    // A process whose state is unknown may still run: it is ended before it
    // is replaced, so that no engine is left without a record.
    if (staat == ProcesStaat::Onbekend) beeindig_motorproces(*MOTOR->proces);
  }
  auto gestopt = [](const Resultaat<Motor>& r) {
    if (r || r.error() != START_AFGEBROKEN) return false;
    logboek_regel(met_fout("Motor: {0}", r.error()));
    return true;
  };
  auto nieuw = start_motor("99", stopstand, afbreken);
  if (gestopt(nieuw)) return Fout(tekst("Gestopt"));
  // The second try passes "0" in place of "99" for -ngl, which keeps the model's layers off the
  // video card. After a stop this try launches nothing, since the counter no longer equals
  // stopstand.
  if (!nieuw) {
    logboek_regel(met_fout("Motor met videokaart: {0}; nu met alleen de processor.", nieuw.error()));
    nieuw = start_motor("0", stopstand, afbreken);
    if (gestopt(nieuw)) return Fout(tekst("Gestopt"));
    if (!nieuw) {
      logboek_regel(met_fout("Motor: {0}", nieuw.error()));
      return Fout(tekst("ModelStartNiet"));
    }
  }
  nieuw->nummer = ++motornummer;
  nieuw->bezig = 1;
  MOTOR = std::move(*nieuw);  // the old record's handles are closed here
  start_wachter();
  return Gekozen{MOTOR->poort, MOTOR->sleutel, MOTOR->nummer};
}

// The number must match: if the engine was stopped or replaced during the question, the count of
// its successor must stay as it is. A failed request lowers the count but leaves the last-used
// time at the start of the question.
void na_antwoord(std::uint64_t nummer, bool antwoord_kwam) {
  std::lock_guard slot(MOTOR_SLOT);
  if (!MOTOR || MOTOR->nummer != nummer) return;
  if (MOTOR->bezig > 0) --MOTOR->bezig;
  if (antwoord_kwam) MOTOR->laatst_gebruikt = klok()->nu();
}

// The counter goes up before the lock is requested. The other way round, a stop would sit out a
// start that holds the lock, and that start would never see it. The caller owns the returned
// record and ends the process outside the lock.
std::optional<Motor> neem_motor() {
  stopteller.fetch_add(1);
  std::lock_guard slot(MOTOR_SLOT);
  return std::exchange(MOTOR, std::nullopt);
}

}  // namespace

void zet_motorklok(std::shared_ptr<MotorKlok> klok) {
  std::lock_guard slot(klok_slot);
  klok_waarde = std::move(klok);
}

Resultaat<std::string> vraag_motor(std::string_view inhoud_json, std::uint32_t max_tokens,
                                   const std::atomic<bool>* afbreken) {
  if (is_gestopt(afbreken)) return Fout(tekst("Gestopt"));
  auto gekozen = kies_motor(afbreken);
  if (!gekozen) return Fout(gekozen.error());
  std::string kop = "Content-Type: application/json\r\nAuthorization: Bearer " + gekozen->sleutel + "\r\n";
  Verzameling v;
  HttpExtra extra;
  extra.afbreken = afbreken;
  auto antwoord = http_verzoek("POST", lokaal_adres(gekozen->poort, "/v1/chat/completions"), kop,
                               motor_verzoek(inhoud_json, max_tokens), klok()->vraagtijd_ms(), &v,
                               &verzamel_motorantwoord, extra);
  // Comes before every error return below, because a count that is not lowered would keep the
  // watcher from ever ending this engine.
  na_antwoord(gekozen->nummer, antwoord.has_value());
  if (!antwoord) {
    // The connection is closed: the engine sees it and stops working on the answer.
    if (http_is_afgebroken(antwoord.error())) {
      logboek_regel("Taalmodel: de vraag werd gestopt.");
      return Fout(tekst("Gestopt"));
    }
    if (!http_is_tijdfout(antwoord.error())) return Fout(antwoord.error());
    logboek_regel("Taalmodel: geen volledig antwoord binnen de tijd (" + antwoord.error() + ").");
    return Fout(tekst("ModelGeenAntwoord"));
  }
  std::optional<std::string> logregel;
  auto uitkomst = lees_motorantwoord(antwoord->status, v.tekst, logregel);
  if (logregel) logboek_regel(*logregel);
  return uitkomst;
}

void stop_motor() {
  auto motor = neem_motor();
  if (motor) beeindig_motorproces(*motor->proces);
}

Resultaat<void> verwijder_taalmodel() {
  bool gestopt = false;
  if (auto motor = neem_motor()) {
    beeindig_motorproces(*motor->proces);
    // The engine's files are in use until it is gone.
    if (!wacht_op_motorproces(*motor->proces, std::chrono::seconds(15)))
      logboek_regel("Taalmodel: de motor stopte niet binnen 15 seconden.");
    gestopt = true;
  }
  auto r = ruim_taalmodelmap_op(taalmodel_map());
  // A process that has just ended may hold its program file a moment longer
  // (the system unmaps it after the process is reported gone): removal is
  // refused until then, so it is tried again for a few seconds.
  for (int poging = 0; !r && gestopt && poging < 50; ++poging) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    r = ruim_taalmodelmap_op(taalmodel_map());
  }
  return r;
}

// One round of the watcher; true when it ended the engine. The lock is held throughout, so no
// question can pick this engine between the idle check and its end. At exactly MOTOR_RUSTTIJD the
// engine still stays.
bool motor_wachter_stap() {
  std::lock_guard slot(MOTOR_SLOT);
  if (!MOTOR || MOTOR->bezig > 0) return false;
  if (klok()->nu() - MOTOR->laatst_gebruikt <= MOTOR_RUSTTIJD) return false;
  Motor motor = std::move(*MOTOR);
  MOTOR.reset();
  beeindig_motorproces(*motor.proces);
  logboek_regel("Taalmodel gestopt na 10 minuten zonder vraag.");
  return true;
}

std::optional<std::uint16_t> motor_poort() {
  std::lock_guard slot(MOTOR_SLOT);
  if (!MOTOR) return std::nullopt;
  return MOTOR->poort;
}

// inhoud_json is inserted as it is, so it must already be a complete JSON value: with "hoi"
// including its quotes, the message becomes {"content":"hoi","role":"user"}.
std::string motor_verzoek(std::string_view inhoud_json, std::uint32_t max_tokens) {
  std::string s = "{\"max_tokens\":" + std::to_string(max_tokens) + ",\"messages\":[{\"content\":";
  s += inhoud_json;
  s += ",\"role\":\"user\"}],\"temperature\":0.1}";
  return s;
}

std::vector<std::string> motor_argumenten(const fs::path& map, std::uint16_t poort, std::string_view ngl) {
  return {"-m",   pad_tekst(map / MODEL_GGUF), "--mmproj",  pad_tekst(map / MMPROJ_GGUF), "--host",
          "127.0.0.1", "--port", std::to_string(poort), "-c", "8192", "-ngl", std::string(ngl), "--no-webui"};
}

// Names are compared without regard to ASCII case, and the "=" belongs to the comparison: adding
// PATH=c to Path=a and PATHEXT=b gives PATHEXT=b and PATH=c. For a name given twice in erbij, the
// last value wins.
std::vector<std::string> omgeving_met(std::vector<std::string> omgeving,
                                      const std::vector<std::pair<std::string, std::string>>& erbij) {
  for (const auto& [naam, waarde] : erbij) {
    std::string begin = utf8::ascii_klein(naam) + "=";
    std::erase_if(omgeving, [&](const std::string& e) { return utf8::ascii_klein(e).starts_with(begin); });
    omgeving.push_back(naam + "=" + waarde);
  }
  return omgeving;
}

std::string json_beschrijving(const std::exception& fout) {
  // nlohmann: "[json.exception.parse_error.101] parse error at line 1, column 2: <description>",
  // "[json.exception.out_of_range.406] <description>"
  std::string bericht = fout.what();
  if (auto p = bericht.find(": "); p != std::string::npos) return bericht.substr(p + 2);
  if (auto p = bericht.find("] "); p != std::string::npos) return bericht.substr(p + 2);
  return bericht;
}

std::string json_fouttekst(std::string_view tekst, const std::exception& fout, std::size_t byte) {
  std::string bericht = json_beschrijving(fout);
  // The byte count is 1-based and points past the offending character.
  std::size_t tot = std::min(byte > 0 ? byte - 1 : 0, tekst.size());
  std::size_t regel = 1, kolom = 1;
  for (std::size_t i = 0; i < tot; ++i) {
    if (tekst[i] == '\n') {
      ++regel;
      kolom = 1;
    } else {
      ++kolom;
    }
  }
  return bericht + " at line " + std::to_string(regel) + " column " + std::to_string(kolom);
}

// Brackets inside strings do not count, and a backslash there skips the next character, so an
// escaped quote does not end the string. "[[1]]" passes with diepte 2 and fails with 1. Whether
// brackets match in kind is left to the parser.
bool json_diepte_binnen(std::string_view tekst, std::size_t diepte) {
  std::size_t nu = 0;
  bool in_tekst = false, ontsnapt = false;
  for (char c : tekst) {
    if (in_tekst) {
      if (ontsnapt) ontsnapt = false;
      else if (c == '\\') ontsnapt = true;
      else if (c == '"') in_tekst = false;
      continue;
    }
    if (c == '"') in_tekst = true;
    else if (c == '[' || c == '{') {
      if (++nu > diepte) return false;
    } else if ((c == ']' || c == '}') && nu > 0) {
      --nu;
    }
  }
  return true;
}

Resultaat<std::string> lees_motorantwoord(std::uint32_t status, std::string_view lichaam,
                                          std::optional<std::string>& logregel) {
  // This one text serves the log line, the parser and the error position, so the parser's byte
  // offsets fit the text they are counted in.
  std::string tekst_ = utf8::herstel(lichaam);
  if (status != 200) {
    // Cuts the log line after at most 300 characters, stepping by whole characters so that none is
    // split.
    std::size_t pos = 0, tekens = 0;
    while (pos < tekst_.size() && tekens < 300) {
      utf8::volgende(tekst_, pos);
      ++tekens;
    }
    logregel = vul_in("Taalmodel antwoordde {0}: {1}", {std::to_string(status), tekst_.substr(0, pos)});
    return Fout(tekst("ModelFout"));
  }
  if (!json_diepte_binnen(tekst_, 256)) return Fout("het antwoord van de motor is te diep genest");
  nlohmann::json j;
  try {
    j = nlohmann::json::parse(tekst_);
  } catch (const nlohmann::json::parse_error& e) {
    return Fout(json_fouttekst(tekst_, e, e.byte));
  } catch (const nlohmann::json::exception& e) {
    // A number out of range and the like: no position to add.
    return Fout(json_beschrijving(e));
  }
  // Stays empty when any step of choices[0].message.content is absent or of another type, and so
  // ends as "ModelLeeg", just like an answer that is empty after trimming.
  std::string antwoord;
  if (j.is_object()) {
    auto keuzes = j.find("choices");
    if (keuzes != j.end() && keuzes->is_array() && !keuzes->empty()) {
      const auto& eerste = (*keuzes)[0];
      if (eerste.is_object()) {
        auto bericht = eerste.find("message");
        if (bericht != eerste.end() && bericht->is_object()) {
          auto inhoud = bericht->find("content");
          if (inhoud != bericht->end() && inhoud->is_string()) antwoord = inhoud->get<std::string>();
        }
      }
    }
  }
  std::string_view kort = utf8::knip(antwoord);
  if (kort.empty()) return Fout(tekst("ModelLeeg"));
  return std::string(kort);
}

