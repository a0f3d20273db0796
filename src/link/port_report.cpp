/*
 * Turns the serial layer's port list and open errors into text for the user. A failed open is
 * explained by its error class first, and for cannot_open by the system's error number; a
 * permission failure also looks up the group that owns the device. The list and the one-line
 * summary share one formatter, so they describe a port alike.
 */
#include "link/port_report.h"

#include <cerrno>
#include <cstring>
#include <grp.h>
#include <sys/stat.h>

namespace {

// The group whose members may open the device: the device's own group, or
// dialout (the group of serial ports on Debian) when it cannot be told.
std::string group_of(const std::string& path) {
    struct stat info {};
    // Group 0 is root's own, not one to tell a user to join, so it ends in the dialout fallback,
    // as do a failed stat and a group id without a name.
    if (::stat(path.c_str(), &info) == 0 && info.st_gid != 0)
        if (const group* g = ::getgrgid(info.st_gid); g != nullptr && g->gr_name != nullptr)
            return g->gr_name;
    return "dialout";
}

std::string describe_port(const serial::PortInfo& port) {
    std::string text = port.device;
    if (!port.by_id.empty()) text += "  " + port.by_id;
    // Vendor and product names appear only beside a USB id; without one they are left out.
    if (!port.usb_id.empty()) {
        text += "  USB " + port.usb_id;
        if (!port.usb_vendor.empty()) text += " " + port.usb_vendor;
        if (!port.usb_product.empty()) text += " " + port.usb_product;
    }
    return text;
}

}  // namespace

std::string port_list_lines(const std::vector<serial::PortInfo>& ports) {
    if (ports.empty()) return "no serial ports found\n";
    std::string lines;
    for (const serial::PortInfo& port : ports) lines += describe_port(port) + "\n";
    return lines;
}

std::string port_list_summary(const std::vector<serial::PortInfo>& ports) {
    if (ports.empty()) return "no serial ports found";
    std::string text = "serial ports found: ";
    for (std::size_t i = 0; i < ports.size(); ++i) text += (i == 0 ? "" : "; ") + describe_port(ports[i]);
    return text;
}

std::string open_failure_reason(const std::string& path, serial::OpenError error, int err) {
    switch (error) {
    // Must stay empty, because open_port() takes an empty text as success.
    case serial::OpenError::ok: return "";
    case serial::OpenError::busy: return path + " is in use by another program";
    case serial::OpenError::not_a_terminal: return path + " is not a serial device";
    case serial::OpenError::cannot_configure: return "cannot set up " + path;
    // Leaves the switch so that err picks the wording; the other classes do not use err.
    case serial::OpenError::cannot_open: break;
    }
    switch (err) {
    case ENOENT:
    case ENODEV:
    case ENXIO: return path + ": no such device";
    case EACCES:
    case EPERM: {
        const std::string group = group_of(path);
        return path + ": permission denied (join the " + group + " group: sudo adduser $USER " + group +
               ", then log in again)";
    }
    // With err 0 there is no system reason to quote, and strerror(0) would add a text that speaks
    // of success.
    default: return "cannot open " + path + (err != 0 ? std::string(": ") + std::strerror(err) : "");
    }
}

bool port_list_helps(serial::OpenError error) {
    return error != serial::OpenError::ok && error != serial::OpenError::busy;
}
