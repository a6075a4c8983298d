// Task dialogs through TaskDialogIndirect (common controls 6: every program
// that calls these carries the common-controls manifest).

#include <windows.h>
#include <commctrl.h>
#include <objbase.h>

#include "kern/dialogen.h"
#include "kern/logboek.h"
#include "kern/utf8.h"
#include "kern/win_eigenaars.h"

namespace {

// The pointer is valid only while the string lives and stays unchanged.
PCWSTR breed_c(const std::u16string& s) { return reinterpret_cast<PCWSTR>(s.c_str()); }

}  // namespace

std::optional<std::int32_t> toon_dialoog_zo_mogelijk(Venster eigenaar, const Dialoog& dialoog) {
  // The configuration below holds pointers into d and knoppen, so both must stay in place until
  // TaskDialogIndirect returns.
  const DialoogInstelling d = maak_dialooginstelling(dialoog);
  std::vector<TASKDIALOG_BUTTON> knoppen;
  for (const auto& [id, tekst] : d.knoppen) knoppen.push_back({id, breed_c(tekst)});

  TASKDIALOGCONFIG c{};
  c.cbSize = sizeof c;
  c.hwndParent = eigenaar;
  c.hInstance = GetModuleHandleW(nullptr);
  c.dwFlags = d.vlaggen;
  c.dwCommonButtons = d.gewone_knoppen;
  c.pszWindowTitle = breed_c(d.titel);
  c.pszMainInstruction = breed_c(d.kop);
  c.pszContent = breed_c(d.tekst);
  // The icon is a number carried in a pointer, not the address of a text. Left unset, it stays
  // null and no icon is shown.
  if (d.pictogram) c.pszMainIcon = MAKEINTRESOURCEW(*d.pictogram);
  if (!knoppen.empty()) {
    c.cButtons = static_cast<UINT>(knoppen.size());
    c.pButtons = knoppen.data();
  }
  c.nDefaultButton = d.standaardknop;
  if (d.voetregel) c.pszFooter = breed_c(*d.voetregel);

  int knop = IDCANCEL;
  HRESULT hr = TaskDialogIndirect(&c, &knop, nullptr, nullptr);
  // On failure no button was pressed, so the result is none rather than the initial IDCANCEL.
  if (FAILED(hr)) {
    logboek_regel("TaskDialog lukte niet (" + hresult_tekst(hr) + ").");
    return std::nullopt;
  }
  return knop;
}

std::int32_t toon_dialoog(Venster eigenaar, const Dialoog& dialoog) {
  // Here a failed dialog and a cancelled one become the same answer; callers that must tell them
  // apart use toon_dialoog_zo_mogelijk.
  return toon_dialoog_zo_mogelijk(eigenaar, dialoog).value_or(KNOP_ANNULEREN);
}
