/*
 * Turns the data codewords of a Data Matrix symbol into text. One position, i_, runs through them:
 * the loop in lees calls the reader of the current mode, which moves i_ on and leaves it where
 * ASCII resumes. Only ASCII can switch to another mode, and every other mode falls back to it.
 * Characters gather in tekst_ with the set in force and become UTF-8 when afsluiten closes the
 * message.
 */
#include "codes/datamatrix_codering.h"

#include "codes/code_tekst.h"
#include "codes/tekenset.h"

namespace {

constexpr char C40_SHIFT2[] = "!\"#$%&'()*+,-./:;<=>?@[\\]^_";

class Lezer {
 public:
  explicit Lezer(std::span<const std::uint8_t> w) : w_(w) {}

  std::optional<DmInhoud> lees() {
    // ascii() gives the next mode as a number that is cast to this type, so the order must match
    // its 1 to 5; 0 means no switch.
    enum { Ascii, C40, Tekst, X12, Edifact, Base256 } modus = Ascii;
    while (i_ < w_.size()) {
      bool goed = true;
      switch (modus) {
        case Ascii: {
          int nieuw = 0;
          goed = ascii(nieuw);
          if (klaar_) return afsluiten();
          if (nieuw) modus = decltype(modus)(nieuw);
          break;
        }
        case C40:
        case Tekst:
        case X12:
          goed = drietallen(modus == C40 ? 0 : modus == Tekst ? 1 : 2);
          modus = Ascii;
          break;
        case Edifact:
          edifact();
          modus = Ascii;
          break;
        case Base256:
          goed = base256();
          modus = Ascii;
          break;
      }
      if (!goed) return std::nullopt;
    }
    return afsluiten();
  }

 private:
  std::optional<DmInhoud> afsluiten() {
    // A macro's closing characters can only follow the last data, so they wait in achter_ until
    // here.
    if (!achter_.empty()) tekst_.voeg_toe(achter_, ECI_ASCII);
    auto t = tekst_.als_utf8(false);
    if (!t) return std::nullopt;
    return DmInhoud{*t, gs1_};
  }

  // An upper shift waits in hoog_ for the next character to pass here; digit pairs and Base 256
  // bytes go round it and leave it pending.
  void teken(int c) {
    if (hoog_) {
      c += 128;
      hoog_ = false;
    }
    tekst_.voeg_toe(char(c));
  }

  // FNC1 before any data marks GS1; later ones separate its fields.
  void fnc1() {
    if (tekst_.stukken.empty() && !gs1_)
      gs1_ = true;
    else
      tekst_.voeg_toe(std::string("\x1D"), ECI_ASCII);
  }

  // One ASCII codeword; nieuw becomes the mode a latch switches to.
  bool ascii(int& nieuw) {
    int c = w_[i_++];
    bool begin = i_ == 1;
    if (c == 0) return false;
    if (c <= 128) {
      teken(c - 1);
    } else if (c == 129) {
      klaar_ = true;  // padding
    } else if (c <= 229) {
      int d = c - 130;
      tekst_.voeg_toe(std::string{char('0' + d / 10), char('0' + d % 10)}, ECI_ASCII);
    } else {
      switch (c) {
        case 230: nieuw = 1; break;
        case 231: nieuw = 5; break;
        case 232: fnc1(); break;
        case 233:  // structured append: sequence and file identification
          if (i_ + 3 > w_.size()) return false;
          i_ += 3;
          break;
        case 234: break;  // reader programming
        case 235: hoog_ = true; break;
        case 236:
        case 237:
          if (!begin) return false;
          // The literals are split because the hex escape would otherwise take in the digits after
          // it.
          tekst_.voeg_toe(std::string(c == 236 ? "[)>\x1E" "05\x1D" : "[)>\x1E" "06\x1D"), ECI_ASCII);
          achter_ = "\x1E\x04";
          break;
        case 238: nieuw = 3; break;
        case 239: nieuw = 2; break;
        case 240: nieuw = 4; break;
        case 241: return eci();
        default: return false;
      }
    }
    return true;
  }

  // The first codeword decides the length: 27 alone gives 26, 128 and 1 give 127, and 192, 1, 1
  // give 16383. An unknown set fails the whole message.
  bool eci() {
    if (i_ >= w_.size()) return false;
    int c1 = w_[i_++], waarde;
    if (c1 <= 127) {
      waarde = c1 - 1;
    } else if (c1 <= 191) {
      if (i_ >= w_.size()) return false;
      waarde = (c1 - 128) * 254 + 127 + w_[i_++] - 1;
    } else {
      if (i_ + 1 >= w_.size()) return false;
      waarde = (c1 - 192) * 64516 + 16383 + (w_[i_] - 1) * 254 + w_[i_ + 1] - 1;
      i_ += 2;
    }
    if (waarde < 0 || !eci_bekend(waarde)) return false;
    tekst_.eci = waarde;
    return true;
  }

