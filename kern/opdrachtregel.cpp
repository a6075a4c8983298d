/*
 * Splits a Windows command line into UTF-8 arguments, looks up options in the result and quotes an
 * argument for a new command line. The splitter walks the UTF-16 text once, first past the
 * program's name and then gathering each argument until a blank outside quotes. citeer_argument
 * writes the form that this walk undoes, so the backslash and quote rules of the two must change
 * together.
 */
#include "kern/opdrachtregel.h"

#include "kern/utf8.h"

namespace {
bool is_blanco(char16_t c) { return c == u' ' || c == u'\t'; }
}  // namespace

std::vector<std::string> splits_opdrachtregel(std::u16string_view regel) {
  std::size_t i = 0;
  // The program's name: quotes switch quoting and are dropped, backslashes are plain.
  bool aanhalen = false;
  while (i < regel.size()) {
    char16_t c = regel[i];
    if (c == u'"') aanhalen = !aanhalen;
    else if (is_blanco(c) && !aanhalen) break;
    ++i;
  }
  std::vector<std::string> argumenten;
  while (i < regel.size() && is_blanco(regel[i])) ++i;
  if (i >= regel.size()) return argumenten;

  std::u16string huidig;
  // Set once an argument has begun, even without text, so that "" yields an empty argument.
  bool heeft_argument = false;
  aanhalen = false;
  while (i < regel.size()) {
    char16_t c = regel[i];
    if (is_blanco(c) && !aanhalen) {
      argumenten.push_back(utf8::uit_utf16(huidig));
      huidig.clear();
      heeft_argument = false;
      while (i < regel.size() && is_blanco(regel[i])) ++i;
      continue;
    }
    if (c == u'\\') {
      std::size_t n = 0;
      while (i < regel.size() && regel[i] == u'\\') ++n, ++i;
      if (i < regel.size() && regel[i] == u'"') {
        // Three backslashes and a quote give one backslash and a literal quote; two and a quote
        // give one backslash, and the quote then switches quoting.
        huidig.append(n / 2, u'\\');
        if (n % 2 == 1) {
          huidig.push_back(u'"');
          ++i;
        }
        // With an even count the quote is handled as a quote below.
      } else {
        huidig.append(n, u'\\');
      }
      heeft_argument = true;
      continue;
    }
    if (c == u'"') {
      // Inside quotes a doubled quote is a literal one and quoting goes on: "a""b" gives a"b.
      if (aanhalen && i + 1 < regel.size() && regel[i + 1] == u'"') {
        huidig.push_back(u'"');
        i += 2;
      } else {
        aanhalen = !aanhalen;
        ++i;
      }
      heeft_argument = true;
      continue;
    }
    huidig.push_back(c);
    heeft_argument = true;
    ++i;
  }
  if (!huidig.empty() || aanhalen || heeft_argument) argumenten.push_back(utf8::uit_utf16(huidig));
  return argumenten;
}

std::optional<std::size_t> optie_gelijk(const std::vector<std::string>& argumenten, std::string_view optie) {
  for (std::size_t i = 0; i < argumenten.size(); ++i)
    if (argumenten[i] == optie) return i;
  return std::nullopt;
}

std::optional<std::string> optiewaarde(const std::vector<std::string>& argumenten, std::string_view optie) {
  auto i = optie_gelijk(argumenten, optie);
  // The next argument is taken whatever it is: "--taal --demo" gives "--demo" as the value.
  if (!i || *i + 1 >= argumenten.size()) return std::nullopt;
  return argumenten[*i + 1];
}

std::string citeer_argument(std::string_view argument) {
  if (!argument.empty() && argument.find_first_of(" \t\n\v\"") == std::string_view::npos) return std::string(argument);
  std::string s = "\"";
  std::size_t schuine = 0;
  for (char c : argument) {
    if (c == '\\') {
      ++schuine;
      continue;
    }
    // Backslashes before a quote are doubled, and the quote escaped.
    s.append(c == '"' ? schuine * 2 + 1 : schuine, '\\');
    schuine = 0;
    s += c;
  }
  // Backslashes before the closing quote are doubled.
  s.append(schuine * 2, '\\');
  s += '"';
  return s;
}
