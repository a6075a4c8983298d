// The installer under Wine, in a prefix of its own (installatie_test.sh makes
// the installers, a throw-away certificate and exiftool's reading of the
// version, and names them in the environment): silent installs in both
// languages with the arguments the main window passes, the uninstaller's
// registration and its silent run, a running Quorvel asked to close, and the
// signature as the update check sees it.
#include <windows.h>
#include <shlobj.h>
#include <wincrypt.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "kern/bestand.h"
#include "kern/instellingen.h"
#include "kern/update.h"
#include "kern/versie.h"
#include "kern/win_eigenaars.h"
#include "tests/hulp/bestuurder_win.h"
#include "tests/hulp/msaa_win.h"
#include "tests/hulp/nepserver.h"
#include "vensters/hoofdvenster.h"

namespace {

constexpr const wchar_t* SLEUTEL = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Quorvel";

std::optional<fs::path> omgeving(const char* naam) {
  const char* waarde = std::getenv(naam);
  if (!waarde || !*waarde) return std::nullopt;
  return fs::path(breed(waarde));
}

// Runs a command line and waits for it; its exit code, or none.
std::optional<DWORD> draai(std::wstring regel, DWORD ms = 60'000) {
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  if (!CreateProcessW(nullptr, regel.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return {};
  Handle proces(pi.hProcess);
  Handle draad(pi.hThread);
  if (WaitForSingleObject(proces.get(), ms) != WAIT_OBJECT_0) {
    TerminateProcess(proces.get(), 99);
    return {};
  }
  DWORD code = 0;
  GetExitCodeProcess(proces.get(), &code);
  return code;
}

std::optional<std::wstring> registertekst(const wchar_t* naam) {
  wchar_t buffer[1024];
  DWORD grootte = sizeof buffer;
  if (RegGetValueW(HKEY_LOCAL_MACHINE, SLEUTEL, naam, RRF_RT_REG_SZ, nullptr, buffer, &grootte) != ERROR_SUCCESS)
    return std::nullopt;
  return std::wstring(buffer);
}

std::optional<DWORD> registergetal(const wchar_t* naam) {
  DWORD waarde = 0;
  DWORD grootte = sizeof waarde;
  if (RegGetValueW(HKEY_LOCAL_MACHINE, SLEUTEL, naam, RRF_RT_REG_DWORD, nullptr, &waarde, &grootte) != ERROR_SUCCESS)
    return std::nullopt;
  return waarde;
}

fs::path bekende_map(int csidl) {
  wchar_t pad[MAX_PATH] = {};
  SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, pad);
  return fs::path(pad);
}

fs::path programmamap() { return bekende_map(CSIDL_PROGRAM_FILES) / L"Quorvel"; }
fs::path snelkoppeling() { return bekende_map(CSIDL_COMMON_PROGRAMS) / L"Quorvel.lnk"; }

bool wacht_tot(const std::function<bool()>& voorwaarde, int ms) {
  auto einde = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!voorwaarde()) {
    if (std::chrono::steady_clock::now() > einde) return false;
    Sleep(100);
  }
  return true;
}

std::wstring installatieregel(const fs::path& installatieprogramma, bool engels) {
  return L"\"" + installatieprogramma.wstring() + L"\" " + breed(installatie_parameters(engels));
}

// Runs the registered quiet uninstall command, which ends when the program
// is removed; a copy of the uninstaller in the temporary folder removes the
// uninstaller itself and the folder a moment later.
void deinstalleer_stil() {
  auto regel = registertekst(L"QuietUninstallString");
  ASSERT_TRUE(regel);
  ASSERT_EQ(draai(*regel), DWORD{0});
  EXPECT_FALSE(fs::exists(programmamap() / L"Quorvel.exe"));
  EXPECT_FALSE(registertekst(L"DisplayName"));
  EXPECT_TRUE(wacht_tot([] { return !fs::exists(programmamap()); }, 30'000));
}

class Installatie : public ::testing::Test {
 protected:
  void SetUp() override {
    auto p = omgeving("QUORVEL_PROEF_INSTALLATIE");
    if (!p) GTEST_SKIP() << "run by installatie_test.sh, which makes the installers";
    installatieprogramma = *p;
  }
  fs::path installatieprogramma;
};

struct Taalgeval {
  bool engels;
  DWORD taal;  // the language id the uninstaller is told
};

TEST_F(Installatie, StilInElkeTaalEnWeerWeg) {
  // The user's data lives in the profile and outlives the program.
  const fs::path profiel = bekende_map(CSIDL_APPDATA) / L"Quorvel";
  fs::create_directories(profiel);
  std::ofstream(profiel / L"blijft.txt") << "instellingen";

  for (Taalgeval geval : {Taalgeval{true, 1033}, Taalgeval{false, 1043}}) {
    SCOPED_TRACE(geval.engels ? "english" : "dutch");
    ASSERT_EQ(draai(installatieregel(installatieprogramma, geval.engels)), DWORD{0});

    const fs::path map = programmamap();
    EXPECT_TRUE(fs::is_regular_file(map / L"Quorvel.exe"));
    EXPECT_TRUE(fs::is_regular_file(map / L"onderdelen" / L"pdfium.dll"));
    EXPECT_TRUE(fs::is_regular_file(map / L"onderdelen" / L"lettertypen" / L"LICENSE-Liberation.txt"));
    EXPECT_TRUE(fs::is_regular_file(map / L"onderdelen" / L"lettertypen" / L"texgyreheros-regular.otf"));
    EXPECT_TRUE(fs::is_regular_file(map / L"onderdelen" / L"lettertypen" / L"LICENSE-TeXGyre.txt"));
    EXPECT_FALSE(fs::exists(map / L"onderdelen" / L"libpdfium.dll.a"));
    EXPECT_TRUE(fs::is_regular_file(snelkoppeling()));

    auto versie = bestandsversie(map / L"Quorvel.exe");
    ASSERT_TRUE(versie);
    EXPECT_EQ(versie_tekst(*versie), VERSIE);

    EXPECT_EQ(registertekst(L"DisplayName"), L"Quorvel");
    EXPECT_EQ(registertekst(L"DisplayVersion"), breed(VERSIE));
    EXPECT_EQ(registertekst(L"Publisher"), L"Quorvel");
    const std::wstring deinstalleren = L"\"" + (map / L"uninstall.exe").wstring() + L"\"";
    EXPECT_EQ(registertekst(L"UninstallString"), deinstalleren);
    EXPECT_EQ(registertekst(L"QuietUninstallString"), deinstalleren + L" /S _?=" + map.wstring());
    auto grootte = registergetal(L"EstimatedSize");  // in KiB
    ASSERT_TRUE(grootte);
    EXPECT_GT(*grootte, fs::file_size(map / L"Quorvel.exe") / 1024);
    EXPECT_EQ(registergetal(L"Installer Language"), geval.taal);

    deinstalleer_stil();
    EXPECT_FALSE(fs::exists(map));
    EXPECT_FALSE(fs::exists(snelkoppeling()));
    EXPECT_TRUE(fs::is_regular_file(profiel / L"blijft.txt"));
  }
}

// The visible check box of the installer's current page (the finish page's
// "Run Quorvel"), or none.
HWND zichtbaar_vinkje(HWND hoofd) {
  HWND gevonden = nullptr;
  EnumChildWindows(
      hoofd,
      [](HWND w, LPARAM uit) -> BOOL {
        wchar_t klasse[32] = {};
        GetClassNameW(w, klasse, 32);
        const LONG stijl = GetWindowLongW(w, GWL_STYLE) & BS_TYPEMASK;
        if (IsWindowVisible(w) && std::wstring(klasse) == L"Button" &&
            (stijl == BS_AUTOCHECKBOX || stijl == BS_CHECKBOX)) {
          *reinterpret_cast<HWND*>(uit) = w;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&gevonden));
  return gevonden;
}

void druk(HWND w, WPARAM toets) {
  PostMessageW(w, WM_KEYDOWN, toets, 0);
  PostMessageW(w, WM_KEYUP, toets, 0xC0000001);
}

// The texts of the visible labels of a page, in order.
std::vector<std::string> labels(HWND pagina) {
  std::vector<std::string> teksten;
  EnumChildWindows(
      pagina,
      [](HWND w, LPARAM uit) -> BOOL {
        if (IsWindowVisible(w) && bestuurder::klasse(w) == "Static" && !bestuurder::venstertekst(w).empty())
          reinterpret_cast<std::vector<std::string>*>(uit)->push_back(bestuurder::venstertekst(w));
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&teksten));
  return teksten;
}

// Goes through the pages of a setup program started by regel with the
// keyboard, as a user would: a page is answered once it has stood still for
// one round (the finish page gets its check box after its buttons); Space
// clears a ticked check box ("Run Quorvel"), Enter takes the page to the
// next. Each page is shown to bij_pagina before it is answered.
struct Doorlopen {
  std::optional<DWORD> code;  // none when a page was still open at the end
  int enters = 0;
  bool vinkje_gewist = false;
};
Doorlopen met_het_toetsenbord(std::wstring regel, const std::function<void(HWND)>& bij_pagina) {
  Doorlopen d;
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  if (!CreateProcessW(nullptr, regel.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
    ADD_FAILURE() << "does not start: " << smal(regel);
    return d;
  }
  Handle proces(pi.hProcess);
  Handle draad(pi.hThread);
  std::pair<HWND, HWND> vorige{};
  const auto einde = std::chrono::steady_clock::now() + std::chrono::seconds(90);
  while (WaitForSingleObject(proces.get(), 0) == WAIT_TIMEOUT && std::chrono::steady_clock::now() < einde) {
    Sleep(300);
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(pi.dwThreadId, &info) || !info.hwndActive || !info.hwndFocus) continue;
    // The page's Next, Install or Finish button (id 1) waits while the files go in.
    HWND verder = GetDlgItem(info.hwndActive, IDOK);
    if (!verder || !IsWindowEnabled(verder) || !IsWindowVisible(verder)) continue;
    EXPECT_NE(GetDlgCtrlID(info.hwndFocus), IDCANCEL) << "Enter would cancel";
    HWND vinkje = zichtbaar_vinkje(info.hwndActive);
    const std::pair<HWND, HWND> nu{FindWindowExW(info.hwndActive, nullptr, L"#32770", nullptr), vinkje};
    if (nu != vorige) {
      vorige = nu;
      continue;
    }
    if (vinkje && SendMessageW(vinkje, BM_GETCHECK, 0, 0) == BST_CHECKED) {
      druk(vinkje, VK_SPACE);
      d.vinkje_gewist = true;
      continue;
    }
    bij_pagina(nu.first);
    druk(info.hwndFocus, VK_RETURN);
    ++d.enters;
    Sleep(700);
  }
  if (WaitForSingleObject(proces.get(), 10'000) != WAIT_OBJECT_0) {
    TerminateProcess(proces.get(), 99);
    return d;
  }
  DWORD code = 1;
  GetExitCodeProcess(proces.get(), &code);
  d.code = code;
  return d;
}

// Without arguments the installer shows its pages; Enter takes each to the
// next (welcome, folder, finish), Space clears "Run Quorvel" on the last. A
// screen reader names the folder field by its label.
TEST_F(Installatie, PaginasMetHetToetsenbord) {
  std::optional<std::string> veldnaam;
  const Doorlopen d = met_het_toetsenbord(L"\"" + installatieprogramma.wstring() + L"\"", [&](HWND pagina) {
    HWND veld = GetDlgItem(pagina, 1019);
    if (veld && IsWindowVisible(veld)) veldnaam = msaa::lees(veld).naam;
  });
  ASSERT_EQ(d.code, DWORD{0}) << "the installer still shows a page";
  EXPECT_EQ(d.enters, 3);
  EXPECT_TRUE(d.vinkje_gewist);
  EXPECT_EQ(veldnaam, "Destination Folder");
  EXPECT_FALSE(FindWindowW(L"QuorvelHoofdvenster", nullptr));
  EXPECT_TRUE(fs::is_regular_file(programmamap() / L"Quorvel.exe"));
  EXPECT_TRUE(fs::is_regular_file(snelkoppeling()));
  deinstalleer_stil();
}

// The uninstaller's pages with the keyboard (confirm, progress, finish): the
// last one says that the user's data stays, where a screen reader reads it.
TEST_F(Installatie, DeinstallatieZegtOpDeLaatstePaginaWatBlijft) {
  ASSERT_EQ(draai(installatieregel(installatieprogramma, true)), DWORD{0});
  const fs::path map = programmamap();
  std::vector<std::string> laatste;
  // In place, so that its pages are this process's child's.
  const Doorlopen d = met_het_toetsenbord(
      L"\"" + (map / L"uninstall.exe").wstring() + L"\" _?=" + map.wstring(), [&](HWND pagina) { laatste = labels(pagina); });
  ASSERT_EQ(d.code, DWORD{0}) << "the uninstaller still shows a page";
  EXPECT_EQ(d.enters, 2);
  EXPECT_THAT(laatste, ::testing::Contains(::testing::HasSubstr("Your settings, post and reminders stay in your profile.")));
  EXPECT_FALSE(fs::exists(map / L"Quorvel.exe"));
  EXPECT_TRUE(wacht_tot([&] { return !fs::exists(map); }, 30'000));
}

TEST_F(Installatie, VersieGelijkVoorExiftoolEnDeUpdatecontrole) {
  auto versie = bestandsversie(installatieprogramma);
  ASSERT_TRUE(versie);
  EXPECT_EQ(versie_tekst(*versie), VERSIE);
  const char* exiftool = std::getenv("QUORVEL_PROEF_EXIFTOOL_VERSIE");
  ASSERT_TRUE(exiftool);
  EXPECT_EQ(versie_tekst(*versie), exiftool);
}

// A stand-in for the running program: a main window of Quorvel's class that
// closes a while after it is asked to, as the program does after saving.
struct NepHoofdvenster {
  static inline bool gevraagd = false;
  static LRESULT CALLBACK procedure(HWND w, UINT bericht, WPARAM wp, LPARAM lp) {
    if (bericht == WM_CLOSE) {
      gevraagd = true;
      SetTimer(w, 1, 1500, nullptr);
      return 0;
    }
    if (bericht == WM_TIMER) {
      DestroyWindow(w);
      return 0;
    }
    if (bericht == WM_DESTROY) PostQuitMessage(0);
    return DefWindowProcW(w, bericht, wp, lp);
  }
};

// Opens the stand-in main window on a thread of its own, which ends with it.
std::thread open_nep_hoofdvenster() {
  NepHoofdvenster::gevraagd = false;
  Handle klaar_eigenaar(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  HANDLE klaar = klaar_eigenaar.get();
  std::thread draad([klaar] {
    WNDCLASSW klasse{};
    klasse.lpfnWndProc = NepHoofdvenster::procedure;
    klasse.hInstance = GetModuleHandleW(nullptr);
    klasse.lpszClassName = L"QuorvelHoofdvenster";
    RegisterClassW(&klasse);
    CreateWindowW(L"QuorvelHoofdvenster", L"Quorvel", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr,
                  klasse.hInstance, nullptr);
    SetEvent(klaar);
    MSG m;
    while (GetMessageW(&m, nullptr, 0, 0) > 0) DispatchMessageW(&m);
  });
  WaitForSingleObject(klaar, 10'000);
  return draad;
}

TEST_F(Installatie, VraagtEenDraaiendQuorvelTeSluitenEnWacht) {
  std::thread draad = open_nep_hoofdvenster();
  ASSERT_TRUE(FindWindowW(L"QuorvelHoofdvenster", nullptr));

  auto begin = std::chrono::steady_clock::now();
  auto code = draai(installatieregel(installatieprogramma, true));
  auto duur = std::chrono::steady_clock::now() - begin;
  draad.join();
  EXPECT_EQ(code, DWORD{0});
  EXPECT_TRUE(NepHoofdvenster::gevraagd);
  EXPECT_FALSE(FindWindowW(L"QuorvelHoofdvenster", nullptr));
  EXPECT_GE(duur, std::chrono::milliseconds(1400));
  EXPECT_TRUE(fs::is_regular_file(programmamap() / L"Quorvel.exe"));

  // The uninstaller asks as well, unasked: a running program file stays.
  std::thread weer = open_nep_hoofdvenster();
  deinstalleer_stil();
  const bool ook_gevraagd = NepHoofdvenster::gevraagd;
  if (HWND w = FindWindowW(L"QuorvelHoofdvenster", nullptr)) PostMessageW(w, WM_CLOSE, 0, 0);
  weer.join();
  EXPECT_TRUE(ook_gevraagd);
}

// The installed Quorvel started with the arguments (each after a space), and
// its main window once it is up (none after 30 s).
struct DraaiendQuorvel {
  Handle proces;
  DWORD id = 0;
  HWND hoofd = nullptr;
};
DraaiendQuorvel start_quorvel(const std::wstring& argumenten) {
  DraaiendQuorvel q;
  std::wstring regel = L"\"" + (programmamap() / L"Quorvel.exe").wstring() + L"\"" + argumenten;
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  if (!CreateProcessW(nullptr, regel.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return q;
  q.proces = Handle(pi.hProcess);
  Handle draad(pi.hThread);
  q.id = pi.dwProcessId;
  bestuurder::wacht_tot([&] { return (q.hoofd = FindWindowW(L"QuorvelHoofdvenster", nullptr)) != nullptr; }, 30'000);
  return q;
}

// A silent uninstall while Quorvel runs and nobody answers its question
// whether to close: the uninstaller waits, withdraws the question it caused,
// removes nothing and gives its caller the failure code 2.
TEST_F(Installatie, StilleDeinstallatieTerwijlQuorvelDraaitGeeftEenFoutcode) {
  ASSERT_EQ(draai(installatieregel(installatieprogramma, true)), DWORD{0});
  // Quorvel as a user has it open, past its first-start questions.
  laad_instellingen();
  zet_instelling(INSTELLING_RONDLEIDING_GEHAD, "ja");
  zet_instelling(INSTELLING_LAATSTE_VERSIE, VERSIE);
  zet_instelling(INSTELLING_APPARATEN_GEZOCHT, "ja");
  zet_instelling(INSTELLING_UPDATES_BIJ_START, "nee");
  DraaiendQuorvel quorvel = start_quorvel(L"");
  ASSERT_TRUE(quorvel.hoofd);

  auto stil = registertekst(L"QuietUninstallString");
  ASSERT_TRUE(stil);
  const auto begin = std::chrono::steady_clock::now();
  EXPECT_EQ(draai(*stil, 90'000), DWORD{2});
  EXPECT_GE(std::chrono::steady_clock::now() - begin, std::chrono::seconds(19));
  EXPECT_TRUE(fs::is_regular_file(programmamap() / L"Quorvel.exe"));
  EXPECT_TRUE(fs::is_regular_file(programmamap() / L"uninstall.exe"));
  EXPECT_EQ(registertekst(L"DisplayName"), L"Quorvel");
  EXPECT_EQ(WaitForSingleObject(quorvel.proces.get(), 0), DWORD{WAIT_TIMEOUT}) << "Quorvel was ended";
  EXPECT_TRUE(bestuurder::wacht_tot([&] { return bestuurder::dialogen_van(quorvel.id).empty(); }, 5'000))
      << "the question whether to close outlived the uninstaller";

  // The user closes Quorvel after all; then the uninstall goes through.
  PostMessageW(quorvel.hoofd, WM_CLOSE, 0, 0);
  HWND vraag = bestuurder::wacht_op_dialoog(quorvel.id, {}, 30'000);
  ASSERT_TRUE(vraag);
  bestuurder::klik(vraag, IDYES);
  EXPECT_EQ(WaitForSingleObject(quorvel.proces.get(), 30'000), DWORD{WAIT_OBJECT_0});
  // Wine keeps an ended program's file in use while a handle to its process
  // is open; Windows does not.
  quorvel.proces.sluit();
  deinstalleer_stil();
}

// The throw-away certificate is trusted in this test's prefix only.
void vertrouw(const fs::path& certificaat) {
  std::ifstream in(certificaat, std::ios::binary);
  std::string der((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(der.empty());
  HCERTSTORE winkel = CertOpenStore(CERT_STORE_PROV_SYSTEM_W, 0, 0, CERT_SYSTEM_STORE_LOCAL_MACHINE, L"Root");
  ASSERT_TRUE(winkel);
  EXPECT_TRUE(CertAddEncodedCertificateToStore(winkel, X509_ASN_ENCODING, reinterpret_cast<const BYTE*>(der.data()),
                                               static_cast<DWORD>(der.size()), CERT_STORE_ADD_REPLACE_EXISTING,
                                               nullptr));
  CertCloseStore(winkel, 0);
}

// The maker's certificate as the release names it, and another company's.
std::vector<std::string> maker() { return {std::getenv("QUORVEL_PROEF_VINGERAFDRUK")}; }
std::string vreemde_vingerafdruk() { return std::getenv("QUORVEL_PROEF_VREEMDE_VINGERAFDRUK"); }

TEST_F(Installatie, HandtekeningZoalsDeUpdatecontroleHaarZiet) {
  auto certificaat = omgeving("QUORVEL_PROEF_CERT");
  auto vreemd_certificaat = omgeving("QUORVEL_PROEF_VREEMD_CERT");
  ASSERT_TRUE(certificaat && vreemd_certificaat && std::getenv("QUORVEL_PROEF_VINGERAFDRUK") &&
              std::getenv("QUORVEL_PROEF_VREEMDE_VINGERAFDRUK"));
  // Both certificates chain to a trusted root here, as a real company's
  // certificate does on every computer: only the maker's is taken.
  vertrouw(*certificaat);
  vertrouw(*vreemd_certificaat);
  auto goed = controleer_handtekening(installatieprogramma, maker());
  EXPECT_TRUE(goed) << (goed ? "" : goed.error());

  struct Geval {
    const char* omgeving;
    std::string fout;
  };
  for (const Geval& geval :
       {Geval{"QUORVEL_PROEF_ONGETEKEND", "geen Authenticode-handtekening"},
        Geval{"QUORVEL_PROEF_BESCHADIGD", "geen geldige Authenticode-handtekening"},
        Geval{"QUORVEL_PROEF_VREEMD", "ondertekend door \"Quorvel vreemd\", niet door de maker (certificaat SHA-256 " +
                                          vreemde_vingerafdruk() + ")"}}) {
    SCOPED_TRACE(geval.omgeving);
    auto bestand = omgeving(geval.omgeving);
    ASSERT_TRUE(bestand);
    auto uitkomst = controleer_handtekening(*bestand, maker());
    ASSERT_FALSE(uitkomst);
    EXPECT_NE(uitkomst.error().find(geval.fout), std::string::npos) << uitkomst.error();
  }
  // A release may name a coming certificate beside the current one; a copy
  // that names none accepts nothing.
  auto vreemd = omgeving("QUORVEL_PROEF_VREEMD");
  auto beide = controleer_handtekening(*vreemd, {maker()[0], vreemde_vingerafdruk()});
  EXPECT_TRUE(beide) << (beide ? "" : beide.error());
  auto niemand = controleer_handtekening(installatieprogramma, {});
  ASSERT_FALSE(niemand);
  EXPECT_EQ(niemand.error(), "deze Quorvel kent geen certificaat van de maker");
}

std::string lees_alles(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A stand-in download folder on loopback whose installers of the next
// version are unsigned, were changed after signing or are signed by another
// company offers nothing; the logbook says why each was refused.
TEST_F(Installatie, OnveiligeUpdatesWordenGeweigerd) {
  auto certificaat = omgeving("QUORVEL_PROEF_CERT");
  auto vreemd_certificaat = omgeving("QUORVEL_PROEF_VREEMD_CERT");
  auto fout_zip = omgeving("QUORVEL_PROEF_ONVEILIGE_UPDATE_ZIP");
  ASSERT_TRUE(certificaat && vreemd_certificaat && fout_zip && std::getenv("QUORVEL_PROEF_VINGERAFDRUK"));
  vertrouw(*certificaat);
  vertrouw(*vreemd_certificaat);
  const std::string fout = lees_alles(*fout_zip);
  NepServer server([&](const NepVerzoek&, NepVerbinding& verbinding) {
    verbinding.stuur(nep_antwoord(200, fout, "Content-Type: application/zip\r\n"));
  });
  const fs::path logboek = bekende_map(CSIDL_APPDATA) / L"Quorvel" / L"logboek.txt";
  const std::size_t eerder = fs::exists(logboek) ? lees_alles(logboek).size() : 0;

  auto geweigerd = zoek_update_op(server.adres("/map"), [](const fs::path& p) {
    return controleer_handtekening(p, maker());
  });
  ruim_updatemap_op();
  ASSERT_TRUE(geweigerd) << geweigerd.error();
  EXPECT_FALSE(*geweigerd);
  const std::string nieuw = lees_alles(logboek).substr(eerder);
  EXPECT_NE(nieuw.find("Quorvel-ongetekend-setup.exe geweigerd: geen Authenticode-handtekening"), std::string::npos)
      << nieuw;
  EXPECT_NE(nieuw.find("Quorvel-beschadigd-setup.exe geweigerd: geen geldige Authenticode-handtekening"),
            std::string::npos)
      << nieuw;
  EXPECT_NE(nieuw.find("Quorvel-vreemd-setup.exe geweigerd: ondertekend door \"Quorvel vreemd\", niet door de maker"),
            std::string::npos)
      << nieuw;
}

// The same road through the installed program itself: Quorvel N, which
// knows the throw-away certificate as the maker's and is told the stand-in
// download folder, is asked to check now, offers the next version and on Yes
// starts its installer and closes; the installer then puts the next version
// in its place.
TEST_F(Installatie, HetGeinstalleerdeProgrammaWerktZichzelfBij) {
  auto certificaat = omgeving("QUORVEL_PROEF_CERT");
  auto goed_zip = omgeving("QUORVEL_PROEF_UPDATE_ZIP");
  const char* volgende = std::getenv("QUORVEL_PROEF_VOLGENDE_VERSIE");
  ASSERT_TRUE(certificaat && goed_zip && volgende);
  vertrouw(*certificaat);
  const std::string goed = lees_alles(*goed_zip);
  NepServer server([&](const NepVerzoek&, NepVerbinding& verbinding) {
    verbinding.stuur(nep_antwoord(200, goed, "Content-Type: application/zip\r\n"));
  });
  ASSERT_EQ(draai(installatieregel(installatieprogramma, true)), DWORD{0});
  zet_instelling(INSTELLING_UPDATE_ADRES, server.adres("/map"));

  DraaiendQuorvel quorvel = start_quorvel(L" --demo");
  ASSERT_TRUE(quorvel.hoofd);
  PostMessageW(quorvel.hoofd, WM_COMMAND, OPDRACHT_UPDATES_NU, 0);
  HWND vraag = bestuurder::wacht_op_dialoog(quorvel.id, {}, 60'000);
  if (!vraag) TerminateProcess(quorvel.proces.get(), 1);
  ASSERT_TRUE(vraag) << "no question about the update";
  bestuurder::klik(vraag, IDYES);
  EXPECT_EQ(WaitForSingleObject(quorvel.proces.get(), 30'000), WAIT_OBJECT_0) << "Quorvel did not close";
  // Wine keeps an ended program's file in use while a handle to its process
  // is open; Windows does not.
  TerminateProcess(quorvel.proces.get(), 1);
  quorvel.proces.sluit();

  // The installer runs on its own and registers the new version last. The
  // program file is read only then: reading it maps it, and the installer
  // could not write it meanwhile.
  EXPECT_TRUE(bestuurder::wacht_tot([&] { return registertekst(L"DisplayVersion") == breed(volgende); }, 60'000));
  auto nieuw = bestandsversie(programmamap() / L"Quorvel.exe");
  ASSERT_TRUE(nieuw);
  EXPECT_EQ(versie_tekst(*nieuw), volgende);
  zet_instelling(INSTELLING_UPDATE_ADRES, "");
  ruim_updatemap_op();
  deinstalleer_stil();
}

}  // namespace
