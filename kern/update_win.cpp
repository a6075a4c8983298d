// The update check's platform seam: file versions, Authenticode and the
// maker's certificate, the message to the main window.
#include <windows.h>
#include <softpub.h>
#include <wintrust.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "kern/logboek.h"
#include "kern/sha256.h"
#include "kern/teksten.h"
#include "kern/update.h"
#include "kern/win_eigenaars.h"

// Reads the fixed version block of the file's version resource. A file without such a resource
// reports size 0 and gives nullopt, as does each later step that fails.
std::optional<Versie> bestandsversie(const fs::path& p) {
  DWORD nul = 0;
  DWORD grootte = GetFileVersionInfoSizeW(p.c_str(), &nul);
  if (grootte == 0) return std::nullopt;
  std::vector<unsigned char> buffer(grootte, 0);
  if (!GetFileVersionInfoW(p.c_str(), 0, grootte, buffer.data())) return std::nullopt;
  VS_FIXEDFILEINFO* info = nullptr;
  UINT lengte = 0;
  // The root block "\" is returned as a pointer into buffer, so info is valid only while buffer
  // lives. The length check keeps the fields from being read out of a block that is too short.
  if (!VerQueryValueW(buffer.data(), L"\\", reinterpret_cast<void**>(&info), &lengte) || !info ||
      lengte < sizeof(VS_FIXEDFILEINFO))
    return std::nullopt;
  // Each DWORD packs two parts, high word first: MS 0x00010002 with LS 0x00030004 gives 1.2.3.4.
  return Versie{{HIWORD(info->dwFileVersionMS), LOWORD(info->dwFileVersionMS), HIWORD(info->dwFileVersionLS),
                 LOWORD(info->dwFileVersionLS)}};
}

namespace {

// The longest result is ten characters plus the terminator, so 16 bytes suffice. The cast makes a
// negative LONG print as its bit pattern, such as 0x800B0100.
std::string code_tekst(LONG code) {
  char t[16];
  std::snprintf(t, sizeof t, "0x%08lX", static_cast<unsigned long>(code));
  return t;
}

bool is_code(LONG uitkomst, HRESULT code) {
  return static_cast<unsigned long>(uitkomst) == static_cast<unsigned long>(code);
}

// One check by WinVerifyTrust; its state, which holds the signer's chain,
// stays open as long as this record.
class Vertrouwenscontrole {
 public:
  // Runs the whole verification at construction, without any dialog; uitkomst() then only hands
  // back the stored answer. The path is kept as a bare pointer, so bestand must outlive this
  // record: the destructor passes the same structure again.
  Vertrouwenscontrole(const fs::path& bestand, DWORD intrekking) {
    bestand_.cbStruct = sizeof bestand_;
    bestand_.pcwszFilePath = bestand.c_str();
    gegevens_.cbStruct = sizeof gegevens_;
    gegevens_.dwUIChoice = WTD_UI_NONE;
    gegevens_.fdwRevocationChecks = intrekking;
    // Only set when revocation is asked for; the root is left out of that check.
    if (intrekking != WTD_REVOKE_NONE) gegevens_.dwProvFlags = WTD_REVOCATION_CHECK_CHAIN_EXCLUDE_ROOT;
    gegevens_.dwUnionChoice = WTD_CHOICE_FILE;
    gegevens_.pFile = &bestand_;
    gegevens_.dwStateAction = WTD_STATEACTION_VERIFY;
    uitkomst_ = WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &actie_, &gegevens_);
  }
  // VERIFY left state allocated behind hWVTStateData, and only a second call with CLOSE on the
  // same structure frees it. Certificates obtained from ondertekenaar() are invalid afterwards.
  ~Vertrouwenscontrole() {
    gegevens_.dwStateAction = WTD_STATEACTION_CLOSE;
    (void)WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &actie_, &gegevens_);
  }
  // A copy would close the same state twice, and its pFile would still point into the source
  // record.
  Vertrouwenscontrole(const Vertrouwenscontrole&) = delete;
  Vertrouwenscontrole& operator=(const Vertrouwenscontrole&) = delete;

  LONG uitkomst() const { return uitkomst_; }
  // The certificate that signed the file, while this record lives.
  PCCERT_CONTEXT ondertekenaar() const {
    // Walks from the state data to the first signer and then to the first certificate of its
    // chain, the signer's own. Each step may give null, which ends up as a null result.
    CRYPT_PROVIDER_DATA* data = WTHelperProvDataFromStateData(gegevens_.hWVTStateData);
    CRYPT_PROVIDER_SGNR* ondertekening = data ? WTHelperGetProvSignerFromChain(data, 0, FALSE, 0) : nullptr;
    CRYPT_PROVIDER_CERT* certificaat = ondertekening ? WTHelperGetProvCertFromChain(ondertekening, 0) : nullptr;
    return certificaat ? certificaat->pCert : nullptr;
  }

 private:
  WINTRUST_FILE_INFO bestand_{};
  WINTRUST_DATA gegevens_{};
  GUID actie_ = WINTRUST_ACTION_GENERIC_VERIFY_V2;
  LONG uitkomst_ = 0;
};

