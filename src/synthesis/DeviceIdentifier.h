#pragma once

#include "platform/NetworkAdapters.h"
#include "platform/TextTypes.h"

#include <filesystem>

namespace vocafen {

// The two adapter queries, tried in this order: a connected PCI adapter first,
// then any connected adapter.
inline constexpr const char* kPciAdapterQuery =
    "Select MACAddress From Win32_NetworkAdapter WHERE PNPDeviceID LIKE \"%PCI%\" AND  "
    "NetConnectionStatus =2";
inline constexpr const char* kConnectedAdapterQuery =
    "Select MACAddress From Win32_NetworkAdapter WHERE NetConnectionStatus =2";
inline constexpr const char* kMacAddressProperty = "MACAddress";

// Runs one of the two adapter queries over the adapters under `adapterRoot` and
// yields `property` of the last row delivered. No row (an unknown query or no
// matching adapter) yields the empty text, and so does an unknown property.
AnsiText queryWmiValue(const AnsiText& query, const AnsiText& property,
                       const std::filesystem::path& adapterRoot = platform::kSystemAdapterRoot);

// The MAC address from the first query, or from the second when the first
// yields the empty text.
AnsiText queryMacAddress(const std::filesystem::path& adapterRoot = platform::kSystemAdapterRoot);

// The client identifier sent with every synthesis request: the MAC address
// without its colons, possibly empty.
AnsiText deviceIdentifier(const std::filesystem::path& adapterRoot = platform::kSystemAdapterRoot);

} // namespace vocafen
