// The HTTP client over Windows HTTP Services.
#include <windows.h>
#include <winhttp.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "kern/http.h"
#include "kern/losse_draad.h"
#include "kern/win_eigenaars.h"

namespace {

std::string stapfout(std::string_view stap) { return http_stapfout(stap, GetLastError()); }

// Content-Length read as text: for WinHTTP versions without 64-bit numbers,
// and to tell a missing length from one that is no number.
std::optional<std::optional<std::uint64_t>> lengte_als_tekst(HINTERNET verzoek) {
  wchar_t tekst[64];
  DWORD grootte = sizeof tekst;
  if (!WinHttpQueryHeaders(verzoek, WINHTTP_QUERY_CONTENT_LENGTH, WINHTTP_HEADER_NAME_BY_INDEX, tekst, &grootte,
                           WINHTTP_NO_HEADER_INDEX)) {
    if (GetLastError() == ERROR_WINHTTP_HEADER_NOT_FOUND) return std::optional<std::uint64_t>();
    return std::nullopt;  // present, but too long to be a number
  }
  std::string ascii;
  for (std::size_t i = 0; i < grootte / sizeof(wchar_t); ++i)
    ascii += tekst[i] < 128 ? static_cast<char>(tekst[i]) : '?';
  auto lengte = http_lees_lengte(ascii);
  if (!lengte) return std::nullopt;
  return lengte;
}

std::optional<std::uint64_t> bereik_begin(HINTERNET verzoek) {
  wchar_t tekst[128];
  DWORD grootte = sizeof tekst;
  if (!WinHttpQueryHeaders(verzoek, WINHTTP_QUERY_CONTENT_RANGE, WINHTTP_HEADER_NAME_BY_INDEX, tekst, &grootte,
                           WINHTTP_NO_HEADER_INDEX))
    return std::nullopt;
  return http_lees_bereik_begin(smal(std::wstring_view(tekst, grootte / sizeof(wchar_t))));
}

// What the request's own thread shares with the thread that makes its
// blocking calls; whichever of the two lets go last frees it.
struct Verzoekstaat {
  std::mutex slot;
  std::condition_variable wek;
  std::function<BOOL()> opdracht;
  bool heeft_opdracht = false, klaar = false, stoppen = false, opgegeven = false;
  bool beeindigd = false;  // the thread that makes the calls has left them
  BOOL uitkomst = FALSE;
  DWORD fout = 0;
  // Declared in this order, the handles close as request, connection, session.
  InternetHandle sessie, verbinding, verzoek;
  std::wstring kop;
  std::string lichaam;
  std::vector<char> buffer;
  DWORD beschikbaar = 0, gelezen = 0;
};

// Makes the blocking WinHTTP calls of one request on a thread of its own, so
// that the request's thread stops waiting at the deadline, or when the
// caller's stop flag is raised, even where a call does not return (Wine keeps
// reading headers that trickle in). Then the request handle is closed, which
// cancels the call on Windows and drops the connection, and the thread is
// left to end by itself: it touches nothing but the shared state.
class Aanroeper {
 public:
  Aanroeper(std::shared_ptr<Verzoekstaat> s, HttpKlok::time_point uiterlijk, const std::atomic<bool>* afbreken)
      : s_(std::move(s)), uiterlijk_(uiterlijk), afbreken_(afbreken) {
    start_losse_draad([s = s_] {
      werk(*s);
      std::lock_guard slot(s->slot);
      s->beeindigd = true;
      s->wek.notify_all();
    });
  }
  ~Aanroeper() {
    std::unique_lock slot(s_->slot);
    s_->stoppen = true;
    s_->wek.notify_all();
    if (!s_->opgegeven) s_->wek.wait(slot, [this] { return s_->beeindigd; });
  }
  Aanroeper(const Aanroeper&) = delete;
  Aanroeper& operator=(const Aanroeper&) = delete;

