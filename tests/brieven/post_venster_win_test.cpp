// The My post window under Wine, driven as a user would from a thread timer
// while its choice windows run: listing all letters and one kind, searching,
// opening (a moved file opens its stored text), changing the kind, removing
// after a question, clearing, the empty store; a letter shown in the reading window is
// recorded, and the main window's Keep My post switch with its question.
#include <windows.h>

#include <gmock/gmock.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "brieven/briefsoort.h"
#include "brieven/post.h"
#include "brieven/post_venster.h"
#include "kern/beschermd.h"
#include "kern/instellingen.h"
#include "kern/teksten.h"
#include "kern/win_eigenaars.h"
#include "tests/hulp/bestuurder_win.h"
#include "tests/vensters/leeshulp.h"
#include "vensters/hoofdvenster.h"
#include "vensters/hoofdvenster_win.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// What the user saw in one window: the choice window's label, rows and
// selected row, or a task dialog's texts.
struct Gezien {
  std::string label;
  std::vector<std::string> rijen;
  long gekozen = -1;
  std::string teksten;
};

// One step of the user: answer a choice window (a row, a typed text, or
// Cancel), press a task dialog's button, or do something in between.
struct Stap {
  enum Soort { Rij, Typ, Annuleer, Knop, Doe } soort;
  std::size_t rij = 0;
  std::wstring tekst;
  int knop = IDOK;
  std::function<void()> doe;
};
Stap rij(std::size_t r) { return {Stap::Rij, r, L"", 0, {}}; }
Stap typ(std::wstring t) { return {Stap::Typ, 0, std::move(t), 0, {}}; }
Stap annuleer() { return {Stap::Annuleer, 0, L"", 0, {}}; }
Stap knop(int k) { return {Stap::Knop, 0, L"", k, {}}; }
Stap doe(std::function<void()> f) { return {Stap::Doe, 0, L"", 0, std::move(f)}; }

struct Verloop {
  std::vector<Stap> stappen;
  std::size_t volgende = 0;
  HWND vorige = nullptr;
  int pogingen = 0;
  std::vector<Gezien> gezien;
};

Gezien lees_venster(HWND w, bool keuze) {
  Gezien g;
  for (const auto& k : bestuurder::kinderen(w)) {
    if (keuze && k.klasse == "Static" && g.label.empty()) g.label = k.tekst;
    if (!keuze && !k.tekst.empty()) g.teksten += k.tekst + "\n";
  }
  if (!keuze) return g;
  HWND lijst = GetDlgItem(w, 10);
  if (bestuurder::klasse(lijst) != "ListBox") return g;
  auto n = SendMessageW(lijst, LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < n; ++i) {
    std::wstring r(static_cast<std::size_t>(SendMessageW(lijst, LB_GETTEXTLEN, i, 0)) + 1, L'\0');
    r.resize(static_cast<std::size_t>(SendMessageW(lijst, LB_GETTEXT, i, reinterpret_cast<LPARAM>(r.data()))));
    g.rijen.push_back(utf8::uit_utf16(std::u16string(r.begin(), r.end())));
  }
  g.gekozen = static_cast<long>(SendMessageW(lijst, LB_GETCURSEL, 0, 0));
  return g;
}

// Plays the steps from a timer while the dialog runs; a step that finds no
// window within about 15 seconds fails the test and closes what is open.
std::shared_ptr<Verloop> speel(std::vector<Stap> stappen) {
  auto v = std::make_shared<Verloop>();
  v->stappen = std::move(stappen);
  straks([v] {
    while (v->volgende < v->stappen.size() && v->stappen[v->volgende].soort == Stap::Doe)
      v->stappen[v->volgende++].doe();
    if (v->volgende >= v->stappen.size()) return true;
    Stap& s = v->stappen[v->volgende];
    bool keuze = s.soort != Stap::Knop;
    HWND w = vind_venster(keuze ? L"QuorvelKeuze" : L"#32770");
    if (!w || (w == v->vorige && IsWindow(w))) {
      if (++v->pogingen < 500) return false;
      ADD_FAILURE() << "Geen venster voor stap " << v->volgende;
      for (const wchar_t* k : {L"QuorvelKeuze", L"#32770"})
        if (HWND o = vind_venster(k)) PostMessageW(o, WM_CLOSE, 0, 0);
      return false;
    }
    v->pogingen = 0;
    v->gezien.push_back(lees_venster(w, keuze));
    if (s.soort == Stap::Rij) {
      SendMessageW(GetDlgItem(w, 10), LB_SETCURSEL, s.rij, 0);
      PostMessageW(GetDlgItem(w, 10), WM_KEYDOWN, VK_RETURN, 0);
    } else if (s.soort == Stap::Typ) {
      SetWindowTextW(GetDlgItem(w, 10), s.tekst.c_str());
      PostMessageW(GetDlgItem(w, 10), WM_KEYDOWN, VK_RETURN, 0);
    } else if (s.soort == Stap::Annuleer) {
      PostMessageW(w, WM_COMMAND, IDCANCEL, 0);
    } else {
      bestuurder::klik(w, s.knop);
    }
    v->vorige = w;
    ++v->volgende;
    return false;
  });
  return v;
}

