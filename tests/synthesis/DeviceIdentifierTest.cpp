/*
 * Tests the listing of network adapters and the device identifier built from them against a fake
 * /sys/class/net kept in a temp directory. FakeAdapterTree writes each interface's attribute files
 * and, except for virtual ones, a device link whose target path places it under a PCI, USB-on-PCI
 * or platform device; every test passes tree.root() in place of the real system path. The tests
 * cover ordering, MAC text form, connection state, PCI detection, the exact query strings
 * queryWmiValue accepts and the fallback order of deviceIdentifier.
 */
#include "synthesis/DeviceIdentifier.h"

#include "platform/NetworkAdapters.h"
#include "support/TempDirectory.h"

#include <fstream>
#include <gtest/gtest.h>

namespace vocafen {
namespace {

namespace fs = std::filesystem;

// Virtual adapters get no device link at all, the other three differ only in where their link
// points.
enum class Bus { Pci, UsbOnPci, Platform, Virtual };

// A small /sys/class/net made of real files and links: each interface is a
// folder with its attribute files and, unless virtual, a "device" link into a
// devices tree beside it.
class FakeAdapterTree {
public:
    // The root exists even before any add, so an empty tree is an existing folder with no
    // adapters.
    FakeAdapterTree() { fs::create_directories(root()); }

    fs::path root() const { return temp_.path() / "class" / "net"; }

    void add(const std::string& name, int index, const std::string& address, bool up, Bus bus,
             const std::string& flags = "0x1003", const std::string& type = "1") {
        const fs::path interface = root() / name;
        fs::create_directories(interface);
        write(interface / "ifindex", std::to_string(index));
        write(interface / "address", address);
        write(interface / "operstate", up ? "up" : "down");
        write(interface / "flags", flags);
        write(interface / "type", type);
        // The bus is told only by the link target's path: UsbOnPci lies below a pci folder, which
        // the tests expect to count as on the PCI bus.
        const char* device = nullptr;
        switch (bus) {
        case Bus::Pci:
            device = "devices/pci0000:00/0000:00:1f.6";
            break;
        case Bus::UsbOnPci:
            device = "devices/pci0000:00/0000:00:14.0/usb1/1-1/1-1:1.0";
            break;
        case Bus::Platform:
            device = "devices/platform/soc/fe300000.mmc";
            break;
        case Bus::Virtual:
            // Leaves before the link is made, so a virtual interface has no device entry.
            return;
        }
        // The target lives beside class/net under temp_, so the link resolves to an existing
        // folder.
        const fs::path target = temp_.path() / device / name;
        fs::create_directories(target);
        fs::create_directory_symlink(target, interface / "device");
    }

    void addLoopback() { add("lo", 1, "00:00:00:00:00:00", true, Bus::Virtual, "0x9", "772"); }

private:
    static void write(const fs::path& file, const std::string& line) {
        // One value per file with a trailing line break.
        std::ofstream(file) << line << '\n';
    }

