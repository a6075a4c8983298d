// The smart intro where the build has no dialogs: from 26 fields on the
// intro asks first, and an unanswered question counts as cancelled.
#include <gtest/gtest.h>

#include "invullen/slim.h"
#include "tests/invullen/invul_hulp.h"

TEST_F(InvulTest, SlimBeginZonderDialoogIsGeannuleerd) {
  std::vector<Veld> velden;
  // Labels with different letters: no two rows alike, so no table.
  for (int i = 0; i < 26; ++i) {
    Veld v;
    v.x = 100;
    v.y = 700 - 25.0f * static_cast<float>(i);
    v.vraagtekst = std::string(static_cast<std::size_t>(i) + 1, 'q');
    velden.push_back(v);
  }
  EXPECT_FALSE(slim_begin(nullptr, velden, std::vector<bool>(velden.size())));
}
