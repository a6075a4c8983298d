#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <thread>

#include "kern/achtergrondwerk.h"
#include "kern/teksten.h"
#include "taalmodel/dialogen.h"
#include "taalmodel/motor.h"
#include "tests/hulp/testhulp.h"
#include "tests/taalmodel/nepmodel.h"

namespace {

Document met_beelden(std::size_t beelden, std::vector<std::uint64_t> paginabegin, std::vector<std::uint64_t> paginas) {
  Document d;
  for (std::size_t i = 0; i < beelden; ++i) {
    Beeld b = *wit_beeld(2, 2);
    b.breedte = static_cast<std::uint32_t>(i + 1);  // tells the images apart
    d.beelden.push_back(pak_in(b));
  }
  d.paginabegin = std::move(paginabegin);
  d.beeldpaginas = std::move(paginas);
  return d;
}

TEST(Kijken, ImageUnderTheCaret) {
  struct Geval {
    Document d;
    std::uint64_t caret;
    std::optional<std::size_t> beeld;
  };
  const std::vector<Geval> gevallen{
      {met_beelden(0, {0, 100}, {}), 50, std::nullopt},          // no images
      {met_beelden(1, {0, 100, 200}, {3}), 150, 0},             // one image serves every page
      {met_beelden(3, {}, {1, 2, 3}), 150, 0},                  // no page table
      {met_beelden(3, {10, 100, 200}, {1, 2, 3}), 150, 1},      // page 2
      {met_beelden(3, {10, 100, 200}, {1, 2, 3}), 100, 1},      // a page begins at the caret
      {met_beelden(3, {10, 100, 200}, {1, 2, 3}), 5, 0},        // before the first page mark: page 1
      {met_beelden(3, {10, 100, 200}, {1, 2, 3}), 9999, 2},     // past the last start
      {met_beelden(2, {10, 100, 200}, {1, 3}), 150, std::nullopt},  // page 2 has no image of its own
      {met_beelden(2, {10, 100, 200}, {}), 150, 0},             // images without pages: the first
      {met_beelden(2, {10, 100, 200}, {1, 2, 3}), 250, std::nullopt},  // page 3's entry lies past the images
  };
  for (std::size_t i = 0; i < gevallen.size(); ++i)
    EXPECT_EQ(kies_beeld(gevallen[i].d, gevallen[i].caret), gevallen[i].beeld) << i;
}

std::string alinea(std::size_t n, char c = 'a') { return std::string(n, c); }
const std::string SCHEIDING = "\r\n\r\n";

TEST(Vertalen, PiecesOfWholeParagraphs) {
  struct Geval {
    std::vector<std::string> alineas;
    std::vector<std::size_t> stuklengtes;  // in bytes, all ASCII here
  };
  const std::vector<Geval> gevallen{
      {{alinea(1000), alinea(1000), alinea(1000)}, {2004, 1000}},
      {{alinea(1250), alinea(1250)}, {2504}},
      {{alinea(1251), alinea(1251)}, {1251, 1251}},
      {{alinea(10), alinea(6000), alinea(10)}, {10, 6000, 10}},
      {{alinea(3000), "   "}, {3000}},             // white space that does not fit makes no piece
      {{alinea(100), "   "}, {100 + 4 + 3}},       // white space that fits is appended
      {{""}, {}},
      {{" \t "}, {}},
      {{alinea(100), "", alinea(100)}, {100 + 4 + 4 + 100}},
  };
  for (const auto& g : gevallen) {
    std::string tekst;
    for (std::size_t i = 0; i < g.alineas.size(); ++i) tekst += (i ? SCHEIDING : "") + g.alineas[i];
    auto stukken = verdeel_in_stukken(tekst);
    std::vector<std::size_t> lengtes;
    for (const auto& s : stukken) lengtes.push_back(s.size());
    EXPECT_EQ(lengtes, g.stuklengtes) << g.alineas.size();
  }
  // Characters are counted, not bytes: 1250 "é" twice is one piece.
  std::string e;
  for (int i = 0; i < 1250; ++i) e += "\xC3\xA9";
  EXPECT_EQ(verdeel_in_stukken(e + SCHEIDING + e).size(), 1u);
}

TEST(Vertalen, BoldMarksRemoved) {
  EXPECT_EQ(zonder_vet("Een **vet** woord"), "Een vet woord");
  EXPECT_EQ(zonder_vet("***"), "*");
  EXPECT_EQ(zonder_vet("*schuin*"), "*schuin*");
}

TEST(Vertalen, JobAsksPieceByPieceWithProgressAndStopsAtTheFirstError) {
  Voortgang voortgang;
  std::vector<std::pair<std::string, std::uint32_t>> getoond;
  std::vector<std::string> gevraagd;
  auto vraag = [&](std::string_view stuk) -> Resultaat<std::string> {
    getoond.push_back(voortgang.staat.met([](Voortgangsstaat& s) { return std::pair{s.tekst, s.procent}; }));
    gevraagd.emplace_back(stuk);
    if (stuk == "fout") return Fout("kapot");
    return "<" + std::string(stuk) + ">";
  };
  auto r = werk_vertalen(voortgang, {"a", "b", "c", "d"}, vraag);
  ASSERT_TRUE(r);
  EXPECT_EQ(*r, "<a>" + SCHEIDING + "<b>" + SCHEIDING + "<c>" + SCHEIDING + "<d>");
  std::vector<std::uint32_t> procenten;
  for (auto& [t, p] : getoond) procenten.push_back(p);
  EXPECT_EQ(procenten, (std::vector<std::uint32_t>{0, 25, 50, 75}));
  EXPECT_EQ(getoond[1].first, tekst_met("VertaalStuk", {"2", "4"}));

  gevraagd.clear();
  auto f = werk_vertalen(voortgang, {"a", "fout", "c"}, vraag);
  ASSERT_FALSE(f);
  EXPECT_EQ(f.error(), "kapot");
  EXPECT_EQ(gevraagd, (std::vector<std::string>{"a", "fout"}));
  EXPECT_TRUE(werk_vertalen(voortgang, {}, vraag).value().empty());
}

// Cancel while the stand-in engine answers the first of four pieces: that
// answer still comes, but no further piece is asked.
TEST(Vertalen, CancelStopsBeforeTheNextPiece) {
  NepModelmap model;
  model.script("chat traag 1500\n");
  auto gevraagd = [&] {
    auto verzoeken = lees_bestand(model.motormap / "nepmotor-verzoeken.txt").value_or("");
    return std::count(verzoeken.begin(), verzoeken.end(), '\n');
  };

  Voortgang voortgang;
  auto vertaling = std::async(std::launch::async, [&] {
    return werk_vertalen(voortgang, {"een", "twee", "drie", "vier"},
                         [](std::string_view stuk) { return vraag_taalmodel("Vertaal", stuk, 50); });
  });
  for (int i = 0; i < 1200 && gevraagd() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_EQ(gevraagd(), 1);
  voortgang.afbreken = true;
  auto r = vertaling.get();
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), tekst("Gestopt"));
  EXPECT_EQ(gevraagd(), 1);
}

