// The family menu: the pager model (and with it the editor), pager mode or
// file mode, the site settings editor, and leaving.
#pragma once

#include <string>

#include "image/family.h"
#include "menu_ports.h"

struct MenuChoice {
    const PagerFamily* family = nullptr;  // with `model`: the family it belongs to
    const FamilyModel* model = nullptr;   // none chosen yet
};

enum class MenuAction { program_pagers, make_files, site_settings, leave };

// Both families, in menu order.
const PagerFamily* const* menu_families();
int menu_family_count();

// The model `id` of `family` (any family when null), as the menu may offer
// it: a 2400-baud model only while system_2400 allows it. None when there is
// no such model.
MenuChoice menu_choice_of(const PagerFamily* family, int id);
// The family of that name ("wide", "alpha"), or null.
const PagerFamily* family_by_key(const std::string& key);
const char* family_key(const PagerFamily& family);  // "wide" or "alpha"

// Shows the menu until an action is chosen; digits change `choice` on the
// way. `notice` is a line about the working folder, `message` one about the
// last action (both may be empty); the bottom line names the cradle port of
// the chosen model's family. An action that starts an editor is returned
// only with a model chosen.
MenuAction run_family_menu(MenuChoice& choice, const MenuPorts& ports, const std::string& notice,
                           std::string message);
