// The structure tree of one page, as PDFium builds it: the tree has one slot
// per entry of the root's /K; the page's elements are those that its
// /StructParents entry of the /ParentTree lists, with their /P ancestors (at
// most 32 up). Every other slot, and every kid that is marked content, a
// content reference or an object reference, is null. An element keeps a slot
// for every entry of its /K, and each slot that names the same dictionary
// holds the same element.
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "pdfmotor/document.h"
#include "pdfmotor/fpdf_api.h"
#include "pdfmotor/handvatten.h"
#include "pdfmotor/inhoud.h"
#include "pdfmotor/objecten.h"

using namespace pdfmotor;

namespace {

constexpr int MAX_VOOROUDERS = 32;     // levels of /P above a listed element
constexpr int MAX_GETALBOOM = 32;      // levels of /Kids in the number tree

struct Structuurelement;

struct Kind {
  enum class Soort : uint8_t { Ongeldig, Inhoud, Stroom, Object, Element };
  Soort soort = Soort::Ongeldig;
  const Obj* dict = nullptr;  // an element kid's dictionary
  Structuurelement* element = nullptr;
};

struct Structuurelement {
  ObjPtr dict;
  std::string type;  // after the role map
  std::optional<std::u16string> alt, echt;
  std::vector<Kind> kinderen;
};

struct Structuurboom {
  std::vector<std::unique_ptr<Structuurelement>> alle;
  std::vector<Structuurelement*> kinderen;  // one slot per entry of the root's /K
};

Structuurboom* B(FPDF_STRUCTTREE b) { return reinterpret_cast<Structuurboom*>(b); }
Structuurelement* E(FPDF_STRUCTELEMENT e) { return reinterpret_cast<Structuurelement*>(e); }

// A whole number as PDFium reads one: numbers truncated, booleans 0 or 1,
// anything else 0.
long long geheel_van(const ObjPtr& o) {
  if (!o) return 0;
  if (o->soort == Soort::Bool) return o->waarheid ? 1 : 0;
  if (o->soort != Soort::Getal) return 0;
  double g = o->getal;
  if (!(g > -2147483648.0)) return -2147483648LL;
  if (!(g < 2147483647.0)) return 2147483647LL;
  return static_cast<long long>(g);
}

// A name entry that stands in the dictionary itself (a reference to a name
// does not count); empty otherwise.
std::string naam_van(const ObjPtr& dict, const char* sleutel) {
  auto o = dict ? dict->veld(sleutel) : nullptr;
  return o && o->soort == Soort::Naam ? o->tekst : std::string();
}

std::u16string naar_utf16_uit_utf8(std::string_view s) {
  std::u16string uit;
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    char32_t cp = 0xFFFD;
    size_t n = 1;
    if (c < 0x80) cp = c;
    else if ((c >> 5) == 6) n = 2, cp = c & 0x1F;
    else if ((c >> 4) == 14) n = 3, cp = c & 0x0F;
    else if ((c >> 3) == 30) n = 4, cp = c & 0x07;
    else n = 0;
    bool goed = n > 0 && i + n <= s.size();
    for (size_t k = 1; goed && k < n; ++k) {
      unsigned char v = static_cast<unsigned char>(s[i + k]);
      if ((v >> 6) != 2) goed = false;
      else cp = (cp << 6) | (v & 0x3F);
    }
    if (!goed) {
      voeg_utf16_toe(uit, 0xFFFD);
      ++i;
      continue;
    }
    voeg_utf16_toe(uit, cp);
    i += n;
  }
  return uit;
}

// /Alt and /ActualText: absent unless the key is there; a string (or name)
// as text, anything else as an empty text.
std::optional<std::u16string> tekst_van(Document& doc, const ObjPtr& dict, const char* sleutel) {
  auto rauw = dict->veld(sleutel);
  if (!rauw) return std::nullopt;
  auto o = doc.los(rauw);
  if (o && (o->soort == Soort::Tekst || o->soort == Soort::Naam)) return tekst_naar_utf16(o->tekst);
  return std::u16string();
}