// Serves the refusal text only; the decision rests on the fingerprint. Longer names are cut to fit
// the 256 wide characters, terminator included.
std::string onderwerp(PCCERT_CONTEXT c) {
  wchar_t naam[256] = {};
  CertGetNameStringW(c, CERT_NAME_SIMPLE_DISPLAY_TYPE, 0, nullptr, naam, 256);
  return smal(naam);
}

}  // namespace

// Accepts only when two independent conditions hold: Windows validates the signature, and the
// signing certificate is on the list. A valid signature by someone else is therefore refused.
Resultaat<void> controleer_handtekening(const fs::path& installatieprogramma,
                                        const std::vector<std::string>& ondertekenaars) {
  // An empty list refuses every file before Windows is asked.
  if (ondertekenaars.empty()) return Fout("deze Quorvel kent geen certificaat van de maker");
  auto controle = std::make_unique<Vertrouwenscontrole>(installatieprogramma, WTD_REVOKE_WHOLECHAIN);
  // Without an answer about revocation (offline, or a chain that names no
  // place to ask) the rest of the check still counts; a revoked certificate
  // never does.
  if (is_code(controle->uitkomst(), CERT_E_REVOCATION_FAILURE)) {
    logboek_regel("Updates zoeken: intrekking van het certificaat niet na te gaan (" +
                  code_tekst(controle->uitkomst()) + "), gecontroleerd zonder");
    // The second check is complete before the assignment destroys the first record and closes its
    // state.
    controle = std::make_unique<Vertrouwenscontrole>(installatieprogramma, WTD_REVOKE_NONE);
  }
  LONG uitkomst = controle->uitkomst();
  // The two specific codes come before the general test, which would otherwise catch them with a
  // vaguer text.
  if (is_code(uitkomst, TRUST_E_NOSIGNATURE))
    return Fout("geen Authenticode-handtekening (" + code_tekst(uitkomst) + ")");
  if (is_code(uitkomst, CERT_E_REVOKED))
    return Fout("het certificaat van de ondertekenaar is ingetrokken (" + code_tekst(uitkomst) + ")");
  if (uitkomst != ERROR_SUCCESS) return Fout("geen geldige Authenticode-handtekening (" + code_tekst(uitkomst) + ")");
  PCCERT_CONTEXT certificaat = controle->ondertekenaar();
  if (!certificaat) return Fout("de ondertekenaar van het installatieprogramma is niet te lezen");
  // The hash covers the complete encoded certificate, so a renewed certificate has another
  // fingerprint even under the same name, and needs its own entry in the list.
  auto vingerafdruk = sha256_van(std::string_view(reinterpret_cast<const char*>(certificaat->pbCertEncoded),
                                                  certificaat->cbCertEncoded));
  if (!vingerafdruk) return Fout(vingerafdruk.error());
  // This is an exact string comparison: entries must be written in the same form as sha256_van
  // returns, letter case included.
  if (std::find(ondertekenaars.begin(), ondertekenaars.end(), *vingerafdruk) != ondertekenaars.end()) return {};
  return Fout(vul_in("ondertekend door \"{0}\", niet door de maker (certificaat SHA-256 {1})",
                     {onderwerp(certificaat), *vingerafdruk}));
}

bool ondertekenaar_nodig() { return true; }

void post_update_uitkomst(void* venster, bool handmatig, std::unique_ptr<UpdateUitkomst> uitkomst) {
  // WM_UPDATE_UITSLAG of the main window.
  constexpr UINT WM_UPDATE_UITSLAG_BERICHT = WM_APP + 2;
  // Ownership moves into post_eigendom, which releases it to the message only once posting
  // succeeded.
  post_eigendom(static_cast<HWND>(venster), WM_UPDATE_UITSLAG_BERICHT, handmatig ? 1 : 0, std::move(uitkomst));
}
