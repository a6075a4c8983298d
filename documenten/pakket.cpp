/*
 * Opens ZIP packages from a file or from bytes in memory and reads entries from them by name. Both
 * ways in give the same archive type, which the entry functions borrow by const reference.
 * Failures to open, or to pass the entry check, go through als_kapot; errors from the reading
 * itself are passed on unchanged.
 */
#include "documenten/pakket.h"

#include "documenten/formaten.h"

Resultaat<zip::Archief> open_pakket(const fs::path& p) {
  auto bestand = open_leesbestand(p);
  if (!bestand) return Fout(leesfout_tekst(bestand.error()));
  auto archief = zip::open_archief(std::move(*bestand));
  if (!archief) return Fout(als_kapot(archief.error()));
  return archief;
}

Resultaat<zip::Archief> pakket_uit_bytes(std::string bytes) {
  auto archief = zip::open_archief(std::move(bytes));
  if (!archief) return Fout(als_kapot(archief.error()));
  return archief;
}

Resultaat<Document> lees_pakketbytes(std::string bytes, std::string_view titel, PakketLezer lezer) {
  auto archief = pakket_uit_bytes(std::move(bytes));
  if (!archief) return Fout(archief.error());
  // The archive is local to this call, so the Document must not keep references into it.
  return lezer(*archief, titel);
}

Resultaat<std::string> pakketdeel_als_tekst(const zip::Archief& archief, std::string_view naam) {
  const zip::Deel* deel = zip::zoek(archief, naam);
  if (!deel) return Fout(kapot_tekst());
  if (auto goed = zip::controleer_deel(archief, *deel); !goed) return Fout(als_kapot(goed.error()));
  return zip::lees_deel_als_tekst(archief, *deel);
}

Resultaat<void> pakketdeel_in_stukken(const zip::Archief& archief, std::string_view naam,
                                      const zip::DeelSchrijver& schrijf) {
  const zip::Deel* deel = zip::zoek(archief, naam);
  if (!deel) return Fout(kapot_tekst());
  // Checked before reading, so schrijf gets no piece of an entry refused here.
  if (auto goed = zip::controleer_deel(archief, *deel); !goed) return Fout(als_kapot(goed.error()));
  return zip::lees_deel_als_tekst_in_stukken(archief, *deel, schrijf);
}

std::vector<std::string> zip_namen(const fs::path& p) {
  auto archief = open_pakket(p);
  // The error is dropped: an unreadable file looks the same as an archive without entries.
  if (!archief) return {};
  return zip::namen(*archief);
}

Resultaat<std::string> zipdeel_als_tekst(const fs::path& p, std::string_view naam) {
  auto archief = open_pakket(p);
  if (!archief) return Fout(archief.error());
  // The archive lives only for this call, so each further entry opens the file again.
  return pakketdeel_als_tekst(*archief, naam);
}
