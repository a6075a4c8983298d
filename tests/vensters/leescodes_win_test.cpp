// The reading window's Ctrl+Q under Wine: the list of codes, the actions of
// a payment code with its account number on the clipboard, a single link
// that goes straight to the actions and is not opened after No, and the
// message for a document without codes. Thread timers answer the choice
// windows and the task dialogs as a user would.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "documenten/beeld.h"
#include "documenten/codes_lezen.h"
#include "documenten/document.h"
#include "kern/utf8.h"
#include "tests/hulp/bestuurder_win.h"
#include "tests/hulp/testhulp.h"
#include "tests/vensters/leeshulp.h"
#include "vensters/delen/win.h"
#include "vensters/leesvenster.h"

namespace {

const std::string BETAAL =
    "BCD\n002\n1\nSCT\nRABONL2U\nGemeente Utrecht\nNL44 RABO 0123 4567 89\nEUR12.50\n\n\nAanslag 2026";

// A step gives up after about 15 seconds: it closes what is open (so the
// command returns) and fails the test.
// (The timers run copies of their step: the count lives outside it.)
bool opgeven(const std::shared_ptr<int>& pogingen, const char* wat) {
  if (++*pogingen < 500) return false;
  ADD_FAILURE() << "Niet verschenen: " << wat;
  for (const wchar_t* klasse : {L"QuorvelKeuze", L"#32770"})
    if (HWND w = vind_venster(klasse)) PostMessageW(w, WM_CLOSE, 0, 0);
  return true;
}

// Answers the choice window with this title: remembers its rows, chooses
// the row, then sets up the next step.
void kies_in(std::string titel, std::size_t rij, std::vector<std::string>* rijen, std::function<void()> daarna = {}) {
  straks([=, pogingen = std::make_shared<int>(0)] {
    HWND w = vind_venster(L"QuorvelKeuze");
    if (!w || tekst_van(w) != titel) return opgeven(pogingen, titel.c_str());
    HWND lijst = GetDlgItem(w, 10);
    rijen->clear();
    auto n = SendMessageW(lijst, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < n; ++i) {
      std::wstring r(static_cast<std::size_t>(SendMessageW(lijst, LB_GETTEXTLEN, i, 0)) + 1, L'\0');
      r.resize(static_cast<std::size_t>(SendMessageW(lijst, LB_GETTEXT, i, reinterpret_cast<LPARAM>(r.data()))));
      rijen->push_back(utf8::uit_utf16(std::u16string(r.begin(), r.end())));
    }
    SendMessageW(lijst, LB_SETCURSEL, rij, 0);
    PostMessageW(lijst, WM_KEYDOWN, VK_RETURN, 0);
    if (daarna) daarna();
    return true;
  });
}

// Answers the next task dialog with the button, after reading its texts.
void beantwoord(int knop, std::string* inhoud) {
  straks([=, pogingen = std::make_shared<int>(0)] {
    HWND d = vind_venster(L"#32770");
    if (!d) return opgeven(pogingen, "taakvenster");
    for (const auto& k : bestuurder::kinderen(d)) *inhoud += k.tekst + "\n";
    bestuurder::klik(d, knop);
    return true;
  });
}

std::string klembord() {
  std::string uit;
  OpenKlembord open(nullptr);
  if (!open) return "(klembord dicht)";
  if (HANDLE h = GetClipboardData(CF_UNICODETEXT)) {
    if (auto* p = static_cast<const char16_t*>(GlobalLock(h))) {
      uit = utf8::uit_utf16(p);
      GlobalUnlock(h);
    }
  }
  return uit;
}

bool bevat(const std::string& tekst, const std::string& stuk) { return tekst.find(stuk) != std::string::npos; }

class Leescodes : public Leesvenster {
 protected:
  void toon(std::vector<GelezenCode> codes) {
    ASSERT_TRUE(toon_leesvenster(nullptr));
    Document d = document_uit_tekst("Aanslag", "Beste lezer,\nBetaal voor 1 juni.");
    d.codes = std::move(codes);
    toon_document(LaadUitkomst{std::move(d), Bronbestand{}}, false);
    pomp();
  }
  void TearDown() override {
    // Steps that never ran must not answer the next test's windows.
    bestuurder::stop_timerstappen();
    Leesvenster::TearDown();
  }
};

}  // namespace

TEST_F(Leescodes, RekeningnummerVanDeBetaalcodeNaarHetKlembord) {
  toon({{"QR code", BETAAL, 1}, {"barcode", "8710398500403", 2}});
  ASSERT_TRUE(tekst_naar_klembord(nullptr, "nog niets"));

  std::vector<std::string> codes, acties;
  std::string melding;
  kies_in("QR codes and barcodes", 0, &codes, [&] {
    kies_in("What do you want to do?", 0, &acties, [&] { beantwoord(IDOK, &melding); });
  });
  opdracht(LEES_QR);

  EXPECT_EQ(codes, (std::vector<std::string>{
                       "QR code (page 1): This is a payment request (scan to pay).. To: Gemeente Utrecht. "
                       "Amount: 12,50 euros. Account number (IBAN): NL44RABO0123456789. Description: Aanslag 2026",
                       "barcode (page 2): Number: 8710398500403"}));
  EXPECT_EQ(acties, (std::vector<std::string>{"Copy account number (NL44RABO0123456789)", "Copy amount (12,50)",
                                              "Copy name (Gemeente Utrecht)",
                                              "Copy payment reference or description (Aanslag 2026)"}));
  EXPECT_TRUE(bevat(melding, "Copied: NL44RABO0123456789. You can now paste it with Ctrl+V.")) << melding;
  EXPECT_EQ(klembord(), "NL44RABO0123456789");
  EXPECT_TRUE(bestuurder::krijgt_focus(tekstvak()));
}

