// Bringing the pager in the cradle into command mode: the entry handshake
// and, when the pager asks for it, the answer of its password. The editor's
// read and batch, the command line and the cradle workers all enter a pager
// here, so that what a pager must show before it is taken (that it is a new
// pager, not the one just done still in its cradle) is decided in one place.
//
// How to use it
// -------------
// * Hold a CradlePort (pager_steps.h). Then
//       const EnteredPager entered = enter_pager(answer, observer);
//   entered.result is link_passed when the pager is in command mode, else
//   the negative link result (link_invalid_password: the pager refused the
//   password it was answered with).
// * The password is asked of `answer` only when the pager asks for it; a
//   caller that has none answers nothing (no_password, nothing sent).
// * The observer hears Step::entry and, when answered, Step::password, as
//   from enter_command_mode() and answer_password(); a caller that must act
//   between the handshake and the answer (read a key, drop typed keys) does
//   it in step_result(Step::entry, ...).
// * One attempt per call: a caller that waits for a pager calls it again.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "link/link_result.h"
#include "workflow/pager_steps.h"

// How to answer a pager that asks for its password.
struct PasswordAnswer {
    PasswordUse use = PasswordUse::group;
    // Asked only when the pager asks; nothing: there is no password to give.
    std::function<std::optional<std::string>()> password;
};

// An answer that is known beforehand.
PasswordAnswer answer_with(std::string password, PasswordUse use);

struct EnteredPager {
    LinkResult result = link_not_acknowledged;  // link_passed: the pager is in command mode
    bool asked_password = false;                // the pager asked for its password
    bool no_password = false;                   // ... and there was none to answer with
    std::string password;                       // what it was answered with
};

EnteredPager enter_pager(const PasswordAnswer& answer, StepObserver& observer);
