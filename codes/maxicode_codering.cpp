/*
 * Turns the 144 sampled codewords of a symbol into text, and goes the other way for test symbols.
 * lees_maxicode_woorden repairs the primary message first, because its first codeword holds the
 * mode, and the mode settles how the other 124 divide into data and correction. The repaired data
 * codewords then go to lees_tekst, which walks them through the five code sets; in modes 2 and 3
 * the postcode, country and service class are unpacked from the primary and put into that text.
 * maxicode_met_correctie lays its codewords out exactly as the reader expects, so the two must
 * change together. The tables of bit places and orientation marks are constant and serve the
 * finder, which samples the picture with them.
 */
#include "codes/maxicode_codering.h"

#include <array>
#include <initializer_list>
#include <vector>

#include "codes/aztec_correctie.h"
#include "codes/code_tekst.h"

namespace {

// Where each codeword bit lies in the grid (rows top-down; odd rows are
// half a module to the right and have one module fewer).
constexpr std::int16_t BITPLEK[MAXICODE_RIJEN][MAXICODE_KOLOMMEN] = {
    {121, 120, 127, 126, 133, 132, 139, 138, 145, 144, 151, 150, 157, 156, 163, 162, 169, 168, 175, 174, 181, 180, 187, 186, 193, 192, 199, 198,  -1,  -1},
    {123, 122, 129, 128, 135, 134, 141, 140, 147, 146, 153, 152, 159, 158, 165, 164, 171, 170, 177, 176, 183, 182, 189, 188, 195, 194, 201, 200, 816,  -1},
    {125, 124, 131, 130, 137, 136, 143, 142, 149, 148, 155, 154, 161, 160, 167, 166, 173, 172, 179, 178, 185, 184, 191, 190, 197, 196, 203, 202, 818, 817},
    {283, 282, 277, 276, 271, 270, 265, 264, 259, 258, 253, 252, 247, 246, 241, 240, 235, 234, 229, 228, 223, 222, 217, 216, 211, 210, 205, 204, 819,  -1},
    {285, 284, 279, 278, 273, 272, 267, 266, 261, 260, 255, 254, 249, 248, 243, 242, 237, 236, 231, 230, 225, 224, 219, 218, 213, 212, 207, 206, 821, 820},
    {287, 286, 281, 280, 275, 274, 269, 268, 263, 262, 257, 256, 251, 250, 245, 244, 239, 238, 233, 232, 227, 226, 221, 220, 215, 214, 209, 208, 822,  -1},
    {289, 288, 295, 294, 301, 300, 307, 306, 313, 312, 319, 318, 325, 324, 331, 330, 337, 336, 343, 342, 349, 348, 355, 354, 361, 360, 367, 366, 824, 823},
    {291, 290, 297, 296, 303, 302, 309, 308, 315, 314, 321, 320, 327, 326, 333, 332, 339, 338, 345, 344, 351, 350, 357, 356, 363, 362, 369, 368, 825,  -1},
    {293, 292, 299, 298, 305, 304, 311, 310, 317, 316, 323, 322, 329, 328, 335, 334, 341, 340, 347, 346, 353, 352, 359, 358, 365, 364, 371, 370, 827, 826},
    {409, 408, 403, 402, 397, 396, 391, 390,  79,  78,  -1,  -1,  13,  12,  37,  36,  -1,  -1,  44,  43, 109, 108, 385, 384, 379, 378, 373, 372, 828,  -1},
    {411, 410, 405, 404, 399, 398, 393, 392,  81,  80,  40,  -1,  15,  14,  39,  38,   3,   2,  -1,  45, 111, 110, 387, 386, 381, 380, 375, 374, 830, 829},
    {413, 412, 407, 406, 401, 400, 395, 394,  83,  82,  41,  -1,  -1,  -1,  -1,  -1,   5,   4,  47,  46, 113, 112, 389, 388, 383, 382, 377, 376, 831,  -1},
    {415, 414, 421, 420, 427, 426, 103, 102,  55,  54,  16,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  20,  19,  85,  84, 433, 432, 439, 438, 445, 444, 833, 832},
    {417, 416, 423, 422, 429, 428, 105, 104,  57,  56,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  22,  21,  87,  86, 435, 434, 441, 440, 447, 446, 834,  -1},
    {419, 418, 425, 424, 431, 430, 107, 106,  59,  58,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  23,  89,  88, 437, 436, 443, 442, 449, 448, 836, 835},
    {481, 480, 475, 474, 469, 468,  48,  -1,  30,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,   0,  53,  52, 463, 462, 457, 456, 451, 450, 837,  -1},
    {483, 482, 477, 476, 471, 470,  49,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1, 465, 464, 459, 458, 453, 452, 839, 838},
    {485, 484, 479, 478, 473, 472,  51,  50,  31,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,   1,  -1,  42, 467, 466, 461, 460, 455, 454, 840,  -1},
    {487, 486, 493, 492, 499, 498,  97,  96,  61,  60,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  26,  91,  90, 505, 504, 511, 510, 517, 516, 842, 841},
    {489, 488, 495, 494, 501, 500,  99,  98,  63,  62,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  28,  27,  93,  92, 507, 506, 513, 512, 519, 518, 843,  -1},
    {491, 490, 497, 496, 503, 502, 101, 100,  65,  64,  17,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  18,  29,  95,  94, 509, 508, 515, 514, 521, 520, 845, 844},
    {559, 558, 553, 552, 547, 546, 541, 540,  73,  72,  32,  -1,  -1,  -1,  -1,  -1,  -1,  10,  67,  66, 115, 114, 535, 534, 529, 528, 523, 522, 846,  -1},
    {561, 560, 555, 554, 549, 548, 543, 542,  75,  74,  -1,  -1,   7,   6,  35,  34,  11,  -1,  69,  68, 117, 116, 537, 536, 531, 530, 525, 524, 848, 847},
    {563, 562, 557, 556, 551, 550, 545, 544,  77,  76,  -1,  33,   9,   8,  25,  24,  -1,  -1,  71,  70, 119, 118, 539, 538, 533, 532, 527, 526, 849,  -1},
    {565, 564, 571, 570, 577, 576, 583, 582, 589, 588, 595, 594, 601, 600, 607, 606, 613, 612, 619, 618, 625, 624, 631, 630, 637, 636, 643, 642, 851, 850},
    {567, 566, 573, 572, 579, 578, 585, 584, 591, 590, 597, 596, 603, 602, 609, 608, 615, 614, 621, 620, 627, 626, 633, 632, 639, 638, 645, 644, 852,  -1},
    {569, 568, 575, 574, 581, 580, 587, 586, 593, 592, 599, 598, 605, 604, 611, 610, 617, 616, 623, 622, 629, 628, 635, 634, 641, 640, 647, 646, 854, 853},
    {727, 726, 721, 720, 715, 714, 709, 708, 703, 702, 697, 696, 691, 690, 685, 684, 679, 678, 673, 672, 667, 666, 661, 660, 655, 654, 649, 648, 855,  -1},
    {729, 728, 723, 722, 717, 716, 711, 710, 705, 704, 699, 698, 693, 692, 687, 686, 681, 680, 675, 674, 669, 668, 663, 662, 657, 656, 651, 650, 857, 856},
    {731, 730, 725, 724, 719, 718, 713, 712, 707, 706, 701, 700, 695, 694, 689, 688, 683, 682, 677, 676, 671, 670, 665, 664, 659, 658, 653, 652, 858,  -1},
    {733, 732, 739, 738, 745, 744, 751, 750, 757, 756, 763, 762, 769, 768, 775, 774, 781, 780, 787, 786, 793, 792, 799, 798, 805, 804, 811, 810, 860, 859},
    {735, 734, 741, 740, 747, 746, 753, 752, 759, 758, 765, 764, 771, 770, 777, 776, 783, 782, 789, 788, 795, 794, 801, 800, 807, 806, 813, 812, 861,  -1},
    {737, 736, 743, 742, 749, 748, 755, 754, 761, 760, 767, 766, 773, 772, 779, 778, 785, 784, 791, 790, 797, 796, 803, 802, 809, 808, 815, 814, 863, 862},
};

// Row, column and whether the module is dark. Each place listed here is -1 in BITPLEK, so no mark
// is ever read as data. The finder tries only those turns of the symbol at which at least 15 of
// the eighteen match.
constexpr MaxicodeMerk ORIENTATIE[] = {
    {9, 10, true},  {9, 11, true},   {10, 11, true},  {9, 16, false}, {9, 17, false},  {10, 18, false},
    {15, 7, true},  {16, 7, false},  {16, 8, true},   {16, 20, true}, {17, 20, true},  {16, 21, false},
    {22, 10, true}, {23, 10, true},  {22, 11, false}, {22, 17, true}, {23, 17, true},  {23, 16, false},
};

// What a codeword means in each code set: a byte, or one of these.
enum : int {
  // All controls are negative, so that lees_tekst can take any value from 0 up as a byte.
  ECI = -1,
  NS = -2,
  PAD = -3,
  // The shift to set n (0 for A) is SHIFT_A - n, so -10 to -14 must stay free of other codes: -12
  // gives set 2, which is C.
  SHIFT_A = -10,  // ... SHIFT_E = -14
  LATCH_A = -15,
  LATCH_B = -16,
  LOCK_IN = -17,  // after a shift to the same set
  SHIFT_2A = -18,
  SHIFT_3A = -19,
};

using Set = std::array<int, 64>;

// A stretch of a code set: the bytes `van` ... `tot`, or one code (a byte
// or a control) where `tot` is left out.
struct Stuk {
  // With `tot` left out the stretch is one value long, which also holds for the negative controls.
  int van;
  int tot = van;
};

// A code set from its stretches in order, filling codes 0 ... 63.
Set set_uit(std::initializer_list<Stuk> stukken) {
  // The position in the list is the code, so the stretches must add up to exactly 64: one value
  // missing moves all later codes down and leaves a 0 at the end, and anything past 64 is dropped.
  Set s{};
  std::size_t i = 0;
  for (const Stuk& st : stukken)
    for (int b = st.van; b <= st.tot && i < s.size(); ++b) s[i++] = b;
  return s;
}

// Indexed by set (0 to 4 for A to E) and then by codeword. Built once, at the first call.
const std::array<Set, 5>& sets() {
  // Every set has the shifts to C, D and E at 60 ... 62; C, D and E share
  // their codes from 58 on, each locking itself in with its own shift.
  static const std::array<Set, 5> s = {
      set_uit({{'\r'}, {'A', 'Z'}, {ECI}, {28, 30}, {NS}, {' '}, {PAD}, {'"', ':'},
               {SHIFT_A - 1}, {SHIFT_A - 2}, {SHIFT_A - 3}, {SHIFT_A - 4}, {LATCH_B}}),
      set_uit({{'`'}, {'a', 'z'}, {ECI}, {28, 30}, {NS}, {'{'}, {PAD}, {'}'}, {'~'}, {0x7F}, {';', '?'}, {'[', '_'},
               {' '}, {','}, {'.', '/'}, {':'}, {'@'}, {'!'}, {'|'}, {PAD}, {SHIFT_2A}, {SHIFT_3A}, {PAD},
               {SHIFT_A}, {SHIFT_A - 2}, {SHIFT_A - 3}, {SHIFT_A - 4}, {LATCH_A}}),
      // C: À ... Ú, the shared controls, Û ... ß, then signs and 0x80 ...
      set_uit({{192, 218}, {ECI}, {28, 30}, {NS}, {219, 223}, {170}, {172}, {177, 179}, {181}, {185, 186},
               {188, 190}, {128, 137}, {LATCH_A}, {' '}, {LOCK_IN}, {SHIFT_A - 3}, {SHIFT_A - 4}, {LATCH_B}}),
      set_uit({{224, 250}, {ECI}, {28, 30}, {NS}, {251, 255}, {161}, {168}, {171}, {175, 176}, {180}, {183, 184},
               {187}, {191}, {138, 148}, {LATCH_A}, {' '}, {SHIFT_A - 2}, {LOCK_IN}, {SHIFT_A - 4}, {LATCH_B}}),
      set_uit({{0, 26}, {ECI}, {PAD}, {PAD}, {27}, {NS}, {28, 31}, {159, 160}, {162, 167}, {169}, {173, 174},
               {182}, {149, 158}, {LATCH_A}, {' '}, {SHIFT_A - 2}, {SHIFT_A - 3}, {LOCK_IN}, {LATCH_B}}),
  };
  return s;
}

// The data codewords of a message as text; none on an ECI the reader
// does not know or one that breaks off.
std::optional<MaxicodeInhoud> lees_tekst(const std::vector<int>& w) {
  // `deel` and `delen` stay 0 unless the message opens with a structured append.
  MaxicodeInhoud uit;
  Codetekst tekst;
  std::size_t i = 0;
  // A pad first: structured append, this symbol's place and the count.
  if (w.size() >= 2 && w[0] == 33) {
    // Both numbers are stored one lower than they count. Codeword 10, binary 001 010, makes this
    // the second symbol of three.
    uit.deel = ((w[1] >> 3) & 7) + 1;
    uit.delen = (w[1] & 7) + 1;
    i = 2;
  }
  // Each message starts in set A with no shift running.
  int vast = 0, tijdelijk = 0, over = 0;  // the set locked in; a shift for `over` codewords
  std::string bytes;
  // Hands over the bytes gathered so far. It has to run before the ECI changes and once more at
  // the end, or bytes would land under the wrong ECI or be lost.
  auto stuk_af = [&] {
    if (!bytes.empty()) tekst.voeg_toe(bytes);
    bytes.clear();
  };
  while (i < w.size()) {
    // The set is chosen before the shift is counted down, so the last shifted codeword is still
    // read in the shifted set.
    const int set = over > 0 ? tijdelijk : vast;
    const int v = sets()[std::size_t(set)][std::size_t(w[i] & 63)];
    ++i;
    // Counted down before the codeword is acted on: a new shift then sets its own full count, and
    // a number or ECI uses up one place of a shift however many codewords it takes.
    if (over > 0) --over;
    if (v >= 0) {
      bytes += char(v);
    } else if (v <= SHIFT_A && v >= SHIFT_A - 4) {
      tijdelijk = SHIFT_A - v, over = 1;
    } else if (v == SHIFT_2A || v == SHIFT_3A) {
      // Only set B has these two; they read the next two or three codewords in set A and then fall
      // back to the locked set.
      tijdelijk = 0, over = v == SHIFT_2A ? 2 : 3;
    } else if (v == LATCH_A || v == LATCH_B) {
      vast = v == LATCH_A ? 0 : 1, over = 0;
    } else if (v == LOCK_IN) {
      // `set` is the shifted set here, as the lock-in follows its own shift: from set A, codeword
      // 60 shifts to C and a second 60, now read in C, locks C in.
      vast = set, over = 0;
    } else if (v == NS) {
      // `i` is already past the control, so all five codewords must still be there.
      if (i + 5 > w.size()) return std::nullopt;
      long getal = 0;
      // Five times six bits, the highest first: 0, 0, 0, 1, 0 gives 64, written below as
      // 000000064.
      for (int k = 0; k < 5; ++k) getal = (getal << 6) | (w[i++] & 63);
      std::string cijfers = std::to_string(getal);
      // Thirty bits reach 1073741823, so ten digits are possible but cannot come from a valid
      // nine-digit group.
      if (cijfers.size() > 9) return std::nullopt;
      bytes += std::string(9 - cijfers.size(), '0') + cijfers;
    } else if (v == ECI) {
      if (i >= w.size()) return std::nullopt;
      const int eerste = w[i++] & 63;
      int n = 0, waarde = 0;
      // The leading one bits of the first codeword tell how many more follow, and its remaining
      // bits are the top of the value. So 5 is ECI 5 by itself, while 33, 5 has n = 1 and gives (1
      // << 6) | 5 = 69.
      if (eerste < 32) n = 0, waarde = eerste;
      else if (eerste < 48) n = 1, waarde = eerste & 15;
      else if (eerste < 56) n = 2, waarde = eerste & 7;
      else if (eerste < 60) n = 3, waarde = eerste & 3;
      else return std::nullopt;
      if (i + std::size_t(n) > w.size()) return std::nullopt;
      for (int k = 0; k < n; ++k) waarde = (waarde << 6) | (w[i++] & 63);
      // What came before belongs to the previous ECI, so it goes first.
      stuk_af();
      tekst.eci = waarde;
    }
    // (A pad adds nothing.)
  }
  stuk_af();
  auto utf8 = tekst.als_utf8(false);
  if (!utf8) return std::nullopt;
  uit.tekst = std::move(*utf8);
  return uit;
}

// Pads with zeros in front and never cuts: a value with more digits than `breedte` keeps them all.
std::string met_nullen(long waarde, int breedte) {
  std::string s = std::to_string(waarde);
  if (int(s.size()) < breedte) s.insert(0, std::size_t(breedte - int(s.size())), '0');
  return s;
}

}  // namespace

