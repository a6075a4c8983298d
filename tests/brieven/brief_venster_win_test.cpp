// The letter window under Wine, driven as a user would: Ctrl+B's two
// questions open it with the skeleton; Tab, Enter and Escape in the edit box
// through the program's message loop; saving as Word and as text (the bytes
// checked), closing with and without the question, a failing write, mailing
// (caught by the mail module's fallback: the system's mapi32.dll is switched
// off for this test, or a stand-in mapi32.dll takes the call), printing
// without a printer, the model's draft, from a stand-in and from the
// stand-in engine behind the real model code, and the letter kept when its
// window cannot be made.
#include <windows.h>

#include <gmock/gmock.h>

#include <future>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "brieven/brief_opzet.h"
#include "brieven/brief_venster.h"
#include "brieven/briefsoort.h"
#include "kern/heel_schrijven.h"
#include "kern/mail.h"
#include "kern/utf8.h"
#include "kern/win_eigenaars.h"
#include "taalmodel/motor.h"
#include "tests/brieven/docx_lezen.h"
#include "tests/hulp/afdrukhulp.h"
#include "tests/hulp/bestuurder_win.h"
#include "tests/hulp/half_geschreven.h"
#include "tests/hulp/tekstregels.h"
#include "tests/hulp/testhulp.h"
#include "tests/vensters/leeshulp.h"
#include "vensters/delen/thema.h"
#include "vensters/delen/win.h"

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

const std::string BRIEFTEKST = "Gemeente Utrecht\nOns kenmerk: AB-2026-12  Datum: 3 mei\nBeste inwoner,\nU krijgt een boete.";

HWND h(Venster v) { return reinterpret_cast<HWND>(v); }

void toon(Document d) {
  ASSERT_TRUE(toon_leesvenster(nullptr));
  toon_document(LaadUitkomst{std::move(d), Bronbestand{}}, false);
  pomp();
}

// Answers the two questions in turn: the kind (a list row) and the wishes
// (typed); with annuleer_bij the question of that number (1 or 2) is cancelled.
void beantwoord_vragen(std::size_t rij, std::wstring wens, int annuleer_bij = 0) {
  auto stap = std::make_shared<int>(1);
  straks([stap, rij, wens, annuleer_bij] {
    HWND w = vind_venster(L"QuorvelKeuze");
    if (!w) return false;
    HWND veld = GetDlgItem(w, 10);
    const bool lijst = bestuurder::klasse(veld) == "ListBox";
    if (lijst != (*stap == 1)) return false;
    if (annuleer_bij == *stap) {
      PostMessageW(w, WM_COMMAND, IDCANCEL, 0);
      return true;
    }
    if (lijst) {
      SendMessageW(veld, LB_SETCURSEL, rij, 0);
    } else {
      SetWindowTextW(veld, wens.c_str());
    }
    PostMessageW(veld, WM_KEYDOWN, VK_RETURN, 0);
    return ++*stap > 2;
  });
}

bool is_opslagdialoog(HWND w) { return bestuurder::bestandsnaamveld(w) != nullptr; }

// The save dialog's own question before it replaces a file has Yes and No.
bool is_vervangvraag(HWND w) { return GetDlgItem(w, IDYES) && GetDlgItem(w, IDNO); }

HWND taakdialoog() {
  HWND m = bestuurder::eigen_venster("#32770");
  return m && IsWindowVisible(m) && !is_opslagdialoog(m) && !is_vervangvraag(m) ? m : nullptr;
}

// Answers Yes when the save dialog asks whether to replace the file.
void bevestig_vervangen() {
  straks([] {
    HWND w = bestuurder::eigen_venster("#32770");
    if (!w || !IsWindowVisible(w) || !is_vervangvraag(w)) return false;
    PostMessageW(w, WM_COMMAND, IDYES, 0);
    return true;
  });
}

std::string dialoogteksten(HWND m) {
  std::string s;
  for (const auto& k : bestuurder::kinderen(m))
    if (!k.tekst.empty()) s += k.tekst + "|";
  return s;
}

// What the user saw in the dialogs that came up.
struct Verloop {
  std::optional<std::string> voorstel;
  std::vector<std::string> dialogen;
};

// Reads the next task dialog and presses the button.
void druk_in_dialoog(Verloop& v, int knop) {
  straks([&v, knop] {
    HWND m = taakdialoog();
    if (!m) return false;
    v.dialogen.push_back(dialoogteksten(m));
    bestuurder::klik(m, knop);
    return true;
  });
}

