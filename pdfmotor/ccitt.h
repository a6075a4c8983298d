// CCITT fax decoding (Group 3 one- and two-dimensional, Group 4).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "pdfmotor/objecten.h"

namespace pdfmotor {

struct Document;

// The bytes of a CCITTFaxDecode stream, with its /DecodeParms. gelezen, when
// given, receives how many bits of data the lines took, with a Group 4
// end-of-block code right after them (for data that goes on after it).
std::optional<std::string> ccitt_decodeer(std::string_view data, const ObjPtr& parms, Document* doc,
                                          size_t* gelezen = nullptr);

}  // namespace pdfmotor
