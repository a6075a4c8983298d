// The Linux build has no camera of its own; only the stand-in plays frames.

#include "camera/camera_toegang.h"

Resultaat<Camera> start_systeemcamera() { return Fout(camerafout_tekst()); }
