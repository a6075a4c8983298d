#pragma once
// A channel that carries one message from a source thread to the scanner
// search. The receiver waits for it until a fixed point in time; a sender
// that ends without sending closes the channel, so the receiver stops waiting
// at once. Each side holds a share of the channel, so a message sent after the
// receiver has gone is dropped by the sender and touches nothing of the
// search.

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

template <class T>
struct KanaalStaat {
  std::mutex mutex;
  std::condition_variable gemeld;
  std::optional<T> bericht;
  bool gesloten = false;       // sent, or the sender has gone
  bool ontvanger_weg = false;  // nobody will take a message any more
};

template <class T>
class Zender {
 public:
  explicit Zender(std::shared_ptr<KanaalStaat<T>> staat) : staat_(std::move(staat)) {}
  Zender(Zender&&) noexcept = default;
  Zender& operator=(Zender&& o) noexcept {
    if (this != &o) {
      sluit();
      staat_ = std::move(o.staat_);
    }
    return *this;
  }
  Zender(const Zender&) = delete;
  Zender& operator=(const Zender&) = delete;
  ~Zender() { sluit(); }

  // The one message; a second one, or one nobody waits for, is dropped.
  void stuur(T waarde) {
    if (!staat_) return;
    {
      std::lock_guard slot(staat_->mutex);
      if (!staat_->ontvanger_weg && !staat_->gesloten) {
        staat_->bericht.emplace(std::move(waarde));
      }
      staat_->gesloten = true;
    }
    staat_->gemeld.notify_all();
    staat_.reset();
  }

 private:
  void sluit() {
    if (!staat_) return;
    {
      std::lock_guard slot(staat_->mutex);
      staat_->gesloten = true;
    }
    staat_->gemeld.notify_all();
    staat_.reset();
  }
  std::shared_ptr<KanaalStaat<T>> staat_;
};

template <class T>
class Ontvanger {
 public:
  explicit Ontvanger(std::shared_ptr<KanaalStaat<T>> staat) : staat_(std::move(staat)) {}
  Ontvanger(Ontvanger&&) noexcept = default;
  Ontvanger& operator=(Ontvanger&&) noexcept = default;
  Ontvanger(const Ontvanger&) = delete;
  Ontvanger& operator=(const Ontvanger&) = delete;
  ~Ontvanger() {
    if (!staat_) return;
    std::optional<T> weg;
    std::lock_guard slot(staat_->mutex);
    staat_->ontvanger_weg = true;
    weg = std::move(staat_->bericht);
    staat_->bericht.reset();
  }

  // The message, when it is there by the deadline (a message that is already
  // waiting is taken even when the deadline has passed); none when the time
  // ran out or the sender went without sending.
  std::optional<T> ontvang_tot(std::chrono::steady_clock::time_point uiterlijk) {
    std::unique_lock slot(staat_->mutex);
    staat_->gemeld.wait_until(slot, uiterlijk, [&] { return staat_->bericht.has_value() || staat_->gesloten; });
    std::optional<T> bericht = std::move(staat_->bericht);
    staat_->bericht.reset();
    return bericht;
  }

 private:
  std::shared_ptr<KanaalStaat<T>> staat_;
};

template <class T>
std::pair<Zender<T>, Ontvanger<T>> maak_kanaal() {
  auto staat = std::make_shared<KanaalStaat<T>>();
  return {Zender<T>(staat), Ontvanger<T>(staat)};
}
