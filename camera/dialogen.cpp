/*
 * Leads the user through the three uses of the camera: reading a letter, describing a photo and
 * looking up a product. The dialog functions ask the questions and choose the next step, while the
 * slow work runs in the werk_ functions under werk_met_voortgang. The routes cross: a frame left
 * over from one can go to herken_camerafoto or dialoog_foto without a new photo being taken. Each
 * route ends in a Camerauitkomst that holds a document or a window text, or nothing after a cancel
 * or a failure that was already shown.
 */
#include "camera/dialogen.h"

#include "camera/dialoogdelen.h"

#include <utility>

#include "camera/camera.h"
#include "camera/geleiding.h"
#include "camera/gezichten.h"
#include "documenten/code_uitleg.h"
#include "documenten/lezen.h"
#include "kern/achtergrondwerk.h"
#include "kern/dialogen.h"
#include "kern/instellingen.h"
#include "kern/logboek.h"
#include "kern/teksten.h"
#include "kern/utf8.h"
#include "taalmodel/bestanden.h"
#include "taalmodel/dialogen.h"
#include "taalmodel/vragen.h"
#include "vensters/delen/tekstvenster.h"

// ---------------------------------------------------------------------------
// The pieces

std::string cameradocument_naam(const LokaleTijd& tijd) {
  // Windows does not allow a colon in a file name. For a stamp of the form YYYY-MM-DD HH:MM:SS the
  // first 16 characters run up to and including the minutes.
  std::string stempel = utf8::vervang_alle(tijdstempel(tijd), ":", ".");
  return tekst("CameraNaam") + " " + stempel.substr(0, 16);
}

std::string met_crlf(std::string_view tekst) {
  // Going through bare line feeds first keeps existing pairs whole: "a\r\nb\nc" becomes "a\nb\nc"
  // and then "a\r\nb\r\nc". In one step the first pair would turn into "\r\r\n".
  return utf8::vervang_alle(utf8::vervang_alle(tekst, "\r\n", "\n"), "\n", "\r\n");
}

std::string fototekst(bool donker, const FotoBeschrijving& b) {
  std::string t;
  if (donker) t += tekst("FotoDonker") + "\r\n\r\n";
  t += tekst("FotoKopGezichten") + "\r\n" + b.gezichten + "\r\n\r\n";
  t += tekst("FotoKopBeschrijving") + "\r\n";
  // model has three states: none when the model was not asked, an error when asking failed, and
  // otherwise the description. The faces stand above it in all three.
  if (!b.model) return t + tekst("FotoGeenModel");
  if (!*b.model) return t + tekst_met("FotoModelFout", {b.model->error()});
  return t + met_crlf(**b.model);
}

std::string productvenster_titel(const Product& product) {
  if (product.naam.empty()) return tekst("ProductTitel");
  return vul_in("{0} - {1}", {tekst("ProductTitel"), product.naam});
}

// Only the exact value "ja" is consent. A missing setting, or any other value, makes
// dialoog_product ask again.
bool product_toestemming(const std::optional<std::string>& waarde) { return waarde && *waarde == "ja"; }

// ---------------------------------------------------------------------------
// The job bodies

Resultaat<std::optional<CameraFoto>> werk_foto_nemen(Voortgang& voortgang) { return neem_foto(voortgang); }

// The two halves stand apart: when the search for faces fails, its error text takes the place of
// the face description and the model is still asked. So this job has no failure of its own to
// return.
FotoBeschrijving werk_foto_beschrijven(Voortgang& voortgang, const CameraFoto& foto, bool model_klaar) {
  zet_voortgang(voortgang, tekst("FotoGezichtenZoeken"), 0);
  FotoBeschrijving b;
  auto gezichten = zoek_gezichten(foto.beeld);
  if (gezichten) {
    logboek_regel(vul_in("Gezichten: {0}", {std::to_string(gezichten->size())}));
    // The size of the picture goes along because faces are placed relative to it, and voorkant
    // because left and right swap for the user between a front and a back camera.
    b.gezichten = beschrijf_gezichten(*gezichten, foto.beeld.breedte, foto.beeld.hoogte, foto.voorkant);
  } else {
    logboek_regel(vul_in("Gezichtsherkenning: {0}", {gezichten.error()}));
    b.gezichten = gezichten.error();
  }
  if (model_klaar) {
    zet_voortgang(voortgang, tekst("KijkDuurt"), 0);
    // The job's own cancel flag is handed on, so that the question to the model can be stopped
    // while it runs.
    b.model = vraag_over_beeld(foto.beeld, BeeldVraag::Foto, &voortgang.afbreken);
  }
  return b;
}

