// Writing: objects as PDF syntax, a whole document as a new file with a fresh
// cross-reference table, and the content added by new page objects.
#include "pdfmotor/schrijven.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "pdfmotor/deelletter.h"
#include "pdfmotor/document.h"
#include "pdfmotor/filters.h"
#include "pdfmotor/fpdf_api.h"
#include "pdfmotor/handvatten.h"
#include "pdfmotor/lettertypen.h"
#include "pdfmotor/lettervormen.h"
#include "pdfmotor/objecten.h"
#include "pdfmotor/versleuteling.h"

namespace pdfmotor {

namespace {

std::string getal_tekst(double v) {
  if (!std::isfinite(v)) v = 0;
  if (std::floor(v) == v && std::fabs(v) < 1e15) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(v));
    return buf;
  }
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.6f", v);
  std::string s = buf;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  if (s == "-0") s = "0";
  return s;
}

void schrijf(std::string& uit, const ObjPtr& o, int diepte) {
  if (!o || diepte > max_diepte) {
    uit += "null";
    return;
  }
  switch (o->soort) {
    case Soort::Null: uit += "null"; break;
    case Soort::Bool: uit += o->waarheid ? "true" : "false"; break;
    case Soort::Getal: uit += getal_tekst(o->getal); break;
    case Soort::Tekst: {
      bool binair = false;
      for (unsigned char c : o->tekst)
        if (c < 32 && c != '\n' && c != '\r' && c != '\t') binair = true;
      if (binair || o->hex) {
        static const char* hexcijfers = "0123456789ABCDEF";
        uit += '<';
        for (unsigned char c : o->tekst) {
          uit += hexcijfers[c >> 4];
          uit += hexcijfers[c & 15];
        }
        uit += '>';
      } else {
        uit += '(';
        for (char c : o->tekst) {
          if (c == '(' || c == ')' || c == '\\') uit += '\\';
          if (c == '\r') {
            uit += "\\r";
            continue;
          }
          uit += c;
        }
        uit += ')';
      }
      break;
    }
    case Soort::Naam: {
      uit += '/';
      for (unsigned char c : o->tekst) {
        if (c <= 32 || c >= 127 || c == '#' || is_scheiding(c)) {
          char buf[4];
          std::snprintf(buf, sizeof buf, "#%02X", c);
          uit += buf;
        } else {
          uit += static_cast<char>(c);
        }
      }
      break;
    }
    case Soort::Rij: {
      uit += '[';
      bool eerste = true;
      for (auto& e : o->rij) {
        if (!eerste) uit += ' ';
        eerste = false;
        schrijf(uit, e, diepte + 1);
      }
      uit += ']';
      break;
    }
    case Soort::Woordenboek:
    case Soort::Stroom: {
      uit += "<<";
      for (auto& [k, w] : o->woorden) {
        if (o->soort == Soort::Stroom && k == "Length") continue;
        schrijf(uit, maak_naam(k), diepte + 1);
        uit += ' ';
        schrijf(uit, w, diepte + 1);
      }
      if (o->soort == Soort::Stroom) uit += "/Length " + std::to_string(o->data.size());
      uit += ">>";
      if (o->soort == Soort::Stroom) {
        uit += "\nstream\n";
        uit += o->data;
        uit += "\nendstream";
      }
      break;
    }
    case Soort::Verwijzing: uit += std::to_string(o->num) + " " + std::to_string(o->gen) + " R"; break;
  }
}

void versleutel_boom(const Beveiliging& b, uint32_t num, uint16_t gen, const ObjPtr& o, int diepte) {
  if (!o || diepte > max_diepte) return;
  if (o->soort == Soort::Tekst) {
    o->tekst = b.versleutel(num, gen, o->tekst);
  } else if (o->soort == Soort::Rij) {
    for (auto& e : o->rij) versleutel_boom(b, num, gen, e, diepte + 1);
  } else if (o->is_woordenboek()) {
    for (auto& [k, w] : o->woorden) versleutel_boom(b, num, gen, w, diepte + 1);
  }
}

