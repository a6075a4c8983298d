// Stream filters: undoing a stream's filter chain, one filter by name, and
// deflating for writing.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "pdfmotor/objecten.h"

namespace pdfmotor {

// Bytes after one filter chain at most, so a hostile file cannot exhaust
// memory.
inline constexpr size_t max_uitgepakt = 256u * 1024 * 1024;

struct Document;

// A stream's bytes with its filters undone. Returns nullopt when the chain cannot be decoded at all; a damaged
// deflate stream gives what could be decoded. `stop_bij_beeld` leaves
// DCTDecode and JPXDecode data in place and names the filter in
// `beeldfilter`; fax and JBIG2 data come out as one-bit samples.
// `verwacht`, when known (an image's samples), is the size the last filter
// is expected to give, so that its output is made that large at once.
std::optional<std::string> pak_uit(Document& doc, const ObjPtr& stroom, bool stop_bij_beeld = false,
                                   std::string* beeldfilter = nullptr, ObjPtr* beeldparms = nullptr, size_t verwacht = 0);
std::optional<std::string> pas_filter_toe(const std::string& naam, std::string_view in, const ObjPtr& parms,
                                          Document* doc, size_t verwacht = 0);
std::string deflate(std::string_view in);

// A stream's bytes with its filters undone, handed out piece by piece so
// that the whole result is never held at once: for a stream whose only
// filter is FlateDecode without a predictor (most page images). The pieces
// together are the bytes pak_uit gives, up to max_uitgepakt.
class Uitpakker {
 public:
  // nullptr when the stream is not such a stream.
  static std::unique_ptr<Uitpakker> maak(Document& doc, const ObjPtr& stroom);
  ~Uitpakker();
  Uitpakker(const Uitpakker&) = delete;
  Uitpakker& operator=(const Uitpakker&) = delete;
  // Writes up to n bytes to doel; fewer only where the data ends.
  size_t lees(char* doel, size_t n);

 private:
  struct Staat;
  explicit Uitpakker(std::unique_ptr<Staat> staat);
  std::unique_ptr<Staat> staat_;
};

}  // namespace pdfmotor
