#pragma once
// A photographed form made ready for the place finder: the page found against
// the background around it, its perspective put straight onto an upright page
// of the paper's proportions, and its light evened. A scan (a page without a
// background around it) is left as it is.

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "documenten/beeld.h"
#include "documenten/ocr.h"
#include "documenten/paginabeeld.h"
#include "invullen/plat.h"

struct Beeldpunt {
  double x = 0;
  double y = 0;
};

// A plane projective mapping, row by row; h[8] is 1.
using Homografie = std::array<double, 9>;

// The mapping that takes the four points van onto naar; none when three of
// them lie on a line.
std::optional<Homografie> homografie_van(const std::array<Beeldpunt, 4>& van, const std::array<Beeldpunt, 4>& naar);
// Where the mapping takes p (a point at infinity gives NaN coordinates).
Beeldpunt pas_toe(const Homografie& h, Beeldpunt p);

// The page's corners in the picture (top left, top right, bottom right,
// bottom left) where the page stands out against a darker background on at
// least two sides; a side whose edge is not in the picture runs along the
// picture's border. None for a picture that is all page (a scan), a page
// too small or no clear edges.
std::optional<std::array<Beeldpunt, 4>> vind_pagina(const Grijsbeeld& beeld);

// The light evened: every pixel divided by the paper's brightness around it
// (the bright end of each block, smoothed), so that paper is white and ink
// dark under a lamp that lights one side. A picture whose paper is even
// within 15 % comes back as it is.
Grijsbeeld effen_licht(const Grijsbeeld& beeld);

// A photographed page put upright: its picture, its recognised lines moved
// along (those that fall off the page or on its outer hundredth, where no
// form is printed, left out), and the mapping from its pixels back to the
// photo's.
struct RechtePagina {
  Beeld beeld;
  std::vector<OcrRegel> regels;
  Homografie naar_foto{};
};
// None when no page is found (the photo is then used as it is).
std::optional<RechtePagina> zet_pagina_recht(const Beeld& foto, std::span<const OcrRegel> regels);

// The lines of extra that have a word of two letters or digits and lie
// where no line of regels does (over half their height on the same rows and
// overlapping across), or only lines without such a word do (marks that
// recognition made of grey letters, which they replace), added to regels,
// which are then in order from the top.
// A word of regels that extra reads on the same spot with a colon after it
// gets the colon.
void voeg_ontbrekende_regels_toe(std::vector<OcrRegel>& regels, std::vector<OcrRegel> extra);

// A colon that recognition dropped after a word but that stands in the
// pixels of beeld (ink below 128): two small marks, one above the other,
// right after the word and nothing else there, or at the end of the word's
// box where recognition boxed the colon with the word. The word and its line
// get the colon back, so that "Beroep:" asks for what comes after it.
void vul_dubbelepunten_aan(const Grijsbeeld& beeld, std::vector<OcrRegel>& regels);

// What a photographed page needs besides its pixels: text recognition of
// the upright page (none when it cannot be done).
struct FotoDiensten {
  std::function<std::optional<std::vector<OcrRegel>>(const Beeld&)> herken;
};
// The platform's engine, made on the first page on the calling thread.
FotoDiensten echte_fotodiensten();

// A photographed page put upright (none when no page is found) and its text
// recognised again on the upright page with the noise taken down and the
// light evened: the photo's own recognition misses most lines of a page
// held at an angle under a lamp. The page's lines are those of the two that
// has more, with the lines only the other has added; the moved lines when
// recognition fails. The upright page is read a second time with its ink
// darkened, adding the lines only that finds.
std::optional<RechtePagina> zet_foto_recht_met(const Beeld& foto, std::span<const OcrRegel> regels,
                                               const FotoDiensten& diensten);

// Every page of a scanned document that turns out to be a photo of a page
// is replaced by the page put upright, with its lines; the mapping back to
// the photo per page (none for a page left as it was).
std::vector<std::optional<Homografie>> zet_fotos_recht_met(std::vector<Paginabeeld>& beelden,
                                                           std::vector<std::vector<OcrRegel>>& regels,
                                                           const FotoDiensten& diensten);
std::vector<std::optional<Homografie>> zet_fotos_recht(std::vector<Paginabeeld>& beelden,
                                                       std::vector<std::vector<OcrRegel>>& regels);
