/*
 * Writes internal failures to the logbook and ends the process when an exception stays uncaught.
 * interne_fout logs place and message, then throws an InterneFout that carries the message alone.
 * The terminate handler that paniekhaak sets logs the other ways into std::terminate, without a
 * place, and aborts.
 */
#include "kern/paniek.h"

#include <cstdlib>
#include <exception>

#include "kern/logboek.h"

std::string beschrijf_fout(const char* bestand, unsigned regel, unsigned kolom, const std::string& bericht) {
  std::string plaats = std::string(bestand) + ":" + std::to_string(regel) + ":" + std::to_string(kolom);
  if (!bericht.empty()) plaats += ":\n" + bericht;
  return plaats;
}

void interne_fout(const std::string& bericht, std::source_location plaats) {
  std::string beschrijving = beschrijf_fout(plaats.file_name(), plaats.line(), plaats.column(), bericht);
  logboek_regel("FOUT: " + beschrijving);
  throw InterneFout(bericht);
}

namespace {

[[noreturn]] void bij_beeindigen() {
  std::string bericht = "beeindigd zonder afgehandelde uitzondering";
  // Null when std::terminate was reached with no exception in flight; the text above then stands.
  if (auto e = std::current_exception()) {
    try {
      std::rethrow_exception(e);
    } catch (const InterneFout&) {
      // Already written to the logbook where it happened.
      std::abort();
    } catch (const std::exception& x) {
      bericht = x.what();
    } catch (...) {
      bericht = "onbekende uitzondering";
    }
  }
  logboek_regel("FOUT: onbekende plaats:\n" + bericht);
  std::abort();
}

}  // namespace

void paniekhaak() {
  std::set_terminate(bij_beeindigen);
  installeer_systeemhaak();
}
