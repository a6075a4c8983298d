#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>
#include <bcrypt.h>

#include <cwchar>
#include <mutex>
#include <vector>

#include "kern/dialogen.h"
#include "kern/logboek.h"
#include "kern/opdrachtregel.h"
#include "kern/teksten.h"
#include "kern/win_eigenaars.h"
#include "taalmodel/motor.h"

struct MotorProces {
  Handle proces;
  Handle draad;
};

namespace {

std::string laatste_fout() { return os_fout_tekst(GetLastError()); }

// One job object for every engine, created at the first start and closed
// only when the program ends, which then ends every engine with it.
std::mutex taak_slot;
Handle taak;

void voeg_toe_aan_taak(HANDLE proces) {
  std::lock_guard slot(taak_slot);
  if (!taak) {
    Handle nieuw(CreateJobObjectW(nullptr, nullptr));
    if (!nieuw) {
      logboek_regel("Motor: taakobject maken lukte niet: " + laatste_fout());
      return;
    }
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION info{};
    info.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (!SetInformationJobObject(nieuw.get(), JobObjectExtendedLimitInformation, &info, sizeof info))
      logboek_regel("Motor: taakobject instellen lukte niet: " + laatste_fout());
    taak = std::move(nieuw);
  }
  if (!AssignProcessToJobObject(taak.get(), proces))
    logboek_regel("Motor: aan het taakobject toevoegen lukte niet: " + laatste_fout());
}

// The program's environment with the engine's own variables, as a block of
// UTF-16 "NAME=value" entries each ended by a zero, the whole by one more.
std::wstring omgevingsblok(const std::vector<std::pair<std::string, std::string>>& erbij) {
  std::vector<std::string> huidig;
  Omgevingsblok blok(GetEnvironmentStringsW());
  for (const wchar_t* e = blok.get(); e && *e; e += std::wcslen(e) + 1) huidig.push_back(smal(e));
  std::wstring uit;
  for (const auto& e : omgeving_met(std::move(huidig), erbij)) {
    uit += breed(e);
    uit += L'\0';
  }
  uit += L'\0';
  return uit;
}

}  // namespace

void MotorProcesSluiter::operator()(MotorProces* p) const { delete p; }

Resultaat<MotorProcesPtr> maak_motorproces(const MotorOpdracht& opdracht) {
  SECURITY_ATTRIBUTES erf{sizeof erf, nullptr, TRUE};
  BestandHandle log(CreateFileW(opdracht.log.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                &erf, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!log) return Fout(laatste_fout());
  HANDLE tweede = nullptr;
  if (!DuplicateHandle(GetCurrentProcess(), log.get(), GetCurrentProcess(), &tweede, 0, TRUE,
                       DUPLICATE_SAME_ACCESS))
    return Fout(laatste_fout());
  Handle fout(tweede);
  BestandHandle nul(CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &erf, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));

  std::string regel = citeer_argument(pad_tekst(opdracht.programma));
  for (const auto& a : opdracht.argumenten) regel += " " + citeer_argument(a);
  std::wstring wregel = breed(regel);
  std::wstring omgeving = omgevingsblok(opdracht.omgeving);

  STARTUPINFOEXW si{};
  si.StartupInfo.cb = sizeof si;
  si.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
  si.StartupInfo.hStdInput = nul ? nul.get() : nullptr;
  si.StartupInfo.hStdOutput = log.get();
  si.StartupInfo.hStdError = fout.get();
  // The engine inherits its three standard handles and nothing else: not the
  // files, sockets or other engines' logs this process has open.
  std::vector<HANDLE> erfbaar{log.get(), fout.get()};
  if (nul) erfbaar.push_back(nul.get());
  SIZE_T grootte = 0;
  InitializeProcThreadAttributeList(nullptr, 1, 0, &grootte);
  std::vector<unsigned char> lijstgeheugen(grootte);
  auto* ruw = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(lijstgeheugen.data());
  if (!InitializeProcThreadAttributeList(ruw, 1, 0, &grootte)) return Fout(laatste_fout());
  Attribuutlijst lijst(ruw);
  if (!UpdateProcThreadAttribute(lijst.get(), 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, erfbaar.data(),
                                 erfbaar.size() * sizeof(HANDLE), nullptr, nullptr))
    return Fout(laatste_fout());
  si.lpAttributeList = lijst.get();
  PROCESS_INFORMATION pi{};
  if (!CreateProcessW(opdracht.programma.c_str(), wregel.data(), nullptr, nullptr, TRUE,
                      CREATE_NO_WINDOW | EXTENDED_STARTUPINFO_PRESENT | CREATE_UNICODE_ENVIRONMENT, omgeving.data(),
                      opdracht.werkmap.c_str(), &si.StartupInfo, &pi))
    return Fout(vul_in("motor starten: {0}", {laatste_fout()}));
  MotorProcesPtr p(new MotorProces{Handle(pi.hProcess), Handle(pi.hThread)});
  voeg_toe_aan_taak(p->proces.get());
  return p;
}

ProcesStaat motorproces_staat(MotorProces& proces) {
  switch (WaitForSingleObject(proces.proces.get(), 0)) {
    case WAIT_OBJECT_0: return ProcesStaat::Geeindigd;
    case WAIT_TIMEOUT: return ProcesStaat::Loopt;
    default: return ProcesStaat::Onbekend;
  }
}

void beeindig_motorproces(MotorProces& proces) { TerminateProcess(proces.proces.get(), 1); }

bool wacht_op_motorproces(MotorProces& proces, std::chrono::milliseconds tijd) {
  return WaitForSingleObject(proces.proces.get(), static_cast<DWORD>(tijd.count())) == WAIT_OBJECT_0;
}

std::optional<std::uint16_t> vrije_poort() {
  Winsock winsock;
  if (!winsock) return std::nullopt;
  Sok s(socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int n = sizeof a;
  if (s && bind(s.get(), reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && listen(s.get(), 128) == 0 &&
      getsockname(s.get(), reinterpret_cast<sockaddr*>(&a), &n) == 0)
    return ntohs(a.sin_port);
  return std::nullopt;
}

Resultaat<std::string> willekeurige_bytes(std::size_t n) {
  std::string s(n, '\0');
  NTSTATUS st = BCryptGenRandom(nullptr, reinterpret_cast<PUCHAR>(s.data()), static_cast<ULONG>(n),
                                BCRYPT_USE_SYSTEM_PREFERRED_RNG);
  if (st < 0) return Fout(vul_in("willekeurige bytes: {0}", {hresult_tekst(st)}));
  return s;
}

void zet_omgevingsvariabele(const char* naam, std::string_view waarde) {
  SetEnvironmentVariableW(breed(naam).c_str(), breed(waarde).c_str());
}
