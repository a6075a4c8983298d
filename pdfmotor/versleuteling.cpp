// MD5, SHA-2, RC4 and AES for the standard security handler.
#include "pdfmotor/versleuteling.h"

#include <cstring>

namespace pdfmotor {

namespace {

// Hashes, encrypts and decrypts byte strings, and turns the document key plus an object's number
// and generation into the key for that object's data. Both Beveiliging methods derive that key
// with md5, unless aes256 is set, and then pass the data to rc4 or to the AES-CBC functions. Those
// expand the key once into round keys and run a block function over 16 bytes at a time, using
// substitution tables computed on first use. The hashes each pad a copy of the message and fold it
// block by block into a small state. Apart from the tables, no call leaves anything behind for the
// next.
uint32_t rotl(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }
// The count must lie from 1 to 31 in the 32-bit rotations: at 0 the opposite shift would be by the
// full width, which is undefined in C++.
uint32_t rotr(uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }
uint64_t rotr64(uint64_t x, int n) { return (x >> n) | (x << (64 - n)); }

}  // namespace

std::array<uint8_t, 16> md5(std::string_view data) {
  static const uint32_t K[64] = {
      0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
      0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
      0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
      0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
      0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
      0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
      0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
      0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};
  static const int S[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 5, 9,  14, 20, 5, 9,
                            14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                            4, 11, 16, 23, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};
  uint32_t h[4] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
  std::string m(data);
  uint64_t bits = static_cast<uint64_t>(data.size()) * 8;
  // One 0x80 byte, zeros up to 56 modulo 64, then 8 length bytes fill whole blocks. A 3-byte
  // message takes 3 + 1 + 52 + 8 = 64 bytes; a 56-byte one no longer fits in one block and grows
  // to 128.
  m += '\x80';
  while (m.size() % 64 != 56) m += '\0';
  // MD5 stores the bit length low byte first; the SHA functions below store it high byte first.
  for (int i = 0; i < 8; ++i) m += static_cast<char>((bits >> (8 * i)) & 0xFF);
  for (size_t blok = 0; blok < m.size(); blok += 64) {
    uint32_t w[16];
    for (int i = 0; i < 16; ++i) {
      const auto* p = reinterpret_cast<const uint8_t*>(m.data() + blok + 4 * i);
      // The cast matters for the top byte: p[3] would otherwise be promoted to a signed int, and a
      // value of 0x80 or more would be shifted into the sign bit.
      w[i] = p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
    }
    uint32_t a = h[0], b = h[1], c = h[2], d = h[3];
    for (int i = 0; i < 64; ++i) {
      uint32_t f;
      int g;
      // Every 16 steps the mixing function changes, and so does the order in which the message
      // words are taken. Step 17, for example, uses word (5 * 17 + 1) % 16 = 6.
      if (i < 16) { f = (b & c) | (~b & d); g = i; }
      else if (i < 32) { f = (d & b) | (~d & c); g = (5 * i + 1) % 16; }
      else if (i < 48) { f = b ^ c ^ d; g = (3 * i + 5) % 16; }
      else { f = c ^ (b | ~d); g = (7 * i) % 16; }
      // The old d is saved because it becomes a only after a has been used in the new b.
      uint32_t t = d;
      d = c;
      c = b;
      b = b + rotl(a + f + K[i] + w[g], S[i]);
      a = t;
    }
    // Each block's result is added to the state it started from, so the blocks must be handled in
    // order.
    h[0] += a; h[1] += b; h[2] += c; h[3] += d;
  }
  std::array<uint8_t, 16> uit;
  for (int i = 0; i < 4; ++i)
    for (int k = 0; k < 4; ++k) uit[4 * i + k] = static_cast<uint8_t>((h[i] >> (8 * k)) & 0xFF);
  return uit;
}

std::array<uint8_t, 32> sha256(std::string_view data) {
  static const uint32_t K[64] = {
      0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
      0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
      0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
      0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
      0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
      0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
      0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
      0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};
  uint32_t h[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
  std::string m(data);
  uint64_t bits = static_cast<uint64_t>(data.size()) * 8;
  m += '\x80';
  while (m.size() % 64 != 56) m += '\0';
  // High byte first, to match the big-endian words read below.
  for (int i = 7; i >= 0; --i) m += static_cast<char>((bits >> (8 * i)) & 0xFF);
  for (size_t blok = 0; blok < m.size(); blok += 64) {
    uint32_t w[64];
    for (int i = 0; i < 16; ++i) {
      const auto* p = reinterpret_cast<const uint8_t*>(m.data() + blok + 4 * i);
      w[i] = (static_cast<uint32_t>(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
    }
    // Each new word needs words up to 16 places back, so the table has to be filled upwards: w[16]
    // comes from w[0], w[1], w[9] and w[14].
    for (int i = 16; i < 64; ++i) {
      uint32_t s0 = rotr(w[i - 15], 7) ^ rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
      uint32_t s1 = rotr(w[i - 2], 17) ^ rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
      w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4], f = h[5], g = h[6], hh = h[7];
    for (int i = 0; i < 64; ++i) {
      uint32_t S1 = rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25);
      uint32_t ch = (e & f) ^ (~e & g);
      uint32_t t1 = hh + S1 + ch + K[i] + w[i];
      uint32_t S0 = rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22);
      uint32_t maj = (a & b) ^ (a & c) ^ (b & c);
      uint32_t t2 = S0 + maj;
      // The assignments run from hh down to a so that each one still reads its neighbour's old
      // value; e takes d + t1 before d is overwritten.
      hh = g; g = f; f = e; e = d + t1; d = c; c = b; b = a; a = t1 + t2;
    }
    h[0] += a; h[1] += b; h[2] += c; h[3] += d; h[4] += e; h[5] += f; h[6] += g; h[7] += hh;
  }
  std::array<uint8_t, 32> uit;
  for (int i = 0; i < 8; ++i)
    for (int k = 0; k < 4; ++k) uit[4 * i + k] = static_cast<uint8_t>((h[i] >> (24 - 8 * k)) & 0xFF);
  return uit;
}

// SHA-384 and SHA-512 share all the steps; is512 only chooses the starting state and whether 48 or
// 64 bytes come out.
std::string sha384_512(std::string_view data, bool is512) {
  static const uint64_t K[80] = {
      0x428a2f98d728ae22ULL, 0x7137449123ef65cdULL, 0xb5c0fbcfec4d3b2fULL, 0xe9b5dba58189dbbcULL,
      0x3956c25bf348b538ULL, 0x59f111f1b605d019ULL, 0x923f82a4af194f9bULL, 0xab1c5ed5da6d8118ULL,
      0xd807aa98a3030242ULL, 0x12835b0145706fbeULL, 0x243185be4ee4b28cULL, 0x550c7dc3d5ffb4e2ULL,
      0x72be5d74f27b896fULL, 0x80deb1fe3b1696b1ULL, 0x9bdc06a725c71235ULL, 0xc19bf174cf692694ULL,
      0xe49b69c19ef14ad2ULL, 0xefbe4786384f25e3ULL, 0x0fc19dc68b8cd5b5ULL, 0x240ca1cc77ac9c65ULL,
      0x2de92c6f592b0275ULL, 0x4a7484aa6ea6e483ULL, 0x5cb0a9dcbd41fbd4ULL, 0x76f988da831153b5ULL,
      0x983e5152ee66dfabULL, 0xa831c66d2db43210ULL, 0xb00327c898fb213fULL, 0xbf597fc7beef0ee4ULL,
      0xc6e00bf33da88fc2ULL, 0xd5a79147930aa725ULL, 0x06ca6351e003826fULL, 0x142929670a0e6e70ULL,
      0x27b70a8546d22ffcULL, 0x2e1b21385c26c926ULL, 0x4d2c6dfc5ac42aedULL, 0x53380d139d95b3dfULL,
      0x650a73548baf63deULL, 0x766a0abb3c77b2a8ULL, 0x81c2c92e47edaee6ULL, 0x92722c851482353bULL,
      0xa2bfe8a14cf10364ULL, 0xa81a664bbc423001ULL, 0xc24b8b70d0f89791ULL, 0xc76c51a30654be30ULL,
      0xd192e819d6ef5218ULL, 0xd69906245565a910ULL, 0xf40e35855771202aULL, 0x106aa07032bbd1b8ULL,
      0x19a4c116b8d2d0c8ULL, 0x1e376c085141ab53ULL, 0x2748774cdf8eeb99ULL, 0x34b0bcb5e19b48a8ULL,
      0x391c0cb3c5c95a63ULL, 0x4ed8aa4ae3418acbULL, 0x5b9cca4f7763e373ULL, 0x682e6ff3d6b2b8a3ULL,
      0x748f82ee5defb2fcULL, 0x78a5636f43172f60ULL, 0x84c87814a1f0ab72ULL, 0x8cc702081a6439ecULL,
      0x90befffa23631e28ULL, 0xa4506cebde82bde9ULL, 0xbef9a3f7b2c67915ULL, 0xc67178f2e372532bULL,
      0xca273eceea26619cULL, 0xd186b8c721c0c207ULL, 0xeada7dd6cde0eb1eULL, 0xf57d4f7fee6ed178ULL,
      0x06f067aa72176fbaULL, 0x0a637dc5a2c898a6ULL, 0x113f9804bef90daeULL, 0x1b710b35131c471bULL,
      0x28db77f523047d84ULL, 0x32caab7b40c72493ULL, 0x3c9ebe0a15c9bebcULL, 0x431d67c49c100d4cULL,
      0x4cc5d4becb3e42b6ULL, 0x597f299cfc657e2aULL, 0x5fcb6fab3ad6faecULL, 0x6c44198c4a475817ULL};
  uint64_t h[8];
  if (is512) {
    const uint64_t b[8] = {0x6a09e667f3bcc908ULL, 0xbb67ae8584caa73bULL, 0x3c6ef372fe94f82bULL, 0xa54ff53a5f1d36f1ULL,
                           0x510e527fade682d1ULL, 0x9b05688c2b3e6c1fULL, 0x1f83d9abfb41bd6bULL, 0x5be0cd19137e2179ULL};
    std::memcpy(h, b, sizeof h);
  } else {
    const uint64_t b[8] = {0xcbbb9d5dc1059ed8ULL, 0x629a292a367cd507ULL, 0x9159015a3070dd17ULL, 0x152fecd8f70e5939ULL,
                           0x67332667ffc00b31ULL, 0x8eb44a8768581511ULL, 0xdb0c2e0d64f98fa7ULL, 0x47b5481dbefa4fa4ULL};
    std::memcpy(h, b, sizeof h);
  }
  std::string m(data);
  uint64_t bits = static_cast<uint64_t>(data.size()) * 8;
  m += '\x80';
  while (m.size() % 128 != 112) m += '\0';
  // The length field is 16 bytes wide here. The count is held in 64 bits, so its upper half is
  // written as zeros: 112 + 8 + 8 completes a block of 128.
  for (int i = 0; i < 8; ++i) m += '\0';
  for (int i = 7; i >= 0; --i) m += static_cast<char>((bits >> (8 * i)) & 0xFF);
  for (size_t blok = 0; blok < m.size(); blok += 128) {
    uint64_t w[80];
    for (int i = 0; i < 16; ++i) {
      uint64_t v = 0;
      // Without the cast a signed char of 0x80 or more, such as the padding byte itself, would be
      // sign-extended and set all the higher bits of v.
      for (int k = 0; k < 8; ++k) v = (v << 8) | static_cast<uint8_t>(m[blok + 8 * i + k]);
      w[i] = v;
    }
    for (int i = 16; i < 80; ++i) {
      uint64_t s0 = rotr64(w[i - 15], 1) ^ rotr64(w[i - 15], 8) ^ (w[i - 15] >> 7);
      uint64_t s1 = rotr64(w[i - 2], 19) ^ rotr64(w[i - 2], 61) ^ (w[i - 2] >> 6);
      w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    uint64_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4], f = h[5], g = h[6], hh = h[7];
    for (int i = 0; i < 80; ++i) {
      uint64_t S1 = rotr64(e, 14) ^ rotr64(e, 18) ^ rotr64(e, 41);
      uint64_t ch = (e & f) ^ (~e & g);
      uint64_t t1 = hh + S1 + ch + K[i] + w[i];
      uint64_t S0 = rotr64(a, 28) ^ rotr64(a, 34) ^ rotr64(a, 39);
      uint64_t maj = (a & b) ^ (a & c) ^ (b & c);
      uint64_t t2 = S0 + maj;
      hh = g; g = f; f = e; e = d + t1; d = c; c = b; b = a; a = t1 + t2;
    }
    h[0] += a; h[1] += b; h[2] += c; h[3] += d; h[4] += e; h[5] += f; h[6] += g; h[7] += hh;
  }
  std::string uit;
  // SHA-384 leaves out the last two state words.
  int n = is512 ? 8 : 6;
  for (int i = 0; i < n; ++i)
    for (int k = 7; k >= 0; --k) uit += static_cast<char>((h[i] >> (8 * k)) & 0xFF);
  return uit;
}

// The data is XORed with a key stream, so the same call both encrypts and decrypts.
std::string rc4(std::string_view sleutel, std::string_view data) {
  uint8_t S[256];
  for (int i = 0; i < 256; ++i) S[i] = static_cast<uint8_t>(i);
  // An empty key returns the data unchanged; going on would take a remainder by zero in the key
  // loop.
  if (sleutel.empty()) return std::string(data);
  int j = 0;
  for (int i = 0; i < 256; ++i) {
    j = (j + S[i] + static_cast<uint8_t>(sleutel[i % sleutel.size()])) & 0xFF;
    // S is only ever changed by swaps, so it keeps holding each byte value exactly once.
    std::swap(S[i], S[j]);
  }
  std::string uit(data);
  int i = 0;
  // The key stream starts with both indices at zero; the j left over from the key setup must not
  // carry over.
  j = 0;
  for (auto& c : uit) {
    i = (i + 1) & 0xFF;
    j = (j + S[i]) & 0xFF;
    std::swap(S[i], S[j]);
    c = static_cast<char>(c ^ S[(S[i] + S[j]) & 0xFF]);
  }
  return uit;
}

// ---- AES ---------------------------------------------------------------------

namespace {

// The forward and inverse byte substitutions, filled together by the constructor.
struct Sboxen {
  uint8_t sbox[256], inv_sbox[256];
  Sboxen();
};

// Doubles a value in the AES field: when the top bit falls out, 0x1B is XORed in. So 0x57 becomes
// 0xAE, and 0xAE becomes 0x5C ^ 0x1B = 0x47.
uint8_t xtime(uint8_t x) { return static_cast<uint8_t>((x << 1) ^ ((x & 0x80) ? 0x1B : 0)); }
// Mixes one column of four bytes in place. Since t holds all four, a0 ^ t ^ xtime(a0 ^ a1) works
// out as 2*a0 ^ 3*a1 ^ a2 ^ a3. The inputs are copied first because later lines need bytes that
// earlier ones overwrite.
void meng_kolom(uint8_t* k) {
  uint8_t a0 = k[0], a1 = k[1], a2 = k[2], a3 = k[3];
  uint8_t t = a0 ^ a1 ^ a2 ^ a3;
  k[0] = a0 ^ t ^ xtime(a0 ^ a1);
  k[1] = a1 ^ t ^ xtime(a1 ^ a2);
  k[2] = a2 ^ t ^ xtime(a2 ^ a3);
  k[3] = a3 ^ t ^ xtime(a3 ^ a0);
}

Sboxen::Sboxen() {
  // Each pass multiplies p by 3 and divides q by 3 in the AES field, so q stays the inverse of p:
  // the first pass gives 0x03 and 0xF6. Powers of 3 reach all 255 nonzero values before p returns
  // to 1, which ends the loop.
  uint8_t p = 1, q = 1;
  do {
    p = p ^ static_cast<uint8_t>(p << 1) ^ ((p & 0x80) ? 0x1B : 0);
    q ^= q << 1;
    q ^= q << 2;
    q ^= q << 4;
    if (q & 0x80) q ^= 0x09;
    uint8_t x = q ^ static_cast<uint8_t>((q << 1) | (q >> 7)) ^ static_cast<uint8_t>((q << 2) | (q >> 6)) ^
                static_cast<uint8_t>((q << 3) | (q >> 5)) ^ static_cast<uint8_t>((q << 4) | (q >> 4));
    sbox[p] = x ^ 0x63;
  } while (p != 1);
  // Zero has no inverse and p never reaches it, so its entry is set by hand.
  sbox[0] = 0x63;
  // Needs the complete sbox, entry 0 included.
  for (int i = 0; i < 256; ++i) inv_sbox[sbox[i]] = static_cast<uint8_t>(i);
}

// Made once, thread-safely, on first use.
const Sboxen& sboxen() {
  static const Sboxen s;
  return s;
}

// The round keys laid end to end, 16 bytes each. The longest key needs 15 of them, which is the
// 240 bytes of w.
struct AesSleutel {
  int rondes;
  uint8_t w[240];
};

// The key must be 16, 24 or 32 bytes. That makes nk 4, 6 or 8 words, with 10, 12 or 14 rounds and
// 44, 52 or 60 words of round keys.
AesSleutel sleutel_uitbreiden(std::string_view k) {
  const uint8_t* sbox = sboxen().sbox;
  AesSleutel s;
  int nk = static_cast<int>(k.size()) / 4;
  s.rondes = nk + 6;
  int totaal = 4 * (s.rondes + 1);
  for (int i = 0; i < nk * 4; ++i) s.w[i] = static_cast<uint8_t>(k[i]);
  uint8_t rcon = 1;
  for (int i = nk; i < totaal; ++i) {
    uint8_t t[4] = {s.w[4 * (i - 1)], s.w[4 * (i - 1) + 1], s.w[4 * (i - 1) + 2], s.w[4 * (i - 1) + 3]};
    if (i % nk == 0) {
      // Rotates the word by one byte while substituting; t[0] is overwritten first but still
      // needed for t[3].
      uint8_t x = t[0];
      t[0] = sbox[t[1]] ^ rcon;
      t[1] = sbox[t[2]];
      t[2] = sbox[t[3]];
      t[3] = sbox[x];
      rcon = xtime(rcon);
    } else if (nk > 6 && i % nk == 4) {
      // Only 32-byte keys get here: they have an extra substitution halfway through each group of
      // eight words.
      for (auto& v : t) v = sbox[v];
    }
    for (int j = 0; j < 4; ++j) s.w[4 * i + j] = s.w[4 * (i - nk) + j] ^ t[j];
  }
  return s;
}

// Encrypts 16 bytes in place. The state is stored by column, so row rij of column c is byte 4 * c
// + rij.
void blok_versleutel(const AesSleutel& s, uint8_t* st) {
  const uint8_t* sbox = sboxen().sbox;
  for (int i = 0; i < 16; ++i) st[i] ^= s.w[i];
  for (int r = 1; r <= s.rondes; ++r) {
    for (int i = 0; i < 16; ++i) st[i] = sbox[st[i]];
    uint8_t t[16];
    // Row rij moves rij columns to the left. The result goes to t because writing into st would
    // destroy bytes still to be read.
    for (int c = 0; c < 4; ++c)
      for (int rij = 0; rij < 4; ++rij) t[4 * c + rij] = st[4 * ((c + rij) % 4) + rij];
    // The last round has no column mix, and blok_ontsleutel relies on that.
    if (r != s.rondes) {
      for (int c = 0; c < 4; ++c) {
        uint8_t* k = t + 4 * c;
        meng_kolom(k);
      }
    }
    for (int i = 0; i < 16; ++i) st[i] = t[i] ^ s.w[16 * r + i];
  }
}

// Undoes blok_versleutel by taking the round keys from last to first. Within a round the key comes
// off before the mix is undone, as encryption adds it after mixing.
void blok_ontsleutel(const AesSleutel& s, uint8_t* st) {
  const uint8_t* inv_sbox = sboxen().inv_sbox;
  for (int i = 0; i < 16; ++i) st[i] ^= s.w[16 * s.rondes + i];
  for (int r = s.rondes - 1; r >= 0; --r) {
    uint8_t t[16];
    for (int c = 0; c < 4; ++c)
      for (int rij = 0; rij < 4; ++rij) t[4 * ((c + rij) % 4) + rij] = st[4 * c + rij];
    for (int i = 0; i < 16; ++i) t[i] = inv_sbox[t[i]];
    for (int i = 0; i < 16; ++i) t[i] ^= s.w[16 * r + i];
    // Round key 0 was added before the first encryption round, with no mix ahead of it.
    if (r != 0) {
      for (int c = 0; c < 4; ++c) {
        uint8_t* k = t + 4 * c;
        // The inverse mix is a pre-step followed by the forward mix.
        uint8_t u = xtime(xtime(static_cast<uint8_t>(k[0] ^ k[2])));
        uint8_t v = xtime(xtime(static_cast<uint8_t>(k[1] ^ k[3])));
        k[0] ^= u;
        k[1] ^= v;
        k[2] ^= u;
        k[3] ^= v;
        meng_kolom(k);
      }
    }
    std::memcpy(st, t, 16);
  }
}

}  // namespace

// The first 16 bytes of data are the initialisation vector and not part of the result. A wrong key
// size or less than 16 bytes gives nullopt; exactly 16 bytes give an empty string.
std::optional<std::string> aes_cbc_ontsleutel(std::string_view sleutel, std::string_view data, bool padding) {
  if (sleutel.size() != 16 && sleutel.size() != 24 && sleutel.size() != 32) return std::nullopt;
  if (data.size() < 16) return std::nullopt;
  auto s = sleutel_uitbreiden(sleutel);
  uint8_t vorige[16];
  std::memcpy(vorige, data.data(), 16);
  std::string uit;
  // Whole blocks only; a trailing partial block is ignored. With 50 bytes, n is 34 / 16 * 16 = 32
  // and the last 2 bytes are left out.
  size_t n = (data.size() - 16) / 16 * 16;
  uit.reserve(n);
  for (size_t i = 16; i + 16 <= 16 + n; i += 16) {
    uint8_t blok[16];
    std::memcpy(blok, data.data() + i, 16);
    uint8_t kopie[16];
    // The block is decrypted in place, while the next one has to be XORed with its encrypted form.
    std::memcpy(kopie, blok, 16);
    blok_ontsleutel(s, blok);
    for (int k = 0; k < 16; ++k) blok[k] ^= vorige[k];
    std::memcpy(vorige, kopie, 16);
    uit.append(reinterpret_cast<char*>(blok), 16);
  }
  if (padding && !uit.empty()) {
    unsigned char p = static_cast<unsigned char>(uit.back());
    // The last byte tells how many bytes to remove. A value outside 1 to 16 is not taken as
    // padding, and the output stays whole.
    if (p >= 1 && p <= 16 && p <= uit.size()) uit.resize(uit.size() - p);
  }
  return uit;
}

// The vector must hold at least 16 bytes and is not part of the output, so the caller has to store
// it. Without padding, a trailing partial block is left out.
std::string aes_cbc_versleutel(std::string_view sleutel, std::string_view iv, std::string_view data, bool padding) {
  auto s = sleutel_uitbreiden(sleutel);
  std::string in(data);
  if (padding) {
    // Padding is added even to whole blocks, so that decryption can tell it from data: 5 bytes get
    // 11 bytes of value 11, and 16 bytes get 16 more.
    size_t p = 16 - in.size() % 16;
    in.append(p, static_cast<char>(p));
  }
  uint8_t vorige[16];
  std::memcpy(vorige, iv.data(), 16);
  std::string uit;
  for (size_t i = 0; i + 16 <= in.size(); i += 16) {
    uint8_t blok[16];
    for (int k = 0; k < 16; ++k) blok[k] = static_cast<uint8_t>(in[i + k]) ^ vorige[k];
    blok_versleutel(s, blok);
    std::memcpy(vorige, blok, 16);
    uit.append(reinterpret_cast<char*>(blok), 16);
  }
  return uit;
}

std::string Beveiliging::versleutel(uint32_t num, uint16_t gen, std::string_view data) const {
  std::string k = sleutel;
  if (!aes256) {
    // The object number goes in as its three low bytes, lowest first: 258 becomes 02 01 00.
    for (int i = 0; i < 3; ++i) k += static_cast<char>((num >> (8 * i)) & 0xFF);
    k += static_cast<char>(gen & 0xFF);
    k += static_cast<char>(gen >> 8);
    if (aes) k += "sAlT";
    auto h = md5(k);
    // The object key is 5 bytes longer than the document key, up to the 16 that MD5 yields: a
    // 5-byte key gives 10, a 16-byte key stays at 16.
    k.assign(reinterpret_cast<const char*>(h.data()), std::min<size_t>(sleutel.size() + 5, 16));
  }
  if (!aes) return rc4(k, data);
  // The initialisation vector only has to be unpredictable enough for a
  // document copy; it is derived from the data, the object and the key.
  std::string bron = std::string(data.substr(0, 64)) + std::to_string(num) + "/" + std::to_string(gen) + sleutel;
  auto iv = md5(bron);
  std::string_view ivs(reinterpret_cast<const char*>(iv.data()), 16);
  // The vector goes in front because aes_cbc_ontsleutel reads it from the first 16 bytes.
  return std::string(ivs) + aes_cbc_versleutel(k, ivs, data, true);
}

// The unnamed last argument has no effect here. When AES decryption returns nullopt the result is
// an empty string, which the caller cannot tell from empty content.
std::string Beveiliging::ontsleutel(uint32_t num, uint16_t gen, std::string_view data, bool) const {
  // With aes256 the document key is used as it is; the object's number and generation play no
  // part.
  if (aes256) {
    auto r = aes_cbc_ontsleutel(sleutel, data, true);
    return r ? *r : std::string();
  }
  std::string k = sleutel;
  // These bytes and their order must match those in versleutel, or data written there cannot be
  // read back.
  for (int i = 0; i < 3; ++i) k += static_cast<char>((num >> (8 * i)) & 0xFF);
  k += static_cast<char>(gen & 0xFF);
  k += static_cast<char>(gen >> 8);
  if (aes) k += "sAlT";
  auto h = md5(k);
  size_t n = std::min<size_t>(sleutel.size() + 5, 16);
  // Only a view into h, so h has to outlive the decryption calls below.
  std::string_view ok(reinterpret_cast<const char*>(h.data()), n);
  if (aes) {
    auto r = aes_cbc_ontsleutel(ok, data, true);
    return r ? *r : std::string();
  }
  return rc4(ok, data);
}

}  // namespace pdfmotor
