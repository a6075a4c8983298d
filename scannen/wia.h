#pragma once
// The WIA automation layer: the scanners WIA knows, and the self-check of
// the late-bound calls everything of WIA goes through. WIA objects live on a
// thread of their own in a single-threaded apartment; only the finished
// list or text crosses to the caller.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kern/resultaat.h"
#include "scannen/gescand.h"
#include "scannen/kanaal.h"

struct WiaApparaat {
  std::string id;    // the DeviceID
  std::string naam;  // the "Name" property, else the DeviceID
  bool glasplaat = true;
  bool invoer = false;
  bool operator==(const WiaApparaat&) const = default;
};

inline constexpr std::string_view WIA_ONVERWACHT = "WIA: onverwachte fout";
// The longest the list and a scan wait for a device: one that never answers
// ends the wait with a failure, and its thread is left to the device.
inline constexpr std::chrono::milliseconds WIA_LIJST_GRENS{60'000};
inline constexpr std::chrono::milliseconds WIA_SCAN_GRENS{15 * 60'000};

// The scanners (device type 1) of the device manager, in its order, each
// connected to once for its glass plate and feeder; or a failure text.
Resultaat<std::vector<WiaApparaat>> wia_apparaten();
// One scan with the device of this DeviceID from the feeder or the glass
// plate; a failure text that ends in its code where one is known. The feeder
// ends normally only when it is empty; any other failing transfer after some
// pages, or a page that cannot be saved or read, keeps the pages and carries
// the failure with them.
Resultaat<GescandePaginas> wia_scan(const std::string& id, bool invoer, std::uint32_t dpi);
// The same with another bound than WIA_SCAN_GRENS (tests).
Resultaat<GescandePaginas> wia_scan_binnen(const std::string& id, bool invoer, std::uint32_t dpi,
                                           std::chrono::milliseconds grens);
// The search's source: wia_apparaten as the one message.
void wia_scanners(Zender<Resultaat<std::vector<WiaApparaat>>> zender);
// The self-check on the system's Scripting.Dictionary, on a thread of its
// own: the report line "IDispatch-hulpjes: goed (...)\r\n" or a failure.
Resultaat<std::string> idispatch_proef();

// --- Shared by both builds and the tests. ---

// A number written as text: white space trimmed, an optional sign and at
// least one digit, within 32 bits; 0 for anything else.
std::int32_t getal_uit_tekst(std::string_view tekst);
// The glass plate and feeder of a device from its property 3086 (document
// handling capabilities): bit 1 a feeder, bit 2 a flatbed; a device without
// a feeder, or without the property, counts as a glass-plate scanner.
void zet_wia_bronnen(WiaApparaat& apparaat, std::optional<std::int32_t> mogelijkheden);
