// The site settings editor: one full-screen form in the editors' style over
// the settings of zendomar.sys in the current folder.
#pragma once

#include "config/site_settings.h"

// Opens the file (or, when it is missing, malformed or unreadable, says so
// and starts from the built-in settings), lets the user edit and save, and
// returns when the user confirms Esc. Needs a console and keyboard; the
// program's own boxes keep the built-in colours whatever is edited.
void run_setup_form(const char* file_name);

// The settings the form holds (tests).
const SiteSettings& setup_form_settings();
