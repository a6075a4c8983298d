/*
 * Reads a list file from the settings folder within a size limit, and renames one aside when its
 * caller asks.
 */
#include "brieven/lijstbestand.h"

#include "kern/beschermd.h"
#include "kern/bestand.h"
#include "kern/instellingen.h"
#include "kern/logboek.h"
#include "kern/teksten.h"

Lijstinhoud lees_lijstbestand(std::string_view naam, std::uint64_t grens) {
  Lijstinhoud l;
  const fs::path p = instellingen_map() / pad(naam);
  if (!is_bestand(p)) return l;
  l.aanwezig = true;
  auto grootte = bestandsgrootte(p);
  // A file of exactly grens bytes is still read; above that, inhoud stays empty while aanwezig is
  // true.
  if (grootte && *grootte <= grens) l.inhoud = lees_beschermd(naam);
  return l;
}

Resultaat<void> zet_kapot_opzij(std::string_view naam, std::string_view logregel) {
  const fs::path p = instellingen_map() / pad(naam);
  fs::path kapot = p;
  kapot += ".kapot";
  if (auto r = hernoem_bestand(p, kapot); !r) return r;
  logboek_regel(vul_in(std::string(logregel), {pad_tekst(kapot.filename())}));
  return {};
}
