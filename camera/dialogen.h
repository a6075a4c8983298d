#pragma once
// The camera's dialogs: the chooser, the letter held up to the camera, the
// photo told in words and the product found by its barcode. They run on the
// user-interface thread, start from the reading window (and do nothing when
// it is not open), and put the camera and the look-ups in background jobs
// behind the progress dialog. The reading window and the scan dialog call
// them; camera/dialoogdelen.h holds their pieces.

#include "documenten/beeld.h"
#include "kern/dialogen.h"

// The chooser: letter, photo or product.
void dialoog_camerakeuze();
// A letter held up to the camera, read once it is well in view.
void dialoog_camera_brief();
// The text of one camera photo, shown in the reading window and kept in the
// user's post.
void herken_camerafoto(Venster eigenaar, Beeld foto);
// What a photo taken with the camera after a countdown shows: faces and the
// model's description.
void dialoog_foto();
// A product by its barcode.
void dialoog_product();
