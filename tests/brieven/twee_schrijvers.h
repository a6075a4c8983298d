// Two writers at once as two real processes: this test program started
// twice, each copy running one child test with its own value ("a", "b") of
// an environment variable.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/hulp/testhulp.h"

// Runs both and waits for them; each must end with 0.
inline void draai_twee_schrijvers(const char* variabele, const std::string& kindtoets) {
  std::vector<std::unique_ptr<Kindproces>> kinderen;
  for (const char* v : {"a", "b"}) {
    zet_omgeving(variabele, v);
    kinderen.push_back(std::make_unique<Kindproces>(std::vector<std::string>{"--gtest_filter=" + kindtoets}));
  }
  zet_omgeving(variabele, "");
  for (auto& k : kinderen) EXPECT_EQ(k->wacht(600), 0);
}