void verzamel(Document& doc, const ObjPtr& o, std::set<uint32_t>& nummers, int diepte) {
  if (!o || diepte > 1000) return;
  // Iterative over references to keep deep documents off the stack.
  std::vector<ObjPtr> werk{o};
  while (!werk.empty()) {
    ObjPtr x = werk.back();
    werk.pop_back();
    if (!x) continue;
    if (x->soort == Soort::Verwijzing) {
      if (x->num == doc.encrypt_num && doc.encrypt_num) continue;
      if (nummers.count(x->num)) continue;
      auto r = doc.haal(x->num);
      if (!r) continue;
      nummers.insert(x->num);
      werk.push_back(r);
    } else if (x->soort == Soort::Rij) {
      for (auto& e : x->rij) werk.push_back(e);
    } else if (x->is_woordenboek()) {
      for (auto& [k, w] : x->woorden) werk.push_back(w);
    }
  }
}

std::u32string utf32_van(const std::u16string& t) {
  std::u32string uit;
  for (size_t i = 0; i < t.size(); ++i) {
    char32_t c = t[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < t.size() && t[i + 1] >= 0xDC00 && t[i + 1] < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (t[i + 1] - 0xDC00);
      ++i;
    }
    uit += c;
  }
  return uit;
}

// A text object's text in embedded subsets: one font per shipped font used,
// and the text's runs in reading order, each with the index of its font.
struct IngebeddeTekst {
  std::vector<IngebedLetter> letters;
  std::vector<std::pair<size_t, std::u32string>> lopen;
};

// Text of a standard font with characters WinAnsi lacks is written with the
// font's shipped substitute (or another shipped font that has them all, or
// where none has, each run of letters with the first shipped font that has
// them) embedded as subsets, so that every character is drawn and reads back.
std::optional<IngebeddeTekst> ingebedde_tekst_voor(const PaginaObject& o) {
  int index = standaard_letter_index(o.letternaam);
  if (index < 0 || index >= 12) return std::nullopt;
  bool alles_winansi = std::all_of(o.tekst.begin(), o.tekst.end(), [](char16_t c) { return winansi_byte(c).has_value(); });
  if (alles_winansi) return std::nullopt;
  Lettertype l;
  l.standaard_index = index;
  l.basisnaam = o.letternaam;
  auto bronnen = tekst_letterbronnen(lettertypen_map(), vervanger_voor(l));
  const std::vector<Letterloop> lopen = letterlopen(bronnen, utf32_van(o.tekst));
  if (lopen.empty()) return std::nullopt;
  std::map<int, std::u32string> tekens;  // per source, the characters of all its runs
  for (const Letterloop& loop : lopen) tekens[loop.bron] += loop.tekst;
  IngebeddeTekst uit;
  std::map<int, size_t> letter_van;
  for (const auto& [bron, van_bron] : tekens) {
    auto letter = bed_letter_in(bronnen[static_cast<size_t>(bron)], van_bron);
    if (!letter) return std::nullopt;
    letter_van[bron] = uit.letters.size();
    uit.letters.push_back(std::move(*letter));
  }
  for (const Letterloop& loop : lopen) uit.lopen.emplace_back(letter_van[loop.bron], loop.tekst);
  return uit;
}

ObjPtr stroom_van(std::string data, bool inpakken) {
  auto s = maak_woordenboek();
  s->soort = Soort::Stroom;
  if (inpakken) {
    s->woorden["Length1"] = maak_getal(static_cast<double>(data.size()));
    s->woorden["Filter"] = maak_naam("FlateDecode");
    data = deflate(data);
  }
  s->data = std::move(data);
  return s;
}

}  // namespace

