// The main window under Wine: menus, tiles, the message loop, the hand-over
// between instances, the screenshot and the first start.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>

#include "brieven/post.h"
#include "kern/instellingen.h"
#include "kern/logboek.h"
#include "kern/teksten.h"
#include "kern/update.h"
#include "kern/win_eigenaars.h"
#include "proef/schermafbeelding.h"
#include "tests/hulp/bestuurder_win.h"
#include "tests/hulp/testhulp.h"
#include "tests/hulp/thema_win.h"
#include "tests/vensters/vensterhulp_win.h"
#include "vensters/berichten.h"
#include "vensters/delen/keuzevensters.h"
#include "vensters/delen/tekstvenster.h"
#include "vensters/hoofdvenster_win.h"

TEST_F(Vensters, HoofdvensterMenusTegelsEnVinkjes) {
  Startopties opties;
  opties.demo = true;
  opties.thema = "licht";
  HWND hoofd = maak_hoofdvenster(opties);
  ASSERT_TRUE(hoofd);
  auto staat = hoofdvenster_staat();
  ASSERT_TRUE(staat);
  EXPECT_EQ(staat->venster, hoofd);
  HMENU menu = GetMenu(hoofd);
  EXPECT_EQ(GetMenuItemCount(menu), 3);
  EXPECT_EQ(venster_tekst(staat->tegels[0]), tekst("TegelLezen") + ". " + tekst("TegelLezenOver"));
  EXPECT_EQ(GetDlgCtrlID(staat->tegels[1]), 12);
  EXPECT_TRUE(bestuurder::krijgt_focus(staat->tegels[0]));
  EXPECT_TRUE(GetMenuState(menu, OPDRACHT_NEDERLANDS, MF_BYCOMMAND) & MF_CHECKED);
  EXPECT_TRUE(GetMenuState(menu, OPDRACHT_THEMA_AUTO, MF_BYCOMMAND) & MF_CHECKED);
  EXPECT_TRUE(GetMenuState(menu, OPDRACHT_UPDATES_BIJ_START, MF_BYCOMMAND) & MF_CHECKED);

  // The tiles stand where the layout puts them.
  RECT c{};
  GetClientRect(hoofd, &c);
  Tegelplaatsen p = tegels_indelen(c.right, venster_dpi(hoofd));
  RECT t{};
  GetWindowRect(staat->tegels[1], &t);
  MapWindowPoints(nullptr, hoofd, reinterpret_cast<POINT*>(&t), 2);
  EXPECT_EQ(t.left, p.controleren.x);
  EXPECT_EQ(t.top, p.controleren.y);
  EXPECT_EQ(t.right - t.left, p.controleren.breedte);

  // The chosen theme wins over "--thema" from then on, and says so.
  EXPECT_FALSE(staat->thema.donker);
  auto spel = bestuurder::speel({bestuurder::knop(IDOK, tekst("ThemaDonkerTekst"))});
  hoofdvenster_opdracht(hoofd, OPDRACHT_THEMA_DONKER);
  EXPECT_EQ(spel->fout, "");
  EXPECT_EQ(spel->volgende, 1u);
  EXPECT_EQ(lees_instelling("thema"), "donker");
  EXPECT_TRUE(hoofdvenster_staat()->thema.donker);
  EXPECT_TRUE(huidig_thema().donker);
  EXPECT_TRUE(GetMenuState(GetMenu(hoofd), OPDRACHT_THEMA_DONKER, MF_BYCOMMAND) & MF_CHECKED);

  // Updates at start: absent counts as on, so the first toggle writes "nee";
  // each toggle says what it did.
  spel = bestuurder::speel({bestuurder::knop(IDOK, tekst("UpdatesUitTekst")),
                            bestuurder::knop(IDOK, tekst("UpdatesAanTekst"))});
  hoofdvenster_opdracht(hoofd, OPDRACHT_UPDATES_BIJ_START);
  EXPECT_EQ(lees_instelling("updates_bij_start"), "nee");
  EXPECT_FALSE(GetMenuState(GetMenu(hoofd), OPDRACHT_UPDATES_BIJ_START, MF_BYCOMMAND) & MF_CHECKED);
  hoofdvenster_opdracht(hoofd, OPDRACHT_UPDATES_BIJ_START);
  EXPECT_EQ(lees_instelling("updates_bij_start"), "ja");
  EXPECT_EQ(spel->fout, "");
  EXPECT_EQ(spel->volgende, 2u);
  // An id that is not a command changes nothing.
  auto voor = lees_instellingentekst(lees_bestand(instellingen_map() / "instellingen.txt").value_or(""));
  hoofdvenster_opdracht(hoofd, 225);
  EXPECT_EQ(lees_instellingentekst(lees_bestand(instellingen_map() / "instellingen.txt").value_or("")), voor);

  // The language: the menus are rebuilt and the message is confirmed.
  bool gemeld = false;
  straks([&] {
    HWND d = vind_venster(L"#32770");
    if (!d) return false;
    gemeld = true;
    SendMessageW(d, WM_USER + 102 /* TDM_CLICK_BUTTON */, IDOK, 0);
    return true;
  });
  hoofdvenster_opdracht(hoofd, OPDRACHT_ENGELS);
  EXPECT_TRUE(gemeld);
  EXPECT_TRUE(taal_engels());
  EXPECT_EQ(lees_instelling("taal"), "en");
  wchar_t titel[64] = {};
  GetMenuStringW(GetMenu(hoofd), 0, titel, 64, MF_BYPOSITION);
  EXPECT_STREQ(titel, L"&File");
  EXPECT_TRUE(GetMenuState(GetMenu(hoofd), OPDRACHT_ENGELS, MF_BYCOMMAND) & MF_CHECKED);
  EXPECT_EQ(venster_tekst(staat->tegels[1]), "&Check. " + tekst("TegelControlerenOver"));

  // Demo mode closes without a question.
  SendMessageW(hoofd, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(hoofd));
  EXPECT_NE(logboek().find("Quorvel afgesloten."), std::string::npos);
}

