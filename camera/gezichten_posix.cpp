// The Linux build has no face detector.

#include "camera/gezichten.h"
#include "kern/teksten.h"

Resultaat<std::vector<Gezicht>> zoek_gezichten_systeem(const Beeld&) { return Fout(tekst("GezichtNietMogelijk")); }
