/*
 * Finds a newer installer and reports the outcome to a window. zoek_update_op downloads an archive
 * into the update folder, unpacks the installers in it, reads their versions and keeps the
 * highest, having the signature checked of those newer than this program. The functions around it
 * choose the source, refuse one that is not set up, and turn the result into an UpdateUitkomst, if
 * wanted on a thread of its own. A shared mutex keeps searches in the update folder apart. The
 * last part, versie_uit_pe, reads the file version straight from the bytes of a program file.
 */
#include "kern/update.h"

#include <cstring>
#include <mutex>
#include <set>

#include "kern/download.h"
#include "kern/http.h"
#include "kern/instellingen.h"
#include "kern/logboek.h"
#include "kern/losse_draad.h"
#include "kern/uitgave.h"
#include "kern/utf8.h"
#include "kern/zip.h"

fs::path updatemap() { return tijdelijke_map() / "Quorvel update"; }

void ruim_updatemap_op() { verwijder_map(updatemap()); }

std::string versie_tekst(const Versie& v) {
  return vul_in("{0}.{1}.{2}.{3}", {std::to_string(v.delen[0]), std::to_string(v.delen[1]),
                                    std::to_string(v.delen[2]), std::to_string(v.delen[3])});
}

namespace {

// Checks overlap: the second waits for the first (both use the update folder).
std::timed_mutex& controle_mutex() {
  static std::timed_mutex m;
  return m;
}

// The file name under which an archive entry may be unpacked: its last
// component, and nothing that could leave the update folder or name a stream.
std::optional<std::string> veilige_naam(std::string_view naam) {
  // Only the part after the last slash or backslash is kept, so "a/../b.exe" gives "b.exe". What
  // remains is refused when it has ".." anywhere, a colon or a control character.
  auto scheiding = naam.find_last_of("/\\");
  if (scheiding != std::string_view::npos) naam.remove_prefix(scheiding + 1);
  if (naam.empty() || naam.find("..") != std::string_view::npos || naam.find(':') != std::string_view::npos)
    return std::nullopt;
  for (unsigned char c : naam)
    if (c < 0x20) return std::nullopt;
  return std::string(naam);
}

std::string laatste_component(std::string_view naam) {
  auto scheiding = naam.find_last_of("/\\");
  return std::string(scheiding == std::string_view::npos ? naam : naam.substr(scheiding + 1));
}

}  // namespace

