#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace vocafen::platform {

// Where the kernel lists the network interfaces.
inline const std::filesystem::path kSystemAdapterRoot = "/sys/class/net";

struct NetworkAdapter {
    std::string name;       // interface name, e.g. "eth0"
    int index = 0;          // interface index
    std::string macAddress; // "AA:BB:CC:DD:EE:FF"; empty when the interface has none
    bool connected = false; // the link is up
    bool onPciBus = false;  // the device sits on a PCI bus
};

// Every interface under `root` except loopback, in interface-index order.
// A root that cannot be read gives no adapter.
std::vector<NetworkAdapter>
listNetworkAdapters(const std::filesystem::path& root = kSystemAdapterRoot);

} // namespace vocafen::platform
