#include "camera/geleiding.h"

#include <array>

#include "camera/product.h"
#include "documenten/codes_lezen.h"
#include "kern/achtergrondwerk.h"
#include "kern/logboek.h"
#include "kern/teksten.h"

using std::chrono::milliseconds;

namespace {

long long hele_seconden(milliseconds van, milliseconds tot) {
  return std::chrono::duration_cast<std::chrono::seconds>(tot - van).count();
}

bool geen_brief(CameraAdvies a) { return a == CameraAdvies::GeenBrief || a == CameraAdvies::GeenTekst; }

}  // namespace

long long Briefgeleiding::seconden(milliseconds nu) const { return hele_seconden(begin_, nu); }

bool Briefgeleiding::te_lang(milliseconds nu) const { return seconden(nu) >= BRIEF_MAX_DUUR.count(); }

BriefStap Briefgeleiding::beeld(CameraAdvies advies, milliseconds nu) {
  BriefStap stap;
  if (advies != CameraAdvies::Goed) {
    vorige_goed_ = false;
    if (geen_brief(advies)) {
      if (!geen_brief_sinds_) geen_brief_sinds_ = nu;
      if (hele_seconden(*geen_brief_sinds_, nu) >= BRIEF_GEEN_BRIEF_DUUR.count()) {
        stap.einde = BriefStap::Einde::GeenBrief;
        return stap;
      }
    } else {
      geen_brief_sinds_.reset();
    }
  } else {
    geen_brief_sinds_.reset();
    if (vorige_goed_) {
      stap.einde = BriefStap::Einde::Foto;
      stap.zeg = "CameraGenomen";
      return stap;
    }
    vorige_goed_ = true;
  }
  if (!gezegd_ || *gezegd_ != advies || hele_seconden(gezegd_op_, nu) >= BRIEF_HERHAAL_NA.count()) {
    stap.zeg = "Camera" + std::string(advies_naam(advies));
    gezegd_ = advies;
    gezegd_op_ = nu;
  }
  return stap;
}

long long Streepjesgeleiding::seconden(milliseconds nu) const { return hele_seconden(begin_, nu); }

StreepjesStap Streepjesgeleiding::zonder_code(milliseconds nu, const std::function<bool()>& donker) {
  static constexpr std::array<const char*, 3> TIPS = {"ProductTipDraai", "ProductTipAfstand", "ProductTipStil"};
  StreepjesStap stap;
  if (seconden(nu) >= CODE_MAX_DUUR.count()) {
    stap.niet_gevonden = true;
    return stap;
  }
  if (hele_seconden(laatste_tip_, nu) >= CODE_TIP_NA.count()) {
    if (donker()) {
      stap.zeg = "CameraDonker";
    } else {
      stap.zeg = TIPS[teller_ % TIPS.size()];
      ++teller_;
    }
    laatste_tip_ = nu;
  }
  return stap;
}

std::optional<std::size_t> kies_code(const std::vector<GelezenCode>& codes) {
  if (codes.empty()) return std::nullopt;
  for (std::size_t i = 0; i < codes.size(); ++i)
    if (geldige_streepjescode(codes[i].tekst)) return i;
  return 0;
}

Resultaat<BriefUitkomst> werk_camera_brief(Voortgang& voortgang, const CameraOmgeving& omgeving) {
  auto camera = omgeving.open();
  if (!camera) return Fout(camera.error());
  Klok& klok = *omgeving.klok;
  omgeving.zeg(voortgang, tekst("CameraBegin"));
  Briefgeleiding geleiding(klok.nu());
  for (;;) {
    if (geleiding.te_lang(klok.nu())) return Fout(tekst("CameraTeLang"));
    if (voortgang.afbreken.load()) return BriefUitkomst{BriefUitkomst::Soort::Afgebroken, {}};
    auto beeld = neem_camerabeeld(*camera);
    if (!beeld) return Fout(beeld.error());
    const CameraAdvies advies = beoordeel_camerabeeld(*beeld);
    const auto nu = klok.nu();
    BriefStap stap = geleiding.beeld(advies, nu);
    if (stap.einde == BriefStap::Einde::GeenBrief) {
      logboek_regel("Camera: " + std::to_string(BRIEF_GEEN_BRIEF_DUUR.count()) + " s geen brief in beeld (" +
                    std::string(advies_naam(advies)) + ").");
      return BriefUitkomst{BriefUitkomst::Soort::GeenBriefGezien, std::move(*beeld)};
    }
    if (stap.zeg) omgeving.zeg(voortgang, tekst(*stap.zeg));
    if (stap.einde == BriefStap::Einde::Foto) {
      logboek_regel("Camera: foto genomen na " + std::to_string(geleiding.seconden(nu)) + " s.");
      return BriefUitkomst{BriefUitkomst::Soort::Foto, std::move(*beeld)};
    }
  }
}

Resultaat<StreepjesUitkomst> werk_camera_streepjescode(Voortgang& voortgang, const CameraOmgeving& omgeving) {
  auto camera = omgeving.open();
  if (!camera) return Fout(camera.error());
  Klok& klok = *omgeving.klok;
  omgeving.zeg(voortgang, tekst("ProductBegin"));
  Streepjesgeleiding geleiding(klok.nu());
  for (;;) {
    if (voortgang.afbreken.load()) return StreepjesUitkomst{StreepjesUitkomst::Soort::Afgebroken, {}, {}};
    auto beeld = neem_camerabeeld(*camera);
    if (!beeld) return Fout(beeld.error());
    std::vector<GelezenCode> codes = lees_codes(*beeld, 1);
    const auto nu = klok.nu();
    if (auto i = kies_code(codes)) {
      omgeving.zeg(voortgang, tekst("ProductGevonden"));
      logboek_regel("Camera: code gevonden na " + std::to_string(geleiding.seconden(nu)) + " s (" + codes[*i].soort +
                    ").");
      return StreepjesUitkomst{StreepjesUitkomst::Soort::Gevonden, std::move(codes[*i]), std::move(*beeld)};
    }
    StreepjesStap stap =
        geleiding.zonder_code(nu, [&] { return beoordeel_camerabeeld(*beeld) == CameraAdvies::Donker; });
    if (stap.niet_gevonden) {
      logboek_regel("Camera: " + std::to_string(CODE_MAX_DUUR.count()) + " s geen streepjescode gevonden.");
      return StreepjesUitkomst{StreepjesUitkomst::Soort::NietGevonden, {}, std::move(*beeld)};
    }
    if (stap.zeg) omgeving.zeg(voortgang, tekst(*stap.zeg));
  }
}
