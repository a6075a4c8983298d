#pragma once
// Shared by the fill-in window's tests under Wine: keys as the program's loop
// receives them, answers to its dialogs from thread timers, and a fixture
// that reads, closes and reports any dialog no step answered.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "documenten/pdfium.h"
#include "invullen/invulvenster.h"
#include "kern/bestand.h"
#include "tests/hulp/bestuurder_win.h"
#include "tests/vensters/leeshulp.h"

inline fs::path fixture(const char* naam) { return bronmap() / "tests" / "invullen" / "fixtures" / naam; }

inline void laat_toetsen_los() {
  BYTE staat[256];
  GetKeyboardState(staat);
  for (int k : {VK_CONTROL, VK_MENU, VK_SHIFT}) staat[k] = 0;
  SetKeyboardState(staat);
}

// A key as the program's loop receives it, with modifiers held in the
// thread's key state until the first timer step of a dialog it opens, or
// until it has been handled.
inline void toets_met(std::initializer_list<int> ingedrukt, HWND doel, WPARAM toets) {
  laat_toetsen_los();
  BYTE staat[256];
  GetKeyboardState(staat);
  for (int k : ingedrukt) staat[k] |= 0x80;
  SetKeyboardState(staat);
  const bool alt = std::find(ingedrukt.begin(), ingedrukt.end(), VK_MENU) != ingedrukt.end();
  PostMessageW(doel, alt ? WM_SYSKEYDOWN : WM_KEYDOWN, toets, alt ? 0x20000000 : 0);
  straks([] {
    laat_toetsen_los();
    return true;
  });
  pomp();
  laat_toetsen_los();
}

inline void toets(HWND doel, WPARAM t) {
  PostMessageW(doel, WM_KEYDOWN, t, 0);
  pomp();
}

inline HWND invoer() { return invul_toestand() ? reinterpret_cast<HWND>(invul_toestand()->invoer) : nullptr; }
inline std::string label() {
  auto t = invul_toestand();
  return t && t->vraaglabel ? bestuurder::getoonde_tekst(reinterpret_cast<HWND>(t->vraaglabel)) : std::string();
}
inline std::string huidige_vraag() {
  auto t = invul_toestand();
  return t ? t->velden[t->huidige].vraagtekst : std::string();
}

// Answers the next task dialog of this process that shows a text (its
// heading or its content) with a button; its texts go to teksten.
inline void antwoord(std::string herken, int knop, std::vector<std::string>* teksten = nullptr) {
  straks([herken, knop, teksten] {
    for (HWND d : bestuurder::dialogen_van(GetCurrentProcessId())) {
      if (!bestuurder::heeft_kind_met_tekst(d, herken)) continue;
      if (teksten)
        for (const auto& k : bestuurder::kinderen(d))
          if (!k.tekst.empty()) teksten->push_back(k.tekst);
      bestuurder::klik(d, knop);
      return true;
    }
    return false;
  });
}

// Answers the next common file dialog with a path; the name it proposed
// goes to voorstel.
inline void kies_bestand(fs::path doel, std::string* voorstel = nullptr) {
  doel.make_preferred();  // the dialog refuses "/" in a name
  straks([doel, voorstel] {
    for (HWND w : bestuurder::dialogen_van(GetCurrentProcessId())) {
      HWND naam = GetDlgItem(w, 0x47c);
      if (!naam) naam = GetDlgItem(w, 0x480);
      if (!naam) continue;
      if (voorstel) *voorstel = tekst_van(naam);
      SetWindowTextW(naam, breed(pad_tekst(doel)).c_str());
      PostMessageW(w, WM_COMMAND, IDOK, 0);
      return true;
    }
    return false;
  });
}

inline bool wacht_op(const std::function<bool()>& voorwaarde) {
  for (int i = 0; i < 500; ++i) {
    pomp();
    if (voorwaarde()) return true;
    Sleep(20);
  }
  return false;
}

// A dialog that no step answers within ten seconds is read, closed and
// reported, so that a wrong turn fails the test instead of hanging it.
inline std::map<HWND, DWORD> gezien;
inline std::vector<std::string> onverwacht;
inline void CALLBACK vangnet(HWND, UINT, UINT_PTR, DWORD) {
  for (HWND d : bestuurder::dialogen_van(GetCurrentProcessId())) {
    auto [it, nieuw] = gezien.emplace(d, GetTickCount());
    if (nieuw || GetTickCount() - it->second < 10000) continue;
    std::string teksten;
    for (const auto& k : bestuurder::kinderen(d)) teksten += k.tekst + " | ";
    onverwacht.push_back(teksten);
    bestuurder::klik(d, IDCANCEL);
    PostMessageW(d, WM_CLOSE, 0, 0);
  }
}

class Invulvenster : public Leesvenster {
 protected:
  void SetUp() override {
    Leesvenster::SetUp();
    zet_onderdelen_map(pad(PDF_ONDERDELEN));
    gezien.clear();
    onverwacht.clear();
    vangnet_ = SetTimer(nullptr, 0, 500, vangnet);
  }
  void TearDown() override {
    KillTimer(nullptr, vangnet_);
    EXPECT_TRUE(onverwacht.empty()) << ::testing::PrintToString(onverwacht);
    bestuurder::stop_timerstappen();
    if (auto t = invul_toestand()) DestroyWindow(reinterpret_cast<HWND>(t->venster));
    pomp();
    Leesvenster::TearDown();
  }
  std::string logboek() const { return lees_bestand(map_.gegevens() / "logboek.txt").value_or(""); }
  // The fill-in window for these fields of aanvraag.pdf over a fresh reading
  // window; nullptr, with a failure, when either did not open.
  HWND open_aanvraag(std::vector<Veld> velden, std::vector<bool> automatisch, std::string naam) {
    if (!toon_leesvenster(nullptr)) {
      ADD_FAILURE() << "the reading window did not open";
      return nullptr;
    }
    maak_invulvenster(leesvenster_hwnd(), std::move(velden), std::move(automatisch),
                      InvulBron{InvulBron::Formulier{pad_tekst(fixture("aanvraag.pdf"))}}, std::move(naam));
    auto t = invul_toestand();
    if (!t) ADD_FAILURE() << "the fill-in window did not open";
    return t ? reinterpret_cast<HWND>(t->venster) : nullptr;
  }
  UINT_PTR vangnet_ = 0;
};
