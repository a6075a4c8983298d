#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "documenten/lezen.h"
#include "kern/bestand.h"
#include "kern/teksten.h"
#include "tests/hulp/programma.h"
#include "tests/hulp/testhulp.h"

namespace {

// The libraries that only some roads need: network, printers, signatures,
// the model's hashes, and the image codecs (reached through COM).
constexpr const wchar_t* UITGESTELD[] = {L"winhttp.dll",  L"ws2_32.dll", L"iphlpapi.dll", L"winspool.drv",
                                         L"wintrust.dll", L"bcrypt.dll", L"windowscodecs.dll"};

std::string klein(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

std::string smal(const wchar_t* w) {
  std::string s;
  for (; *w; ++w) s += static_cast<char>(*w);
  return s;
}

// The names of the DLLs in a program file's import directory (the ones the
// loader maps before the program starts), lower-cased; empty when the file
// cannot be read as a 64-bit program.
std::vector<std::string> vaste_imports(const std::string& b) {
  std::vector<std::string> uit;
  auto past = [&](std::size_t pos, std::size_t n) { return pos <= b.size() && n <= b.size() - pos; };
  if (!past(0, sizeof(IMAGE_DOS_HEADER))) return uit;
  IMAGE_DOS_HEADER dos;
  std::memcpy(&dos, b.data(), sizeof dos);
  const std::size_t nt_pos = static_cast<std::size_t>(dos.e_lfanew);
  if (dos.e_magic != IMAGE_DOS_SIGNATURE || !past(nt_pos, sizeof(IMAGE_NT_HEADERS64))) return uit;
  IMAGE_NT_HEADERS64 nt;
  std::memcpy(&nt, b.data() + nt_pos, sizeof nt);
  if (nt.Signature != IMAGE_NT_SIGNATURE || nt.OptionalHeader.Magic != IMAGE_NT_OPTIONAL_HDR64_MAGIC) return uit;
  const std::size_t secties = nt_pos + offsetof(IMAGE_NT_HEADERS64, OptionalHeader) + nt.FileHeader.SizeOfOptionalHeader;
  // A relative virtual address as a place in the file.
  auto plek = [&](DWORD rva) -> std::size_t {
    for (WORD i = 0; i < nt.FileHeader.NumberOfSections; ++i) {
      IMAGE_SECTION_HEADER s;
      if (!past(secties + i * sizeof s, sizeof s)) return 0;
      std::memcpy(&s, b.data() + secties + i * sizeof s, sizeof s);
      if (rva >= s.VirtualAddress && rva < s.VirtualAddress + std::max(s.SizeOfRawData, s.Misc.VirtualSize))
        return rva - s.VirtualAddress + s.PointerToRawData;
    }
    return 0;
  };
  const DWORD begin = nt.OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT].VirtualAddress;
  for (std::size_t pos = plek(begin); pos && past(pos, sizeof(IMAGE_IMPORT_DESCRIPTOR));
       pos += sizeof(IMAGE_IMPORT_DESCRIPTOR)) {
    IMAGE_IMPORT_DESCRIPTOR d;
    std::memcpy(&d, b.data() + pos, sizeof d);
    if (d.Name == 0) break;
    const std::size_t naam = plek(d.Name);
    if (!naam || naam >= b.size()) break;
    uit.push_back(klein(std::string(b.data() + naam, strnlen(b.data() + naam, b.size() - naam))));
  }
  return uit;
}

}  // namespace

// Quorvel.exe maps none of them at start-up: they are delay-loaded (or
// reached through COM), and the program still starts and reads a text file.
TEST(UitgesteldLaden, ProgrammaImporteertZeNietBijDeStart) {
  const auto exe = lees_bestand(pad(QUORVEL_PROGRAMMA));
  ASSERT_TRUE(exe);
  const auto imports = vaste_imports(*exe);
  ASSERT_FALSE(imports.empty());
  EXPECT_NE(std::find(imports.begin(), imports.end(), "kernel32.dll"), imports.end());
  for (const wchar_t* dll : UITGESTELD)
    EXPECT_EQ(std::find(imports.begin(), imports.end(), smal(dll)), imports.end()) << smal(dll);
  // The network library is still linked, through its delayed imports.
  EXPECT_NE(klein(*exe).find("winhttp.dll"), std::string::npos);

  TijdelijkeGegevensmap tijdelijk;
  const fs::path tekst = bronmap() / "tests" / "documenten" / "fixtures" / "lezen.txt";
  EXPECT_EQ(draai_programma({"--proef-lezen", pad_tekst(tekst), "r.txt"}, tijdelijk.map(), 120), 0);
  EXPECT_FALSE(lees_bestand(tijdelijk.map() / "r.txt").value_or("").empty());
}

// Reading a text, RTF or Word file loads none of them into this process,
// which links the same libraries as the program.
TEST(UitgesteldLaden, TekstRtfEnWordLadenZeNiet) {
  zet_taal_engels(true);
  const fs::path map = bronmap() / "tests" / "documenten" / "fixtures";
  for (auto naam : {"lezen.txt", "brief.rtf", "oud.doc"}) {
    auto d = open_document(map / naam, nullptr, &negeer_voortgang);
    ASSERT_TRUE(d) << naam << ": " << d.error();
  }
  for (const wchar_t* dll : UITGESTELD) EXPECT_EQ(GetModuleHandleW(dll), nullptr) << smal(dll);
}