Resultaat<std::optional<Update>> zoek_update_op(std::string_view adres, Handtekeningcontrole controle,
                                                const UpdateGrenzen& grenzen) {
  // The lock must be held before the folder is emptied, or this search would delete the files of
  // another that is still running. It is released on every return.
  std::unique_lock slot(controle_mutex(), std::defer_lock);
  if (!slot.try_lock_for(grenzen.wacht_op_andere)) return Fout("er loopt al een andere updatecontrole");
  fs::path map = updatemap();
  verwijder_map(map);
  if (!maak_mappen(map)) {
    std::error_code ec;
    // Tried a second time only to learn the reason; the search ends with an error even if this
    // attempt succeeds.
    fs::create_directories(map, ec);
    return Fout(ec ? ec.message() : std::string("map maken mislukt"));
  }

  fs::path archief_pad = map / "map.zip";
  std::atomic<bool> nooit{false};
  DownloadGrenzen download{.totaal_ms = grenzen.totaal_ms, .max_bytes = grenzen.max_bytes};
  if (auto r = download_naar_bestand(adres, archief_pad, false, {}, nooit, download); !r) return Fout(r.error());

  Versie huidig = lees_versie(VERSIE).value_or(Versie{});
  auto grootte = bestandsgrootte(archief_pad);
  auto bestand = open_leesbestand(archief_pad);
  Resultaat<zip::Archief> archief = bestand ? zip::open_archief(std::move(*bestand)) : Fout(bestand.error().tekst);
  if (!archief) {
    verwijder_bestand(archief_pad);
    // An answer that is no archive and smaller than 200 bytes, or of unknown size, means "no
    // update" rather than an error: 199 bytes gives none, 200 gives the zip error.
    if (!grootte || *grootte < 200) return std::nullopt;
    return Fout("zip: " + archief.error());
  }

  std::optional<Versie> beste_versie;
  fs::path beste_pad;
  std::set<std::string> uitgepakt;  // lower-cased names, so that no entry overwrites another
  for (const auto& deel : archief->delen) {
    if (deel.is_map) continue;
    // The folder inside the archive does not matter: "map/Quorvel2.exe" is tested as
    // "quorvel2.exe".
    std::string klein = utf8::ascii_klein(laatste_component(deel.naam));
    if (!klein.starts_with("quorvel") || !klein.ends_with(".exe")) continue;
    auto naam = veilige_naam(deel.naam);
    if (!naam) {
      logboek_regel("Updates zoeken: naam in het archief geweigerd: " + utf8::herstel(deel.naam));
      continue;
    }
    // The lower-cased name is compared because names differing only in case are one file on
    // Windows. The first entry keeps the name, even if it is refused later.
    if (!uitgepakt.insert(klein).second) {
      logboek_regel("Updates zoeken: dubbele naam in het archief overgeslagen: " + *naam);
      continue;
    }
    fs::path doel = map / pad(*naam);
    // A failed unpacking ends the whole search, while a file without a readable version is merely
    // passed over.
    if (auto r = zip::pak_deel_uit(*archief, deel, doel); !r) return Fout(r.error());

    auto versie = bestandsversie(doel);
    if (!versie) continue;
    // Strictly newer, so of two equal versions the first in the archive stays.
    if (beste_versie && !(*versie > *beste_versie)) continue;
    // Only an installer that would be offered needs its signature checked.
    if (*versie > huidig) {
      // A refused installer never becomes the best one, so a lower version with an accepted
      // signature can still be offered.
      if (auto r = controle(doel); !r) {
        logboek_regel("Updates zoeken: installatieprogramma " + *naam + " geweigerd: " + r.error());
        verwijder_bestand(doel);
        continue;
      }
    }
    beste_versie = versie;
    beste_pad = doel;
  }
  archief->bestand = {};  // the archive's file is closed before it is removed
  verwijder_bestand(archief_pad);

  // An installer no newer than this program can have become the best one without a signature
  // check; it is dropped here.
  if (!beste_versie || !(*beste_versie > huidig)) return std::nullopt;
  std::string tekst = versie_tekst(*beste_versie);
  logboek_regel("Nieuwe versie gevonden: " + tekst);
  return Update{tekst, beste_pad};
}

Updatebron updatebron() {
  // An address in the settings goes before the one of the build; one of only white space counts as
  // none. The signers come from the build in both cases.
  std::string adres(utf8::knip(lees_tekst(INSTELLING_UPDATE_ADRES)));
  if (adres.empty()) adres = uitgave_update_adres().value_or("");
  return {adres, update_ondertekenaars()};
}

namespace {

// Nothing to check without an address (logged).
bool zonder_adres(const Updatebron& bron) {
  if (!bron.adres.empty()) return false;
  logboek_regel("Updates zoeken: geen update-adres ingesteld");
  return true;
}

// Nothing to offer without an address, nor where installers are started
// without the maker's certificates (logged).
bool niet_ingesteld(const Updatebron& bron) {
  if (zonder_adres(bron)) return true;
  // Missing signers stop the search only where ondertekenaar_nodig() asks for them.
  if (!bron.ondertekenaars.empty() || !ondertekenaar_nodig()) return false;
  logboek_regel("Updates zoeken: geen certificaat van de maker ingesteld");
  return true;
}

Resultaat<std::optional<Update>> zoek_bij(const Updatebron& bron) {
  auto ontleed = ontleed_adres(bron.adres);
  if (!ontleed) return Fout(ontleed.error());
  // Plain http is accepted for a local host only.
  if (!ontleed->veilig && !is_lokale_host(ontleed->host)) return Fout("het update-adres moet met https:// beginnen");
  return zoek_update_op(bron.adres,
                        [&](const fs::path& p) { return controleer_handtekening(p, bron.ondertekenaars); });
}

}  // namespace

