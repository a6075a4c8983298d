#pragma once
// The pieces of the camera's dialogs (camera/dialogen.h): the photo dialog
// for a photo in hand, the job bodies, the texts they put together, and the
// ids and the setting they use.

#include <optional>
#include <string>
#include <string_view>

#include "camera/camera_toegang.h"
#include "camera/dialogen.h"
#include "camera/product.h"
#include "documenten/document.h"
#include "kern/achtergrondwerk.h"
#include "kern/bestand.h"

// The setting that holds the user's consent to send barcode numbers to the
// product databases; only "ja" counts.
inline constexpr std::string_view INSTELLING_PRODUCT_INTERNET = "product_internet";

// Command-link ids.
inline constexpr std::int32_t KNOP_KIES_BRIEF = 3601, KNOP_KIES_FOTO = 3602, KNOP_KIES_PRODUCT = 3603;
inline constexpr std::int32_t KNOP_BRIEF_VERDER = 3501, KNOP_BRIEF_TOCH = 3502, KNOP_BRIEF_BESCHRIJF = 3503;
inline constexpr std::int32_t KNOP_PRODUCT_VERDER = 3701, KNOP_PRODUCT_LEZEN = 3702, KNOP_PRODUCT_BESCHRIJF = 3703;
inline constexpr std::int32_t KNOP_ONBEKEND_LEZEN = 3711, KNOP_ONBEKEND_BESCHRIJF = 3712;

// The photo dialog on a photo in hand (none: it takes one with the camera).
Camerauitkomst dialoog_foto(Venster eigenaar, std::optional<CameraFoto> foto);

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
