// The Linux stand-in of the HTTP client: the same requests over libcurl, with
// the time-outs, chunk size, user agent and error texts of the Windows build
// (stage words and WinHTTP's error numbers).
#include <curl/curl.h>
#include <dlfcn.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <memory>
#include <mutex>
#include <optional>

#include "kern/bibliotheek_posix.h"
#include "kern/http.h"
#include "kern/utf8.h"

namespace {

// WinHTTP's error numbers, so that both builds give the same texts.
constexpr std::uint32_t WINHTTP_INVALID_URL = 12005;
constexpr std::uint32_t WINHTTP_NAME_NOT_RESOLVED = 12007;
// Given for a connection that breaks during the exchange; HTTP_FOUT_VERBINDEN is for one that
// never came about.
constexpr std::uint32_t WINHTTP_CONNECTION_ERROR = 12030;
constexpr std::uint32_t WINHTTP_SECURE_FAILURE = 12175;

// WinHTTP reads the Location header into 4,096 bytes of UTF-16.
constexpr std::size_t MAX_LOCATIE = 2047;

using Klok = HttpKlok;

// libcurl's code for a header beyond its limit (CURLE_TOO_LARGE, newer
// versions); older versions report CURLE_OUT_OF_MEMORY.
constexpr int CURL_TE_GROOT = 100;

// State of one transfer. The libcurl callbacks get it as their user pointer, and
// http_enkel_verzoek reads it afterwards to learn why the transfer ended. The first six members
// are filled by position there, so their order has to match.
struct Overdracht {
  void* context;
  OntvangBrok brok;
  HttpNaKop na_kop;
  void* kop_context;
  std::int32_t ontvangen_ms;
  const std::atomic<bool>* afbreken;

  HttpAntwoord antwoord;
  // The flags from here on record the cause of an ending, since libcurl reports a callback's
  // refusal with the same code whatever its reason was.
  bool verbonden = false;
  bool kop_klaar = false;
  bool lichaam_gewenst = true;
  bool na_kop_gestopt = false;
  bool verlopen = false;
  bool afgebroken = false;
  // An error text that is already complete: from a chunk callback that failed or a malformed
  // length.
  std::optional<std::string> fout;
  Klok::time_point laatste = Klok::now();
  // Starting at -1 makes the first progress report count as movement, even with zero bytes.
  curl_off_t vorige_in = -1, vorige_uit = -1;
};

// libcurl, loaded on the first request rather than at start-up: the library
// and the TLS, Kerberos and LDAP libraries it draws in cost every start of
// the program, also one that only reads a document.
struct CurlFuncties {
  decltype(&curl_global_init) global_init = nullptr;
  decltype(&curl_easy_init) easy_init = nullptr;
  decltype(&curl_easy_setopt) easy_setopt = nullptr;
  decltype(&curl_easy_perform) easy_perform = nullptr;
  decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
  decltype(&curl_slist_append) slist_append = nullptr;
  decltype(&curl_slist_free_all) slist_free_all = nullptr;
  decltype(&curl_multi_init) multi_init = nullptr;
  decltype(&curl_multi_add_handle) multi_add_handle = nullptr;
  decltype(&curl_multi_remove_handle) multi_remove_handle = nullptr;
  decltype(&curl_multi_perform) multi_perform = nullptr;
  decltype(&curl_multi_poll) multi_poll = nullptr;
  decltype(&curl_multi_info_read) multi_info_read = nullptr;
  decltype(&curl_multi_cleanup) multi_cleanup = nullptr;
};

// The functions once loaded and initialised; absent when the library is
// missing or incomplete (the request then fails as an unopened session).
const CurlFuncties* curl_functies() {
  // A static local is set up once, also when several threads make their first request together, so
  // curl_global_init runs once. A failed load is remembered as well and not tried again.
  static const std::optional<CurlFuncties> functies = []() -> std::optional<CurlFuncties> {
    void* b = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!b) return std::nullopt;
    CurlFuncties f;
    if (!zoek_functie(b, "curl_global_init", f.global_init) || !zoek_functie(b, "curl_easy_init", f.easy_init) ||
        !zoek_functie(b, "curl_easy_setopt", f.easy_setopt) || !zoek_functie(b, "curl_easy_perform", f.easy_perform) ||
        !zoek_functie(b, "curl_easy_cleanup", f.easy_cleanup) ||
        !zoek_functie(b, "curl_slist_append", f.slist_append) ||
        !zoek_functie(b, "curl_slist_free_all", f.slist_free_all) ||
        !zoek_functie(b, "curl_multi_init", f.multi_init) ||
        !zoek_functie(b, "curl_multi_add_handle", f.multi_add_handle) ||
        !zoek_functie(b, "curl_multi_remove_handle", f.multi_remove_handle) ||
        !zoek_functie(b, "curl_multi_perform", f.multi_perform) || !zoek_functie(b, "curl_multi_poll", f.multi_poll) ||
        !zoek_functie(b, "curl_multi_info_read", f.multi_info_read) ||
        !zoek_functie(b, "curl_multi_cleanup", f.multi_cleanup))
      return std::nullopt;
    // Must come before any other libcurl call, and so before the table is handed out.
    f.global_init(CURL_GLOBAL_DEFAULT);
    return f;
  }();
  return functies ? &*functies : nullptr;
}

