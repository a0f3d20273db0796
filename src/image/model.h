// Which model is being edited and in which mode; set by the program shell at
// start-up and read by every layer above the platform. All hold 16-bit values
// and are zero at program start.
#pragma once

extern int help_key_sel;  // 0 = pager mode (F4 programs pagers), else file mode
extern int pauid;         // the model id being edited
extern int pajid;         // wideedit: encoding family of the alert codes, 97 or 100
extern int system_2400;   // nonzero when the 2400-baud model may be chosen