Poststuk stuk(std::string datum, std::string naam, std::string afzender, std::string pad, std::string tekst,
              std::string soort) {
  return {std::move(datum), std::move(naam), std::move(afzender), std::move(pad), std::move(tekst), std::move(soort)};
}

class MijnPost : public Leesvenster {
 protected:
  void SetUp() override {
    Leesvenster::SetUp();
    ASSERT_TRUE(maak_mappen(map_.gegevens()));
    polis_ = map_.map() / "polis.txt";
    ASSERT_TRUE(schrijf_bestand(polis_, "CZ\nUw zorgverzekering 2026\n"));
    stukken_ = {
        stuk("2026-03-02 14:05", "aanslag.pdf", "Belastingdienst", pad_tekst(map_.map() / "verplaatst.pdf"),
             "Belastingdienst\r\nUw aanslag 2026\r\n", "belasting"),
        stuk("2026-03-01 09:00", "polis.txt", "CZ", pad_tekst(polis_), "CZ\r\nUw zorgverzekering 2026\r\n", "zorg"),
        stuk("2026-02-01 09:00", "huisarts.txt", "Huisarts", "", "Huisarts\r\nKoffie in het café\r\n", "zorg"),
    };
    ASSERT_TRUE(bewaar_mijn_post(stukken_));
  }
  void TearDown() override {
    bestuurder::stop_timerstappen();
    Leesvenster::TearDown();
  }
  std::vector<std::string> namen() {
    std::vector<std::string> uit;
    for (const auto& s : laad_mijn_post()) uit.push_back(s.naam + ":" + s.soort);
    return uit;
  }
  fs::path polis_;
  std::vector<Poststuk> stukken_;
};

}  // namespace

TEST_F(MijnPost, LijstenZoekenSoortEnWeg) {
  const std::vector<std::string> eerste = {"Search My post", "All post (3)", "Taxes and allowances (1)",
                                           "Care and health (2)", "Clear My post completely"};
  auto v = speel({
      rij(3),
      annuleer(),
      rij(0),
      typ(L"CAFE"),
      rij(0),
      rij(1),
      rij(2),
      rij(1),
      rij(1),
      doe([] { voeg_toe_aan_post(document_uit_tekst("nieuw.txt", "Een nieuwe brief"), ""); }),
      rij(2),
      knop(IDYES),
      annuleer(),
  });
  toon_mijn_post(nullptr);
  ASSERT_EQ(v->volgende, v->stappen.size());
  ASSERT_EQ(v->gezien.size(), 12u);
  const auto& g = v->gezien;
  EXPECT_EQ(g[0].label, "What do you want to see?");
  EXPECT_EQ(g[0].rijen, eerste);
  EXPECT_EQ(g[0].gekozen, 1);
  // One kind, in list order.
  EXPECT_EQ(g[1].label, "Care and health");
  EXPECT_EQ(g[1].rijen, (std::vector<std::string>{post_regel(stukken_[1]), post_regel(stukken_[2])}));
  EXPECT_EQ(g[1].gekozen, 0);
  // Searching folds case and accents.
  EXPECT_EQ(g[3].label, "What are you looking for? Type a word, a name or a date:");
  EXPECT_EQ(g[4].label, "1 letter found with \"CAFE\":");
  EXPECT_EQ(g[4].rijen, (std::vector<std::string>{"1 February 2026, 09.00 - Huisarts - huisarts.txt"}));
  EXPECT_EQ(g[5].label, "1 February 2026, 09.00 - Huisarts - huisarts.txt");
  EXPECT_EQ(g[5].rijen, (std::vector<std::string>{"Open and read", "Change type", "Remove from My post"}));
  // Change type: the current kind preselected; Bank chosen.
  EXPECT_EQ(g[6].label, "Which type does this letter belong to?");
  EXPECT_EQ(g[6].rijen.size(), 7u);
  EXPECT_EQ(g[6].gekozen, 1);
  EXPECT_EQ(g[7].rijen[4], "Bank (1)");
  // All letters; the second is removed after a new letter came in meanwhile.
  EXPECT_EQ(g[8].label, "The last 3 letters and documents you read, newest first:");
  EXPECT_EQ(g[9].label, post_regel(stukken_[1]));
  EXPECT_THAT(g[10].teksten,
              HasSubstr("Are you sure you want to remove this letter from My post? " + post_regel(stukken_[1])));
  EXPECT_EQ(g[11].rijen[1], "All post (3)");
  EXPECT_THAT(namen(), ElementsAre("nieuw.txt:overig", "aanslag.pdf:belasting", "huisarts.txt:bank"));
  EXPECT_TRUE(fs::exists(polis_));  // removing never touches the letter's own file
}

