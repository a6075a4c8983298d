// Threads that nobody joins: each runs its work once and then lets it go.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "kern/losse_draad.h"

namespace {

struct Teller {
  std::mutex slot;
  std::condition_variable gewijzigd;
  int gelopen = 0;
  int losgelaten = 0;

  void tel(int Teller::*wat) {
    std::lock_guard lock(slot);
    ++(this->*wat);
    gewijzigd.notify_all();
  }
};

// Move-only, as the work of the scanner search's sources is: counts when the
// thread lets the work go.
class Afmelder {
 public:
  explicit Afmelder(std::shared_ptr<Teller> t) : teller_(std::move(t)) {}
  Afmelder(Afmelder&&) noexcept = default;
  Afmelder& operator=(Afmelder&&) = delete;
  ~Afmelder() {
    if (teller_) teller_->tel(&Teller::losgelaten);
  }

 private:
  std::shared_ptr<Teller> teller_;
};

// Many threads that end at once while the next ones start, as in the scanner
// search. Under Wine a detached std::thread that had already ended could
// hand its bookkeeping to the next thread while still cleaning up, and that
// thread then never ran its work.
TEST(LosseDraad, ElkeDraadVanEenVloedDoetZijnWerk) {
  constexpr int RONDES = 100, PER_RONDE = 64;
  for (int r = 0; r < RONDES; ++r) {
    auto teller = std::make_shared<Teller>();
    for (int i = 0; i < PER_RONDE; ++i)
      start_losse_draad([teller, afmelder = Afmelder(teller)] { teller->tel(&Teller::gelopen); });
    std::unique_lock lock(teller->slot);
    ASSERT_TRUE(teller->gewijzigd.wait_for(lock, std::chrono::seconds(30), [&] {
      return teller->gelopen == PER_RONDE && teller->losgelaten == PER_RONDE;
    })) << "round " << r << ": " << teller->gelopen << " ran, " << teller->losgelaten << " let go";
  }
}

}  // namespace
