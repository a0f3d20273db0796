// Writing the pager's memory: new password, system data block, message
// memory, clock record. link_passed (1) for success, link_not_acknowledged
// (-1) when the command letter is not acknowledged (nothing more is sent),
// link_read_write_error (-2) for a wrong final reply.
#pragma once

#include "link/link_result.h"

LinkResult tpaswt();  // "B": new password from tlp1, sent twice
LinkResult sysfwt();  // "E": the 56 entries of rom, after fixing entries 52, 53, 55
// The fix: entry 52 the family's constant, the fixed bits of 53, the checksum in 55,
// as every system data write leaves them in the pager.
void fix_system_entries();
LinkResult frwrwt();   // "G": stp01, func01..func011, records 0x0040..0x0080 ...
LinkResult frwrwt2();  // ... and records 0x0090..0x00F0, the end record and the reply
LinkResult datwt();    // "E": the clock record timst at 0xF000