std::string_view knip_ascii(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
    s.remove_suffix(1);
  return s;
}

// libcurl hands over one complete header line per call. Returning anything but n aborts the
// transfer, which is how a malformed length or an unwanted body ends it.
std::size_t bij_kopregel(char* data, std::size_t, std::size_t n, void* p) {
  auto& o = *static_cast<Overdracht*>(p);
  o.laatste = Klok::now();
  std::string_view regel(data, n);
  if (regel.starts_with("HTTP/")) {
    // A new answer (after an interim 1xx one).
    o.antwoord = {};
    auto spatie = regel.find(' ');
    std::uint32_t status = 0;
    if (spatie != std::string_view::npos) {
      std::size_t i = spatie + 1;
      int cijfers = 0;
      while (i < regel.size() && regel[i] >= '0' && regel[i] <= '9' && cijfers < 3) {
        status = status * 10 + static_cast<std::uint32_t>(regel[i] - '0');
        ++i;
        ++cijfers;
      }
      // Only three digits make a status: "HTTP/1.1 200 OK" gives 200, while "HTTP/1.1 20" gives 0.
      if (cijfers != 3) status = 0;
    }
    o.antwoord.status = status;
    return n;
  }
  // The empty line closes a header block.
  if (knip_ascii(regel).empty()) {
    // After an interim answer the real status line is still to come, so na_kop is not asked yet.
    if (o.antwoord.status >= 100 && o.antwoord.status < 200) return n;
    o.kop_klaar = true;
    o.lichaam_gewenst = o.na_kop(o.kop_context, o.antwoord);
    if (!o.lichaam_gewenst) {
      // Marks the abort as intended, so that http_enkel_verzoek returns the answer as a success.
      o.na_kop_gestopt = true;
      return 0;
    }
    return n;
  }
  auto dubbelepunt = regel.find(':');
  if (dubbelepunt == std::string_view::npos) return n;
  std::string naam = utf8::ascii_klein(knip_ascii(regel.substr(0, dubbelepunt)));
  std::string_view waarde = knip_ascii(regel.substr(dubbelepunt + 1));
  if (naam == "content-length") {
    // A length that is no number would make any body count as complete.
    o.antwoord.lengte = http_lees_lengte(waarde);
    if (!o.antwoord.lengte) {
      o.fout = http_stapfout("antwoord", HTTP_FOUT_ONGELDIG_ANTWOORD);
      return 0;
    }
  } else if (naam == "content-range") {
    o.antwoord.bereik_begin = http_lees_bereik_begin(waarde);
  } else if (naam == "location") {
    std::string tekst = utf8::herstel(waarde);
    // A longer location is left out, and without one na_kop follows nothing: the caller gets the
    // redirect itself.
    if (utf8::utf16_lengte(tekst) <= MAX_LOCATIE) o.antwoord.locatie = std::move(tekst);
  }
  return n;
}

// Keeps a raised flag in afgebroken, so the outcome stays "stopped" even if the caller lowers the
// flag again before the transfer has ended.
bool stop_gevraagd(Overdracht& o) {
  if (o.afbreken && o.afbreken->load()) o.afgebroken = true;
  return o.afgebroken;
}