Resultaat<std::optional<Update>> zoek_update() {
  auto bron = updatebron();
  if (zonder_adres(bron)) return std::nullopt;
  return zoek_bij(bron);
}

// Folds three cases into one value: an error is logged and copied, a found update is copied, and
// with neither the soort stays at its default.
UpdateUitkomst update_uitkomst(const Resultaat<std::optional<Update>>& gevonden) {
  UpdateUitkomst u;
  if (!gevonden) {
    logboek_regel("Updates zoeken: " + gevonden.error());
    u.soort = UpdateSoort::Fout;
    u.fout = gevonden.error();
  } else if (*gevonden) {
    u.soort = UpdateSoort::Gevonden;
    u.update = **gevonden;
  }
  return u;
}

UpdateUitkomst controleer_op_updates_van(const Updatebron& bron) {
  if (niet_ingesteld(bron)) return UpdateUitkomst{UpdateSoort::NietIngesteld, {}, {}};
  return update_uitkomst(zoek_bij(bron));
}

UpdateUitkomst controleer_op_updates() { return controleer_op_updates_van(updatebron()); }

void werk_updatecontrole(void* venster, bool handmatig) {
  post_update_uitkomst(venster, handmatig, std::make_unique<UpdateUitkomst>(controleer_op_updates()));
}

void start_updatecontrole(void* venster, bool handmatig) {
  // Both values are captured by copy, because this function's parameters may be gone before the
  // thread uses them.
  start_losse_draad([venster, handmatig] { werk_updatecontrole(venster, handmatig); });
}

// --- The version resource of a PE file. ---

namespace {

// Reads numbers at any offset without leaving the bytes. A read past the end gives 0 and clears
// goed, which is never set again, so that several reads can be followed by one test.
struct PeLezer {
  std::string_view b;
  bool goed = true;
  std::uint32_t u32(std::uint64_t at) {
    if (at + 4 > b.size()) {
      goed = false;
      return 0;
    }
    std::uint32_t v;
    std::memcpy(&v, b.data() + at, 4);  // PE files are little-endian, as are both builds' machines
    return v;
  }
  std::uint16_t u16(std::uint64_t at) {
    if (at + 2 > b.size()) {
      goed = false;
      return 0;
    }
    std::uint16_t v;
    std::memcpy(&v, b.data() + at, 2);
    return v;
  }
};

constexpr std::uint32_t RT_VERSIE = 16;
constexpr std::uint32_t VS_HANDTEKENING = 0xFEEF04BD;

}  // namespace

