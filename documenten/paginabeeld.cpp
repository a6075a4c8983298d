#include "documenten/paginabeeld.h"

#include <zlib.h>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <utility>

namespace {

std::size_t kanalen(Paginavorm vorm) {
  switch (vorm) {
    case Paginavorm::grijs: return 1;
    case Paginavorm::kleur: return 3;
    case Paginavorm::kleur_alfa: return 4;
    default: return 0;
  }
}

// The fewest channels that hold every pixel exactly.
Paginavorm exacte_vorm(const Beeld& beeld) {
  bool grijs = true, ondoorzichtig = true;
  const std::uint8_t* p = beeld.pixels.data();
  for (std::size_t i = 0; i < beeld.pixels.size(); i += 4) {
    grijs = grijs && p[i] == p[i + 1] && p[i + 1] == p[i + 2];
    ondoorzichtig = ondoorzichtig && p[i + 3] == 255;
    if (!grijs && !ondoorzichtig) break;
  }
  if (!ondoorzichtig) return Paginavorm::kleur_alfa;
  return grijs ? Paginavorm::grijs : Paginavorm::kleur;
}

// The raw rows of the exact form: the channels kept (grey: green; colour:
// blue, green, red; all four), each row as its difference from the row above.
std::string exacte_rijen(const Beeld& beeld, Paginavorm vorm) {
  const std::size_t k = kanalen(vorm);
  const std::size_t rij = static_cast<std::size_t>(beeld.breedte) * k;
  std::string ruw(rij * beeld.hoogte, '\0');
  const std::uint8_t* p = beeld.pixels.data();
  for (std::size_t i = 0, j = 0; i < beeld.pixels.size(); i += 4, j += k) {
    if (k == 1) ruw[j] = static_cast<char>(p[i + 1]);
    else
      for (std::size_t c = 0; c < k; ++c) ruw[j + c] = static_cast<char>(p[i + c]);
  }
  // From the bottom up, so each row is taken from the unchanged row above.
  for (std::size_t i = ruw.size(); i-- > rij;)
    ruw[i] = static_cast<char>(static_cast<std::uint8_t>(ruw[i]) - static_cast<std::uint8_t>(ruw[i - rij]));
  return ruw;
}

// The rows compressed. The input goes in by the megabyte; once the output
// passes stop_na (when given) the work stops and only the size the whole
// would have had comes back, judged from the part done so far.
struct Gecomprimeerd {
  std::optional<std::string> bytes;  // none when stopped or zlib failed
  std::uint64_t grootte = 0;         // the size, or the size expected when stopped
};

Gecomprimeerd comprimeer(const std::string& ruw, std::optional<std::uint64_t> stop_na) {
  constexpr std::size_t STUK = 1 << 20;
  std::string uit(compressBound(static_cast<uLong>(ruw.size())), '\0');
  z_stream z{};
  if (deflateInit(&z, 1) != Z_OK) return {};
  z.next_out = reinterpret_cast<Bytef*>(uit.data());
  z.avail_out = static_cast<uInt>(uit.size());
  int r = Z_OK;
  for (std::size_t begin = 0; r == Z_OK;) {
    const std::size_t n = std::min(STUK, ruw.size() - begin);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(ruw.data() + begin));
    z.avail_in = static_cast<uInt>(n);
    begin += n;
    const bool laatste = begin == ruw.size();
    r = deflate(&z, laatste ? Z_FINISH : Z_NO_FLUSH);
    if (laatste) break;
    if (stop_na && z.total_out > *stop_na) {
      const std::uint64_t geschat = z.total_out * ruw.size() / std::max<std::uint64_t>(z.total_in, 1);
      deflateEnd(&z);
      return {std::nullopt, geschat};
    }
  }
  const std::uint64_t geschreven = z.total_out;
  deflateEnd(&z);
  if (r != Z_STREAM_END) return {};
  uit.resize(geschreven);
  uit.shrink_to_fit();
  return {std::move(uit), geschreven};
}

Beeld exact_uitgepakt(const Paginabeeld& pagina) {
  const std::size_t k = kanalen(pagina.vorm);
  const std::size_t rij = static_cast<std::size_t>(pagina.breedte) * k;
  std::string ruw(rij * pagina.hoogte, '\0');
  uLongf lengte = static_cast<uLongf>(ruw.size());
  if (uncompress(reinterpret_cast<Bytef*>(ruw.data()), &lengte, reinterpret_cast<const Bytef*>(pagina.bytes.data()),
                 static_cast<uLong>(pagina.bytes.size())) != Z_OK ||
      lengte != ruw.size())
    return {};
  for (std::size_t i = rij; i < ruw.size(); ++i)
    ruw[i] = static_cast<char>(static_cast<std::uint8_t>(ruw[i]) + static_cast<std::uint8_t>(ruw[i - rij]));
  Beeld beeld{std::vector<std::uint8_t>(static_cast<std::size_t>(pagina.breedte) * pagina.hoogte * 4, 255),
              pagina.breedte, pagina.hoogte};
  std::uint8_t* p = beeld.pixels.data();
  for (std::size_t i = 0, j = 0; i < beeld.pixels.size(); i += 4, j += k) {
    if (k == 1) p[i] = p[i + 1] = p[i + 2] = static_cast<std::uint8_t>(ruw[j]);
    else
      for (std::size_t c = 0; c < k; ++c) p[i + c] = static_cast<std::uint8_t>(ruw[j + c]);
  }
  return beeld;
}

std::uint32_t groot_endian16(std::string_view d, std::size_t pos) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(d[pos]) << 8 | static_cast<unsigned char>(d[pos + 1]));
}

