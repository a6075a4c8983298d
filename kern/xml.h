#pragma once
// The XML event reader: a small pull parser over text in memory, or over
// text that arrives in pieces.
//
// It reports, in document order: start tag, end tag, empty-element tag (a tag
// closed by "/>" is one event of its own), text, CDATA section, comment, XML
// declaration, processing instruction, document type declaration and the end
// of the input. Names and values are handed out raw (views into the input);
// attributes are parsed on request and references resolved on request.
//
// Reading errors: an end tag that does not match the open start tag, an end
// tag with no open element, markup not closed before the end of the input, a
// tag without a name, nesting deeper than the limit. After an error every
// further call gives the same error. Elements still open at the end of the
// input are no error. A UTF-8 byte-order mark at the very start is skipped.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kern/resultaat.h"

namespace xml {

enum class Soort {
  Start,        // <naam ...>
  Eind,         // </naam>
  Leeg,         // <naam .../>
  Tekst,        // raw text between two tags, white space included
  CData,        // <![CDATA[...]]>
  Commentaar,   // <!--...-->
  Declaratie,   // <?xml ...?>
  Instructie,   // <?doel ...?>
  Doctype,      // <!DOCTYPE ...>
  EindeInvoer,
};

struct Gebeurtenis {
  Soort soort = Soort::EindeInvoer;
  // Start, Eind, Leeg: the qualified name ("w:p"); Instructie and Declaratie:
  // the target ("xml"); otherwise empty.
  std::string_view naam;
  // Start and Leeg: the raw attribute part after the name (without "/>" or
  // ">"); Tekst: the raw text; CData, Commentaar: the content between the
  // delimiters; Declaratie, Instructie: what follows the target up to "?>";
  // Doctype: what follows "<!DOCTYPE" up to the closing ">".
  std::string_view inhoud;
};

struct Opties {
  std::size_t max_diepte = 4096;  // open elements at once
};

struct Lezer {
  std::string_view invoer;
  Opties opties;
  std::size_t positie = 0;
  std::vector<std::string_view> open;  // names of the open elements
  std::optional<std::string> fout;     // set after a reading error
  bool klaar = false;
};

Lezer maak_lezer(std::string_view invoer, const Opties& opties = {});
// The next event, or the reading error.
Resultaat<Gebeurtenis> volgende(Lezer& lezer);

// The same reader over input that arrives in pieces (an entry as it is
// inflated): it holds only the part not yet read and the names of the open
// elements, never the whole input. It gives the same events and the same
// errors (positions counted from the start of all input) as the reader above
// over the whole input at once; an event is handed out once no later piece
// can change it, so a text runs to its "<" and a tag to its ">".
struct Stroomlezer {
  Opties opties;
  std::string buffer;               // input not yet read, after the last event's bytes
  std::size_t positie = 0;          // in buffer
  std::uint64_t weggegooid = 0;     // input bytes dropped before buffer
  std::string open_namen;           // names of the open elements, one after another
  std::vector<std::size_t> open_begin;  // where each begins in open_namen
  std::optional<std::string> fout;  // set after a reading error
  bool invoer_af = false;           // the last piece has been given
  bool begonnen = false;            // the byte-order mark has been looked for
  bool klaar = false;
  std::size_t wacht_tot = 0;        // an unfinished event: try again at this many unread bytes
};

Stroomlezer maak_stroomlezer(const Opties& opties = {});
// Hands the reader the next piece of input. The views of events read before
// are no longer valid afterwards.
void voer(Stroomlezer& lezer, std::string_view stuk);
// No more input follows.
void sluit_invoer(Stroomlezer& lezer);
// The next event; none while the reader needs another piece first (never
// after sluit_invoer). The event's views are valid until the next voer.
Resultaat<std::optional<Gebeurtenis>> volgende(Stroomlezer& lezer);
// The number of elements open now.
inline std::size_t diepte(const Stroomlezer& lezer) { return lezer.open_begin.size(); }

// The part of a qualified name after its last ":" (the whole name without one).
std::string_view lokale_naam(std::string_view naam);

// Resolves the five predefined entity references and character references
// (&#123; and &#x7B;). None when a reference cannot be resolved: another
// entity, a missing ";", a code of 0, a surrogate or a value past U+10FFFF.
std::optional<std::string> ontsnap(std::string_view ruw);

// The text of a Tekst event with references resolved (none when one cannot be
// resolved), or the content of a CData event as it stands.
std::optional<std::string> tekst(const Gebeurtenis& g);

struct Attribuut {
  std::string_view naam;    // qualified name
  std::string_view waarde;  // raw value between the quotes
};
// The attributes of a Start or Leeg event that can be parsed, in order
// (name, optional white space, "=", optional white space, a value in single or
// double quotes); what cannot be parsed is skipped.
std::vector<Attribuut> attributen(const Gebeurtenis& tag);

// The value of the first attribute whose local name equals naam exactly, with
// references resolved (the empty text when they cannot be); none when no
// attribute matches.
std::optional<std::string> attribuut(const Gebeurtenis& tag, std::string_view naam);
// The same by the whole qualified name ("r:id").
std::optional<std::string> attribuut_volledig(const Gebeurtenis& tag, std::string_view naam);

}  // namespace xml

// Text for XML content and attribute values: "&", "<", ">" and the quotation
// mark as entities, the ampersand first; the apostrophe stays. A character
// XML 1.0 forbids becomes a space, invalid UTF-8 becomes U+FFFD.
std::string xml_veilig(std::string_view tekst);