// Answers the next save dialog with the target (none: Cancel); a message that
// follows is read and closed with OK.
void beantwoord_opslaan(Verloop& v, std::optional<fs::path> doel) {
  straks([&v, doel] {
    HWND w = bestuurder::eigen_venster("#32770");
    if (!w || !IsWindowVisible(w) || !is_opslagdialoog(w)) return false;
    HWND naam = bestuurder::bestandsnaamveld(w);
    v.voorstel = tekst_van(naam);
    if (!doel) {
      PostMessageW(w, WM_COMMAND, IDCANCEL, 0);
      return true;
    }
    SetWindowTextW(naam, breed(pad_tekst(*doel)).c_str());
    PostMessageW(w, WM_COMMAND, IDOK, 0);
    druk_in_dialoog(v, IDOK);
    return true;
  });
}

// A key pressed in the edit box, through the program's message loop.
void toets_in_tekstvak(WPARAM toets) {
  auto s = schrijfvenster_staat();
  ASSERT_TRUE(s);
  PostMessageW(h(s->tekstvak), WM_KEYDOWN, toets, 0);
  PostMessageW(h(s->tekstvak), WM_KEYUP, toets, 0xC0000001);
  pomp();
}

void schrijfopdracht(std::uint32_t id) {
  auto s = schrijfvenster_staat();
  ASSERT_TRUE(s);
  SendMessageW(h(s->venster), WM_COMMAND, id, 0);
  pomp();
}

std::string logboek() { return lees_bestand(instellingen_map() / "logboek.txt").value_or(""); }

// The text on the clipboard.
std::string klembordtekst() {
  OpenKlembord open(nullptr, 5);
  if (!open) return "(klembord dicht)";
  HANDLE blok = GetClipboardData(CF_UNICODETEXT);
  const auto* p = blok ? static_cast<const char16_t*>(GlobalLock(blok)) : nullptr;
  if (!p) return "";
  std::string uit = utf8::uit_utf16(p);
  GlobalUnlock(blok);
  return uit;
}

// Another program holding the clipboard open while it lives.
class Klembordhouder {
 public:
  Klembordhouder() {
    draad_ = std::thread([this] {
      OpenKlembord open(nullptr);
      open_.set_value(static_cast<bool>(open));
      los_.get_future().wait();
    });
    EXPECT_TRUE(open_.get_future().get()) << "the clipboard could not be held";
  }
  ~Klembordhouder() {
    los_.set_value();
    draad_.join();
  }

 private:
  std::promise<bool> open_;
  std::promise<void> los_;
  std::thread draad_;
};

// Refuses to make the letter window, as Windows does when it cannot.
LRESULT CALLBACK weiger_briefvenster(int code, WPARAM w, LPARAM l) {
  if (code == HCBT_CREATEWND && bestuurder::klasse(reinterpret_cast<HWND>(w)) == "QuorvelSchrijven") return 1;
  return CallNextHookEx(nullptr, code, w, l);
}

std::string brieftekst() {
  auto s = schrijfvenster_staat();
  return s ? tekst_van(h(s->tekstvak)) : std::string();
}

// What mailing handed to the fallback.
struct Mailverslag {
  std::vector<fs::path> bijlagen;
  std::vector<std::string> links;
};
Mailverslag* mailverslag = nullptr;

class Briefvenster : public Leesvenster {
 protected:
  void SetUp() override {
    Leesvenster::SetUp();
    ASSERT_TRUE(maak_mappen(map_.gegevens()));
    mailverslag = &mail_;
    zet_mail_vensterhulp({[](void*, const fs::path& bestand) {
                            mailverslag->bijlagen.push_back(bestand);
                            return true;
                          },
                          [](void*, std::string_view adres) { mailverslag->links.emplace_back(adres); },
                          [](void*, std::string_view, std::string_view, bool) {}});
    oud_tmp_ = omgevingsvariabele("TMP").value_or("");
    oud_temp_ = omgevingsvariabele("TEMP").value_or("");
    ASSERT_TRUE(maak_mappen(map_.map() / "temp"));
    zet_omgeving("TMP", pad_tekst(map_.map() / "temp"));
    zet_omgeving("TEMP", pad_tekst(map_.map() / "temp"));
    toon(document_uit_tekst("Scan brief.pdf", BRIEFTEKST));
    document_ = *leesvenster_staat()->document;
  }
  void TearDown() override {
    bestuurder::stop_timerstappen();
    if (auto s = schrijfvenster_staat()) DestroyWindow(h(s->venster));
    zet_briefmodel({});
    zet_mail_vensterhulp({});
    zet_mapi_bibliotheek({});
    mailverslag = nullptr;
    stop_motor();
    for (const char* v : {"QUORVEL_TAALMODEL", "QUORVEL_NEP_MAPI_VERSLAG", "QUORVEL_NEP_MAPI_CODE"})
      zet_omgeving(v, "");
    zet_omgeving("TMP", oud_tmp_);
    zet_omgeving("TEMP", oud_temp_);
    Leesvenster::TearDown();
  }
  // Ctrl+B with the kind of the row and the wishes.
  void schrijf(std::size_t rij, const std::wstring& wens) {
    beantwoord_vragen(rij, wens);
    opdracht(LEES_SCHRIJVEN);
    pomp();
  }
  std::string opzet(std::size_t rij, const std::string& wens) {
    return crlf_regeleinden(brief_opzet(BRIEFSOORTEN[rij], wens, afzender_van_brief(document_.tekst),
                                        document_.titel, document_.tekst));
  }
  Document document_;
  Mailverslag mail_;
  std::string oud_tmp_, oud_temp_;
};

}  // namespace

