#include "synthesis/DeviceIdentifier.h"

#include <algorithm>
#include <functional>

namespace vocafen {
namespace {

using AdapterFilter = std::function<bool(const platform::NetworkAdapter&)>;

// The WHERE clause of each query the program knows, as a test on one adapter.
// An unknown query has no filter and so delivers no row.
AdapterFilter filterOf(const AnsiText& query) {
    if (query == kPciAdapterQuery)
        return [](const platform::NetworkAdapter& a) { return a.onPciBus && a.connected; };
    if (query == kConnectedAdapterQuery)
        return [](const platform::NetworkAdapter& a) { return a.connected; };
    return {};
}

} // namespace

AnsiText queryWmiValue(const AnsiText& query, const AnsiText& property,
                       const std::filesystem::path& adapterRoot) {
    AnsiText value;
    const AdapterFilter matches = filterOf(query);
    if (!matches || property != kMacAddressProperty)
        return value;
    // Each matching row replaces the value before it: the last one wins.
    for (const platform::NetworkAdapter& adapter : platform::listNetworkAdapters(adapterRoot)) {
        if (matches(adapter))
            value = adapter.macAddress;
    }
    return value;
}

AnsiText queryMacAddress(const std::filesystem::path& adapterRoot) {
    AnsiText address = queryWmiValue(kPciAdapterQuery, kMacAddressProperty, adapterRoot);
    if (address.empty())
        address = queryWmiValue(kConnectedAdapterQuery, kMacAddressProperty, adapterRoot);
    return address;
}

AnsiText deviceIdentifier(const std::filesystem::path& adapterRoot) {
    AnsiText identifier = queryMacAddress(adapterRoot);
    std::erase(identifier, ':');
    return identifier;
}

} // namespace vocafen
