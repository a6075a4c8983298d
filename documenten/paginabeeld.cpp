#include "documenten/paginabeeld.h"

#include <zlib.h>

#include <algorithm>
#include <cstddef>
#include <optional>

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

}  // namespace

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