    test::TempDirectory temp_;
};

// Expected order follows ifindex (2, 3, 4, 10), not the order of creation; lo with index 1 is left
// out, a down adapter is still listed, and MACs come back in upper case.
TEST(NetworkAdapters, ListsAdaptersButLoopbackInIndexOrder) {
    FakeAdapterTree tree;
    tree.add("wlan0", 3, "0a:1b:2c:3d:4e:5f", true, Bus::UsbOnPci);
    tree.addLoopback();
    tree.add("eth0", 2, "aa:bb:cc:dd:ee:ff", false, Bus::Pci);
    tree.add("docker0", 10, "02:42:ac:11:00:02", true, Bus::Virtual);
    tree.add("mmc0", 4, "b8:27:eb:00:00:01", true, Bus::Platform);

    const auto adapters = platform::listNetworkAdapters(tree.root());
    ASSERT_EQ(adapters.size(), 4u);
    EXPECT_EQ(adapters[0].name, "eth0");
    EXPECT_EQ(adapters[0].macAddress, "AA:BB:CC:DD:EE:FF");
    EXPECT_FALSE(adapters[0].connected);
    EXPECT_TRUE(adapters[0].onPciBus);
    EXPECT_EQ(adapters[1].name, "wlan0");
    EXPECT_TRUE(adapters[1].connected);
    EXPECT_TRUE(adapters[1].onPciBus);
    EXPECT_EQ(adapters[2].name, "mmc0");
    EXPECT_FALSE(adapters[2].onPciBus);
    EXPECT_EQ(adapters[3].name, "docker0");
    EXPECT_EQ(adapters[3].index, 10);
    EXPECT_FALSE(adapters[3].onPciBus);
}

// A root that does not exist yields an empty list rather than an exception.
TEST(NetworkAdapters, MissingRootGivesNoAdapter) {
    test::TempDirectory temp;
    EXPECT_TRUE(platform::listNetworkAdapters(temp.path() / "absent").empty());
}

// docker0 is up but virtual, so eth0 is taken; the identifier is the MAC without colons.
TEST(DeviceIdentifier, ConnectedPciAdapterGivesTwelveDigits) {
    FakeAdapterTree tree;
    tree.addLoopback();
    tree.add("eth0", 2, "aa:bb:cc:dd:ee:ff", true, Bus::Pci);
    tree.add("docker0", 5, "02:42:ac:11:00:02", true, Bus::Virtual);

    EXPECT_EQ(queryMacAddress(tree.root()), "AA:BB:CC:DD:EE:FF");
    EXPECT_EQ(deviceIdentifier(tree.root()), "AABBCCDDEEFF");
}

// eth1 (index 7) and eth0 (index 2) are both up on PCI and eth1, later in index order, is chosen;
// eth2 has the highest index but is down, so it is skipped.
TEST(DeviceIdentifier, LastMatchingAdapterWins) {
    FakeAdapterTree tree;
    tree.add("eth1", 7, "11:11:11:11:11:11", true, Bus::Pci);
    tree.add("eth0", 2, "22:22:22:22:22:22", true, Bus::Pci);
    tree.add("eth2", 9, "33:33:33:33:33:33", false, Bus::Pci);

    EXPECT_EQ(deviceIdentifier(tree.root()), "111111111111");
}

// The PCI query finds nothing because eth0 is down, so deviceIdentifier uses the connected-adapter
// query and takes the platform adapter mmc0.
TEST(DeviceIdentifier, FallsBackToAnyConnectedAdapterWhenNoPciAdapterIsUp) {
    FakeAdapterTree tree;
    tree.add("eth0", 2, "aa:bb:cc:dd:ee:ff", false, Bus::Pci);
    tree.add("mmc0", 3, "b8:27:eb:00:00:01", true, Bus::Platform);

    EXPECT_EQ(queryWmiValue(kPciAdapterQuery, kMacAddressProperty, tree.root()), "");
    EXPECT_EQ(deviceIdentifier(tree.root()), "B827EB000001");
}

// Loopback is up but never listed, and the only real adapter is down, so neither query yields a
// row.
TEST(DeviceIdentifier, NothingConnectedGivesTheEmptyText) {
    FakeAdapterTree tree;
    tree.addLoopback();
    tree.add("eth0", 2, "aa:bb:cc:dd:ee:ff", false, Bus::Pci);
    EXPECT_EQ(deviceIdentifier(tree.root()), "");
}

// Queries are matched as exact strings; a different property name also yields no value.
TEST(DeviceIdentifier, OnlyTheTwoKnownQueriesAndPropertyDeliverRows) {
    FakeAdapterTree tree;
    tree.add("eth0", 2, "aa:bb:cc:dd:ee:ff", true, Bus::Pci);

    EXPECT_EQ(queryWmiValue(kConnectedAdapterQuery, kMacAddressProperty, tree.root()),
              "AA:BB:CC:DD:EE:FF");
    // One blank less after AND: a different query, which matches nothing.
    EXPECT_EQ(queryWmiValue("Select MACAddress From Win32_NetworkAdapter WHERE PNPDeviceID "
                            "LIKE \"%PCI%\" AND NetConnectionStatus =2",
                            kMacAddressProperty, tree.root()),
              "");
    EXPECT_EQ(queryWmiValue(kPciAdapterQuery, "Name", tree.root()), "");
}

// Runs against the real machine, so only the character set can be checked; an empty identifier
// passes too, since find_first_not_of on empty text gives npos.
TEST(DeviceIdentifier, ThisMachineGivesHexDigitsOnly) {
    const AnsiText identifier = deviceIdentifier();
    EXPECT_EQ(identifier.find_first_not_of("0123456789ABCDEF"), AnsiText::npos) << identifier;
}

} // namespace
} // namespace vocafen
