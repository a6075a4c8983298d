#pragma once
// What a release sets at configure time (README, "Releasing an update"): the
// maker's mail address and privacy address, the update source with the
// fingerprints of the certificates that may sign its installers, and the
// SHA-256 of the model engine's archive. A build that sets none of them has
// no such address: its menu commands say so, its update check is not set up,
// and the engine archive is checked by HTTPS alone (its hash is logged).

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The maker's address for "Email Brennik" and the logbook by mail.
std::optional<std::string> maker_mailadres();
// The address for privacy questions that the privacy statement names.
std::optional<std::string> privacy_mailadres();
// The build's address of the download folder (https).
std::optional<std::string> uitgave_update_adres();
// The SHA-256 fingerprints (lower-case hexadecimal) of the certificates
// whose signature an installer offered as an update must carry.
std::vector<std::string> update_ondertekenaars();
// The SHA-256 of the engine archive (lower-case hexadecimal).
std::optional<std::string> uitgave_motor_sha256();

// The privacy statement in the interface language, with the privacy address
// filled in; where this copy has none, the statement says so.
std::string privacyverklaring();

// A SHA-256 fingerprint as people write it ("AB:CD:..." or "abcd..."): its 64
// lower-case hexadecimal digits, none when it is no such fingerprint.
std::optional<std::string> als_vingerafdruk(std::string_view tekst);
// The fingerprints of a list separated by ";"; what is no fingerprint is left out.
std::vector<std::string> vingerafdrukken(std::string_view lijst);

// The signers stand in the program file behind the marker
// "QuorvelOndertekenaars:", in a block of this size ended by a zero byte; the
// installer tests write a throw-away certificate's fingerprint there in a
// copy of the program (tests/installatie/zet_ondertekenaar.py), as they give
// a copy another version.
inline constexpr std::size_t ONDERTEKENAARS_BLOK = 512;