int maxicode_bitplek(int rij, int kolom) {
  // Places outside the grid get the same answer as modules without a bit, so a caller needs just
  // one test.
  if (rij < 0 || kolom < 0 || rij >= MAXICODE_RIJEN || kolom >= MAXICODE_KOLOMMEN) return -1;
  // The first entry, 121, is codeword 20 (121 / 6), bit 1 from the top, which is worth 16.
  return BITPLEK[rij][kolom];
}

std::span<const MaxicodeMerk> maxicode_orientatie() { return ORIENTATIE; }

std::optional<MaxicodeInhoud> lees_maxicode_woorden(std::span<int, MAXICODE_WOORDEN> w) {
  // The primary message: ten data and ten correction codewords.
  std::array<int, 20> primair;
  // Works on a copy; `w` gets the repaired primary only after both halves of the secondary have
  // been repaired too.
  for (int i = 0; i < 20; ++i) primair[std::size_t(i)] = w[std::size_t(i)] & 63;
  if (!herstel_aztec_blok(primair, 10, 6)) return std::nullopt;
  // The low four bits are the mode. The two above them belong to the carrier message in modes 2
  // and 3.
  const int modus = primair[0] & 15;
  if (modus < 2 || modus > 6) return std::nullopt;
  // The secondary message: odd and even codewords corrected apart; mode 5
  // has more correction.
  const int data = modus == 5 ? 68 : 84;
  for (int kant = 0; kant < 2; ++kant) {
    std::array<int, 62> blok;
    // Each half takes every other codeword from 20 on, the last being 20 + 1 + 122 = 143.
    for (int i = 0; i < 62; ++i) blok[std::size_t(i)] = w[std::size_t(20 + kant + 2 * i)] & 63;
    // Correction codewords per half: 62 - 42 = 20, or 62 - 34 = 28 in mode 5. If the second half
    // fails, `w` is left with the first one already corrected.
    if (!herstel_aztec_blok(blok, 62 - data / 2, 6)) return std::nullopt;
    for (int i = 0; i < 62; ++i) w[std::size_t(20 + kant + 2 * i)] = blok[std::size_t(i)];
  }
  for (int i = 0; i < 20; ++i) w[std::size_t(i)] = primair[std::size_t(i)];

  // The halves alternate, so their data codewords together form one unbroken run in reading order.
  std::vector<int> secundair(w.begin() + 20, w.begin() + 20 + data);
  if (modus >= 4) {
    // Codeword 0 holds the mode and is left out; the other nine of the primary run straight on
    // into the secondary as one message, so shifts and latches carry over.
    std::vector<int> alles(w.begin() + 1, w.begin() + 10);
    alles.insert(alles.end(), secundair.begin(), secundair.end());
    auto t = lees_tekst(alles);
    if (t) t->modus = modus;
    return t;
  }
  // Modes 2 and 3: the structured carrier message in the primary's 60 bits
  // (low bits first), then the secondary message.
  std::uint64_t bits = 0;
  // Codeword 9 ends up highest and the top two bits of codeword 0 lowest. Without the four mode
  // bits 56 are left: 36 for the postcode, 10 for the country, 10 for the service class.
  for (int i = 9; i >= 1; --i) bits = (bits << 6) | std::uint64_t(primair[std::size_t(i)]);
  bits = (bits << 2) | std::uint64_t(primair[0] >> 4);
  const std::uint64_t code = bits & ((std::uint64_t(1) << 36) - 1);
  const long land = long((bits >> 36) & 1023), klasse = long((bits >> 46) & 1023);
  std::string postcode;
  if (modus == 2) {
    // The top six bits give the number of digits and the other thirty the number, so leading zeros
    // survive: length 5 with 1234 becomes 01234.
    const int lengte = int(code >> 30);
    const long getal = long(code & 0x3FFFFFFF);
    if (lengte > 9) return std::nullopt;
    postcode = met_nullen(getal, lengte);
  } else {
    for (int k = 0; k < 6; ++k) {
      // Six characters of set A, the first in the highest bits. A control has no place in a
      // postcode, so it makes the whole read fail.
      const int v = sets()[0][std::size_t((code >> (30 - 6 * k)) & 63)];
      if (v < 0) return std::nullopt;
      postcode += char(v);
    }
  }
  auto rest = lees_tekst(secundair);
  if (!rest) return std::nullopt;
  const std::string drager = postcode + "\x1D" + met_nullen(land, 3) + "\x1D" + met_nullen(klasse, 3) + "\x1D";
  // A message in the transport format keeps its header in front.
  const std::string kop = "[)>\x1E" "01\x1D";
  if (rest->tekst.compare(0, kop.size(), kop) == 0 && rest->tekst.size() >= kop.size() + 2)
    rest->tekst.insert(kop.size() + 2, drager);
  else
    rest->tekst.insert(0, drager);
  rest->modus = modus;
  return rest;
}

