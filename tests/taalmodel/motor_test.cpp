#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>

#include "kern/http.h"
#include "kern/teksten.h"
#include "taalmodel/bestanden.h"
#include "taalmodel/motor.h"
#include "taalmodel/vragen.h"
#include "tests/hulp/testhulp.h"
#include "tests/taalmodel/nepmodel.h"

namespace {

// Time that passes only when the test or a probe moves it. A short pause (a
// readiness probe) counts as a few seconds but takes a little real time, so
// that a start that never gets ready gives up after some dozens of probes
// while a slow machine still has seconds to bring the engine up. A long pause
// (the watchdog's) never ends: the test takes the watchdog's steps itself, so
// no second thread races it.
class NepKlok : public MotorKlok {
 public:
  Tijd nu() override {
    std::lock_guard s(slot_);
    return t_;
  }
  void slaap(std::chrono::milliseconds duur) override {
    if (duur < std::chrono::seconds(1)) {
      {
        std::lock_guard s(slot_);
        t_ += std::chrono::seconds(4);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      return;
    }
    std::unique_lock s(slot_);
    cv_.wait(s, [] { return false; });
  }
  std::int32_t vraagtijd_ms() override { return vraagtijd; }
  std::atomic<std::int32_t> vraagtijd{MOTOR_VRAAG_MS};
  void verzet(std::chrono::milliseconds duur) {
    std::lock_guard s(slot_);
    t_ += duur;
  }

 private:
  std::mutex slot_;
  std::condition_variable cv_;
  Tijd t_{std::chrono::hours(1)};
};

// Never destroyed: the watchdog thread sleeps on it until the process ends.
std::shared_ptr<NepKlok>* klokhouder = [] {
  auto k = std::make_shared<NepKlok>();
  zet_motorklok(k);
  return new std::shared_ptr<NepKlok>(k);
}();
NepKlok* klok = klokhouder->get();

struct Motorproef : ::testing::Test {
  NepModelmap model{fs::path("motor") / "bin"};
  TijdelijkeGegevensmap& gegevens = model.gegevens;
  const fs::path& map = model.map;
  const fs::path& motormap = model.motormap;