ObjPtr type0_letter(Document& doc, const IngebedLetter& letter) {
  auto bbox = maak_rij();
  for (int v : letter.bbox) bbox->rij.push_back(maak_getal(v));
  auto beschrijver = maak_woordenboek();
  beschrijver->woorden["Type"] = maak_naam("FontDescriptor");
  beschrijver->woorden["FontName"] = maak_naam(letter.basisnaam);
  beschrijver->woorden["Flags"] = maak_getal(32);
  beschrijver->woorden["FontBBox"] = bbox;
  beschrijver->woorden["ItalicAngle"] = maak_getal(0);
  beschrijver->woorden["Ascent"] = maak_getal(letter.ascent);
  beschrijver->woorden["Descent"] = maak_getal(letter.descent);
  beschrijver->woorden["CapHeight"] = maak_getal(letter.cap_hoogte);
  beschrijver->woorden["StemV"] = maak_getal(80);
  beschrijver->woorden["FontFile2"] = maak_verwijzing(doc.nieuw_object(stroom_van(letter.programma, true)), 0);
  Lezer lezer{letter.breedtes};
  auto breedtes = lezer.lees_object();
  auto systeem = maak_woordenboek();
  systeem->woorden["Registry"] = maak_tekst("Adobe");
  systeem->woorden["Ordering"] = maak_tekst("Identity");
  systeem->woorden["Supplement"] = maak_getal(0);
  auto cid = maak_woordenboek();
  cid->woorden["Type"] = maak_naam("Font");
  cid->woorden["Subtype"] = maak_naam("CIDFontType2");
  cid->woorden["BaseFont"] = maak_naam(letter.basisnaam);
  cid->woorden["CIDSystemInfo"] = systeem;
  cid->woorden["FontDescriptor"] = maak_verwijzing(doc.nieuw_object(beschrijver), 0);
  cid->woorden["CIDToGIDMap"] = maak_naam("Identity");
  cid->woorden["DW"] = maak_getal(1000);
  if (breedtes) cid->woorden["W"] = breedtes;
  auto afstammelingen = maak_rij();
  afstammelingen->rij.push_back(maak_verwijzing(doc.nieuw_object(cid), 0));
  auto f = maak_woordenboek();
  f->woorden["Type"] = maak_naam("Font");
  f->woorden["Subtype"] = maak_naam("Type0");
  f->woorden["BaseFont"] = maak_naam(letter.basisnaam);
  f->woorden["Encoding"] = maak_naam("Identity-H");
  f->woorden["DescendantFonts"] = afstammelingen;
  f->woorden["ToUnicode"] = maak_verwijzing(doc.nieuw_object(stroom_van(letter.naar_unicode, false)), 0);
  return f;
}

std::string schrijf_object(const ObjPtr& o) {
  std::string uit;
  schrijf(uit, o, 0);
  return uit;
}

std::string schrijf_document(Document& doc) {
  auto root_ref = doc.trailer ? doc.trailer->veld("Root") : nullptr;
  if (!doc.root()) return {};
  std::set<uint32_t> nummers;
  auto trailer = maak_woordenboek();
  if (root_ref && root_ref->soort == Soort::Verwijzing) {
    trailer->woorden["Root"] = root_ref;
  } else {
    trailer->woorden["Root"] = maak_verwijzing(doc.nieuw_object(doc.root()), 0);
  }
  if (auto info = doc.trailer->veld("Info"); info && info->soort == Soort::Verwijzing && doc.haal(info->num))
    trailer->woorden["Info"] = info;
  if (auto id = doc.los(doc.trailer->veld("ID")); id && id->soort == Soort::Rij) trailer->woorden["ID"] = kopie_diep(id);
  verzamel(doc, trailer, nummers, 0);
  // An encrypted document stays encrypted with its own key and permissions.
  const Beveiliging* b = doc.beveiliging ? &*doc.beveiliging : nullptr;
  auto enc = doc.trailer->veld("Encrypt");
  if (b && enc && enc->soort == Soort::Verwijzing && doc.haal(enc->num) && trailer->woorden.count("ID")) {
    trailer->woorden["Encrypt"] = enc;
    nummers.insert(enc->num);
  } else {
    b = nullptr;
  }
  std::string uit = "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n";
  std::map<uint32_t, size_t> posities;
  std::map<uint32_t, uint16_t> generaties;
  for (uint32_t n : nummers) {
    auto o = doc.haal(n);
    if (!o) continue;
    posities[n] = uit.size();
    auto x = doc.xref.find(n);
    uint16_t gen = x != doc.xref.end() && x->second.type == 1 ? x->second.gen : 0;
    generaties[n] = gen;
    uit += std::to_string(n) + " " + std::to_string(gen) + " obj\n";
    std::string tekst;
    if (b && n != doc.encrypt_num) {
      auto kopie = kopie_diep(o);
      versleutel_boom(*b, n, gen, kopie, 0);
      auto type = kopie->veld("Type");
      bool open_metadata = type && type->is_naam("Metadata") && !b->metadata_ook;
      if (kopie->soort == Soort::Stroom && b->stromen_ook && !open_metadata) kopie->data = b->versleutel(n, gen, kopie->data);
      schrijf(tekst, kopie, 0);
    } else {
      schrijf(tekst, o, 0);
    }
    uit += tekst;
    uit += "\nendobj\n";
  }
  uint32_t grootte = nummers.empty() ? 1 : *nummers.rbegin() + 1;
  size_t xref = uit.size();
  uit += "xref\n0 " + std::to_string(grootte) + "\n";
  char regel[24];
  for (uint32_t n = 0; n < grootte; ++n) {
    auto it = posities.find(n);
    if (it == posities.end()) std::snprintf(regel, sizeof regel, "%010d %05d f\r\n", 0, n == 0 ? 65535 : 0);
    else std::snprintf(regel, sizeof regel, "%010zu %05d n\r\n", it->second, static_cast<int>(generaties[n]));
    uit += regel;
  }
  trailer->woorden["Size"] = maak_getal(grootte);
  uit += "trailer\n" + schrijf_object(trailer) + "\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  return uit;
}

