#pragma once
// The reminders as the user meets them: the form that makes one, the line
// that names one in lists, the list behind the main window's Reminders menu,
// and the announcement of due reminders, one task dialog each.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "brieven/herinneringen.h"
#include "kern/dialogen.h"

inline constexpr std::int32_t KNOP_GEDAAN = 4001;
inline constexpr std::int32_t KNOP_LATER = 4002;

// "3 March 2026 (tomorrow): pay the water bill - letter.pdf".
std::string herinnering_regel(const Herinnering& h);
// The announcement of one reminder.
Dialoog herinnering_dialoog(const Herinnering& h);

// The form, again and again until its date reads or the user cancels; then
// saves the reminder and says so.
void maak_herinnering(Venster eigenaar, const std::string& datum, const std::string& wat, const std::string& document);
// The list: make a new one, or choose one to remove it; until Cancel.
void toon_herinneringen(Venster eigenaar);
// Announces every due reminder; each answer is saved before the next. Done
// removes the reminder; any other answer marks it announced today; a dialog
// that could not be shown leaves it as it was.
void meld_herinneringen(Venster eigenaar);
// The same with its own way of showing a dialog (none: it was not shown).
using ToonDialoog = std::function<std::optional<std::int32_t>(Venster, const Dialoog&)>;
void meld_herinneringen_met(Venster eigenaar, const ToonDialoog& toon);
