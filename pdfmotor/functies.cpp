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

enum Op : int {
  Getal = 0, Abs, Add, Atan, Ceiling, Cos, Cvi, Cvr, Div, Exp, Floor, Idiv, Ln, Log, Mod, Mul, Neg, Round, Sin,
  Sqrt, Sub, Truncate, And, Or, Bitshift, Eq, False, Ge, Gt, Le, Lt, Ne, Not, True, Xor, Copy, Dup, Exch, Index,
  Pop, Roll, SpringAlsOnwaar, Spring
};

struct OpNaam {
  const char* naam;
  Op op;
};
constexpr OpNaam op_namen[] = {
    {"abs", Abs},   {"add", Add},       {"atan", Atan},   {"ceiling", Ceiling}, {"cos", Cos},     {"cvi", Cvi},
    {"cvr", Cvr},   {"div", Div},       {"exp", Exp},     {"floor", Floor},     {"idiv", Idiv},   {"ln", Ln},
    {"log", Log},   {"mod", Mod},       {"mul", Mul},     {"neg", Neg},         {"round", Round}, {"sin", Sin},
    {"sqrt", Sqrt}, {"sub", Sub},       {"truncate", Truncate}, {"and", And},   {"or", Or},       {"bitshift", Bitshift},
    {"eq", Eq},     {"false", False},   {"ge", Ge},       {"gt", Gt},           {"le", Le},       {"lt", Lt},
    {"ne", Ne},     {"not", Not},       {"true", True},   {"xor", Xor},         {"copy", Copy},   {"dup", Dup},
    {"exch", Exch}, {"index", Index},   {"pop", Pop},     {"roll", Roll}};

std::vector<double> getallen(Document& doc, const ObjPtr& o) {
  std::vector<double> v;
  auto r = doc.los(o);
  if (!r || r->soort != Soort::Rij) return v;
  for (const auto& e : r->rij) {
    double g = getal_van(doc.los(e), 0);
    v.push_back(std::isfinite(g) ? g : 0);
  }
  return v;
}

double interpoleer(double x, double x0, double x1, double y0, double y1) {
  if (x1 == x0) return y0;
  return y0 + (x - x0) * (y1 - y0) / (x1 - x0);
}

// The calculator's source as a tree: numbers, operators and blocks.
struct PsDeel {
  int op = -1;  // -1: a block
  double getal = 0;
  std::vector<PsDeel> blok;
};

struct PsLezer {
  std::string_view s;
  size_t pos = 0;
  size_t delen = 0;
  bool fout = false;

  // Reads the items up to the matching '}' (the opening one already read).
  std::vector<PsDeel> blok(int diepte) {
    std::vector<PsDeel> uit;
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
      if (c == '}') {
        ++pos;
        return uit;
      }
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
          if (!eind || *eind || woord.empty()) {
            fout = true;
            break;
          }
          d.op = Getal;
          d.getal = std::isfinite(g) ? g : 0;
        }
      }
      uit.push_back(std::move(d));
    }
    if (diepte > 0) fout = true;  // an unclosed block
    return uit;
  }
};