  // The call on the other thread; false with its error as the last error,
  // with ERROR_WINHTTP_TIMEOUT when the deadline came first, or with
  // ERROR_WINHTTP_OPERATION_CANCELLED when the stop flag did.
  bool roep(std::function<BOOL()> opdracht) {
    std::unique_lock slot(s_->slot);
    if (s_->opgegeven) {
      SetLastError(opgegeven_fout_);
      return false;
    }
    if (gestopt()) return geef_op(ERROR_WINHTTP_OPERATION_CANCELLED);
    s_->opdracht = std::move(opdracht);
    s_->heeft_opdracht = true;
    s_->klaar = false;
    s_->wek.notify_all();
    for (;;) {
      // Without a stop flag one wait to the deadline; with one, short waits
      // with a look at the flag after each.
      auto tot = afbreken_ ? std::min(uiterlijk_, HttpKlok::now() + HTTP_STOPPEILING) : uiterlijk_;
      if (s_->wek.wait_until(slot, tot, [this] { return s_->klaar; })) break;
      if (gestopt()) return geef_op(ERROR_WINHTTP_OPERATION_CANCELLED);
      if (HttpKlok::now() >= uiterlijk_) return geef_op(ERROR_WINHTTP_TIMEOUT);
    }
    SetLastError(s_->fout);
    return s_->uitkomst != FALSE;
  }

 private:
  static void werk(Verzoekstaat& s) {
    std::unique_lock slot(s.slot);
    for (;;) {
      s.wek.wait(slot, [&] { return s.heeft_opdracht || s.stoppen; });
      if (!s.heeft_opdracht) return;
      auto opdracht = std::move(s.opdracht);
      s.heeft_opdracht = false;
      slot.unlock();
      BOOL uitkomst = opdracht();
      DWORD fout = GetLastError();
      slot.lock();
      s.uitkomst = uitkomst;
      s.fout = fout;
      s.klaar = true;
      s.wek.notify_all();
      if (s.opgegeven) return;
    }
  }

  bool gestopt() const { return afbreken_ && afbreken_->load(); }

  // Called with the lock held: the request is given up and its handle closed.
  bool geef_op(DWORD fout) {
    s_->opgegeven = true;
    s_->verzoek.sluit();
    opgegeven_fout_ = fout;
    SetLastError(fout);
    return false;
  }

  std::shared_ptr<Verzoekstaat> s_;
  HttpKlok::time_point uiterlijk_;
  const std::atomic<bool>* afbreken_;
  DWORD opgegeven_fout_ = ERROR_WINHTTP_TIMEOUT;
};

}  // namespace