Document werk_foto_herkennen(Voortgang& voortgang, const std::string& naam, const std::vector<Beeld>& fotos) {
  return document_uit_beelden(naam, fotos, &voortgang, voortgang_doorgeven, ScanInhoud::Brief);
}

// Three outcomes, which dialoog_product treats differently: an error when the lookup failed, empty
// when the code is unknown, and otherwise the product.
Resultaat<std::optional<Product>> werk_product_opzoeken(Voortgang& voortgang, const std::string& code) {
  zet_voortgang(voortgang, tekst_met("ProductZoekenTekst", {code}), 0);
  return zoek_product(code);
}

// ---------------------------------------------------------------------------
// The dialogs

namespace {

Dialoog keuzedialoog(std::string titel, std::string kop, std::string inhoud, std::uint16_t pictogram,
                     std::vector<std::pair<std::string, std::int32_t>> knoppen, std::uint32_t gewoon) {
  Dialoog d;
  d.titel = std::move(titel);
  d.kop = std::move(kop);
  d.tekst = std::move(inhoud);
  d.pictogram = pictogram;
  d.opdrachtknoppen = true;
  d.gewone_knoppen = gewoon;
  // The first button is the default, so knoppen must not be empty and the order in the caller's
  // list matters. It is read here, before the list is moved away on the next line.
  d.standaardknop = knoppen.front().second;
  d.knoppen = std::move(knoppen);
  return d;
}

// An empty document passes straight through, so a recognition without a result becomes an empty
// outcome, the same as a cancel.
Camerauitkomst als_document(std::optional<Document> document) { return {std::move(document), std::nullopt}; }
Camerauitkomst als_tekst(std::string titel, std::string tekst) {
  return {std::nullopt, Venstertekst{std::move(titel), std::move(tekst)}};
}

}  // namespace

Camerauitkomst dialoog_camerakeuze(Venster eigenaar) {
  Dialoog d = keuzedialoog(tekst("CameraKiesTitel"), tekst("CameraKiesKop"), tekst("CameraKiesTekst"), PICTOGRAM_GEEN,
                           {{tekst("KnopCameraBrief"), KNOP_KIES_BRIEF},
                            {tekst("KnopCameraFoto"), KNOP_KIES_FOTO},
                            {tekst("KnopCameraProduct"), KNOP_KIES_PRODUCT}},
                           GEWOON_ANNULEREN);
  switch (toon_dialoog(eigenaar, d)) {
    case KNOP_KIES_BRIEF: return dialoog_camera_brief(eigenaar);
    case KNOP_KIES_FOTO: return dialoog_foto(eigenaar, std::nullopt);
    case KNOP_KIES_PRODUCT: return dialoog_product(eigenaar);
    // Cancelling, closing and any other answer end here with an empty outcome.
    default: return {};
  }
}

std::optional<Document> herken_camerafoto(Venster eigenaar, Beeld foto) {
  // Fixed before the work starts, so the name carries the moment recognition began, not when it
  // finished.
  std::string naam = cameradocument_naam(lokale_tijd());
  std::vector<Beeld> fotos;
  fotos.push_back(std::move(foto));
  return werk_met_voortgang(eigenaar, tekst("CameraTitel"), tekst("ScanHerkennen"),
                            [naam, fotos = std::move(fotos)](Voortgang& v) mutable {
                              // Moved into a local so that the pictures are freed when the job
                              // ends, not when the closure goes. The body can therefore run only
                              // once with its photos.
                              auto eigen = std::move(fotos);
                              return werk_foto_herkennen(v, naam, eigen);
                            });
}

