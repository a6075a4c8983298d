#pragma once
// The camera's dialogs: the chooser, the letter held up to the camera, the
// photo told in words and the product found by its barcode. They run on the
// user-interface thread, start from the reading window (and do nothing when
// it is not open), and put the camera and the look-ups in background jobs
// behind the progress dialog.

#include <optional>
#include <string>
#include <string_view>

#include "camera/camera_toegang.h"
#include "camera/product.h"
#include "documenten/document.h"
#include "kern/bestand.h"
#include "kern/dialogen.h"

// The setting that holds the user's consent to send barcode numbers to the
// product databases; only "ja" counts.
inline constexpr std::string_view INSTELLING_PRODUCT_INTERNET = "product_internet";

// Command-link ids.
inline constexpr std::int32_t KNOP_KIES_BRIEF = 3601, KNOP_KIES_FOTO = 3602, KNOP_KIES_PRODUCT = 3603;
inline constexpr std::int32_t KNOP_BRIEF_VERDER = 3501, KNOP_BRIEF_TOCH = 3502, KNOP_BRIEF_BESCHRIJF = 3503;
inline constexpr std::int32_t KNOP_PRODUCT_VERDER = 3701, KNOP_PRODUCT_LEZEN = 3702, KNOP_PRODUCT_BESCHRIJF = 3703;
inline constexpr std::int32_t KNOP_ONBEKEND_LEZEN = 3711, KNOP_ONBEKEND_BESCHRIJF = 3712;

// The chooser: letter, photo or product.
void dialoog_camerakeuze();
// A letter held up to the camera, read once it is well in view.
void dialoog_camera_brief();
// The text of one camera photo, shown in the reading window and kept in the
// user's post.
void herken_camerafoto(Venster eigenaar, Beeld foto);
// What a photo shows: faces and the model's description. Without a photo it
// takes one with the camera after a countdown.
void dialoog_foto(std::optional<CameraFoto> foto = std::nullopt);
// A product by its barcode.
void dialoog_product();

// --- The job bodies and the pieces, also used by the tests. ---

// The faces text and, when the model was asked, its answer or error text.
struct FotoBeschrijving {
  std::string gezichten;
  std::optional<Resultaat<std::string>> model;
};

Resultaat<std::optional<CameraFoto>> werk_foto_nemen(Voortgang& voortgang);
FotoBeschrijving werk_foto_beschrijven(Voortgang& voortgang, const CameraFoto& foto, bool model_klaar);
Document werk_foto_herkennen(Voortgang& voortgang, const std::string& naam, const std::vector<Beeld>& fotos);
Resultaat<std::optional<Product>> werk_product_opzoeken(Voortgang& voortgang, const std::string& code);

// "Camera 2026-03-05 14.07": the text of "CameraNaam" and the time to the
// minute.
std::string cameradocument_naam(const LokaleTijd& tijd);
// The text window's text of a photo, lines ending in CR LF.
std::string fototekst(bool donker, const FotoBeschrijving& beschrijving);
// Every CR LF turned into LF, then every LF into CR LF.
std::string met_crlf(std::string_view tekst);
// "Product - {name}", or "Product" for a product without a name.
std::string productvenster_titel(const Product& product);
// True only for the exact value "ja".
bool product_toestemming(const std::optional<std::string>& waarde);