TEST_F(Briefvenster, CtrlBOpentDeOpzet) {
  schrijf(2, L"Waarom een boete?");
  auto s = schrijfvenster_staat();
  ASSERT_TRUE(s);
  EXPECT_EQ(s->naam, "Ask a question - Scan brief");
  EXPECT_EQ(bestuurder::klasse(h(s->venster)), "QuorvelSchrijven");
  EXPECT_EQ(bestuurder::venstertekst(h(s->venster)), "Ask a question - Scan brief - Quorvel");
  EXPECT_EQ(bestuurder::getoonde_tekst(h(s->kop)), s->naam);
  EXPECT_EQ(brieftekst(), opzet(2, "Waarom een boete?"));
  EXPECT_THAT(brieftekst(), HasSubstr("\r\nYour reference: AB-2026-12\r\n"));
  std::vector<std::string> knoppen;
  for (Venster k : s->knoppen) knoppen.push_back(bestuurder::venstertekst(h(k)));
  EXPECT_THAT(knoppen, ElementsAre("&Save (Ctrl+S)", "&Print (Ctrl+P)", "&Copy (Ctrl+Shift+C)", "&Email (Ctrl+M)",
                                   "C&lose (Escape)"));
  EXPECT_TRUE(IsZoomed(h(s->venster)));
  EXPECT_TRUE(bestuurder::krijgt_focus(h(s->tekstvak)));
  DWORD begin = 9, eind = 9;
  SendMessageW(h(s->tekstvak), EM_GETSEL, reinterpret_cast<WPARAM>(&begin), reinterpret_cast<LPARAM>(&eind));
  EXPECT_EQ(begin, 0u);
  EXPECT_EQ(eind, 0u);
  // The four shortcuts.
  ACCEL toetsen[8]{};
  ASSERT_EQ(CopyAcceleratorTableW(reinterpret_cast<HACCEL>(s->sneltoetsen), toetsen, 8), 4);
  std::vector<std::pair<int, int>> gezien;
  for (int i = 0; i < 4; ++i) gezien.emplace_back(toetsen[i].key | ((toetsen[i].fVirt & FSHIFT) ? 0x100 : 0), toetsen[i].cmd);
  EXPECT_THAT(gezien, ElementsAre(std::pair{'S', 101}, std::pair{'P', 102}, std::pair{'C' | 0x100, 103},
                                  std::pair{'M', 104}));

  // Ctrl+B again: before anything is asked or dictated, the open letter
  // comes to the front with the question whether to go on with it. Going on
  // asks nothing more and leaves it as it was.
  SendMessageW(h(s->tekstvak), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"Eigen regel. "));
  const std::string bewerkt = brieftekst();
  SetForegroundWindow(leesvenster_hwnd());
  {
    auto spel = bestuurder::speel({bestuurder::knop(6003, tekst("BriefVerderSchrijven"))},
                                  bestuurder::Daarna::Sluiten);
    opdracht(LEES_SCHRIJVEN);
    pomp();
    EXPECT_EQ(spel->fout, "");
    ASSERT_EQ(spel->gezien.size(), 1u);
    EXPECT_TRUE(bestuurder::toont(spel->gezien[0], tekst("BriefNieuweBeginnen")));
    EXPECT_THAT(spel->onverwacht, IsEmpty());
  }
  auto opnieuw = schrijfvenster_staat();
  ASSERT_TRUE(opnieuw);
  EXPECT_EQ(opnieuw->venster, s->venster);
  EXPECT_EQ(brieftekst(), bewerkt);
  EXPECT_EQ(GetForegroundWindow(), h(s->venster));

  // Starting anew: the edited letter's close question, then the two
  // questions, and the new letter in a window of its own.
  {
    auto spel = bestuurder::speel({bestuurder::knop(6004, tekst("BriefNieuweBeginnen")),
                                   bestuurder::knop(6002, tekst("BriefNietOpslaan"))});
    beantwoord_vragen(3, L"Graag een nieuwe afspraak");
    opdracht(LEES_SCHRIJVEN);
    pomp();
    EXPECT_EQ(spel->fout, "");
    EXPECT_EQ(spel->gezien.size(), 2u);
  }
  auto nieuw = schrijfvenster_staat();
  ASSERT_TRUE(nieuw);
  EXPECT_FALSE(IsWindow(h(s->venster)));
  EXPECT_EQ(brieftekst(), opzet(3, "Graag een nieuwe afspraak"));
}

