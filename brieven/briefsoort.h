#pragma once
// What kind of letter a text is, and who sent it: two small classifiers over
// the plain text of a letter, for My post, the task details, appointments
// and replies. Neither ever fails.

#include <array>
#include <string>
#include <string_view>

// The seven kinds of letter, in their fixed order (ties go to the earlier
// kind; menus list them so). The display text is "PostSoort_" + the word.
inline constexpr std::array<std::string_view, 7> POSTSOORTEN = {"belasting", "zorg",    "bank",  "gemeente",
                                                                "lasten",    "inkomen", "overig"};
std::string postsoort_tekst(std::string_view soort);

// The kind whose keywords the text holds most often; "overig" without any.
std::string soort_van_brief(std::string_view tekst);

// The sender line: the first line that is no page mark or envelope heading
// (in either interface language); after "Van:" or "From:" the rest of it;
// empty when that line is longer than 60 characters or holds no letter.
std::string afzender_van_brief(std::string_view tekst);
