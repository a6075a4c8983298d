// The messages with the Linux stand-in, which shows no windows: a message
// answers at once.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "kern/dialogen.h"
#include "kern/teksten.h"
#include "tests/hulp/testhulp.h"

using ::testing::HasSubstr;

TEST(Dialoog, MeldingMetWaarschuwingStaatInHetLogboek) {
  TijdelijkeGegevensmap tijdelijk;
  melding(nullptr, "Info", "niet gelogd", PICTOGRAM_INFORMATIE);
  EXPECT_EQ(tijdelijk.logboek(), "");
  melding(nullptr, "Kop", "regel 1\r\nregel 2", PICTOGRAM_WAARSCHUWING);
  std::string log = tijdelijk.logboek();
  EXPECT_EQ(log.substr(20), "Melding: Kop | regel 1\r regel 2\r\n");
}
