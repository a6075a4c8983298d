// Interactive forms: fields found from their widgets, their names, values,
// options and check states, and the changes a user makes, with appearance
// streams made anew for text and choice fields.
#include "pdfmotor/formulieren.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "pdfmotor/deelletter.h"
#include "pdfmotor/document.h"
#include "pdfmotor/fpdf_api.h"
#include "pdfmotor/lettertypen.h"
#include "pdfmotor/lettervormen.h"
#include "pdfmotor/objecten.h"
#include "pdfmotor/schrijven.h"

namespace pdfmotor {

namespace {

// The chain widget, parent, grandparent, ... (cycles and depth capped).
std::vector<ObjPtr> keten(Document& doc, const ObjPtr& widget) {
  std::vector<ObjPtr> uit;
  ObjPtr d = widget;
  while (d && d->is_woordenboek() && uit.size() < 32) {
    if (std::find(uit.begin(), uit.end(), d) != uit.end()) break;
    uit.push_back(d);
    d = doc.in(d, "Parent");
  }
  return uit;
}

// The field that holds the value: the nearest dictionary in the chain with a name.
ObjPtr veld_van(Document& doc, const ObjPtr& widget) {
  for (auto& d : keten(doc, widget))
    if (d->veld("T")) return d;
  return widget;
}

std::u16string naam_u16(const std::string& s) {
  std::u16string u;
  for (unsigned char c : s) u += static_cast<char16_t>(c);
  return u;
}

std::string aan_staat(Document& doc, const ObjPtr& widget) {
  auto ap = doc.in(widget, "AP");
  for (const char* k : {"N", "D"}) {
    auto n = doc.in(ap, k);
    if (n && n->is_woordenboek())
      for (auto& [naam, w] : n->woorden)
        if (naam != "Off") return naam;
  }
  return "Yes";
}

std::string pdf_getal(double v) {
  if (!std::isfinite(v)) v = 0;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.4f", v);
  std::string s = buf;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  if (s == "-0") s = "0";
  return s;
}

std::string letterlijk(const std::string& s) {
  std::string uit = "(";
  for (char c : s) {
    if (c == '(' || c == ')' || c == '\\') uit += '\\';
    if (c == '\r') { uit += "\\r"; continue; }
    if (c == '\n') { uit += "\\n"; continue; }
    uit += c;
  }
  return uit + ")";
}

// Field flags of text fields.
constexpr int VLAG_MEERREGELIG = 1 << 12;
constexpr int VLAG_KAM = 1 << 24;  // Comb: one character in each of MaxLen cells

// The field's MaxLen, 0 when it has none.
int maximale_lengte(Document& doc, const ObjPtr& widget) {
  auto m = erf_veld(doc, widget, "MaxLen");
  if (!m || m->soort != Soort::Getal || !(m->getal > 0)) return 0;
  return m->getal >= 1e9 ? 1'000'000'000 : static_cast<int>(m->getal);
}

// At most n characters; a surrogate pair counts as one and is never split.
std::u16string eerste_tekens(const std::u16string& s, int n) {
  size_t i = 0;
  for (int k = 0; k < n && i < s.size(); ++k) {
    bool paar = s[i] >= 0xD800 && s[i] < 0xDC00 && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000;
    i += paar ? 2 : 1;
  }
  return s.substr(0, i);
}

std::u32string als_utf32(const std::u16string& s) {
  std::u32string uit;
  for (size_t i = 0; i < s.size(); ++i) {
    char32_t c = s[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    }
    uit += c;
  }
  return uit;
}

// Marks the form so that viewers draw the fields themselves.
void vraag_om_uiterlijken(Document& doc) {
  auto af = doc.in(doc.root(), "AcroForm");
  if (af && af->is_woordenboek()) af->woorden["NeedAppearances"] = maak_bool(true);
}

// The advance of each glyph of an embedded subset in thousandths of the
// size, from its /W array "[1 [w1 w2 ...]]"; index 0 is CID 0.
std::vector<double> cid_breedtes(const IngebedLetter& letter) {
  std::vector<double> uit{500};
  Lezer l{letter.breedtes, 0};
  int haken = 0;
  for (std::string w = l.woord(); !w.empty() && w != "]"; w = l.woord()) {
    if (w == "[") ++haken;
    else if (haken == 2) uit.push_back(std::atof(w.c_str()));
  }
  return uit;
}

// Makes a fresh normal appearance for a text or choice widget. Characters the
// field's font cannot show are drawn with a shipped font embedded as a
// subset; only a character no shipped font has is drawn as "?", and then
// the form asks viewers to draw the fields anew. The value stays exact.
void maak_uiterlijk(Document& doc, const ObjPtr& widget, const std::u16string& tekst) {
  Rechthoek r;
  if (!rechthoek_van(doc, widget->veld("Rect"), r)) return;
  double b = r.rechts - r.links, h = r.boven - r.onder;
  if (!(b > 0) || !(h > 0)) return;
  // Default appearance: "/Helv 0 Tf 0 g".
  std::string da;
  if (auto d = erf_veld(doc, widget, "DA"); d && d->soort == Soort::Tekst) da = d->tekst;
  else if (auto af = doc.in(doc.root(), "AcroForm"); af)
    if (auto d2 = doc.in(af, "DA"); d2 && d2->soort == Soort::Tekst) da = d2->tekst;
  std::string letter = "Helv";
  double grootte = 0;
  std::string kleur = "0 g";
  {
    Lezer l{da, 0};
    std::vector<std::string> woorden;
    while (!l.einde()) {
      std::string w = l.woord();
      if (w.empty()) break;
      if (w == "Tf" && woorden.size() >= 2) {
        if (woorden[woorden.size() - 2].size() > 1 && woorden[woorden.size() - 2][0] == '/')
          letter = woorden[woorden.size() - 2].substr(1);
        grootte = std::atof(woorden.back().c_str());
      } else if ((w == "g" || w == "rg" || w == "k")) {
        size_t n = w == "g" ? 1 : w == "rg" ? 3 : 4;
        if (woorden.size() >= n) {
          kleur.clear();
          for (size_t i = woorden.size() - n; i < woorden.size(); ++i) kleur += woorden[i] + " ";
          kleur += w;
        }
      }
      woorden.push_back(w);
    }
  }
  if (!std::isfinite(grootte) || grootte < 0 || grootte > 1000) grootte = 0;
  // The font resource: from the form's default resources when it is a simple
  // font, else Helvetica.
  ObjPtr letter_ref;
  std::shared_ptr<Lettertype> lettertype;
  if (auto af = doc.in(doc.root(), "AcroForm"); af) {
    auto dr = doc.in(af, "DR");
    auto fonts = doc.in(dr, "Font");
    if (fonts && fonts->is_woordenboek()) letter_ref = fonts->veld(letter);
  }
  if (letter_ref) {
    auto dict = doc.los(letter_ref);
    if (dict && dict->is_woordenboek()) lettertype = laad_lettertype(doc, dict);
    if (!lettertype || lettertype->samengesteld || lettertype->type3) {
      letter_ref = nullptr;
      lettertype = nullptr;
    }
  }
  if (!letter_ref) {
    auto f = maak_woordenboek();
    f->woorden["Type"] = maak_naam("Font");
    f->woorden["Subtype"] = maak_naam("Type1");
    f->woorden["BaseFont"] = maak_naam("Helvetica");
    f->woorden["Encoding"] = maak_naam("WinAnsiEncoding");
    letter_ref = maak_verwijzing(doc.nieuw_object(f), 0);
    lettertype = standaard_lettertype("Helvetica");
  }
  int vlaggen = veld_vlaggen(doc, widget);
  bool meerregelig = (vlaggen & VLAG_MEERREGELIG) != 0;
  int cellen = !meerregelig && (vlaggen & VLAG_KAM) && veld_type(doc, widget) == FPDF_FORMFIELD_TEXTFIELD
                   ? maximale_lengte(doc, widget)
                   : 0;
  if (grootte <= 0) grootte = meerregelig ? 12 : std::clamp(h * 0.65, 4.0, 12.0);
  // The font's codes for the characters; line breaks stay as they are.
  std::string bytes;
  bool onvolledig = false;
  for (char32_t c : als_utf32(tekst)) {
    if (c == '\n' || c == '\r') {
      bytes += static_cast<char>(c);
      continue;
    }
    std::optional<uint8_t> code;
    for (int k = 0; k < 256 && !code; ++k)
      if (lettertype->uni[k].size() == 1 && lettertype->uni[k][0] == c) code = static_cast<uint8_t>(k);
    if (!code) {
      onvolledig = true;
      code = static_cast<uint8_t>('?');
    }
    bytes += static_cast<char>(*code);
  }
  // One character per byte above, so a range of bytes is the same range of tekst32.
  const std::u32string tekst32 = als_utf32(tekst);
  std::optional<IngebedLetter> ingebed;
  if (onvolledig) {
    std::u32string tekens;
    for (char32_t c : tekst32)
      if (c != '\n' && c != '\r') tekens += c;
    if (auto bronnen = tekst_letterbronnen(lettertypen_map()); !bronnen.empty()) {
      const int bron = bron_voor(bronnen, tekens);
      ingebed = bed_letter_in(bronnen[bron < 0 ? 0 : static_cast<size_t>(bron)], tekens + U' ');
      if (ingebed && bron >= 0) onvolledig = false;
    }
  }
  if (onvolledig) vraag_om_uiterlijken(doc);
  const std::vector<double> ingebed_breedte = ingebed ? cid_breedtes(*ingebed) : std::vector<double>{};
  // The operand of Tj for bytes [van, van + n) of the answer.
  auto operand = [&](size_t van, size_t n) {
    if (!ingebed) return letterlijk(bytes.substr(van, n));
    std::u32string deel = tekst32.substr(van, n);
    for (char32_t& c : deel)
      if (c == '\r' || c == '\n') c = U' ';
    return cid_hex(*ingebed, op_de_pagina(*ingebed, deel));
  };
  auto breedte_van = [&](size_t i) {
    if (!ingebed) {
      char c = bytes[i] == '\r' || bytes[i] == '\n' ? ' ' : bytes[i];
      return lettertype->breedte[static_cast<unsigned char>(c)];
    }
    char32_t c = tekst32[i] == '\r' || tekst32[i] == '\n' ? U' ' : tekst32[i];
    auto it = ingebed->cid.find(c);
    size_t cid = it == ingebed->cid.end() ? 0 : it->second;
    return cid < ingebed_breedte.size() ? ingebed_breedte[cid] : 500.0;
  };
  const std::string letternaam = ingebed ? "QrvU" : letter;
  std::string inhoud = "/Tx BMC\nq\n1 1 " + pdf_getal(b - 2) + " " + pdf_getal(h - 2) + " re W n\nBT\n/" + letternaam +
                       " " + pdf_getal(grootte) + " Tf\n" + kleur + "\n";
  if (meerregelig) {
    double y = h - 2 - grootte;
    inhoud += "2 " + pdf_getal(y) + " Td\n" + pdf_getal(grootte * 1.15) + " TL\n";
    size_t begin = 0;
    bool eerste = true;
    while (begin <= bytes.size()) {
      size_t e = bytes.find_first_of("\r\n", begin);
      const size_t lengte = (e == std::string::npos ? bytes.size() : e) - begin;
      inhoud += (eerste ? "" : "T*\n") + operand(begin, lengte) + " Tj\n";
      eerste = false;
      if (e == std::string::npos) break;
      begin = e + 1;
      if (bytes[e] == '\r' && begin < bytes.size() && bytes[begin] == '\n') ++begin;
    }
  } else if (cellen > 0) {
    // Comb: each character centred in its own cell.
    double y = (h - grootte * 0.7) / 2;
    double cel = b / cellen;
    for (size_t i = 0; i < bytes.size() && i < static_cast<size_t>(cellen); ++i) {
      double breedte = breedte_van(i) * grootte / 1000;
      double x = static_cast<double>(i) * cel + (cel - breedte) / 2;
      inhoud += "1 0 0 1 " + pdf_getal(x) + " " + pdf_getal(y) + " Tm\n" + operand(i, 1) + " Tj\n";
    }
  } else {
    double y = (h - grootte * 0.7) / 2;
    std::string een;
    for (char c : bytes) een += (c == '\r' || c == '\n') ? ' ' : c;
    bytes = een;
    inhoud += "2 " + pdf_getal(y) + " Td\n" + operand(0, bytes.size()) + " Tj\n";
  }
  inhoud += "ET\nQ\nEMC\n";
  auto ap = maak_woordenboek();
  ap->soort = Soort::Stroom;
  ap->woorden["Type"] = maak_naam("XObject");
  ap->woorden["Subtype"] = maak_naam("Form");
  auto bbox = maak_rij();
  for (double v : {0.0, 0.0, b, h}) bbox->rij.push_back(maak_getal(v));
  ap->woorden["BBox"] = bbox;
  auto res = maak_woordenboek();
  auto fonts = maak_woordenboek();
  fonts->woorden[letternaam] = ingebed ? maak_verwijzing(doc.nieuw_object(type0_letter(doc, *ingebed)), 0) : letter_ref;
  res->woorden["Font"] = fonts;
  ap->woorden["Resources"] = res;
  ap->data = inhoud;
  auto apd = maak_woordenboek();
  apd->woorden["N"] = maak_verwijzing(doc.nieuw_object(ap), 0);
  widget->woorden["AP"] = apd;
}

std::vector<ObjPtr> widgets_van_veld(Document& doc, const ObjPtr& veld, const ObjPtr& widget) {
  std::vector<ObjPtr> uit;
  auto kids = doc.in(veld, "Kids");
  if (kids && kids->soort == Soort::Rij) {
    for (auto& k : kids->rij) {
      auto d = doc.los(k);
      if (d && d->is_woordenboek() && !d->veld("T")) uit.push_back(d);
    }
  }
  if (uit.empty()) uit.push_back(widget);
  return uit;
}

}  // namespace

ObjPtr erf_veld(Document& doc, const ObjPtr& widget, const char* sleutel) {
  for (auto& d : keten(doc, widget))
    if (auto v = doc.in(d, sleutel)) return v;
  return nullptr;
}

int veld_type(Document& doc, const ObjPtr& widget) {
  if (!widget) return -1;
  auto ft = erf_veld(doc, widget, "FT");
  if (!ft || ft->soort != Soort::Naam) return FPDF_FORMFIELD_UNKNOWN;
  int ff = veld_vlaggen(doc, widget);
  if (ft->tekst == "Btn") {
    if (ff & (1 << 16)) return FPDF_FORMFIELD_PUSHBUTTON;
    if (ff & (1 << 15)) return FPDF_FORMFIELD_RADIOBUTTON;
    return FPDF_FORMFIELD_CHECKBOX;
  }
  if (ft->tekst == "Tx") return FPDF_FORMFIELD_TEXTFIELD;
  if (ft->tekst == "Ch") return (ff & (1 << 17)) ? FPDF_FORMFIELD_COMBOBOX : FPDF_FORMFIELD_LISTBOX;
  if (ft->tekst == "Sig") return FPDF_FORMFIELD_SIGNATURE;
  return FPDF_FORMFIELD_UNKNOWN;
}

int veld_vlaggen(Document& doc, const ObjPtr& widget) {
  auto ff = erf_veld(doc, widget, "Ff");
  return ff && ff->soort == Soort::Getal ? naar_int(ff->getal) : 0;
}

std::u16string veld_naam(Document& doc, const ObjPtr& widget) {
  std::vector<std::u16string> delen;
  for (auto& d : keten(doc, widget)) {
    auto t = doc.in(d, "T");
    if (t && t->soort == Soort::Tekst) delen.push_back(tekst_naar_utf16(t->tekst));
  }
  std::u16string uit;
  for (auto it = delen.rbegin(); it != delen.rend(); ++it) {
    if (!uit.empty()) uit += u'.';
    uit += *it;
  }
  return uit;
}

std::u16string veld_waarde(Document& doc, const ObjPtr& widget) {
  auto v = erf_veld(doc, widget, "V");
  if (!v) return {};
  if (v->soort == Soort::Tekst) return tekst_naar_utf16(v->tekst);
  if (v->soort == Soort::Naam) return naam_u16(v->tekst);
  if (v->soort == Soort::Rij && !v->rij.empty()) {
    auto e = doc.los(v->rij[0]);
    if (e && e->soort == Soort::Tekst) return tekst_naar_utf16(e->tekst);
  }
  return {};
}

std::optional<std::u16string> veld_exportwaarde(Document& doc, const ObjPtr& widget) {
  int type = veld_type(doc, widget);
  if (type != FPDF_FORMFIELD_CHECKBOX && type != FPDF_FORMFIELD_RADIOBUTTON) return std::nullopt;
  auto veld = veld_van(doc, widget);
  auto opt = erf_veld(doc, widget, "Opt");
  if (opt && opt->soort == Soort::Rij) {
    auto ws = widgets_van_veld(doc, veld, widget);
    for (size_t i = 0; i < ws.size() && i < opt->rij.size(); ++i)
      if (ws[i] == widget) {
        auto e = doc.los(opt->rij[i]);
        if (e && e->soort == Soort::Tekst) return tekst_naar_utf16(e->tekst);
      }
  }
  return naam_u16(aan_staat(doc, widget));
}

bool veld_aangevinkt(Document& doc, const ObjPtr& widget) {
  int type = veld_type(doc, widget);
  if (type != FPDF_FORMFIELD_CHECKBOX && type != FPDF_FORMFIELD_RADIOBUTTON) return false;
  auto as = doc.in(widget, "AS");
  if (as && as->soort == Soort::Naam) return as->tekst != "Off" && as->tekst == aan_staat(doc, widget);
  auto v = erf_veld(doc, widget, "V");
  return v && v->soort == Soort::Naam && v->tekst == aan_staat(doc, widget);
}

int veld_optie_aantal(Document& doc, const ObjPtr& widget) {
  auto opt = erf_veld(doc, widget, "Opt");
  return opt && opt->soort == Soort::Rij ? static_cast<int>(opt->rij.size()) : 0;
}

// One option, read without the others, so that a long list costs no more
// per option than a short one.
std::pair<std::u16string, std::u16string> veld_optie(Document& doc, const ObjPtr& widget, int index) {
  auto opt = erf_veld(doc, widget, "Opt");
  if (!opt || opt->soort != Soort::Rij || index < 0 || index >= static_cast<int>(opt->rij.size())) return {};
  auto e = doc.los(opt->rij[index]);
  if (e && e->soort == Soort::Tekst) {
    auto s = tekst_naar_utf16(e->tekst);
    return {s, s};
  }
  if (e && e->soort == Soort::Rij && e->rij.size() >= 2) {
    auto a = doc.los(e->rij[0]), b = doc.los(e->rij[1]);
    std::u16string w = a && a->soort == Soort::Tekst ? tekst_naar_utf16(a->tekst) : std::u16string();
    std::u16string l = b && b->soort == Soort::Tekst ? tekst_naar_utf16(b->tekst) : w;
    return {w, l};
  }
  return {};
}

std::vector<std::pair<std::u16string, std::u16string>> veld_opties(Document& doc, const ObjPtr& widget) {
  std::vector<std::pair<std::u16string, std::u16string>> uit;
  int n = veld_optie_aantal(doc, widget);
  for (int i = 0; i < n; ++i) uit.push_back(veld_optie(doc, widget, i));
  return uit;
}

bool optie_gekozen(Document& doc, const ObjPtr& widget, int index) {
  if (index < 0 || index >= veld_optie_aantal(doc, widget)) return false;
  auto i = erf_veld(doc, widget, "I");
  if (i && i->soort == Soort::Rij && !i->rij.empty()) {
    for (auto& e : i->rij)
      if (naar_int(getal_van(doc.los(e), -1), -1) == index) return true;
    return false;
  }
  auto v = erf_veld(doc, widget, "V");
  if (!v) return false;
  const std::u16string waarde = veld_optie(doc, widget, index).first;
  auto past = [&](const ObjPtr& w) { return w && w->soort == Soort::Tekst && tekst_naar_utf16(w->tekst) == waarde; };
  if (v->soort == Soort::Rij) {
    for (auto& e : v->rij)
      if (past(doc.los(e))) return true;
    return false;
  }
  return past(v);
}

void zet_tekstwaarde(Document& doc, const ObjPtr& widget, const std::u16string& waarde) {
  auto veld = veld_van(doc, widget);
  // A text field keeps at most MaxLen characters, as typing would.
  std::u16string tekst = waarde;
  if (int n = maximale_lengte(doc, widget); n > 0 && veld_type(doc, widget) == FPDF_FORMFIELD_TEXTFIELD)
    tekst = eerste_tekens(tekst, n);
  veld->woorden["V"] = maak_tekst(utf16_naar_pdf_tekst(tekst));
  for (auto& w : widgets_van_veld(doc, veld, widget)) maak_uiterlijk(doc, w, tekst);
}

bool kies_optie(Document& doc, const ObjPtr& widget, int index, bool gekozen) {
  if (index < 0 || index >= veld_optie_aantal(doc, widget)) return false;
  const auto optie = veld_optie(doc, widget, index);
  auto veld = veld_van(doc, widget);
  bool combo = veld_type(doc, widget) == FPDF_FORMFIELD_COMBOBOX;
  if (gekozen) {
    veld->woorden["V"] = maak_tekst(utf16_naar_pdf_tekst(optie.first));
    if (!combo) {
      auto i = maak_rij();
      i->rij.push_back(maak_getal(index));
      veld->woorden["I"] = i;
    } else {
      veld->woorden.erase("I");
    }
  } else if (optie_gekozen(doc, widget, index)) {
    veld->woorden.erase("V");
    veld->woorden.erase("I");
  }
  std::u16string tekst = gekozen ? optie.second : std::u16string();
  for (auto& w : widgets_van_veld(doc, veld, widget)) maak_uiterlijk(doc, w, tekst);
  return true;
}

void klik_knop(Document& doc, const ObjPtr& widget) {
  int type = veld_type(doc, widget);
  auto veld = veld_van(doc, widget);
  std::string aan = aan_staat(doc, widget);
  if (type == FPDF_FORMFIELD_CHECKBOX) {
    bool was = veld_aangevinkt(doc, widget);
    std::string nieuw = was ? "Off" : aan;
    veld->woorden["V"] = maak_naam(nieuw);
    for (auto& w : widgets_van_veld(doc, veld, widget)) {
      std::string eigen = aan_staat(doc, w);
      w->woorden["AS"] = maak_naam(!was && eigen == aan ? eigen : "Off");
    }
    if (veld != widget) widget->woorden["AS"] = maak_naam(nieuw);
  } else if (type == FPDF_FORMFIELD_RADIOBUTTON) {
    if (veld_aangevinkt(doc, widget)) return;  // a radio button is not unticked by a click
    veld->woorden["V"] = maak_naam(aan);
    for (auto& w : widgets_van_veld(doc, veld, widget)) {
      bool deze = w == widget;
      w->woorden["AS"] = maak_naam(deze ? aan_staat(doc, w) : "Off");
    }
    widget->woorden["AS"] = maak_naam(aan);
  }
}

ObjPtr widget_op_punt(Document& doc, const PaginaInfo& p, double x, double y) {
  auto annots = doc.in(p.dict, "Annots");
  if (!annots || annots->soort != Soort::Rij) return nullptr;
  for (auto it = annots->rij.rbegin(); it != annots->rij.rend(); ++it) {
    auto a = doc.los(*it);
    if (!a || !a->is_woordenboek()) continue;
    auto s = doc.in(a, "Subtype");
    if (!s || !s->is_naam("Widget")) continue;
    int f = naar_int(getal_van(doc.in(a, "F"), 0));
    if (f & 2) continue;
    Rechthoek r;
    if (!rechthoek_van(doc, a->veld("Rect"), r)) continue;
    if (x >= r.links && x <= r.rechts && y >= r.onder && y <= r.boven && veld_type(doc, a) > 0) return a;
  }
  return nullptr;
}

}  // namespace pdfmotor
