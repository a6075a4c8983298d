#include <windows.h>

#include "taalmodel/dialogen.h"

std::uint64_t selectie_begin(Venster tekstvak) {
  DWORD begin = 0, eind = 0;
  SendMessageW(tekstvak, EM_GETSEL, reinterpret_cast<WPARAM>(&begin), reinterpret_cast<LPARAM>(&eind));
  return begin;
}
