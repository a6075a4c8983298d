// Functions: reading them from their dictionaries and streams, and
// evaluating them. The calculator's programs are compiled once into a flat
// list with jumps for if and ifelse; it has no loops, so a program's length
// bounds its work.
#include "pdfmotor/functies.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <string_view>

#include "pdfmotor/document.h"
#include "pdfmotor/filters.h"

namespace pdfmotor {

namespace {

// Turns a PDF's function objects into Functie records and evaluates those. lees_functies reads one
// function or an array of them through lees_functie, which checks each size and count before it
// stores a table or list. A calculator's text passes through PsLezer to a tree, through vertaal to
// a flat program, and through ps_bronnen to learn which inputs each output can depend on. bereken
// later clamps the inputs, works by type and clamps the results; it indexes the stored lists on
// the strength of the checks made while reading, so a check loosened there must be made up for
// here.
enum Op : int {
  Getal = 0, Abs, Add, Atan, Ceiling, Cos, Cvi, Cvr, Div, Exp, Floor, Idiv, Ln, Log, Mod, Mul, Neg, Round, Sin,
  Sqrt, Sub, Truncate, And, Or, Bitshift, Eq, False, Ge, Gt, Le, Lt, Ne, Not, True, Xor, Copy, Dup, Exch, Index,
  Pop, Roll, SpringAlsOnwaar, Spring
};

struct OpNaam {
  const char* naam;
  Op op;
};
// Numbers and the two jumps have no name here, so a program's text cannot write a jump; only
// vertaal makes them. The words if and ifelse are handled apart in PsLezer::blok.
constexpr OpNaam op_namen[] = {
    {"abs", Abs},   {"add", Add},       {"atan", Atan},   {"ceiling", Ceiling}, {"cos", Cos},     {"cvi", Cvi},
    {"cvr", Cvr},   {"div", Div},       {"exp", Exp},     {"floor", Floor},     {"idiv", Idiv},   {"ln", Ln},
    {"log", Log},   {"mod", Mod},       {"mul", Mul},     {"neg", Neg},         {"round", Round}, {"sin", Sin},
    {"sqrt", Sqrt}, {"sub", Sub},       {"truncate", Truncate}, {"and", And},   {"or", Or},       {"bitshift", Bitshift},
    {"eq", Eq},     {"false", False},   {"ge", Ge},       {"gt", Gt},           {"le", Le},       {"lt", Lt},
    {"ne", Ne},     {"not", Not},       {"true", True},   {"xor", Xor},         {"copy", Copy},   {"dup", Dup},
    {"exch", Exch}, {"index", Index},   {"pop", Pop},     {"roll", Roll}};

// Anything but an array gives an empty list, which the callers treat as a missing entry. Otherwise
// there is one number per element, so pairs such as those of Domain stay aligned.
std::vector<double> getallen(Document& doc, const ObjPtr& o) {
  std::vector<double> v;
  auto r = doc.los(o);
  if (!r || r->soort != Soort::Rij) return v;
  for (const auto& e : r->rij) {
    double g = getal_van(doc.los(e), 0);
    // A number that is not finite is stored as 0 rather than dropped, which would shift all those
    // after it.
    v.push_back(std::isfinite(g) ? g : 0);
  }
  return v;
}

// Maps x from x0..x1 to y0..y1 without clamping: 5 from 0..10 to 0..1 gives 0.5, and 20 gives 2.
// An interval of no width gives y0 instead of a division by zero.
double interpoleer(double x, double x0, double x1, double y0, double y1) {
  if (x1 == x0) return y0;
  return y0 + (x - x0) * (y1 - y0) / (x1 - x0);
}

// The calculator's source as a tree: numbers, operators and blocks.
struct PsDeel {
  // Otherwise an Op value, or 1000 for if and 1001 for ifelse, which vertaal replaces by jumps.
  int op = -1;  // -1: a block
  double getal = 0;
  std::vector<PsDeel> blok;
};

// A recursive reader: blok calls itself for each nested '{'. The position, the count and the error
// flag are shared by all levels, so the limit holds for the whole program and an error stops every
// level. The tree returned is only usable when fout is still false.
struct PsLezer {
  std::string_view s;
  size_t pos = 0;
  size_t delen = 0;
  bool fout = false;