// The main window's state goes with the window: from then on the palette
// follows the setting again, not the "--thema" of the closed window. A copy
// taken while it was open keeps fonts and keys that are still there.
TEST_F(Vensters, HoofdvensterStaatGaatMetHetVenster) {
  zet_instelling(INSTELLING_THEMA, "licht");
  Startopties opties;
  opties.demo = true;
  opties.thema = "donker";
  HWND hoofd = maak_hoofdvenster(opties);
  ASSERT_TRUE(hoofd);
  EXPECT_TRUE(huidig_thema().donker);
  auto kopie = hoofdvenster_staat();
  ASSERT_TRUE(kopie && kopie->lettertypen && kopie->sneltoetsen);
  HFONT titel = kopie->lettertypen->titel.get();
  HACCEL toetsen = kopie->sneltoetsen->get();
  SendMessageW(hoofd, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(hoofd));
  EXPECT_FALSE(hoofdvenster_staat());
  EXPECT_FALSE(huidig_thema().donker);
  LOGFONTW lf{};
  EXPECT_NE(GetObjectW(titel, sizeof lf, &lf), 0);
  EXPECT_EQ(CopyAcceleratorTableW(toetsen, nullptr, 0), 1);
  // The last copy deletes them.
  kopie.reset();
  EXPECT_EQ(GetObjectW(titel, sizeof lf, &lf), 0);
  EXPECT_EQ(CopyAcceleratorTableW(toetsen, nullptr, 0), 0);
  pomp();
}

TEST_F(Vensters, LusEnterAltEnSchermlezertoetsen) {
  Startopties opties;
  opties.demo = true;
  HWND hoofd = maak_hoofdvenster(opties);
  ASSERT_TRUE(hoofd);
  auto staat = *hoofdvenster_staat();
  pomp();  // the start-up message
  auto volgende_opdracht = [&]() -> int {
    MSG m;
    while (PeekMessageW(&m, hoofd, WM_COMMAND, WM_COMMAND, PM_REMOVE)) return LOWORD(m.wParam);
    return 0;
  };
  MSG enter{staat.tegels[1], WM_KEYDOWN, VK_RETURN, 0};
  verwerk_bericht(enter);
  EXPECT_EQ(volgende_opdracht(), OPDRACHT_CONTROLEREN);
  MSG alt{hoofd, WM_SYSCHAR, L'L', 0};
  verwerk_bericht(alt);
  EXPECT_EQ(volgende_opdracht(), OPDRACHT_LEZEN);
  EXPECT_TRUE(bestuurder::krijgt_focus(staat.tegels[0]));
  MSG alt_c{staat.tegels[0], WM_SYSCHAR, L'c', 0};
  verwerk_bericht(alt_c);
  EXPECT_EQ(volgende_opdracht(), OPDRACHT_CONTROLEREN);
  EXPECT_TRUE(bestuurder::krijgt_focus(staat.tegels[1]));
  // With Insert held nothing of the program acts on the key.
  BYTE toetsen[256] = {};
  GetKeyboardState(toetsen);
  toetsen[VK_INSERT] = 0x80;
  SetKeyboardState(toetsen);
  MSG enter2{staat.tegels[1], WM_KEYDOWN, VK_RETURN, 0};
  verwerk_bericht(enter2);
  MSG alt2{hoofd, WM_SYSCHAR, L'l', 0};
  verwerk_bericht(alt2);
  toetsen[VK_INSERT] = 0;
  SetKeyboardState(toetsen);
  EXPECT_EQ(volgende_opdracht(), 0);
  DestroyWindow(hoofd);
}

