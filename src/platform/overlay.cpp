#include "platform/overlay.h"

#include "platform/process.h"
#include "platform/terminal.h"

#include <cerrno>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace overlay {
namespace {

Handler installed = nullptr;
BeforeExec before_exec = nullptr;

void close_before_exec() {
    if (before_exec != nullptr) before_exec();
}

// Only a plain file name of the current directory is run: a name with a
// directory part (or none at all) is refused rather than followed.
bool plain_file_name(const std::string& program) {
    return !program.empty() && program != "." && program != ".." && program.find('/') == std::string::npos &&
           program.find('\0') == std::string::npos;
}

// The argument vector of execv; a program expects at least its name.
std::vector<char*> argument_vector(const std::string& name, const std::vector<std::string>& args) {
    std::vector<char*> argv;
    argv.reserve(args.size() + 2);
    if (args.empty()) argv.push_back(const_cast<char*>(name.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    return argv;
}

int exec_in_current_directory(const std::string& program, const std::vector<std::string>& args) {
    if (!plain_file_name(program)) return -1;
    return exec_file("./" + program, args);
}

int exit_status_of(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

void set_action(int sig, void (*handler)(int), struct sigaction* old) {
    struct sigaction sa {};
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    ::sigaction(sig, &sa, old);
}

}  // namespace

int exec_program(const std::string& program, const std::vector<std::string>& args) {
    close_before_exec();
    if (installed != nullptr) return installed(program, args);
    return exec_in_current_directory(program, args);
}

void set_handler(Handler handler) { installed = handler; }

void set_before_exec(BeforeExec action) { before_exec = action; }

int exec_file(const std::string& path, const std::vector<std::string>& args) {
    if (path.empty() || path.find('\0') != std::string::npos) return -1;
    std::vector<char*> argv = argument_vector(path, args);
    close_before_exec();
    term::stop();
    process::restore_for_next_program();
    ::execv(path.c_str(), argv.data());
    process::keep_secrets_and_writes_safe();
    return -1;  // the terminal stays given back; the caller may start it again
}

int run_and_wait(const std::string& path, const std::vector<std::string>& args) {
    if (path.empty() || path.find('\0') != std::string::npos) return -1;
    std::vector<char*> argv = argument_vector(path, args);
    close_before_exec();
    term::stop();
    // As system() does: the keyboard's signals go to the child only.
    struct sigaction old_int {
    }, old_quit{};
    set_action(SIGINT, SIG_IGN, &old_int);
    set_action(SIGQUIT, SIG_IGN, &old_quit);
    const pid_t child = ::fork();
    if (child == 0) {
        set_action(SIGINT, SIG_DFL, nullptr);
        set_action(SIGQUIT, SIG_DFL, nullptr);
        process::restore_for_next_program();
        ::execv(path.c_str(), argv.data());
        ::_exit(127);
    }
    int result = -1;
    if (child > 0) {
        int status = 0;
        pid_t done = -1;
        do {
            done = ::waitpid(child, &status, 0);
        } while (done < 0 && errno == EINTR);
        if (done == child) result = exit_status_of(status);
    }
    ::sigaction(SIGINT, &old_int, nullptr);
    ::sigaction(SIGQUIT, &old_quit, nullptr);
    return result;
}

}  // namespace overlay
