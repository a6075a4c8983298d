#pragma once
// Downloads one address to a file without holding the body in memory: the
// bytes go to a ".part" file beside the target, which takes the target's
// place only when the whole answer has arrived. A broken or stopped download
// continues later with a range request from the part file's size; a partial
// answer that starts elsewhere than was asked starts the part file again.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "kern/bestand.h"
#include "kern/http.h"

// Called after every chunk with the bytes in the part file and, when the
// server said so, the expected final size.
using DownloadVoortgang = std::function<void(std::uint64_t geschreven, std::optional<std::uint64_t> totaal)>;

inline constexpr std::int32_t DOWNLOAD_TIJDSLIMIET_MS = 120'000;
// A model of several gigabytes over a slow line fits in this.
inline constexpr std::int64_t DOWNLOAD_TOTAAL_MS = 12ll * 3600 * 1000;
// What a download leaves free on its disk, for the system and the user's own files.
inline constexpr std::uint64_t DOWNLOAD_RUIMTE_RESERVE = 256ull << 20;

struct DownloadGrenzen {
  std::int32_t tijdslimiet_ms = DOWNLOAD_TIJDSLIMIET_MS;  // every wait for the server
  std::int64_t totaal_ms = DOWNLOAD_TOTAAL_MS;            // the whole download, restarts included
  std::uint64_t max_bytes = UINT64_MAX;                   // the size of the file
};

// Success means the target holds the complete download. Failures: the HTTP
// client's text, the system's text for a file, the text of "Gestopt" (within
// a fraction of a second of the stop flag, also while the server is silent),
// "de server antwoordde {status}", "de download is onvolledig ({n} van {totaal} bytes)",
// "de download is te groot (meer dan {max} bytes)" (as soon as the
// announced or received size passes max_bytes; the part file is removed),
// or "DownloadGeenRuimte" when the announced size does not fit on the disk
// with DOWNLOAD_RUIMTE_RESERVE to spare (nothing of the body is written).
Resultaat<void> download_naar_bestand(std::string_view adres, const fs::path& doel, bool hervat,
                                      const DownloadVoortgang& voortgang, const std::atomic<bool>& stop,
                                      const DownloadGrenzen& grenzen = {});

// "map.zip" -> "map.zip.part"; a name without extension gets "..part".
fs::path deelbestand(const fs::path& doel);

// --- The platform seam for the part file (download_win.cpp, download_posix.cpp). ---

struct Schrijfbestand;
struct SchrijfbestandSluiter {
  void operator()(Schrijfbestand* b) const;
};
using SchrijfbestandPtr = std::unique_ptr<Schrijfbestand, SchrijfbestandSluiter>;

// Opens for writing, creating the file: at its end, or emptied.
Resultaat<SchrijfbestandPtr> open_schrijfbestand(const fs::path& p, bool toevoegen);
Resultaat<void> schrijf_in_bestand(Schrijfbestand& b, std::string_view bytes);
// Empties the file and writes from its start again.
Resultaat<void> leeg_schrijfbestand(Schrijfbestand& b);
