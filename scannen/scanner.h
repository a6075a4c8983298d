#pragma once
// The chosen scanner: through which interface it is driven, under which
// identifier and name, with the other interfaces of the same device as its
// fallbacks. The user's choice is kept in the settings as one line of JSON,
// so that a later scan needs no search.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The interface that drives a scanner, with its stored text.
enum class ScannerSoort : std::uint8_t {
  Windows,  // "windows": Windows' own scanner interface
  Wia,      // "wia": WIA automation
  Escl,     // "escl": the eSCL network protocol over HTTP
};

struct Scanner {
  ScannerSoort soort = ScannerSoort::Escl;
  // Windows: the device-information id; WIA: the DeviceID; eSCL: the base
  // address (scheme, host, port and path) that request paths are appended to.
  std::string id;
  std::string naam;                    // shown in lists, progress texts and the logbook
  std::optional<std::string> reserve;  // eSCL base address of the same device (not for Escl)
  std::optional<std::string> wia;      // WIA DeviceID of the same device (Windows only)
  bool glasplaat = true;
  bool invoer = false;  // a document feeder
  bool operator==(const Scanner&) const = default;
};

std::string_view scannersoort_tekst(ScannerSoort soort);

// One compact JSON object with the seven members in alphabetical order:
// glasplaat, id, invoer, naam, reserve, soort, wia (absent texts are null).
std::string scanner_naar_json(const Scanner& scanner);
// The record of a stored object: "id" and "naam" must be strings and "soort"
// exactly one of the three texts; a missing or odd "glasplaat" counts as
// true, "invoer" as false; "reserve" and "wia" only when they are strings.
// Anything else gives none.
std::optional<Scanner> scanner_uit_json(std::string_view json);

// The stored choice, none when there is none that can be read.
std::optional<Scanner> laad_standaard_scanner();
// Stores the JSON form, then the name under "scanner", then logs
// "Standaardscanner: {naam}".
void bewaar_standaard_scanner(const Scanner& scanner);
