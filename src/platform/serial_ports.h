// The serial ports of this machine as the device manager (udev) knows them:
// built-in ports and USB adapters, not the virtual consoles or
// pseudo-terminals.
#pragma once

#include <string>
#include <vector>

namespace serial {

struct PortInfo {
    std::string device;      // /dev/ttyUSB0
    std::string by_id;       // /dev/serial/by-id/usb-...; empty when udev gives none
    std::string usb_id;      // "0403:6001"; empty for a port that is not on USB
    std::string usb_vendor;  // the maker and product the adapter reports
    std::string usb_product;
};

// Every serial port, in natural order of device path (natural_less); empty when there is none (or
// the device manager cannot be asked).
std::vector<PortInfo> list_ports();

// Device names in natural order: a run of digits compares as a number, so
// ttyS2 comes before ttyS10.
bool natural_less(const std::string& a, const std::string& b);

// Whether two paths name one port: the same device, whether through a link
// (a by-id name) or another node of it. False when either cannot be looked at.
bool same_port(const std::string& a, const std::string& b);

}  // namespace serial
