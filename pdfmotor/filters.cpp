// Stream filters: Flate, LZW, ASCIIHex, ASCII85, RunLength, with PNG and TIFF
// predictors; image filters are left for the renderer.
#include "pdfmotor/filters.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "pdfmotor/ccitt.h"
#include "pdfmotor/jbig2.h"
#include "pdfmotor/document.h"
#include "pdfmotor/objecten.h"

namespace pdfmotor {

namespace {

// verwacht: how many bytes the caller expects, reserved at once (within
// what the input can unpack to) so that the output does not grow by
// doubling, holding up to twice its size and three times while it moves.
std::optional<std::string> inflate_data(std::string_view in, size_t verwacht = 0) {
  z_stream z{};
  if (inflateInit2(&z, 15 + 32) != Z_OK) return std::nullopt;  // zlib or gzip header
  // A wrong check value at the end would only tell damage after all the data
  // came out, which is kept anyway: it is not worked out.
  inflateValidate(&z, 0);
  std::string uit;
  // Deflate packs at most 1032 to 1.
  if (verwacht > 0) uit.reserve(std::min({verwacht, in.size() * 1032 + 4096, max_uitgepakt}));
  char buf[65536];
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  z.avail_in = static_cast<uInt>(std::min<size_t>(in.size(), 0xFFFFFFFFu));
  bool raw_geprobeerd = false;
  while (true) {
    z.next_out = reinterpret_cast<Bytef*>(buf);
    z.avail_out = sizeof buf;
    int r = inflate(&z, Z_NO_FLUSH);
    uit.append(buf, sizeof buf - z.avail_out);
    if (uit.size() > max_uitgepakt) {
      inflateEnd(&z);
      uit.resize(max_uitgepakt);
      return uit;
    }
    if (r == Z_STREAM_END) break;
    if (r == Z_DATA_ERROR && uit.empty() && !raw_geprobeerd) {
      // No zlib header: try a raw deflate stream.
      raw_geprobeerd = true;
      inflateEnd(&z);
      z = z_stream{};
      if (inflateInit2(&z, -15) != Z_OK) return std::nullopt;
      z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
      z.avail_in = static_cast<uInt>(std::min<size_t>(in.size(), 0xFFFFFFFFu));
      continue;
    }
    if (r != Z_OK) break;  // damaged or truncated: keep what we have
    if (z.avail_in == 0 && z.avail_out != 0) break;
  }
  inflateEnd(&z);
  return uit;
}

std::optional<std::string> lzw(std::string_view in, int vroeg) {
  std::string uit;
  std::vector<std::string> tabel;
  auto herstel = [&] {
    tabel.clear();
    for (int i = 0; i < 256; ++i) tabel.emplace_back(1, static_cast<char>(i));
    tabel.emplace_back();  // 256 clear
    tabel.emplace_back();  // 257 end
  };
  herstel();
  int breedte = 9;
  uint32_t buf = 0;
  int bits = 0;
  size_t i = 0;
  int vorige = -1;
  while (true) {
    while (bits < breedte && i < in.size()) {
      buf = (buf << 8) | static_cast<unsigned char>(in[i++]);
      bits += 8;
    }
    if (bits < breedte) break;
    int code = static_cast<int>((buf >> (bits - breedte)) & ((1u << breedte) - 1));
    bits -= breedte;
    if (code == 256) {
      herstel();
      breedte = 9;
      vorige = -1;
      continue;
    }
    if (code == 257) break;
    std::string item;
    if (code < static_cast<int>(tabel.size())) {
      item = tabel[code];
      if (vorige >= 0 && tabel.size() < 4096) tabel.push_back(tabel[vorige] + item[0]);
    } else if (code == static_cast<int>(tabel.size()) && vorige >= 0) {
      item = tabel[vorige] + tabel[vorige][0];
      if (tabel.size() < 4096) tabel.push_back(item);
    } else {
      break;
    }
    uit += item;
    if (uit.size() > max_uitgepakt) break;
    vorige = code;
    size_t grens = tabel.size() + vroeg;
    if (grens >= 2048) breedte = 12;
    else if (grens >= 1024) breedte = 11;
    else if (grens >= 512) breedte = 10;
    else breedte = 9;
  }
  return uit;
}

std::string ascii_hex(std::string_view in) {
  std::string s(in);
  if (s.find('>') == std::string::npos) s += '>';
  Lezer l2{s, 0};
  return l2.lees_hex();
}

std::string ascii85(std::string_view in) {
  std::string uit;
  uint32_t tupel = 0;
  int n = 0;
  for (size_t i = 0; i < in.size(); ++i) {
    char c = in[i];
    if (c == '~') break;
    if (is_spatie(static_cast<unsigned char>(c))) continue;
    if (c == 'z' && n == 0) {
      uit.append(4, '\0');
      continue;
    }
    if (c < '!' || c > 'u') continue;
    tupel = tupel * 85 + static_cast<uint32_t>(c - '!');
    if (++n == 5) {
      for (int k = 3; k >= 0; --k) uit += static_cast<char>((tupel >> (8 * k)) & 0xFF);
      tupel = 0;
      n = 0;
    }
  }
  if (n > 1) {
    for (int k = n; k < 5; ++k) tupel = tupel * 85 + 84;
    for (int k = 0; k < n - 1; ++k) uit += static_cast<char>((tupel >> (24 - 8 * k)) & 0xFF);
  }
  return uit;
}

std::string run_length(std::string_view in) {
  std::string uit;
  size_t i = 0;
  while (i < in.size()) {
    int l = static_cast<unsigned char>(in[i++]);
    if (l == 128) break;
    if (l < 128) {
      size_t n = std::min<size_t>(l + 1, in.size() - i);
      uit.append(in.substr(i, n));
      i += n;
    } else if (i < in.size()) {
      uit.append(257 - l, in[i++]);
    }
    if (uit.size() > max_uitgepakt) break;
  }
  return uit;
}

std::string voorspeller(std::string data, const ObjPtr& parms, Document* doc) {
  if (!parms || !parms->is_woordenboek()) return data;
  auto waarde = [&](const char* k, double std) {
    auto o = doc ? doc->los(parms->veld(k)) : parms->veld(k);
    return getal_van(o, std);
  };
  int pred = naar_int(waarde("Predictor", 1));
  if (pred < 2) return data;
  int kleuren = std::clamp(naar_int(waarde("Colors", 1)), 1, 32);
  int bpc = std::clamp(naar_int(waarde("BitsPerComponent", 8)), 1, 16);
  int kolommen = std::clamp(naar_int(waarde("Columns", 1)), 1, 1 << 24);
  size_t bpp = std::max(1, kleuren * bpc / 8);
  size_t rij = (static_cast<size_t>(kolommen) * kleuren * bpc + 7) / 8;
  if (pred == 2) {  // TIFF, 8-bit components only
    if (bpc != 8) return data;
    for (size_t r = 0; r + rij <= data.size(); r += rij)
      for (size_t i = bpp; i < rij; ++i) data[r + i] = static_cast<char>(data[r + i] + data[r + i - bpp]);
    return data;
  }
  // Each row is written back over the data it came from: a row comes out
  // one byte shorter than it went in, so it never reaches the next one.
  size_t uit = 0;
  std::string vorige(rij, '\0');
  size_t i = 0;
  while (i < data.size()) {
    int type = static_cast<unsigned char>(data[i++]);
    std::string huidige(rij, '\0');
    size_t n = std::min(rij, data.size() - i);
    std::memcpy(huidige.data(), data.data() + i, n);
    i += n;
    for (size_t k = 0; k < rij; ++k) {
      int a = k >= bpp ? static_cast<unsigned char>(huidige[k - bpp]) : 0;
      int b = static_cast<unsigned char>(vorige[k]);
      int c = k >= bpp ? static_cast<unsigned char>(vorige[k - bpp]) : 0;
      int x = static_cast<unsigned char>(huidige[k]);
      switch (type) {
        case 1: x += a; break;
        case 2: x += b; break;
        case 3: x += (a + b) / 2; break;
        case 4: {
          int p = a + b - c;
          int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
          x += (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c);
          break;
        }
        default: break;
      }
      huidige[k] = static_cast<char>(x & 0xFF);
    }
    std::memcpy(data.data() + uit, huidige.data(), n);
    uit += n;
    vorige = std::move(huidige);
  }
  data.resize(uit);
  return data;
}

// The bytes of a row before the PNG predictors, and zero when parms asks
// for none of them.
size_t png_rij(const ObjPtr& parms, Document* doc) {
  if (!parms || !parms->is_woordenboek()) return 0;
  auto waarde = [&](const char* k, double std) { return getal_van(doc ? doc->los(parms->veld(k)) : parms->veld(k), std); };
  if (naar_int(waarde("Predictor", 1)) < 10) return 0;
  const int kleuren = std::clamp(naar_int(waarde("Colors", 1)), 1, 32), bpc = std::clamp(naar_int(waarde("BitsPerComponent", 8)), 1, 16);
  const int kolommen = std::clamp(naar_int(waarde("Columns", 1)), 1, 1 << 24);
  return (static_cast<size_t>(kolommen) * kleuren * bpc + 7) / 8;
}

// A JBIG2 picture's samples, within its budget and what is left of its
// page's; nullopt when it cannot be decoded or is refused.
std::optional<std::string> jbig2_samples(Document* doc, std::string_view in, std::string_view globalen) {
  uint64_t grens = max_jbig2_werk_beeld;
  uint64_t sleutel = 0;
  if (doc) {
    sleutel = std::hash<std::string_view>{}(in) * 31 + std::hash<std::string_view>{}(globalen);
    if (doc->jbig2_geweigerd.contains(sleutel)) return std::nullopt;
    grens = std::min(grens, max_jbig2_werk_pagina - std::min(doc->jbig2_werk, max_jbig2_werk_pagina));
    if (grens == 0) return std::nullopt;  // (0 would mean no budget of its own)
  }
  uint64_t werk = 0;
  auto pagina = jbig2_decodeer(in, globalen, grens, &werk);
  if (doc) {
    doc->jbig2_werk += werk;
    // Refused with its whole budget at hand, it would be refused again.
    if (!pagina && pagina.error() == Jbig2Fout::te_veel_werk && grens == max_jbig2_werk_beeld)
      doc->jbig2_geweigerd.insert(sleutel);
  }
  if (!pagina) return std::nullopt;
  // Samples in which 0 is black, as a one-bit grey image reads them.
  for (char& c : pagina->rijen) c = static_cast<char>(~c);
  return std::move(pagina->rijen);
}

}  // namespace

std::string deflate(std::string_view in) {
  uLongf lengte = compressBound(static_cast<uLong>(in.size()));
  std::string uit(lengte, '\0');
  if (compress2(reinterpret_cast<Bytef*>(uit.data()), &lengte, reinterpret_cast<const Bytef*>(in.data()),
                static_cast<uLong>(in.size()), 6) != Z_OK)
    return {};
  uit.resize(lengte);
  return uit;
}

std::optional<std::string> pas_filter_toe(const std::string& naam, std::string_view in, const ObjPtr& parms,
                                          Document* doc, size_t verwacht) {
  if (naam == "FlateDecode" || naam == "Fl") {
    // PNG predictors lead each row with a byte of their own.
    if (const size_t rij = png_rij(parms, doc); verwacht > 0 && rij > 0) verwacht += verwacht / rij + 1;
    auto r = inflate_data(in, verwacht);
    if (!r) return r;
    return voorspeller(std::move(*r), parms, doc);
  }
  if (naam == "LZWDecode" || naam == "LZW") {
    int vroeg = 1;
    if (parms && parms->is_woordenboek()) vroeg = naar_int(getal_van(parms->veld("EarlyChange"), 1));
    auto r = lzw(in, vroeg ? 1 : 0);
    if (!r) return r;
    return voorspeller(std::move(*r), parms, doc);
  }
  if (naam == "ASCIIHexDecode" || naam == "AHx") return ascii_hex(in);
  if (naam == "ASCII85Decode" || naam == "A85") return ascii85(in);
  if (naam == "RunLengthDecode" || naam == "RL") return run_length(in);
  if (naam == "Crypt") return std::string(in);
  if (naam == "CCITTFaxDecode" || naam == "CCF") return ccitt_decodeer(in, parms, doc);
  if (naam == "JBIG2Decode") {
    // The globals' own stream may not lead back here (a stream naming itself).
    thread_local int diepte = 0;
    std::string globalen;
    if (doc && parms && parms->is_woordenboek() && diepte == 0) {
      auto g = doc->los(parms->veld("JBIG2Globals"));
      ++diepte;
      if (g && g->soort == Soort::Stroom) globalen = pak_uit(*doc, g).value_or("");
      --diepte;
    }
    return jbig2_samples(doc, in, globalen);
  }
  return std::nullopt;
}

std::optional<std::string> pak_uit(Document& doc, const ObjPtr& stroom, bool stop_bij_beeld, std::string* beeldfilter,
                                   ObjPtr* beeldparms, size_t verwacht) {
  if (!stroom || stroom->soort != Soort::Stroom) return std::nullopt;
  auto filter = doc.los(stroom->veld("Filter"));
  if (!filter) filter = doc.los(stroom->veld("F"));
  auto parms = doc.los(stroom->veld("DecodeParms"));
  if (!parms) parms = doc.los(stroom->veld("DP"));
  std::vector<std::pair<std::string, ObjPtr>> keten;
  if (filter && filter->soort == Soort::Naam) {
    keten.emplace_back(filter->tekst, parms && parms->soort == Soort::Rij
                                          ? (parms->rij.empty() ? nullptr : doc.los(parms->rij[0]))
                                          : parms);
  } else if (filter && filter->soort == Soort::Rij) {
    for (size_t i = 0; i < filter->rij.size() && i < 16; ++i) {
      auto f = doc.los(filter->rij[i]);
      if (!f || f->soort != Soort::Naam) return std::nullopt;
      ObjPtr p;
      if (parms && parms->soort == Soort::Rij && i < parms->rij.size()) p = doc.los(parms->rij[i]);
      keten.emplace_back(f->tekst, p);
    }
  }
  // The first filter reads the stream's bytes where they are.
  std::string data;
  std::string_view invoer = stroom->data.view();
  for (size_t i = 0; i < keten.size(); ++i) {
    const auto& [naam, p] = keten[i];
    if (naam == "DCTDecode" || naam == "DCT" || naam == "JPXDecode") {
      if (!stop_bij_beeld) return std::nullopt;
      if (beeldfilter) *beeldfilter = naam;
      if (beeldparms) *beeldparms = p;
      return i > 0 ? std::move(data) : std::string(invoer);
    }
    auto r = pas_filter_toe(naam, invoer, p, &doc, i + 1 == keten.size() ? verwacht : 0);
    if (!r) return std::nullopt;
    data = std::move(*r);
    invoer = data;
  }
  return keten.empty() ? std::string(invoer) : std::move(data);
}

// The inflater of inflate_data, run a piece at a time: the same zlib or
// gzip header, the same turn to raw deflate when the first bytes are not
// one, and the same end at damage or at the end of the input.
struct Uitpakker::Staat {
  z_stream z{};
  std::string_view in;
  bool klaar = false;
  bool raw_geprobeerd = false;
  size_t gegeven = 0;
  ~Staat() { inflateEnd(&z); }
  bool begin(int venster) {
    z = z_stream{};
    if (inflateInit2(&z, venster) != Z_OK) return false;
    inflateValidate(&z, 0);  // as inflate_data
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    z.avail_in = static_cast<uInt>(std::min<size_t>(in.size(), 0xFFFFFFFFu));
    return true;
  }
};

Uitpakker::Uitpakker(std::unique_ptr<Staat> staat) : staat_(std::move(staat)) {}
Uitpakker::~Uitpakker() = default;

std::unique_ptr<Uitpakker> Uitpakker::maak(Document& doc, const ObjPtr& stroom) {
  if (!stroom || stroom->soort != Soort::Stroom) return nullptr;
  auto filter = doc.los(stroom->veld("Filter"));
  if (!filter) filter = doc.los(stroom->veld("F"));
  auto parms = doc.los(stroom->veld("DecodeParms"));
  if (!parms) parms = doc.los(stroom->veld("DP"));
  if (filter && filter->soort == Soort::Rij) {
    if (filter->rij.size() != 1) return nullptr;
    filter = doc.los(filter->rij[0]);
    if (parms && parms->soort == Soort::Rij) parms = parms->rij.empty() ? nullptr : doc.los(parms->rij[0]);
  }
  if (!filter || filter->soort != Soort::Naam || (filter->tekst != "FlateDecode" && filter->tekst != "Fl")) return nullptr;
  // A predictor (any but 1, none) works on whole rows of the result.
  if (parms && parms->is_woordenboek()) {
    auto voorspeller = doc.los(parms->veld("Predictor"));
    if (voorspeller && !(voorspeller->soort == Soort::Getal && voorspeller->getal == 1)) return nullptr;
  }
  auto staat = std::make_unique<Staat>();
  staat->in = stroom->data.view();
  if (!staat->begin(15 + 32)) return nullptr;
  return std::unique_ptr<Uitpakker>(new Uitpakker(std::move(staat)));
}

size_t Uitpakker::lees(char* doel, size_t n) {
  Staat& s = *staat_;
  n = std::min(n, max_uitgepakt - std::min(s.gegeven, max_uitgepakt));
  size_t gelezen = 0;
  while (gelezen < n && !s.klaar) {
    const size_t stuk = std::min<size_t>(n - gelezen, 1u << 30);
    s.z.next_out = reinterpret_cast<Bytef*>(doel + gelezen);
    s.z.avail_out = static_cast<uInt>(stuk);
    const int r = inflate(&s.z, Z_NO_FLUSH);
    const size_t uit = stuk - s.z.avail_out;
    gelezen += uit;
    s.gegeven += uit;
    if (r == Z_STREAM_END) {
      s.klaar = true;
    } else if (r == Z_DATA_ERROR && s.gegeven == 0 && !s.raw_geprobeerd) {
      // No zlib header: try a raw deflate stream.
      s.raw_geprobeerd = true;
      inflateEnd(&s.z);
      if (!s.begin(-15)) s.klaar = true;
    } else if (r != Z_OK || (s.z.avail_in == 0 && s.z.avail_out != 0)) {
      s.klaar = true;  // damaged or truncated: what came out stands
    }
  }
  return gelezen;
}

}  // namespace pdfmotor
