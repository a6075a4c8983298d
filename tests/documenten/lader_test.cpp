// The loader: a document read on its own thread, brought back through the callbacks.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

#include "documenten/lader.h"
#include "kern/teksten.h"
#include "tests/hulp/testhulp.h"

namespace {

fs::path fixture(std::string_view naam) { return bronmap() / "tests" / "documenten" / "fixtures" / pad(naam); }

struct Ontvanger {
  std::mutex slot;
  std::condition_variable klaar;
  std::vector<std::string> voortgang;
  std::optional<Resultaat<Document>> uitkomst;
};

void ontvang_voortgang(void* context, std::string tekst) {
  auto* o = static_cast<Ontvanger*>(context);
  std::lock_guard lock(o->slot);
  o->voortgang.push_back(std::move(tekst));
}

void ontvang_uitkomst(void* context, Resultaat<Document> uitkomst) {
  auto* o = static_cast<Ontvanger*>(context);
  std::lock_guard lock(o->slot);
  o->uitkomst = std::move(uitkomst);
  o->klaar.notify_all();
}

TEST(Lader, BrengtDeUitkomstVanDeDraad) {
  zet_taal_engels(true);
  for (auto [naam, goed] : {std::pair{"dias.pptx", true}, std::pair{"weg.zzz", false}}) {
    Ontvanger o;
    start_lader(fixture(naam), &o, &ontvang_voortgang, &ontvang_uitkomst);
    std::unique_lock lock(o.slot);
    ASSERT_TRUE(o.klaar.wait_for(lock, std::chrono::seconds(60), [&] { return o.uitkomst.has_value(); }));
    ASSERT_EQ(o.uitkomst->has_value(), goed) << naam;
    if (goed) {
      EXPECT_EQ((*o.uitkomst)->titel, "dias.pptx");
    } else {
      EXPECT_EQ(o.uitkomst->error(), tekst("LezenSoortOnbekend"));
    }
  }
}

}  // namespace
