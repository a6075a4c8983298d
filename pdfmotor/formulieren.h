// Interactive forms: fields found from their widgets, their names, values,
// options and check states, and the changes a user makes.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "pdfmotor/document.h"
#include "pdfmotor/objecten.h"

namespace pdfmotor {

// An entry of a field, from the widget or its nearest parent that has it.
ObjPtr erf_veld(Document& doc, const ObjPtr& widget, const char* sleutel);
int veld_type(Document& doc, const ObjPtr& widget);
int veld_vlaggen(Document& doc, const ObjPtr& widget);
std::u16string veld_naam(Document& doc, const ObjPtr& widget);
std::u16string veld_waarde(Document& doc, const ObjPtr& widget);
std::optional<std::u16string> veld_exportwaarde(Document& doc, const ObjPtr& widget);
bool veld_aangevinkt(Document& doc, const ObjPtr& widget);
std::vector<std::pair<std::u16string, std::u16string>> veld_opties(Document& doc, const ObjPtr& widget);  // value, label
int veld_optie_aantal(Document& doc, const ObjPtr& widget);
std::pair<std::u16string, std::u16string> veld_optie(Document& doc, const ObjPtr& widget, int index);
bool optie_gekozen(Document& doc, const ObjPtr& widget, int index);
void zet_tekstwaarde(Document& doc, const ObjPtr& widget, const std::u16string& waarde);
bool kies_optie(Document& doc, const ObjPtr& widget, int index, bool gekozen);
void klik_knop(Document& doc, const ObjPtr& widget);
ObjPtr widget_op_punt(Document& doc, const PaginaInfo& p, double x, double y);

}  // namespace pdfmotor
