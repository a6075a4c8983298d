// A stand-in mapi32.dll for the tests: MAPISendMailW and the ANSI
// MAPISendMail write what they got and which of the two was called, one
// "name=value" line each, to the file named by QUORVEL_NEP_MAPI_VERSLAG and
// return the number in QUORVEL_NEP_MAPI_CODE.
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// The caller fills these records in its own memory, so field order and types must stay as MAPI
// lays them down; a moved field would make the report read the wrong bytes.
struct MapiFileDescW {
  ULONG ulReserved, flFlags, nPosition;
  PWSTR lpszPathName, lpszFileName;
  PVOID lpFileType;
};
struct MapiRecipDescW {
  ULONG ulReserved, ulRecipClass;
  PWSTR lpszName, lpszAddress;
  ULONG ulEIDSize;
  PVOID lpEntryID;
};
// The field names must equal those of MapiMessageA, because schrijf_verslag is one template that
// reads both.
struct MapiMessageW {
  ULONG ulReserved;
  PWSTR lpszSubject, lpszNoteText, lpszMessageType, lpszDateReceived, lpszConversationID;
  ULONG flFlags;
  MapiRecipDescW* lpOriginator;
  ULONG nRecipCount;
  MapiRecipDescW* lpRecips;
  ULONG nFileCount;
  MapiFileDescW* lpFiles;
};

// The ANSI records of mapi.h, declared here as the Unicode ones are.
struct MapiFileDescA {
  ULONG ulReserved, flFlags, nPosition;
  LPSTR lpszPathName, lpszFileName;
  PVOID lpFileType;
};
struct MapiRecipDescA {
  ULONG ulReserved, ulRecipClass;
  LPSTR lpszName, lpszAddress;
  ULONG ulEIDSize;
  PVOID lpEntryID;
};
struct MapiMessageA {
  ULONG ulReserved;
  LPSTR lpszSubject, lpszNoteText, lpszMessageType, lpszDateReceived, lpszConversationID;
  ULONG flFlags;
  MapiRecipDescA* lpOriginator;
  ULONG nRecipCount;
  MapiRecipDescA* lpRecips;
  ULONG nFileCount;
  MapiFileDescA* lpFiles;
};

// A null pointer becomes "(null)", so the report tells it from an empty text. The length -1 makes
// n count the closing zero: for "é" n is 3, the string gets 2 bytes, and the zero lands on the
// string's own terminator.
std::string utf8(const wchar_t* w) {
  if (!w) return "(null)";
  int n = WideCharToMultiByte(CP_UTF8, 0, w, -1, nullptr, 0, nullptr, nullptr);
  std::string s(static_cast<std::size_t>(n > 0 ? n - 1 : 0), '\0');
  if (n > 1) WideCharToMultiByte(CP_UTF8, 0, w, -1, s.data(), n, nullptr, nullptr);
  return s;
}

// On success the call returns the length without the closing zero, and for a buffer that is too
// small the size it needs. So n < 1024 accepts at most 1023 characters; a variable that is unset,
// empty or longer gives an empty string.
std::wstring omgeving(const wchar_t* naam) {
  wchar_t buf[1024];
  DWORD n = GetEnvironmentVariableW(naam, buf, 1024);
  return n > 0 && n < 1024 ? std::wstring(buf, n) : std::wstring();
}

// The system's ANSI code page to UTF-8.
std::string utf8(const char* a) {
  // Goes by way of UTF-16 to the overload above. The wide string keeps its closing zero, and when
  // the conversion fails it holds just one zero, which gives an empty text.
  if (!a) return "(null)";
  int n = MultiByteToWideChar(CP_ACP, 0, a, -1, nullptr, 0);
  std::wstring w(static_cast<std::size_t>(n > 0 ? n : 1), L'\0');
  if (n > 0) MultiByteToWideChar(CP_ACP, 0, a, -1, w.data(), n);
  return utf8(w.c_str());
}

// Without the variable the answer is 0, MAPI's code for success; otherwise it is read as a decimal
// number.
ULONG antwoordcode() {
  std::wstring code = omgeving(L"QUORVEL_NEP_MAPI_CODE");
  return code.empty() ? 0 : static_cast<ULONG>(std::stoul(code));
}

// Both records alike: the message's fields, its recipients and attachments.
template <class Bericht>
void schrijf_verslag(const char* functie, ULONG_PTR sessie, ULONG_PTR venster, const Bericht* m, ULONG vlaggen,
                     ULONG gereserveerd) {
  // Binary mode keeps each line end a bare "\n". Opening the file empties it, so the report
  // describes the last call only.
  std::ofstream uit(std::filesystem::path(omgeving(L"QUORVEL_NEP_MAPI_VERSLAG")), std::ios::binary);
  uit << "functie=" << functie << "\nsessie=" << sessie << "\nvenster=" << venster << "\nvlaggen=" << vlaggen
      << "\ngereserveerd=" << gereserveerd << "\nonderwerp=" << utf8(m->lpszSubject)
      << "\ntekst=" << utf8(m->lpszNoteText) << "\nsoort=" << utf8(m->lpszMessageType)
      << "\nvan=" << (m->lpOriginator ? "gezet" : "(null)") << "\naantal_ontvangers=" << m->nRecipCount
      << "\naantal_bijlagen=" << m->nFileCount << "\n";
  // The array is read only up to its count, so lpRecips may be null when nRecipCount is 0.
  for (ULONG i = 0; i < m->nRecipCount; ++i)
    uit << "ontvanger=" << m->lpRecips[i].ulRecipClass << "|" << utf8(m->lpRecips[i].lpszName) << "|"
        << utf8(m->lpRecips[i].lpszAddress) << "\n";
  // nPosition is unsigned: a caller's -1 appears as 4294967295.
  for (ULONG i = 0; i < m->nFileCount; ++i)
    uit << "bijlage=" << m->lpFiles[i].nPosition << "|" << utf8(m->lpFiles[i].lpszPathName) << "|"
        << utf8(m->lpFiles[i].lpszFileName) << "|" << (m->lpFiles[i].lpFileType ? "gezet" : "(null)") << "\n";
}

}  // namespace

// extern "C" keeps C++ name mangling off the export, as callers look the function up by name.
extern "C" __declspec(dllexport) ULONG WINAPI MAPISendMail(ULONG_PTR sessie, ULONG_PTR venster, MapiMessageA* m,
                                                           ULONG vlaggen, ULONG gereserveerd) {
  schrijf_verslag("MAPISendMail", sessie, venster, m, vlaggen, gereserveerd);
  return antwoordcode();
}

extern "C" __declspec(dllexport) ULONG WINAPI MAPISendMailW(ULONG_PTR sessie, ULONG_PTR venster, MapiMessageW* m,
                                                            ULONG vlaggen, ULONG gereserveerd) {
  schrijf_verslag("MAPISendMailW", sessie, venster, m, vlaggen, gereserveerd);
  return antwoordcode();
}