std::size_t bij_data(char* data, std::size_t, std::size_t n, void* p) {
  auto& o = *static_cast<Overdracht*>(p);
  o.laatste = Klok::now();
  // Zero differs from n, which makes libcurl abort the transfer.
  if (!o.lichaam_gewenst || stop_gevraagd(o)) return 0;
  std::string_view rest(data, n);
  while (!rest.empty()) {
    // Keeps to the largest chunk promised to callers: 300,000 bytes would go out as 262,144 and
    // 37,856.
    std::string_view brok = rest.substr(0, HTTP_BROK);
    rest.remove_prefix(brok.size());
    auto r = o.brok(o.context, brok, o.antwoord.status, o.antwoord.lengte);
    if (!r) {
      // Keeps the callback's own text, which would otherwise be lost behind libcurl's general
      // write error.
      o.fout = r.error();
      return 0;
    }
  }
  return n;
}

// libcurl calls this when the connection stands, TLS included, and the request is about to go out.
// It separates the connecting stage from the waiting stage for stap_van and bij_voortgang.
int bij_voorbereiding(void* p, char*, char*, int, int) {
  auto& o = *static_cast<Overdracht*>(p);
  o.verbonden = true;
  o.laatste = Klok::now();
  return CURL_PREREQFUNC_OK;
}

// The send and receive limits hold for each wait for the server, as in
// WinHTTP: the clock restarts whenever bytes move.
int bij_voortgang(void* p, curl_off_t, curl_off_t in, curl_off_t, curl_off_t uit) {
  auto& o = *static_cast<Overdracht*>(p);
  if (stop_gevraagd(o)) return 1;
  auto nu = Klok::now();
  if (!o.verbonden) {
    // While connecting, libcurl's connect time-out is in charge; moving the clock along keeps that
    // time from counting as silence of the server.
    o.laatste = nu;
    return 0;
  }
  // Movement in either direction counts, so a long upload does not run into the limit while the
  // server has nothing to say yet.
  if (in != o.vorige_in || uit != o.vorige_uit) {
    o.vorige_in = in;
    o.vorige_uit = uit;
    o.laatste = nu;
    return 0;
  }
  // With a limit of 120,000 ms, two minutes without a byte end the transfer, however far off the
  // deadline still is. A limit of zero or less switches this test off.
  if (o.ontvangen_ms > 0 && nu - o.laatste > std::chrono::milliseconds(o.ontvangen_ms)) {
    o.verlopen = true;
    return 1;
  }
  return 0;
}

// The three deleters may use curl_functies() without a test: a handle to release exists only if
// the functions were loaded, and unique_ptr skips null.
struct CurlSluiter {
  void operator()(CURL* c) const { curl_functies()->easy_cleanup(c); }
};
struct LijstSluiter {
  void operator()(curl_slist* l) const { curl_functies()->slist_free_all(l); }
};

struct MultiSluiter {
  void operator()(CURLM* m) const { curl_functies()->multi_cleanup(m); }
};

// The transfer with a stop flag: libcurl's own loop looks at the flag only
// about once a second while the server is silent, so the transfer runs in
// short polls instead and the flag is looked at between them. Taking the
// handle out of a transfer that is not finished closes its connection.
CURLcode voer_uit_met_stop(const CurlFuncties& k, CURL* c, Overdracht& o) {
  std::unique_ptr<CURLM, MultiSluiter> multi(k.multi_init());
  // Without a multi handle the ordinary call still works; the flag is then seen through
  // bij_voortgang, only later.
  if (!multi) return k.easy_perform(c);
  CURLM* m = multi.get();
  if (k.multi_add_handle(m, c) != CURLM_OK) return k.easy_perform(c);
  CURLcode r = CURLE_OK;
  for (;;) {
    int lopend = 0;
    if (k.multi_perform(m, &lopend) != CURLM_OK) {
      r = CURLE_RECV_ERROR;
      break;
    }
    // Looked at before the stop flag, so a transfer that has just finished keeps its own result.
    if (lopend == 0) {
      int over = 0;
      CURLMsg* bericht = k.multi_info_read(m, &over);
      // The result of the transfer itself comes only through this message; multi_perform reports
      // no more than whether the loop could run.
      r = bericht && bericht->msg == CURLMSG_DONE ? bericht->data.result : CURLE_RECV_ERROR;
      break;
    }
    if (stop_gevraagd(o)) {
      r = CURLE_ABORTED_BY_CALLBACK;
      break;
    }
    const auto pauze = static_cast<int>(HTTP_STOPPEILING.count());
    // Wakes early when the connection has something to do, so the pause of 50 ms limits only how
    // late the flag is noticed and does not slow the data down.
    if (k.multi_poll(m, nullptr, 0, pauze, nullptr) != CURLM_OK) {
      r = CURLE_RECV_ERROR;
      break;
    }
  }
  (void)k.multi_remove_handle(m, c);
  return r;
}

