#include "platform/overlay.h"

#include "platform/process.h"
#include "platform/terminal.h"

#include <unistd.h>

namespace overlay {
namespace {

Handler installed = nullptr;

// Only a plain file name of the current directory is run: a name with a
// directory part (or none at all) is refused rather than followed.
bool plain_file_name(const std::string& program) {
    return !program.empty() && program != "." && program != ".." && program.find('/') == std::string::npos &&
           program.find('\0') == std::string::npos;
}

int exec_in_current_directory(const std::string& program, const std::vector<std::string>& args) {
    if (!plain_file_name(program)) return -1;
    const std::string path = "./" + program;
    std::vector<char*> argv;
    argv.reserve(args.size() + 2);
    if (args.empty()) argv.push_back(const_cast<char*>(program.c_str()));  // a program expects its name
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    term::stop();
    process::restore_for_next_program();
    ::execv(path.c_str(), argv.data());
    process::keep_secrets_and_writes_safe();
    return -1;  // the terminal stays given back; the caller may start it again
}

}  // namespace

int exec_program(const std::string& program, const std::vector<std::string>& args) {
    if (installed != nullptr) return installed(program, args);
    return exec_in_current_directory(program, args);
}

void set_handler(Handler handler) { installed = handler; }

}  // namespace overlay
