// The load-defaults menu (F2).
#pragma once

// "0" returns 48 and changes nothing, "1" loads the factory defaults and
// returns their result, "2" loads a configuration file (file_rdwrt(0)) and
// returns its result. Any other key is echoed and the menu asks again.
int get_defaults();
