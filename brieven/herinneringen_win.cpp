#include <windows.h>
#include <taskschd.h>

#include <chrono>
#include <thread>
#include <vector>

#include "brieven/herinneringen.h"
#include "kern/win_eigenaars.h"

namespace {

// The tool never takes long; one that hangs is ended after this.
constexpr std::chrono::milliseconds SCHTASKS_LIMIET{60000};
// What is kept of each output stream; the rest is read and dropped.
constexpr std::size_t UITVOER_MAX = 64 * 1024;

fs::path systeemmap() {
  std::wstring buf(MAX_PATH, L'\0');
  UINT n = GetSystemDirectoryW(buf.data(), static_cast<UINT>(buf.size()));
  if (n == 0) return {};
  if (n >= buf.size()) {
    buf.resize(n);
    n = GetSystemDirectoryW(buf.data(), static_cast<UINT>(buf.size()));
    if (n == 0 || n >= buf.size()) return {};
  }
  buf.resize(n);
  return fs::path(buf);
}

bool onder_wine() {
  HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

struct Pijp {
  Handle lezen, schrijven;
};

bool maak_pijp(Pijp& p) {
  SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
  HANDLE l = nullptr, s = nullptr;
  if (!CreatePipe(&l, &s, &sa, 0)) return false;
  p.lezen = Handle(l);
  p.schrijven = Handle(s);
  return SetHandleInformation(l, HANDLE_FLAG_INHERIT, 0);
}

// The attribute list that names the only handles a child may inherit.
class Kenmerkenlijst {
 public:
  bool maak(std::vector<HANDLE> handles) {
    handles_ = std::move(handles);
    SIZE_T grootte = 0;
    InitializeProcThreadAttributeList(nullptr, 1, 0, &grootte);
    geheugen_.assign(grootte, 0);
    if (!InitializeProcThreadAttributeList(lijst(), 1, 0, &grootte)) return false;
    gemaakt_ = Attribuutlijst(lijst());
    return UpdateProcThreadAttribute(lijst(), 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, handles_.data(),
                                     handles_.size() * sizeof(HANDLE), nullptr, nullptr);
  }
  LPPROC_THREAD_ATTRIBUTE_LIST lijst() { return reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(geheugen_.data()); }

 private:
  std::vector<HANDLE> handles_;
  std::vector<char> geheugen_;
  // Declared after its memory, so the list is deleted before the memory goes.
  Attribuutlijst gemaakt_;
};

// Reads what the pipe holds now without waiting; false once it is closed.
bool lees_beschikbaar(HANDLE pijp, std::string& bewaard) {
  DWORD beschikbaar = 0;
  if (!PeekNamedPipe(pijp, nullptr, 0, nullptr, &beschikbaar, nullptr)) return false;
  char buf[4096];
  while (beschikbaar > 0) {
    DWORD gelezen = 0;
    if (!ReadFile(pijp, buf, std::min<DWORD>(beschikbaar, sizeof buf), &gelezen, nullptr) || gelezen == 0) return false;
    beschikbaar -= std::min(beschikbaar, gelezen);
    if (bewaard.size() < UITVOER_MAX) bewaard.append(buf, std::min<std::size_t>(gelezen, UITVOER_MAX - bewaard.size()));
  }
  return true;
}

// Wine's schtasks answers /Query with "Unsupported command" and exit code 0;
// its Task Scheduler service knows the answer.
Resultaat<void> taak_opvragen_com(const std::string& naam) {
  ComAppartement com(ComAppartement::Soort::Gedeeld);
  ComPtr<ITaskService> dienst;
  HRESULT hr = CoCreateInstance(CLSID_TaskScheduler, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskService,
                                reinterpret_cast<void**>(dienst.adres()));
  if (FAILED(hr)) return Fout(os_fout_tekst(static_cast<std::uint32_t>(hr)));
  VARIANT leeg;
  VariantInit(&leeg);
  hr = dienst->Connect(leeg, leeg, leeg, leeg);
  if (FAILED(hr)) return Fout(os_fout_tekst(static_cast<std::uint32_t>(hr)));
  ComPtr<ITaskFolder> map;
  Bstr wortel(SysAllocString(L"\\"));
  hr = dienst->GetFolder(wortel.get(), map.adres());
  if (FAILED(hr)) return Fout(os_fout_tekst(static_cast<std::uint32_t>(hr)));
  ComPtr<IRegisteredTask> taak;
  const std::wstring breed_naam = breed(naam);
  Bstr taaknaam(SysAllocStringLen(breed_naam.data(), static_cast<UINT>(breed_naam.size())));
  hr = map->GetTask(taaknaam.get(), taak.adres());
  if (FAILED(hr) || !taak) return Fout(os_fout_tekst(static_cast<std::uint32_t>(hr)));
  return {};
}

}  // namespace

std::optional<std::string> programmapad() {
  std::wstring buf(MAX_PATH, L'\0');
  for (;;) {
    DWORD n = GetModuleFileNameW(nullptr, buf.data(), static_cast<DWORD>(buf.size()));
    if (n == 0) return std::nullopt;
    if (n < buf.size()) {
      buf.resize(n);
      return smal(buf);
    }
    if (buf.size() >= 32768) return std::nullopt;
    buf.resize(buf.size() * 2);
  }
}

std::uint32_t proces_id() { return GetCurrentProcessId(); }

Resultaat<void> draai_hulpprogramma(const fs::path& programma, const std::vector<std::string>& argumenten,
                                    std::chrono::milliseconds limiet) {
  std::wstring regel = breed(windows_argument(pad_tekst(programma)));
  for (const auto& a : argumenten) regel += L" " + breed(windows_argument(a));

  Pijp uit, fout;
  if (!maak_pijp(uit) || !maak_pijp(fout)) return Fout(os_fout_tekst(GetLastError()));
  SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
  BestandHandle niets(CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &sa, OPEN_EXISTING, 0,
                                  nullptr));
  // The tool inherits these three handles and nothing else: not the pipes of
  // another tool run at the same time, nor anything else of ours.
  std::vector<HANDLE> erfbaar = {uit.schrijven.get(), fout.schrijven.get()};
  if (niets) erfbaar.push_back(niets.get());
  Kenmerkenlijst kenmerken;
  if (!kenmerken.maak(erfbaar)) return Fout(os_fout_tekst(GetLastError()));

