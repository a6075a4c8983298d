/*
 * Does the file, folder, environment and clock work through the wide-character Windows API,
 * converting between UTF-8 and UTF-16 at its edge. A failed file call comes back as a value
 * holding the system's text for the last error code, so that code must be fetched before another
 * call can replace it. Reads share one handle and carry their own position; the two ways to
 * replace a file's contents share one routine and differ only in whether they flush to disk.
 */
#include <windows.h>

#include "kern/bestand.h"
#include "kern/gegevensmap.h"
#include "kern/vluchtig_schrijven.h"
#include "kern/utf8.h"
#include "kern/win_eigenaars.h"

std::wstring breed(std::string_view utf8) {
  auto u = utf8::naar_utf16(utf8);
  return std::wstring(u.begin(), u.end());
}

// wchar_t is 16 bits wide here, so the same units can be viewed as char16_t without a copy.
std::string smal(std::wstring_view b) {
  return utf8::uit_utf16(std::u16string_view(reinterpret_cast<const char16_t*>(b.data()), b.size()));
}

std::string os_fout_tekst(std::uint32_t code) {
  wchar_t buf[1024];
  // Some system messages hold placeholders such as %1; without IGNORE_INSERTS they would need
  // arguments, and none are passed.
  DWORD n = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, buf,
                           static_cast<DWORD>(std::size(buf)), nullptr);
  std::string bericht;
  if (n == 0) {
    bericht = "Onbekende fout " + std::to_string(code);
  } else {
    while (n > 0 && (buf[n - 1] == L'\r' || buf[n - 1] == L'\n')) --n;
    // System messages end in a line break, which would put the error code on a line of its own.
    bericht = smal(std::wstring_view(buf, n));
  }
  return bericht + " (os error " + std::to_string(code) + ")";
}

static std::string laatste_fout() { return os_fout_tekst(GetLastError()); }

// Held through a shared pointer, so the handle lives as long as something still refers to it.
struct Bestandsbron {
  explicit Bestandsbron(BestandHandle handle) : h(std::move(handle)) {}
  BestandHandle h;
};

