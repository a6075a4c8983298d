// The runner with the Linux stand-in of the progress dialog, which only
// waits for its job.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "kern/achtergrondwerk.h"
#include "kern/paniek.h"
#include "kern/teksten.h"
#include "tests/hulp/testhulp.h"

using ::testing::HasSubstr;
using ::testing::Not;

TEST(Voortgang, LegeFoutmeldingGeeftLegeHaakjes) {
  TijdelijkeGegevensmap tijdelijk;
  zet_taal_engels(true);
  Voortgang v;
  Uitkomst<int> u;
  v.fout.met([](std::optional<std::string>& f) { f = ""; });
  EXPECT_EQ(wacht_op_uitkomst<int>(nullptr, "Kop", v, u), std::nullopt);
  EXPECT_THAT(tijdelijk.logboek(), HasSubstr("Melding: Something went wrong | Quorvel could not finish this: Kop"));
  EXPECT_THAT(tijdelijk.logboek(), HasSubstr(" ()\r\n"));
  zet_taal_engels(false);
}

TEST(Werk, EenFoutInHetWerkWordtGemeld) {
  TijdelijkeGegevensmap tijdelijk;
  zet_taal_engels(false);
  struct Geval {
    std::function<int(Voortgang&)> taak;
    std::string bericht;
  };
  const Geval gevallen[] = {
      {[](Voortgang&) -> int { throw std::runtime_error("schijf vol"); }, "schijf vol"},
      {[](Voortgang&) -> int { interne_fout("kapotte staat"); }, "kapotte staat"},
      {[](Voortgang&) -> int { throw 5; }, ""},
  };
  for (const auto& g : gevallen) {
    bool geannuleerd = true;
    auto uitkomst = werk_met_voortgang(nullptr, "Quorvel", "Bezig met lezen", g.taak, &geannuleerd);
    EXPECT_EQ(uitkomst, std::nullopt);
    EXPECT_FALSE(geannuleerd);  // a failure, not the user's Cancel
    std::string log = tijdelijk.logboek();
    EXPECT_THAT(log, HasSubstr("Fout in het werk op de achtergrond: " + g.bericht + "\r\n"));
    EXPECT_THAT(log, HasSubstr("Melding: Er ging iets mis | Quorvel kon dit niet afmaken: Bezig met lezen  Probeer"));
    EXPECT_THAT(log, HasSubstr("(" + g.bericht + ")\r\n"));
    // Only the logbook line carries the prefix.
    EXPECT_THAT(log, Not(HasSubstr("(Fout in het werk")));
  }
}
