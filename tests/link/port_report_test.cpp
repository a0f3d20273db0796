// What the user is told when the cradle's port cannot be opened, and the
// list of ports beside it: on real paths (one that does not exist, a
// pseudo-terminal this user may not open) and on the words themselves.
#include "link/port_report.h"
#include "link/serial_line.h"
#include "platform/notes.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <grp.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// What notes::write_out would put on standard error.
std::string kept_notes() {
    std::FILE* out = std::tmpfile();
    if (out == nullptr) return "";
    notes::write_out(out);
    std::rewind(out);
    std::string text;
    for (int c; (c = std::fgetc(out)) != EOF;) text += static_cast<char>(c);
    std::fclose(out);
    return text;
}

std::string expected_summary() { return port_list_summary(serial::list_ports()); }

TEST(PortReport, AMissingDeviceIsNamedAndThePortsAreListed) {
    kept_notes();
    link_set_port_path("/dev/no-such-cradle");
    EXPECT_NE(open_port() & 0x8000, 0);
    EXPECT_EQ(port_error(), "/dev/no-such-cradle: no such device");
    const std::string notes = kept_notes();
    EXPECT_NE(notes.find(": port not ready: /dev/no-such-cradle: no such device\n"), std::string::npos)
        << notes;
    EXPECT_NE(notes.find(": " + expected_summary() + "\n"), std::string::npos) << notes;
    link_set_port_path("/dev/ttyS0");
}

// A pseudo-terminal this user may not open: as root, one of group dialout
// opened by a child that gave up root (root would open any device); as
// another user, one made unreadable to its owner.
TEST(PortReport, APortThisUserMayNotOpenSaysWhichGroupToJoin) {
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    const std::string slave = ptsname(master);
    const bool root = ::geteuid() == 0;
    std::string group;
    if (root) {
        const ::group* dialout = ::getgrnam("dialout");
        if (dialout == nullptr) GTEST_SKIP() << "no dialout group on this machine";
        ASSERT_EQ(::chown(slave.c_str(), 0, dialout->gr_gid), 0);
        ASSERT_EQ(::chmod(slave.c_str(), 0660), 0);
        group = "dialout";
    } else {
        struct stat info {};
        ASSERT_EQ(::stat(slave.c_str(), &info), 0);
        const ::group* own = ::getgrgid(info.st_gid);
        group = own != nullptr && info.st_gid != 0 ? own->gr_name : "dialout";
        ASSERT_EQ(::chmod(slave.c_str(), 0), 0);
    }
    int answer[2];
    ASSERT_EQ(::pipe(answer), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The unprivileged user "nobody", in no group of its own choosing.
        if (root && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)) _exit(2);
        link_set_port_path(slave);
        open_port();
        const std::string& reason = port_error();
        const ssize_t written = ::write(answer[1], reason.data(), reason.size());
        _exit(written == static_cast<ssize_t>(reason.size()) ? 0 : 3);
    }
    ::close(answer[1]);
    std::string reason;
    char buffer[512];
    for (ssize_t n; (n = ::read(answer[0], buffer, sizeof buffer)) > 0;) reason.append(buffer, n);
    ::close(answer[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(reason, slave + ": permission denied (join the " + group + " group: sudo adduser $USER " +
                          group + ", then log in again)");
    ::close(master);
}

TEST(PortReport, EachReasonInWords) {
    struct Case {
        serial::OpenError error;
        int err;
        std::string reason;
    };
    const Case cases[] = {
        {serial::OpenError::ok, 0, ""},
        {serial::OpenError::cannot_open, ENOENT, "/dev/ttyUSB0: no such device"},
        {serial::OpenError::cannot_open, ENXIO, "/dev/ttyUSB0: no such device"},
        {serial::OpenError::cannot_open, ENODEV, "/dev/ttyUSB0: no such device"},
        {serial::OpenError::busy, 0, "/dev/ttyUSB0 is in use by another program"},
        {serial::OpenError::not_a_terminal, 0, "/dev/ttyUSB0 is not a serial device"},
        {serial::OpenError::cannot_configure, 0, "cannot set up /dev/ttyUSB0"},
        {serial::OpenError::cannot_open, EIO, "cannot open /dev/ttyUSB0: Input/output error"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(open_failure_reason("/dev/ttyUSB0", c.error, c.err), c.reason) << c.err;
    // The list helps only where the path is not the right, usable port.
    EXPECT_FALSE(port_list_helps(serial::OpenError::busy));
    EXPECT_TRUE(port_list_helps(serial::OpenError::cannot_open));
    EXPECT_TRUE(port_list_helps(serial::OpenError::not_a_terminal));
}

TEST(PortReport, ThePortListShowsWhatIsKnownOfEachPort) {
    EXPECT_EQ(port_list_lines({}), "no serial ports found\n");
    EXPECT_EQ(port_list_summary({}), "no serial ports found");
    const std::vector<serial::PortInfo> ports = {
        {"/dev/ttyS0", "", "", "", ""},
        {"/dev/ttyUSB0", "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0", "0403:6001",
         "FTDI", "FT232R USB UART"},
    };
    EXPECT_EQ(
        port_list_lines(ports),
        "/dev/ttyS0\n"
        "/dev/ttyUSB0  /dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0  USB 0403:6001 FTDI "
        "FT232R USB UART\n");
    EXPECT_EQ(
        port_list_summary(ports),
        "serial ports found: /dev/ttyS0; /dev/ttyUSB0  "
        "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0  USB 0403:6001 FTDI FT232R USB UART");
}

}  // namespace