Camerauitkomst dialoog_camera_brief(Venster venster) {
  if (!vraag(venster, tekst("CameraTitel"), tekst("CameraUitleg"), true)) return {};
  // Only KNOP_BRIEF_VERDER comes round again, and each round starts a fresh camera job. The
  // explanation above is not repeated.
  for (;;) {
    auto uitkomst = werk_met_voortgang(venster, tekst("CameraTitel"), tekst("CameraKop"),
                                       [](Voortgang& v) { return werk_camera_brief(v); });
    // Two layers: an empty outer value means the job brought nothing back and ends silently, while
    // an error inside it is shown to the user.
    if (!uitkomst) return {};
    if (!*uitkomst) {
      melding(venster, tekst("CameraTitel"), uitkomst->error(), PICTOGRAM_WAARSCHUWING);
      return {};
    }
    // A reference into uitkomst, so the picture can be moved out without a copy. Each branch that
    // moves it also returns, so no later round sees the emptied frame.
    BriefUitkomst& brief = **uitkomst;
    if (brief.soort == BriefUitkomst::Soort::Afgebroken) return {};
    if (brief.soort == BriefUitkomst::Soort::Foto)
      return als_document(herken_camerafoto(venster, std::move(brief.beeld)));
    // What remains is a search that ended without a letter but with a frame, which the user can
    // still have read or described.
    Dialoog d = keuzedialoog(tekst("CameraTitel"), tekst("CameraGeenBriefKop"), tekst("CameraGeenBriefTekst"),
                             PICTOGRAM_WAARSCHUWING,
                             {{tekst("KnopCameraVerder"), KNOP_BRIEF_VERDER},
                              {tekst("KnopCameraToch"), KNOP_BRIEF_TOCH},
                              {tekst("KnopCameraBeschrijf"), KNOP_BRIEF_BESCHRIJF}},
                             GEWOON_ANNULEREN);
    switch (toon_dialoog(venster, d)) {
      case KNOP_BRIEF_VERDER: continue;
      case KNOP_BRIEF_TOCH: return als_document(herken_camerafoto(venster, std::move(brief.beeld)));
      case KNOP_BRIEF_BESCHRIJF: return dialoog_foto(venster, CameraFoto{std::move(brief.beeld), true});
      default: return {};
    }
  }
}

Camerauitkomst dialoog_foto(Venster venster) { return dialoog_foto(venster, std::nullopt); }

Camerauitkomst dialoog_foto(Venster venster, std::optional<CameraFoto> gegeven) {
  CameraFoto foto;
  // A photo from another route skips both the explanation and the countdown.
  if (gegeven) {
    foto = std::move(*gegeven);
  } else {
    if (!vraag(venster, tekst("FotoTitel"), tekst("FotoUitleg"), true)) return {};
    auto genomen = werk_met_voortgang(venster, tekst("FotoTitel"), tekst("FotoKop"),
                                      [](Voortgang& v) { return werk_foto_nemen(v); });
    if (!genomen) return {};
    if (!*genomen) {
      melding(venster, tekst("FotoTitel"), genomen->error(), PICTOGRAM_WAARSCHUWING);
      return {};
    }
    // The third layer: no result from the job, a failure of the camera, and here a cancel during
    // the countdown. The three stars below strip them in that order.
    if (!**genomen) return {};
    foto = std::move(***genomen);
  }
  (void)taalmodel_nodig_dialoog(venster, false);
  // Asked after the dialog about the model, so that a model that arrived during it counts. The
  // dialog's own answer is ignored: without a model the faces are still described.
  bool model_klaar = taalmodel_aanwezig();
  // Must come before the job is set up, because the photo is moved into its closure there and foto
  // is left without its pixels.
  bool donker = beoordeel_camerabeeld(foto.beeld) == CameraAdvies::Donker;
  auto beschrijving = werk_met_voortgang(venster, tekst("FotoTitel"), tekst("FotoBezig"),
                                         [foto = std::move(foto), model_klaar](Voortgang& v) {
                                           return werk_foto_beschrijven(v, foto, model_klaar);
                                         });
  if (!beschrijving) return {};
  return als_tekst(tekst("FotoTitel"), fototekst(donker, *beschrijving));
}