  // C40 (0), Text (1) or X12 (2): three values in every two codewords,
  // until the unlatch codeword or the end.
  bool drietallen(int soort) {
    // Kept outside the loop, as a shift in the last value of one pair applies to the first value
    // of the next.
    int shift = 0;
    while (i_ < w_.size()) {
      int c1 = w_[i_];
      if (c1 == 254) {
        ++i_;
        return true;
      }
      if (i_ + 1 >= w_.size()) break;  // a last single codeword is ASCII
      int v = c1 * 256 + w_[i_ + 1] - 1;
      i_ += 2;
      if (v < 0 || v >= 64000) return false;
      // Codewords 89 and 233 give 23016, which splits into 14, 15 and 16: ABC in C40. The limit of
      // 64000 keeps the first value below 40.
      int waarden[3] = {v / 1600, v / 40 % 40, v % 40};
      for (int u : waarden) {
        if (soort == 2) {
          if (u == 0) teken('\r');
          else if (u == 1) teken('*');
          else if (u == 2) teken('>');
          else if (u == 3) teken(' ');
          else if (u < 14) teken('0' + u - 4);
          else teken('A' + u - 14);
          continue;
        }
        switch (shift) {
          case 0:
            if (u < 3) shift = u + 1;
            else if (u == 3) teken(' ');
            else if (u < 14) teken('0' + u - 4);
            else teken((soort == 0 ? 'A' : 'a') + u - 14);
            break;
          case 1:
            teken(u);
            shift = 0;
            break;
          case 2:
            if (u < 27) teken(C40_SHIFT2[u]);
            else if (u == 27) fnc1();
            else if (u == 30) hoog_ = true;
            else return false;
            shift = 0;
            break;
          case 3:
            if (u == 0) teken('`');
            else if (u < 27) teken((soort == 0 ? 'a' : 'A') + u - 1);
            else if (u < 32) teken("{|}~\x7F"[u - 27]);
            else return false;
            shift = 0;
            break;
        }
      }
    }
    return true;
  }

  // Four 6-bit values in every three codewords; 011111 returns to ASCII.
  void edifact() {
    // With fewer than three codewords left the loop stops, and lees reads them as ASCII.
    while (i_ + 2 < w_.size()) {
      std::uint32_t drie = std::uint32_t(w_[i_]) << 16 | std::uint32_t(w_[i_ + 1]) << 8 | w_[i_ + 2];
      i_ += 3;
      for (int k = 0; k < 4; ++k) {
        int v = int(drie >> (18 - 6 * k)) & 0x3F;
        if (v == 0x1F) {
          // The rest of this codeword triple is padding; the next whole
          // codeword starts ASCII again.
          std::size_t gebruikt = std::size_t((k * 6 + 6 + 7) / 8);
          // The codeword in which the unlatch ends counts as used: at k = 0 two codewords are
          // given back, at k = 1 one, after that none.
          i_ -= 3 - gebruikt;
          return;
        }
        // Values below 32 gain 64, so 1 becomes 65, an A; 32 to 63 stand for themselves.
        teken(v & 0x20 ? v : v | 0x40);
      }
    }
  }

  bool base256() {
    auto ontsleutel = [&](std::size_t pos) {
      int pseudo = int((149 * (pos + 1)) % 255) + 1;
      int v = int(w_[pos]) - pseudo;
      return v < 0 ? v + 256 : v;
    };
    if (i_ >= w_.size()) return false;
    int d1 = ontsleutel(i_);
    ++i_;
    std::size_t lengte;
    if (d1 == 0) {
      lengte = w_.size() - i_;
    } else if (d1 < 250) {
      lengte = std::size_t(d1);
    } else {
      if (i_ >= w_.size()) return false;
      // First value 250 and second value 10 give 250 + 10 = 260 bytes.
      lengte = std::size_t(d1 - 249) * 250 + std::size_t(ontsleutel(i_));
      ++i_;
    }
    if (i_ + lengte > w_.size()) return false;
    for (std::size_t k = 0; k < lengte; ++k, ++i_) tekst_.voeg_toe(char(ontsleutel(i_)));
    return true;
  }

  std::span<const std::uint8_t> w_;
  std::size_t i_ = 0;
  bool hoog_ = false;
  bool gs1_ = false;
  bool klaar_ = false;
  std::string achter_;
  Codetekst tekst_;
};

}  // namespace

// woorden must begin at the symbol's first data codeword: 236 and 237 are accepted only at index
// 0, and Base 256 is unscrambled by index.
std::optional<DmInhoud> lees_dm_codering(std::span<const std::uint8_t> woorden) { return Lezer(woorden).lees(); }