ObjPtr beeld_uit_bitmap(Document& doc, const BitmapHandvat& b) {
  if (!b.buffer || b.breedte <= 0 || b.hoogte <= 0) return nullptr;
  std::string rgb, alpha;
  bool heeft_alpha = false;
  rgb.reserve(static_cast<size_t>(b.breedte) * b.hoogte * 3);
  for (int y = 0; y < b.hoogte; ++y) {
    const uint8_t* rij = b.buffer + static_cast<size_t>(y) * b.stride;
    int bpp = b.formaat == FPDFBitmap_Gray ? 1 : b.formaat == FPDFBitmap_BGR ? 3 : 4;
    for (int x = 0; x < b.breedte; ++x) {
      const uint8_t* p = rij + bpp * x;
      if (bpp == 1) {
        rgb.append(3, static_cast<char>(p[0]));
        alpha += '\xFF';
        continue;
      }
      rgb += static_cast<char>(p[2]);
      rgb += static_cast<char>(p[1]);
      rgb += static_cast<char>(p[0]);
      uint8_t a = b.formaat == FPDFBitmap_BGRA ? p[3] : 255;
      if (a != 255) heeft_alpha = true;
      alpha += static_cast<char>(a);
    }
  }
  auto maak = [&](std::string data, const char* ruimte) {
    auto s = maak_woordenboek();
    s->soort = Soort::Stroom;
    s->woorden["Type"] = maak_naam("XObject");
    s->woorden["Subtype"] = maak_naam("Image");
    s->woorden["Width"] = maak_getal(b.breedte);
    s->woorden["Height"] = maak_getal(b.hoogte);
    s->woorden["BitsPerComponent"] = maak_getal(8);
    s->woorden["ColorSpace"] = maak_naam(ruimte);
    s->woorden["Filter"] = maak_naam("FlateDecode");
    s->data = deflate(data);
    return s;
  };
  auto beeld = maak(std::move(rgb), "DeviceRGB");
  if (heeft_alpha) {
    auto masker = maak(std::move(alpha), "DeviceGray");
    beeld->woorden["SMask"] = maak_verwijzing(doc.nieuw_object(masker), 0);
  }
  return beeld;
}

