// The working folder of the menu: the site settings file and the two
// hand-over files the editors run when they end (KESTRAN.EXE, MORVISK.EXE),
// which start the family menu again with the model the editor had.
#pragma once

#include <cstdio>
#include <string>

#include "image/family.h"

// The first line after "#!/bin/sh" of a hand-over file this program wrote.
inline constexpr char hand_over_mark[] = "# pagermenu hand-over:";

// Where a hand-over file names the menu program.
inline constexpr char menu_assignment[] = "menu=";

// The hand-over file of `family` starting `menu_program` (an absolute path)
// with the ports the menu handed over, else `port` (may be empty). When
// the menu program is gone it says so and ends with status 127.
std::string hand_over_script(const PagerFamily& family, const std::string& menu_program,
                             const std::string& port);

// The menu program a hand-over file of ours starts (empty when it names none).
std::string hand_over_target(const std::string& path);

// True when the file at `path` is a hand-over file this program wrote.
bool is_our_hand_over(const std::string& path);

// Prepares `folder` (made when missing): a settings file with the built-in
// settings where there is none, and the two hand-over files, replacing
// earlier ones of ours and leaving any other file of those names alone.
// Reports each step on `out`; returns 0, or 1 when something was left alone
// or could not be made.
int prepare_working_folder(const std::string& folder, const std::string& port, std::FILE* out);

// A line about the current folder for the menu's notice line: a settings
// file missing or malformed, or a hand-over file missing or not ours; empty
// when all is in place.
std::string working_folder_notice();
