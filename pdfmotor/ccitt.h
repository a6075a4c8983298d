// CCITT fax decoding (Group 3 one- and two-dimensional, Group 4).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "pdfmotor/objecten.h"

namespace pdfmotor {

struct Document;

// The bytes of a CCITTFaxDecode stream, with its /DecodeParms.
std::optional<std::string> ccitt_decodeer(std::string_view data, const ObjPtr& parms, Document* doc);

}  // namespace pdfmotor
