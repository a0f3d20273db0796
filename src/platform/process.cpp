#include "platform/process.h"

#include <csignal>
#include <sys/prctl.h>
#include <sys/resource.h>

namespace process {
namespace {

bool core_limit_saved = false;
rlimit core_limit_before{};

}  // namespace

void keep_secrets_and_writes_safe() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_CORE, &limit) == 0) {
        if (!core_limit_saved) core_limit_before = limit;
        core_limit_saved = true;
        limit.rlim_cur = 0;
        ::setrlimit(RLIMIT_CORE, &limit);
    }
    ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
    std::signal(SIGXFSZ, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
}

void restore_for_next_program() {
    // The new program image is dumpable again by itself; the limit and the
    // ignored signals would be inherited.
    if (core_limit_saved) ::setrlimit(RLIMIT_CORE, &core_limit_before);
    std::signal(SIGXFSZ, SIG_DFL);
    std::signal(SIGPIPE, SIG_DFL);
}

}  // namespace process