// The value under a number in a number tree, through /Kids and /Limits.
ObjPtr zoek_getal(Document& doc, const ObjPtr& knoop, long long getal, int diepte, std::set<const Obj*>& gezien) {
  if (!knoop || !knoop->is_woordenboek() || diepte > MAX_GETALBOOM || !gezien.insert(knoop.get()).second) return nullptr;
  auto grenzen = doc.in(knoop, "Limits");
  if (grenzen && grenzen->soort == Soort::Rij) {
    auto grens = [&](size_t i) { return i < grenzen->rij.size() ? geheel_van(doc.los(grenzen->rij[i])) : 0; };
    if (getal < grens(0) || getal > grens(1)) return nullptr;
  }
  auto getallen = doc.in(knoop, "Nums");
  if (getallen && getallen->soort == Soort::Rij) {
    for (size_t i = 0; i + 1 < getallen->rij.size(); i += 2) {
      long long sleutel = geheel_van(doc.los(getallen->rij[i]));
      if (sleutel == getal) return doc.los(getallen->rij[i + 1]);
      if (sleutel > getal) break;
    }
    return nullptr;
  }
  auto kinderen = doc.in(knoop, "Kids");
  if (!kinderen || kinderen->soort != Soort::Rij) return nullptr;
  for (auto& k : kinderen->rij)
    if (auto gevonden = zoek_getal(doc, doc.los(k), getal, diepte + 1, gezien)) return gevonden;
  return nullptr;
}

struct Bouwer {
  Document& doc;
  ObjPtr wortel;
  ObjPtr rolkaart;
  Structuurboom& boom;
  std::unordered_map<const Obj*, Structuurelement*> kaart;
  std::set<const Obj*> mislukt;  // dictionaries whose element has no place: trying again gives the same

  Structuurelement* maak(const ObjPtr& dict) {
    auto e = std::make_unique<Structuurelement>();
    e->dict = dict;
    std::string type = naam_van(dict, "S");
    if (rolkaart) {
      std::string gemapt = naam_van(rolkaart, type.c_str());
      if (!gemapt.empty()) type = gemapt;
    }
    e->type = std::move(type);
    e->alt = tekst_van(doc, dict, "Alt");
    e->echt = tekst_van(doc, dict, "ActualText");
    auto laad_kind = [&](const ObjPtr& o, Kind& kind) {
      if (!o) return;
      if (o->soort == Soort::Getal) {
        kind.soort = Kind::Soort::Inhoud;
        return;
      }
      if (!o->is_woordenboek()) return;
      auto type = o->veld("Type");
      std::string t = type && type->soort == Soort::Naam ? type->tekst : std::string();
      if (t == "MCR") kind.soort = Kind::Soort::Stroom;
      else if (t == "OBJR") kind.soort = Kind::Soort::Object;
      else {
        kind.soort = Kind::Soort::Element;
        kind.dict = o.get();
      }
    };
    if (auto k = doc.in(dict, "K")) {
      if (k->soort == Soort::Rij) {
        e->kinderen.resize(k->rij.size());
        for (size_t i = 0; i < k->rij.size(); ++i) laad_kind(doc.los(k->rij[i]), e->kinderen[i]);
      } else {
        e->kinderen.resize(1);
        laad_kind(k, e->kinderen[0]);
      }
    }
    boom.alle.push_back(std::move(e));
    return boom.alle.back().get();
  }

  bool bovenaan(const Obj* dict, Structuurelement* e) {
    auto k = doc.in(wortel, "K");
    if (!k) return false;
    if (k->is_woordenboek()) {
      if (k.get() != dict) return false;
      boom.kinderen[0] = e;
      return true;
    }
    if (k->soort != Soort::Rij) return false;
    bool geplaatst = false;
    for (size_t i = 0; i < k->rij.size(); ++i) {
      auto kind = doc.los(k->rij[i]);
      if (kind && kind->is_woordenboek() && kind.get() == dict) {
        boom.kinderen[i] = e;
        geplaatst = true;
      }
    }
    return geplaatst;
  }

  Structuurelement* voeg_toe(const ObjPtr& dict, int niveau) {
    if (niveau > MAX_VOOROUDERS) return nullptr;
    if (auto it = kaart.find(dict.get()); it != kaart.end()) return it->second;
    if (mislukt.count(dict.get())) return nullptr;
    Structuurelement* e = maak(dict);
    kaart[dict.get()] = e;
    auto ouder = doc.in(dict, "P");
    if (!ouder || !ouder->is_woordenboek() || naam_van(ouder, "Type") == "StructTreeRoot") {
      if (!bovenaan(dict.get(), e)) {
        kaart.erase(dict.get());
        mislukt.insert(dict.get());
      }
      return e;
    }
    Structuurelement* ouderelement = voeg_toe(ouder, niveau + 1);
    if (!ouderelement) return e;
    bool gevonden = false;
    for (auto& kind : ouderelement->kinderen) {
      if (kind.soort == Kind::Soort::Element && kind.dict == dict.get()) {
        kind.element = e;
        gevonden = true;
      }
    }
    if (!gevonden) {
      kaart.erase(dict.get());
      mislukt.insert(dict.get());
    }
    return e;
  }
};