TEST_F(Vensters, DocumentOverdrachtAlleenMetSoortEen) {
  Startopties opties;
  opties.demo = true;
  HWND hoofd = maak_hoofdvenster(opties);
  ASSERT_TRUE(hoofd);
  std::u16string pad = u"C:\\brief \u00E9.pdf";
  COPYDATASTRUCT gegevens{2, static_cast<DWORD>(pad.size() * 2), pad.data()};
  EXPECT_EQ(SendMessageW(hoofd, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&gegevens)), TRUE);
  EXPECT_EQ(logboek().find("Document geopend"), std::string::npos);
  COPYDATASTRUCT leeg{1, 0, nullptr};
  EXPECT_EQ(SendMessageW(hoofd, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&leeg)), TRUE);
  EXPECT_EQ(logboek().find("Document geopend"), std::string::npos);
  gegevens.dwData = DOCUMENT_OVERDRACHT;
  EXPECT_EQ(SendMessageW(hoofd, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&gegevens)), TRUE);
  EXPECT_NE(logboek().find("Document openen: brief \xC3\xA9.pdf"), std::string::npos);
  DestroyWindow(hoofd);
}

TEST_F(Vensters, SchermafbeeldingVanHetEchteVenster) {
  static const COLORREF ROOD = RGB(200, 30, 40);
  WNDCLASSW k{};
  k.lpfnWndProc = [](HWND w, UINT b, WPARAM wp, LPARAM lp) -> LRESULT {
    if (b == WM_PAINT) {
      Schilderbeurt beurt(w);
      RECT c;
      GetClientRect(w, &c);
      vul_rechthoek(beurt.dc(), c, ROOD);
      return 0;
    }
    return DefWindowProcW(w, b, wp, lp);
  };
  k.hInstance = GetModuleHandleW(nullptr);
  k.lpszClassName = L"ProefRood";
  RegisterClassW(&k);
  HWND w = CreateWindowExW(WS_EX_TOPMOST, L"ProefRood", L"", WS_POPUP | WS_VISIBLE, 30, 40, 64, 48, nullptr, nullptr,
                           k.hInstance, nullptr);
  ASSERT_TRUE(w);
  UpdateWindow(w);
  pomp();
  fs::path bestand = map_.map() / "s.bmp";
  ASSERT_TRUE(schrijf_bestand(bestand, "oud"));
  ASSERT_TRUE(bewaar_schermafbeelding(w, bestand));
  auto b = lees_bestand(bestand);
  ASSERT_TRUE(b);
  ASSERT_EQ(b->size(), 54u + 64u * 48u * 4u);
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>((*b)[i]); };
  EXPECT_EQ(byte(18) | byte(19) << 8, 64);
  EXPECT_EQ(byte(22) | byte(23) << 8, 48);
  EXPECT_EQ(byte(28), 32);
  // The centre pixel is the window's own colour (blue, green, red order).
  std::size_t midden = 54 + (24 * 64 + 32) * 4;
  EXPECT_EQ(byte(midden), 40);
  EXPECT_EQ(byte(midden + 1), 30);
  EXPECT_EQ(byte(midden + 2), 200);
  DestroyWindow(w);
}