// Another program holds the clipboard: the copy fails, and the user hears so
// instead of pasting the old content.
TEST_F(Leescodes, KlembordBezetWordtGemeld) {
  toon({{"QR code", BETAAL, 1}});
  ASSERT_TRUE(tekst_naar_klembord(nullptr, "oud"));
  HANDLE open = CreateEventW(nullptr, TRUE, FALSE, nullptr), klaar = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::thread houder([&] {
    if (OpenClipboard(nullptr)) {
      SetEvent(open);
      WaitForSingleObject(klaar, 60000);
      CloseClipboard();
    } else {
      SetEvent(open);
    }
  });
  WaitForSingleObject(open, 10000);

  std::vector<std::string> acties;
  std::string melding;
  kies_in("What do you want to do?", 0, &acties, [&] { beantwoord(IDOK, &melding); });
  opdracht(LEES_QR);
  SetEvent(klaar);
  houder.join();
  CloseHandle(open);
  CloseHandle(klaar);

  ASSERT_FALSE(acties.empty());
  EXPECT_TRUE(bevat(melding, "Copying to the clipboard did not work")) << melding;
  EXPECT_FALSE(bevat(melding, "Copied:")) << melding;
  EXPECT_EQ(klembord(), "oud");
  EXPECT_TRUE(bestuurder::krijgt_focus(tekstvak()));
}

TEST_F(Leescodes, EenLinkGaatMeteenNaarDeActiesEnOpentNietNaNee) {
  toon({{"QR code", "www.voorbeeld.nl/betalen", 1}});
  std::vector<std::string> acties;
  std::string vraag;
  kies_in("What do you want to do?", 0, &acties, [&] { beantwoord(IDNO, &vraag); });
  opdracht(LEES_QR);

  EXPECT_EQ(acties, (std::vector<std::string>{"Open link in the browser (https://www.voorbeeld.nl/betalen)",
                                              "Copy the text of the code"}));
  EXPECT_TRUE(bevat(vraag, "https://www.voorbeeld.nl/betalen")) << vraag;
  EXPECT_TRUE(bevat(vraag, "Only open links you trust.")) << vraag;
  EXPECT_TRUE(bestuurder::krijgt_focus(tekstvak()));
}

TEST_F(Leescodes, GeenCodesGeeftDeMelding) {
  toon({});
  std::string melding;
  beantwoord(IDOK, &melding);
  opdracht(LEES_QR);
  EXPECT_TRUE(bevat(melding, "QR codes and barcodes")) << melding;
  EXPECT_TRUE(bevat(melding, "Quorvel found no QR code or barcode in this document.")) << melding;
  EXPECT_TRUE(bestuurder::krijgt_focus(tekstvak()));
}

// A picture with a payment QR code and an EAN-13, searched by the program's
// own code reader through the page search the document readers use: the
// window shows the notices, and Ctrl+Q offers the account number first.
TEST_F(Leescodes, BetaalcodeUitEenPngBiedtHetRekeningnummer) {
  auto beelden = laad_beeld(bronmap() / "tests" / "codes" / "fixtures" / "betaal_en_ean.png");
  ASSERT_TRUE(beelden && !beelden->empty());
  DocumentBouwer b = nieuw_document("betaal_en_ean.png");
  voeg_codes_van_pagina_toe(b, beelden->front(), 1);
  Document d = document_klaar(std::move(b));
  ASSERT_EQ(d.codes.size(), 2u);
  ASSERT_TRUE(toon_leesvenster(nullptr));
  std::string meldingen;
  beantwoord(IDOK, &meldingen);
  toon_document(LaadUitkomst{std::move(d), Bronbestand{}}, false);
  pomp();
  EXPECT_TRUE(bevat(meldingen, "There is a payment QR code on page 1: 12,50 euros to Gemeente Utrecht.")) << meldingen;
  EXPECT_TRUE(bevat(meldingen, "There is a barcode on page 1. Press Ctrl+Q to use it.")) << meldingen;

  std::vector<std::string> codes, acties;
  std::string melding;
  kies_in("QR codes and barcodes", 0, &codes, [&] {
    kies_in("What do you want to do?", 0, &acties, [&] { beantwoord(IDOK, &melding); });
  });
  opdracht(LEES_QR);
  ASSERT_EQ(codes.size(), 2u);
  EXPECT_EQ(codes[1], "barcode (page 1): Number: 8710398500403");
  ASSERT_FALSE(acties.empty());
  EXPECT_EQ(acties[0], "Copy account number (NL44RABO0123456789)");
  EXPECT_EQ(klembord(), "NL44RABO0123456789");
}