  // Reads the items up to the matching '}' (the opening one already read).
  std::vector<PsDeel> blok(int diepte) {
    std::vector<PsDeel> uit;
    // Bounds the recursion here and, as vertaal follows the same tree, there too.
    if (diepte > 64) {
      fout = true;
      return uit;
    }
    while (pos < s.size() && !fout) {
      char c = s[pos];
      if (c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0') {
        ++pos;
        continue;
      }
      if (c == '%') {
        while (pos < s.size() && s[pos] != '\n' && s[pos] != '\r') ++pos;
        continue;
      }
      // Counts numbers, operators and blocks alike, over all levels together.
      if (++delen > max_ps_opdrachten) {
        fout = true;
        break;
      }
      if (c == '{') {
        ++pos;
        PsDeel d;
        d.blok = blok(diepte + 1);
        uit.push_back(std::move(d));
        continue;
      }
      // At the outermost level this ends the reading, so text after the program's last brace is
      // not looked at.
      if (c == '}') {
        ++pos;
        return uit;
      }
      // A word also ends at a brace or a comment, so "2{" is a number and then a block. The tests
      // above leave at least one character for it, so each round moves forward.
      size_t begin = pos;
      while (pos < s.size() && !std::strchr(" \n\r\t\f{}%", s[pos]) && s[pos] != '\0') ++pos;
      std::string woord(s.substr(begin, pos - begin));
      PsDeel d;
      if (woord == "if") d.op = 1000;
      else if (woord == "ifelse") d.op = 1001;
      else {
        bool gevonden = false;
        for (const auto& n : op_namen)
          if (woord == n.naam) {
            d.op = n.op;
            gevonden = true;
          }
        if (!gevonden) {
          char* eind = nullptr;
          double g = std::strtod(woord.c_str(), &eind);
          // The number must take up the whole word: "1.5" passes, while "1.5x" or an unknown
          // operator is an error.
          if (!eind || *eind || woord.empty()) {
            fout = true;
            break;
          }
          d.op = Getal;
          // strtod also accepts "inf" and "nan" and overflows to infinity on "1e999"; all of these
          // become 0.
          d.getal = std::isfinite(g) ? g : 0;
        }
      }
      uit.push_back(std::move(d));
    }
    if (diepte > 0) fout = true;  // an unclosed block
    return uit;
  }
};

// Writes the tree out in order and fills in each jump's target once the code it skips is there.
// From an empty list, {1} {2} ifelse becomes 0: SpringAlsOnwaar to 3, 1: push 1, 2: Spring to 4,
// 3: push 2. Targets lie ahead of their jumps, and one equal to the program's length ends it.
bool vertaal(const std::vector<PsDeel>& delen, std::vector<PsOpdracht>& uit) {
  for (size_t i = 0; i < delen.size(); ++i) {
    const PsDeel& d = delen[i];
    if (d.op == -1) {
      // {A} if  or  {A} {B} ifelse
      if (i + 1 < delen.size() && delen[i + 1].op == 1000) {
        // Kept as an index, not a reference, because the recursive call grows the vector and may
        // move its elements.
        size_t sprong = uit.size();
        uit.push_back({SpringAlsOnwaar, 0, 0});
        if (!vertaal(d.blok, uit)) return false;
        uit[sprong].sprong = static_cast<int>(uit.size());
        ++i;
        continue;
      }
      if (i + 2 < delen.size() && delen[i + 1].op == -1 && delen[i + 2].op == 1001) {
        size_t sprong = uit.size();
        uit.push_back({SpringAlsOnwaar, 0, 0});
        if (!vertaal(d.blok, uit)) return false;
        size_t naar_eind = uit.size();
        uit.push_back({Spring, 0, 0});
        uit[sprong].sprong = static_cast<int>(uit.size());
        if (!vertaal(delen[i + 1].blok, uit)) return false;
        uit[naar_eind].sprong = static_cast<int>(uit.size());
        i += 2;
        continue;
      }
      // A block that no if or ifelse follows has no meaning in the flat list, so the whole program
      // is refused.
      return false;
    }
    if (d.op >= 1000) return false;  // if without its block
    uit.push_back({d.op, d.getal, 0});
    if (uit.size() > max_ps_opdrachten) return false;
  }
  return true;
}

// A value on the calculator's stack. No initialisers: the stack lives on
// the C stack of each evaluation and is never cleared, only written.
struct Waarde {
  // A boolean holds 1 or 0 here, so comparisons and the conditional jump read v alone, whatever
  // the kind.
  double v;
  bool waarheid;  // a boolean rather than a number
};

// Runs a program over the stack st[0..n) (room for max_ps_stapel values);
// false on a stack error. Every value the calculator makes is finite: its
// inputs and numbers are, and each operator that could leave the finite
// numbers gives 0 instead.
bool voer_ps_uit(const PsOpdracht* prog, size_t lengte, Waarde* st, size_t& n) {
  // sp counts the values in use, so the top is st[sp - 1]. The caller's n changes only on success.
  size_t sp = n;
  size_t pc = 0;
  size_t werk = 0;
  // Unary operators replace the top; binary ones the two topmost.
#define EEN(uitdrukking)         \
  {                              \
    if (sp == 0) return false;   \
    const double a = st[sp - 1].v; \
    st[sp - 1] = {uitdrukking, false}; \
    break;                       \
  }
  while (pc < lengte) {
    // vertaal's jumps only go forward, so its programs run each instruction at most once and stay
    // below this bound.
    if (++werk > 4 * max_ps_opdrachten) return false;
    const PsOpdracht& o = prog[pc++];
    // EEN brings its own check for an empty stack and its own break, so its cases do not fall
    // through. Its result is marked as a number, even when it was made from a boolean. Round takes
    // halves upwards: -2.5 gives -2.
    switch (o.op) {
      case Getal:
        if (sp >= max_ps_stapel) return false;
        st[sp++] = {o.getal, false};
        break;
      case Abs: EEN(std::fabs(a))
      case Neg: EEN(-a)
      case Ceiling: EEN(std::ceil(a))
      case Floor: EEN(std::floor(a))
      case Round: EEN(std::floor(a + 0.5))
      case Truncate: case Cvi: EEN(std::trunc(a))
      case Cvr: EEN(a)
      case Sqrt: EEN(std::sqrt(std::max(a, 0.0)))
      case Sin: EEN(std::sin(a * std::numbers::pi / 180))
      case Cos: EEN(std::cos(a * std::numbers::pi / 180))
      case Ln:
        // A value of 0 or less fails the whole evaluation here, whereas Sqrt takes a negative
        // value as 0. ps_bronnen relies on this being a way to fail that depends on the values.
        if (sp == 0 || !(st[sp - 1].v > 0)) return false;
        st[sp - 1] = {std::log(st[sp - 1].v), false};
        break;
      case Log:
        if (sp == 0 || !(st[sp - 1].v > 0)) return false;
        st[sp - 1] = {std::log10(st[sp - 1].v), false};
        break;
      case Add: case Sub: case Mul: case Div: case Idiv: case Mod: case Exp: case Atan: {
        if (sp < 2) return false;
        const double a = st[sp - 2].v, b = st[sp - 1].v;
        double r = 0;
        switch (o.op) {
          case Add: r = a + b; break;
          case Sub: r = a - b; break;
          case Mul: r = a * b; break;
          case Div: r = b == 0 ? 0 : a / b; break;
          // Both operands lose their fraction first: 7.9 idiv 2.9 is 7 / 2, cut to 3. The zero
          // test is on the cut divisor, so 0.5 counts as zero as well.
          case Idiv: r = std::trunc(b) == 0 ? 0 : std::trunc(std::trunc(a) / std::trunc(b)); break;
          // The result takes the sign of the dividend: -5 mod 3 is -2.
          case Mod: r = std::trunc(b) == 0 ? 0 : std::fmod(std::trunc(a), std::trunc(b)); break;
          case Exp: r = std::pow(a, b); break;
          case Atan: {
            r = std::atan2(a, b) * 180 / std::numbers::pi;
            // atan2 gives -180 to 180 degrees and the calculator counts from 0 to 360: for -1 and
            // 0 the -90 becomes 270.
            if (r < 0) r += 360;
            break;
          }
          default: break;
        }
        // Catches overflow, and what pow makes of 0 to a negative power or of a negative base with
        // a fractional exponent.
        if (!std::isfinite(r)) r = 0;
        // Pops one value and writes over the lower operand: with sp at 3 the operands are st[1]
        // and st[2], and the result lands in st[1] with sp at 2.
        st[--sp - 1] = {r, false};
        break;
      }
      case And: case Or: case Xor: {
        if (sp < 2) return false;
        const Waarde a = st[sp - 2], b = st[sp - 1];
        --sp;
        if (a.waarheid && b.waarheid) {
          bool x = a.v != 0, y = b.v != 0;
          bool r = o.op == And ? (x && y) : o.op == Or ? (x || y) : (x != y);
          st[sp - 1] = {r ? 1.0 : 0.0, true};
        } else {
          // Used unless both are booleans; a lone boolean counts as 1 or 0. Casting a double
          // beyond the range of long long is undefined, hence the clamp, and 9e15 lies below 2^53,
          // so whole numbers up to it are exact.
          auto x = static_cast<long long>(std::clamp(a.v, -9e15, 9e15)), y = static_cast<long long>(std::clamp(b.v, -9e15, 9e15));
          long long r = o.op == And ? (x & y) : o.op == Or ? (x | y) : (x ^ y);
          st[sp - 1] = {static_cast<double>(r), false};
        }
        break;
      }
      case Bitshift: {
        if (sp < 2) return false;
        const double a = st[sp - 2].v, b = st[sp - 1].v;
        auto x = static_cast<long long>(std::clamp(a, -2e9, 2e9));
        // A shift of 64 or more would be undefined for 64 bits. Positive counts shift left,
        // negative ones right with the sign kept: 1 by 3 gives 8, -8 by -1 gives -4.
        int s = static_cast<int>(std::clamp(b, -63.0, 63.0));
        long long r = s >= 0 ? static_cast<long long>(static_cast<unsigned long long>(x) << s) : (x >> -s);
        st[--sp - 1] = {static_cast<double>(r), false};
        break;
      }
      case Not: {
        if (sp == 0) return false;
        // A boolean is flipped and stays a boolean; a number has its bits inverted, so 5 gives -6.
        const Waarde a = st[sp - 1];
        st[sp - 1] = a.waarheid ? Waarde{a.v != 0 ? 0.0 : 1.0, true}
                                : Waarde{static_cast<double>(~static_cast<long long>(std::clamp(a.v, -9e15, 9e15))), false};
        break;
      }
      case Eq: case Ne: case Ge: case Gt: case Le: case Lt: {
        if (sp < 2) return false;
        const double a = st[sp - 2].v, b = st[sp - 1].v;
        bool r = o.op == Eq ? a == b : o.op == Ne ? a != b : o.op == Ge ? a >= b : o.op == Gt ? a > b : o.op == Le ? a <= b : a < b;
        st[--sp - 1] = {r ? 1.0 : 0.0, true};
        break;
      }
      case True: case False:
        if (sp >= max_ps_stapel) return false;
        st[sp++] = {o.op == True ? 1.0 : 0.0, true};
        break;
      case Dup:
        if (sp == 0 || sp >= max_ps_stapel) return false;
        st[sp] = st[sp - 1];
        ++sp;
        break;
      case Pop:
        if (sp == 0) return false;
        --sp;
        break;
      case Exch:
        if (sp < 2) return false;
        std::swap(st[sp - 1], st[sp - 2]);
        break;
      case Copy: {
        if (sp == 0) return false;
        // The count is popped first, so it is compared with the values below it, and the room for
        // the copies is checked before any is written. 3 4 2 copy leaves 3 4 3 4.
        const double k = std::trunc(st[--sp].v);
        if (k < 0 || k > static_cast<double>(sp) || sp + static_cast<size_t>(k) > max_ps_stapel) return false;
        const size_t m = static_cast<size_t>(k);
        std::copy(st + sp - m, st + sp, st + sp);
        sp += m;
        break;
      }
      case Index: {
        if (sp == 0) return false;
        // Counts from the top, 0 being the top itself: 7 8 1 index leaves 7 8 7. The slot of the
        // popped count takes the result, so no check for room is needed.
        const double k = std::trunc(st[--sp].v);
        if (k < 0 || k >= static_cast<double>(sp)) return false;
        st[sp] = st[sp - 1 - static_cast<size_t>(k)];
        ++sp;
        break;
      }
      case Roll: {
        if (sp < 2) return false;
        const double j0 = st[sp - 1].v, k0 = std::trunc(st[sp - 2].v);
        sp -= 2;
        if (k0 < 0 || k0 > static_cast<double>(sp)) return false;
        auto k = static_cast<long long>(k0);
        // Has to leave before fmod, which gives NaN for a divisor of 0.
        if (k == 0) break;
        // Brings j within 0..k-1, so that any number of turns costs one rotation. fmod keeps the
        // sign, which the next line mends: for k = 3, j = -1 becomes 2 and a b c turns into b c a,
        // while j = 1 gives c a b.
        long long j = static_cast<long long>(std::fmod(std::trunc(j0), static_cast<double>(k)));
        if (j < 0) j += k;
        // Rolling j steps up: the top j items go below the others.
        std::rotate(st + sp - k, st + sp - j, st + sp);
        break;
      }
      case SpringAlsOnwaar:
        if (sp == 0) return false;
        // The condition is popped whether or not the jump is taken, and a number 0 counts as false
        // too.
        if (st[--sp].v == 0) pc = static_cast<size_t>(o.sprong);
        break;
      case Spring: pc = static_cast<size_t>(o.sprong); break;
      default: return false;
    }
  }
#undef EEN
  n = sp;
  return true;
}

// Which inputs each output of a calculator program may depend on, found
// by running it over what its values depend on instead of the values. Only
// programs without branches whose stack counts (copy, index, roll) are
// numbers written in the program are followed; a program that fails does so
// for every input but where ln or log meet a value of 0 or less, so what
// those take counts for every output. Empty when not known.
std::vector<uint32_t> ps_bronnen(const std::vector<PsOpdracht>& prog, int n_in, int n_uit) {
  struct Spoor {
    uint32_t bronnen = 0;
    // Moving or copying a value keeps this mark, while any operator's result loses it, even when
    // made from written numbers alone.
    bool getal = false;  // a number the program writes, as it wrote it
    double v = 0;
  };
  std::vector<Spoor> st;
  for (int i = 0; i < n_in; ++i) st.push_back({1u << i, false, 0});
  // The inputs that decide whether ln or log fails. They are added to every output at the end,
  // because bereken zeroes all outputs together on a failure.
  uint32_t fout = 0;
  for (const PsOpdracht& o : prog) {
    // The pushes below do not check for room themselves; this test before each step and the one
    // after the loop do it for them.
    if (st.size() > max_ps_stapel) return {};
    switch (o.op) {
      case Getal: st.push_back({0, true, o.getal}); break;
      case True: case False: st.push_back({0, false, 0}); break;
      case Abs: case Neg: case Ceiling: case Floor: case Round: case Truncate: case Cvi: case Cvr: case Sqrt: case Sin:
      case Cos: case Not: case Ln: case Log:
        if (st.empty()) return {};
        if (o.op == Ln || o.op == Log) fout |= st.back().bronnen;
        st.back() = {st.back().bronnen, false, 0};
        break;
      case Add: case Sub: case Mul: case Div: case Idiv: case Mod: case Exp: case Atan: case And: case Or: case Xor:
      case Bitshift: case Eq: case Ne: case Ge: case Gt: case Le: case Lt: {
        if (st.size() < 2) return {};
        // The union, even where the values would cancel out, as in x x sub: the mask may name an
        // input too many but not one too few.
        const uint32_t m = st[st.size() - 1].bronnen | st[st.size() - 2].bronnen;
        st.pop_back();
        st.back() = {m, false, 0};
        break;
      }
      case Dup:
        if (st.empty()) return {};
        st.push_back(st.back());
        break;
      case Pop:
        if (st.empty()) return {};
        st.pop_back();
        break;
      case Exch:
        if (st.size() < 2) return {};
        std::swap(st[st.size() - 1], st[st.size() - 2]);
        break;
      case Copy: case Index: {
        if (st.empty() || !st.back().getal) return {};
        const double k = std::trunc(st.back().v);
        st.pop_back();
        // Allows a count equal to the stack's height, which copy can use; index needs one value
        // more and checks that itself.
        if (k < 0 || k >= static_cast<double>(max_ps_stapel) || k > static_cast<double>(st.size())) return {};
        const size_t m = static_cast<size_t>(k);
        if (o.op == Copy) {
          // The end is fixed before the loop, since each push makes the stack longer.
          for (size_t i = st.size() - m, eind = st.size(); i < eind; ++i) st.push_back(st[i]);
        } else {
          if (m >= st.size()) return {};
          st.push_back(st[st.size() - 1 - m]);
        }
        break;
      }
      case Roll: {
        if (st.size() < 2 || !st[st.size() - 1].getal || !st[st.size() - 2].getal) return {};
        const double j0 = st[st.size() - 1].v, k0 = std::trunc(st[st.size() - 2].v);
        st.resize(st.size() - 2);
        if (k0 < 0 || k0 > static_cast<double>(st.size())) return {};
        auto k = static_cast<long long>(k0);
        if (k == 0) break;
        long long j = static_cast<long long>(std::fmod(std::trunc(j0), static_cast<double>(k)));
        if (j < 0) j += k;
        std::rotate(st.end() - k, st.end() - j, st.end());
        break;
      }
      default: return {};  // a branch, or what the calculator refuses
    }
  }
  if (st.size() > max_ps_stapel || st.size() < static_cast<size_t>(n_uit)) return {};
  std::vector<uint32_t> uit;
  // The outputs are the topmost n_uit values with the deepest of them first, the same order in
  // which bereken takes them.
  for (int j = 0; j < n_uit; ++j) uit.push_back(st[st.size() - static_cast<size_t>(n_uit) + static_cast<size_t>(j)].bronnen | fout);
  return uit;
}

}  // namespace

std::shared_ptr<const Functie> lees_functie(Document& doc, const ObjPtr& o0, int diepte) {
  auto o = doc.los(o0);
  // The limit on the depth also ends a stitching function that contains itself.
  if (!o || !o->is_woordenboek() || diepte > 8) return nullptr;
  auto f = std::make_shared<Functie>();
  f->type = naar_int(getal_van(doc.in(o, "FunctionType"), -1), -1);
  f->domein = getallen(doc, doc.in(o, "Domain"));
  f->bereik = getallen(doc, doc.in(o, "Range"));
  if (f->domein.size() < 2 || f->domein.size() % 2) return nullptr;
  f->domein.resize(f->domein.size() / 2 * 2);
  if (f->bereik.size() % 2) f->bereik.pop_back();
  f->n_in = static_cast<int>(f->domein.size() / 2);
  if (f->n_in > max_functie_ingangen) return nullptr;
  // Comes from Range and is 0 without one. Types 0 and 4 refuse that; types 2 and 3 set the count
  // from their own data further on.
  f->n_uit = static_cast<int>(f->bereik.size() / 2);
  switch (f->type) {
    case 0: {
      if (o->soort != Soort::Stroom || f->n_uit < 1 || f->n_uit > max_functie_uitgangen) return nullptr;
      auto g = getallen(doc, doc.in(o, "Size"));
      if (static_cast<int>(g.size()) < f->n_in) return nullptr;
      size_t totaal = static_cast<size_t>(f->n_uit);
      for (int i = 0; i < f->n_in; ++i) {
        if (!(g[i] >= 1) || g[i] > static_cast<double>(max_functie_monsters)) return nullptr;
        f->grootte.push_back(static_cast<int>(g[i]));
        // Checking after every factor keeps the product from overflowing: both factors are at most
        // 2^24 when they are multiplied. A grid of 16 by 16 with 3 outputs comes to 768 values.
        totaal *= static_cast<size_t>(g[i]);
        if (totaal > max_functie_monsters) return nullptr;
      }
      int bps = naar_int(getal_van(doc.in(o, "BitsPerSample"), 0));
      if (bps != 1 && bps != 2 && bps != 4 && bps != 8 && bps != 12 && bps != 16 && bps != 24 && bps != 32) return nullptr;
      f->encode = getallen(doc, doc.in(o, "Encode"));
      // A missing or short Encode maps each input's domain onto its whole row of samples, from 0
      // to the size less 1.
      if (static_cast<int>(f->encode.size()) < 2 * f->n_in) {
        f->encode.clear();
        for (int i = 0; i < f->n_in; ++i) f->encode.insert(f->encode.end(), {0.0, static_cast<double>(f->grootte[i] - 1)});
      }
      f->decode = getallen(doc, doc.in(o, "Decode"));
      if (static_cast<int>(f->decode.size()) < 2 * f->n_uit) f->decode = f->bereik;
      auto data = pak_uit(doc, o);
      if (!data) return nullptr;
      // The largest value a sample can hold, such as 255 for 8 bits. ldexp also manages 32 bits,
      // where shifting a 32-bit 1 would be undefined.
      const double max_waarde = std::ldexp(1.0, bps) - 1;
      f->monsters.resize(totaal);
      size_t bit = 0;
      for (size_t i = 0; i < totaal; ++i, bit += static_cast<size_t>(bps)) {
        uint64_t v = 0;
        // Samples follow each other without padding, highest bit first, and each round takes what
        // the current byte still offers. With 12 bits, the second sample starts at bit 12: 4 bits
        // from byte 1, then all 8 of byte 2.
        for (int b = 0; b < bps;) {
          size_t byte = (bit + b) / 8;
          int binnen = static_cast<int>((bit + b) % 8);
          int neem = std::min(8 - binnen, bps - b);
          // Bits past the end of the data read as 0, so a short stream still fills the table.
          unsigned x = byte < data->size() ? static_cast<unsigned char>((*data)[byte]) : 0;
          v = (v << neem) | ((x >> (8 - binnen - neem)) & ((1u << neem) - 1));
          b += neem;
        }
        f->monsters[i] = static_cast<float>(static_cast<double>(v) / max_waarde);
      }
      // Bits 0 to n_in - 1 set: interpolation can draw on every input, so two inputs give mask 3.
      f->bronnen.assign(static_cast<size_t>(f->n_uit), (1u << f->n_in) - 1);
      return f;
    }
    case 2: {
      f->c0 = getallen(doc, doc.in(o, "C0"));
      f->c1 = getallen(doc, doc.in(o, "C1"));
      if (f->c0.empty()) f->c0 = {0};
      if (f->c1.empty()) f->c1 = {1};
      // The lists must be equally long because bereken reads both with one index, and that length
      // becomes the number of outputs.
      if (f->c0.size() != f->c1.size() || f->c0.size() > max_functie_uitgangen || f->n_in != 1) return nullptr;
      f->exponent = getal_van(doc.in(o, "N"), 1);
      if (!std::isfinite(f->exponent)) return nullptr;
      f->n_uit = static_cast<int>(f->c0.size());
      f->bronnen.assign(static_cast<size_t>(f->n_uit), 1);
      return f;
    }
    case 3: {
      if (f->n_in != 1) return nullptr;
      auto lijst = doc.in(o, "Functions");
      if (!lijst || lijst->soort != Soort::Rij || lijst->rij.empty() || lijst->rij.size() > 256) return nullptr;
      for (const auto& e : lijst->rij) {
        auto d = lees_functie(doc, e, diepte + 1);
        // bereken hands a part the address of a single number, so a part with more inputs would
        // read past it. The next check matters as much: all parts write to the same output array.
        if (!d || d->n_in != 1) return nullptr;
        if (!f->delen.empty() && d->n_uit != f->delen[0]->n_uit) return nullptr;
        f->delen.push_back(d);
      }
      f->grenzen = getallen(doc, doc.in(o, "Bounds"));
      f->encode3 = getallen(doc, doc.in(o, "Encode"));
      size_t k = f->delen.size();
      // k parts have k - 1 bounds between them and a pair of Encode values each; bereken uses both
      // without checking again.
      if (f->grenzen.size() + 1 != k || f->encode3.size() < 2 * k) return nullptr;
      f->n_uit = f->delen[0]->n_uit;
      f->bronnen.assign(static_cast<size_t>(f->n_uit), 1);
      return f;
    }
    case 4: {
      if (o->soort != Soort::Stroom || f->n_uit < 1 || f->n_uit > max_functie_uitgangen) return nullptr;
      auto data = pak_uit(doc, o);
      if (!data) return nullptr;
      PsLezer l{*data};
      while (l.pos < l.s.size() && l.s[l.pos] != '{') ++l.pos;
      if (l.pos >= l.s.size()) return nullptr;
      // blok expects the opening brace to have been read. Starting it at depth 1 makes a missing
      // last brace an error.
      ++l.pos;
      auto boom = l.blok(1);
      if (l.fout) return nullptr;  // a missing closing brace, a word it does not know, too long
      if (!vertaal(boom, f->programma)) return nullptr;
      f->bronnen = ps_bronnen(f->programma, f->n_in, f->n_uit);
      // An empty answer means the dependencies are not known, so every output is taken to depend
      // on all inputs.
      if (f->bronnen.empty()) f->bronnen.assign(static_cast<size_t>(f->n_uit), (1u << f->n_in) - 1);
      return f;
    }
    default: return nullptr;
  }
}

bool bereken(const Functie& f, const double* in, double* uit) {
  double x[max_functie_ingangen];
  for (int i = 0; i < f.n_in; ++i) {
    double v = std::isfinite(in[i]) ? in[i] : 0;
    // A Domain pair may be in descending order, and std::clamp needs its lower bound first.
    x[i] = std::clamp(v, std::min(f.domein[2 * i], f.domein[2 * i + 1]), std::max(f.domein[2 * i], f.domein[2 * i + 1]));
  }
  bool goed = true;
  switch (f.type) {
    case 0: {
      // Multilinear interpolation between the samples around the point.
      int laag[max_functie_ingangen];
      double deel[max_functie_ingangen];
      for (int i = 0; i < f.n_in; ++i) {
        double e = interpoleer(x[i], f.domein[2 * i], f.domein[2 * i + 1], f.encode[2 * i], f.encode[2 * i + 1]);
        e = std::clamp(e, 0.0, static_cast<double>(f.grootte[i] - 1));
        // Stops one short of the last sample so that laag + 1 still exists. At the far edge of 4
        // samples e is 3, which gives laag 2 and deel 1; with a single sample both are 0.
        laag[i] = std::min(static_cast<int>(e), std::max(f.grootte[i] - 2, 0));
        deel[i] = f.grootte[i] > 1 ? e - laag[i] : 0;
      }
      for (int j = 0; j < f.n_uit; ++j) uit[j] = 0;
      // Visits the 2^n_in corners of the cell around the point; bit i of hoek chooses the upper
      // neighbour along input i. A corner's weight is the product of its shares, and together they
      // add up to 1.
      for (int hoek = 0; hoek < (1 << f.n_in); ++hoek) {
        double gewicht = 1;
        size_t index = 0, stap = 1;
        for (int i = 0; i < f.n_in; ++i) {
          bool boven = (hoek >> i) & 1;
          if (boven && f.grootte[i] == 1) {
            gewicht = 0;
            break;
          }
          gewicht *= boven ? deel[i] : 1 - deel[i];
          // The first input varies fastest: with sizes 4 and 3, samples 1 and 2 lie at 1 + 2 * 4 =
          // 9. Each such place holds n_uit values in a row.
          index += static_cast<size_t>(laag[i] + (boven ? 1 : 0)) * stap;
          stap *= static_cast<size_t>(f.grootte[i]);
        }
        if (gewicht == 0) continue;
        for (int j = 0; j < f.n_uit; ++j) uit[j] += gewicht * f.monsters[index * f.n_uit + j];
      }
      for (int j = 0; j < f.n_uit; ++j) uit[j] = interpoleer(uit[j], 0, 1, f.decode[2 * j], f.decode[2 * j + 1]);
      break;
    }
    case 2: {
      double t = std::pow(x[0], f.exponent);
      // 0 to a negative power is infinite and a negative x to a fractional one is NaN; both then
      // give C0.
      if (!std::isfinite(t)) t = 0;
      for (int j = 0; j < f.n_uit; ++j) uit[j] = f.c0[j] + t * (f.c1[j] - f.c0[j]);
      break;
    }
    case 3: {
      // A value equal to a bound belongs to the part after it: with the one bound 0.5, x = 0.5
      // selects part 1, whose interval runs from 0.5 to the end of the domain.
      size_t k = f.delen.size(), i = 0;
      while (i < k - 1 && x[0] >= f.grenzen[i]) ++i;
      double a = i == 0 ? f.domein[0] : f.grenzen[i - 1];
      double b = i == k - 1 ? f.domein[1] : f.grenzen[i];
      double e = interpoleer(x[0], a, b, f.encode3[2 * i], f.encode3[2 * i + 1]);
      // The part clamps to its own Domain and Range first; this function's Range follows below.
      goed = bereken(*f.delen[i], &e, uit);
      break;
    }
    case 4: {
      // The inputs are pushed without a check for room, which this makes certain there is.
      static_assert(max_functie_ingangen <= max_ps_stapel);
      Waarde st[max_ps_stapel];
      size_t n = 0;
      for (int i = 0; i < f.n_in; ++i) st[n++] = {x[i], false};
      goed = voer_ps_uit(f.programma.data(), f.programma.size(), st, n) && n >= static_cast<size_t>(f.n_uit);
      // Values left below the topmost n_uit are ignored.
      for (int j = 0; j < f.n_uit; ++j) uit[j] = goed ? st[n - static_cast<size_t>(f.n_uit) + static_cast<size_t>(j)].v : 0;
      break;
    }
    default: return false;
  }
  // For types 2 and 3 Range may be missing or have fewer pairs than there are outputs; those
  // without a pair stay as they are. The zeros of a failed calculator pass through here too.
  if (!f.bereik.empty())
    for (int j = 0; j < f.n_uit && 2 * j + 1 < static_cast<int>(f.bereik.size()); ++j)
      uit[j] = std::clamp(uit[j], std::min(f.bereik[2 * j], f.bereik[2 * j + 1]), std::max(f.bereik[2 * j], f.bereik[2 * j + 1]));
  return goed;
}

// A single function fills all of uit itself. In a longer list function i writes only uit[i], which
// holds because lees_functies accepts just one output per function there.
bool Functies::bereken(const double* in, double* uit) const {
  if (lijst.size() == 1) return pdfmotor::bereken(*lijst[0], in, uit);
  bool goed = true;
  // The call stands before && goed so that it is made even after a failure and every output gets
  // written.
  for (size_t i = 0; i < lijst.size(); ++i) goed = pdfmotor::bereken(*lijst[i], in, uit + i) && goed;
  return goed;
}

// With one function j is its output; with more, j picks the function and its only output is 0. A j
// beyond a longer list gives no inputs, while one beyond a single function's outputs gives all of
// them.
uint32_t Functies::bronnen(int j) const {
  const Functie* f = lijst.size() == 1 ? lijst[0].get() : j >= 0 && static_cast<size_t>(j) < lijst.size() ? lijst[j].get() : nullptr;
  const int k = lijst.size() == 1 ? j : 0;
  if (!f) return 0;
  return k >= 0 && static_cast<size_t>(k) < f->bronnen.size() ? f->bronnen[k] : (1u << f->n_in) - 1;
}

Functies lees_functies(Document& doc, const ObjPtr& o0) {
  Functies uit;
  auto o = doc.los(o0);
  if (!o) return uit;
  if (o->soort == Soort::Rij) {
    if (o->rij.size() > max_functie_uitgangen) return uit;
    for (const auto& e : o->rij) {
      auto f = lees_functie(doc, e);
      // One unusable element makes the whole result empty rather than shifting the outputs after
      // it.
      if (!f || f->n_uit != 1) return {};
      uit.lijst.push_back(f);
    }
    uit.n_uit = static_cast<int>(uit.lijst.size());
    return uit;
  }
  auto f = lees_functie(doc, o);
  if (!f) return uit;
  uit.lijst.push_back(f);
  uit.n_uit = f->n_uit;
  return uit;
}

}  // namespace pdfmotor