TEST_F(Vensters, TweedeStartGeeftHetDocumentAanDeEerste) {
  // The program runs as a process of its own in this test's data folder.
  fs::path document = map_.map() / "brief.txt";
  ASSERT_TRUE(schrijf_bestand(document, "Beste lezer,\r\n"));
  auto start = [](const std::wstring& regel) {
    STARTUPINFOW si{sizeof si};
    PROCESS_INFORMATION pi{};
    std::wstring r = regel;
    EXPECT_TRUE(CreateProcessW(nullptr, r.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
    Handle draad(pi.hThread);
    return Handle(pi.hProcess);
  };
  const std::wstring exe = L"\"" + breed(QUORVEL_EXE) + L"\"";
  Handle eerste = start(exe + L" --demo");
  HWND venster = nullptr;
  for (int i = 0; i < 200 && !venster; ++i) {
    Sleep(50);
    venster = FindWindowW(L"QuorvelHoofdvenster", nullptr);
  }
  ASSERT_TRUE(venster);
  Handle tweede = start(exe + L" \"" + breed(pad_tekst(document)) + L"\"");
  ASSERT_EQ(WaitForSingleObject(tweede.get(), 30000), WAIT_OBJECT_0);
  DWORD code = 99;
  GetExitCodeProcess(tweede.get(), &code);
  EXPECT_EQ(code, 0u);
  std::string regel = "Document openen: brief.txt";
  std::string log;
  for (int i = 0; i < 100 && log.find(regel) == std::string::npos; ++i) {
    Sleep(50);
    log = logboek();
  }
  EXPECT_NE(log.find(regel), std::string::npos) << log;
  HWND lezen = nullptr;
  for (int i = 0; i < 100 && GetForegroundWindow() != (lezen = FindWindowW(L"QuorvelLezen", nullptr)); ++i) Sleep(50);
  EXPECT_TRUE(lezen);
  EXPECT_EQ(GetForegroundWindow(), lezen);
  PostMessageW(venster, WM_CLOSE, 0, 0);
  ASSERT_EQ(WaitForSingleObject(eerste.get(), 30000), WAIT_OBJECT_0);
  GetExitCodeProcess(eerste.get(), &code);
  EXPECT_EQ(code, 0u);
}

namespace {
// Clicks the button of the next task dialog and remembers its heading text.
void klik_dialoog(int knop, bool* getoond) {
  straks([=] {
    HWND d = vind_venster(L"#32770");
    if (!d) return false;
    *getoond = true;
    SendMessageW(d, WM_USER + 102 /* TDM_CLICK_BUTTON */, knop, 0);
    return true;
  });
}
}  // namespace

TEST_F(Vensters, EersteStartToontDeRondleidingEnOnthoudtHem) {
  // The printer-and-scanner set-up that follows the tour has tests of its own.
  zet_ja_nee(INSTELLING_APPARATEN_GEZOCHT, true);
  HWND hoofd = maak_hoofdvenster({});
  ASSERT_TRUE(hoofd);
  bool rondleiding = false;
  klik_dialoog(1002, &rondleiding);
  pomp();  // runs the start-up message
  EXPECT_TRUE(rondleiding);
  EXPECT_EQ(lees_instelling("rondleiding_gehad"), "ja");
  EXPECT_EQ(lees_instelling("laatste_versie"), VERSIE);
  // The update check started: today's date is kept.
  EXPECT_EQ(lees_instelling("laatste_updatecontrole"), datumtekst(lokale_tijd()));
  // Closing asks first; No keeps the window.
  bool gevraagd = false;
  klik_dialoog(IDNO, &gevraagd);
  SendMessageW(hoofd, WM_CLOSE, 0, 0);
  EXPECT_TRUE(gevraagd);
  EXPECT_TRUE(IsWindow(hoofd));
  klik_dialoog(IDYES, &gevraagd);
  SendMessageW(hoofd, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(hoofd));
  bestuurder::timerstappen().clear();
}

TEST_F(Vensters, UpdateUitslagAlleenGemeldAlsErOmGevraagdWerd) {
  Startopties opties;
  opties.demo = true;
  HWND hoofd = maak_hoofdvenster(opties);
  ASSERT_TRUE(hoofd);
  pomp();
  bool getoond = false;
  klik_dialoog(IDOK, &getoond);
  SendMessageW(hoofd, WM_UPDATE_UITSLAG, 0, reinterpret_cast<LPARAM>(new UpdateUitkomst{UpdateSoort::Geen}));
  SendMessageW(hoofd, WM_UPDATE_UITSLAG, 0,
               reinterpret_cast<LPARAM>(new UpdateUitkomst{UpdateSoort::Fout, "kapot", {}}));
  EXPECT_FALSE(getoond);
  SendMessageW(hoofd, WM_UPDATE_UITSLAG, 1, reinterpret_cast<LPARAM>(new UpdateUitkomst{UpdateSoort::Geen}));
  EXPECT_TRUE(getoond);
  // A found update is offered whatever started the check; No leaves it.
  getoond = false;
  klik_dialoog(IDNO, &getoond);
  UpdateUitkomst* gevonden = new UpdateUitkomst{UpdateSoort::Gevonden, "", {"0.0.0.18", "C:\\x\\Quorvel-setup.exe"}};
  SendMessageW(hoofd, WM_UPDATE_UITSLAG, 0, reinterpret_cast<LPARAM>(gevonden));
  EXPECT_TRUE(getoond);
  EXPECT_TRUE(IsWindow(hoofd));
  // Without an outcome nothing happens.
  SendMessageW(hoofd, WM_UPDATE_UITSLAG, 1, 0);
  bestuurder::timerstappen().clear();
  DestroyWindow(hoofd);
}

TEST_F(Vensters, UpdatesZonderAdresZijnNietIngesteld) {
  // No update address (the default): a check by hand says so, never that
  // this copy is up to date; a check at start-up says nothing.
  Startopties opties;
  opties.demo = true;
  HWND hoofd = maak_hoofdvenster(opties);
  ASSERT_TRUE(hoofd);
  pomp();
  auto spel = bestuurder::speel({bestuurder::knop(IDOK, tekst("UpdateNietIngesteld"))}, bestuurder::Daarna::Sluiten);
  SendMessageW(hoofd, WM_UPDATE_UITSLAG, 0, reinterpret_cast<LPARAM>(new UpdateUitkomst(controleer_op_updates())));
  SendMessageW(hoofd, WM_UPDATE_UITSLAG, 1, reinterpret_cast<LPARAM>(new UpdateUitkomst(controleer_op_updates())));
  EXPECT_EQ(spel->fout, "");
  ASSERT_EQ(spel->gezien.size(), 1u);
  EXPECT_FALSE(bestuurder::toont(spel->gezien[0], tekst("UpdateActueel")));
  EXPECT_TRUE(spel->onverwacht.empty());
  spel.reset();
  DestroyWindow(hoofd);
}

TEST_F(Vensters, MijnPostUitEnWissenMeldtEenMislukking) {
  // My post cannot be cleared: a folder stands where its file belongs.
  Startopties opties;
  opties.demo = true;
  HWND hoofd = maak_hoofdvenster(opties);
  ASSERT_TRUE(hoofd);
  pomp();
  zet_ja_nee(INSTELLING_MIJN_POST, true);
  const fs::path post = instellingen_map() / pad(POSTBESTAND);
  fs::create_directories(post / "binnen");
  auto spel = bestuurder::speel({bestuurder::knop(IDYES, tekst("PostUitKop")),
                                 bestuurder::knop(IDOK, tekst_met("PostNietGewist", {""}))});
  SendMessageW(hoofd, WM_COMMAND, OPDRACHT_POST_AAN, 0);
  EXPECT_EQ(spel->fout, "");
  EXPECT_EQ(spel->gezien.size(), 2u);
  EXPECT_FALSE(lees_ja_nee(INSTELLING_MIJN_POST, true));
  DestroyWindow(hoofd);
}

// The program that opens mail links in this prefix (HKEY_CLASSES_ROOT, where
// Wine's shell looks), replaced for as long as the object lives.
class Mailprogramma {
 public:
  explicit Mailprogramma(const std::wstring& opdracht) {
    wchar_t oud[1024] = {};
    DWORD grootte = sizeof oud;
    if (RegGetValueW(HKEY_CLASSES_ROOT, SLEUTEL, nullptr, RRF_RT_REG_SZ, nullptr, oud, &grootte) == ERROR_SUCCESS)
      oud_ = oud;
    goed_ = zet(opdracht);
  }
  ~Mailprogramma() {
    if (oud_) zet(*oud_);
    else RegDeleteKeyValueW(HKEY_CLASSES_ROOT, SLEUTEL, nullptr);
  }
  Mailprogramma(const Mailprogramma&) = delete;
  Mailprogramma& operator=(const Mailprogramma&) = delete;
  bool goed() const { return goed_; }

 private:
  static constexpr const wchar_t* SLEUTEL = L"mailto\\shell\\open\\command";
  static bool zet(const std::wstring& waarde) {
    HKEY h = nullptr;
    if (RegCreateKeyExW(HKEY_CLASSES_ROOT, SLEUTEL, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &h, nullptr) !=
        ERROR_SUCCESS)
      return false;
    Registersleutel eigen(h);
    return RegSetValueExW(h, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(waarde.c_str()),
                          static_cast<DWORD>((waarde.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
  }
  std::optional<std::wstring> oud_;
  bool goed_ = false;
};

// A setting chosen in the menu says what changed, as the language does; in
// high contrast the chosen theme waits until high contrast is off.
TEST_F(Vensters, InstellingenZeggenWatErVerandert) {
  zet_ja_nee(INSTELLING_MIJN_POST, false);
  Startopties opties;
  opties.demo = true;
  HWND hoofd = maak_hoofdvenster(opties);
  ASSERT_TRUE(hoofd);
  struct Geval {
    const char* wat;
    std::uint16_t opdracht;
    const char *kop, *tekst;
    bool hoog_contrast;
  } gevallen[] = {
      {"mijn post weer aan", OPDRACHT_POST_AAN, "PostAanKop", "PostAanTekst", false},
      {"licht", OPDRACHT_THEMA_LICHT, "ThemaGekozen", "ThemaLichtTekst", false},
      {"automatisch", OPDRACHT_THEMA_AUTO, "ThemaGekozen", "ThemaAutoTekst", false},
      {"donker in hoog contrast", OPDRACHT_THEMA_DONKER, "ThemaGekozen", "ThemaHoogContrastTekst", true},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.wat);
    std::optional<HoogContrast> hoog_contrast;
    if (g.hoog_contrast) hoog_contrast.emplace();
    auto spel = bestuurder::speel({bestuurder::knop(IDOK, tekst(g.tekst))});
    hoofdvenster_opdracht(hoofd, g.opdracht);
    EXPECT_EQ(spel->fout, "");
    ASSERT_EQ(spel->gezien.size(), 1u);
    EXPECT_TRUE(bestuurder::toont(spel->gezien[0], tekst(g.kop)));
  }
  EXPECT_TRUE(lees_ja_nee(INSTELLING_MIJN_POST, false));
  EXPECT_EQ(lees_instelling(INSTELLING_THEMA), "donker");
  DestroyWindow(hoofd);
}

// Help > Email in a release with the maker's address: the hand-over of the
// mail link is logged; when no program takes it the user is told, and the
// logbook has it too. (Without an address the command says so, as the
// inspection of the main menu's commands shows.)
TEST_F(Vensters, MailAanDeMakerMeldtDeOverdracht) {
  const std::optional<std::string> adres = "maker@brennik.nl";
  const std::string onderwerp = tekst_met("MailOnderwerp", {std::string(VERSIE)});
  Startopties opties;
  opties.demo = true;
  HWND hoofd = maak_hoofdvenster(opties);
  ASSERT_TRUE(hoofd);
  {
    wchar_t systeem[MAX_PATH];
    const UINT n = GetSystemDirectoryW(systeem, MAX_PATH);
    Mailprogramma neemt(L"\"" + std::wstring(systeem, n) + L"\\cmd.exe\" /c exit 0");
    ASSERT_TRUE(neemt.goed());
    mail_aan_maker_op(adres, onderwerp, tekst("MailTekst"));
    EXPECT_NE(logboek().find("Mail aan de maker doorgegeven aan het mailprogramma."), std::string::npos);
  }
  {
    Mailprogramma weg(L"\"C:\\nergens\\mailprogramma.exe\" \"%1\"");
    ASSERT_TRUE(weg.goed());
    auto spel = bestuurder::speel({bestuurder::knop(IDOK, tekst("GeenMailprogramma"))}, bestuurder::Daarna::Sluiten);
    mail_aan_maker_op(adres, onderwerp, tekst("MailTekst"));
    EXPECT_EQ(spel->fout, "");
    EXPECT_EQ(spel->volgende, 1u);
    spel.reset();
    EXPECT_NE(logboek().find("Melding: " + tekst("GeenMailprogramma")), std::string::npos);
  }
  DestroyWindow(hoofd);
}

// Screenshots of the main window in the light, dark and high-contrast theme,
// to the folder HOOFD_SCHERMAFBEELDINGEN names (to look at), else the test's
// own. The edge of the checking tile, which has no focus, is drawn in the
// palette's tile edge, which stands out from the window and from the tile
// (its contrast is tested with the palettes).
TEST_F(Vensters, SchermafbeeldingenInDeThemas) {
  fs::path map = omgevingsvariabele("HOOFD_SCHERMAFBEELDINGEN").transform([](const std::string& m) { return pad(m); })
                     .value_or(map_.map());
  for (const char* thema : {"licht", "donker", "hoog_contrast"}) {
    SCOPED_TRACE(thema);
    std::optional<HoogContrast> hoog_contrast;
    Startopties opties;
    opties.demo = true;
    if (std::string_view(thema) == "hoog_contrast") hoog_contrast.emplace();
    else opties.thema = thema;
    HWND hoofd = maak_hoofdvenster(opties);
    ASSERT_TRUE(hoofd);
    const Thema palet = hoofdvenster_staat()->thema;
    // Placed as the screenshot mode places it.
    const int dpi = venster_dpi(hoofd);
    ShowWindow(hoofd, SW_RESTORE);
    SetWindowPos(hoofd, HWND_TOPMOST, 40, 40, schaal(1100, dpi), schaal(720, dpi), SWP_SHOWWINDOW);
    SendMessageW(hoofd, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
    for (int i = 0; i < 25; ++i) {
      pomp();
      RedrawWindow(hoofd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
      Sleep(20);
    }
    const fs::path bestand = map / ("hoofdvenster_" + std::string(thema) + "_" + std::to_string(dpi) + ".bmp");
    ASSERT_TRUE(bewaar_schermafbeelding(hoofd, bestand));
    auto bmp = lees_bestand(bestand);
    ASSERT_TRUE(bmp);
    POINT oorsprong{0, 0};
    ClientToScreen(hoofd, &oorsprong);
    RECT raam{};
    GetWindowRect(hoofd, &raam);
    RECT tegel{};
    GetWindowRect(hoofdvenster_staat()->tegels[1], &tegel);
    MapWindowPoints(nullptr, hoofd, reinterpret_cast<POINT*>(&tegel), 2);
    // The left edge at half the tile's height, one pixel wide at 96 dpi.
    const int y = (tegel.top + tegel.bottom) / 2;
    EXPECT_EQ(bmp_pixel(*bmp, oorsprong.x - raam.left + tegel.left, oorsprong.y - raam.top + y), palet.tegel_rand);
    EXPECT_EQ(bmp_pixel(*bmp, oorsprong.x - raam.left + tegel.left + schaal(4, dpi), oorsprong.y - raam.top + y),
              palet.tegel);
    DestroyWindow(hoofd);
    pomp();
  }
}

// A store kept aside because it could not be read is told of once, at the
// next start, with where its copy is; the start after that says nothing.
TEST_F(Vensters, OpzijGezetBestandWordtBijDeStartEenKeerGemeld) {
  zet_ja_nee(INSTELLING_RONDLEIDING_GEHAD, true);
  zet_instelling(INSTELLING_LAATSTE_VERSIE, VERSIE);
  zet_ja_nee(INSTELLING_APPARATEN_GEZOCHT, true);
  zet_ja_nee(INSTELLING_UPDATES_BIJ_START, false);
  laad_instellingen();  // no longer a first start: no tour
  ASSERT_TRUE(schrijf_bestand(map_.gegevens() / "mijn-post.dat", "geen post"));
  ASSERT_TRUE(bewaar_mijn_post({}));
  ASSERT_TRUE(fs::exists(map_.gegevens() / "mijn-post.dat.kapot"));
  for (const std::size_t meldingen : {1u, 0u}) {
    SCOPED_TRACE(meldingen);
    HWND hoofd = maak_hoofdvenster({});
    ASSERT_TRUE(hoofd);
    auto spel = bestuurder::speel({bestuurder::knop(IDOK, "mijn-post.dat.kapot")}, bestuurder::Daarna::Sluiten);
    pomp();  // runs the start-up message
    EXPECT_EQ(spel->gezien.size(), meldingen);
    if (meldingen) EXPECT_TRUE(bestuurder::toont(spel->gezien[0], tekst("OpzijKop")));
    spel.reset();
    DestroyWindow(hoofd);
  }
  bestuurder::timerstappen().clear();
}
