#include "platform/option_help.h"
#include "platform/program_version.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>
#include <exception>

namespace usage {

std::string option_lines(const CLI::App& app, std::size_t column, const std::string& group) {
    std::string lines;
    for (const CLI::Option* o : app.get_options()) {
        if (!o->nonpositional() || o->get_description().empty() || o->get_group() != group) continue;
        std::string name = o->get_name();
        if (const std::string& value = o->get_type_name(); o->get_type_size() != 0 && !value.empty())
            name += " " + value;
        const std::size_t width = std::max(name.size() + 2, column);
        name.resize(width, ' ');
        std::string description = o->get_description();
        for (std::size_t at = description.find('\n'); at != std::string::npos;
             at = description.find('\n', at + width + 3))
            description.insert(at + 1, width + 2, ' ');
        lines += "  " + name + description + "\n";
    }
    return lines;
}

std::string parse_error(const CLI::ParseError& e) {
    const std::string what = e.what();
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&e) != nullptr && what.rfind("--", 0) == 0) {
        const std::size_t colon = what.find(':');
        if (colon != std::string::npos && what.find("required", colon) != std::string::npos)
            return what.substr(0, colon) + " needs a value";
    }
    return what;
}

std::string first_left_over(const CLI::App& app) {
    for (const std::string& arg : app.remaining())
        if (arg != "--") return arg;
    return "";
}

std::string parse(CLI::App& app, int argc, const char* const* argv) {
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return parse_error(e);
    }
    const std::string extra = first_left_over(app);
    return extra.empty() ? "" : "unknown argument " + extra;
}

std::optional<int> answer(const char* program, const Request& request, const std::string& version) {
    if (!request.error.empty()) {
        std::fprintf(stderr, "%s: %s\n%s", program, request.error.c_str(), request.usage.c_str());
        return 1;
    }
    if (request.help) {
        std::fputs(request.usage.c_str(), stdout);
        return 0;
    }
    if (request.version) {
        std::fputs(version_text(program, version).c_str(), stdout);
        return 0;
    }
    return std::nullopt;
}

int run_reporting(const char* program, const std::function<int()>& work) {
    try {
        return work();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", program, e.what());
        return 1;
    }
}

}  // namespace usage
