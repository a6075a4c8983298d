// The Linux build shows no windows: a dialog answers as if the user had
// closed it, and a progress dialog only waits for its job, ticking as the
// real one does.

#include <chrono>
#include <thread>

#include "kern/dialogen.h"

std::optional<std::int32_t> toon_dialoog_zo_mogelijk(Venster, const Dialoog&) { return KNOP_ANNULEREN; }
std::int32_t toon_dialoog(Venster, const Dialoog&) { return KNOP_ANNULEREN; }