Resultaat<HttpAntwoord> http_enkel_verzoek(std::string_view methode, const HttpAdres& adres,
                                           std::string_view extra_kopregels,
                                           std::optional<std::string_view> lichaam, std::int32_t tijdslimiet_ms,
                                           HttpKlok::time_point uiterlijk, void* context, OntvangBrok brok,
                                           HttpNaKop na_kop, void* kop_context,
                                           const std::atomic<bool>* afbreken) {
  if (HttpKlok::now() >= uiterlijk) return Fout(http_stapfout("versturen", HTTP_FOUT_TIJD));
  bool lokaal = is_lokale_host(adres.host);
  auto s = std::make_shared<Verzoekstaat>();
  std::wstring agent = breed(http_gebruikersagent());
  s->sessie = InternetHandle(WinHttpOpen(agent.c_str(),
                                         lokaal ? WINHTTP_ACCESS_TYPE_NO_PROXY : WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY,
                                         WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0));
  if (!s->sessie) return Fout(stapfout("WinHttpOpen"));

  HttpTijdslimieten t = http_tijdslimieten(lokaal, tijdslimiet_ms);
  (void)WinHttpSetTimeouts(s->sessie.get(), t.oplossen, t.verbinden, t.versturen, t.ontvangen);

  std::wstring host = breed(adres.host);
  s->verbinding = InternetHandle(WinHttpConnect(s->sessie.get(), host.c_str(), adres.poort, 0));
  if (!s->verbinding) return Fout(stapfout("verbinden"));

  std::wstring methode_w = breed(methode), pad_w = breed(adres.pad);
  s->verzoek = InternetHandle(WinHttpOpenRequest(s->verbinding.get(), methode_w.c_str(), pad_w.c_str(), nullptr,
                                                 WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES,
                                                 adres.veilig ? WINHTTP_FLAG_SECURE : 0));
  if (!s->verzoek) return Fout(stapfout("verzoek"));
  // The calls use this copy; the owner is closed at the deadline, under the lock.
  HINTERNET h = s->verzoek.get();

  // Redirects are followed by http_verzoek, which applies the local-host rule
  // to every host on the way.
  DWORD beleid = WINHTTP_OPTION_REDIRECT_POLICY_NEVER;
  (void)WinHttpSetOption(h, WINHTTP_OPTION_REDIRECT_POLICY, &beleid, sizeof beleid);
  // The wait for the headers is bounded by the receive limit as well (Wine
  // keeps a separate limit for it).
  DWORD kopwachten = static_cast<DWORD>(t.ontvangen);
  (void)WinHttpSetOption(h, WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, &kopwachten, sizeof kopwachten);
  if (adres.veilig && lokaal) {
    DWORD vlaggen = SECURITY_FLAG_IGNORE_UNKNOWN_CA | SECURITY_FLAG_IGNORE_CERT_WRONG_USAGE |
                    SECURITY_FLAG_IGNORE_CERT_CN_INVALID | SECURITY_FLAG_IGNORE_CERT_DATE_INVALID;
    (void)WinHttpSetOption(h, WINHTTP_OPTION_SECURITY_FLAGS, &vlaggen, sizeof vlaggen);
  }

  // The other thread works on copies: it may outlive this call.
  s->kop = breed(extra_kopregels);
  if (lichaam) s->lichaam.assign(*lichaam);
  Aanroeper aanroeper(s, uiterlijk, afbreken);
  if (!aanroeper.roep([s, h, heeft_lichaam = lichaam.has_value()] {
        void* data = heeft_lichaam ? s->lichaam.data() : WINHTTP_NO_REQUEST_DATA;
        auto lengte = static_cast<DWORD>(s->lichaam.size());
        return WinHttpSendRequest(h, s->kop.empty() ? WINHTTP_NO_ADDITIONAL_HEADERS : s->kop.c_str(),
                                  static_cast<DWORD>(s->kop.size()), data, lengte, lengte, 0);
      }))
    return Fout(stapfout("versturen"));
  if (!aanroeper.roep([h] { return WinHttpReceiveResponse(h, nullptr); })) {
    // A header beyond what WinHTTP holds.
    if (GetLastError() == ERROR_WINHTTP_HEADER_SIZE_OVERFLOW)
      return Fout(http_stapfout("antwoord", HTTP_FOUT_KOP_TE_GROOT));
    return Fout(stapfout("antwoord"));
  }

  HttpAntwoord antwoord;
  DWORD status = 0, grootte = sizeof status;
  if (!WinHttpQueryHeaders(h, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER, WINHTTP_HEADER_NAME_BY_INDEX,
                           &status, &grootte, WINHTTP_NO_HEADER_INDEX))
    status = 0;
  antwoord.status = status;
  ULONGLONG lengte = 0;
  grootte = sizeof lengte;
  if (WinHttpQueryHeaders(h, WINHTTP_QUERY_CONTENT_LENGTH | WINHTTP_QUERY_FLAG_NUMBER64, WINHTTP_HEADER_NAME_BY_INDEX,
                          &lengte, &grootte, WINHTTP_NO_HEADER_INDEX)) {
    antwoord.lengte = lengte;
  } else if (GetLastError() != ERROR_WINHTTP_HEADER_NOT_FOUND) {
    // A length that is no number would make any body count as complete.
    auto als_tekst = lengte_als_tekst(h);
    if (!als_tekst) return Fout(http_stapfout("antwoord", HTTP_FOUT_ONGELDIG_ANTWOORD));
    antwoord.lengte = *als_tekst;
  }
  antwoord.bereik_begin = bereik_begin(h);
  wchar_t locatie[2048];
  grootte = sizeof locatie;
  if (WinHttpQueryHeaders(h, WINHTTP_QUERY_LOCATION, WINHTTP_HEADER_NAME_BY_INDEX, locatie, &grootte,
                          WINHTTP_NO_HEADER_INDEX))
    antwoord.locatie = smal(std::wstring_view(locatie, grootte / sizeof(wchar_t)));

  if (!na_kop(kop_context, antwoord)) return antwoord;

  // What has arrived is read as it comes (WinHttpReadData alone waits for a
  // full buffer under Wine), so that the deadline holds between the pieces of
  // a body that trickles in.
  s->buffer.resize(HTTP_BROK);
  for (;;) {
    if (!aanroeper.roep([s, h] { return WinHttpQueryDataAvailable(h, &s->beschikbaar); }))
      return Fout(stapfout("lezen"));
    if (s->beschikbaar == 0) break;
    if (!aanroeper.roep([s, h] {
          DWORD deel = std::min<DWORD>(s->beschikbaar, static_cast<DWORD>(s->buffer.size()));
          return WinHttpReadData(h, s->buffer.data(), deel, &s->gelezen);
        }))
      return Fout(stapfout("lezen"));
    if (s->gelezen == 0) break;
    auto r = brok(context, std::string_view(s->buffer.data(), s->gelezen), antwoord.status, antwoord.lengte);
    if (!r) return Fout(r.error());
  }
  return antwoord;
}
