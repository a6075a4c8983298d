/*
 * Reads and replaces small encrypted files in the data folder. A change is one sequence under the
 * file's lock: read and decrypt, let the callback make the new payload, encrypt it, put an
 * unusable old file aside, clear leftovers, write, then run the follow-up. Plain reads take no
 * lock.
 */
#include "kern/beschermd.h"

#include "kern/heel_schrijven.h"
#include "kern/gegevensmap.h"
#include "kern/instellingen.h"
#include "kern/logboek.h"
#include "kern/opzij.h"
#include "kern/teksten.h"

namespace {

fs::path in_map(std::string_view naam) { return instellingen_map() / pad(naam); }

// New files that saves which ended half-way left beside the file (an older
// program's "{naam}.nieuw" among them). Only under the file's lock, when no
// save of another process is writing one.
void ruim_resten_op(std::string_view naam) {
  // The dot keeps longer names out: for "a.dat" the prefix "a.dat." does not match "a.data.x". It
  // does match the lock file "a.dat.slot", so there is_half_geschreven decides.
  const std::string eigen = std::string(naam) + ".";
  const std::string oud = std::string(naam) + ".nieuw";
  std::error_code ec;
  // The error_code forms end the loop quietly when the folder cannot be listed; leftovers then
  // stay for a later save.
  for (fs::directory_iterator it(instellingen_map(), ec), einde; !ec && it != einde; it.increment(ec)) {
    const std::string n = pad_tekst(it->path().filename());
    if (n == oud || (n.starts_with(eigen) && is_half_geschreven(it->path()))) verwijder_bestand(it->path());
  }
}

}  // namespace

Resultaat<Slot> neem_beschermd_slot(std::string_view naam) {
  maak_gegevensmap();
  auto slot = neem_slot(in_map(std::string(naam) + ".slot"));
  if (!slot) return Fout(tekst("GegevensNietBewaard") + " (" + slot.error() + ")");
  return slot;
}

// No file gives aanwezig false; a file that is too large, unreadable or undecryptable gives
// aanwezig true without inhoud. wijzig_beschermd needs that difference to know whether there is
// something to keep aside.
BeschermdeInhoud lees_beschermd_bestand(std::string_view naam, std::uint64_t grens) {
  BeschermdeInhoud b;
  const fs::path p = in_map(naam);
  if (!is_bestand(p)) return b;
  b.aanwezig = true;
  auto blob = lees_bestand(p, grens);
  if (!blob) return b;
  b.inhoud = ontsleutel_voor_gebruiker(*blob);
  if (!b.inhoud) logboek_regel(std::string(naam) + " kon niet worden gelezen.");
  return b;
}

std::optional<std::string> lees_beschermd(std::string_view naam) { return lees_beschermd_bestand(naam).inhoud; }

Resultaat<void> wijzig_beschermd(std::string_view naam, std::uint64_t grens, const BeschermdWijzigen& wijzig,
                                 const std::function<void()>& na_bewaren) {
  auto slot = neem_beschermd_slot(naam);
  if (!slot) return Fout(slot.error());
  const BeschermdeInhoud oud = lees_beschermd_bestand(naam, grens);
  const BeschermdeWijziging nieuw = wijzig(oud);
  // Only a missing optional means no change; an empty string is a payload and is written.
  if (!nieuw.inhoud) return {};
  // Encrypting comes before anything touches the old file, so a failure here leaves it in its
  // place.
  auto blob = versleutel_voor_gebruiker(*nieuw.inhoud);
  if (!blob) return Fout(tekst("GegevensNietBewaard"));
  const fs::path doel = in_map(naam);
  if (oud.aanwezig && (!oud.inhoud || nieuw.oud_onbruikbaar)) {
    auto kopie = zet_opzij(doel);
    if (!kopie) return Fout(kopie.error());
    logboek_regel(std::string(naam) + " kon niet worden gelezen en is bewaard als " + pad_tekst(kopie->filename()) +
                  ".");
  }
  ruim_resten_op(naam);
  if (auto r = schrijf_heel(doel, *blob); !r) return r;
  if (na_bewaren) na_bewaren();
  return {};
}

// Ignores the old payload but still goes through wijzig_beschermd, so an old file that cannot be
// decrypted is put aside first.
Resultaat<void> bewaar_beschermd(std::string_view naam, std::string_view inhoud) {
  return wijzig_beschermd(naam, STANDAARD_LEESGRENS,
                          [&](const BeschermdeInhoud&) { return BeschermdeWijziging{std::string(inhoud)}; });
}
