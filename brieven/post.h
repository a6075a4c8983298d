#pragma once
// My post: the archive of the letters and documents the user has read, at
// most 300, newest first, with their whole text, in the protected file
// "mijn-post.dat" (compact JSON, members in key order). Every operation loads
// the file afresh and every change rewrites it whole, under the file's lock
// and on the list as the file holds it then, so that letters another process
// adds meanwhile stay (kern/beschermd.h); nothing is kept in memory between
// calls. A file that cannot be read loads as empty and is kept aside
// ("mijn-post.dat.kapot", ".kapot-2", ...) before a save would replace it.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "documenten/document.h"
#include "kern/bestand.h"
#include "kern/resultaat.h"

struct Poststuk {
  std::string datum;     // "YYYY-MM-DD HH:MM", local time it was shown
  std::string naam;      // the document's title
  std::string afzender;  // may be empty
  std::string pad;       // its file, empty for scans and texts
  std::string tekst;     // the whole text as shown
  std::string soort;     // one of POSTSOORTEN, or what the file said
  bool operator==(const Poststuk&) const = default;
};

inline constexpr std::size_t POST_MAXIMUM = 300;
// A larger file is not read, and a save leaves out the oldest letters
// rather than write one.
inline constexpr std::uint64_t POST_MAX_BYTES = 256ull << 20;
inline constexpr std::string_view POSTBESTAND = "mijn-post.dat";

std::vector<Poststuk> laad_mijn_post();
Resultaat<void> bewaar_mijn_post(const std::vector<Poststuk>& stukken);
// Changes the list as the file holds it now; wijzig returns false to leave it
// as it is.
Resultaat<void> wijzig_mijn_post(const std::function<bool(std::vector<Poststuk>&)>& wijzig);
// Records a shown document (unless the setting mijn_post is there and not
// "ja"); a failed save goes to the logbook and is returned, for the reading
// window to tell.
Resultaat<void> voeg_toe_aan_post(const Document& document, std::string_view pad);
// Removes the entry at that position (0 = newest); the list is always rewritten.
Resultaat<void> verwijder_uit_post(std::size_t index);
// The My post window's changes: they act on the entry that is still the
// chosen one (same datum, naam, pad and tekst) wherever it now stands, and do
// nothing when it is gone.
Resultaat<void> verwijder_poststuk(const Poststuk& gekozen);
Resultaat<void> zet_postsoort(const Poststuk& gekozen, std::string_view soort);
// Deletes "mijn-post.dat"; the letters' own files stay. A failure is reported
// only when the file is still there.
Resultaat<void> wis_mijn_post();

// "2 maart 2026, 14.05 - Belastingdienst - brief.pdf".
std::string post_regel(const Poststuk& stuk);

// The positions of the entries whose name, sender, date and text hold every
// word of the search text, ignoring case and common accents.
std::vector<std::size_t> zoek_in_post(const std::vector<Poststuk>& stukken, std::string_view zoektekst);
// Lower-cased, with à á â ä, è é ê ë, ì í î ï, ò ó ô ö and ù ú û ü plain.
std::string zonder_accenten(std::string_view tekst);

// The file's payload and back. Reading gives none for anything that is not
// a JSON array; its elements each give an entry.
std::string post_naar_json(const std::vector<Poststuk>& stukken);
// Appends one element of the payload: compact, members in key order.
void voeg_poststuk_json_toe(std::string& uit, const Poststuk& stuk);
std::optional<std::vector<Poststuk>> post_uit_json(std::string_view json);

// The platform seam: deletes the file, with the system's text on failure.
Resultaat<void> verwijder_postbestand(const fs::path& p);
