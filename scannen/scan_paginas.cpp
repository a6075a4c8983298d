/*
 * Runs one scan along the roads in a ScanWegen and turns a failure into one text for the user.
 * scan_paginas supplies the real roads; scan_paginas_met starts with the one the scanner's kind
 * names and falls back on the others known for the same device. WIA and eSCL report failures as
 * plain text, the Windows road as a code with a message, so codes are first searched for in the
 * text where needed. Those codes decide both whether a fallback may run and which user text is
 * chosen.
 */
#include "scannen/scan_paginas.h"

#include <cstdio>
#include <vector>

#include "kern/achtergrondwerk.h"
#include "kern/http.h"
#include "kern/logboek.h"
#include "kern/teksten.h"
#include "scannen/escl_scan.h"
#include "scannen/wia.h"
#include "scannen/windows_scanner.h"

namespace {

// Several codes share one text, and a code that is not listed gets the general one. The result is
// a key for tekst(), not the text itself.
const char* sleutel_van(std::uint32_t code) {
  switch (code) {
    case 0x80210002: return "ScanFoutVastgelopen";
    case 0x80210003: return "ScanFoutGeenPapier";
    case 0x80210004:
    case 0x80210065: return "ScanFoutPapier";
    case 0x80210005:
    case 0x8021000A:
    case 0x80210015: return "ScanFoutNietBereikbaar";
    case 0x80210006:
    case 0x8021000D: return "ScanFoutBezig";
    case 0x80210007:
    case 0x80210016: return "ScanFoutOpwarmen";
    case 0x80210008: return "ScanFoutWacht";
    case 0x80210064: return "ScanFoutKlep";
    case 0x800705B4: return "ScanFoutDuurtTeLang";
    case 0x800704C7: return "ScanFoutGeannuleerd";
    default: return "ScanFoutAlgemeen";
  }
}

// A stop by the user or a jammed sheet ends the scan: no other road may feed
// the letter again or override the stop.
bool stopt_de_scan(std::uint32_t code) { return code == SCAN_GEANNULEERD || code == SCAN_VASTGELOPEN; }

// The Windows road stops trying other settings for these: the device said why.
bool stopt_windows_pogingen(std::uint32_t code) {
  return stopt_de_scan(code) || code == SCAN_GEEN_PAPIER || code == SCAN_KLEP_OPEN;
}

std::string algemeen_met(std::string_view f) { return tekst("ScanFoutAlgemeen") + " (" + std::string(f) + ")"; }

// A feeder job that stopped early: how many pages came, and why the others did not.
std::string invoerstop_tekst(std::size_t paginas, Invoerstop waarom) {
  const std::string n = std::to_string(paginas);
  const char* sleutel = "ScanInvoerOnbekend";
  switch (waarom) {
    // This limit and the size limit have a full sentence of their own and return at once; the
    // other reasons are added behind a shared first sentence.
    case Invoerstop::paginagrens: return tekst_met("ScanInvoerGrens", {n});
    case Invoerstop::te_groot:
      return tekst_met("ScanInvoerTeGroot", {n, std::to_string(ESCL_TAAK_GRENS / (1024 * 1024))});
    case Invoerstop::vastgelopen: sleutel = "ScanFoutVastgelopen"; break;
    case Invoerstop::papierfout: sleutel = "ScanFoutPapier"; break;
    case Invoerstop::klep_open: sleutel = "ScanFoutKlep"; break;
    case Invoerstop::vellen_over: sleutel = "ScanInvoerVellenOver"; break;
    case Invoerstop::onbekend: break;
  }
  return tekst_met("ScanInvoerGestopt", {n}) + " " + tekst(sleutel);
}

// The failure of the device's own road, and that the network road failed too.
std::string ook_netwerk(std::string eerste, std::string_view netwerk) {
  return eerste + " " + tekst_met("ScanOokNetwerk", {std::string(netwerk)});
}

bool is_wit(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

bool is_hex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

std::optional<std::uint32_t> code_in_woord(std::string_view woord) {
  // Skips whatever stands before the first digit, so "(0x80210006):" is read from "0x" on. A digit
  // earlier in the word spoils it: "2:0x80210006" starts at "2" and gives no code.
  auto cijfer = woord.find_first_of("0123456789");
  if (cijfer == std::string_view::npos) return std::nullopt;
  woord.remove_prefix(cijfer);
  if (!woord.starts_with("0x") || woord.size() < 3) return std::nullopt;
  // Eight digits at most, so the sum below fits 32 bits, and what follows the eighth is ignored.
  // After fewer digits the rest does count: "0x5)" leaves "5)", and the bracket rejects the word.
  std::string_view hex = woord.substr(2, 8);
  if (hex.starts_with('+')) hex.remove_prefix(1);
  if (hex.empty()) return std::nullopt;
  std::uint32_t code = 0;
  for (char c : hex) {
    if (!is_hex(c)) return std::nullopt;
    // Setting bit 0x20 makes a letter lower case, so "F" and "f" both give 15; "1f" becomes 1 * 16
    // + 15 = 31. The subtraction relies on is_hex having passed the character.
    code = code * 16 + static_cast<std::uint32_t>(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
  }
  return code;
}

}  // namespace

std::string scancode_tekst(std::uint32_t code) {
  // Two for "0x", eight digits and the closing null.
  char buf[11];
  std::snprintf(buf, sizeof buf, "0x%08x", static_cast<unsigned>(code));
  return buf;
}

std::string scanfout_tekst(std::uint32_t code, const std::optional<std::string>& bericht) {
  // Only a missing message is replaced by the system's; an empty one that was passed in is shown
  // as it is.
  return tekst(sleutel_van(code)) + " (code " + scancode_tekst(code) + ": " +
         (bericht ? *bericht : scan_systeembericht(code)) + ")";
}

std::optional<std::uint32_t> scanfout_code(std::string_view melding) {
  std::size_t i = 0;
  while (i < melding.size()) {
    while (i < melding.size() && is_wit(melding[i])) ++i;
    std::size_t begin = i;
    while (i < melding.size() && !is_wit(melding[i])) ++i;
    if (i > begin)
      if (auto code = code_in_woord(melding.substr(begin, i - begin))) return code;
  }
  return std::nullopt;
}

std::string scanfout_uit_melding(std::string_view melding) {
  auto code = scanfout_code(melding);
  // The general failure code has no text of its own to offer, so the whole message is kept behind
  // the general text, as for a message without a code.
  if (code && *code != SCAN_ALGEMENE_FOUT) return scanfout_tekst(*code);
  return algemeen_met(melding);
}

ScanWegen echte_scanwegen() {
  ScanWegen w;
  w.wia = &wia_scan;
  w.windows = &windows_scan;
  w.escl = [](const std::string& basis, bool invoer, std::uint32_t dpi) { return escl_scan(basis, invoer, dpi); };
  return w;
}

Resultaat<GescandePaginas> scan_paginas(const Scanner& scanner, bool invoer, std::uint32_t dpi) {
  return scan_paginas_met(scanner, invoer, dpi, echte_scanwegen());
}

Resultaat<GescandePaginas> scan_paginas_met(const Scanner& scanner, bool invoer, std::uint32_t dpi,
                                            const ScanWegen& wegen) {
  werkdraad_begint();
  const std::string& naam = scanner.naam;
  // Pages of a road; a failure that came after some of them, in the user's
  // words: a feeder that stopped early by how many pages came and why, any
  // other by the road's own rule.
  auto met_gebruikerstekst = [](GescandePaginas p, auto naar_tekst) {
    // The raw failure stays in brackets behind the feeder text, and the pages that came in are
    // kept.
    if (p.fout)
      p.fout = p.invoerstop ? invoerstop_tekst(p.beelden.size(), *p.invoerstop) + " (" + *p.fout + ")"
                            : naar_tekst(*p.fout);
    return p;
  };
  // Logs the result and hands it on unchanged, so the failure must already be in the user's words
  // when it comes here.
  auto sluit = [&](Resultaat<GescandePaginas> r) -> Resultaat<GescandePaginas> {
    if (!r) {
      logboek_regel("Scannen met " + naam + ": " + r.error());
      return r;
    }
    // A road that leaves dpi at 0 is logged with the resolution that was asked for.
    logboek_regel("Gescand met " + naam + ": " + std::to_string(r->beelden.size()) + " pagina('s), " +
                  std::to_string(r->dpi ? r->dpi : dpi) + " dpi, " + (invoer ? "documentinvoer" : "glasplaat") + ".");
    if (r->fout) logboek_regel("Scannen met " + naam + ": " + *r->fout);
    return r;
  };

  // A network scanner that stopped answering is named; other failures of the
  // network road get the general text.
  auto escl_tekst = [&naam](const std::string& f) {
    return http_is_tijdfout(f) ? tekst_met("ScanFoutGeenAntwoord", {naam}) + " (" + f + ")" : algemeen_met(f);
  };
  switch (scanner.soort) {
    // This kind has no fallback here; its id is the base address the eSCL road asks.
    case ScannerSoort::Escl: {
      auto r = wegen.escl(scanner.id, invoer, dpi);
      if (!r) return sluit(Fout(escl_tekst(r.error())));
      return sluit(met_gebruikerstekst(std::move(*r), escl_tekst));
    }
    case ScannerSoort::Wia: {
      auto r = wegen.wia(scanner.id, invoer, dpi);
      if (r) return sluit(met_gebruikerstekst(std::move(*r), scanfout_uit_melding));
      const std::string f = r.error();
      logboek_regel("Scannen met " + naam + " via WIA lukte niet: " + f);
      auto code = scanfout_code(f);
      // A failure without a code does not block the network road. Nor does an empty feeder
      // (0x80210003); a jam (0x80210002) or a cancel does.
      if (scanner.reserve && !(code && stopt_de_scan(*code))) {
        auto e = wegen.escl(*scanner.reserve, invoer, dpi);
        if (e) return sluit(met_gebruikerstekst(std::move(*e), escl_tekst));
        logboek_regel("Scannen via het netwerk lukte ook niet: " + e.error());
        return sluit(Fout(ook_netwerk(scanfout_uit_melding(f), e.error())));
      }
      return sluit(Fout(scanfout_uit_melding(f)));
    }
    case ScannerSoort::Windows: {
      auto windows_tekst = [](const std::string& f) { return scanfout_uit_melding(f); };
      auto r = wegen.windows(scanner.id, invoer, dpi, true);
      if (r) return sluit(met_gebruikerstekst(std::move(*r), windows_tekst));
      // A copy, because the second Windows attempt replaces it: the user's text and the test for
      // the network road go by the last Windows failure, while a WIA failure in between only
      // reaches the logbook.
      ScanWinFout fout = r.error();
      logboek_regel("Scannen met " + naam + " (eigen instellingen) lukte niet: " + scancode_tekst(fout.code) + " " +
                    fout.bericht);
      // After a cancel, a jam, an empty feeder or an open lid, neither classic WIA nor the
      // standard settings are tried.
      if (!stopt_windows_pogingen(fout.code)) {
        if (scanner.wia) {
          auto w = wegen.wia(*scanner.wia, invoer, dpi);
          if (w) {
            logboek_regel("Gescand met " + naam + " via de klassieke WIA.");
            return met_gebruikerstekst(std::move(*w), scanfout_uit_melding);
          }
          logboek_regel("Scannen met " + naam + " via de klassieke WIA lukte niet: " + w.error());
        }
        // The same road once more, now with eigen_instellingen false.
        auto r2 = wegen.windows(scanner.id, invoer, dpi, false);
        if (r2) return sluit(met_gebruikerstekst(std::move(*r2), windows_tekst));
        fout = r2.error();
        logboek_regel("Scannen met " + naam + " (standaardinstellingen) lukte niet: " + scancode_tekst(fout.code) +
                      " " + fout.bericht);
      }
      // A narrower test than the one above: with an open lid (0x80210064) the Windows attempts
      // stop, yet the network road still gets its turn.
      if (scanner.reserve && !stopt_de_scan(fout.code)) {
        logboek_regel("Scannen met " + naam + ": nu via het netwerk (" + *scanner.reserve + ").");
        auto e = wegen.escl(*scanner.reserve, invoer, dpi);
        if (e) return sluit(met_gebruikerstekst(std::move(*e), escl_tekst));
        logboek_regel("Scannen via het netwerk lukte ook niet: " + e.error());
        return sluit(Fout(ook_netwerk(scanfout_tekst(fout.code, fout.bericht), e.error())));
      }
      return sluit(Fout(scanfout_tekst(fout.code, fout.bericht)));
    }
  }
  // The three cases all return, so only another value of soort comes here.
  return sluit(Fout(tekst("ScanFoutAlgemeen")));
}
