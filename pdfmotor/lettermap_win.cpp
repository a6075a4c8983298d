// The substitute fonts' folder beside pdfium.dll (or the program that links
// the engine).
#include <windows.h>

#include <algorithm>
#include <string>

#include "pdfmotor/lettervormen.h"

namespace pdfmotor {

// When the module or its path cannot be found, the result is the bare relative name.
std::string standaard_lettertypen_map() {
  HMODULE module = nullptr;  // not counted: nothing to free
  // This function's own address identifies the module it is linked into, which need not be the
  // program's executable.
  if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                          reinterpret_cast<LPCWSTR>(&standaard_lettertypen_map), &module))
    return "lettertypen";
  wchar_t pad[MAX_PATH * 4];
  DWORD n = GetModuleFileNameW(module, pad, static_cast<DWORD>(std::size(pad)));
  // A return equal to the buffer size means the path was cut off.
  if (n == 0 || n >= std::size(pad)) return "lettertypen";
  std::wstring w(pad, n);
  auto schuin = w.find_last_of(L"\\/");
  w = (schuin == std::wstring::npos ? std::wstring(L".") : w.substr(0, schuin)) + L"\\lettertypen";
  // The first call measures and the second fills; passing the length keeps a terminator out of the
  // count.
  int lengte = WideCharToMultiByte(CP_UTF8, 0, w.c_str(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
  std::string uit(static_cast<size_t>(std::max(lengte, 0)), '\0');
  WideCharToMultiByte(CP_UTF8, 0, w.c_str(), static_cast<int>(w.size()), uit.data(), lengte, nullptr, nullptr);
  return uit;
}

}  // namespace pdfmotor
