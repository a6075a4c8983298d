#pragma once
// The text finder of answer places, and the labels of every finder: places
// read from the recognised words of a line (leader dots, a word that ends in
// a colon, check-box characters, box characters of a row that takes one
// character in each), the labels on the left of a place or on the line above
// it, and the questions and options of check boxes.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "documenten/ocr.h"
#include "invullen/plat.h"

namespace antwoordplekken {

// How many words a text holds, parted by white space.
std::size_t aantal_woorden(std::string_view s);

// A word that begins with a check-box character.
bool is_vakwoord(const OcrWoord& w);

// A word of marks alone, as recognition reads a piece of a drawn line ("_",
// "-"): no letter, digit or box character in it.
bool is_streepje(const OcrWoord& w);

// Check-box characters in the text: one place per box word, the line's
// question before the first box (or the line's just above when that asks).
// Words of a row of boxes are no check boxes.
void vakjesregel(std::span<const OcrRegel> regels, std::size_t i, std::size_t pagina, float h,
                 const std::vector<bool>& kam, std::vector<Plek>& plekken);

// Dotted or underscored stretches: a place on the stretch, labelled by all
// words before it (after a row of boxes).
void stippelregel(std::span<const OcrRegel> regels, std::size_t i, std::size_t pagina, float h,
                  const std::vector<bool>& kam, std::vector<Plek>& plekken);

// Empty space after a word that ends in a colon, up to the next word, a
// drawn border or near the right edge of the page; the label starts after an
// earlier colon or row of boxes. A word of a row of boxes that ends in a
// colon is a misreading of its last box and asks for nothing.
void dubbelepuntregel(const Grijsbeeld& beeld, const OcrRegel& regel, std::size_t pagina, float h,
                      const std::vector<bool>& kam, std::vector<Plek>& plekken);

// A word that recognition read together with the square before it (the
// square ending at vak_rechts), without what it made of the square: a
// bracket or a bar always ("(Ja" is "Ja"), and any first letters ("Oja",
// "Dja", "Eja") while the width past the square and a space holds fewer
// letters than were read (a letter is about h / 2 wide) and the letter's
// share of the word's width lies mostly over the square.
std::string_view zonder_vakrand(const OcrWoord& w, float vak_rechts, float h);

// A word that is what recognition makes of an empty square of side zijde:
// up to three brackets, bars or round letters ("[]", "LJ]", "0", "DO", "1"),
// its top edge read as a "T" ("TO", "TD"), about as wide as the square. An
// option's label ends before it.
bool lijkt_vak(const OcrWoord& w, float zijde);

// The option words between a check box and the next box of its row (with a
// word that begins at the box and runs past it: the box read into it).
void woorden_tussen_vakjes(std::vector<Plek>& plekken, std::span<const OcrRegel> regels, float h);

// An option's first letter read small where the form writes it large: a
// square that recognition read into the word after it spoils that letter
// most, and on a coarse scan a letter whose capital has the same shape
// ("j", "o", "s", ...) differs from it only in size. When every other option
// of the row begins with a capital, so does this one.
void hoofdletter_na_vak(std::vector<Plek>& plekken, std::span<const OcrRegel> regels, float h);

// The label of a place whose row lies at y and that runs from x0 to x1: the
// words on its left (the first within 0.3 of the page's width, the others no
// further apart than 2.5 h), else the line just above it. With eigen, only
// the place's own label: the words stop before leaders, a box and a word
// that ends an earlier label in a colon, and the place's own left edge read
// as a word is left out: one that begins within a quarter of a line's height
// of x0, or reaches that far without a letter or digit ("[|"). A word that
// begins further left may then run up to half a line's height into the
// place, or in a row of boxes through its first box and that box's right
// side (vak from x0, with the 2 pixels' slack of a word's box): the label's
// last letters read together with the place's left side; one that runs on
// further holds the label read together with the boxes.
std::string label_links(std::span<const OcrRegel> regels, float x0, float x1, float y, float h, float W,
                        bool eigen = false, float vak = 0);

// The words of a line that belong to a row of boxes, each box a character
// of one answer: box words within a row already found in the grey image,
// any other word that lies whole within one (what recognition made of its
// boxes: "Ll", "|", "(E:"; a word that runs on past the row is one that the
// row was wrongly found in), and runs of four or more box characters about
// as wide as each other with nothing but the room of a group between them.
// A run that the image did not show (its boxes drawn too light) becomes a
// row of its own, its boxes square.
std::vector<bool> kamwoorden(std::span<const OcrRegel> regels, std::size_t i, std::size_t pagina, float h, float W,
                             std::vector<Plek>& plekken);

// The question that drawn check boxes answer: the words on their row left of
// the row's first box (after an earlier label that ends in a colon), else the
// line just above (its bottom within a line's height of the boxes' top) when
// it ends in a colon, looking past the rows of boxes above, as in a column
// of options under their question. Each box is then
// named by the question and its option.
void vraag_bij_getekende_vakjes(std::vector<Plek>& plekken, std::size_t van, std::span<const OcrRegel> regels,
                                float h);

}  // namespace antwoordplekken
