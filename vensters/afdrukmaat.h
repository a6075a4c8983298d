#pragma once
// Printing page images (scans, photos): each image fills the printable area
// as far as its proportions allow, centred, one image per page.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "brieven/afdrukken.h"
#include "documenten/beeld.h"
#include "documenten/paginabeeld.h"
#include "kern/resultaat.h"

// Where an image goes on the page, in printer pixels.
struct Beeldplaats {
  int x = 0, y = 0;
  int breedte = 0, hoogte = 0;
  bool operator==(const Beeldplaats&) const = default;
};

// The image of beeld_breedte x beeld_hoogte pixels scaled by the smaller of
// the two ratios to fit vlak_breedte x vlak_hoogte (small images grow too),
// its size cut to whole pixels within the 32-bit range (an undefined scale,
// as for an image of no pixels, gives 0), and centred.
Beeldplaats plaats_beeld(std::int64_t vlak_breedte, std::int64_t vlak_hoogte, std::int64_t beeld_breedte,
                         std::int64_t beeld_hoogte);

// Windows build only: draws the image where plaats_beeld puts it on a page
// of vlak_breedte x vlak_hoogte pixels (nothing for an image of no pixels).
// False when drawing failed or the image's buffer does not match its size.
bool teken_beeld(Printer dc, const Beeld& beeld, int vlak_breedte, int vlak_hoogte);
// Windows build only: prints the images as the job "{naam} - Quorvel" on the
// chosen printer, one per page, and ends the job. The pages sent, or the
// text of "AfdrukkenMislukt" when the job could not start or a page failed;
// a failed job is aborted. The device context stays the caller's.
Resultaat<std::size_t> druk_beelden_op(Printer dc, const std::string& naam, const std::vector<Paginabeeld>& beelden);
