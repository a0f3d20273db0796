// The machine's serial ports as listed through the device manager, checked
// against the kernel's own view (sysfs) of this machine: any number of ports,
// none included, is a valid answer.
#include "platform/serial_ports.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The ttys of /sys/class/tty that sit on a device, less the built-in UART
// slots without a chip (type 0).
std::set<std::string> ports_in_sysfs() {
    std::set<std::string> found;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator("/sys/class/tty", ec)) {
        if (!fs::exists(entry.path() / "device")) continue;
        std::string type;
        std::ifstream(entry.path() / "type") >> type;
        if (type == "0") continue;
        found.insert("/dev/" + entry.path().filename().string());
    }
    return found;
}

TEST(SerialPorts, ListsThePortsTheKernelHasAndNothingElse) {
    const std::vector<serial::PortInfo> ports = serial::list_ports();
    std::set<std::string> listed;
    for (const serial::PortInfo& port : ports) {
        struct stat info {};
        ASSERT_EQ(::stat(port.device.c_str(), &info), 0) << port.device;
        EXPECT_TRUE(S_ISCHR(info.st_mode)) << port.device;
        EXPECT_TRUE(port.by_id.empty() || port.by_id.rfind("/dev/serial/by-id/", 0) == 0) << port.by_id;
        EXPECT_TRUE(port.usb_id.empty() || port.usb_id.size() == 9) << port.usb_id;  // vvvv:pppp
        listed.insert(port.device);
    }
    EXPECT_EQ(listed, ports_in_sysfs());
    EXPECT_TRUE(std::is_sorted(ports.begin(), ports.end(), [](const auto& a, const auto& b) {
        return serial::natural_less(a.device, b.device);
    }));
}

TEST(SerialPorts, DeviceNamesSortNaturally) {
    const std::pair<const char*, const char*> before[] = {
        {"/dev/ttyS2", "/dev/ttyS10"},      {"/dev/ttyS9", "/dev/ttyS10"},    {"/dev/ttyACM0", "/dev/ttyS0"},
        {"/dev/ttyS10", "/dev/ttyUSB0"},    {"/dev/ttyUSB1", "/dev/ttyUSB2"}, {"/dev/ttyS", "/dev/ttyS0"},
        {"/dev/ttyUSB02", "/dev/ttyUSB10"},
    };
    for (const auto& [first, second] : before) {
        EXPECT_TRUE(serial::natural_less(first, second)) << first << " before " << second;
        EXPECT_FALSE(serial::natural_less(second, first)) << second << " after " << first;
    }
    EXPECT_FALSE(serial::natural_less("/dev/ttyS3", "/dev/ttyS3"));
}

TEST(SerialPorts, APseudoTerminalIsNoSerialPort) {
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    const std::string slave = ptsname(master);
    for (const serial::PortInfo& port : serial::list_ports()) EXPECT_NE(port.device, slave);
    ::close(master);
}

}  // namespace
