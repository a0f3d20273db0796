// Reading the pager's memory, one routine per expected record. 1 for a good
// record (link_passed), link_not_acknowledged when the command letter is not
// acknowledged (first routine of each command), link_read_write_error for any
// other fault. Data bytes land in the image as they
// arrive; a good message record is also copied to its edit string.
#pragma once

#include "link/link_result.h"

LinkResult sysfrd1();  // "F", then the record at 0x0000 into rom 0..15
LinkResult sysfrd2();  // 0x0010, rom 16..31
LinkResult sysfrd3();  // 0x0020, rom 32..47
LinkResult sysfrd4();  // 0x0030, rom 48..55
LinkResult sysfrd5();  // the end record

LinkResult teird1();  // "H", then 0x0040 into stp01 (edit string pwr01)
LinkResult teird2();  // 0x0050, func01 (tei01)
LinkResult teird3();  // 0x0060, func02 (tei03)
LinkResult teird4();
LinkResult teird5();
LinkResult teird6();
LinkResult teird7();
LinkResult teird8();
LinkResult teird9();
LinkResult teird10();
LinkResult teird11();  // 0x00E0, func010 (tei019)
LinkResult teird12();  // the end record