void genereer_inhoud(PaginaHandvat& p) {
  Document& doc = *p.doc->doc;
  PaginaInfo& info = p.info();
  std::string nieuw;
  // Resources of the page itself (inherited ones are copied in).
  auto res = doc.in(info.dict, "Resources");
  if (!res || !res->is_woordenboek()) {
    res = info.hulpbronnen && info.hulpbronnen->is_woordenboek() ? kopie_diep(info.hulpbronnen) : maak_woordenboek();
    res->soort = Soort::Woordenboek;
    info.dict->woorden["Resources"] = res;
  }
  info.hulpbronnen = res;
  auto groep = [&](const char* naam) {
    auto g = doc.in(res, naam);
    if (!g || !g->is_woordenboek()) {
      g = maak_woordenboek();
      res->woorden[naam] = g;
    }
    return g;
  };
  auto vrije_naam = [&](const ObjPtr& g, const char* voorvoegsel) {
    for (int i = 1;; ++i) {
      std::string n = std::string(voorvoegsel) + std::to_string(i);
      if (!g->veld(n)) return n;
    }
  };
  auto m = [](const Matrix& x) {
    return getal_tekst(x.a) + " " + getal_tekst(x.b) + " " + getal_tekst(x.c) + " " + getal_tekst(x.d) + " " +
           getal_tekst(x.e) + " " + getal_tekst(x.f);
  };
  for (auto& o : p.ingevoegd) {
    if (o->geschreven) continue;
    o->geschreven = true;
    if (o->type == FPDF_PAGEOBJ_TEXT) {
      auto fonts = groep("Font");
      if (auto ingebed = ingebedde_tekst_voor(*o)) {
        std::vector<std::string> namen;
        for (const IngebedLetter& letter : ingebed->letters) {
          namen.push_back(vrije_naam(fonts, "FXF"));
          fonts->woorden[namen.back()] = maak_verwijzing(doc.nieuw_object(type0_letter(doc, letter)), 0);
        }
        // One text object: each run goes on where the one before it ended.
        nieuw += "q\nBT\n";
        for (size_t k = 0; k < ingebed->lopen.size(); ++k) {
          const auto& [i, deel] = ingebed->lopen[k];
          nieuw += "/" + namen[i] + " " + getal_tekst(o->grootte) + " Tf\n";
          if (k == 0) nieuw += m(o->matrix) + " Tm\n";
          nieuw += cid_hex(ingebed->letters[i], op_de_pagina(ingebed->letters[i], deel)) + " Tj\n";
        }
        nieuw += "ET\nQ\n";
        continue;
      }
      std::string naam = vrije_naam(fonts, "FXF");
      auto f = maak_woordenboek();
      f->woorden["Type"] = maak_naam("Font");
      f->woorden["Subtype"] = maak_naam("Type1");
      f->woorden["BaseFont"] = maak_naam(o->letternaam);
      int index = standaard_letter_index(o->letternaam);
      if (index != 12 && index != 13) f->woorden["Encoding"] = maak_naam("WinAnsiEncoding");
      fonts->woorden[naam] = maak_verwijzing(doc.nieuw_object(f), 0);
      std::string bytes;
      for (char16_t c : o->tekst) {
        auto w = winansi_byte(c);
        bytes += w ? static_cast<char>(*w) : '?';
      }
      std::string lit = "(";
      for (char c : bytes) {
        if (c == '(' || c == ')' || c == '\\') lit += '\\';
        lit += c;
      }
      lit += ")";
      nieuw += "q\nBT\n/" + naam + " " + getal_tekst(o->grootte) + " Tf\n" + m(o->matrix) + " Tm\n" + lit + " Tj\nET\nQ\n";
    } else if (o->type == FPDF_PAGEOBJ_IMAGE && o->beeld) {
      auto xobj = groep("XObject");
      std::string naam = vrije_naam(xobj, "FXX");
      xobj->woorden[naam] = maak_verwijzing(doc.nieuw_object(o->beeld), 0);
      nieuw += "q\n" + m(o->matrix) + " cm\n/" + naam + " Do\nQ\n";
    }
  }
  if (nieuw.empty()) return;
  // Wrap the existing content in q/Q so its state does not leak into ours.
  auto voor = maak_woordenboek();
  voor->soort = Soort::Stroom;
  voor->data = "q\n";
  auto na = maak_woordenboek();
  na->soort = Soort::Stroom;
  na->data = "\nQ\n" + nieuw;
  auto rij = maak_rij();
  rij->rij.push_back(maak_verwijzing(doc.nieuw_object(voor), 0));
  auto bestaand = info.dict->veld("Contents");
  auto los = doc.los(bestaand);
  if (los && los->soort == Soort::Rij) {
    for (auto& e : los->rij) rij->rij.push_back(e);
  } else if (bestaand) {
    rij->rij.push_back(bestaand);
  }
  rij->rij.push_back(maak_verwijzing(doc.nieuw_object(na), 0));
  info.dict->woorden["Contents"] = rij;
  p.inhoud.reset();
}

}  // namespace pdfmotor
