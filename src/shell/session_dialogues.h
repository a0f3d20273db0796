// The dialogues the edit session opens: the load-defaults menu (F2), the
// pager read/write dialogue (F3, F4 in pager mode) and the configuration
// file dialogue (F4 in file mode). The session opens the real ones; a test of
// the session alone puts its own in their place.
#pragma once

struct SessionDialogues {
    int (*load_defaults)();            // get_defaults
    int (*pager_dialogue)(int rdwrt);  // pager_rdwrt: 0 read, 1 write
    int (*file_dialogue)(int rdwrt);   // file_rdwrt: 1 write
};

// nullptr goes back to the real dialogues.
void set_session_dialogues(const SessionDialogues* dialogues);
