// What the read/write dialogue and the batch do differently per pager family:
// plain data, defined once by each family's part. What the steps of one
// pager do differently is workflow/steps_family.h.
#pragma once

struct DialogueFamily {
    // The confirmation question of the batch setup.
    const char* confirm_text;
};

const DialogueFamily& dialogue_family();
