#pragma once
// The program's one HTTP and HTTPS client: one synchronous request on the
// calling thread, the body handed piece by piece to a callback of the caller
// (WinHTTP in the Windows build, libcurl in the Linux build).
//
// Hosts on the user's own computer and local network go around any proxy and
// accept self-signed certificates; every other host uses the system's proxy
// and full certificate checks. Redirects are followed by the client itself,
// so that this rule is applied again to every host on the way.
//
// Besides the limit on every wait for the server, a request as a whole has a
// deadline: a server that sends one byte now and then cannot hold it for ever.
// A caller may also pass a stop flag: once it is raised (by another thread,
// say the Cancel of a progress dialog) the request ends within a fraction of
// a second and the connection is dropped, so that the server sees it go.

#include <atomic>
#include <chrono>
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
  std::optional<std::uint64_t> bereik_begin;  // first byte of the Content-Range, when the answer has one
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

// Called once the status line and headers of an answer are in; false means
// the body is not wanted.
using HttpNaKop = bool (*)(void* context, const HttpAntwoord& antwoord);

// What a caller may add to a request.
struct HttpExtra {
  std::optional<std::int64_t> totaal_ms;  // the whole request, redirects included; default http_totale_limiet
  HttpNaKop bij_kop = nullptr;            // sees the head of the answer that is returned, before its body
  void* kop_context = nullptr;
  const std::atomic<bool>* afbreken = nullptr;  // raised: the request stops as "{stage} mislukt (12017)"
};

// One request. extra_kopregels: complete header lines, each ending in CR LF.
// tijdslimiet_ms bounds every wait for the server. Every status, 4xx and 5xx
// included, is a successful result. Failures: "onbekend adres", "poort", or
// "{stage} mislukt ({code})"; an answer whose Content-Length is no number is
// refused as "antwoord mislukt (12152)"; a request stopped through
// extra.afbreken fails as "{stage} mislukt (12017)".
Resultaat<HttpAntwoord> http_verzoek(std::string_view methode, std::string_view adres,
                                     std::string_view extra_kopregels, std::optional<std::string_view> lichaam,
                                     std::int32_t tijdslimiet_ms, void* context, OntvangBrok brok,
                                     const HttpExtra& extra = {});

// The deadline of a whole request with this wait limit: the limit itself, so
// that a server that answers a byte at a time holds the caller no longer than
// one silent server would.
std::int64_t http_totale_limiet(std::int32_t tijdslimiet_ms);
// True for the failure of a request whose time limit or deadline passed
// ("{stage} mislukt (12002)"; Wine may pass on the socket's own 10060).
bool http_is_tijdfout(std::string_view fout);
// True for the failure of a request that its stop flag ended ("{stage} mislukt (12017)").
bool http_is_afgebroken(std::string_view fout);
// True for the failure of a request that got no connection: refused, or
// no way to the host ("{stage} mislukt (12029)").
bool http_is_verbindingsfout(std::string_view fout);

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

// WinHTTP's error numbers that both builds give for the same failures.
inline constexpr std::uint32_t HTTP_FOUT_TIJD = 12002;             // time limit or deadline passed
inline constexpr std::uint32_t HTTP_FOUT_AFGEBROKEN = 12017;       // the caller's stop flag was raised
inline constexpr std::uint32_t HTTP_FOUT_ONGELDIG_ANTWOORD = 12152;  // the server's answer is malformed
inline constexpr std::uint32_t HTTP_FOUT_KOP_TE_GROOT = 12182;      // the header is too large
inline constexpr std::uint32_t HTTP_FOUT_VERBINDEN = 12029;         // no connection (refused, no way to the host)

// Content-Length: decimal digits only, at most UINT64_MAX; none otherwise.
std::optional<std::uint64_t> http_lees_lengte(std::string_view waarde);
// The first byte of a Content-Range "bytes {first}-{last}/{total}"; none for
// "bytes */{total}" and for anything else.
std::optional<std::uint64_t> http_lees_bereik_begin(std::string_view waarde);

// The address that a Location value points to, seen from the address of the
// answer that carried it (absolute, scheme-relative, absolute path, or
// relative to the current folder); none when it names another scheme than
// http or https (such as file:), which is never followed.
std::optional<std::string> http_volg_locatie(const HttpAdres& van, std::string_view locatie);

// The most redirects followed for one request.
inline constexpr int HTTP_MAX_OMLEIDINGEN = 10;

// --- The platform seam (http_win.cpp, http_posix.cpp). ---

using HttpKlok = std::chrono::steady_clock;

// How often a waiting request looks at its stop flag.
inline constexpr std::chrono::milliseconds HTTP_STOPPEILING{50};

// One request to one address without following redirects, ended with
// "{stage} mislukt (12002)" once the clock passes uiterlijk and with
// "{stage} mislukt (12017)" within HTTP_STOPPEILING of afbreken being raised
// (null: no stop flag). Chunks go to brok (split to at most HTTP_BROK bytes)
// unless na_kop said no.
Resultaat<HttpAntwoord> http_enkel_verzoek(std::string_view methode, const HttpAdres& adres,
                                           std::string_view extra_kopregels,
                                           std::optional<std::string_view> lichaam, std::int32_t tijdslimiet_ms,
                                           HttpKlok::time_point uiterlijk, void* context, OntvangBrok brok,
                                           HttpNaKop na_kop, void* kop_context,
                                           const std::atomic<bool>* afbreken);
