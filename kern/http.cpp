/*
 * Carries out a request over as many hops as its redirects need, and holds the parsing and error
 * texts that do not depend on the platform. http_verzoek splits the address and calls
 * http_enkel_verzoek once per hop; na_kop, called when the headers are in, decides whether the
 * answer is a redirect to follow and leaves the next address in the shared Omleiding. The loop
 * reads that address afterwards, adjusts method, body and headers, and goes round again. Failures
 * travel as texts, and the http_is_ functions recognise them by their ending.
 */
#include "kern/http.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "kern/teksten.h"
#include "kern/utf8.h"

Resultaat<void> verzamel_antwoord(void* context, std::string_view brok, std::uint32_t, std::optional<std::uint64_t>) {
  static_cast<std::string*>(context)->append(brok);
  return {};
}

Resultaat<HttpAdres> ontleed_adres(std::string_view adres) {
  HttpAdres a;
  std::string_view rest;
  if (adres.starts_with("https://")) {
    a.veilig = true;
    a.poort = 443;
    rest = adres.substr(8);
  } else if (adres.starts_with("http://")) {
    a.poort = 80;
    rest = adres.substr(7);
  } else {
    return Fout("onbekend adres");
  }
  auto slash = rest.find('/');
  std::string_view hostdeel = rest.substr(0, slash);
  a.pad = slash == std::string_view::npos ? "/" : std::string(rest.substr(slash));
  auto dubbelepunt = hostdeel.rfind(':');
  if (dubbelepunt != std::string_view::npos) {
    std::string_view poort = hostdeel.substr(dubbelepunt + 1);
    if (poort.starts_with('+')) poort.remove_prefix(1);
    if (poort.empty()) return Fout("poort");
    std::uint32_t waarde = 0;
    for (char c : poort) {
      if (c < '0' || c > '9') return Fout("poort");
      waarde = waarde * 10 + static_cast<std::uint32_t>(c - '0');
      // Checked after every digit, so the value stays below 655,360 and cannot overflow however
      // many digits follow.
      if (waarde > 65535) return Fout("poort");
    }
    a.poort = static_cast<std::uint16_t>(waarde);
    hostdeel = hostdeel.substr(0, dubbelepunt);
  }
  a.host = std::string(hostdeel);
  return a;
}

namespace {

// Four decimal numbers of at most 255 joined by dots.
bool lees_ipv4(std::string_view host, std::array<unsigned, 4>& delen) {
  for (int i = 0; i < 4; ++i) {
    if (i > 0) {
      if (host.empty() || host.front() != '.') return false;
      host.remove_prefix(1);
    }
    std::size_t n = 0;
    while (n < host.size() && n < 4 && host[n] >= '0' && host[n] <= '9') ++n;
    // The count above runs to four digits, so "1234" is refused here instead of being read as 123
    // with a 4 left over.
    if (n == 0 || n > 3) return false;
    unsigned waarde = 0;
    std::from_chars(host.data(), host.data() + n, waarde);
    if (waarde > 255) return false;
    delen[static_cast<std::size_t>(i)] = waarde;
    host.remove_prefix(n);
  }
  // Anything after the fourth number, as in "10.0.0.1.5", makes it no address.
  return host.empty();
}

}  // namespace

bool is_lokale_host(std::string_view host) {
  if (host == "localhost" || host.ends_with(".local")) return true;
  std::array<unsigned, 4> d{};
  if (!lees_ipv4(host, d)) return false;
  return d[0] == 10 || d[0] == 127 || (d[0] == 169 && d[1] == 254) || (d[0] == 172 && d[1] >= 16 && d[1] <= 31) ||
         (d[0] == 192 && d[1] == 168);
}

