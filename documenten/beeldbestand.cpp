// Image files: reading, checking and decoding, then the upright, opaque
// frames; saving encodes in memory before the file is touched.

#include "documenten/beeld.h"
#include "kern/logboek.h"
#include "kern/teksten.h"
#include "kern/utf8.h"

// Files larger than this are not read into memory to be decoded.
static constexpr std::uint64_t MAX_BEELDBESTAND = 1ull << 30;

// Only the last extension counts and its case does not: "scan.tar.PNG" gives png. A name that ends
// in a dot has an empty extension, matches none of the tests and gives none.
std::optional<Beeldsoort> beeldsoort_voor(const fs::path& pad) {
  std::string naam = pad_tekst(pad.filename());
  auto punt = naam.rfind('.');
  if (naam == ".." || punt == std::string::npos || punt == 0) return std::nullopt;
  std::string ext = utf8::ascii_klein(std::string_view(naam).substr(punt + 1));
  if (ext == "png") return Beeldsoort::png;
  if (ext == "jpg" || ext == "jpeg" || ext == "jfif") return Beeldsoort::jpeg;
  if (ext == "bmp") return Beeldsoort::bmp;
  if (ext == "gif") return Beeldsoort::gif;
  if (ext == "tif" || ext == "tiff") return Beeldsoort::tiff;
  if (ext == "jxr" || ext == "wdp") return Beeldsoort::jxr;
  return std::nullopt;
}

// Splits the failure in two: the path and the reason go to the logbook, the caller gets the
// general text only.
static Resultaat<std::vector<Beeld>> kan_niet_openen(const fs::path& pad, std::string_view reden) {
  logboek_regel(vul_in("Afbeelding openen ({0}): {1}", {pad_tekst(pad), std::string(reden)}));
  return Fout(tekst("BeeldKanNiet"));
}

Resultaat<std::vector<Beeld>> laad_beeld(const fs::path& pad) {
  auto inhoud = lees_begrensd(pad, MAX_BEELDBESTAND);
  if (!inhoud) {
    if (inhoud.error().te_groot) return kan_niet_openen(pad, "het bestand is groter dan 1 GB");
    return kan_niet_openen(pad, inhoud.error().tekst);
  }
  // Refused before any decoder sees it: some decoders allocate the whole
  // picture from the header, in 32-bit sizes.
  if (auto maat = controleer_aangegeven_maat(*inhoud); !maat) return Fout(maat.error());
  // The format is recognised from the content, not from the extension of pad.
  auto frames = decodeer_beelden(*inhoud);
  if (!frames) {
    // Unreadable files get the general text; other failures, such as a size past the limits, keep
    // their own message.
    if (frames.error().onleesbaar) return kan_niet_openen(pad, frames.error().melding);
    return Fout(frames.error().melding);
  }
  std::vector<Beeld> uit;
  uit.reserve(frames->size());
  for (std::size_t i = 0; i < frames->size(); ++i) {
    Beeld& frame = (*frames)[i];
    maak_ondoorzichtig(frame);
    // The decoders leave the stored orientation unapplied, so it is read from the file's own
    // bytes. Index i must therefore count frames in the order of the file, as the decoder returned
    // them.
    auto orientatie = exif_orientatie(*inhoud, i);
    if (orientatie && *orientatie != 1) {
      frame = richt_op(frame, *orientatie);
    }
    uit.push_back(std::move(frame));
  }
  return uit;
}

Resultaat<void> bewaar_beelden(const fs::path& pad, const std::vector<Beeld>& beelden) {
  auto soort = beeldsoort_voor(pad);
  // A known extension that this build cannot write, such as jxr on Linux, gets the same answer as
  // an unknown one.
  if (!soort || !kan_bewaren(*soort)) return Fout(tekst("BeeldSoortOnbekend"));
  std::vector<Beeld> te_schrijven;
  if (*soort == Beeldsoort::tiff) te_schrijven = beelden;
  else if (!beelden.empty()) te_schrijven.push_back(beelden.front());
  if (te_schrijven.empty()) return Fout(tekst("BeeldNietsOmOpTeSlaan"));
  for (const Beeld& b : te_schrijven) {
    // The encoders compute addresses in pixels from breedte and hoogte, so a buffer of another
    // length would be read past its end. Zero sizes are tested separately because 0 x 0 with an
    // empty buffer matches its own size.
    if (!is_geldig_beeld(b) || b.breedte == 0 || b.hoogte == 0) {
      return Fout(tekst_met("BeeldOngeldig", {std::to_string(b.breedte), std::to_string(b.hoogte),
                                             std::to_string(b.pixels.size())}));
    }
  }
  // Encoding comes before schrijf_bestand, so an encoder that fails leaves an existing file as it
  // was.
  auto bytes = codeer_beelden(*soort, te_schrijven);
  if (!bytes) return Fout(bytes.error());
  return schrijf_bestand(pad, *bytes);
}
