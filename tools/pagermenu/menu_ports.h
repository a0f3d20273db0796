// The cradle port of each family, as the menu hands it to the editors and
// keeps it across their hand-over back to the menu.
#pragma once

#include <string>
#include <vector>

#include "image/family.h"

// The port the editors use when nobody names one (the first serial port).
inline constexpr char editors_default_port[] = "/dev/ttyS0";

class MenuPorts {
public:
    // `every_family` from --port, `by_family` from --<family>-port (one per
    // menu family, in menu order; empty where not given). What is not given
    // comes from the environment: the ports an earlier menu handed over
    // (PAGERMENU_PORT, PAGERMENU_<FAMILY>_PORT), then the editors' own
    // $PAGER_PORT, then the editors' default.
    MenuPorts(const std::string& every_family, const std::vector<std::string>& by_family);

    const std::string& port_for(const PagerFamily& family) const;

    // Puts every family's port in the environment, for the menu the
    // hand-over starts again.
    void hand_over() const;

private:
    std::vector<std::string> ports_;  // by menu family
};

// The environment variable that carries `family`'s port across the hand-over.
std::string hand_over_variable(const PagerFamily& family);
// The one for every family (the hand-over files fill it with the port of
// pagermenu --init when no menu handed one over).
inline constexpr char hand_over_port_variable[] = "PAGERMENU_PORT";