HttpTijdslimieten http_tijdslimieten(bool lokaal, std::int32_t tijdslimiet_ms) {
  std::int32_t verbinden = lokaal ? std::min<std::int32_t>(tijdslimiet_ms, 15'000) : 15'000;
  return {verbinden, verbinden, tijdslimiet_ms, tijdslimiet_ms};
}

std::string http_gebruikersagent() { return vul_in("Quorvel/{0}", {std::string(VERSIE)}); }

// http_is_tijdfout, http_is_afgebroken and http_is_verbindingsfout compare with this exact ending,
// so the wording must change in all of them together.
std::string http_stapfout(std::string_view stap, std::uint32_t code) {
  return std::string(stap) + " mislukt (" + std::to_string(code) + ")";
}

std::int64_t http_totale_limiet(std::int32_t tijdslimiet_ms) { return std::max<std::int32_t>(tijdslimiet_ms, 0); }

bool http_is_tijdfout(std::string_view fout) {
  return fout.ends_with(" mislukt (" + std::to_string(HTTP_FOUT_TIJD) + ")") || fout.ends_with(" mislukt (10060)");
}

bool http_is_afgebroken(std::string_view fout) {
  return fout.ends_with(" mislukt (" + std::to_string(HTTP_FOUT_AFGEBROKEN) + ")");
}

bool http_is_verbindingsfout(std::string_view fout) {
  return fout.ends_with(" mislukt (" + std::to_string(HTTP_FOUT_VERBINDEN) + ")");
}

std::optional<std::uint64_t> http_lees_lengte(std::string_view waarde) {
  if (waarde.empty()) return std::nullopt;
  std::uint64_t v = 0;
  for (char c : waarde) {
    if (c < '0' || c > '9') return std::nullopt;
    auto cijfer = static_cast<std::uint64_t>(c - '0');
    // Tests before multiplying whether the next digit still fits: after 1844674407370955161 a
    // final 5 gives UINT64_MAX and passes, a final 6 is refused.
    if (v > (UINT64_MAX - cijfer) / 10) return std::nullopt;
    v = v * 10 + cijfer;
  }
  return v;
}

std::optional<std::uint64_t> http_lees_bereik_begin(std::string_view waarde) {
  if (!waarde.starts_with("bytes ")) return std::nullopt;
  waarde.remove_prefix(6);
  return http_lees_lengte(waarde.substr(0, waarde.find('-')));
}

namespace {

// A URI scheme before a ":" (letters, then letters, digits, "+", "-", ".").
std::optional<std::string_view> schema_van(std::string_view locatie) {
  auto dubbelepunt = locatie.find(':');
  if (dubbelepunt == 0 || dubbelepunt == std::string_view::npos) return std::nullopt;
  auto is_letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  if (!is_letter(locatie[0])) return std::nullopt;
  // A slash before the colon rules a scheme out, so "img/a:b" is treated as a relative path.
  for (char c : locatie.substr(0, dubbelepunt))
    if (!is_letter(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.') return std::nullopt;
  return locatie.substr(0, dubbelepunt);
}

}  // namespace

std::optional<std::string> http_volg_locatie(const HttpAdres& van, std::string_view locatie) {
  if (locatie.starts_with("http://") || locatie.starts_with("https://")) return std::string(locatie);
  // Comes after the http and https test, so what still has a scheme here is one that is not
  // followed.
  if (schema_van(locatie)) return std::nullopt;
  std::string schema = van.veilig ? "https:" : "http:";
  if (locatie.starts_with("//")) return schema + std::string(locatie);
  std::string basis = schema + "//" + van.host;
  if (van.poort != (van.veilig ? 443 : 80)) basis += ":" + std::to_string(van.poort);
  if (locatie.starts_with('/')) return basis + std::string(locatie);
  std::string_view map = van.pad;
  // The query goes first, since a slash inside it would pass for a folder: "/a/b?x=/c" becomes
  // "/a/b", then "/a/", and the location "d" gives "/a/d".
  map = map.substr(0, map.find_first_of("?#"));
  map = map.substr(0, map.rfind('/') + 1);
  return basis + std::string(map) + std::string(locatie);
}

namespace {

// Shared by http_verzoek and na_kop during one request; van is the address of the current hop,
// against which a relative location is resolved.
struct Omleiding {
  HttpAdres van;
  std::optional<HttpAdres> naar;  // set by the header hook when the answer is followed
  const HttpExtra& extra;
};

bool is_omleiding(std::uint32_t status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

bool na_kop(void* context, const HttpAntwoord& antwoord) {
  auto& o = *static_cast<Omleiding*>(context);
  o.naar.reset();
  // The caller's hook hears only of an answer that will be returned, not of redirects that are
  // followed.
  auto doorgeven = [&] { return !o.extra.bij_kop || o.extra.bij_kop(o.extra.kop_context, antwoord); };
  if (!is_omleiding(antwoord.status) || !antwoord.locatie) return doorgeven();
  auto doel = http_volg_locatie(o.van, utf8::knip(*antwoord.locatie));
  auto naar = doel ? ontleed_adres(*doel) : Fout("ander schema");
  // An address that cannot be followed, another scheme, or a step down from
  // https to http, ends the road here: the caller gets the redirect itself.
  if (!naar || (o.van.veilig && !naar->veilig) || naar->host.empty()) return doorgeven();
  o.naar = std::move(*naar);
  // Refusing the body keeps the redirect's own page out of the caller's chunks.
  return false;
}

// Header lines that only the first host may see.
std::string zonder_geheimen(std::string_view kopregels) {
  std::string uit;
  while (!kopregels.empty()) {
    auto einde = kopregels.find("\r\n");
    // The line keeps its CR LF, so the lines that remain can be joined unchanged; a last line
    // without one is handled as well.
    std::string_view regel = kopregels.substr(0, einde == std::string_view::npos ? kopregels.size() : einde + 2);
    kopregels.remove_prefix(regel.size());
    std::string klein = utf8::ascii_klein(regel);
    if (klein.starts_with("authorization:") || klein.starts_with("cookie:") ||
        klein.starts_with("proxy-authorization:"))
      continue;
    uit += regel;
  }
  return uit;
}

}  // namespace

Resultaat<HttpAntwoord> http_verzoek(std::string_view methode, std::string_view adres,
                                     std::string_view extra_kopregels, std::optional<std::string_view> lichaam,
                                     std::int32_t tijdslimiet_ms, void* context, OntvangBrok brok,
                                     const HttpExtra& extra) {
  // Fixed once before the loop, so all hops share one deadline and a chain of redirects cannot
  // stretch it.
  const auto uiterlijk =
      HttpKlok::now() + std::chrono::milliseconds(extra.totaal_ms.value_or(http_totale_limiet(tijdslimiet_ms)));
  auto ontleed = ontleed_adres(adres);
  if (!ontleed) return Fout(ontleed.error());
  Omleiding o{std::move(*ontleed), std::nullopt, extra};
  std::string huidige_methode(methode);
  std::string kopregels(extra_kopregels);
  // A copy, because o.van is replaced at every hop.
  const std::string eerste_host = o.van.host;
  for (int stap = 0;; ++stap) {
    if (extra.afbreken && extra.afbreken->load()) return Fout(http_stapfout("versturen", HTTP_FOUT_AFGEBROKEN));
    auto antwoord = http_enkel_verzoek(huidige_methode, o.van, kopregels, lichaam, tijdslimiet_ms, uiterlijk, context,
                                       brok, &na_kop, &o, extra.afbreken);
    // No next address means this is the end: an error, an ordinary answer, or a redirect that
    // na_kop declined to follow.
    if (!antwoord || !o.naar) return antwoord;
    // Too many redirects: the error WinHTTP gives for it.
    if (stap + 1 > HTTP_MAX_OMLEIDINGEN) return Fout(http_stapfout("antwoord", 12156));
    std::uint32_t s = antwoord->status;
    // A 303 after a PUT, or a 302 after a POST, continues as a GET without body; a 307 or 308
    // repeats the method and the body.
    if ((s == 303 && huidige_methode != "HEAD") || ((s == 301 || s == 302) && huidige_methode == "POST")) {
      huidige_methode = "GET";
      lichaam.reset();
    }
    o.van = std::move(*o.naar);
    o.naar.reset();
    // The lines are removed for good: a later hop back to the first host goes without them too.
    if (o.van.host != eerste_host) kopregels = zonder_geheimen(kopregels);
  }
}
