// Memory for large bitmaps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>

namespace pdfmotor {

// A block of bytes for pixels that are all written once it is made, so it
// is not cleared first (clearing would touch every page of it before the
// pixels do). It can take over a block the C library's malloc gave, such
// as the JPEG decoder's output, so that those pixels stay where they were
// decoded.
class Pixelblok {
 public:
  Pixelblok() = default;
  Pixelblok(Pixelblok&& ander) noexcept : blok_(std::move(ander.blok_)), n_(ander.n_) { ander.n_ = 0; }
  Pixelblok& operator=(Pixelblok&& ander) noexcept {
    if (this == &ander) return *this;
    blok_ = std::move(ander.blok_);
    n_ = ander.n_;
    ander.n_ = 0;
    return *this;
  }
  explicit Pixelblok(std::size_t n) : blok_(static_cast<std::uint8_t*>(std::malloc(n ? n : 1))), n_(n) {
    if (!blok_) throw std::bad_alloc();
  }
  // Takes over blok (from malloc, n bytes); an empty block for null.
  static Pixelblok neem_over(void* blok, std::size_t n) {
    Pixelblok p;
    p.blok_.reset(static_cast<std::uint8_t*>(blok));
    p.n_ = blok ? n : 0;
    return p;
  }
  std::uint8_t* data() { return blok_.get(); }
  const std::uint8_t* data() const { return blok_.get(); }
  std::size_t size() const { return n_; }
  bool empty() const { return n_ == 0; }
  std::uint8_t& operator[](std::size_t i) { return blok_.get()[i]; }
  const std::uint8_t& operator[](std::size_t i) const { return blok_.get()[i]; }

 private:
  struct Vrij {
    void operator()(std::uint8_t* p) const { std::free(p); }
  };
  std::unique_ptr<std::uint8_t, Vrij> blok_;
  std::size_t n_ = 0;
};

// Asks the system to back the memory at begin (grootte bytes, not yet
// touched) with large pages where it can. A page bitmap of tens of
// megabytes is otherwise filled in thousands of small page faults, which at
// 300 dpi cost about as much as drawing the page. Only a hint: without it
// everything works the same.
void vraag_grote_paginas(void* begin, std::size_t grootte);

// Sets the C library's heap up for drawing pages, once: memory freed
// between the drawings of a page (a path's edges and pieces, a group's
// canvas, a decoded image) stays with the program for the next drawing
// rather than going back to the system after each one, which would hand
// it out again through a page fault per 4 KB. Only a hint, like the above.
void richt_heap_in();

}  // namespace pdfmotor
