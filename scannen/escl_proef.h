#pragma once
// Two short eSCL requests of the scanner search, each on a thread of its
// own: a probe that asks a printer's address whether an eSCL scanner answers
// there, and a read of a found scanner's capabilities (glass plate, feeder).
// Both GET "{base}/ScannerCapabilities" and look at the body as text.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "kern/resultaat.h"
#include "scannen/ipv4.h"
#include "scannen/kanaal.h"
#include "scannen/mdns.h"

struct EsclMogelijkheden {
  bool glasplaat = true;
  bool invoer = false;
  bool operator==(const EsclMogelijkheden&) const = default;
};

inline constexpr std::int32_t ESCL_PROEF_TIJD_MS = 3000;
inline constexpr std::int32_t ESCL_MOGELIJKHEDEN_TIJD_MS = 5000;
// Both requests keep at most this much of a body and then stop the transfer;
// what was collected is judged.
inline constexpr std::size_t ESCL_LICHAAM_GRENS = 200'000;

// The body of one request as far as it was kept, with the status it came with.
struct EsclLichaam {
  std::string tekst;
  std::uint32_t status = 0;
  bool vol = false;  // the limit was reached and the transfer stopped
};
// The chunk callback of both requests; the context is an EsclLichaam.
Resultaat<void> escl_body_opvang(void* context, std::string_view brok, std::uint32_t status,
                                 std::optional<std::uint64_t> lengte);

// GET "{base}/ScannerCapabilities" into a body; the request's failure when
// no answer came (an answer cut off at the limit counts as an answer).
Resultaat<EsclLichaam> escl_vraag_mogelijkheden(std::string_view basis, std::int32_t tijdslimiet_ms);
// The same for any resource of the scanner, such as "ScannerStatus".
Resultaat<EsclLichaam> escl_vraag(std::string_view basis, std::string_view bron, std::int32_t tijdslimiet_ms);
// Why a request to a scanner got no answer, for the logbook: no answer
// within the time limit, a refused connection, or the request's own failure.
std::string escl_geen_antwoord(std::string_view fout, std::int32_t tijdslimiet_ms);

// "http://{host}:80/eSCL", then "https://{host}:443/eSCL": the first that
// answers 200 with "ScannerCapabilities" in its body.
std::optional<NetwerkScanner> escl_proef_adres(std::string_view printernaam, const Ipv4& host);
// What a capabilities body says: a feeder when it holds "Adf", a glass plate
// when it holds "Platen" or neither.
EsclMogelijkheden escl_lees_mogelijkheden(std::string_view lichaam);
// The capabilities of a base address; a glass plate without feeder when the
// request fails or answers another status than 200.
EsclMogelijkheden escl_mogelijkheden_van(std::string_view basis);

// The search's thread bodies: one message each.
void escl_proef(Zender<std::optional<NetwerkScanner>> zender, std::string printernaam, Ipv4 host);
void escl_mogelijkheden(Zender<EsclMogelijkheden> zender, std::string basis);
