#pragma once
// The code places of the PDF reader's code search: where on a page of text
// a code can stand (pictures that can hold one, paths dense enough to form
// bars or modules, drawn annotations), and which areas of the page are drawn
// to search them. Which marks stand in a row as a code's do, and which paths
// touch, are worked out without comparing every two boxes; what they give is
// what comparing every two gives (the box functions at the end).

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "documenten/pdfium.h"

// A place searched for codes, known again on a later page by its key: a
// picture by its stored bytes, its size in pixels and its place on the page
// (a logo or a slide's background drawn on every page), a cluster of paths by
// the points of its paths (the same drawing on every slide).
struct Codeplek {
  FS_RECTF doos{};
  std::uint64_t sleutel = 0;  // 0: not known again
  // A picture drawn again on its page, at the same or a smaller size and the
  // same shape, as a larger or earlier drawing of it there: the page is first
  // searched without it.
  bool herhaling = false;
  // A cluster of rectangles turned off the page's axes: the angle they
  // share (radians, anticlockwise, below a quarter turn); 0 otherwise.
  float hoek = 0;
  // A cluster whose thin marks alone, bars or modules of a point or two,
  // can be a code's: drawn again finer when it reads as none.
  bool fijn = false;
};

// Where on a page of text a code can stand. A code is drawn as a picture, as
// paths close enough together to form bars or modules, or as the glyphs of
// a barcode font; a page with none of these is not rendered to be searched.
struct Codeplekken {
  bool hele_pagina = false;
  std::vector<Codeplek> beelden;    // page space
  std::vector<Codeplek> clusters;  // paths dense enough to hold a code
  std::vector<Codeplek> annotaties;  // drawn annotations, searched on every page
};

// Per picture, whether its samples can hold a code: by its key (its stored
// bytes, its size in pixels and its place), and by the key of how it looks
// (its decoded pixels), so that one picture drawn in many places has its
// samples judged once. Kept through a document's pages.
struct Beeldoordelen {
  std::unordered_map<std::uint64_t, bool> per_plek;
  std::unordered_map<std::uint64_t, bool> per_verschijning;
};

// What of the page is rendered for the code search; caller holds the lock
// and has the page loaded (its text read). A page whose barcode font may
// show a code, or whose drawn annotation has no rectangle to tell, is
// rendered whole (heel). glad and verschijningen (per picture's key, the key
// of its decoded pixels) are kept from page to page.
Codeplekken codeplekken(const PdfBinding& f, FPDF_PAGE pagina, bool heel, Beeldoordelen& glad,
                        std::unordered_map<std::uint64_t, std::uint64_t>& verschijningen);

// The page-space areas to render for the code search: every place that can
// hold a code with room for its quiet zone, leaving out the pictures and
// clusters of paths already searched on an earlier page, unchanged and in
// the same place, where no code was found. Areas that overlap are joined, so
// no code is cut in two and none is read twice; a page of many places is
// rendered as the one area around them all. Empty: nothing to search.
// Without herhalingen, the pictures drawn again on the page are left out too.
std::vector<FS_RECTF> zoekgebieden(const Codeplekken& plekken, const std::unordered_set<std::uint64_t>& doorzocht,
                                   bool herhalingen = true);
// How many clusters of paths an area (of zoekgebieden) holds, when one of
// them has thin marks that look like a code (Codeplek::fijn) or is turned
// (Codeplek::hoek) and the area fits drawn at dpi within grootste pixels
// either way; 0 otherwise. An area that reads fewer codes is drawn again at
// that size.
std::size_t fijn_te_tekenen(const Codeplekken& plekken, const FS_RECTF& gebied, float dpi, int grootste);
// The angles of the turned clusters (Codeplek::hoek) in an area, each once.
std::vector<float> draaiingen(const Codeplekken& plekken, const FS_RECTF& gebied);
// Whether two lists of areas are the same, area by area.
bool zelfde_gebieden(const std::vector<FS_RECTF>& a, const std::vector<FS_RECTF>& b);

// A box in page space (y up), as the library's rectangles.
struct Plekdoos {
  float links = 0, onder = 0, rechts = 0, boven = 0;
};

// Two marks (i < j) standing in a row along x (or in a column), and the step
// between their middles.
struct Rijpaar {
  float stap = 0;
  std::size_t i = 0, j = 0;
  bool operator==(const Rijpaar&) const = default;
};

// The step between two marks of nearly the same size standing in a row
// (langs_x) or a column, close enough for a code's marks; 0 when they do not.
float plek_stap_op_rij(const Plekdoos& a, const Plekdoos& b, bool langs_x);
// Every pair of marks with a step (plek_stap_op_rij above 0), in no set order.
std::vector<Rijpaar> plek_rijparen(const std::vector<Plekdoos>& vormen, bool langs_x);
// Whether two paths' boxes touch (within a few points).
bool plekken_raken(const Plekdoos& a, const Plekdoos& b);
// For every box, the first box (in the given order) of the group it
// belongs to: boxes that touch, directly or through others, are one group.
std::vector<std::size_t> raakgroepen(const std::vector<Plekdoos>& dozen);
