#pragma once
// Shared by the window tests that send appointments to the calendar: the
// reading window with a letter on a fixed day, the temporary folder inside
// the throw-away folder, and a recording program for .ics files.
#include <windows.h>

#include <string>

#include "brieven/agenda.h"
#include "kern/win_eigenaars.h"
#include "tests/brieven/vaste_klok.h"
#include "tests/vensters/leeshulp.h"

// Records cmd.exe as this prefix's program for .ics files: it copies the file
// it is given to `doel`, so a test sees what the calendar would have got. The
// keys go when the object does; without it the prefix has no such program.
// Wine's shell reads file types only from HKEY_CLASSES_ROOT (the machine's
// classes): under the user's Software\Classes it finds nothing.
class AgendaProgramma {
 public:
  explicit AgendaProgramma(const fs::path& doel) {
    wchar_t systeem[MAX_PATH];
    const UINT n = GetSystemDirectoryW(systeem, MAX_PATH);
    const std::wstring opdracht =
        L"\"" + std::wstring(systeem, n) + L"\\cmd.exe\" /c copy /y \"%1\" \"" + doel.wstring() + L"\"";
    goed_ = zet(EXTENSIE, SOORT) && zet(std::wstring(SOORT) + L"\\shell\\open\\command", opdracht);
  }
  ~AgendaProgramma() {
    RegDeleteTreeW(HKEY_CLASSES_ROOT, SOORT);
    RegDeleteTreeW(HKEY_CLASSES_ROOT, EXTENSIE);
  }
  AgendaProgramma(const AgendaProgramma&) = delete;
  AgendaProgramma& operator=(const AgendaProgramma&) = delete;
  bool goed() const { return goed_; }

 private:
  static constexpr const wchar_t* SOORT = L"QuorvelProefAgenda";
  static constexpr const wchar_t* EXTENSIE = L".ics";
  static bool zet(const std::wstring& sleutel, const std::wstring& waarde) {
    HKEY h = nullptr;
    if (RegCreateKeyExW(HKEY_CLASSES_ROOT, sleutel.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &h, nullptr) !=
        ERROR_SUCCESS)
      return false;
    Registersleutel eigen(h);
    return RegSetValueExW(h, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(waarde.c_str()),
                          static_cast<DWORD>((waarde.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
  }
  bool goed_ = false;
};

inline std::string logboektekst() { return lees_bestand(instellingen_map() / "logboek.txt").value_or(""); }

// The reading window showing a letter on 14 December 2026 (10:15), with the
// calendar files in the throw-away folder.
class BriefInLeesvenster : public Leesvenster {
 protected:
  void SetUp() override {
    Leesvenster::SetUp();
    ASSERT_TRUE(maak_mappen(map_.gegevens()));
    oud_tmp_ = omgevingsvariabele("TMP").value_or("");
    oud_temp_ = omgevingsvariabele("TEMP").value_or("");
    ASSERT_TRUE(maak_mappen(map_.map() / "temp"));
    zet_omgeving("TMP", pad_tekst(map_.map() / "temp"));
    zet_omgeving("TEMP", pad_tekst(map_.map() / "temp"));
  }
  void TearDown() override {
    bestuurder::stop_timerstappen();
    zet_omgeving("TMP", oud_tmp_);
    zet_omgeving("TEMP", oud_temp_);
    Leesvenster::TearDown();
  }
  static void toon_brief(const std::string& tekst) {
    ASSERT_TRUE(toon_leesvenster(nullptr));
    toon_document(LaadUitkomst{document_uit_tekst("Brief.pdf", tekst), Bronbestand{}}, false);
    pomp();
  }
  VasteDag dag_{2026, 12, 14};

 private:
  std::string oud_tmp_, oud_temp_;
};
