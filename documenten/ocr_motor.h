#pragma once
// The text recognition engine: Windows' own (Windows.Media.Ocr) in the
// Windows build, Tesseract in the Linux build. An OcrMotor is made for the
// interface language and recognises one page image at a time; it is made and
// used on one thread.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "documenten/beeld.h"
#include "documenten/ocr.h"
#include "kern/resultaat.h"

struct OcrUitslag {
  std::vector<OcrRegel> regels;
  double hoek = 0;  // text angle in degrees reported by the engine
  bool stippelrijen = false;  // rows of leader dots were painted out before reading
};

// One engine: the platform's, or (in tests) a scripted one.
struct OcrMotor {
  std::shared_ptr<void> platform;
  std::function<Resultaat<OcrUitslag>(const Beeld&)> herken;
  // The longest side the engine reads; a larger picture is reduced to it
  // first. 0: not known.
  std::uint32_t maatgrens = 0;
  // Milliseconds on a steady clock, for the time a page's readings share
  // (empty: the system's; tests give a clock of their own).
  std::function<std::uint64_t()> klok_ms;
};

// An engine for the interface language; the text of "OcrGeenTaal" when none
// of the languages can be used.
Resultaat<OcrMotor> maak_ocr_motor();
// Whether a picture is searched for rows of leader dots before it is read.
enum class Stippels { Zoeken, Overslaan };
// Recognises one image; boxes in pixels of the given image. Rows of leader
// dots are painted out first unless told to skip the search (a copy of a
// picture in which none were found).
Resultaat<OcrUitslag> herken_tekst(OcrMotor& motor, const Beeld& beeld, Stippels stippels = Stippels::Zoeken);
// A picture made ready for the engine before it is read (which needs no
// engine, so it may be made while one starts): the copy with its rows of
// leader dots painted out, or empty when none were found or searched for.
struct Leesbeeld {
  Beeld schoon;
};
Leesbeeld maak_leesbeeld(const Beeld& beeld, Stippels stippels = Stippels::Zoeken);

// The language tags tried for the interface language, in order.
std::vector<std::string> ocr_taalvolgorde(bool engels);

// What an engine read of one word and one line, in pixels of the image it
// recognised; the shared part of both engines turns these into OcrRegel.
struct RuwWoord {
  std::string tekst;
  bool heeft_rechthoek = true;  // false: the word's rectangle could not be read
  float x = 0, y = 0, breedte = 0, hoogte = 0;
};
struct RuweRegel {
  std::string tekst;
  std::vector<RuwWoord> woorden;
};

// The lines with their boxes scaled by factor (original width divided by the
// recognised width); lines whose text is only white space are dropped.
std::vector<OcrRegel> bouw_ocr_regels(const std::vector<RuweRegel>& ruw, float factor);
// The size limit for the engine: its maximum dimension but at least 1000,
// or 4000 when it cannot be read.
std::uint32_t ocr_maatgrens(std::optional<std::uint32_t> max_dimensie);

// How long the recognition of one page may take before it is cancelled:
// one reading, and all readings of a page together.
inline constexpr std::uint32_t OCR_WACHTGRENS_MS = 120'000;
// The time a page's readings share. Each reading (herken_tekst) may take
// what is left, and none is begun once it is spent.
class OcrPaginatijd {
 public:
  OcrPaginatijd(const OcrMotor& motor, std::uint32_t grens_ms = OCR_WACHTGRENS_MS);
  // Milliseconds left; 0 when spent.
  std::uint32_t over_ms() const;
  bool op() const { return over_ms() == 0; }
  std::uint32_t grens_ms() const { return grens_ms_; }

 private:
  std::function<std::uint64_t()> klok_;
  std::uint32_t grens_ms_;
  std::uint64_t einde_;
};
// Recognises with at most what is left of the page's time: the engine stops
// when it runs out, and a reading is not begun when nothing is left (both
// return the text of "OcrTeLang").
Resultaat<OcrUitslag> herken_tekst(OcrMotor& motor, const Beeld& beeld, const OcrPaginatijd& tijd,
                                   Stippels stippels = Stippels::Zoeken);
// The same for a picture made ready beforehand (maak_leesbeeld of beeld).
Resultaat<OcrUitslag> herken_tekst(OcrMotor& motor, const Beeld& beeld, const Leesbeeld& klaar,
                                   const OcrPaginatijd& tijd);
// The bound of the reading under way on this thread, which the engines keep
// to beside their own; 0: none beyond their own.
std::uint32_t ocr_leesgrens_ms();
// An engine's own bound, or that of the reading under way when it is less.
std::uint32_t ocr_leesgrens_ms(std::uint32_t eigen_ms);
// An engine whose recognition of one page gives up after grens_ms
// (maak_ocr_motor uses OCR_WACHTGRENS_MS).
Resultaat<OcrMotor> maak_ocr_motor_met_grens(std::uint32_t grens_ms);
enum class OcrWacht { Klaar, Verlopen, Afgebroken };
// Waits for a recognition in steps of at most 100 ms: wacht(ms) waits that
// long and returns true once the recognition has completed. Between steps the
// cancel flag (may be null) is read; after grens_ms the wait gives up.
OcrWacht wacht_op_herkenning(const std::function<bool(std::uint32_t)>& wacht, std::uint32_t grens_ms,
                             const std::atomic<bool>* afbreken);
// The Cancel of the job that recognises pages on this thread (null: none),
// read by the engine while it waits; document_uit_beelden sets it for its
// job's progress.
void zet_ocr_afbreekvlag(const std::atomic<bool>* vlag);
const std::atomic<bool>* ocr_afbreekvlag();

// Windows build: the value of a Windows Runtime IReference<double>, which is
// released in every case; none when it cannot be read.
std::optional<double> lees_getal_referentie(void* referentie);
