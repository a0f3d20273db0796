/*
 * Gives the four shared model and mode variables their single definition.
 */
#include "image/model.h"

int help_key_sel = 0;
int pauid = 0;
int pajid = 0;
int system_2400 = 0;
