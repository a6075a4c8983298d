#pragma once
// The one-dimensional codes of a picture: scan lines across it (and, when
// trying harder, down it), each read from both ends; a code counts only when
// several lines give the same text.

#include <string>
#include <vector>

#include "camera/binariseren.h"
#include "camera/codeformaat.h"

struct Streepresultaat {
  Codeformaat formaat;
  std::string tekst;
};

std::vector<Streepresultaat> lees_streepcodes(const Grijsbeeld& g, const Drempelkaart& d, bool harder);
