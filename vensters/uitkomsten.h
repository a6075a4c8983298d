#pragma once
// What the camera's and the model's dialogs made, shown by the reading
// window: a document in the reading window itself, a text in a text window
// over it, or, when they made nothing, the keyboard focus back on the
// reading window's text field. The dialogs never show anything of their own
// results; the reading window's commands and the scan dialog call them
// through here.

#include <functional>
#include <optional>
#include <string_view>

#include "camera/dialogen.h"
#include "kern/dialogen.h"
#include "taalmodel/dialogen.h"
#include "vensters/delen/tekstvenster.h"
#include "vensters/leesvenster.h"

// Where a result goes: the reading window and the text window, or
// stand-ins in tests.
struct Toonplekken {
  std::function<void(LaadUitkomst, bool bewaar_in_post)> document = &toon_document;
  std::function<void(Venster eigenaar, std::string_view titel, std::string_view tekst)> tekst = &toon_tekstvenster;
  std::function<void()> focus = &focus_op_leesvenster;
};

// The text in a text window owned by eigenaar; without one, the focus back.
void toon_venstertekst(Venster eigenaar, std::optional<Venstertekst> antwoord, const Toonplekken& plekken = {});
// A camera's document in the reading window, chosen by the user and kept in
// My post; its text in a text window owned by eigenaar; or the focus back.
void toon_camerauitkomst(Venster eigenaar, Camerauitkomst uitkomst, const Toonplekken& plekken = {});

// The camera's commands: the chooser, a letter, a photo, a product.
enum class Cameraopdracht { Kiezen, Brief, Foto, Product };
// The command's dialog over the reading window and what it made shown as
// above; nothing without the reading window.
void camera_opdracht(Cameraopdracht opdracht);
