#pragma once
// Late-bound calls of the WIA automation layer, open to the tests: a call by
// member name through IDispatch with its failure texts, collection items,
// WIA properties by key, the device manager, and VARIANT results read as
// object, number or text. Every call runs on the calling thread, which has
// initialised COM for a single-threaded apartment.

#include <windows.h>
#include <oaidl.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kern/resultaat.h"
#include "kern/win_eigenaars.h"
#include "scannen/wia.h"

inline constexpr WORD AANROEP_METHODE = DISPATCH_METHOD;                           // 1
inline constexpr WORD AANROEP_LEZEN = DISPATCH_PROPERTYGET;                        // 2
inline constexpr WORD AANROEP_ITEM = DISPATCH_METHOD | DISPATCH_PROPERTYGET;       // 3
inline constexpr WORD AANROEP_ZETTEN = DISPATCH_PROPERTYPUT;                       // 4

// VARIANTs made from a text (VT_BSTR) and a number (VT_I4).
Variant tekst_variant(std::string_view tekst);
Variant getal_variant(std::int32_t getal);

// One call of the member by name with at most two arguments in source order
// (the caller keeps them). A property put passes the last one as the named
// value. Failures: "{naam}: {message}" when the name is unknown, else
// "{naam}: 0x{code} {message} {description}" with the exception's own code
// when it has one.
Resultaat<Variant> idispatch_aanroep(IDispatch* object, std::string_view naam, WORD soort,
                                     const std::vector<const VARIANT*>& argumenten);
// The Item of a collection (kind 3) as an object.
Resultaat<ComPtr<IDispatch>> collectie_item(IDispatch* collectie, Variant index);
// Properties(key).Value; none on any failure.
std::optional<Variant> wia_eigenschap_lezen(IDispatch* object, std::string_view sleutel);
// Properties(key).Value = value; a failure is logged "WIA eigenschap {} = {}: {}".
void wia_eigenschap_zetten(IDispatch* object, std::string_view sleutel, std::int32_t waarde);
// The WIA automation DeviceManager; failure "WIA.DeviceManager: 0x... message".
Resultaat<ComPtr<IDispatch>> wia_apparaatbeheer();

// A VT_DISPATCH with an object gives it; anything else "geen object (soort {vt})".
Resultaat<ComPtr<IDispatch>> variant_naar_object(const VARIANT& waarde);
// The consuming form: the VARIANT is cleared either way.
Resultaat<ComPtr<IDispatch>> variant_naar_object(Variant waarde);
// VT_I2, VT_I4, VT_INT and a VT_BSTR that holds a whole number; else 0.
std::int32_t variant_naar_getal(const VARIANT& waarde);
// VT_I2, VT_I4 and VT_INT in decimal, a VT_BSTR's text; else empty.
std::string variant_naar_tekst(const VARIANT& waarde);

// The thread bodies (COM for a single-threaded apartment, released and
// uninitialised before they end).
Resultaat<std::string> idispatch_proef_draad();
Resultaat<std::vector<WiaApparaat>> wia_lijst_draad();
Resultaat<GescandePaginas> wia_scan_draad(const std::string& id, bool invoer, std::uint32_t dpi);