bool vertaal(const std::vector<PsDeel>& delen, std::vector<PsOpdracht>& uit) {
  for (size_t i = 0; i < delen.size(); ++i) {
    const PsDeel& d = delen[i];
    if (d.op == -1) {
      // {A} if  or  {A} {B} ifelse
      if (i + 1 < delen.size() && delen[i + 1].op == 1000) {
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
      return false;
    }
    if (d.op >= 1000) return false;  // if without its block
    uit.push_back({d.op, d.getal, 0});
    if (uit.size() > max_ps_opdrachten) return false;
  }
  return true;
}

struct Waarde {
  double v = 0;
  bool waarheid = false;  // a boolean rather than a number
};

bool voer_ps_uit(const std::vector<PsOpdracht>& prog, std::vector<Waarde>& st) {
  auto pop = [&](Waarde& w) {
    if (st.empty()) return false;
    w = st.back();
    st.pop_back();
    return true;
  };
  auto push = [&](double v, bool b = false) {
    if (st.size() >= max_ps_stapel) return false;
    st.push_back({v, b});
    return true;
  };
  size_t pc = 0;
  size_t werk = 0;
  while (pc < prog.size()) {
    if (++werk > 4 * max_ps_opdrachten) return false;
    const PsOpdracht& o = prog[pc++];
    Waarde a, b;
    switch (o.op) {
      case Getal: if (!push(o.getal)) return false; break;
      case Abs: if (!pop(a) || !push(std::fabs(a.v))) return false; break;
      case Neg: if (!pop(a) || !push(-a.v)) return false; break;
      case Ceiling: if (!pop(a) || !push(std::ceil(a.v))) return false; break;
      case Floor: if (!pop(a) || !push(std::floor(a.v))) return false; break;
      case Round: if (!pop(a) || !push(std::floor(a.v + 0.5))) return false; break;
      case Truncate: case Cvi: if (!pop(a) || !push(std::trunc(a.v))) return false; break;
      case Cvr: if (!pop(a) || !push(a.v)) return false; break;
      case Sqrt: if (!pop(a) || !push(std::sqrt(std::max(a.v, 0.0)))) return false; break;
      case Sin: if (!pop(a) || !push(std::sin(a.v * std::numbers::pi / 180))) return false; break;
      case Cos: if (!pop(a) || !push(std::cos(a.v * std::numbers::pi / 180))) return false; break;
      case Ln: if (!pop(a) || !(a.v > 0) || !push(std::log(a.v))) return false; break;
      case Log: if (!pop(a) || !(a.v > 0) || !push(std::log10(a.v))) return false; break;
      case Add: case Sub: case Mul: case Div: case Idiv: case Mod: case Exp: case Atan: {
        if (!pop(b) || !pop(a)) return false;
        double r = 0;
        switch (o.op) {
          case Add: r = a.v + b.v; break;
          case Sub: r = a.v - b.v; break;
          case Mul: r = a.v * b.v; break;
          case Div: r = b.v == 0 ? 0 : a.v / b.v; break;
          case Idiv: r = std::trunc(b.v) == 0 ? 0 : std::trunc(std::trunc(a.v) / std::trunc(b.v)); break;
          case Mod: r = std::trunc(b.v) == 0 ? 0 : std::fmod(std::trunc(a.v), std::trunc(b.v)); break;
          case Exp: r = std::pow(a.v, b.v); break;
          case Atan: {
            r = std::atan2(a.v, b.v) * 180 / std::numbers::pi;
            if (r < 0) r += 360;
            break;
          }
          default: break;
        }
        if (!std::isfinite(r)) r = 0;
        if (!push(r)) return false;
        break;
      }
      case And: case Or: case Xor: {
        if (!pop(b) || !pop(a)) return false;
        if (a.waarheid && b.waarheid) {
          bool x = a.v != 0, y = b.v != 0;
          bool r = o.op == And ? (x && y) : o.op == Or ? (x || y) : (x != y);
          if (!push(r ? 1 : 0, true)) return false;
        } else {
          auto x = static_cast<long long>(std::clamp(a.v, -9e15, 9e15)), y = static_cast<long long>(std::clamp(b.v, -9e15, 9e15));
          long long r = o.op == And ? (x & y) : o.op == Or ? (x | y) : (x ^ y);
          if (!push(static_cast<double>(r))) return false;
        }
        break;
      }
      case Bitshift: {
        if (!pop(b) || !pop(a)) return false;
        auto x = static_cast<long long>(std::clamp(a.v, -2e9, 2e9));
        int s = static_cast<int>(std::clamp(b.v, -63.0, 63.0));
        long long r = s >= 0 ? static_cast<long long>(static_cast<unsigned long long>(x) << s) : (x >> -s);
        if (!push(static_cast<double>(r))) return false;
        break;
      }
      case Not: {
        if (!pop(a)) return false;
        if (a.waarheid) {
          if (!push(a.v != 0 ? 0 : 1, true)) return false;
        } else if (!push(static_cast<double>(~static_cast<long long>(std::clamp(a.v, -9e15, 9e15))))) {
          return false;
        }
        break;
      }
      case Eq: case Ne: case Ge: case Gt: case Le: case Lt: {
        if (!pop(b) || !pop(a)) return false;
        bool r = o.op == Eq ? a.v == b.v : o.op == Ne ? a.v != b.v : o.op == Ge ? a.v >= b.v
                 : o.op == Gt ? a.v > b.v : o.op == Le ? a.v <= b.v : a.v < b.v;
        if (!push(r ? 1 : 0, true)) return false;
        break;
      }
      case True: if (!push(1, true)) return false; break;
      case False: if (!push(0, true)) return false; break;
      case Dup: if (st.empty() || !push(st.back().v, st.back().waarheid)) return false; break;
      case Pop: if (!pop(a)) return false; break;
      case Exch: if (st.size() < 2) return false; std::swap(st[st.size() - 1], st[st.size() - 2]); break;
      case Copy: {
        if (!pop(a)) return false;
        double n = std::trunc(a.v);
        if (n < 0 || n > static_cast<double>(st.size()) || st.size() + static_cast<size_t>(n) > max_ps_stapel) return false;
        size_t begin = st.size() - static_cast<size_t>(n);
        for (size_t i = 0; i < static_cast<size_t>(n); ++i) st.push_back(st[begin + i]);
        break;
      }
      case Index: {
        if (!pop(a)) return false;
        double n = std::trunc(a.v);
        if (n < 0 || n >= static_cast<double>(st.size())) return false;
        Waarde w = st[st.size() - 1 - static_cast<size_t>(n)];
        if (!push(w.v, w.waarheid)) return false;
        break;
      }
      case Roll: {
        if (!pop(b) || !pop(a)) return false;
        double n = std::trunc(a.v);
        if (n < 0 || n > static_cast<double>(st.size())) return false;
        auto k = static_cast<long long>(n);
        if (k == 0) break;
        long long j = static_cast<long long>(std::fmod(std::trunc(b.v), static_cast<double>(k)));
        if (j < 0) j += k;
        // Rolling j steps up: the top j items go below the others.
        std::rotate(st.end() - k, st.end() - j, st.end());
        break;
      }
      case SpringAlsOnwaar: {
        if (!pop(a)) return false;
        if (a.v == 0) pc = static_cast<size_t>(o.sprong);
        break;
      }
      case Spring: pc = static_cast<size_t>(o.sprong); break;
      default: return false;
    }
  }
  return true;
}

}  // namespace