Leesresultaat<Leesbestand> open_leesbestand(const fs::path& p) {
  // A folder cannot be opened this way: the system says why.
  BestandHandle h(CreateFileW(p.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!h) return std::unexpected(Leesfout{laatste_fout()});
  // Devices, consoles and pipes are no files on a disk.
  if (GetFileType(h.get()) != FILE_TYPE_DISK) {
    return std::unexpected(Leesfout{"geen gewoon bestand (apparaat, pijp of console)", true});
  }
  LARGE_INTEGER grootte;
  if (!GetFileSizeEx(h.get(), &grootte)) return std::unexpected(Leesfout{laatste_fout()});
  auto bron = std::make_shared<Bestandsbron>(std::move(h));
  // The size is taken once, at opening; lees_in never reads past it, even when the file grows
  // later.
  return Leesbestand{std::move(bron), static_cast<std::uint64_t>(grootte.QuadPart)};
}

Resultaat<std::size_t> lees_in(const Leesbestand& b, std::uint64_t pos, char* doel, std::size_t n) {
  // With a size of 100, position 90 and n 50 this gives 10. A position at or past the end gives 0,
  // so the unsigned subtraction cannot wrap.
  const std::size_t hoeveel = static_cast<std::size_t>(std::min<std::uint64_t>(n, pos < b.grootte ? b.grootte - pos : 0));
  std::size_t gelezen = 0;
  while (gelezen < hoeveel) {
    std::uint64_t waar = pos + gelezen;
    // The position travels with the request, so a read does not depend on where an earlier one
    // left the file pointer.
    OVERLAPPED plek{};
    // Position 0x100000005 becomes Offset 5 and OffsetHigh 1.
    plek.Offset = static_cast<DWORD>(waar & 0xFFFFFFFFu);
    plek.OffsetHigh = static_cast<DWORD>(waar >> 32);
    // ReadFile counts in 32 bits, so large reads go in steps of at most 1 GiB: 2.5 GiB takes at
    // least three calls.
    DWORD deel = static_cast<DWORD>(std::min<std::size_t>(hoeveel - gelezen, 1u << 30));
    DWORD r = 0;
    if (!ReadFile(b.bron->h.get(), doel + gelezen, deel, &r, &plek)) {
      // The file may have shrunk since it was opened. That is no error: the caller gets fewer
      // bytes and must look at the count.
      if (GetLastError() == ERROR_HANDLE_EOF) break;
      return Fout(os_fout_tekst(GetLastError()));
    }
    if (r == 0) break;
    gelezen += r;
  }
  return gelezen;
}

static Resultaat<void> schrijf_alles(HANDLE h, std::string_view inhoud) {
  while (!inhoud.empty()) {
    DWORD deel = static_cast<DWORD>(std::min<std::size_t>(inhoud.size(), 1u << 30));
    DWORD geschreven = 0;
    if (!WriteFile(h, inhoud.data(), deel, &geschreven, nullptr)) return Fout(laatste_fout());
    // Moves on by what was really written, so a partial write continues with the rest. Empty
    // content makes no call and succeeds.
    inhoud.remove_prefix(geschreven);
  }
  return {};
}

static Resultaat<void> schrijf_nieuw(const fs::path& p, std::string_view inhoud, bool naar_schijf) {
  // Share mode 0 keeps others from opening the file while it is written. CREATE_ALWAYS empties an
  // existing file at once, so its old contents are gone before the first write.
  BestandHandle h(CreateFileW(p.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!h) return Fout(laatste_fout());
  if (auto r = schrijf_alles(h.get(), inhoud); !r) return r;
  if (naar_schijf && !FlushFileBuffers(h.get())) return Fout(laatste_fout());
  return {};
}

Resultaat<void> schrijf_bestand(const fs::path& p, std::string_view inhoud) { return schrijf_nieuw(p, inhoud, true); }

Resultaat<void> schrijf_bestand_in_cache(const fs::path& p, std::string_view inhoud) {
  return schrijf_nieuw(p, inhoud, false);
}

Resultaat<void> voeg_toe_aan_bestand(const fs::path& p, std::string_view inhoud) {
  // With append access alone, the system puts each write at the current end of the file, also when
  // others are adding to it. A missing file is created.
  BestandHandle h(CreateFileW(p.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!h) return Fout(laatste_fout());
  return schrijf_alles(h.get(), inhoud);
}

Resultaat<void> hernoem_bestand(const fs::path& van, const fs::path& naar) {
  // A virus scanner, the search indexer, a backup or another reader may hold
  // the old file open for a moment; replacing it then fails at once with
  // "Access denied". Wait for such a reader for about a second before giving up.
  constexpr int pogingen = 20;
  constexpr DWORD wacht_ms = 50;
  for (int poging = 1;; ++poging) {
    if (MoveFileExW(van.c_str(), naar.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return {};
    DWORD fout = GetLastError();
    bool tijdelijk = fout == ERROR_ACCESS_DENIED || fout == ERROR_SHARING_VIOLATION || fout == ERROR_LOCK_VIOLATION;
    // Other errors return at once. The last attempt does not sleep, so there are at most 19 waits
    // of 50 ms, 950 ms together.
    if (!tijdelijk || poging == pogingen) {
      // Puts back the code saved right after the move, because laatste_fout reads it from the
      // thread again.
      SetLastError(fout);
      return Fout(laatste_fout());
    }
    Sleep(wacht_ms);
  }
}

bool verwijder_bestand(const fs::path& p) { return DeleteFileW(p.c_str()) != 0; }

bool maak_mappen(const fs::path& p) {
  std::error_code ec;
  fs::create_directories(p, ec);
  // create_directories also returns false when the folder already existed, so the answer comes
  // from what is there now. A plain file at that path gives false.
  return fs::is_directory(p, ec);
}

// The profile's folders are the user's own already.
bool maak_eigen_map(const fs::path& p) { return maak_mappen(p); }

std::optional<std::string> omgevingsvariabele(const char* naam) {
  std::wstring n = breed(naam);
  // Without a buffer the call counts the closing zero, with one it does not: "abc" gives 4 here
  // and 3 below.
  DWORD nodig = GetEnvironmentVariableW(n.c_str(), nullptr, 0);
  if (nodig == 0) return std::nullopt;
  std::wstring waarde(nodig, L'\0');
  DWORD lengte = GetEnvironmentVariableW(n.c_str(), waarde.data(), nodig);
  // A length of nodig or more means the value grew between the two calls. An empty variable gives
  // 0 and counts as absent.
  if (lengte == 0 || lengte >= nodig) return std::nullopt;
  waarde.resize(lengte);
  // Text with an unpaired surrogate is not valid text.
  for (std::size_t i = 0; i < waarde.size(); ++i) {
    wchar_t c = waarde[i];
    // A high surrogate followed by a low one, such as D83D DE00, is one character, so both are
    // stepped over.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < waarde.size() && waarde[i + 1] >= 0xDC00 && waarde[i + 1] <= 0xDFFF) {
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      return std::nullopt;
    }
  }
  return smal(waarde);
}

fs::path tijdelijke_map() {
  wchar_t buf[MAX_PATH + 2];
  DWORD n = GetTempPathW(static_cast<DWORD>(std::size(buf)), buf);
  // A result larger than the longest path is a needed size and not a length; the current folder
  // then serves instead.
  if (n == 0 || n > MAX_PATH + 1) return fs::path(L".");
  return fs::path(std::wstring(buf, n));
}

fs::path programmamap() {
  std::wstring buf(32768, L'\0');
  DWORD n = GetModuleFileNameW(nullptr, buf.data(), static_cast<DWORD>(buf.size()));
  // A path that does not fit is cut off and reported as the full buffer size, so that also gives
  // an empty path.
  if (n == 0 || n >= buf.size()) return {};
  buf.resize(n);
  return fs::path(buf).parent_path();
}

LokaleTijd lokale_tijd() {
  SYSTEMTIME st;
  GetLocalTime(&st);
  return {st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond};
}
