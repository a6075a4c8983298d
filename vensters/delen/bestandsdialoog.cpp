#include "vensters/delen/bestandsdialoog.h"

std::string dialoogfilter(const std::vector<std::pair<std::string, std::string>>& paren) {
  std::string f;
  for (const auto& [naam, patroon] : paren) {
    f += naam;
    f.push_back('\0');
    f += patroon;
    f.push_back('\0');
  }
  f.push_back('\0');
  return f;
}
