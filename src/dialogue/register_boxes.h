// The editor's side of the programming register: a cap code that another
// pager holds, and a register that fails, are asked about in boxes in the
// style of the cautions, over the progress window of the batch.
#pragma once

#include "workflow/register_hooks.h"

class EditorRegisterDecisions : public RegisterDecisions {
public:
    // "CAUTION: Cap Code ... Is Already Held!", when and on which
    // workstation, "Program anyway? Y/N". Y or y programs the pager.
    bool program_anyway(const reg::Holding& held) override;
    // The register's message and "Go on without recording? Y/N".
    bool go_on_without_register(const std::string& message) override;
    // A line of the progress window, between the questions and the addresses.
    void not_recording(const std::string& message) override;
};
