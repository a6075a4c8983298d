#pragma once
// What a barcode or QR code says, in words a listener can follow: a payment
// request, a link, Wi-Fi details, a phone number, a mail address, a business
// card, a number, or else the text itself. The payment and link parsers also
// serve the reading window's Ctrl+Q and the task finder. Nothing here fails:
// a malformed code gives fewer details or, in the end, its own text.

#include <optional>
#include <string>
#include <string_view>

#include "documenten/gelezen_code.h"

// A payment request in the European payment QR layout (first line "BCD",
// fourth line "SCT"). Each field is empty when the code does not give it.
struct Betaalcode {
  std::string naam;          // the payee (line 6)
  std::string iban;          // the account number without spaces (line 7)
  std::string bedrag;        // the amount after "EUR", decimal comma (line 8)
  std::string omschrijving;  // the free description (line 11)
  std::string kenmerk;       // the structured payment reference (line 10)
  bool operator==(const Betaalcode&) const = default;
};

// The description of a code in the interface language: one or more lines
// separated by CR LF.
std::string beschrijf_code(const GelezenCode& code);

// The payment request the text is, if it is one.
std::optional<Betaalcode> lees_betaalcode(std::string_view tekst);

// The web address the whole text is (blanks around it aside): a text that
// begins with "http://" or "https://" in any case, or one that begins with
// "www." (then with "https://" in front), and holds no white space, no
// control or format characters and no bytes that are not UTF-8.
std::optional<std::string> vind_webadres(std::string_view tekst);

// One field of a Wi-Fi code ("WIFI:T:WPA;S:name;P:secret;;"): the value
// after the key ("S:" network, "P:" password; exact case) in the first field
// that starts with it, a backslash escaping the character after it. Empty
// when there is no such field.
std::string lees_wifi_velden(std::string_view wifi, std::string_view sleutel);

// The full name of a vCard: the rest of its first "FN:" or
// "FN;CHARSET=UTF-8:" line, trimmed; none when it has no such line.
std::optional<std::string_view> vcard_naamregel(std::string_view vcard);