std::optional<Versie> versie_uit_pe(std::string_view bytes) {
  PeLezer l{bytes};
  if (bytes.size() < 64 || bytes.substr(0, 2) != "MZ") return std::nullopt;
  std::uint64_t pe = l.u32(0x3C);
  // The size is tested first, since substr throws when it starts past the end. The 24 bytes are
  // the 4 of the signature and the 20 of the file header.
  if (pe + 24 > bytes.size() || bytes.substr(pe, 4) != std::string_view("PE\0\0", 4)) return std::nullopt;
  std::uint16_t secties = l.u16(pe + 6);
  std::uint16_t opt_grootte = l.u16(pe + 20);
  std::uint64_t opt = pe + 24;
  std::uint16_t magie = l.u16(opt);
  // The optional header is 64-bit (0x20B) or 32-bit (0x10B); its data directories start at 112 or
  // 96, with their count in the four bytes before them.
  std::uint64_t mappen = magie == 0x20B ? opt + 112 : magie == 0x10B ? opt + 96 : 0;
  if (mappen == 0) return std::nullopt;
  std::uint32_t aantal_mappen = l.u32(mappen - 4);
  // Directories take 8 bytes each and resources are the third, at 16 to 24, so at least three must
  // be present and fit in the optional header.
  if (aantal_mappen < 3 || mappen + 24 > opt + opt_grootte) return std::nullopt;
  std::uint32_t bron_rva = l.u32(mappen + 16);
  if (!l.goed || bron_rva == 0) return std::nullopt;

  std::uint64_t tabel = opt + opt_grootte;
  // Turns an address in the loaded program into a place in the file through the section that holds
  // it. With va 0x5000 and rbegin 0x2000, address 0x5010 gives 0x2010.
  auto naar_bestand = [&](std::uint32_t rva) -> std::optional<std::uint64_t> {
    for (std::uint16_t i = 0; i < secties; ++i) {
      std::uint64_t s = tabel + 40ull * i;
      std::uint32_t vgrootte = l.u32(s + 8), va = l.u32(s + 12), rgrootte = l.u32(s + 16), rbegin = l.u32(s + 20);
      if (!l.goed) return std::nullopt;
      std::uint32_t omvang = std::max(vgrootte, rgrootte);
      if (rva >= va && rva - va < omvang) {
        // This part of the section exists only in memory and has no bytes in the file.
        if (rva - va >= rgrootte) return std::nullopt;
        return std::uint64_t{rbegin} + (rva - va);
      }
    }
    return std::nullopt;
  };
  auto bron = naar_bestand(bron_rva);
  if (!bron) return std::nullopt;

  // Three levels: type, name, language; the first name and language serve.
  std::uint64_t map = *bron;
  for (int niveau = 0; niveau < 3; ++niveau) {
    // Named and numbered entries are counted separately but stand in one row. The limit bounds the
    // loop on a damaged file.
    std::uint64_t aantal = std::uint64_t{l.u16(map + 12)} + l.u16(map + 14);
    if (!l.goed || aantal > 4096) return std::nullopt;
    std::optional<std::uint32_t> verwijzing;
    for (std::uint64_t i = 0; i < aantal; ++i) {
      std::uint64_t ingang = map + 16 + 8 * i;
      std::uint32_t naam = l.u32(ingang), doel = l.u32(ingang + 4);
      if (!l.goed) return std::nullopt;
      if (niveau == 0 && naam != RT_VERSIE) continue;
      verwijzing = doel;
      break;
    }
    if (!verwijzing) return std::nullopt;
    // The high bit marks a further directory: the first two levels must have it, the third must
    // point to data. The other bits count from the start of the resources, not from the directory
    // just read.
    bool is_map = (*verwijzing & 0x80000000u) != 0;
    if (is_map != (niveau < 2)) return std::nullopt;
    map = *bron + (*verwijzing & 0x7FFFFFFFu);
  }
  // Unlike the references above, this is an address in the loaded program and needs naar_bestand
  // again.
  std::uint32_t data_rva = l.u32(map), data_grootte = l.u32(map + 4);
  auto data = data_rva ? naar_bestand(data_rva) : std::nullopt;
  if (!l.goed || !data || *data + data_grootte > bytes.size()) return std::nullopt;

  // VS_VERSIONINFO: length, value length, type, "VS_VERSION_INFO\0" in UTF-16,
  // padding to 32 bits, then VS_FIXEDFILEINFO.
  std::uint64_t vast = (*data + 6 + 32 + 3) & ~std::uint64_t{3};
  if (l.u16(*data + 2) < 52 || vast + 52 > *data + data_grootte) return std::nullopt;
  if (l.u32(vast) != VS_HANDTEKENING) return std::nullopt;
  std::uint32_t ms = l.u32(vast + 8), ls = l.u32(vast + 12);
  if (!l.goed) return std::nullopt;
  // Each number holds two parts, the high half first: 0x00010002 and 0x00030004 give 1.2.3.4.
  return Versie{{ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF}};
}