TEST_F(Briefvenster, VraagAnnulerenOpentNiets) {
  for (int vraag : {1, 2}) {
    beantwoord_vragen(0, L"x", vraag);
    opdracht(LEES_SCHRIJVEN);
    pomp();
    EXPECT_FALSE(schrijfvenster_staat()) << vraag;
  }
}

TEST_F(Briefvenster, TabEnterEscape) {
  schrijf(5, L"");
  auto s = schrijfvenster_staat();
  ASSERT_TRUE(s);
  const std::string voor = brieftekst();
  toets_in_tekstvak(VK_RETURN);
  EXPECT_EQ(brieftekst(), "\r\n" + voor);
  toets_in_tekstvak(VK_TAB);
  EXPECT_TRUE(bestuurder::krijgt_focus(h(s->knoppen[0])));
  EXPECT_EQ(brieftekst(), "\r\n" + voor);
  SetFocus(h(s->tekstvak));
  // Escape asks the close question; Cancel keeps the window.
  Verloop v;
  druk_in_dialoog(v, IDCANCEL);
  toets_in_tekstvak(VK_ESCAPE);
  ASSERT_EQ(v.dialogen.size(), 1u);
  EXPECT_THAT(v.dialogen[0], HasSubstr("Your letter has not been saved yet"));
  EXPECT_THAT(v.dialogen[0], HasSubstr("Don't save"));
  ASSERT_TRUE(schrijfvenster_staat());
  // Don't save closes it and brings the reading window back.
  druk_in_dialoog(v, 6002);
  toets_in_tekstvak(VK_ESCAPE);
  EXPECT_FALSE(schrijfvenster_staat());
  EXPECT_EQ(GetForegroundWindow(), leesvenster_hwnd());
}

TEST_F(Briefvenster, OpslaanAlsWordEnAlsTekst) {
  schrijf(0, L"Ik ben het er niet mee eens.");
  ASSERT_TRUE(schrijfvenster_staat());
  const std::string brief = brieftekst();
  const fs::path docx = map_.map() / "map met spatie" / "bezwaar \xC3\xAB.docx";
  ASSERT_TRUE(maak_mappen(docx.parent_path()));
  Verloop v;
  beantwoord_opslaan(v, docx);
  schrijfopdracht(BriefBewaren);
  EXPECT_EQ(v.voorstel, "Make an objection - Scan brief.docx");
  ASSERT_EQ(v.dialogen.size(), 1u);
  EXPECT_THAT(v.dialogen[0], HasSubstr("Letter saved"));
  EXPECT_THAT(v.dialogen[0], HasSubstr("Your letter is in " + pad_tekst(docx) + "."));
  auto terug = lees_docx_terug(lees_bestand(docx).value_or(""));
  ASSERT_TRUE(terug);
  EXPECT_EQ(terug->titel, "Make an objection - Scan brief");
  EXPECT_EQ(terug->alineas, crlf_regels(brief));
  EXPECT_TRUE(schrijfvenster_staat()->opgeslagen);
  EXPECT_TRUE(bestuurder::krijgt_focus(h(schrijfvenster_staat()->tekstvak)));

  // As brief.TXT: byte order mark and CR LF.
  const fs::path txt = map_.map() / "brief.TXT";
  beantwoord_opslaan(v, txt);
  schrijfopdracht(BriefBewaren);
  EXPECT_EQ(lees_bestand(txt).value_or(""), "\xEF\xBB\xBF" + brief);

  // Saved and unchanged: closing asks nothing.
  Dialoogkijker kijker;
  schrijfopdracht(BriefSluiten);
  EXPECT_FALSE(schrijfvenster_staat());
  EXPECT_TRUE(kijker.teksten().empty()) << kijker.alles();
}

