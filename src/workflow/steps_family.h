// What the steps of one pager do differently per pager family: plain data,
// defined once by each family's part. The models, the subaddress count and
// the clear-password code are in the family's descriptor (image/family.h).
#pragma once

struct StepsFamily {
    // A read forgets the new write password by zeroing every byte, not just
    // the first.
    bool zero_whole_password;
};

const StepsFamily& steps_family();
