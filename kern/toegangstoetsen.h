#pragma once
// Access keys: the letters marked with "&" in the texts of a window or a
// dialog, one of its own for each text.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Access keys of the labelled controls of one window. A text that carries
// one marks it with "&" before its letter ("&Next", "P&revious"); "&&" is an
// ampersand shown as it is.
enum class Toetssoort {
  Vast,        // shown as it is (OK, Cancel): its key, if any, counts as taken
  Gemarkeerd,  // may carry a key; gets a free one when it has none or its letter is taken
  Letterlijk,  // plain text (a question, a field name): every "&" is shown, a key is added
};
struct Toetstekst {
  std::string tekst;
  Toetssoort soort = Toetssoort::Gemarkeerd;
};
// The texts with their keys, unique within the window (letters compared
// without case). Texts keep their marked key in the order given while its
// letter is free; a new key is the first free letter that starts a word,
// else any free letter or digit, looked for before a shortcut named in
// brackets or after a tab first. Only the letters A to Z and digits are
// chosen; a text with none free stays without a key.
std::vector<std::string> met_toegangstoetsen(const std::vector<Toetstekst>& teksten);
// The key letter of a marked text, upper case; none without a key.
std::optional<char32_t> toegangstoets(std::string_view gemarkeerd);
// A marked text as it is shown: without its key marks, "&&" as "&".
std::string zonder_toetsteken(std::string_view gemarkeerd);
// A plain text made safe to show as a marked one: every "&" doubled.
std::string als_letterlijk(std::string_view tekst);