// The length alone picks the layout here, while the reader goes by the mode in the first codeword;
// the two must agree, so 78 or fewer only for mode 5. Missing codewords stay 0, which set A reads
// as a carriage return, and surplus ones are dropped.
std::array<int, MAXICODE_WOORDEN> maxicode_met_correctie(std::span<const int> data) {
  std::array<int, MAXICODE_WOORDEN> w{};
  const bool lang = data.size() <= 78;
  const int secundair = lang ? 68 : 84;
  for (std::size_t i = 0; i < data.size() && i < std::size_t(10 + secundair); ++i)
    w[i < 10 ? i : i + 10] = data[i] & 63;
  aztec_correctie(std::span<const int>(w.data(), 10), std::span<int>(w.data() + 10, 10), 6);
  const int ecc = 62 - secundair / 2;
  for (int kant = 0; kant < 2; ++kant) {
    std::vector<int> d, c(std::size_t(ecc), 0);
    for (int i = 0; i < secundair / 2; ++i) d.push_back(w[std::size_t(20 + kant + 2 * i)]);
    aztec_correctie(d, c, 6);
    // `secundair` is even, so the correction goes on in the same alternation and each half stays
    // on its own odd or even places.
    for (int i = 0; i < ecc; ++i) w[std::size_t(20 + secundair + kant + 2 * i)] = c[std::size_t(i)];
  }
  return w;
}