TEST_F(Briefvenster, NaOpslaanEnWijzigenVraagtHetWeer) {
  schrijf(1, L"");
  Verloop v;
  beantwoord_opslaan(v, map_.map() / "brief.docx");
  schrijfopdracht(BriefBewaren);
  ASSERT_TRUE(schrijfvenster_staat()->opgeslagen);
  SendMessageW(h(schrijfvenster_staat()->tekstvak), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"PS. "));
  druk_in_dialoog(v, IDCANCEL);
  schrijfopdracht(BriefSluiten);
  ASSERT_EQ(v.dialogen.size(), 2u);
  EXPECT_THAT(v.dialogen[1], HasSubstr("Your letter has not been saved yet"));
  EXPECT_TRUE(schrijfvenster_staat());
}

TEST_F(Briefvenster, OpslaanVanuitSluitvraag) {
  schrijf(3, L"");
  // Save, then cancel the save dialog: the window stays.
  Verloop v;
  druk_in_dialoog(v, 6001);
  beantwoord_opslaan(v, std::nullopt);
  schrijfopdracht(BriefSluiten);
  EXPECT_TRUE(v.voorstel);
  EXPECT_TRUE(schrijfvenster_staat());
  // Save and a file: the window closes.
  const fs::path doel = map_.map() / "uitstel.docx";
  Verloop w;
  druk_in_dialoog(w, 6001);
  straks([&w, doel] {
    HWND d = bestuurder::eigen_venster("#32770");
    if (!d || !IsWindowVisible(d) || !is_opslagdialoog(d)) return false;
    SetWindowTextW(bestuurder::bestandsnaamveld(d), breed(pad_tekst(doel)).c_str());
    PostMessageW(d, WM_COMMAND, IDOK, 0);
    druk_in_dialoog(w, IDOK);
    return true;
  });
  schrijfopdracht(BriefSluiten);
  EXPECT_FALSE(schrijfvenster_staat());
  EXPECT_TRUE(is_bestand(doel));
}

TEST_F(Briefvenster, MisluktSchrijvenLaatEerdereBriefHeel) {
  schrijf(4, L"");
  const fs::path doel = map_.map() / "fout.docx";
  ASSERT_TRUE(schrijf_bestand(doel, "de eerdere brief"));
  const Bestandsschrijver vorige = zet_bestandsschrijver(&half_en_dan_vol);
  Verloop v;
  bevestig_vervangen();
  beantwoord_opslaan(v, doel);
  schrijfopdracht(BriefBewaren);
  zet_bestandsschrijver(vorige);
  ASSERT_EQ(v.dialogen.size(), 1u);
  EXPECT_THAT(v.dialogen[0], HasSubstr("Saving failed"));
  EXPECT_THAT(v.dialogen[0], HasSubstr("os error 112"));
  EXPECT_EQ(lees_bestand(doel).value_or(""), "de eerdere brief");
  EXPECT_THAT(half_geschreven_in(doel.parent_path()), IsEmpty());
  ASSERT_TRUE(schrijfvenster_staat());
  EXPECT_FALSE(schrijfvenster_staat()->opgeslagen);
}

