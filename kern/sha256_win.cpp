// SHA-256 through BCrypt.
#include <windows.h>
#include <bcrypt.h>

#include <algorithm>

#include "kern/binair.h"
#include "kern/dialogen.h"
#include "kern/sha256.h"
#include "kern/teksten.h"
#include "kern/win_eigenaars.h"

// Members are destroyed in reverse order of declaration, so the hash closes before its provider;
// keep these two in this order.
struct Sha256::Toestand {
  Algoritme algoritme;  // outlives the hash made with it
  Hashhandle hash;
  NTSTATUS fout = 0;    // the first failure; the sum is then refused
};

namespace {

// A failing NTSTATUS is negative. Later failures do not replace the first, so klaar reports the
// cause.
void noteer(Sha256::Toestand& t, NTSTATUS st) {
  if (st < 0 && t.fout >= 0) t.fout = st;
}

}  // namespace

// A failure here does not throw: it stays in fout, voeg_toe then skips its work and klaar returns
// the error.
Sha256::Sha256() : t_(std::make_unique<Toestand>()) {
  BCRYPT_ALG_HANDLE a = nullptr;
  noteer(*t_, BCryptOpenAlgorithmProvider(&a, BCRYPT_SHA256_ALGORITHM, nullptr, 0));
  if (t_->fout < 0) return;
  t_->algoritme = Algoritme(a);
  BCRYPT_HASH_HANDLE h = nullptr;
  noteer(*t_, BCryptCreateHash(a, &h, nullptr, 0, nullptr, 0, 0));
  if (t_->fout >= 0) t_->hash = Hashhandle(h);
}

Sha256::~Sha256() = default;

void Sha256::voeg_toe(std::string_view bytes) {
  while (t_->fout >= 0 && t_->hash && !bytes.empty()) {
    // BCryptHashData takes a 32-bit length, so larger input is split: 2.5 GiB goes in as 1, 1 and
    // 0.5 GiB.
    ULONG deel = static_cast<ULONG>(std::min<std::size_t>(bytes.size(), 1u << 30));
    noteer(*t_, BCryptHashData(t_->hash.get(), reinterpret_cast<PUCHAR>(const_cast<char*>(bytes.data())), deel, 0));
    bytes.remove_prefix(deel);
  }
}

Resultaat<std::string> Sha256::klaar() {
  unsigned char som[32];
  if (t_->fout >= 0 && t_->hash) noteer(*t_, BCryptFinishHash(t_->hash.get(), som, sizeof som, 0));
  if (t_->fout < 0 || !t_->hash) return Fout(vul_in("SHA-256 mislukt ({0})", {hresult_tekst(t_->fout)}));
  // A hash object made this way cannot be used again after BCryptFinishHash, so it is let go here.
  t_->hash.sluit();
  return binair::hex(std::string_view(reinterpret_cast<const char*>(som), sizeof som));
}