struct JpegFrame {
  std::uint32_t breedte = 0;
  std::uint32_t hoogte = 0;
  int componenten = 0;
  int precisie = 0;
  bool gewoon = false;  // baseline, extended or progressive with Huffman codes
  bool scan = false;    // a scan follows the frame
};

// The segments from the start marker up to the first scan; none when they
// are not whole.
std::optional<JpegFrame> lees_jpeg_kop(std::string_view d) {
  if (d.size() < 4 || static_cast<unsigned char>(d[0]) != 0xFF || static_cast<unsigned char>(d[1]) != 0xD8)
    return std::nullopt;
  JpegFrame f;
  std::size_t pos = 2;
  while (pos + 4 <= d.size()) {
    if (static_cast<unsigned char>(d[pos]) != 0xFF) return std::nullopt;
    const unsigned char marker = static_cast<unsigned char>(d[pos + 1]);
    if (marker == 0xFF) {  // fill byte
      ++pos;
      continue;
    }
    if (marker == 0xD8 || marker == 0xD9 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) return std::nullopt;
    const std::size_t lengte = groot_endian16(d, pos + 2);
    if (lengte < 2 || pos + 2 + lengte > d.size()) return std::nullopt;
    if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
      if (f.componenten != 0 || lengte < 8) return std::nullopt;  // a second frame, or a short one
      f.precisie = static_cast<unsigned char>(d[pos + 4]);
      f.hoogte = groot_endian16(d, pos + 5);
      f.breedte = groot_endian16(d, pos + 7);
      f.componenten = static_cast<unsigned char>(d[pos + 9]);
      f.gewoon = marker == 0xC0 || marker == 0xC1 || marker == 0xC2;
      if (lengte != 8 + 3 * static_cast<std::size_t>(f.componenten)) return std::nullopt;
    }
    if (marker == 0xDA) {
      f.scan = true;
      return f;
    }
    pos += 2 + lengte;
  }
  return std::nullopt;
}

}  // namespace

int jpeg_componenten(std::string_view jpeg) {
  auto f = lees_jpeg_kop(jpeg);
  return f ? f->componenten : 0;
}

std::optional<Paginabeeld> jpeg_als_paginabeeld(std::string& bytes) {
  auto f = lees_jpeg_kop(bytes);
  if (!f || !f->scan || !f->gewoon || f->precisie != 8 || (f->componenten != 1 && f->componenten != 3) ||
      f->breedte == 0 || f->hoogte == 0 || !beeldmaat_toegestaan(f->breedte, f->hoogte))
    return std::nullopt;
  // A picture stored on its side is turned when it is decoded; the kept form
  // gives back the stored picture, so it is decoded here after all.
  if (auto stand = exif_orientatie(bytes, 0); stand && *stand != 1) return std::nullopt;
  // The end marker, perhaps followed by a little padding: a page cut short
  // has none.
  const std::string_view staart = std::string_view(bytes).substr(bytes.size() - std::min<std::size_t>(bytes.size(), 64));
  if (staart.find("\xFF\xD9") == std::string_view::npos) return std::nullopt;
  const std::uint32_t breedte = f->breedte, hoogte = f->hoogte;
  return Paginabeeld{std::exchange(bytes, {}), breedte, hoogte, Paginavorm::jpeg};
}

Paginabeeld pak_in(const Beeld& beeld) {
  if (!is_geldig_beeld(beeld) || beeld.pixels.empty()) return {};
  const Paginavorm vorm = exacte_vorm(beeld);
  const std::string ruw = exacte_rijen(beeld, vorm);
  const std::uint64_t pixels = static_cast<std::uint64_t>(beeld.breedte) * beeld.hoogte;
  const std::uint64_t ruimte = std::max(pixels / MAX_PIXELS_PER_BYTE, MIN_EXACTE_RUIMTE);
  // Only an opaque image has a JPEG to give way to.
  const bool mag_jpeg = vorm != Paginavorm::kleur_alfa;
  Gecomprimeerd exact = comprimeer(ruw, mag_jpeg ? std::optional(ruimte) : std::nullopt);
  if (mag_jpeg && exact.grootte > ruimte) {
    auto jpeg = codeer_beelden(Beeldsoort::jpeg, {beeld});
    if (jpeg && jpeg->size() < exact.grootte) return {std::move(*jpeg), beeld.breedte, beeld.hoogte, Paginavorm::jpeg};
    // The JPEG is no smaller after all: the exact form, whole.
    if (!exact.bytes) exact = comprimeer(ruw, std::nullopt);
  }
  if (!exact.bytes) return {};
  return {std::move(*exact.bytes), beeld.breedte, beeld.hoogte, vorm};
}

Beeld pak_uit(const Paginabeeld& pagina) {
  if (pagina.vorm == Paginavorm::leeg || !beeldmaat_toegestaan(pagina.breedte, pagina.hoogte)) return {};
  if (pagina.vorm != Paginavorm::jpeg) return exact_uitgepakt(pagina);
  auto frames = decodeer_beelden(pagina.bytes);
  if (!frames || frames->size() != 1) return {};
  Beeld& beeld = frames->front();
  if (beeld.breedte != pagina.breedte || beeld.hoogte != pagina.hoogte || !is_geldig_beeld(beeld)) return {};
  return std::move(beeld);
}

Resultaat<void> bewaar_paginabeelden(const fs::path& pad, const std::vector<Paginabeeld>& paginas) {
  const bool alle = beeldsoort_voor(pad) == Beeldsoort::tiff;
  std::vector<Beeld> beelden;
  for (std::size_t i = 0; i < paginas.size() && (alle || i == 0); ++i) beelden.push_back(pak_uit(paginas[i]));
  return bewaar_beelden(pad, beelden);
}
