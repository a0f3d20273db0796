#include "menu_ports.h"

#include <cctype>
#include <cstdlib>

#include "family_menu.h"

namespace {

std::string environment(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    return value == nullptr ? "" : value;
}

// The first of them that is not empty.
std::string first_given(std::initializer_list<std::string> candidates) {
    for (const std::string& c : candidates)
        if (!c.empty()) return c;
    return editors_default_port;
}

}  // namespace

std::string hand_over_variable(const PagerFamily& family) {
    std::string name = "PAGERMENU_";
    for (const char ch : std::string(family_key(family)))
        name += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return name + "_PORT";
}

MenuPorts::MenuPorts(const std::string& every_family, const std::vector<std::string>& by_family) {
    for (int i = 0; i < menu_family_count(); ++i) {
        const std::string given = static_cast<std::size_t>(i) < by_family.size() ? by_family[i] : "";
        ports_.push_back(
            first_given({given, environment(hand_over_variable(*menu_families()[i])), every_family,
                         environment(hand_over_port_variable), environment("PAGER_PORT")}));
    }
}

const std::string& MenuPorts::port_for(const PagerFamily& family) const {
    for (int i = 0; i < menu_family_count(); ++i)
        if (menu_families()[i] == &family) return ports_[static_cast<std::size_t>(i)];
    return ports_.front();
}

void MenuPorts::hand_over() const {
    for (int i = 0; i < menu_family_count(); ++i)
        ::setenv(hand_over_variable(*menu_families()[i]).c_str(), ports_[static_cast<std::size_t>(i)].c_str(),
                 1);
}
