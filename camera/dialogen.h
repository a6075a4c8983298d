#pragma once
// The camera's dialogs: the chooser, the letter held up to the camera, the
// photo told in words and the product found by its barcode. They run on the
// user-interface thread, put the camera and the look-ups in background jobs
// behind the progress dialog, and return what they made; the reading window
// shows it. camera/dialoogdelen.h holds their pieces.

#include <optional>

#include "documenten/beeld.h"
#include "documenten/document.h"
#include "kern/venster.h"
#include "taalmodel/dialogen.h"

// What a camera dialog made: a document read from the camera (a letter, a
// package; shown in the reading window and kept in the user's post), a text
// for a text window (a photo told in words, a product), or neither when the
// user cancelled or a message has said why.
struct Camerauitkomst {
  std::optional<Document> document;
  std::optional<Venstertekst> tekst;
};

// The chooser: letter, photo or product.
Camerauitkomst dialoog_camerakeuze(Venster eigenaar);
// A letter held up to the camera, read once it is well in view.
Camerauitkomst dialoog_camera_brief(Venster eigenaar);
// The text of one camera photo as a document; none when cancelled.
std::optional<Document> herken_camerafoto(Venster eigenaar, Beeld foto);
// What a photo taken with the camera after a countdown shows: faces and the
// model's description.
Camerauitkomst dialoog_foto(Venster eigenaar);
// A product by its barcode.
Camerauitkomst dialoog_product(Venster eigenaar);