// A letter window that cannot be made (refused here as Windows refuses a
// window it cannot create) loses nothing: the letter goes to the clipboard
// and the user is told; with the clipboard held by another program, saving
// is offered, and offered again when the save dialog is cancelled.
TEST_F(Briefvenster, ZonderVensterBlijftDeBriefBewaard) {
  Haak weiger(SetWindowsHookExW(WH_CBT, weiger_briefvenster, nullptr, GetCurrentThreadId()));
  ASSERT_TRUE(weiger);

  Verloop v;
  druk_in_dialoog(v, IDOK);
  schrijf(2, L"Waarom een boete?");
  EXPECT_FALSE(schrijfvenster_staat());
  ASSERT_EQ(v.dialogen.size(), 1u);
  EXPECT_THAT(v.dialogen[0], HasSubstr(tekst("BriefVensterMislukt")));
  EXPECT_THAT(v.dialogen[0], HasSubstr(tekst("BriefVensterKlembordTekst")));
  EXPECT_EQ(klembordtekst(), opzet(2, "Waarom een boete?"));
  EXPECT_THAT(logboek(), HasSubstr("Briefvenster maken lukte niet (fout "));
  EXPECT_THAT(logboek(), HasSubstr("De brief staat op het klembord."));

  ASSERT_TRUE(tekst_naar_klembord(nullptr, "oud"));
  Klembordhouder houder;
  const fs::path doel = map_.map() / "vraag.txt";
  Verloop w;
  druk_in_dialoog(w, 6001);
  straks([&w, doel] {
    HWND d = bestuurder::eigen_venster("#32770");
    if (!d || !IsWindowVisible(d) || !is_opslagdialoog(d)) return false;
    PostMessageW(d, WM_COMMAND, IDCANCEL, 0);
    druk_in_dialoog(w, 6001);
    beantwoord_opslaan(w, doel);
    return true;
  });
  schrijf(2, L"Waarom een boete?");
  EXPECT_FALSE(schrijfvenster_staat());
  ASSERT_EQ(w.dialogen.size(), 3u);
  EXPECT_THAT(w.dialogen[0], HasSubstr(tekst("BriefVensterBewarenTekst")));
  EXPECT_EQ(w.dialogen[1], w.dialogen[0]);
  EXPECT_THAT(w.dialogen[2], HasSubstr("Your letter is in " + pad_tekst(doel) + "."));
  EXPECT_EQ(w.voorstel, "Ask a question - Scan brief.docx");
  EXPECT_EQ(lees_bestand(doel).value_or(""), "\xEF\xBB\xBF" + opzet(2, "Waarom een boete?"));
  EXPECT_THAT(logboek(), HasSubstr("De brief op het klembord zetten lukte niet; opslaan aangeboden."));
}

