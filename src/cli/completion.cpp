/*
 * Turns a CLI11 parser into a bash completion script. One recursive walk over the commands fills
 * three lists of case arms, which are then pasted into a fixed script skeleton. When completing,
 * the script follows the words before the cursor to a command path, checks whether the previous
 * word is an option awaiting a value, and only then offers options, commands or the positional
 * argument. Command paths such as "register list" are the keys shared by the three lists, so all
 * of them must be spelt by the same function.
 */
#include "cli/completion.h"

#include <CLI/CLI.hpp>

#include <vector>

namespace {

// What the word after an option (or a positional argument) is.
enum class Value { none, any, config_file, file, directory, port };

Value value_of(const CLI::Option& o) {
    // A flag takes no following word, so it gets no arm among the values and completion carries on
    // after it.
    if (o.get_type_size_max() == 0 || o.get_items_expected_max() == 0) return Value::none;
    if (o.check_lname("port")) return Value::port;
    // Only the start of the type name is compared below, since CLI11 may append a validator's
    // description to it.
    const std::string type = o.get_type_name();
    if (type.rfind("DIR", 0) == 0) return Value::directory;
    if (type.rfind("FILE", 0) == 0)
        return o.get_description().find("configuration file") != std::string::npos ? Value::config_file
                                                                                   : Value::file;
    return Value::any;
}

// The completion of one kind of value, as bash.
std::string value_action(Value v) {
    switch (v) {
    case Value::config_file: return "_filedir '@(cfw|cf8)'";
    case Value::file: return "_filedir";
    case Value::directory: return "_filedir -d";
    case Value::port: return "_pagercode_ports";
    case Value::none:
    case Value::any: break;
    }
    // The shell's no-op: nothing is suggested, but the arm or eval that receives it is still valid
    // bash.
    return ":";
}

// The filter matters: called without one, CLI11 returns the subcommands parsed on this command
// line instead of all those declared.
std::vector<const CLI::App*> subcommands_of(const CLI::App& app) {
    return app.get_subcommands([](const CLI::App*) { return true; });
}

// "register list" below the program: the words from the program down to `app`.
std::string path_of(const CLI::App& app) {
    const CLI::App* parent = app.get_parent();
    if (parent == nullptr) return "";
    const std::string above = path_of(*parent);
    return above.empty() ? app.get_name() : above + " " + app.get_name();
}

// The quotes keep a path with spaces as one literal case pattern. Nothing is escaped, so names
// must not contain double quotes, dollars, backquotes or backslashes.
std::string quoted(const std::string& path) { return "\"" + path + "\""; }

// The options a command takes: its own and, below a subcommand, its parent's.
std::vector<const CLI::Option*> options_of(const CLI::App& app) {
    std::vector<const CLI::Option*> options = app.get_options();
    // A parent counts only if it has a parent itself: "register list" gains the options of
    // "register", but "read" does not gain those of the program.
    const CLI::App* parent = app.get_parent();
    if (parent != nullptr && parent->get_parent() != nullptr)
        for (const CLI::Option* o : parent->get_options()) options.push_back(o);
    return options;
}

struct Script {
    std::string words;     // case arms: which words a command path takes
    std::string values;    // case arms: what follows an option
    std::string commands;  // case arms: which words name a command below a path
};

void describe(const CLI::App& app, Script& s) {
    const std::string path = path_of(app);
    std::string names;
    Value positional = Value::none;
    for (const CLI::Option* o : options_of(app)) {
        // The first positional that takes a value decides the action for the whole command; later
        // ones are not told apart.
        if (!o->nonpositional()) {
            if (positional == Value::none) positional = value_of(*o);
            continue;
        }
        if (o->get_description().empty()) continue;  // hidden
        std::string spelt;
        for (const std::string& n : o->get_snames()) spelt += " -" + n;
        for (const std::string& n : o->get_lnames()) spelt += " --" + n;
        names += spelt;
        const Value v = value_of(*o);
        if (v == Value::none) continue;
        // Each spelling becomes one alternative: path "read" with " -o --out" gives
        // "read/-o"|"read/--out". Starting at 1 skips the leading space.
        std::string arm;
        for (std::size_t at = 1; at < spelt.size();) {
            const std::size_t end = spelt.find(' ', at);
            arm += (arm.empty() ? "" : "|") + quoted(path + "/" + spelt.substr(at, end - at));
            at = end == std::string::npos ? spelt.size() : end + 1;
        }
        s.values += "        " + arm + ") " + value_action(v) + "; return ;;\n";
    }
    std::string subs;
    // At the top the path is empty, so "read" yields the arm "/read") path="read"; one level down,
    // "list" yields "register/list") path="register list".
    for (const CLI::App* sub : subcommands_of(app)) {
        subs += " " + sub->get_name();
        s.commands += "            " + quoted(path + "/" + sub->get_name()) +
                      ") path=" + quoted(path_of(*sub)) + " ;;\n";
    }
    // The action is stored in double quotes here and run later by eval, which is when the single
    // quotes around the _filedir pattern take effect.
    s.words += "        " + quoted(path) + ") options=\"" + names + "\" commands=\"" + subs +
               "\" argument=" + quoted(value_action(positional)) + " ;;\n";
    for (const CLI::App* sub : subcommands_of(app)) describe(*sub, s);
}

}  // namespace

// The script's loop leaves the path unchanged for a word that matches no command arm. Its
// _init_completion and _filedir come from the bash-completion package, which the user's shell must
// have loaded.
std::string bash_completion(const CLI::App& app, const std::string& program) {
    Script s;
    describe(app, s);
    const std::string function = "_" + program;
    return "# bash completion for " + program + ", written by " + program + " --completion bash\n\n" +
           "_pagercode_ports() {\n"
           "    local ports=(/dev/serial/by-id/* /dev/ttyUSB* /dev/ttyACM* /dev/ttyS*)\n"
           "    local p\n"
           "    for p in \"${ports[@]}\"; do\n"
           "        [[ -e $p && $p == \"$cur\"* ]] && COMPREPLY+=(\"$p\")\n"
           "    done\n"
           "}\n\n" +
           function +
           "() {\n"
           "    local cur prev words cword\n"
           "    _init_completion || return\n"
           "    local path= i\n"
           "    for ((i = 1; i < cword; i++)); do\n"
           "        case \"$path/${words[i]}\" in\n" +
           s.commands +
           "        esac\n"
           "    done\n"
           "    case \"$path/$prev\" in\n" +
           s.values +
           "    esac\n"
           "    local options= commands= argument=:\n"
           "    case \"$path\" in\n" +
           s.words +
           "    esac\n"
           "    if [[ $cur == -* ]]; then\n"
           "        COMPREPLY=($(compgen -W \"$options\" -- \"$cur\"))\n"
           "    elif [[ -n $commands ]]; then\n"
           "        COMPREPLY=($(compgen -W \"$commands\" -- \"$cur\"))\n"
           "    else\n"
           "        eval \"$argument\"\n"
           "    fi\n"
           "} &&\n"
           "    complete -F " +
           function + " " + program + "\n";
}