  void TearDown() override {
    stop_motor();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  void script(const std::string& s) { model.script(s); }
  std::string log() { return model.log(); }
  // Waits until the engine's log holds the text; false after the time.
  bool wacht_op_log(std::string_view deel, int ms = 10'000) {
    for (int i = 0; i * 10 < ms; ++i) {
      if (log().find(deel) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return log().find(deel) != std::string::npos;
  }
  std::string logboek() { return lees_bestand(gegevens.gegevens() / "logboek.txt").value_or(""); }
  static std::size_t tel(const std::string& s, std::string_view deel) {
    std::size_t n = 0;
    for (auto p = s.find(deel); p != std::string::npos; p = s.find(deel, p + 1)) ++n;
    return n;
  }
  // Whether anything still answers on the engine's port.
  static bool poort_antwoordt(std::uint16_t poort) {
    std::string lichaam;
    return http_verzoek("GET", "http://127.0.0.1:" + std::to_string(poort) + "/health", "", std::nullopt, 2000,
                        &lichaam, &verzamel_antwoord)
        .has_value();
  }
  static bool poort_zwijgt(std::uint16_t poort) {
    for (int i = 0; i < 100; ++i) {
      if (!poort_antwoordt(poort)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
};

TEST_F(Motorproef, StartsWaitsForHealthAndSendsTheKeyOnEveryQuestion) {
  script("laden 3\n");
  auto a = vraag_taalmodel("Vertaal", "Hallo", 50);
  ASSERT_TRUE(a) << a.error();
  EXPECT_EQ(*a, "Nepantwoord 1");
  auto b = vraag_taalmodel("Vertaal", "Nog eens", 50);
  ASSERT_TRUE(b) << b.error();
  EXPECT_EQ(*b, "Nepantwoord 2");
  std::string l = log();
  auto poort = motor_poort();
  ASSERT_TRUE(poort);
  // One start with the graphics card and the fixed options. The key is not
  // among them, where every user of the computer could read it, but in the
  // engine's own environment; this process does not hold it there.
  EXPECT_EQ(tel(l, "argv:"), 1u);
  const std::string argv = "argv: -m " + pad_tekst(map / "model.gguf") + " --mmproj " +
                           pad_tekst(map / "mmproj.gguf") + " --host 127.0.0.1 --port " + std::to_string(*poort) +
                           " -c 8192 -ngl 99 --no-webui";
  auto argv_op = l.find(argv);
  ASSERT_NE(argv_op, std::string::npos) << l;
  EXPECT_TRUE(l.compare(argv_op + argv.size(), 1, "\n") == 0 || l.compare(argv_op + argv.size(), 2, "\r\n") == 0)
      << l;
  EXPECT_EQ(tel(l, "omgeving: sleutel van 64 tekens"), 1u);
  EXPECT_FALSE(omgevingsvariabele("LLAMA_API_KEY"));
  EXPECT_EQ(tel(l, "GET /health sleutel=geen"), 4u);
  EXPECT_EQ(tel(l, "POST /v1/chat/completions sleutel=goed"), 2u);
  EXPECT_EQ(tel(l, "sleutel=fout"), 0u);
  auto verzoeken = lees_bestand(motormap / "nepmotor-verzoeken.txt").value_or("");
  EXPECT_NE(verzoeken.find(R"({"max_tokens":50,"messages":[{"content":[{"text":"Vertaal\n\n---\nHallo\n---","type":"text"}],"role":"user"}],"temperature":0.1})"),
            std::string::npos)
      << verzoeken;
  // The key is nowhere in the logbook.
  EXPECT_EQ(logboek().find("Bearer"), std::string::npos);
}

TEST_F(Motorproef, WithoutTheKeyTheEngineRefuses) {
  ASSERT_TRUE(vraag_taalmodel("P", "t", 5));
  std::string lichaam;
  auto r = http_verzoek("POST", "http://127.0.0.1:" + std::to_string(*motor_poort()) + "/v1/chat/completions",
                        "Content-Type: application/json\r\n", motor_verzoek("[]", 5), 5000, &lichaam,
                        &verzamel_antwoord);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 401u);
}

TEST_F(Motorproef, GraphicsCardStartFailsThenProcessorAlone) {
  script("start gpu-stop\n");
  auto a = vraag_taalmodel("P", "t", 5);
  ASSERT_TRUE(a) << a.error();
  // The log holds only the processor-only attempt.
  EXPECT_EQ(tel(log(), "argv:"), 1u);
  EXPECT_NE(log().find("-ngl 0 "), std::string::npos);
  EXPECT_NE(logboek().find("Motor met videokaart: de motor stopte; nu met alleen de processor."), std::string::npos);
}

TEST_F(Motorproef, BothStartsFail) {
  struct Geval {
    std::string script;
    std::string reden;
  };
  for (const auto& g : std::vector<Geval>{{"start stop\n", "de motor stopte"},
                                          {"klaar nooit\n", "de motor werd niet op tijd klaar"}}) {
    script(g.script);
    auto a = vraag_taalmodel("P", "t", 5);
    ASSERT_FALSE(a);
    EXPECT_EQ(a.error(), tekst("ModelStartNiet"));
    EXPECT_NE(logboek().find("Motor met videokaart: " + g.reden), std::string::npos) << g.reden;
    EXPECT_NE(logboek().find("Motor: " + g.reden), std::string::npos) << g.reden;
    EXPECT_FALSE(motor_poort());
  }
}

TEST_F(Motorproef, ReplyFailures) {
  struct Geval {
    std::string script;
    std::string fout;
  };
  const std::vector<Geval> gevallen{
      {"chat 500\n", tekst("ModelFout")},
      {"chat leeg\n", tekst("ModelLeeg")},
      {"chat geen-tekst\n", tekst("ModelLeeg")},
      {"chat geen-json\n", "syntax error"},
      {"chat groot\n", "het antwoord van de motor is te groot"},
  };
  for (const auto& g : gevallen) {
    script(g.script);
    auto a = vraag_taalmodel("P", "t", 5);
    ASSERT_FALSE(a) << g.script;
    EXPECT_TRUE(a.error().starts_with(g.fout)) << a.error();
  }
  EXPECT_NE(logboek().find("Taalmodel antwoordde 500: " + std::string(300, 'x')), std::string::npos);
  EXPECT_EQ(logboek().find(std::string(301, 'x')), std::string::npos);
}

// An engine whose answer drips in a byte at a time is given up on at the
// question time, and the user hears that the model stopped answering; the
// next question is answered again.
TEST_F(Motorproef, DrippingAnswerEndsAtTheQuestionTime) {
  script("chat druppel\n");
  klok->vraagtijd = 1'500;
  const auto begin = std::chrono::steady_clock::now();
  auto a = vraag_taalmodel("P", "t", 5);
  const auto duur = std::chrono::steady_clock::now() - begin;
  klok->vraagtijd = MOTOR_VRAAG_MS;
  ASSERT_FALSE(a);
  EXPECT_EQ(a.error(), tekst("ModelGeenAntwoord"));
  EXPECT_LT(duur, std::chrono::seconds(8));
  script("");
  EXPECT_TRUE(vraag_taalmodel("P", "t", 5));
}

// Cancel while the engine drips its answer: the question ends within a moment
// as stopped (not as a failure or an answer), the engine sees the connection
// go, the engine stays in use and the next question is answered.
TEST_F(Motorproef, CancelEndsADrippingAnswerAtOnce) {
  script("chat druppel\n");
  std::atomic<bool> afbreken{false};
  auto vraag = std::async(std::launch::async, [&] { return vraag_taalmodel("P", "t", 5, &afbreken); });
  ASSERT_TRUE(wacht_op_log("POST /v1/chat/completions sleutel=goed"));
  std::this_thread::sleep_for(std::chrono::seconds(1));
  const auto stop = std::chrono::steady_clock::now();
  afbreken = true;
  auto a = vraag.get();
  EXPECT_LT(std::chrono::steady_clock::now() - stop, std::chrono::seconds(2));
  ASSERT_FALSE(a);
  EXPECT_EQ(a.error(), tekst("Gestopt"));
  EXPECT_TRUE(wacht_op_log("nepmotor: vraag verbroken", 2'000)) << log();
  EXPECT_NE(logboek().find("Taalmodel: de vraag werd gestopt."), std::string::npos);
  script("");
  auto b = vraag_taalmodel("P", "t", 5);
  ASSERT_TRUE(b) << b.error();
  EXPECT_EQ(*b, "Nepantwoord 2");
  EXPECT_EQ(tel(log(), "argv:"), 1u);
}

// Cancel while the engine is starting: the start is given up and its process
// ended at once, without a second start on the processor alone.
TEST_F(Motorproef, CancelEndsAStartingEngine) {
  script("klaar nooit\n");
  std::atomic<bool> afbreken{false};
  auto vraag = std::async(std::launch::async, [&] { return vraag_taalmodel("P", "t", 5, &afbreken); });
  ASSERT_TRUE(wacht_op_log("GET /health"));
  const auto stop = std::chrono::steady_clock::now();
  afbreken = true;
  auto a = vraag.get();
  EXPECT_LT(std::chrono::steady_clock::now() - stop, std::chrono::seconds(2));
  ASSERT_FALSE(a);
  EXPECT_EQ(a.error(), tekst("Gestopt"));
  EXPECT_FALSE(motor_poort());
  std::string l = log();
  EXPECT_EQ(tel(l, "argv:"), 1u);
  EXPECT_NE(l.find("-ngl 99 "), std::string::npos);
  auto p = l.find("--port ");
  ASSERT_NE(p, std::string::npos);
  EXPECT_TRUE(poort_zwijgt(static_cast<std::uint16_t>(std::stoi(l.substr(p + 7)))));
  EXPECT_EQ(logboek().find("nu met alleen de processor"), std::string::npos);
  // A question whose flag is already raised starts nothing.
  script("");
  std::atomic<bool> al_gestopt{true};
  auto c = vraag_taalmodel("P", "t", 5, &al_gestopt);
  ASSERT_FALSE(c);
  EXPECT_EQ(c.error(), tekst("Gestopt"));
  EXPECT_FALSE(motor_poort());
}

TEST_F(Motorproef, IdleEngineStopsAfterMoreThanTenMinutesBusyOneDoesNot) {
  ASSERT_TRUE(vraag_taalmodel("P", "t", 5));
  auto poort = *motor_poort();
  klok->verzet(MOTOR_RUSTTIJD);
  EXPECT_FALSE(motor_wachter_stap());  // exactly 600 s is not yet more
  // A question still running after the limit keeps the engine.
  script("chat traag 3000\n");
  auto vraag = std::async(std::launch::async, [] { return vraag_taalmodel("P", "t", 5); });
  // The engine writes its lines in text mode: on Windows they end in "\r\n".
  for (int i = 0; i < 1000 && log().find("POST /v1/chat/completions sleutel=goed", log().find("POST") + 1) ==
                                 std::string::npos;
       ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  klok->verzet(MOTOR_RUSTTIJD + std::chrono::seconds(5));
  EXPECT_FALSE(motor_wachter_stap());
  ASSERT_TRUE(vraag.get());
  klok->verzet(MOTOR_RUSTTIJD + std::chrono::seconds(1));
  EXPECT_TRUE(motor_wachter_stap());
  EXPECT_FALSE(motor_poort());
  EXPECT_TRUE(poort_zwijgt(poort));
  EXPECT_NE(logboek().find("Taalmodel gestopt na 10 minuten zonder vraag."), std::string::npos);
  // The next question starts it again.
  script("");
  ASSERT_TRUE(vraag_taalmodel("P", "t", 5));
  EXPECT_EQ(tel(log(), "argv:"), 1u);  // the log was emptied for the new start
}

TEST_F(Motorproef, EngineThatDiedIsReplaced) {
  script("na-vraag stop\n");
  ASSERT_TRUE(vraag_taalmodel("P", "t", 5));
  auto eerste = *motor_poort();
  ASSERT_TRUE(poort_zwijgt(eerste));
  script("");
  auto a = vraag_taalmodel("P", "t", 5);
  ASSERT_TRUE(a) << a.error();
  EXPECT_TRUE(motor_poort());
}

TEST_F(Motorproef, StopEndsAWaitingStartWithinAProbe) {
  script("klaar nooit\n");
  auto vraag = std::async(std::launch::async, [] { return vraag_taalmodel("P", "t", 5); });
  for (int i = 0; i < 500 && log().find("GET /health") == std::string::npos; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  auto begin = std::chrono::steady_clock::now();
  stop_motor();
  auto a = vraag.get();
  ASSERT_FALSE(a);
  EXPECT_EQ(a.error(), tekst("ModelStartNiet"));
  EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(10));
  EXPECT_NE(logboek().find("Motor: de motor werd gestopt"), std::string::npos);
}

TEST_F(Motorproef, RemovalStopsTheEngineFirst) {
  ASSERT_TRUE(vraag_taalmodel("P", "t", 5));
  auto poort = *motor_poort();
  auto r = verwijder_taalmodel();
  ASSERT_TRUE(r) << r.error();
  EXPECT_TRUE(poort_zwijgt(poort));
  EXPECT_FALSE(fs::exists(map));
  EXPECT_FALSE(taalmodel_aanwezig());
  // Stopping with no engine does nothing.
  stop_motor();
}

}  // namespace
