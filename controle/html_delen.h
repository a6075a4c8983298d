#pragma once
// The web-page check reads no document tree: the page is split once, front to
// back, into a flat list of tags and text runs. The splitter never fails and
// repairs nothing; whatever it cannot read as a tag or text is skipped.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct Attribuut {
  std::string naam;   // lower case
  std::string waarde;  // character references decoded; empty without a value
};

struct HtmlTag {
  std::string naam;  // lower case: ASCII letters, digits and "-"
  std::vector<Attribuut> attributen;  // source order, repeats kept; empty when closing
  bool sluitend = false;
  // Written as "<name ... />": an svg or math element closes itself with it.
  bool zelfsluitend = false;
};

// A run of text between tags, references decoded (lees_html_verwijzing),
// white space unchanged; never blank.
struct HtmlTekst {
  std::string tekst;
};

using HtmlDeel = std::variant<HtmlTag, HtmlTekst>;

std::vector<HtmlDeel> deel_html(std::string_view html);
// The same parts handed to elk one at a time, in page order, none kept: the
// walk of a large page holds only what it needs.
void deel_html_elk(std::string_view html, const std::function<void(HtmlDeel&&)>& elk);

// The trimmed value of the first attribute of that name; none when it is
// missing or blank. Later attributes of the same name are never read.
std::optional<std::string_view> html_attribuut(const std::vector<Attribuut>& attributen, std::string_view naam);

// The raw value of the first attribute of that name.
const std::string* eerste_attribuut(const std::vector<Attribuut>& attributen, std::string_view naam);

// White space collapsed to single spaces and trimmed; after 60 characters
// cut off with "…".
std::string normaliseer_tekst(std::string_view tekst);

// The text after the last "/" (all of it without one).
std::string na_laatste_schuine_streep(std::string_view tekst);

// True when the text holds nothing but white space.
bool is_leeg_of_wit(std::string_view tekst);