std::shared_ptr<const Functie> lees_functie(Document& doc, const ObjPtr& o0, int diepte) {
  auto o = doc.los(o0);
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
        totaal *= static_cast<size_t>(g[i]);
        if (totaal > max_functie_monsters) return nullptr;
      }
      int bps = naar_int(getal_van(doc.in(o, "BitsPerSample"), 0));
      if (bps != 1 && bps != 2 && bps != 4 && bps != 8 && bps != 12 && bps != 16 && bps != 24 && bps != 32) return nullptr;
      f->encode = getallen(doc, doc.in(o, "Encode"));
      if (static_cast<int>(f->encode.size()) < 2 * f->n_in) {
        f->encode.clear();
        for (int i = 0; i < f->n_in; ++i) f->encode.insert(f->encode.end(), {0.0, static_cast<double>(f->grootte[i] - 1)});
      }
      f->decode = getallen(doc, doc.in(o, "Decode"));
      if (static_cast<int>(f->decode.size()) < 2 * f->n_uit) f->decode = f->bereik;
      auto data = pak_uit(doc, o);
      if (!data) return nullptr;
      const double max_waarde = std::ldexp(1.0, bps) - 1;
      f->monsters.resize(totaal);
      size_t bit = 0;
      for (size_t i = 0; i < totaal; ++i, bit += static_cast<size_t>(bps)) {
        uint64_t v = 0;
        for (int b = 0; b < bps;) {
          size_t byte = (bit + b) / 8;
          int binnen = static_cast<int>((bit + b) % 8);
          int neem = std::min(8 - binnen, bps - b);
          unsigned x = byte < data->size() ? static_cast<unsigned char>((*data)[byte]) : 0;
          v = (v << neem) | ((x >> (8 - binnen - neem)) & ((1u << neem) - 1));
          b += neem;
        }
        f->monsters[i] = static_cast<float>(static_cast<double>(v) / max_waarde);
      }
      return f;
    }
    case 2: {
      f->c0 = getallen(doc, doc.in(o, "C0"));
      f->c1 = getallen(doc, doc.in(o, "C1"));
      if (f->c0.empty()) f->c0 = {0};
      if (f->c1.empty()) f->c1 = {1};
      if (f->c0.size() != f->c1.size() || f->c0.size() > max_functie_uitgangen || f->n_in != 1) return nullptr;
      f->exponent = getal_van(doc.in(o, "N"), 1);
      if (!std::isfinite(f->exponent)) return nullptr;
      f->n_uit = static_cast<int>(f->c0.size());
      return f;
    }
    case 3: {
      if (f->n_in != 1) return nullptr;
      auto lijst = doc.in(o, "Functions");
      if (!lijst || lijst->soort != Soort::Rij || lijst->rij.empty() || lijst->rij.size() > 256) return nullptr;
      for (const auto& e : lijst->rij) {
        auto d = lees_functie(doc, e, diepte + 1);
        if (!d || d->n_in != 1) return nullptr;
        if (!f->delen.empty() && d->n_uit != f->delen[0]->n_uit) return nullptr;
        f->delen.push_back(d);
      }
      f->grenzen = getallen(doc, doc.in(o, "Bounds"));
      f->encode3 = getallen(doc, doc.in(o, "Encode"));
      size_t k = f->delen.size();
      if (f->grenzen.size() + 1 != k || f->encode3.size() < 2 * k) return nullptr;
      f->n_uit = f->delen[0]->n_uit;
      return f;
    }
    case 4: {
      if (o->soort != Soort::Stroom || f->n_uit < 1 || f->n_uit > max_functie_uitgangen) return nullptr;
      auto data = pak_uit(doc, o);
      if (!data) return nullptr;
      PsLezer l{*data};
      while (l.pos < l.s.size() && l.s[l.pos] != '{') ++l.pos;
      if (l.pos >= l.s.size()) return nullptr;
      ++l.pos;
      auto boom = l.blok(1);
      if (l.fout) return nullptr;  // a missing closing brace, a word it does not know, too long
      if (!vertaal(boom, f->programma)) return nullptr;
      return f;
    }
    default: return nullptr;
  }
}

