// Loading a document: header, cross-reference tables and streams, incremental
// updates, object streams, rebuilding a damaged cross-reference by scanning,
// the standard security handler and the page tree.
#include "pdfmotor/document.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "pdfmotor/filters.h"
#include "pdfmotor/objecten.h"
#include "pdfmotor/versleuteling.h"

namespace pdfmotor {

namespace {

// Turns the bytes of a PDF into a Document with a cross-reference, a decryption key and a flat
// page list. laad_document drives it: it follows the sections from startxref, falls back on
// herbouw when they lead to no root, sets up decryption and then walks the page tree. Objects are
// read on demand by haal, which looks in xref, parses, decrypts where needed and keeps the result
// in cache; los and in resolve references on top of it. Decryption has to be set up before the
// pages are collected, because objects cached earlier were read without it.
bool is_cijfer(char c) { return c >= '0' && c <= '9'; }

// Parses "num gen obj <object> [stream ... endstream]" at `pos`.
ObjPtr lees_indirect(Document& doc, size_t pos, uint32_t verwacht_num, bool controleer) {
  if (pos >= doc.bytes.size()) return nullptr;
  Lezer l{doc.bytes, pos, &doc.gedeeld};
  std::string w1 = l.woord();
  std::string w2 = l.woord();
  std::string w3 = l.woord();
  if (w3 != "obj" || w1.empty() || w2.empty() || !is_cijfer(w1[0]) || !is_cijfer(w2[0])) return nullptr;
  // A cross-reference stream is read before its number is known, so that caller passes controleer
  // as false; elsewhere a mismatch means the offset is wrong.
  if (controleer && std::strtoul(w1.c_str(), nullptr, 10) != verwacht_num) return nullptr;
  auto o = l.lees_object(0);
  // A good header with an unreadable body gives a null object, not nullptr, so haal takes the
  // object as found and does not try a second offset.
  if (!o) return maak_null();
  if (o->soort != Soort::Woordenboek) return o;
  size_t na = l.pos;
  std::string w = l.woord();
  if (w != "stream") {
    l.pos = na;
    return o;
  }
  // Stream data starts after CRLF or LF.
  size_t begin = l.pos;
  if (begin < doc.bytes.size() && doc.bytes[begin] == '\r') ++begin;
  if (begin < doc.bytes.size() && doc.bytes[begin] == '\n') ++begin;
  size_t lengte = 0;
  bool lengte_goed = false;
  auto lengte_obj = o->veld("Length");
  // Stays -1 when Length is missing or unusable, which sends the code to the search for
  // "endstream".
  double lv = -1;
  if (lengte_obj && lengte_obj->soort == Soort::Getal) lv = lengte_obj->getal;
  else if (lengte_obj && lengte_obj->soort == Soort::Verwijzing) {
    // This can call haal while the stream itself is being read; a Length that leads back to the
    // same object gets nullptr there, through bezig, and the search below takes over.
    auto lo = doc.los(lengte_obj);
    if (lo && lo->soort == Soort::Getal) lv = lo->getal;
  }
  // The sum is computed as a double, so a huge Length fails the comparison instead of wrapping
  // around to a small offset.
  if (lv >= 0 && begin + lv <= doc.bytes.size()) {
    lengte = static_cast<size_t>(lv);
    // Check that "endstream" follows.
    Lezer k{doc.bytes, begin + lengte};
    if (k.woord() == "endstream") lengte_goed = true;
  }
  if (!lengte_goed) {
    // No usable Length: the data runs to the next "endstream", or to the end of the file when
    // there is none.
    size_t e = doc.bytes.find("endstream", begin);
    if (e == std::string::npos) e = doc.bytes.size();
    size_t eind = e;
    // One line ending before the keyword belongs to the syntax, not to the data: "\r\n" loses two
    // bytes, "\n" one. The tests against begin keep the length from going below zero.
    if (eind > begin && doc.bytes[eind - 1] == '\n') --eind;
    if (eind > begin && doc.bytes[eind - 1] == '\r') --eind;
    lengte = eind - begin;
  }
  // The dictionary object itself becomes the stream, so entries such as Type and Filter stay
  // readable on it.
  o->soort = Soort::Stroom;
  o->data = Stroomdata::deel_van(doc.bestand, begin, lengte);
  return o;
}

// Decrypts the strings inside one indirect object in place, under that object's number and
// generation. References are not followed: their targets have numbers of their own and are
// decrypted when haal reads them.
void ontsleutel_boom(const Beveiliging& b, uint32_t num, uint16_t gen, const ObjPtr& o, int diepte) {
  if (!o || diepte > max_diepte) return;
  if (o->soort == Soort::Tekst) {
    o->tekst = b.ontsleutel(num, gen, o->tekst, false);
  } else if (o->soort == Soort::Rij) {
    for (auto& e : o->rij) ontsleutel_boom(b, num, gen, e, diepte + 1);
  } else if (o->is_woordenboek()) {
    for (auto& [k, w] : o->woorden) ontsleutel_boom(b, num, gen, w, diepte + 1);
  }
}

bool lees_xref_tabel(Document& doc, size_t pos, ObjPtr& trailer) {
  Lezer l{doc.bytes, pos};
  if (l.woord() != "xref") return false;
  while (true) {
    l.spaties();
    // Remembered so that a round that consumes nothing ends the loop instead of repeating forever.
    size_t voor = l.pos;
    std::string w = l.woord();
    if (w == "trailer") {
      trailer = l.lees_object(0);
      return trailer && trailer->soort == Soort::Woordenboek;
    }
    if (w.empty() || !is_cijfer(w[0])) return false;
    std::string w2 = l.woord();
    if (w2.empty() || !is_cijfer(w2[0])) return false;
    uint64_t eerste = std::strtoull(w.c_str(), nullptr, 10);
    uint64_t aantal = std::strtoull(w2.c_str(), nullptr, 10);
    // The count is held against the file size before the loop trusts it: 1800 bytes allow at most
    // 101 entries. The first number has the same upper limit as elsewhere in the loader,
    // 0xFFFFFFF.
    if (aantal > doc.bytes.size() / 18 + 1 || eerste > 0xFFFFFFF) return false;
    for (uint64_t i = 0; i < aantal; ++i) {
      // Entries are read word by word, not as fixed-width lines, so odd spacing or line endings do
      // no harm.
      std::string a = l.woord(), b = l.woord(), c = l.woord();
      if (a.empty() || b.empty() || (c != "n" && c != "f")) {
        // A section with a wrong count: stop it here.
        return false;
      }
      uint32_t num = static_cast<uint32_t>(eerste + i);
      if (doc.xref.count(num)) continue;  // a newer section already has it
      // A free entry is stored too, with type 0. Sections are read from new to old, so this keeps
      // an object deleted by an update from coming back through an older section.
      XrefRegel r;
      if (c == "n") {
        r.type = 1;
        r.offset = std::strtoull(a.c_str(), nullptr, 10);
        r.gen = static_cast<uint16_t>(std::strtoul(b.c_str(), nullptr, 10));
      }
      doc.xref[num] = r;
    }
    if (l.pos == voor) return false;
  }
}

bool lees_xref_stroom(Document& doc, size_t pos, ObjPtr& trailer) {
  auto o = lees_indirect(doc, pos, 0, false);
  if (!o || o->soort != Soort::Stroom) return false;
  auto type = o->veld("Type");
  if (!type || !type->is_naam("XRef")) return false;
  auto data = pak_uit(doc, o);
  if (!data) return false;
  auto w = o->veld("W");
  if (!w || w->soort != Soort::Rij || w->rij.size() < 3) return false;
  int breedtes[3];
  for (int i = 0; i < 3; ++i) {
    breedtes[i] = naar_int(getal_van(w->rij[i], -1), -1);
    // At most 8 bytes, so that a field fits in the 64-bit value it is shifted into.
    if (breedtes[i] < 0 || breedtes[i] > 8) return false;
  }
  size_t rij_lengte = breedtes[0] + breedtes[1] + breedtes[2];
  // Rows of zero bytes would never use up the data, and the loop below would then run for as long
  // as the file's count says.
  if (rij_lengte == 0) return false;
  std::vector<std::pair<uint64_t, uint64_t>> secties;
  auto index = o->veld("Index");
  if (index && index->soort == Soort::Rij) {
    // Index holds pairs of first number and count: [0 3 10 2] describes objects 0, 1, 2, 10 and
    // 11. A leftover single number is ignored.
    for (size_t i = 0; i + 1 < index->rij.size(); i += 2)
      secties.emplace_back(static_cast<uint64_t>(std::max(0.0, getal_van(index->rij[i]))),
                           static_cast<uint64_t>(std::max(0.0, getal_van(index->rij[i + 1]))));
  } else {
    secties.emplace_back(0, static_cast<uint64_t>(std::max(0.0, getal_van(o->veld("Size")))));
  }
  size_t p = 0;
  // Reads column k, high byte first, and moves p along: the bytes 01 0A give 266. A column of
  // width 0 gives 0 and moves nothing.
  auto veld = [&](int k) {
    uint64_t v = 0;
    for (int i = 0; i < breedtes[k]; ++i) v = (v << 8) | static_cast<unsigned char>((*data)[p++]);
    return v;
  };
  for (auto [eerste, aantal] : secties) {
    for (uint64_t i = 0; i < aantal; ++i) {
      // The data, not the declared count, bounds the work: a huge count stops at the first
      // incomplete row.
      if (p + rij_lengte > data->size()) break;
      // Without a type column, entries count as type 1. The three columns are read before anything
      // can skip the entry, since p must move a full row even when the number is already known.
      uint64_t t = breedtes[0] ? veld(0) : 1;
      uint64_t v1 = veld(1);
      uint64_t v2 = veld(2);
      uint64_t num64 = eerste + i;
      if (num64 > 0xFFFFFFF) break;
      uint32_t num = static_cast<uint32_t>(num64);
      if (doc.xref.count(num)) continue;
      XrefRegel r;
      // With widths 1 2 1, the row 02 00 0F 03 means: object at index 3 of object stream 15. For
      // type 1 the same columns are offset and generation. Other types are left as free entries.
      if (t == 1) {
        r.type = 1;
        r.offset = v1;
        r.gen = static_cast<uint16_t>(v2);
      } else if (t == 2) {
        r.type = 2;
        r.stroom = static_cast<uint32_t>(v1);
        r.index = static_cast<uint32_t>(v2);
      }
      doc.xref[num] = r;
    }
  }
  // The stream's own dictionary doubles as the trailer. It came straight from lees_indirect and is
  // not in the cache, so it can be changed here.
  o->soort = Soort::Woordenboek;
  o->data.clear();
  trailer = o;
  return true;
}

bool lees_xref_keten(Document& doc, size_t start) {
  std::set<size_t> gezien;
  size_t pos = start;
  bool eerste = true;
  while (true) {
    // Prev may point back to a section already read; the set ends such a loop, and its size bounds
    // a very long chain.
    if (gezien.count(pos) || gezien.size() > 1000) break;
    gezien.insert(pos);
    // Offsets in the file count from "%PDF-". With 12 bytes of junk in front, offset 500 lies at
    // byte 512.
    size_t abs = doc.basis + pos;
    ObjPtr trailer;
    bool ok = false;
    if (abs < doc.bytes.size()) {
      Lezer l{doc.bytes, abs};
      if (l.kijk_woord() == "xref") {
        ok = lees_xref_tabel(doc, l.pos, trailer);
        if (ok) {
          // A hybrid file: the stream holds the objects in object streams.
          auto stm = trailer->veld("XRefStm");
          if (stm && stm->soort == Soort::Getal) {
            ObjPtr t2;
            lees_xref_stroom(doc, doc.basis + naar_index(stm->getal), t2);
          }
        }
      } else {
        ok = lees_xref_stroom(doc, abs, trailer);
      }
    }
    // A failure in the newest section gives false and leads to a rebuild. When an older one fails,
    // the newer sections already read are kept and used.
    if (!ok) return !eerste && doc.trailer;
    // The newest trailer is the one that counts; older trailers serve only to find the next Prev.
    if (eerste) doc.trailer = trailer;
    eerste = false;
    auto prev = trailer->veld("Prev");
    if (!prev || prev->soort != Soort::Getal || prev->getal < 0) break;
    pos = naar_index(prev->getal);
  }
  return doc.trailer != nullptr;
}

// Scans the whole file for "num gen obj" and trailers.
void herbouw(Document& doc) {
  // Everything derived from the old offsets has to go, or haal would keep returning objects read
  // from wrong places. The flag hersteld keeps laad_document from scanning a second time.
  doc.xref.clear();
  doc.cache.clear();
  doc.objectstromen.clear();
  doc.hersteld = true;
  ObjPtr laatste_trailer;
  const std::string_view b = doc.bytes;
  size_t i = 0;
  while (true) {
    i = b.find("obj", i);
    if (i == std::string::npos) break;
    size_t obj_pos = i;
    i += 3;
    // Skips words such as "object", while "obj<<" passes. The "obj" in "endobj" is found as well,
    // but drops out below because no digits stand before it.
    if (i < b.size() && !is_spatie(b[i]) && !is_scheiding(b[i])) continue;
    // Walk back over "num gen ".
    size_t p = obj_pos;
    while (p > 0 && is_spatie(b[p - 1])) --p;
    // For "12 0 obj" the walk back leaves ge after the 0, gb on it, ne after the 12 and p on the
    // 1. An empty step means this was no object header.
    size_t ge = p;
    while (p > 0 && is_cijfer(b[p - 1])) --p;
    if (p == ge) continue;
    size_t gb = p;
    while (p > 0 && is_spatie(b[p - 1])) --p;
    if (p == gb) continue;
    size_t ne = p;
    while (p > 0 && is_cijfer(b[p - 1])) --p;
    if (p == ne || ne - p > 10) continue;
    // The number has to start a word of its own, so "a12 0 obj" is not taken for object 12.
    if (p > 0 && !is_spatie(b[p - 1]) && !is_scheiding(b[p - 1])) continue;
    uint64_t num = std::strtoull(std::string(b.substr(p, ne - p)).c_str(), nullptr, 10);
    if (num == 0 || num > 0xFFFFFFF) continue;
    XrefRegel r;
    r.type = 1;
    // Stored relative to the header, like offsets from a normal table, because haal adds basis
    // again.
    r.offset = p - doc.basis;
    r.gen = static_cast<uint16_t>(std::strtoul(std::string(b.substr(gb, ge - gb)).c_str(), nullptr, 10));
    doc.xref[static_cast<uint32_t>(num)] = r;  // later objects win
  }
  // Trailers written as dictionaries.
  i = 0;
  while ((i = b.find("trailer", i)) != std::string::npos) {
    Lezer l{b, i + 7};
    auto t = l.lees_object(0);
    // A trailer without Root is of no use here; among those with one, the last in the file wins.
    if (t && t->soort == Soort::Woordenboek && t->veld("Root")) laatste_trailer = t;
    i += 7;
  }
  // Objects inside object streams, and cross-reference streams as trailers.
  std::vector<std::pair<uint32_t, XrefRegel>> regels(doc.xref.begin(), doc.xref.end());
  // Walks a copy of the entries, because the body adds the contents of object streams to doc.xref.
  for (auto& [num, r] : regels) {
    size_t abs = doc.basis + r.offset;
    if (abs >= b.size()) continue;
    // Only look at streams: cheap test for the keyword near the header.
    size_t kop_eind = b.find("stream", abs);
    size_t obj_eind = b.find("endobj", abs);
    if (kop_eind == std::string::npos || (obj_eind != std::string::npos && obj_eind < kop_eind)) continue;
    auto o = lees_indirect(doc, abs, num, true);
    if (!o || o->soort != Soort::Stroom) continue;
    auto type = o->veld("Type");
    // Files with cross-reference streams may have no "trailer" keyword at all, so such a stream's
    // dictionary stands in, but only when nothing was found before.
    if (type && type->is_naam("XRef") && o->veld("Root")) {
      auto t = std::make_shared<Obj>(*o);
      t->soort = Soort::Woordenboek;
      t->data.clear();
      if (!laatste_trailer) laatste_trailer = t;
    }
    if (type && type->is_naam("ObjStm")) {
      int n = naar_int(getal_van(o->veld("N")));
      for (int k = 0; k < n && k < 1000000; ++k) {
        // The numbers are read when the stream is opened; register lazily by
        // parsing the header now.
      }
      auto data = pak_uit(doc, o);
      if (!data) continue;
      Lezer l{*data, 0};
      for (int k = 0; k < n && k < 1000000; ++k) {
        // The stream opens with pairs of number and offset: "11 0 12 45" registers object 11 at
        // index 0 and 12 at index 1. The offset is not needed yet; haal reads it when it opens the
        // stream.
        std::string a = l.woord(), c = l.woord();
        if (a.empty() || !is_cijfer(a[0])) break;
        uint64_t onum = std::strtoull(a.c_str(), nullptr, 10);
        // Skipping still counts k, so the entries after it keep their true index.
        if (onum == 0 || onum > 0xFFFFFFF) continue;
        // An object found directly in the file goes before one inside an object stream.
        if (!doc.xref.count(static_cast<uint32_t>(onum))) {
          XrefRegel s;
          s.type = 2;
          s.stroom = num;
          s.index = static_cast<uint32_t>(k);
          doc.xref[static_cast<uint32_t>(onum)] = s;
        }
      }
    }
  }
  if (laatste_trailer) {
    doc.trailer = laatste_trailer;
  } else {
    // An empty dictionary, so that the code after this can ask for entries without testing for a
    // missing trailer.
    doc.trailer = maak_woordenboek();
  }
  // Without a usable root, find a catalog.
  auto root = doc.los(doc.trailer->veld("Root"));
  if (!root || !root->is_woordenboek()) {
    // Tries the objects in rising number order and takes the first catalog that has a Pages entry.
    for (auto& [num, r] : doc.xref) {
      auto o = doc.haal(num);
      if (o && o->is_woordenboek()) {
        auto t = o->veld("Type");
        if (t && t->is_naam("Catalog") && o->veld("Pages")) {
          doc.trailer->woorden["Root"] = maak_verwijzing(num, r.gen);
          break;
        }
      }
    }
  }
}

// ---- Security handler ------------------------------------------------------

const uint8_t opvulling[32] = {0x28, 0xBF, 0x4E, 0x5E, 0x4E, 0x75, 0x8A, 0x41, 0x64, 0x00, 0x4E,
                                0x56, 0xFF, 0xFA, 0x01, 0x08, 0x2E, 0x2E, 0x00, 0xB6, 0xD0, 0x68,
                                0x3E, 0x80, 0x2F, 0x0C, 0xA9, 0xFE, 0x64, 0x53, 0x69, 0x7A};

// Brings a password to exactly 32 bytes: one of 5 characters gets the first 27 bytes of the table,
// a longer one is cut at 32, an empty one becomes the whole table.
std::string opgevuld(std::string_view ww) {
  std::string s(ww.substr(0, 32));
  s.append(reinterpret_cast<const char*>(opvulling), 32 - s.size());
  return s;
}

// Derives the file key for the revisions before 5. The order of the hashed parts (password, O,
// permissions, ID, metadata marker) is fixed by the PDF standard; any change gives another key.
std::string sleutel_r4(const Beveiliging& b, std::string_view ww, const std::string& o, const std::string& id,
                       bool metadata) {
  std::string in = opgevuld(ww);
  in += o.substr(0, 32);
  uint32_t p = b.p;
  // The permissions go in low byte first: -44, or 0xFFFFFFD4, is added as D4 FF FF FF.
  for (int i = 0; i < 4; ++i) in += static_cast<char>((p >> (8 * i)) & 0xFF);
  in += id;
  if (b.r >= 4 && !metadata) in += std::string(4, '\xFF');
  auto h = md5(in);
  // Key length in bytes: 5 for revision 2, otherwise from the bits, so 128 gives 16. The upper
  // limit of 16 is the size of an MD5 result.
  int n = b.r == 2 ? 5 : std::clamp(b.lengte / 8, 5, 16);
  if (b.r >= 3)
    for (int i = 0; i < 50; ++i) h = md5(std::string_view(reinterpret_cast<const char*>(h.data()), n));
  return std::string(reinterpret_cast<const char*>(h.data()), n);
}

// Checks a key by rebuilding the U entry and comparing, so no password is compared directly.
// Revision 2 encrypts the bare padding; later ones encrypt a hash of padding and ID twenty times.
bool controleer_gebruiker_r4(const Beveiliging& b, const std::string& sleutel, const std::string& u,
                             const std::string& id) {
  if (b.r == 2) {
    std::string v = rc4(sleutel, std::string(reinterpret_cast<const char*>(opvulling), 32));
    return u.size() >= 32 && v == u.substr(0, 32);
  }
  std::string in(reinterpret_cast<const char*>(opvulling), 32);
  in += id;
  auto h = md5(in);
  std::string v(reinterpret_cast<const char*>(h.data()), 16);
  v = rc4(sleutel, v);
  // Passes 1 to 19 use the key with each byte XORed with the pass number; the call above was pass
  // 0.
  for (int i = 1; i <= 19; ++i) {
    std::string k = sleutel;
    for (auto& c : k) c = static_cast<char>(c ^ i);
    v = rc4(k, v);
  }
  // From revision 3 on, only the first 16 bytes of U carry the check value; the rest is filler.
  return u.size() >= 16 && v == u.substr(0, 16);
}

// Revision 6 hash (ISO 32000-2, algorithm 2.B); revision 5 uses plain SHA-256.
std::string hash_r6(std::string_view ww, std::string_view zout, std::string_view u_data, int r) {
  auto h0 = sha256(std::string(ww) + std::string(zout) + std::string(u_data));
  std::string k(reinterpret_cast<const char*>(h0.data()), 32);
  if (r == 5) return k;
  for (int ronde = 0;; ++ronde) {
    std::string k1;
    std::string blok = std::string(ww) + k + std::string(u_data);
    // Sixty-four copies make the length a multiple of the 16-byte AES block, whatever the
    // password's length.
    for (int i = 0; i < 64; ++i) k1 += blok;
    std::string e = aes_cbc_versleutel(k.substr(0, 16), k.substr(16, 16), k1, false);
    int som = 0;
    // Adding the bytes gives the same remainder by 3 as the whole 128-bit number, because 256
    // leaves 1 when divided by 3.
    for (int i = 0; i < 16; ++i) som += static_cast<unsigned char>(e[i]);
    switch (som % 3) {
      case 0: {
        auto h = sha256(e);
        k.assign(reinterpret_cast<const char*>(h.data()), 32);
        break;
      }
      // These hashes are longer than 32 bytes. The next round puts all of k in its block but takes
      // key and IV from the first 32 bytes, and the final result is cut to 32.
      case 1: k = sha384_512(e, false); break;
      default: k = sha384_512(e, true); break;
    }
    // At least 64 rounds, then it stops once the last byte is small enough: at ronde 63 it may be
    // at most 32. The limit grows by one a round and reaches 255 at ronde 286, so the loop ends
    // there at the latest.
    if (ronde >= 63 && static_cast<unsigned char>(e.back()) <= ronde + 1 - 32) break;
    if (ronde > 2000) break;
  }
  return k.substr(0, 32);
}

LaadFout stel_beveiliging_in(Document& doc, std::string_view wachtwoord) {
  auto enc_ref = doc.trailer->veld("Encrypt");
  if (!enc_ref) return LaadFout::Geen;
  // Remembered for haal: the strings in the encryption dictionary are not encrypted themselves and
  // must be left as they are.
  if (enc_ref->soort == Soort::Verwijzing) doc.encrypt_num = enc_ref->num;
  auto enc = doc.los(enc_ref);
  if (!enc || !enc->is_woordenboek()) return LaadFout::Geen;
  auto filter = enc->veld("Filter");
  if (!filter || !filter->is_naam("Standard")) return LaadFout::Beveiliging;
  Beveiliging b;
  b.v = naar_int(getal_van(doc.los(enc->veld("V"))));
  b.r = naar_int(getal_van(doc.los(enc->veld("R"))));
  b.lengte = naar_int(getal_van(doc.los(enc->veld("Length")), 40));
  b.p = static_cast<uint32_t>(naar_int(getal_van(doc.los(enc->veld("P")))));
  auto em = doc.los(enc->veld("EncryptMetadata"));
  // Metadata counts as encrypted unless the file says false outright; a missing entry means true.
  bool metadata = !(em && em->soort == Soort::Bool && !em->waarheid);
  b.metadata_ook = metadata;
  auto o_obj = doc.los(enc->veld("O"));
  auto u_obj = doc.los(enc->veld("U"));
  std::string o = o_obj && o_obj->soort == Soort::Tekst ? o_obj->tekst : std::string();
  std::string u = u_obj && u_obj->soort == Soort::Tekst ? u_obj->tekst : std::string();
  std::string id;
  auto id_rij = doc.los(doc.trailer->veld("ID"));
  if (id_rij && id_rij->soort == Soort::Rij && !id_rij->rij.empty()) {
    auto e = doc.los(id_rij->rij[0]);
    if (e && e->soort == Soort::Tekst) id = e->tekst;
  }
  if (b.v == 4 || b.v == 5) {
    auto cf = doc.los(enc->veld("CF"));
    auto stmf = doc.los(enc->veld("StmF"));
    std::string naam = stmf && stmf->soort == Soort::Naam ? stmf->tekst : "Identity";
    // Identity means that streams are stored unencrypted, so haal must leave their data alone.
    if (naam == "Identity") {
      b.stromen_ook = false;
    }
    if (cf && cf->is_woordenboek()) {
      auto filt = doc.los(cf->veld(naam));
      if (filt && filt->is_woordenboek()) {
        auto cfm = doc.los(filt->veld("CFM"));
        if (cfm && cfm->is_naam("AESV2")) b.aes = true;
        if (cfm && cfm->is_naam("AESV3")) b.aes = b.aes256 = true;
        auto len = doc.los(filt->veld("Length"));
        if (len && len->soort == Soort::Getal) {
          int l = std::clamp(naar_int(len->getal), 0, 1 << 16);
          // Files give this length in bytes or in bits. Up to 32 is taken as bytes, so both 16 and
          // 128 end up as 128 bits.
          b.lengte = l <= 32 ? l * 8 : l;
        }
      }
    }
    if (b.v == 4 && b.lengte < 40) b.lengte = 128;
  }
  if (b.r >= 5) {
    // U and O each hold a 32-byte hash, an 8-byte salt for checking the password and an 8-byte
    // salt for the key: 48 bytes, which the offsets below rely on.
    if (u.size() < 48 || o.size() < 48) return LaadFout::Formaat;
    std::string ww(wachtwoord.substr(0, 127));
    // Tries the password as user or as owner. The first hash only proves the password; the second,
    // with the other salt, unlocks the file key kept in UE or OE. For the owner, the first 48
    // bytes of U go into both hashes.
    auto probeer = [&](bool eigenaar) -> std::optional<std::string> {
      std::string_view data = eigenaar ? o : u;
      std::string extra = eigenaar ? u.substr(0, 48) : std::string();
      std::string h = hash_r6(ww, data.substr(32, 8), extra, b.r);
      if (h != data.substr(0, 32)) return std::nullopt;
      std::string sleutel_h = hash_r6(ww, data.substr(40, 8), extra, b.r);
      auto oe = doc.los(enc->veld(eigenaar ? "OE" : "UE"));
      if (!oe || oe->soort != Soort::Tekst || oe->tekst.size() < 32) return std::nullopt;
      std::string iv(16, '\0');
      std::string versleuteld = iv + oe->tekst.substr(0, 32);
      auto k = aes_cbc_ontsleutel(sleutel_h, versleuteld, false);
      if (!k || k->size() < 32) return std::nullopt;
      return k->substr(0, 32);
    };
    auto k = probeer(false);
    if (!k) k = probeer(true);
    if (!k) return LaadFout::Wachtwoord;
    b.sleutel = *k;
    b.aes = b.aes256 = true;
  } else {
    if (b.r < 2) b.r = 2;
    std::string sleutel = sleutel_r4(b, wachtwoord, o, id, metadata);
    if (!controleer_gebruiker_r4(b, sleutel, u, id)) {
      // The password may be the owner's: recover the user password from /O.
      auto h = md5(opgevuld(wachtwoord));
      int n = b.r == 2 ? 5 : std::clamp(b.lengte / 8, 5, 16);
      if (b.r >= 3)
        for (int i = 0; i < 50; ++i) h = md5(std::string_view(reinterpret_cast<const char*>(h.data()), 16));
      std::string ok(reinterpret_cast<const char*>(h.data()), n);
      std::string gebruiker = o.substr(0, 32);
      if (b.r == 2) {
        gebruiker = rc4(ok, gebruiker);
      } else {
        // Undoes the twenty RC4 passes in reverse order, from 19 down to 0; pass 0 uses the key
        // unchanged.
        for (int i = 19; i >= 0; --i) {
          std::string k = ok;
          for (auto& c : k) c = static_cast<char>(c ^ i);
          gebruiker = rc4(k, gebruiker);
        }
      }
      // The recovered password is already padded to 32 bytes, so opgevuld leaves it as it is. The
      // check that follows decides whether it was right.
      sleutel = sleutel_r4(b, gebruiker, o, id, metadata);
      if (!controleer_gebruiker_r4(b, sleutel, u, id)) return LaadFout::Wachtwoord;
    }
    b.sleutel = sleutel;
  }
  // Set only once the password has proved right; from here on haal decrypts what it reads.
  doc.beveiliging = b;
  // Objects read so far (the trailer's references) were not decrypted.
  doc.cache.clear();
  doc.objectstromen.clear();
  return LaadFout::Geen;
}

// ---- Page tree ---------------------------------------------------------------

void verzamel_paginas(Document& doc, const ObjPtr& knoop_ref, ObjPtr hulpbronnen, std::optional<Rechthoek> media,
                      std::optional<Rechthoek> crop, std::optional<int> draai, std::set<const Obj*>& gezien,
                      int diepte) {
  if (diepte > max_diepte || static_cast<int>(doc.paginas.size()) >= max_paginas) return;
  auto knoop = doc.los(knoop_ref);
  // A node seen before is skipped, which ends loops in the tree and also means that a page listed
  // twice appears once. Comparing addresses works because the cache returns the same object for
  // the same number.
  if (!knoop || !knoop->is_woordenboek() || gezien.count(knoop.get())) return;
  gezien.insert(knoop.get());
  // Resources, boxes and rotation are inherited: the nearest node that has one wins. They are
  // passed by value, so what one branch sets does not reach its siblings.
  if (auto r = doc.in(knoop, "Resources"); r && r->is_woordenboek()) hulpbronnen = r;
  Rechthoek rh;
  if (rechthoek_van(doc, knoop->veld("MediaBox"), rh)) media = rh;
  if (rechthoek_van(doc, knoop->veld("CropBox"), rh)) crop = rh;
  if (auto d = doc.in(knoop, "Rotate"); d && d->soort == Soort::Getal) draai = naar_int(d->getal);
  auto kids = doc.in(knoop, "Kids");
  auto type = doc.in(knoop, "Type");
  // Kids decides, not Type alone: a node without a Kids array counts as a page, and one marked
  // Page does so even when it has Kids.
  bool is_boom = kids && kids->soort == Soort::Rij && !(type && type->is_naam("Page"));
  if (is_boom) {
    for (auto& kind : kids->rij) verzamel_paginas(doc, kind, hulpbronnen, media, crop, draai, gezien, diepte + 1);
    return;
  }
  PaginaInfo p;
  p.dict = knoop;
  p.num = knoop_ref && knoop_ref->soort == Soort::Verwijzing ? knoop_ref->num : 0;
  p.hulpbronnen = hulpbronnen;
  p.mediabox = media.value_or(Rechthoek{0, 0, 612, 792});
  // An empty or reversed box would leave nothing to draw on, so it gets the same default as a
  // missing one, US Letter in points.
  if (p.mediabox.rechts - p.mediabox.links < 1 || p.mediabox.boven - p.mediabox.onder < 1)
    p.mediabox = Rechthoek{0, 0, 612, 792};
  p.cropbox = p.mediabox;
  if (crop) {
    // The crop box is cut to the media box: -10 -10 500 900 within 0 0 600 800 becomes 0 0 500
    // 800. If less than one unit remains either way, the media box stays.
    Rechthoek c = *crop;
    c.links = std::max(c.links, p.mediabox.links);
    c.onder = std::max(c.onder, p.mediabox.onder);
    c.rechts = std::min(c.rechts, p.mediabox.rechts);
    c.boven = std::min(c.boven, p.mediabox.boven);
    if (c.rechts - c.links >= 1 && c.boven - c.onder >= 1) p.cropbox = c;
  }
  // Brings the angle to 0, 90, 180 or 270: -90 becomes 270, 450 becomes 90, and 100 is rounded
  // down to 90.
  int d = draai.value_or(0) % 360;
  if (d < 0) d += 360;
  p.draaiing = (d / 90) * 90;
  doc.paginas.push_back(std::move(p));
}

}  // namespace

// Expects i to be below the size of kop, as haal makes sure. An object that can't be read is
// stored as a null object, so it is not parsed again at the next request.
ObjPtr ObjectStroom::object(size_t i) {
  if (!gelezen[i]) {
    const size_t p = begin + kop[i].second;
    ObjPtr e;
    if (p < data->size()) {
      Lezer le{*data, p, gedeeld};
      e = le.lees_object(0);
    }
    gelezen[i] = e ? e : maak_null();
  }
  return gelezen[i];
}

ObjPtr Document::haal(uint32_t num) {
  auto c = cache.find(num);
  if (c != cache.end()) return c->second;
  auto it = xref.find(num);
  if (it == xref.end() || it->second.type == 0) return nullptr;
  // The number is already being read further up the call chain, or reading has nested too deeply.
  // Giving nullptr ends the recursion.
  if (bezig.count(num) || bezig.size() > static_cast<size_t>(max_diepte)) return nullptr;
  bezig.insert(num);
  XrefRegel r = it->second;
  ObjPtr o;
  if (r.type == 1) {
    o = lees_indirect(*this, basis + r.offset, num, true);
    if (!o && r.offset < bytes.size()) o = lees_indirect(*this, r.offset, num, true);  // offsets from the file start
    if (o && beveiliging && num != encrypt_num) {
      ontsleutel_boom(*beveiliging, num, r.gen, o, 0);
      if (o->soort == Soort::Stroom) {
        auto type = o->veld("Type");
        // Cross-reference streams are not encrypted, since they are needed before the key is
        // known; metadata may be left open by the file's own setting.
        bool is_xref = type && type->is_naam("XRef");
        bool open_metadata = type && type->is_naam("Metadata") && !beveiliging->metadata_ook;
        if (!is_xref && !open_metadata && beveiliging->stromen_ook)
          o->data = beveiliging->ontsleutel(num, r.gen, o->data, true);
      }
    }
  } else if (r.type == 2) {
    auto s = objectstromen.find(r.stroom);
    std::shared_ptr<ObjectStroom> lijst;
    if (s != objectstromen.end()) {
      lijst = s->second;
    } else if (r.stroom != num) {
      lijst = std::make_shared<ObjectStroom>();
      lijst->gedeeld = &gedeeld;
      // This call decrypts the container as a whole, so the objects taken out of it get no
      // decryption of their own.
      auto stroom = haal(r.stroom);
      if (stroom && stroom->soort == Soort::Stroom) {
        auto data = pak_uit(*this, stroom);
        if (data) {
          int n = naar_int(getal_van(los(stroom->veld("N"))));
          double first = getal_van(los(stroom->veld("First")));
          Lezer l{*data, 0};
          for (int k = 0; k < n && k < 1000000; ++k) {
            std::string a = l.woord(), b = l.woord();
            if (a.empty() || b.empty() || a[0] < '0' || a[0] > '9') break;
            lijst->kop.emplace_back(static_cast<uint32_t>(std::strtoul(a.c_str(), nullptr, 10)),
                                    static_cast<size_t>(std::strtoull(b.c_str(), nullptr, 10)));
          }
          // The cap keeps the conversion from double within range; a start beyond the data then
          // gives null objects.
          lijst->begin = static_cast<size_t>(first > 0 ? std::min(first, 1e15) : 0.0);
          lijst->data = std::make_shared<std::string>(std::move(*data));
          lijst->gelezen.resize(lijst->kop.size());
        }
      }
      // Stored even when the stream could not be read, so a broken one is not unpacked again for
      // each object said to be in it.
      objectstromen[r.stroom] = lijst;
    }
    // The index counts only if the header has the right number there; otherwise the whole header
    // is searched, and the last match wins.
    if (lijst && r.index < lijst->kop.size() && lijst->kop[r.index].first == num) o = lijst->object(r.index);
    else if (lijst)
      for (size_t i = 0; i < lijst->kop.size(); ++i)
        if (lijst->kop[i].first == num) o = lijst->object(i);
  }
  // Has to be reached on every path after the insert, so there is no return in between; a number
  // left in bezig could not be read again.
  bezig.erase(num);
  // A failure is not cached, so a later request tries again.
  if (o) cache[num] = o;
  return o;
}

ObjPtr Document::los(const ObjPtr& o) {
  if (!o) return nullptr;
  // A null object and a missing one both come out as nullptr, so callers need a single test.
  if (o->soort == Soort::Verwijzing) {
    auto r = haal(o->num);
    if (r && r->soort == Soort::Verwijzing) return nullptr;  // a reference to a reference
    if (r && r->soort == Soort::Null) return nullptr;
    return r;
  }
  if (o->soort == Soort::Null) return nullptr;
  return o;
}

ObjPtr Document::in(const ObjPtr& dict, const std::string& sleutel) {
  if (!dict || !dict->is_woordenboek()) return nullptr;
  return los(dict->veld(sleutel));
}

ObjPtr Document::root() {
  if (!trailer) return nullptr;
  auto r = in(trailer, "Root");
  return r && r->is_woordenboek() ? r : nullptr;
}

uint32_t Document::nieuw_object(ObjPtr o) {
  // Takes the first number above all those in use: with 40 as the highest in xref, the new object
  // gets 41 and volgende becomes 42.
  uint32_t n = volgende;
  if (!xref.empty()) n = std::max(n, xref.rbegin()->first + 1);
  // The cache may hold numbers beyond the cross-reference table (references
  // to objects that do not exist); it is looked at once, not for every new
  // object, which would make adding many objects quadratic.
  if (!cache_geteld) {
    for (auto& [k, v] : cache) n = std::max(n, k + 1);
    cache_geteld = true;
  }
  volgende = n + 1;
  cache[n] = std::move(o);
  XrefRegel r;
  r.type = 3;  // lives only in memory
  // The entry reserves the number, but the object exists in the cache alone; after clearing the
  // cache, haal would give nullptr for it.
  xref[n] = r;
  return n;
}

std::unique_ptr<Document> laad_document(std::shared_ptr<const Bestandsbytes> bestand, std::string_view wachtwoord,
                                        LaadFout& fout) {
  fout = LaadFout::Geen;
  auto doc = std::make_unique<Document>();
  doc->bestand = std::move(bestand);
  // A view into bestand, which the document therefore has to keep for as long as it lives.
  doc->bytes = doc->bestand->bytes();
  size_t kop = doc->bytes.find("%PDF-");
  if (kop == std::string::npos || kop > 1024) {
    fout = LaadFout::Formaat;
    return nullptr;
  }
  doc->basis = kop;
  // startxref
  size_t sx = doc->bytes.rfind("startxref");
  bool ok = false;
  if (sx != std::string::npos) {
    Lezer l{doc->bytes, sx + 9};
    std::string w = l.woord();
    if (!w.empty() && is_cijfer(w[0])) ok = lees_xref_keten(*doc, std::strtoull(w.c_str(), nullptr, 10));
  }
  if (ok) {
    // A table can parse well and still point to the wrong places; reaching the root is the test
    // that the offsets hold.
    auto root = doc->root();
    if (!root) ok = false;
  }
  if (!ok) herbouw(*doc);
  auto f = stel_beveiliging_in(*doc, wachtwoord);
  if (f != LaadFout::Geen) {
    fout = f;
    return nullptr;
  }
  // Asked again because setting up decryption may have cleared the cache: the root is now read
  // with the key in place.
  auto root = doc->root();
  if (!root && !doc->hersteld) {
    herbouw(*doc);
    f = stel_beveiliging_in(*doc, wachtwoord);
    if (f != LaadFout::Geen) {
      fout = f;
      return nullptr;
    }
    root = doc->root();
  }
  if (!root) {
    fout = LaadFout::Formaat;
    return nullptr;
  }
  std::set<const Obj*> gezien;
  verzamel_paginas(*doc, root->veld("Pages"), nullptr, std::nullopt, std::nullopt, std::nullopt, gezien, 0);
  if (doc->paginas.empty() && !doc->hersteld) {
    // A broken cross-reference can hide the pages; try the scan.
    auto oud_trailer = doc->trailer;
    herbouw(*doc);
    // If this attempt fails too, the document is still returned, with an empty page list and fout
    // at Geen.
    if (stel_beveiliging_in(*doc, wachtwoord) == LaadFout::Geen && doc->root()) {
      gezien.clear();
      verzamel_paginas(*doc, doc->root()->veld("Pages"), nullptr, std::nullopt, std::nullopt, std::nullopt,
                       gezien, 0);
    }
  }
  return doc;
}

}  // namespace pdfmotor