// The look job hands the cancel flag to its question: Cancel a second into
// an answer that drips in ends the job within a moment as stopped, which the
// dialog takes for the user's Cancel and not for a failure.
TEST(Kijken, CancelEndsTheJobsQuestionAtOnce) {
  NepModelmap model;
  model.script("chat druppel\n");
  auto log = [&] { return model.log(); };

  Voortgang voortgang;
  auto vraag = std::async(std::launch::async,
                          [&] { return werk_beeld_vragen(voortgang, *wit_beeld(8, 8), BeeldVraag::Beschrijven); });
  for (int i = 0; i < 1000 && log().find("POST /v1/chat") == std::string::npos; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::this_thread::sleep_for(std::chrono::seconds(1));
  const auto stop = std::chrono::steady_clock::now();
  voortgang.afbreken = true;
  std::optional<Resultaat<std::string>> r = vraag.get();
  EXPECT_LT(std::chrono::steady_clock::now() - stop, std::chrono::seconds(2));
  ASSERT_FALSE(*r);
  EXPECT_EQ(r->error(), tekst("Gestopt"));
  EXPECT_TRUE(vraag_werd_gestopt(false, r));
}

TEST(Kijken, WhatCountsAsTheUsersCancel) {
  struct Geval {
    bool geannuleerd;
    std::optional<Resultaat<std::string>> uitkomst;
    bool gestopt;
  };
  const std::vector<Geval> gevallen{
      {true, std::nullopt, true},                         // the runner saw the Cancel
      {false, Resultaat<std::string>(Fout(tekst("Gestopt"))), true},  // the job's stop came first
      {false, Resultaat<std::string>(Fout(tekst("ModelFout"))), false},
      {false, Resultaat<std::string>(std::string("Antwoord")), false},
      {false, std::nullopt, false},                       // a failure the runner reported
  };
  for (const auto& g : gevallen) EXPECT_EQ(vraag_werd_gestopt(g.geannuleerd, g.uitkomst), g.gestopt);
}

}  // namespace