// Removing asks first; for a scan that was never saved the question says
// that its text is kept nowhere else. No keeps it, Yes removes it.
TEST_F(MijnPost, WegAlleenNaEenVraag) {
  auto v = speel({rij(1), rij(2), rij(2), knop(IDNO), rij(1), rij(2), rij(2), knop(IDYES), annuleer()});
  toon_mijn_post(nullptr);
  ASSERT_EQ(v->volgende, v->stappen.size());
  ASSERT_EQ(v->gezien.size(), 9u);
  for (std::size_t i : {3u, 7u}) {
    EXPECT_THAT(v->gezien[i].teksten, HasSubstr(post_regel(stukken_[2]))) << i;
    EXPECT_THAT(v->gezien[i].teksten, HasSubstr("This letter is not saved anywhere else")) << i;
  }
  EXPECT_EQ(v->gezien[5].rijen.size(), 3u);  // still there after No
  EXPECT_THAT(namen(), ElementsAre("aanslag.pdf:belasting", "polis.txt:zorg"));
}

TEST_F(MijnPost, ZoekenZonderTreffer) {
  auto v = speel({rij(0), typ(L"onbekend"), knop(IDOK), rij(0), typ(L"   "), annuleer(), annuleer()});
  toon_mijn_post(nullptr);
  ASSERT_EQ(v->volgende, v->stappen.size());
  EXPECT_THAT(v->gezien[2].teksten, HasSubstr("Quorvel found nothing in My post for \"onbekend\"."));
  // Only spaces match every letter.
  EXPECT_EQ(v->gezien[5].label, "3 letters found with \"   \", newest first:");
  EXPECT_EQ(v->gezien[5].rijen.size(), 3u);
}

TEST_F(MijnPost, OpenenVanBestandEnVanBewaardeTekst) {
  // The moved file: its stored text, its name as title; it is recorded again.
  auto v = speel({rij(1), rij(0), rij(0)});
  open_mijn_post(nullptr);
  ASSERT_EQ(v->volgende, v->stappen.size());
  ASSERT_TRUE(leesvenster_hwnd());
  EXPECT_TRUE(wacht_op_tekst("Belastingdienst\r\nUw aanslag 2026\r\n"));
  EXPECT_EQ(tekst_van(leesvenster_hwnd()), "aanslag.pdf - Quorvel");
  auto stukken = laad_mijn_post();
  ASSERT_EQ(stukken.size(), 3u);
  EXPECT_EQ(stukken[0].naam, "aanslag.pdf");
  EXPECT_EQ(stukken[0].pad, "");
  EXPECT_NE(stukken[0].datum, stukken_[0].datum);

  // An existing file is opened from disk.
  v = speel({rij(1), rij(1), rij(0)});
  open_mijn_post(nullptr);
  ASSERT_EQ(v->volgende, v->stappen.size());
  EXPECT_EQ(v->gezien[1].rijen[1], post_regel(stukken_[1]));
  EXPECT_TRUE(wacht_op_tekst("CZ\r\nUw zorgverzekering 2026\r\n"));
  EXPECT_EQ(laad_mijn_post()[0].pad, pad_tekst(polis_));
}

