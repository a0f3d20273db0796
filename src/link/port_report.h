// What the user is told about serial ports: the list of the machine's ports
// (--list-ports, and beside a port that cannot be opened) and why a port
// could not be opened, in words.
#pragma once

#include <string>
#include <vector>

#include "platform/serial.h"
#include "platform/serial_ports.h"

// One line per port: the device, its /dev/serial/by-id name and the USB
// adapter where known; "no serial ports found" when there is none.
std::string port_list_lines(const std::vector<serial::PortInfo>& ports);

// The ports on one line, for a message beside a failed open.
std::string port_list_summary(const std::vector<serial::PortInfo>& ports);

// Why `path` could not be opened: no such device, permission denied (with
// the group to join), in use by another program, not a serial device.
// `err` is the system's reason of a `cannot_open`.
std::string open_failure_reason(const std::string& path, serial::OpenError error, int err);

// Whether a failed open is worth the list of ports beside it: the path does
// not lead to a port this user can open (one in use is the right port).
bool port_list_helps(serial::OpenError error);
