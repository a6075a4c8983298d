#pragma once
// The program's one HTTP and HTTPS client: one synchronous request on the
// calling thread, the body handed piece by piece to a callback of the caller
// (WinHTTP in the Windows build, libcurl in the Linux build).
//
// Hosts on the user's own computer and local network go around any proxy and
// accept self-signed certificates; every other host uses the system's proxy
// and full certificate checks. Redirects are followed by the client itself,
// so that this rule is applied again to every host on the way.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "kern/resultaat.h"

// The answer of a request; the body went to the callback.
struct HttpAntwoord {
  std::uint32_t status = 0;               // 0 when it could not be read
  std::optional<std::uint64_t> lengte;    // Content-Length, when the answer has one
  std::optional<std::string> locatie;     // Location, when the answer has one
};

// One chunk of the body (never empty, at most HTTP_BROK bytes) with the status
// and Content-Length of the answer. An error stops the transfer at once and
// becomes the error of the request.
using OntvangBrok = Resultaat<void> (*)(void* context, std::string_view brok, std::uint32_t status,
                                         std::optional<std::uint64_t> lengte);

inline constexpr std::size_t HTTP_BROK = 262'144;

// Appends every chunk to the std::string that the context points to.
Resultaat<void> verzamel_antwoord(void* context, std::string_view brok, std::uint32_t status,
                                  std::optional<std::uint64_t> lengte);

// One request. extra_kopregels: complete header lines, each ending in CR LF.
// Every status, 4xx and 5xx included, is a successful result. Failures:
// "onbekend adres", "poort", or "{stage} mislukt ({code})".
Resultaat<HttpAntwoord> http_verzoek(std::string_view methode, std::string_view adres,
                                     std::string_view extra_kopregels, std::optional<std::string_view> lichaam,
                                     std::int32_t tijdslimiet_ms, void* context, OntvangBrok brok);

// --- The parts below are shared by the two builds and their tests. ---

struct HttpAdres {
  bool veilig = false;   // https
  std::string host;      // without the port
  std::uint16_t poort = 0;
  std::string pad;       // from the first "/" on, query included; "/" when there is none
};

// Splits an address: scheme (exactly "https://" or "http://"), host, port
// after the host's last ":" (an optional "+" and decimal digits), path.
Resultaat<HttpAdres> ontleed_adres(std::string_view adres);
// "localhost", a name ending in ".local", or a dotted IPv4 address in
// 10/8, 127/8, 169.254/16, 172.16/12 or 192.168/16 (byte for byte).
bool is_lokale_host(std::string_view host);

struct HttpTijdslimieten {
  std::int32_t oplossen = 0, verbinden = 0, versturen = 0, ontvangen = 0;
};
// Resolving and connecting: min(limit, 15 s) for a local host, 15 s otherwise;
// sending and receiving: the limit itself.
HttpTijdslimieten http_tijdslimieten(bool lokaal, std::int32_t tijdslimiet_ms);

// "Quorvel/" and the version
std::string http_gebruikersagent();
// "{stage} mislukt ({code})"
std::string http_stapfout(std::string_view stap, std::uint32_t code);

// The address that a Location value points to, seen from the address of the
// answer that carried it (absolute, scheme-relative, absolute path, or
// relative to the current folder).
std::string http_volg_locatie(const HttpAdres& van, std::string_view locatie);

// The most redirects followed for one request.
inline constexpr int HTTP_MAX_OMLEIDINGEN = 10;

// --- The platform seam (http_win.cpp, http_posix.cpp). ---

// Called once the status line and headers of an answer are in; false means
// the body is not wanted (the answer is a redirect that will be followed).
using HttpNaKop = bool (*)(void* context, const HttpAntwoord& antwoord);

// One request to one address without following redirects. Chunks go to brok
// (split to at most HTTP_BROK bytes) unless na_kop said no.
Resultaat<HttpAntwoord> http_enkel_verzoek(std::string_view methode, const HttpAdres& adres,
                                           std::string_view extra_kopregels,
                                           std::optional<std::string_view> lichaam, std::int32_t tijdslimiet_ms,
                                           void* context, OntvangBrok brok, HttpNaKop na_kop, void* kop_context);
