#pragma once
// "--proef-werk": three dummy jobs of different lengths through the
// background-job runner with its real progress dialog.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kern/achtergrondwerk.h"

// The dummy job: progress text "Proef {naam}", sleeps ms, returns 42.
int werk_proef(Voortgang& voortgang, std::string_view naam, std::uint32_t ms);

// The mode; the one argument is the report path. 1 when a job had no value.
int proef_werk(const std::vector<std::string>& argumenten);
