#include "cli/help_text.h"

#include <CLI/CLI.hpp>

#include <sstream>
#include <vector>

namespace {

std::vector<std::string> words_of(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// The words as lines of at most `room` characters (a longer word alone).
std::vector<std::string> filled(const std::string& text, std::size_t room) {
    std::vector<std::string> lines;
    std::string line;
    for (const std::string& w : words_of(text)) {
        if (!line.empty() && line.size() + 1 + w.size() > room) {
            lines.push_back(line);
            line.clear();
        }
        line += (line.empty() ? "" : " ") + w;
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// The type name as it was given, without the parser's notes on its checks.
std::string bare_type_name(const CLI::Option& o) {
    const std::string name = o.get_type_name();
    return name.substr(0, name.find(':'));
}

std::string option_term(const CLI::Option& o) {
    std::string term = o.get_name(false, true);
    for (std::size_t at = term.find(','); at != std::string::npos; at = term.find(',', at + 2))
        term.replace(at, 1, ", ");
    if (o.get_type_size() != 0) term += " " + bare_type_name(o);
    return term;
}

// "wideedit register list": the names of the commands down to `app`.
std::string command_path(const CLI::App& app) {
    const std::string& here = app.get_name();
    const CLI::App* parent = app.get_parent();
    return parent == nullptr ? here : command_path(*parent) + " " + here;
}

}  // namespace

std::string wrapped(const std::string& text, std::size_t width) {
    std::string out;
    for (const std::string& line : filled(text, width)) out += line + "\n";
    return out;
}

std::string hanging_lines(const std::string& term, const std::string& meaning, std::size_t indent,
                          std::size_t width) {
    std::string out = "  " + term;
    if (out.size() + 2 > indent)
        out += "\n" + std::string(indent, ' ');
    else
        out.resize(indent, ' ');
    const std::vector<std::string> lines = filled(meaning, width - indent);
    for (std::size_t i = 0; i < lines.size(); ++i)
        out += (i == 0 ? "" : std::string(indent, ' ')) + lines[i] + "\n";
    if (lines.empty()) out += "\n";
    return out;
}

std::string option_lines(const CLI::App& app, bool with_help) {
    std::string lines;
    for (const CLI::Option* o : app.get_options()) {
        if (!o->nonpositional() || o->get_description().empty()) continue;
        if (!with_help && o->get_name() == "--help") continue;
        lines += hanging_lines(option_term(*o), o->get_description());
    }
    return lines;
}

std::string command_help(const CLI::App& app) {
    std::string usage = "Usage: " + command_path(app);
    std::string arguments;
    for (const CLI::Option* o : app.get_options()) {
        if (o->nonpositional()) continue;
        const std::string name = bare_type_name(*o);
        usage += " " + (o->get_required() ? name : "[" + name + "]");
        arguments += hanging_lines(name, o->get_description());
    }
    const std::vector<const CLI::App*> subcommands =
        app.get_subcommands([](const CLI::App*) { return true; });
    std::string commands;
    for (const CLI::App* sub : subcommands)
        commands += hanging_lines(sub->get_name(), sub->get_description());
    if (!subcommands.empty()) usage += " COMMAND";
    std::string text = wrapped(usage + " [options]") + wrapped(app.get_description());
    if (!arguments.empty()) text += "\nArguments:\n" + arguments;
    if (!commands.empty())
        text += "\n" +
                wrapped("Commands (" + command_path(app) + " COMMAND --help lists a command's arguments):") +
                commands;
    text += "\nOptions:\n" + option_lines(app);
    // A command below a subcommand also takes the options of the one above it.
    const CLI::App* parent = app.get_parent();
    if (parent != nullptr && parent->get_parent() != nullptr) text += option_lines(*parent, false);
    return text;
}
