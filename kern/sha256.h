#pragma once
// SHA-256 through the system's own implementation: BCrypt in the Windows
// build, libsodium in the Linux build (sha256_win.cpp, sha256_posix.cpp).

#include <memory>
#include <string>
#include <string_view>

#include "kern/bestand.h"
#include "kern/resultaat.h"

// A sum over bytes that arrive piece by piece.
class Sha256 {
 public:
  Sha256();
  ~Sha256();
  Sha256(const Sha256&) = delete;
  Sha256& operator=(const Sha256&) = delete;
  void voeg_toe(std::string_view bytes);
  // The sum in lower-case hexadecimal, or why the system could not make it.
  // Ends the sum.
  Resultaat<std::string> klaar();

  struct Toestand;

 private:
  std::unique_ptr<Toestand> t_;
};

// The sum of a file, read in pieces.
Resultaat<std::string> sha256_van_bestand(const fs::path& p);
// The sum of bytes in memory.
Resultaat<std::string> sha256_van(std::string_view bytes);
