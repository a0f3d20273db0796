// Key reads shared by the read/write dialogue and the batch.
#pragma once

// An extended key as one code: its scan code above the plain keys.
inline constexpr int EXTENDED_KEY = 0x100;

// One whole key without echo; an extended key comes back as
// EXTENDED_KEY | scan code, so that it is never taken for a plain key.
int read_whole_key();

// One key with echo, upper-cased, for the one-letter answers of the batch
// setup. F1 shows the setup help and comes back as EXTENDED_KEY | F1, which
// callers treat as "ask again".
int read_answer_key();

// Discards every key already waiting.
void discard_waiting_keys();