bool bereken(const Functie& f, const double* in, double* uit) {
  double x[max_functie_ingangen];
  for (int i = 0; i < f.n_in; ++i) {
    double v = std::isfinite(in[i]) ? in[i] : 0;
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
        laag[i] = std::min(static_cast<int>(e), std::max(f.grootte[i] - 2, 0));
        deel[i] = f.grootte[i] > 1 ? e - laag[i] : 0;
      }
      for (int j = 0; j < f.n_uit; ++j) uit[j] = 0;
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
      if (!std::isfinite(t)) t = 0;
      for (int j = 0; j < f.n_uit; ++j) uit[j] = f.c0[j] + t * (f.c1[j] - f.c0[j]);
      break;
    }
    case 3: {
      size_t k = f.delen.size(), i = 0;
      while (i < k - 1 && x[0] >= f.grenzen[i]) ++i;
      double a = i == 0 ? f.domein[0] : f.grenzen[i - 1];
      double b = i == k - 1 ? f.domein[1] : f.grenzen[i];
      double e = interpoleer(x[0], a, b, f.encode3[2 * i], f.encode3[2 * i + 1]);
      goed = bereken(*f.delen[i], &e, uit);
      break;
    }
    case 4: {
      std::vector<Waarde> st;
      st.reserve(max_ps_stapel);
      for (int i = 0; i < f.n_in; ++i) st.push_back({x[i], false});
      goed = voer_ps_uit(f.programma, st) && static_cast<int>(st.size()) >= f.n_uit;
      for (int j = 0; j < f.n_uit; ++j) uit[j] = goed ? st[st.size() - f.n_uit + j].v : 0;
      break;
    }
    default: return false;
  }
  if (!f.bereik.empty())
    for (int j = 0; j < f.n_uit && 2 * j + 1 < static_cast<int>(f.bereik.size()); ++j)
      uit[j] = std::clamp(uit[j], std::min(f.bereik[2 * j], f.bereik[2 * j + 1]), std::max(f.bereik[2 * j], f.bereik[2 * j + 1]));
  return goed;
}

bool Functies::bereken(const double* in, double* uit) const {
  if (lijst.size() == 1) return pdfmotor::bereken(*lijst[0], in, uit);
  bool goed = true;
  for (size_t i = 0; i < lijst.size(); ++i) goed = pdfmotor::bereken(*lijst[i], in, uit + i) && goed;
  return goed;
}

Functies lees_functies(Document& doc, const ObjPtr& o0) {
  Functies uit;
  auto o = doc.los(o0);
  if (!o) return uit;
  if (o->soort == Soort::Rij) {
    if (o->rij.size() > max_functie_uitgangen) return uit;
    for (const auto& e : o->rij) {
      auto f = lees_functie(doc, e);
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
