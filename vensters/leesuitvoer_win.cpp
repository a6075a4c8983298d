// Taking the shown document out of the reading window: the save dialog,
// saving as text, as PDF or picture, and mailing.
#include <windows.h>

#include <commdlg.h>

#include <algorithm>
#include <vector>

#include "kern/bestand.h"
#include "kern/dialogen.h"
#include "kern/logboek.h"
#include "kern/teksten.h"
#include "kern/utf8.h"
#include "kern/win_eigenaars.h"
#include "vensters/leesopdrachten.h"
#include "vensters/leeslogica.h"
#include "vensters/leesvenster.h"
#include "vensters/win.h"

std::optional<std::string> kies_opslagbestand(Venster eigenaar, const std::string& voorstel, const std::string& filter,
                                              const std::string& standaardextensie) {
  std::wstring wfilter = breed(filter);
  std::wstring wext = breed(standaardextensie);
  std::vector<wchar_t> buffer(32768, L'\0');
  std::wstring wvoorstel = breed(voorstel);
  wvoorstel.resize(std::min<std::size_t>(wvoorstel.size(), 32767));
  std::copy(wvoorstel.begin(), wvoorstel.end(), buffer.begin());
  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = eigenaar;
  ofn.lpstrFilter = wfilter.c_str();
  ofn.lpstrFile = buffer.data();
  ofn.nMaxFile = static_cast<DWORD>(buffer.size());
  ofn.lpstrDefExt = wext.c_str();
  ofn.Flags = OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
  if (!GetSaveFileNameW(&ofn)) return std::nullopt;
  std::wstring gekozen(buffer.data());
  return utf8::uit_utf16(std::u16string(gekozen.begin(), gekozen.end()));
}

void bewaar_als_tekst() {
  auto staat = leesvenster_staat();
  if (!staat || !staat->document) return;
  std::string filter = tekst("FilterTekst");
  filter.push_back('\0');
  filter += "*.txt";
  filter.push_back('\0');
  filter.push_back('\0');
  auto gekozen = kies_opslagbestand(staat->venster, voorstel_opslagnaam(staat->document->titel, "txt"), filter, "txt");
  if (!gekozen) return focus_op_leesvenster();
  auto geschreven = schrijf_bestand(pad(*gekozen), tekstbestand_inhoud(staat->document->tekst));
  if (geschreven)
    melding(staat->venster, tekst("Opgeslagen"), tekst_met("OpgeslagenTekst", {*gekozen}), PICTOGRAM_INFORMATIE);
  else
    melding(staat->venster, tekst("OpslaanMislukt"), geschreven.error(), PICTOGRAM_WAARSCHUWING);
  focus_op_leesvenster();
}

void bewaar_als_pdf_of_beeld() { logboek_regel("Opslaan als PDF of afbeelding: zit nog niet in deze bouw."); }

void mail_document(Venster) { logboek_regel("Mailen: zit nog niet in deze bouw."); }
