// Loading the library, the table, the one lock and open_pdf_bestand.
#include <atomic>
#include <thread>

#include "documenten/pdfium.h"
#include "kern/teksten.h"
#include "tests/documenten/pdf_hulp.h"

namespace {

using PdfiumToegang = PdfTest;

TEST_F(PdfiumToegang, BindtEnLaadtDeTabelEenKeer) {
  ASSERT_TRUE(bind_pdfium()) << bind_pdfium().error();
  auto tabel = laad_pdfium_tabel();
  ASSERT_TRUE(tabel) << tabel.error();
  auto nog_eens = laad_pdfium_tabel();
  ASSERT_TRUE(nog_eens);
  EXPECT_EQ(*tabel, *nog_eens);  // looked up once
  const PdfiumTabel& t = **tabel;
  EXPECT_NE(t.FPDF_LoadMemDocument, nullptr);
  EXPECT_NE(t.FPDFPageObj_GetType, nullptr);
  auto binding = pdf_binding();
  ASSERT_TRUE(binding);
  // Both ways in reach the same library.
  EXPECT_EQ(reinterpret_cast<void*>(t.FPDF_GetPageCount), reinterpret_cast<void*>((*binding)->FPDF_GetPageCount));
}

TEST_F(PdfiumToegang, OpentBestanden) {
  auto tabel = laad_pdfium_tabel();
  ASSERT_TRUE(tabel) << tabel.error();
  std::lock_guard slot(pdfium_slot());
  struct Geval {
    const char* naam;
    bool lukt;
  } gevallen[] = {{"formulier.pdf", true}, {"tekst.pdf", true}, {"wachtwoord.pdf", false}, {"geen.pdf", false}};
  for (const auto& g : gevallen) {
    auto pdf = open_pdf_bestand(**tabel, pdf_fixture(g.naam));
    EXPECT_EQ(pdf.has_value(), g.lukt) << g.naam;
    if (pdf) {
      EXPECT_EQ((*tabel)->FPDF_GetPageCount((*pdf)->document), g.naam == std::string("tekst.pdf") ? 2 : 1);
    } else {
      EXPECT_EQ(pdf.error(), tekst("LezenKapot")) << g.naam;
    }
  }
  // Formulier: the form environment is there; a file without fields opens too.
  auto formulier = open_pdf_bestand(**tabel, pdf_fixture("formulier.pdf"));
  ASSERT_TRUE(formulier);
  EXPECT_NE((*formulier)->formulier, nullptr);
  EXPECT_EQ((*formulier)->vorminfo.version, 1);
  EXPECT_EQ((*formulier)->tabel, *tabel);
  EXPECT_EQ((*formulier)->bytes, lees_bestand(pdf_fixture("formulier.pdf")).value_or(""));
}

TEST_F(PdfiumToegang, OnleesbaarBestandGeeftDeSysteemtekst) {
  auto tabel = laad_pdfium_tabel();
  ASSERT_TRUE(tabel);
  std::lock_guard slot(pdfium_slot());
  auto pdf = open_pdf_bestand(**tabel, gegevens_.map() / "bestaat-niet.pdf");
  ASSERT_FALSE(pdf);
  EXPECT_NE(pdf.error(), tekst("LezenKapot"));
  EXPECT_NE(pdf.error().find("os error"), std::string::npos) << pdf.error();
}

// Two threads that need the library run their work one after the other.
TEST_F(PdfiumToegang, EenSlotVoorBeideWegen) {
  auto tabel = laad_pdfium_tabel();
  ASSERT_TRUE(tabel);
  std::atomic<int> binnen{0};
  std::atomic<bool> tegelijk{false};
  auto werk = [&] {
    for (int i = 0; i < 20; ++i) {
      std::lock_guard slot(pdfium_slot());
      if (binnen.fetch_add(1) != 0) tegelijk = true;
      auto pdf = open_pdf_bestand(**tabel, pdf_fixture("tekst.pdf"));
      if (pdf) (*tabel)->FPDF_GetPageCount((*pdf)->document);
      binnen.fetch_sub(1);
    }
  };
  std::thread a(werk), b(werk);
  a.join();
  b.join();
  EXPECT_FALSE(tegelijk);
}

}  // namespace

namespace {

// A caller that already holds the lock may still make the first call.
TEST_F(PdfiumToegang, EersteGebruikOnderHetSlot) {
  std::lock_guard slot(pdfium_slot());
  EXPECT_TRUE(laad_pdfium_tabel());
}

}  // namespace

#include <chrono>
#include <future>

#include "documenten/lezen.h"

namespace {

// The PDF reader waits for the same lock as the users of the table.
TEST_F(PdfiumToegang, LezerWachtOpHetSlot) {
  ASSERT_TRUE(laad_pdfium_tabel());
  std::unique_lock slot(pdfium_slot());
  auto lezen = std::async(std::launch::async,
                          [] { return open_document(pdf_fixture("tekst.pdf"), nullptr, negeer_voortgang); });
  EXPECT_EQ(lezen.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
  slot.unlock();
  auto d = lezen.get();
  ASSERT_TRUE(d) << d.error();
  EXPECT_EQ(d->paginabegin.size(), 2u);
}

}  // namespace
