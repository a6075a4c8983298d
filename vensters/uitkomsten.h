#pragma once
// What the scan dialog's, the camera's and the model's dialogs made, shown by
// the reading window: a document in the reading window itself, a text in a text window
// over it, or, when they made nothing, the keyboard focus back on the
// reading window's text field. The dialogs never show anything of their own
// results; the reading window's commands call them through here.

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "camera/dialogen.h"
#include "kern/dialogen.h"
#include "kern/venster.h"
#include "scannen/scandialoog.h"
#include "taalmodel/dialogen.h"
#include "vensters/delen/tekstvenster.h"
#include "vensters/leesvenster.h"

// Where a result goes: the reading window and the text window, or
// stand-ins in tests.
struct Toonplekken {
  std::function<void(LaadUitkomst, bool bewaar_in_post)> document = &toon_document;
  std::function<void(Venster eigenaar, std::string_view titel, std::string_view tekst)> tekst = &toon_tekstvenster;
  std::function<void()> focus = &focus_op_leesvenster;
  std::function<void(Venster eigenaar, const std::string& kop, const std::string& tekst, std::uint16_t pictogram)>
      melding = &::melding;
};

// The text in a text window owned by eigenaar; without one, the focus back.
void toon_venstertekst(Venster eigenaar, std::optional<Venstertekst> antwoord, const Toonplekken& plekken = {});
// A camera's document in the reading window, chosen by the user and kept in
// My post; its text in a text window owned by eigenaar; or the focus back.
void toon_camerauitkomst(Venster eigenaar, Camerauitkomst uitkomst, const Toonplekken& plekken = {});

// A scan in the reading window, kept in My post, then the message that the
// scan is done and the focus back; a camera's outcome as above; or the focus
// back.
void toon_scanuitkomst(Venster eigenaar, Scanuitkomst uitkomst, const Toonplekken& plekken = {});
// The Scan command over the reading window; nothing without one.
void scan_opdracht();

// The camera's commands: the chooser, a letter, a photo, a product.
enum class Cameraopdracht { Kiezen, Brief, Foto, Product };
// The command's dialog over the reading window and what it made shown as
// above; nothing without the reading window.
void camera_opdracht(Cameraopdracht opdracht);
