// Reading the pager's memory, one routine per expected record. 1 for a good
// record, -1 when the command letter is not acknowledged (first routine of
// each command), -2 for any other fault. Data bytes land in the image as they
// arrive; a good message record is also copied to its edit string.
#pragma once

int sysfrd1();  // "F", then the record at 0x0000 into rom 0..15
int sysfrd2();  // 0x0010, rom 16..31
int sysfrd3();  // 0x0020, rom 32..47
int sysfrd4();  // 0x0030, rom 48..55
int sysfrd5();  // the end record

int teird1();  // "H", then 0x0040 into stp01 (edit string pwr01)
int teird2();  // 0x0050, func01 (tei01)
int teird3();  // 0x0060, func02 (tei03)
int teird4();
int teird5();
int teird6();
int teird7();
int teird8();
int teird9();
int teird10();
int teird11();  // 0x00E0, func010 (tei019)
int teird12();  // the end record