// The stage word for the error text follows the progress made: "versturen" until connected,
// "antwoord" until the headers are complete, "lezen" during the body.
std::string stap_van(const Overdracht& o) {
  if (!o.verbonden) return "versturen";
  return o.kop_klaar ? "lezen" : "antwoord";
}

}  // namespace

// Sets up one libcurl handle, runs the transfer on the calling thread and translates the outcome.
// The callbacks do the work in between: headers go to na_kop, the body to brok, and the flags in
// Overdracht decide afterwards which result is given.
Resultaat<HttpAntwoord> http_enkel_verzoek(std::string_view methode, const HttpAdres& adres,
                                           std::string_view extra_kopregels,
                                           std::optional<std::string_view> lichaam, std::int32_t tijdslimiet_ms,
                                           HttpKlok::time_point uiterlijk, void* context, OntvangBrok brok,
                                           HttpNaKop na_kop, void* kop_context,
                                           const std::atomic<bool>* afbreken) {
  const CurlFuncties* k = curl_functies();
  if (!k) return Fout(http_stapfout("WinHttpOpen", 8));
  auto resterend = std::chrono::duration_cast<std::chrono::milliseconds>(uiterlijk - Klok::now()).count();
  // Must be caught here: libcurl takes a time-out of 0 as no limit at all. Less than a whole
  // millisecond left is rounded down to 0 and ends here too.
  if (resterend <= 0) return Fout(http_stapfout("versturen", HTTP_FOUT_TIJD));
  bool lokaal = is_lokale_host(adres.host);
  HttpTijdslimieten t = http_tijdslimieten(lokaal, tijdslimiet_ms);

  std::unique_ptr<CURL, CurlSluiter> curl(k->easy_init());
  if (!curl) return Fout(http_stapfout("WinHttpOpen", 8));
  CURL* c = curl.get();
  Overdracht o{context, brok, na_kop, kop_context, t.ontvangen, afbreken};

  // These strings are named variables that live until the transfer is over. The port is always
  // written out, also when it is the default one.
  std::string url = (adres.veilig ? "https://" : "http://") + adres.host + ":" + std::to_string(adres.poort) + adres.pad;
  std::string agent = http_gebruikersagent();
  std::string methode_tekst(methode);

  k->easy_setopt(c, CURLOPT_URL, url.c_str());
  k->easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  // Keeps libcurl from using signals for its time-outs, which would disturb a program with several
  // threads.
  k->easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  k->easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
  k->easy_setopt(c, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
  k->easy_setopt(c, CURLOPT_USERAGENT, agent.c_str());
  k->easy_setopt(c, CURLOPT_BUFFERSIZE, static_cast<long>(HTTP_BROK));
  // Left unset for a limit of zero or less, in which case libcurl's own default for connecting
  // applies.
  if (t.verbinden > 0) k->easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(t.verbinden));
  // The remaining time until the deadline, not the full limit, so time spent on earlier hops is
  // already taken off. It is capped because libcurl takes a long.
  k->easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(std::min<long long>(resterend, LONG_MAX)));
  if (lokaal) {
    k->easy_setopt(c, CURLOPT_NOPROXY, "*");
    if (adres.veilig) {
      k->easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 0L);
      k->easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 0L);
    }
  }

  // Header lines: the caller's, and none of curl's own extras.
  std::unique_ptr<curl_slist, LijstSluiter> lijst;
  // Adds one line to the list that libcurl reads during the transfer.
  auto voeg_toe = [&](const std::string& regel) {
    curl_slist* nieuw = k->slist_append(lijst.get(), regel.c_str());
    if (nieuw) {
      (void)lijst.release();
      // Appending returns the head of the same list, so the old pointer is released first; a plain
      // reset would free the list that was just extended.
      lijst.reset(nieuw);
    }
  };
  // A name with nothing after the colon tells libcurl to leave out the header it would add itself.
  voeg_toe("Accept:");
  // Without this libcurl may announce a larger body with "Expect: 100-continue" and wait for the
  // server before sending it.
  voeg_toe("Expect:");
  for (std::string_view rest = extra_kopregels; !rest.empty();) {
    auto einde = rest.find("\r\n");
    // The lines go in without their CR LF, as libcurl adds the line ending itself.
    std::string_view regel = rest.substr(0, einde);
    rest.remove_prefix(einde == std::string_view::npos ? rest.size() : einde + 2);
    if (!regel.empty()) voeg_toe(std::string(regel));
  }
  k->easy_setopt(c, CURLOPT_HTTPHEADER, lijst.get());

  if (lichaam) {
    // The explicit size lets the body contain zero bytes; without it libcurl would measure the
    // body as a C string.
    k->easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(lichaam->size()));
    // libcurl keeps only the pointer, so the caller's body has to stay valid until the transfer
    // ends.
    k->easy_setopt(c, CURLOPT_POSTFIELDS, lichaam->data());
    // Setting a body turns the request into a POST, so another method, such as PUT, has to be
    // named separately.
    if (methode != "POST") k->easy_setopt(c, CURLOPT_CUSTOMREQUEST, methode_tekst.c_str());
  } else if (methode == "HEAD") {
    // Tells libcurl to expect no body; with only the method name changed it would wait for the
    // bytes that Content-Length announces.
    k->easy_setopt(c, CURLOPT_NOBODY, 1L);
  } else if (methode != "GET") {
    k->easy_setopt(c, CURLOPT_CUSTOMREQUEST, methode_tekst.c_str());
  }

  k->easy_setopt(c, CURLOPT_HEADERFUNCTION, &bij_kopregel);
  k->easy_setopt(c, CURLOPT_HEADERDATA, &o);
  k->easy_setopt(c, CURLOPT_WRITEFUNCTION, &bij_data);
  k->easy_setopt(c, CURLOPT_WRITEDATA, &o);
  k->easy_setopt(c, CURLOPT_PREREQFUNCTION, &bij_voorbereiding);
  k->easy_setopt(c, CURLOPT_PREREQDATA, &o);
  k->easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &bij_voortgang);
  k->easy_setopt(c, CURLOPT_XFERINFODATA, &o);
  // libcurl calls bij_voortgang only when progress reporting is switched on, so the wait limit
  // depends on this line.
  k->easy_setopt(c, CURLOPT_NOPROGRESS, 0L);

  CURLcode r = afbreken ? voer_uit_met_stop(*k, c, o) : k->easy_perform(c);
  // Comes first: once the caller has asked to stop, that is the outcome, whatever else the
  // transfer reported.
  if (o.afgebroken) return Fout(http_stapfout(stap_van(o), HTTP_FOUT_AFGEBROKEN));
  // Before the look at r, because libcurl reports the refused body as a write error although the
  // answer is good.
  if (o.na_kop_gestopt) return o.antwoord;
  if (o.fout) return Fout(*o.fout);
  if (r == CURLE_OK) return o.antwoord;
  // bij_voortgang ended the transfer, which libcurl reports only as aborted by a callback; the
  // switch below would not recognise it as a time-out.
  if (o.verlopen) return Fout(http_stapfout(stap_van(o), HTTP_FOUT_TIJD));
  // These codes point to the header only while it is still coming in; later they fall through to
  // the default.
  if (!o.kop_klaar && (r == CURLE_OUT_OF_MEMORY || static_cast<int>(r) == CURL_TE_GROOT))
    return Fout(http_stapfout("antwoord", HTTP_FOUT_KOP_TE_GROOT));
  switch (r) {
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
      return Fout(http_stapfout("verzoek", WINHTTP_INVALID_URL));
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
      return Fout(http_stapfout("versturen", WINHTTP_NAME_NOT_RESOLVED));
    case CURLE_COULDNT_CONNECT:
      // This is the ending that http_is_verbindingsfout looks for.
      return Fout(http_stapfout("versturen", HTTP_FOUT_VERBINDEN));
    case CURLE_OPERATION_TIMEDOUT:
      return Fout(http_stapfout(stap_van(o), HTTP_FOUT_TIJD));
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
      // The stage is fixed as "versturen", since the TLS handshake comes before the request is
      // sent.
      return Fout(http_stapfout("versturen", WINHTTP_SECURE_FAILURE));
    case CURLE_WEIRD_SERVER_REPLY:
      return Fout(http_stapfout(stap_van(o), HTTP_FOUT_ONGELDIG_ANTWOORD));
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
      // A connection that closes before all announced bytes are in ends here too: halfway through
      // the body the text is "lezen mislukt (12030)".
      return Fout(http_stapfout(stap_van(o), WINHTTP_CONNECTION_ERROR));
    default:
      // What has no counterpart above keeps libcurl's own number, which tells it apart from
      // WinHTTP's numbers in the 12,000 range.
      return Fout(http_stapfout(stap_van(o), static_cast<std::uint32_t>(r)));
  }
}
