// CMaps: the code space, code-to-CID and code-to-Unicode maps of composite
// fonts and ToUnicode streams, embedded or predefined (the predefined CMaps
// of Chinese, Japanese and Korean PDFs), and the CID-to-Unicode tables of
// their collections.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pdfmotor {

struct CodeBereik {
  uint32_t laag = 0, hoog = 0;
  uint8_t bytes = 1;
};

// The character collections of Chinese, Japanese and Korean fonts.
enum class Verzameling : uint8_t { GB1, CNS1, Japan1, Korea1, Onbekend };
Verzameling verzameling_van(std::string_view ordering);  // "Japan1" and so on

// At most this many characters stand for one code in a ToUnicode map.
inline constexpr size_t max_unicode_per_code = 256;

struct CMap {
  std::vector<CodeBereik> coderuimte;
  struct Cid {
    uint32_t laag, hoog, cid;
    uint8_t bytes;
  };
  std::vector<Cid> cids;
  struct Uni {
    uint32_t laag, hoog;
    uint8_t bytes;
    std::u32string begin;              // for a range: incremented per code
    std::vector<std::u32string> rij;   // for an array range
  };
  std::vector<Uni> unicode;
  bool identiteit = false;
  bool verticaal = false;
  bool unicode_codes = false;  // the codes are UCS-2 or UTF-16 values themselves
  bool voorgedefinieerd = false;  // built in, not embedded
  Verzameling verzameling = Verzameling::Onbekend;
  std::string gebruikt;  // the name after "usecmap", if any
  // Later entries win where ranges overlap; the index (made by orden) finds
  // them without walking every entry.
  struct Index {
    std::vector<uint32_t> volgorde;  // entries by their lowest code
    std::vector<uint32_t> max_hoog;  // the highest code of the entries so far in that order
  };
  Index cid_index, unicode_index;
  void orden();
  // Takes the entries of the CMap this one uses; its own stay in front.
  void gebruik(const CMap& ouder);
  std::optional<std::u32string> zoek_unicode(uint32_t code, uint8_t bytes) const;
  std::optional<uint32_t> zoek_cid(uint32_t code, uint8_t bytes) const;
};
// An embedded CMap or ToUnicode stream's bytes read as a map (the CMap after
// "usecmap" is named, not taken in).
CMap lees_cmap(std::string_view data);
// The code that the first four bytes of a string stand for, big-endian.
uint32_t bytes_naar_code(std::string_view s);

// A predefined CMap by name ("90ms-RKSJ-H", "UniGB-UCS2-H" …) with the CMap
// it uses taken in, from the tables built in; nullptr for a name we do not
// carry. Shared and never changed.
std::shared_ptr<const CMap> voorgedefinieerde_cmap(std::string_view naam);
// The Unicode value of a CID in a collection, 0 when it has none.
char32_t cid_naar_unicode(Verzameling v, uint32_t cid);

}  // namespace pdfmotor