TEST_F(Briefvenster, MailenMetDeNaamVanDeBrief) {
  Bibliotheek mapi(LoadLibraryExW(mapi_bibliotheek().c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
  ASSERT_FALSE(mapi) << "run with WINEDLLOVERRIDES naming mapi32= (ctest sets it)";
  schrijf(0, L"");
  const std::string brief = brieftekst();
  schrijfopdracht(BriefMailen);
  const fs::path verwacht = mailmap() / "Make an objection - Scan brief.docx";
  EXPECT_THAT(mail_.bijlagen, ElementsAre(verwacht));
  EXPECT_THAT(mail_.links, ElementsAre(mail_link("Make an objection - Scan brief")));
  auto terug = lees_docx_terug(lees_bestand(verwacht).value_or(""));
  ASSERT_TRUE(terug);
  EXPECT_EQ(terug->alineas, crlf_regels(brief));
  EXPECT_FALSE(schrijfvenster_staat()->opgeslagen);
  EXPECT_TRUE(bestuurder::krijgt_focus(h(schrijfvenster_staat()->tekstvak)));
}

// Through a stand-in mapi32.dll: the Unicode call, modal to the letter
// window, with the letter's DOCX and its name and nothing more; a MAPI error
// ends in the fallback, the user closing the compose window does not. The
// copy is removed once MAPI returned, kept for the fallback.
TEST_F(Briefvenster, MailenViaMapi) {
  zet_mapi_bibliotheek(pad(NEP_MAPI));
  const fs::path opname = map_.map() / "mapi.txt";
  zet_omgeving("QUORVEL_NEP_MAPI_VERSLAG", pad_tekst(opname));
  schrijf(0, L"");
  const std::string brief = brieftekst();
  const std::string venster = std::to_string(reinterpret_cast<ULONG_PTR>(h(schrijfvenster_staat()->venster)));
  const fs::path verwacht = mailmap() / "Make an objection - Scan brief.docx";
  struct Geval {
    const char* code;
    bool terugval;
  };
  for (Geval g : {Geval{"0", false}, Geval{"1", false}, Geval{"26", true}}) {
    SCOPED_TRACE(g.code);
    zet_omgeving("QUORVEL_NEP_MAPI_CODE", g.code);
    fs::remove(opname);
    mail_ = {};
    schrijfopdracht(BriefMailen);
    const std::string o = lees_bestand(opname).value_or("");
    EXPECT_THAT(o, HasSubstr("functie=MAPISendMailW\nsessie=0\nvenster=" + venster + "\nvlaggen=9\n"));
    EXPECT_THAT(o, HasSubstr("onderwerp=Make an objection - Scan brief\ntekst=(null)\n"));
    EXPECT_THAT(o, HasSubstr("aantal_ontvangers=0\naantal_bijlagen=1\n"));
    EXPECT_THAT(o, HasSubstr("bijlage=4294967295|" + pad_tekst(verwacht) +
                             "|Make an objection - Scan brief.docx|(null)\n"));
    EXPECT_EQ(mail_.bijlagen.size(), g.terugval ? 1u : 0u);
    // Once MAPI has the copy it goes; the fallback's user still needs it.
    EXPECT_EQ(fs::exists(verwacht), g.terugval);
  }
  auto terug = lees_docx_terug(lees_bestand(verwacht).value_or(""));
  ASSERT_TRUE(terug);
  EXPECT_EQ(terug->alineas, crlf_regels(brief));
  EXPECT_THAT(logboek(), HasSubstr("Mailen via MAPI gelukt."));
  EXPECT_THAT(logboek(), HasSubstr("Mailen via MAPI lukte niet (26); bestand op het klembord."));
  EXPECT_FALSE(schrijfvenster_staat()->opgeslagen);
}

TEST_F(Briefvenster, AfdrukkenZonderPrinter) {
  schrijf(0, L"");
  Dialoogkijker kijker;
  schrijfopdracht(BriefAfdrukken);
  // Only the print dialog's own notice: choosing no printer shows nothing more.
  EXPECT_EQ(kijker.teksten().size(), 1u) << kijker.alles();
  EXPECT_EQ(kijker.alles().find("Sent to the printer"), std::string::npos);
  EXPECT_EQ(kijker.alles().find("Printing failed"), std::string::npos);
  EXPECT_TRUE(bestuurder::krijgt_focus(h(schrijfvenster_staat()->tekstvak)));
}

TEST_F(Briefvenster, ConceptVanHetModel) {
  zet_briefmodel({[] { return true; },
                  [](const std::string&, const std::string&, int,
                     const std::atomic<bool>*) -> Resultaat<std::string> {
                    return std::string("Geachte heer,\n\n**Ik** vraag om uitstel van de betaling, want mijn "
                                       "uitkering komt pas later deze maand.\nMet vriendelijke groet");
                  }});
  schrijf(3, L"uitstel");
  ASSERT_TRUE(schrijfvenster_staat());
  EXPECT_EQ(brieftekst(), "Geachte heer,\r\n\r\nIk vraag om uitstel van de betaling, want mijn uitkering komt pas "
                          "later deze maand.\r\nMet vriendelijke groet");
}

// The draft through the real model code and the stand-in engine: the
// question carries the letter and the wishes with room for 1200 tokens; a
// long answer loses its "**", a short one or a failing engine leaves the
// skeleton (and the failure in the logbook).
TEST_F(Briefvenster, ConceptVanDeMotor) {
  const fs::path model = map_.map() / "model";
  ASSERT_TRUE(maak_mappen(model / "motor"));
  ASSERT_TRUE(schrijf_bestand(model / "motor" / "llama-server.exe", lees_bestand(pad(NEPMOTOR)).value_or("")));
  ASSERT_TRUE(schrijf_bestand(model / "model.gguf", "GGUF"));
  ASSERT_TRUE(schrijf_bestand(model / "mmproj.gguf", "GGUF"));
  zet_omgeving("QUORVEL_TAALMODEL", pad_tekst(model));
  const std::string lang = "Geachte heer, **Ik** vraag om uitstel van de betaling, want mijn uitkering komt later.";
  const std::string tachtig(80, 'k');
  struct Geval {
    std::string script;
    std::optional<std::string> brief;  // none: the skeleton
  };
  const Geval gevallen[] = {
      {"antwoord " + lang, "Geachte heer, Ik vraag om uitstel van de betaling, want mijn uitkering komt later."},
      {"antwoord " + tachtig + "k", tachtig + "k"},
      {"antwoord " + tachtig, std::nullopt},
      {"chat 500", std::nullopt},
  };
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.script.substr(0, 30));
    ASSERT_TRUE(schrijf_bestand(model / "motor" / "nepmotor.txt", g.script + "\n"));
    fs::remove(model / "motor" / "nepmotor-verzoeken.txt");
    schrijf(3, L"uitstel");
    ASSERT_TRUE(schrijfvenster_staat());
    EXPECT_EQ(brieftekst(), g.brief ? *g.brief : opzet(3, "uitstel"));
    const std::string verzoek = lees_bestand(model / "motor" / "nepmotor-verzoeken.txt").value_or("");
    EXPECT_THAT(verzoek, HasSubstr("\"max_tokens\":1200"));
    EXPECT_THAT(verzoek, HasSubstr("U krijgt een boete."));
    EXPECT_THAT(verzoek, HasSubstr("uitstel"));
    DestroyWindow(h(schrijfvenster_staat()->venster));
    pomp();
  }
  EXPECT_THAT(logboek(), HasSubstr("Brief schrijven met het taalmodel: "));
}

