// A stand-in for the inference engine, built as "llama-server.exe" in both
// builds. It takes the engine's options, answers /health (public, 503 while
// "loading") and the chat endpoint (401 without the right key), and behaves
// as the file "nepmotor.txt" in its working folder says, read afresh for
// every request:
//   start stop          exit at once
//   start gpu-stop      exit at once when started with -ngl 99
//   laden N             /health answers 503 to the first N probes
//   klaar nooit         /health never answers 200
//   chat 500|leeg|geen-json|traag MS|groot|geen-tekst|druppel (a byte every 50 ms, never whole;
//        "nepmotor: vraag verbroken" when the client drops the connection)
//   antwoord TEXT       the answer's content
//   na-vraag stop       exit right after answering a question
// The key comes from LLAMA_API_KEY in its environment, where the engine
// reads it. It writes its arguments, the length of the key, and one line per
// request to standard output, and every chat request's body to
// "nepmotor-verzoeken.txt".
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/hulp/nepserver.h"

namespace {

std::map<std::string, std::string> lees_script() {
  std::map<std::string, std::string> s;
  std::ifstream in("nepmotor.txt");
  std::string regel;
  while (std::getline(in, regel)) {
    if (!regel.empty() && regel.back() == '\r') regel.pop_back();
    auto spatie = regel.find(' ');
    if (spatie == std::string::npos) continue;
    s[regel.substr(0, spatie)] = regel.substr(spatie + 1);
  }
  return s;
}

std::mutex uit_slot;
void schrijf(const std::string& regel) {
  std::lock_guard slot(uit_slot);
  std::fputs((regel + "\n").c_str(), stdout);
  std::fflush(stdout);
}

std::string json_tekst(const std::string& s) {
  std::string u = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') u += '\\';
    if (c == '\n') {
      u += "\\n";
      continue;
    }
    u += c;
  }
  return u + "\"";
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string sleutel, ngl, poort_tekst;
  std::string regel = "argv:";
  for (std::size_t i = 0; i < args.size(); ++i) {
    regel += " " + args[i];
    if (i + 1 < args.size()) {
      if (args[i] == "-ngl") ngl = args[i + 1];
      if (args[i] == "--port") poort_tekst = args[i + 1];
    }
  }
  schrijf(regel);
  if (const char* k = std::getenv("LLAMA_API_KEY")) {
    sleutel = k;
    schrijf("omgeving: sleutel van " + std::to_string(sleutel.size()) + " tekens");
  }
  auto script = lees_script();
  if (script["start"] == "stop" || (script["start"] == "gpu-stop" && ngl == "99")) {
    schrijf("nepmotor: stopt bij de start");
    return 3;
  }
  std::atomic<int> peilingen{0}, vragen{0};
  auto afhandeling = [&](const NepVerzoek& r, NepVerbinding& v) {
    auto s = lees_script();
    std::string auth = r.kop("authorization");
    std::string oordeel = auth.empty() ? "geen" : auth == "Bearer " + sleutel ? "goed" : "fout";
    schrijf(r.methode + " " + r.pad + " sleutel=" + oordeel);
    if (r.pad == "/health") {
      int n = ++peilingen;
      bool laden = s["klaar"] == "nooit" || (s.count("laden") && n <= std::stoi(s["laden"]));
      v.stuur(laden ? nep_antwoord(503, "{\"error\":{\"code\":503,\"message\":\"Loading model\"}}")
                    : nep_antwoord(200, "{\"status\":\"ok\"}"));
      return;
    }
    if (r.pad != "/v1/chat/completions" || r.methode != "POST") {
      v.stuur(nep_antwoord(404, "{\"error\":\"niet gevonden\"}"));
      return;
    }
    if (oordeel != "goed") {
      v.stuur(nep_antwoord(401, "{\"error\":{\"code\":401,\"message\":\"Invalid API Key\"}}"));
      return;
    }
    int nummer = ++vragen;
    {
      std::lock_guard slot(uit_slot);
      std::ofstream("nepmotor-verzoeken.txt", std::ios::app | std::ios::binary) << r.lichaam << "\n";
    }
    std::string chat = s["chat"];
    if (chat.starts_with("traag ")) v.wacht(std::stoi(chat.substr(6)));
    if (chat == "500") {
      v.stuur(nep_antwoord(500, std::string(400, 'x')));
    } else if (chat == "geen-json") {
      v.stuur(nep_antwoord(200, "dit is geen json"));
    } else if (chat == "druppel") {
      bool verbonden = v.stuur("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 100000\r\n\r\n");
      for (int i = 0; i < 1200 && verbonden; ++i) {
        verbonden = v.stuur("{");
        if (verbonden) v.wacht(50);
      }
      if (!verbonden) schrijf("nepmotor: vraag verbroken");
    } else if (chat == "groot") {
      v.stuur(nep_antwoord(200, std::string(50u << 20, ' ')));
    } else {
      std::string antwoord = s.count("antwoord") ? s["antwoord"] : "Nepantwoord " + std::to_string(nummer);
      std::string inhoud = chat == "leeg" ? json_tekst(" \n \n ") : chat == "geen-tekst" ? "42" : json_tekst(antwoord);
      v.stuur(nep_antwoord(200, "{\"choices\":[{\"message\":{\"content\":" + inhoud + ",\"role\":\"assistant\"}}]}"));
    }
    if (s["na-vraag"] == "stop") {
      schrijf("nepmotor: stopt na de vraag");
      std::_Exit(4);
    }
  };
  NepServer server(afhandeling, static_cast<std::uint16_t>(std::stoi(poort_tekst)));
  for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
}
