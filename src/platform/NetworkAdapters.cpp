#include "platform/NetworkAdapters.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fstream>
#include <system_error>

namespace vocafen::platform {
namespace {

constexpr long kLoopbackFlag = 0x8; // IFF_LOOPBACK in the "flags" file
constexpr long kLoopbackType = 772; // ARPHRD_LOOPBACK in the "type" file

// The first line of a small attribute file, without its line end; empty when it
// cannot be read (some attributes refuse reading while the link is down).
std::string readAttribute(const std::filesystem::path& file) {
    std::ifstream stream(file);
    std::string line;
    if (!stream || !std::getline(stream, line))
        return {};
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back())))
        line.pop_back();
    return line;
}

// The attribute as a number (decimal, or hexadecimal with "0x"); `fallback` when
// it is missing or not a number.
long readNumber(const std::filesystem::path& file, long fallback) {
    const std::string text = readAttribute(file);
    std::string_view digits = text;
    int base = 10;
    if (digits.starts_with("0x") || digits.starts_with("0X")) {
        digits.remove_prefix(2);
        base = 16;
    }
    long value = 0;
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
        return fallback;
    return value;
}

bool isLoopback(const std::filesystem::path& interface) {
    const long flags = readNumber(interface / "flags", 0);
    return (flags & kLoopbackFlag) != 0 || readNumber(interface / "type", 0) == kLoopbackType;
}

std::string upperCase(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The device's own directory lies under a PCI bus (".../pci0000:00/...").
bool deviceOnPciBus(const std::filesystem::path& interface) {
    std::error_code error;
    const std::filesystem::path device = std::filesystem::canonical(interface / "device", error);
    if (error)
        return false;
    return device.generic_string().find("/pci") != std::string::npos;
}

} // namespace

std::vector<NetworkAdapter> listNetworkAdapters(const std::filesystem::path& root) {
    std::vector<NetworkAdapter> adapters;
    std::error_code error;
    std::filesystem::directory_iterator entries(root, error);
    if (error)
        return adapters;

    // Steps through the error code: an interface vanishing mid-listing must not throw.
    const std::filesystem::directory_iterator end;
    for (; !error && entries != end; entries.increment(error)) {
        const std::filesystem::path interface = entries->path();
        std::error_code statusError;
        if (!std::filesystem::is_directory(interface, statusError) || isLoopback(interface))
            continue;
        NetworkAdapter adapter;
        adapter.name = interface.filename().string();
        adapter.index = static_cast<int>(readNumber(interface / "ifindex", 0));
        adapter.macAddress = upperCase(readAttribute(interface / "address"));
        adapter.connected = readAttribute(interface / "operstate") == "up";
        adapter.onPciBus = deviceOnPciBus(interface);
        adapters.push_back(std::move(adapter));
    }

    std::sort(adapters.begin(), adapters.end(),
              [](const NetworkAdapter& a, const NetworkAdapter& b) {
                  return a.index != b.index ? a.index < b.index : a.name < b.name;
              });
    return adapters;
}

} // namespace vocafen::platform