bool is_getagd(Document& doc) {
  auto mi = doc.in(doc.root(), "MarkInfo");
  return mi && mi->is_woordenboek() && geheel_van(doc.in(mi, "Marked")) != 0;
}

}  // namespace

FPDF_EXPORT FPDF_STRUCTTREE FPDF_CALLCONV FPDF_StructTree_GetForPage(FPDF_PAGE page) {
  if (!page) return nullptr;
  auto* p = reinterpret_cast<PaginaHandvat*>(page);
  Document& doc = *p->doc->doc;
  if (!is_getagd(doc)) return nullptr;
  auto boom = std::make_unique<Structuurboom>();
  auto wortel = doc.in(doc.root(), "StructTreeRoot");
  if (wortel && wortel->is_woordenboek()) {
    auto k = doc.in(wortel, "K");
    if (k && (k->is_woordenboek() || k->soort == Soort::Rij)) {
      boom->kinderen.assign(k->soort == Soort::Rij ? k->rij.size() : 1, nullptr);
      auto ouderboom = doc.in(wortel, "ParentTree");
      auto sp = p->info().dict ? p->info().dict->veld("StructParents") : nullptr;
      auto spw = doc.los(sp);
      long long nummer = spw ? geheel_van(spw) : -1;
      if (ouderboom && ouderboom->is_woordenboek() && nummer >= 0) {
        std::set<const Obj*> gezien;
        auto ouders = zoek_getal(doc, ouderboom, nummer, 0, gezien);
        if (ouders && ouders->soort == Soort::Rij) {
          Bouwer b{doc, wortel, nullptr, *boom, {}, {}};
          if (auto rk = doc.in(wortel, "RoleMap"); rk && rk->is_woordenboek()) b.rolkaart = rk;
          for (auto& o : ouders->rij) {
            auto d = doc.los(o);
            if (d && d->is_woordenboek()) b.voeg_toe(d, 0);
          }
        }
      }
    }
  }
  return reinterpret_cast<FPDF_STRUCTTREE>(boom.release());
}

FPDF_EXPORT void FPDF_CALLCONV FPDF_StructTree_Close(FPDF_STRUCTTREE struct_tree) { delete B(struct_tree); }

FPDF_EXPORT int FPDF_CALLCONV FPDF_StructTree_CountChildren(FPDF_STRUCTTREE struct_tree) {
  return struct_tree ? static_cast<int>(B(struct_tree)->kinderen.size()) : -1;
}

FPDF_EXPORT FPDF_STRUCTELEMENT FPDF_CALLCONV FPDF_StructTree_GetChildAtIndex(FPDF_STRUCTTREE struct_tree, int index) {
  if (!struct_tree || index < 0 || static_cast<size_t>(index) >= B(struct_tree)->kinderen.size()) return nullptr;
  return reinterpret_cast<FPDF_STRUCTELEMENT>(B(struct_tree)->kinderen[static_cast<size_t>(index)]);
}

FPDF_EXPORT unsigned long FPDF_CALLCONV FPDF_StructElement_GetType(FPDF_STRUCTELEMENT e, void* buffer,
                                                                  unsigned long buflen) {
  // An element without a type answers as one that is not there.
  return e && !E(e)->type.empty() ? geef_utf16(naar_utf16_uit_utf8(E(e)->type), buffer, buflen) : 0;
}

FPDF_EXPORT unsigned long FPDF_CALLCONV FPDF_StructElement_GetAltText(FPDF_STRUCTELEMENT e, void* buffer,
                                                                     unsigned long buflen) {
  return e && E(e)->alt ? geef_utf16(*E(e)->alt, buffer, buflen) : 0;
}

FPDF_EXPORT unsigned long FPDF_CALLCONV FPDF_StructElement_GetActualText(FPDF_STRUCTELEMENT e, void* buffer,
                                                                        unsigned long buflen) {
  return e && E(e)->echt ? geef_utf16(*E(e)->echt, buffer, buflen) : 0;
}

FPDF_EXPORT int FPDF_CALLCONV FPDF_StructElement_CountChildren(FPDF_STRUCTELEMENT e) {
  return e ? static_cast<int>(E(e)->kinderen.size()) : -1;
}

FPDF_EXPORT FPDF_STRUCTELEMENT FPDF_CALLCONV FPDF_StructElement_GetChildAtIndex(FPDF_STRUCTELEMENT e, int index) {
  if (!e || index < 0 || static_cast<size_t>(index) >= E(e)->kinderen.size()) return nullptr;
  const Kind& kind = E(e)->kinderen[static_cast<size_t>(index)];
  return kind.soort == Kind::Soort::Element ? reinterpret_cast<FPDF_STRUCTELEMENT>(kind.element) : nullptr;
}
