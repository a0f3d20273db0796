// What a link routine says about its exchange with the pager. Each value is
// the number the routine has always returned (the editor's error boxes and
// the command line's outcomes are keyed to them), so a result compares and
// prints as that number; a negative one is a fault.
#pragma once

#include "link/serial_line.h"

enum LinkResult : int {
    link_passed = 1,             // the exchange went through
    link_locked = 2,             // entry: the pager waits for its password
    link_not_acknowledged = -1,  // no answer to a command letter, or no pager (connection error)
    link_read_write_error = -2,  // a wrong byte in a record or reply
    link_wrong_pager = -3,       // a wrong or locked pager
    link_invalid_password = -4,  // the pager refused its password
};

// The result of the pager's reply byte to a password frame: passed on ACK,
// an invalid password on anything else.
inline constexpr LinkResult password_reply_result(int reply) {
    return reply == ACK ? link_passed : link_invalid_password;
}
