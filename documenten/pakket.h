#pragma once
// The ZIP packages of office files and e-books: the entry names and one entry
// as UTF-8 text. A reader opens its package once and reads its parts from it;
// a package opened from a file reads only its directory and the parts asked
// for, within the limits of the archive reader.

#include <string>
#include <string_view>
#include <vector>

#include "documenten/document.h"
#include "kern/bestand.h"
#include "kern/resultaat.h"
#include "kern/zip.h"

// The archive of the file: the text of a file that cannot be read (see
// leesfout_tekst), "LezenKapot" when it is no ZIP archive.
Resultaat<zip::Archief> open_pakket(const fs::path& p);
// The archive of bytes in memory; "LezenKapot" when they are no ZIP archive.
Resultaat<zip::Archief> pakket_uit_bytes(std::string bytes);
// One entry as UTF-8 text: "LezenKapot" when it is missing or cannot be read
// as stored or deflate data; the archive reader's description when reading,
// inflating, the checksum or the UTF-8 check fails.
Resultaat<std::string> pakketdeel_als_tekst(const zip::Archief& archief, std::string_view naam);
// The same entry handed on in pieces as it is inflated, never held whole, with
// the same failures; they are known only after the last piece, so on a failure
// the caller throws away what it made of the pieces.
Resultaat<void> pakketdeel_in_stukken(const zip::Archief& archief, std::string_view naam,
                                      const zip::DeelSchrijver& schrijf);

// A reader of one kind of package.
using PakketLezer = Resultaat<Document> (*)(const zip::Archief& archief, std::string_view titel);
// The reader over the package in these bytes.
Resultaat<Document> lees_pakketbytes(std::string bytes, std::string_view titel, PakketLezer lezer);

// The entry names in central-directory order; empty when the file cannot be
// read or is no ZIP archive.
std::vector<std::string> zip_namen(const fs::path& p);
// Opens the package and reads one entry (see above).
Resultaat<std::string> zipdeel_als_tekst(const fs::path& p, std::string_view naam);