// Nothing of the window is cut or overlaps at the display's scale: every part
// inside the client area, no two overlapping, every caption and the
// explanation's wrapped lines within their control. The 200 % run gives this
// test a prefix of its own and names the scale in QUORVEL_PROEF_DPI.
TEST_F(Briefvenster, IndelingOpDeSchaalVanHetScherm) {
  schrijf(0, L"");
  auto s = schrijfvenster_staat();
  ASSERT_TRUE(s);
  HWND w = h(s->venster);
  if (auto dpi = omgevingsvariabele("QUORVEL_PROEF_DPI")) {
    EXPECT_EQ(venster_dpi(w), std::stoi(*dpi));
  }
  RECT c{};
  GetClientRect(w, &c);
  struct Deel {
    std::string naam;
    HWND v;
    UINT opmaak;  // how its text is laid out; 0: not measured
  };
  std::vector<Deel> delen{{"kop", h(s->kop), DT_SINGLELINE}, {"uitleg", h(s->uitleg), DT_WORDBREAK}};
  for (Venster k : s->knoppen) delen.push_back({bestuurder::venstertekst(h(k)), h(k), DT_SINGLELINE});
  delen.push_back({"tekstvak", h(s->tekstvak), 0});
  std::vector<RECT> plekken;
  for (const Deel& d : delen) {
    SCOPED_TRACE(d.naam);
    RECT r{};
    GetWindowRect(d.v, &r);
    MapWindowPoints(nullptr, w, reinterpret_cast<POINT*>(&r), 2);
    EXPECT_GE(r.left, 0);
    EXPECT_GE(r.top, 0);
    EXPECT_LE(r.right, c.right);
    EXPECT_LE(r.bottom, c.bottom);
    for (const RECT& ander : plekken) {
      RECT samen{};
      EXPECT_FALSE(IntersectRect(&samen, &r, &ander));
    }
    plekken.push_back(r);
    if (!d.opmaak) continue;
    VensterApparaat dc(d.v);
    Gekozen lettertype(dc.get(), reinterpret_cast<HGDIOBJ>(SendMessageW(d.v, WM_GETFONT, 0, 0)));
    const std::wstring t = breed(bestuurder::venstertekst(d.v));
    RECT nodig{0, 0, r.right - r.left, 0};
    DrawTextW(dc.get(), t.c_str(), static_cast<int>(t.size()), &nodig,
              DT_CALCRECT | DT_NOPREFIX | DT_EDITCONTROL | d.opmaak);
    EXPECT_LE(nodig.bottom - nodig.top, r.bottom - r.top);
    EXPECT_LE(nodig.right - nodig.left, r.right - r.left);
  }
  // A moment on the screen, for whoever looks at it.
  for (int i = 0; i < 25; ++i) {
    pomp();
    Sleep(40);
  }
}

TEST_F(Briefvenster, KleurenVanHetThema) {
  struct Geval {
    const char* thema;
    bool hoog_contrast;
  };
  for (const Geval& g : {Geval{"licht", false}, Geval{"donker", false}, Geval{"licht", true}}) {
    SCOPED_TRACE(std::string(g.thema) + (g.hoog_contrast ? " hoog contrast" : ""));
    zet_instelling("thema", g.thema);
    zet_hoog_contrast(g.hoog_contrast);
    const Thema thema = huidig_thema();
    schrijf(0, L"");
    auto s = schrijfvenster_staat();
    ASSERT_TRUE(s);
    Apparaat dc(CreateCompatibleDC(nullptr));
    const auto kwast = SendMessageW(h(s->venster), WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc.get()),
                                    reinterpret_cast<LPARAM>(h(s->tekstvak)));
    EXPECT_EQ(kwast, reinterpret_cast<LRESULT>(s->achtergrond));
    EXPECT_EQ(GetBkColor(dc.get()), thema.veld);
    EXPECT_EQ(GetTextColor(dc.get()), thema.tekst);
    SendMessageW(h(s->venster), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc.get()),
                 reinterpret_cast<LPARAM>(h(s->uitleg)));
    EXPECT_EQ(GetBkColor(dc.get()), thema.achtergrond);
    EXPECT_EQ(GetDCBrushColor(dc.get()), thema.achtergrond);
    // A moment on the screen, for whoever looks at it.
    for (int i = 0; i < 25; ++i) {
      pomp();
      Sleep(40);
    }
    DestroyWindow(h(s->venster));
    pomp();
  }
  zet_hoog_contrast(std::nullopt);
}
