#include "brieven/herinneringen.h"

// The reminder store is not part of this build yet, so nothing is ever due.
void herinneringen_modus() {}
