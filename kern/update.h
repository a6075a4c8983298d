#pragma once
// The update check: downloads the maker's download folder as one ZIP archive
// into the update folder, unpacks the installers whose names start with the
// product name, and reports the highest file version when it is newer than
// the running one and, in the Windows build, the installer carries a valid
// Authenticode signature by one of the maker's certificates.
//
// The address of the download folder is the setting `update_adres` when it
// is set, else the one the release configured (kern/uitgave.h); it must be
// https, except on a local host. The maker's certificates are the release's
// own. A copy without an address, or in the Windows build without the
// maker's certificates, is not set up for updates and checks nothing.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kern/bestand.h"
#include "kern/instellingen.h"
#include "kern/resultaat.h"
#include "kern/teksten.h"

// "Quorvel update" in the temporary folder.
fs::path updatemap();
// Deletes the update folder with everything in it.
void ruim_updatemap_op();

inline constexpr std::string_view UPDATE_ADRES_SLEUTEL = INSTELLING_UPDATE_ADRES;

struct Update {
  std::string versie;            // "0.0.0.18"
  fs::path installatieprogramma;  // in the update folder
};

// NietIngesteld: this copy has no update address, so nothing was checked.
enum class UpdateSoort { Geen, Fout, Gevonden, NietIngesteld };

// What the update thread reports to the main window.
struct UpdateUitkomst {
  UpdateSoort soort = UpdateSoort::Geen;
  std::string fout;  // with Fout
  Update update;     // with Gevonden
};

// Where updates come from and who must have signed them.
struct Updatebron {
  std::string adres;                        // the download folder
  std::vector<std::string> ondertekenaars;  // SHA-256 fingerprints of the maker's certificates
};
// The setting's address or the release's, and the release's certificates.
Updatebron updatebron();

// Checks the folder of updatebron() (none without an address); an installer
// that would be offered must carry a signature of the maker's certificates.
Resultaat<std::optional<Update>> zoek_update();
// The check as the main window gets it: NietIngesteld when this copy is not
// set up for updates, never "up to date".
UpdateUitkomst controleer_op_updates();
UpdateUitkomst controleer_op_updates_van(const Updatebron& bron);

// Refuses an installer (the text says why) or accepts it.
using Handtekeningcontrole = std::function<Resultaat<void>(const fs::path& installatieprogramma)>;

// The bounds of one check. An installer is far smaller than max_bytes; the
// archive is read from its file, never whole into memory.
struct UpdateGrenzen {
  std::uint64_t max_bytes = 300ull << 20;            // the downloaded archive
  std::int64_t totaal_ms = 30ll * 60 * 1000;         // the whole download
  std::chrono::milliseconds wacht_op_andere{30'000};  // for a check that is still running
};

// The check itself, against a given address and signature check (tests).
// While another check runs, this one waits for it at most wacht_op_andere
// and then fails with "er loopt al een andere updatecontrole".
Resultaat<std::optional<Update>> zoek_update_op(std::string_view adres, Handtekeningcontrole controle,
                                                const UpdateGrenzen& grenzen = {});

// The outcome of a check as the main window gets it; a failure is logged as
// "Updates zoeken: {}".
UpdateUitkomst update_uitkomst(const Resultaat<std::optional<Update>>& gevonden);

// Runs the check and posts the outcome to the window (an HWND) as
// WM_UPDATE_UITSLAG (WM_APP + 2): wParam 1 for a manual check, lParam an
// UpdateUitkomst made with new, which the receiver deletes.
void werk_updatecontrole(void* venster, bool handmatig);
// The same on a thread of its own; returns at once. Checks that overlap wait
// for each other, for a bounded time.
void start_updatecontrole(void* venster, bool handmatig);

// "{}.{}.{}.{}"
std::string versie_tekst(const Versie& v);
// The file version from an executable's version resource.
std::optional<Versie> bestandsversie(const fs::path& p);
// The same, read from the bytes of a PE file (the Linux build's way).
std::optional<Versie> versie_uit_pe(std::string_view bytes);

// --- The platform seam (update_win.cpp, update_posix.cpp). ---

// WinVerifyTrust in the Windows build, with revocation checked where Windows
// can; the signer's certificate must then be one of the ondertekenaars (by
// the SHA-256 of the certificate). The Linux build never runs an installer
// and accepts every file.
Resultaat<void> controleer_handtekening(const fs::path& installatieprogramma,
                                        const std::vector<std::string>& ondertekenaars);
// Whether this build needs the maker's certificates to offer an update.
bool ondertekenaar_nodig();
// Posts the boxed outcome to the main window, whose message then owns it;
// frees it when posting fails.
void post_update_uitkomst(void* venster, bool handmatig, std::unique_ptr<UpdateUitkomst> uitkomst);