TEST_F(MijnPost, WissenMetVraag) {
  const std::string vraag_tekst = "Are you sure you want to clear all letters from My post? The files themselves are kept.";
  auto v = speel({rij(4), knop(IDNO)});
  toon_mijn_post(nullptr);
  ASSERT_EQ(v->volgende, v->stappen.size());
  EXPECT_THAT(v->gezien[1].teksten, HasSubstr(vraag_tekst));
  EXPECT_EQ(laad_mijn_post().size(), 3u);

  // The file cannot be deleted while another program holds it: a warning
  // with the system's text, not "cleared".
  {
    const fs::path bestand = map_.gegevens() / "mijn-post.dat";
    BestandHandle bezet(CreateFileW(bestand.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(bezet);
    v = speel({rij(4), knop(IDYES), knop(IDOK)});
    toon_mijn_post(nullptr);
    ASSERT_EQ(v->volgende, v->stappen.size());
    EXPECT_THAT(v->gezien[2].teksten, HasSubstr("My post could not be cleared: "));
    EXPECT_THAT(v->gezien[2].teksten, ::testing::Not(HasSubstr("My post has been cleared.")));
  }
  EXPECT_EQ(laad_mijn_post().size(), 3u);

  v = speel({rij(4), knop(IDYES), knop(IDOK)});
  toon_mijn_post(nullptr);
  ASSERT_EQ(v->volgende, v->stappen.size());
  EXPECT_THAT(v->gezien[2].teksten, HasSubstr("My post has been cleared."));
  EXPECT_FALSE(fs::exists(map_.gegevens() / "mijn-post.dat"));
  EXPECT_TRUE(fs::exists(polis_));
}

TEST_F(MijnPost, LeegOfUitgezet) {
  ASSERT_TRUE(wis_mijn_post());
  auto v = speel({knop(IDOK)});
  toon_mijn_post(nullptr);
  ASSERT_EQ(v->volgende, v->stappen.size());
  EXPECT_THAT(v->gezien[0].teksten, HasSubstr("There is nothing in My post yet."));
  zet_instelling("mijn_post", "nee");
  v = speel({knop(IDOK)});
  toon_mijn_post(nullptr);
  EXPECT_THAT(v->gezien.at(0).teksten, HasSubstr("My post is turned off."));
}

// A letter shown in the reading window is recorded at the top; with the
// setting "nee" nothing is.
TEST_F(MijnPost, LeesvensterNeemtOp) {
  fs::path brief = map_.map() / "brief.txt";
  ASSERT_TRUE(schrijf_bestand(brief, "Gemeente Utrecht\nUw paspoort is klaar.\n"));
  open_in_leesvenster(nullptr, pad_tekst(brief));
  ASSERT_TRUE(wacht_op_tekst("Gemeente Utrecht\r\nUw paspoort is klaar.\r\n"));
  auto json = lees_beschermd("mijn-post.dat").value_or("");
  EXPECT_TRUE(json.starts_with("[{\"afzender\":\"Gemeente Utrecht\",\"datum\":\"")) << json;
  EXPECT_THAT(json, HasSubstr("\"naam\":\"brief.txt\",\"pad\":\"" + utf8::vervang_alle(pad_tekst(brief), "\\", "\\\\") +
                                  "\",\"soort\":\"gemeente\",\"tekst\":\"Gemeente Utrecht\\r\\nUw paspoort is klaar.\\r\\n\"}"));
  EXPECT_EQ(laad_mijn_post().size(), 4u);

  zet_instelling("mijn_post", "nee");
  const std::string voor = lees_bestand(map_.gegevens() / "mijn-post.dat").value_or("");
  toon_tekst_in_leesvenster(nullptr, "scan", "Een andere brief");
  ASSERT_TRUE(wacht_op_tekst("Een andere brief\r\n"));
  EXPECT_EQ(lees_bestand(map_.gegevens() / "mijn-post.dat").value_or(""), voor);
}

// The main window's File > My post and Settings > Keep My post.
TEST_F(MijnPost, HoofdvensterOpdrachten) {
  Startopties opties;
  opties.demo = true;
  HWND hoofd = maak_hoofdvenster(opties);
  ASSERT_TRUE(hoofd);
  auto v = speel({annuleer()});
  hoofdvenster_opdracht(hoofd, OPDRACHT_POST);
  ASSERT_EQ(v->volgende, v->stappen.size());
  EXPECT_EQ(v->gezien[0].rijen.at(1), "All post (3)");

  // Turning it off asks whether to clear: No keeps the letters.
  v = speel({knop(IDNO)});
  hoofdvenster_opdracht(hoofd, OPDRACHT_POST_AAN);
  ASSERT_EQ(v->volgende, v->stappen.size());
  EXPECT_EQ(lees_instelling("mijn_post"), "nee");
  EXPECT_EQ(laad_mijn_post().size(), 3u);
  EXPECT_FALSE(GetMenuState(GetMenu(hoofd), OPDRACHT_POST_AAN, MF_BYCOMMAND) & MF_CHECKED);
  // On again without a question, told; off again and Yes clears.
  v = speel({knop(IDOK)});
  hoofdvenster_opdracht(hoofd, OPDRACHT_POST_AAN);
  ASSERT_EQ(v->volgende, v->stappen.size());
  EXPECT_EQ(lees_instelling("mijn_post"), "ja");
  EXPECT_TRUE(GetMenuState(GetMenu(hoofd), OPDRACHT_POST_AAN, MF_BYCOMMAND) & MF_CHECKED);
  v = speel({knop(IDYES)});
  hoofdvenster_opdracht(hoofd, OPDRACHT_POST_AAN);
  ASSERT_EQ(v->volgende, v->stappen.size());
  EXPECT_FALSE(fs::exists(map_.gegevens() / "mijn-post.dat"));
  EXPECT_TRUE(fs::exists(polis_));
  SendMessageW(hoofd, WM_CLOSE, 0, 0);
}