Camerauitkomst dialoog_product(Venster venster) {
  if (!vraag(venster, tekst("ProductTitel"), tekst("ProductUitleg"), true)) return {};
  // Lives outside the loop because uitkomst ends with each round, while the code and its picture
  // are needed further down. The loop is left by break only when a code was found.
  StreepjesUitkomst gevonden;
  for (;;) {
    auto uitkomst = werk_met_voortgang(venster, tekst("ProductTitel"), tekst("ProductKop"),
                                       [](Voortgang& v) { return werk_camera_streepjescode(v); });
    if (!uitkomst) return {};
    if (!*uitkomst) {
      melding(venster, tekst("ProductTitel"), uitkomst->error(), PICTOGRAM_WAARSCHUWING);
      return {};
    }
    StreepjesUitkomst& u = **uitkomst;
    if (u.soort == StreepjesUitkomst::Soort::Afgebroken) return {};
    if (u.soort == StreepjesUitkomst::Soort::Gevonden) {
      gevonden = std::move(u);
      break;
    }
    Dialoog d = keuzedialoog(tekst("ProductTitel"), tekst("ProductNietsKop"), tekst("ProductNietsTekst"),
                             PICTOGRAM_WAARSCHUWING,
                             {{tekst("KnopProductVerder"), KNOP_PRODUCT_VERDER},
                              {tekst("KnopProductLezen"), KNOP_PRODUCT_LEZEN},
                              {tekst("KnopCameraBeschrijf"), KNOP_PRODUCT_BESCHRIJF}},
                             GEWOON_ANNULEREN);
    switch (toon_dialoog(venster, d)) {
      case KNOP_PRODUCT_VERDER: continue;
      case KNOP_PRODUCT_LEZEN: return als_document(herken_camerafoto(venster, std::move(u.beeld)));
      case KNOP_PRODUCT_BESCHRIJF: return dialoog_foto(venster, CameraFoto{std::move(u.beeld), true});
      default: return {};
    }
  }
  // A reference into gevonden. It stays good to the end, since the branches below move only the
  // picture out of it.
  const GelezenCode& code = gevonden.code;
  if (!geldige_streepjescode(code.tekst)) {
    // Not a product barcode: told as it is, never sent anywhere.
    return als_tekst(tekst("ProductTitel"), vul_in("{0}\r\n{1}", {code.soort, beschrijf_code(code)}));
  }
  // A refusal is not stored, so the question returns next time, and the user still gets the number
  // itself. Consent is stored before the first lookup, so later products go straight on.
  if (!product_toestemming(lees_instelling(INSTELLING_PRODUCT_INTERNET))) {
    if (!vraag(venster, tekst("ProductInternetKop"), tekst("ProductInternetTekst"), true))
      return als_tekst(tekst("ProductTitel"), tekst_met("ProductAlleenNummer", {code.tekst}));
    zet_instelling(INSTELLING_PRODUCT_INTERNET, "ja");
  }
  // The number is copied into the job, so the closure does not lean on gevonden.
  auto opgezocht = werk_met_voortgang(venster, tekst("ProductTitel"), tekst("ProductZoeken"),
                                      [nummer = code.tekst](Voortgang& v) { return werk_product_opzoeken(v, nummer); });
  if (!opgezocht) return {};
  if (!*opgezocht) {
    melding(venster, tekst("ProductMislukt"), opgezocht->error(), PICTOGRAM_WAARSCHUWING);
    return {};
  }
  // An unknown product is not a failure: it falls through to the dialog below instead of the
  // warning above.
  if (const auto& product = **opgezocht) {
    logboek_regel(vul_in("Product gevonden bij {0}.", {product->bron}));
    return als_tekst(productvenster_titel(*product), producttekst(*product));
  }
  Dialoog d = keuzedialoog(tekst("ProductTitel"), tekst("ProductOnbekendKop"),
                           tekst_met("ProductOnbekendTekst", {code.tekst}), PICTOGRAM_INFORMATIE,
                           {{tekst("KnopProductLezen"), KNOP_ONBEKEND_LEZEN},
                            {tekst("KnopCameraBeschrijf"), KNOP_ONBEKEND_BESCHRIJF}},
                           GEWOON_SLUITEN);
  switch (toon_dialoog(venster, d)) {
    // The frame in which the barcode was found is used again, so the user need not hold up the
    // product a second time.
    case KNOP_ONBEKEND_LEZEN: return als_document(herken_camerafoto(venster, std::move(gevonden.beeld)));
    case KNOP_ONBEKEND_BESCHRIJF: return dialoog_foto(venster, CameraFoto{std::move(gevonden.beeld), true});
    default: return {};
  }
}
