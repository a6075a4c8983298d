#pragma once
// The Windows side of DNS-SD, open to the tests: reading the enumeration's
// results through the declared interfaces, and the list of property names
// that the enumeration is given.

#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "kern/winrt_apparaten_win.h"
#include "scannen/dnssd.h"
#include "scannen/winfout_win.h"

// A text property of a property map: a string gives one text, an array of
// strings each of them; a missing property or another type none.
std::vector<std::string> dnssd_eigenschap(winrt_abi::IMapViewHStringObject* eigenschappen, std::wstring_view naam);
// The port: "System.Devices.Dnssd.PortNumber" as UInt16, else the low 16 bits
// of a UInt32, else 0.
std::uint16_t dnssd_poort(winrt_abi::IMapViewHStringObject* eigenschappen);
// Reads the instances of a DeviceInformationCollection into the list. A
// property map that cannot be had ends the walk with its failure; a step
// that fails ends it without one.
std::optional<WinFout> dnssd_lees_collectie(winrt_abi::IVectorView* collectie, std::vector<DnssdDienst>& lijst);
// The DeviceInformationCollection of a completed FindAllAsync, checked to be
// one through its parameterised interfaces.
std::expected<ComPtr<winrt_abi::IVectorView>, WinFout> apparatenlijst(winrt_abi::IAsyncOperation* operatie);
// An IIterable<String> of the texts, for the enumeration's extra
// properties; the caller holds one reference.
winrt_abi::IIterableHString* maak_tekstlijst(std::vector<std::wstring> teksten);
