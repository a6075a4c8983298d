// The HTTP client over Windows HTTP Services.
#include <windows.h>
#include <winhttp.h>

#include <vector>

#include "kern/http.h"
#include "kern/win_eigenaars.h"

namespace {

std::string stapfout(std::string_view stap) { return http_stapfout(stap, GetLastError()); }

// Content-Length read as text, for WinHTTP versions without 64-bit numbers.
std::optional<std::uint64_t> lengte_als_tekst(HINTERNET verzoek) {
  wchar_t tekst[32];
  DWORD grootte = sizeof tekst;
  if (!WinHttpQueryHeaders(verzoek, WINHTTP_QUERY_CONTENT_LENGTH, WINHTTP_HEADER_NAME_BY_INDEX, tekst, &grootte,
                           WINHTTP_NO_HEADER_INDEX))
    return std::nullopt;
  std::size_t n = grootte / sizeof(wchar_t);
  if (n == 0 || n > 19) return std::nullopt;
  std::uint64_t waarde = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (tekst[i] < L'0' || tekst[i] > L'9') return std::nullopt;
    waarde = waarde * 10 + static_cast<std::uint64_t>(tekst[i] - L'0');
  }
  return waarde;
}

}  // namespace

Resultaat<HttpAntwoord> http_enkel_verzoek(std::string_view methode, const HttpAdres& adres,
                                           std::string_view extra_kopregels,
                                           std::optional<std::string_view> lichaam, std::int32_t tijdslimiet_ms,
                                           void* context, OntvangBrok brok, HttpNaKop na_kop, void* kop_context) {
  bool lokaal = is_lokale_host(adres.host);
  std::wstring agent = breed(http_gebruikersagent());
  // Declared in this order, the handles close as request, connection, session.
  InternetHandle sessie(WinHttpOpen(agent.c_str(),
                                    lokaal ? WINHTTP_ACCESS_TYPE_NO_PROXY : WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY,
                                    WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0));
  if (!sessie) return Fout(stapfout("WinHttpOpen"));

  HttpTijdslimieten t = http_tijdslimieten(lokaal, tijdslimiet_ms);
  (void)WinHttpSetTimeouts(sessie.get(), t.oplossen, t.verbinden, t.versturen, t.ontvangen);

  std::wstring host = breed(adres.host);
  InternetHandle verbinding(WinHttpConnect(sessie.get(), host.c_str(), adres.poort, 0));
  if (!verbinding) return Fout(stapfout("verbinden"));

  std::wstring methode_w = breed(methode), pad_w = breed(adres.pad);
  InternetHandle verzoek(WinHttpOpenRequest(verbinding.get(), methode_w.c_str(), pad_w.c_str(), nullptr,
                                            WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES,
                                            adres.veilig ? WINHTTP_FLAG_SECURE : 0));
  if (!verzoek) return Fout(stapfout("verzoek"));

  // Redirects are followed by http_verzoek, which applies the local-host rule
  // to every host on the way.
  DWORD beleid = WINHTTP_OPTION_REDIRECT_POLICY_NEVER;
  (void)WinHttpSetOption(verzoek.get(), WINHTTP_OPTION_REDIRECT_POLICY, &beleid, sizeof beleid);
  // The wait for the headers is bounded by the receive limit as well (Wine
  // keeps a separate limit for it).
  DWORD kopwachten = static_cast<DWORD>(t.ontvangen);
  (void)WinHttpSetOption(verzoek.get(), WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, &kopwachten, sizeof kopwachten);
  if (adres.veilig && lokaal) {
    DWORD vlaggen = SECURITY_FLAG_IGNORE_UNKNOWN_CA | SECURITY_FLAG_IGNORE_CERT_WRONG_USAGE |
                    SECURITY_FLAG_IGNORE_CERT_CN_INVALID | SECURITY_FLAG_IGNORE_CERT_DATE_INVALID;
    (void)WinHttpSetOption(verzoek.get(), WINHTTP_OPTION_SECURITY_FLAGS, &vlaggen, sizeof vlaggen);
  }

  std::wstring kop_w = breed(extra_kopregels);
  void* data = lichaam ? const_cast<char*>(lichaam->data()) : WINHTTP_NO_REQUEST_DATA;
  DWORD data_lengte = lichaam ? static_cast<DWORD>(lichaam->size()) : 0;
  if (!WinHttpSendRequest(verzoek.get(), kop_w.empty() ? WINHTTP_NO_ADDITIONAL_HEADERS : kop_w.c_str(),
                          static_cast<DWORD>(kop_w.size()), data, data_lengte, data_lengte, 0))
    return Fout(stapfout("versturen"));
  if (!WinHttpReceiveResponse(verzoek.get(), nullptr)) return Fout(stapfout("antwoord"));

  HttpAntwoord antwoord;
  DWORD status = 0, grootte = sizeof status;
  if (!WinHttpQueryHeaders(verzoek.get(), WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                           WINHTTP_HEADER_NAME_BY_INDEX, &status, &grootte, WINHTTP_NO_HEADER_INDEX))
    status = 0;
  antwoord.status = status;
  ULONGLONG lengte = 0;
  grootte = sizeof lengte;
  if (WinHttpQueryHeaders(verzoek.get(), WINHTTP_QUERY_CONTENT_LENGTH | WINHTTP_QUERY_FLAG_NUMBER64,
                          WINHTTP_HEADER_NAME_BY_INDEX, &lengte, &grootte, WINHTTP_NO_HEADER_INDEX))
    antwoord.lengte = lengte;
  else if (GetLastError() != ERROR_WINHTTP_HEADER_NOT_FOUND)
    antwoord.lengte = lengte_als_tekst(verzoek.get());
  wchar_t locatie[2048];
  grootte = sizeof locatie;
  if (WinHttpQueryHeaders(verzoek.get(), WINHTTP_QUERY_LOCATION, WINHTTP_HEADER_NAME_BY_INDEX, locatie, &grootte,
                          WINHTTP_NO_HEADER_INDEX))
    antwoord.locatie = smal(std::wstring_view(locatie, grootte / sizeof(wchar_t)));

  if (!na_kop(kop_context, antwoord)) return antwoord;

  std::vector<char> buffer(HTTP_BROK);
  for (;;) {
    DWORD gelezen = 0;
    if (!WinHttpReadData(verzoek.get(), buffer.data(), static_cast<DWORD>(buffer.size()), &gelezen))
      return Fout(stapfout("lezen"));
    if (gelezen == 0) break;
    auto r = brok(context, std::string_view(buffer.data(), gelezen), antwoord.status, antwoord.lengte);
    if (!r) return Fout(r.error());
  }
  return antwoord;
}