  // Everything the tool starts stays in this job, so a hang ends the whole
  // tree, and whatever it leaves behind ends with the job.
  Handle taak(CreateJobObjectW(nullptr, nullptr));
  if (!taak) return Fout(os_fout_tekst(GetLastError()));
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION grenzen{};
  grenzen.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
  if (!SetInformationJobObject(taak.get(), JobObjectExtendedLimitInformation, &grenzen, sizeof grenzen)) {
    return Fout(os_fout_tekst(GetLastError()));
  }

  STARTUPINFOEXW si{};
  si.StartupInfo.cb = sizeof si;
  si.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
  si.StartupInfo.hStdInput = niets ? niets.get() : nullptr;
  si.StartupInfo.hStdOutput = uit.schrijven.get();
  si.StartupInfo.hStdError = fout.schrijven.get();
  si.lpAttributeList = kenmerken.lijst();
  PROCESS_INFORMATION pi{};
  if (!CreateProcessW(programma.c_str(), regel.data(), nullptr, nullptr, TRUE,
                      CREATE_NO_WINDOW | CREATE_SUSPENDED | EXTENDED_STARTUPINFO_PRESENT, nullptr, nullptr,
                      &si.StartupInfo, &pi)) {
    return Fout(os_fout_tekst(GetLastError()));
  }
  Handle proces(pi.hProcess);
  Handle draad(pi.hThread);
  if (!AssignProcessToJobObject(taak.get(), proces.get())) {
    const DWORD code = GetLastError();
    TerminateProcess(proces.get(), 1);
    return Fout(os_fout_tekst(code));
  }
  ResumeThread(draad.get());
  // Only the tool holds the write ends now, so the pipes close when it ends.
  uit.schrijven.sluit();
  fout.schrijven.sluit();
  niets.sluit();

  // Both pipes are emptied in turn while the tool runs, so that neither can
  // fill up and block it.
  std::string gezegd, geklaagd;
  const auto einde = std::chrono::steady_clock::now() + limiet;
  bool klaar = false;
  while (!klaar) {
    klaar = WaitForSingleObject(proces.get(), 10) == WAIT_OBJECT_0;
    lees_beschikbaar(uit.lezen.get(), gezegd);
    lees_beschikbaar(fout.lezen.get(), geklaagd);
    if (!klaar && std::chrono::steady_clock::now() >= einde) {
      TerminateJobObject(taak.get(), 1);
      WaitForSingleObject(proces.get(), 5000);
      return Fout(pad_tekst(programma.filename()) + " reageerde niet binnen " +
                  std::to_string(limiet.count() / 1000) + " seconden en is gestopt.");
    }
  }
  DWORD code = 1;
  GetExitCodeProcess(proces.get(), &code);
  if (code == 0) return {};
  return Fout(foutuitvoer(geklaagd, code));
}

Resultaat<void> voer_schtasks_uit(const std::vector<std::string>& argumenten) {
  if (onder_wine() && argumenten.size() >= 3 && argumenten[0] == "/Query") return taak_opvragen_com(argumenten[2]);
  // From the system folder by its full path: a copy beside the program or in
  // the current folder is never run.
  const fs::path map = systeemmap();
  if (map.empty()) return Fout(os_fout_tekst(GetLastError()));
  return draai_hulpprogramma(map / L"schtasks.exe", argumenten, SCHTASKS_LIMIET);
}
