#pragma once
// The skeleton of a reply letter, made without the language model: the
// user's own details, the addressee, place and date, subject, the reference
// of the letter being answered, salutation, the standard paragraph of the
// kind of letter, the user's wishes, closing and signature.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "invullen/gegevens.h"

// The six kinds of reply letter, in the order of the choice list. Their names
// are the texts "Brief_" + word, their paragraphs "BriefTekst_" + word.
inline constexpr std::array<std::string_view, 6> BRIEFSOORTEN = {"bezwaar", "opzeggen", "vraag",
                                                                 "uitstel", "fout",     "vrij"};

// The letter's lines joined with CR LF (none after the last), in the interface
// language, with My details loaded afresh and today's date.
std::string brief_opzet(std::string_view soort, std::string_view wensen, std::string_view afzender,
                        std::string_view titel, std::string_view brieftekst);
// The same with the details given.
std::string brief_opzet_met(const MijnGegevens& gegevens, std::string_view soort, std::string_view wensen,
                            std::string_view afzender, std::string_view titel, std::string_view brieftekst);

// The reference of the letter being answered: the rest of the first line that
// opens with a reference word ("ons kenmerk", "klantnummer", ...) and holds a
// digit after it, cut at two spaces in a row and trimmed.
std::optional<std::string> zoek_kenmerk(std::string_view brieftekst);
