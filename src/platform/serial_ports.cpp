/*
 * Asks udev for the tty devices, keeps those that look like real hardware and copies their details
 * into plain records sorted by device path. The udev handles live only during that search, as the
 * strings are copied out before a device is released. When udev fails, the list is empty. The two
 * path comparisons need no udev: one goes by the text alone, the other asks the file system.
 */
#include "platform/serial_ports.h"

#include <libudev.h>

#include <algorithm>
#include <memory>
#include <sys/stat.h>

namespace serial {
namespace {

// One deleter serves the three handle types by overload; unique_ptr does not call it for a null
// handle.
struct UdevFree {
    void operator()(udev* u) const { udev_unref(u); }
    void operator()(udev_enumerate* e) const { udev_enumerate_unref(e); }
    void operator()(udev_device* d) const { udev_device_unref(d); }
};
template <class T>
using Held = std::unique_ptr<T, UdevFree>;

// udev gives null for a missing value, and a std::string must not be built from null.
std::string text_of(const char* value) { return value == nullptr ? "" : value; }

// A tty with a parent device is hardware; the kernel also registers a
// built-in UART slot for which no chip answered (its type reads 0).
bool is_serial_port(udev_device* tty) {
    if (udev_device_get_parent(tty) == nullptr || udev_device_get_devnode(tty) == nullptr) return false;
    // A missing type becomes an empty string, which differs from 0, so such a device is kept.
    return text_of(udev_device_get_sysattr_value(tty, "type")) != "0";
}

std::string by_id_link(udev_device* tty) {
    udev_list_entry* link = nullptr;
    udev_list_entry_foreach(link, udev_device_get_devlinks_list_entry(tty)) {
        const std::string name = text_of(udev_list_entry_get_name(link));
        if (name.rfind("/dev/serial/by-id/", 0) == 0) return name;
    }
    return "";
}

PortInfo describe(udev_device* tty) {
    PortInfo port;
    // Not null here: is_serial_port() has turned away devices without a node.
    port.device = udev_device_get_devnode(tty);
    port.by_id = by_id_link(tty);
    // Not owned: the parent lives as long as the tty device.
    if (udev_device* usb = udev_device_get_parent_with_subsystem_devtype(tty, "usb", "usb_device")) {
        const std::string vendor = text_of(udev_device_get_sysattr_value(usb, "idVendor"));
        const std::string product = text_of(udev_device_get_sysattr_value(usb, "idProduct"));
        if (!vendor.empty() || !product.empty()) port.usb_id = vendor + ":" + product;
        port.usb_vendor = text_of(udev_device_get_sysattr_value(usb, "manufacturer"));
        port.usb_product = text_of(udev_device_get_sysattr_value(usb, "product"));
    }
    return port;
}

}  // namespace

std::vector<PortInfo> list_ports() {
    std::vector<PortInfo> ports;
    const Held<udev> manager{udev_new()};
    if (!manager) return ports;
    const Held<udev_enumerate> search{udev_enumerate_new(manager.get())};
    if (!search || udev_enumerate_add_match_subsystem(search.get(), "tty") < 0 ||
        udev_enumerate_scan_devices(search.get()) < 0)
        return ports;
    udev_list_entry* entry = nullptr;
    udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(search.get())) {
        const Held<udev_device> tty{
            udev_device_new_from_syspath(manager.get(), udev_list_entry_get_name(entry))};
        if (tty && is_serial_port(tty.get())) ports.push_back(describe(tty.get()));
    }
    std::sort(ports.begin(), ports.end(),
              [](const PortInfo& a, const PortInfo& b) { return natural_less(a.device, b.device); });
    return ports;
}

bool natural_less(const std::string& a, const std::string& b) {
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        if (digit(a[i]) && digit(b[j])) {
            std::size_t ei = i;
            std::size_t ej = j;
            while (ei < a.size() && digit(a[ei])) ++ei;
            while (ej < b.size() && digit(b[ej])) ++ej;
            // Leading zeros aside, the longer run is the larger number.
            std::size_t si = i;
            // The last digit of a run stays, so 000 shrinks to 0 and not to nothing.
            std::size_t sj = j;
            while (si + 1 < ei && a[si] == '0') ++si;
            while (sj + 1 < ej && b[sj] == '0') ++sj;
            if (ei - si != ej - sj) return ei - si < ej - sj;
            // Digit runs of equal length sort as text just as they do as numbers, so no conversion
            // can overflow.
            if (const int c = a.compare(si, ei - si, b, sj, ej - sj); c != 0) return c < 0;
            i = ei;
            j = ej;
        } else {
            if (a[i] != b[j]) return a[i] < b[j];
            ++i;
            ++j;
        }
    }
    // At least one name has run out: ttyS (0 left) comes before ttyS0 (1 left). For ttyS01 and
    // ttyS1 both have, and 0 < 0 gives false, as std::sort needs for equals.
    return a.size() - i < b.size() - j;
}

bool same_port(const std::string& a, const std::string& b) {
    struct stat sa {};
    struct stat sb {};
    if (::stat(a.c_str(), &sa) != 0 || ::stat(b.c_str(), &sb) != 0) return false;
    // Two nodes of one device can differ in inode but share st_rdev; other files are compared by
    // inode.
    if (S_ISCHR(sa.st_mode) && S_ISCHR(sb.st_mode)) return sa.st_rdev == sb.st_rdev;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

}  // namespace serial
