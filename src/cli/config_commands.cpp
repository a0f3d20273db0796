/*
 * Implements the subcommands that print one configuration file and compare two. Both load a file
 * into the program's one global pager image and copy the shown fields and the password out into a
 * FileView, so a second file can be loaded without losing the first. Output goes through a Report
 * as a text line and a JSON event for each field or difference, and the returned status becomes
 * the result of the run.
 */
#include "cli/config_commands.h"

#include <CLI/CLI.hpp>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "cli/config_io.h"
#include "cli/exit_status.h"
#include "cli/report.h"
#include "forms/page_view.h"
#include "image/pager_image.h"

namespace {

struct ShowArgs {
    std::string file;
    int model = 0;
};

struct DiffArgs {
    std::string first, second;
    int model = 0;
};

// A file's fields as the pages show them, and its new write password (which
// the pages mask, and so only compares).
struct FileView {
    std::vector<ShownField> fields;
    std::string password;
};

// exit_ok, or the status of the problem the report was told.
int load_view(const Report& report, const std::string& path, int model, FileView& view) {
    // The model is selected before the file is loaded, as the load itself is given only the path.
    // On either problem the view stays untouched.
    if (const std::string problem = select_model(model); !problem.empty())
        return report.problem(problem, exit_usage);
    if (const std::string problem = load_config_file(path); !problem.empty())
        return report.problem(problem, exit_bad_file);
    view.fields = shown_fields();
    // strnlen stops at the array's end, so a password that fills it without a terminating zero is
    // still copied within bounds.
    view.password.assign(pagerpsw.data(), strnlen(pagerpsw.data(), pagerpsw.size()));
    return exit_ok;
}

// Only lengthens: a text already as long as the width comes back whole, so a long label pushes its
// value to the right instead of being cut.
std::string padded(std::string text, std::size_t width) {
    if (text.size() < width) text.resize(width, ' ');
    return text;
}

std::string page_heading(int page) { return "Page " + std::to_string(page) + "  " + page_title(page); }

// JSON text has to be UTF-8, and nlohmann's dump throws on invalid bytes by default, so the
// console's strings are converted first.
nlohmann::json field_object(const ShownField& f) {
    return {{"event", "field"},
            {"page", f.page},
            {"title", page_title(f.page)},
            {"label", utf8_from_cp437(f.label)},
            {"value", utf8_from_cp437(f.value)}};
}

int run_show(const ShowArgs& args, const CommandContext& ctx) {
    const Report report("show", ctx.json);
    load_site_settings();
    FileView view;
    if (const int status = load_view(report, args.file, args.model, view); status != exit_ok) return status;
    // 0 means no page yet, which spares the first heading its blank line. A heading is printed at
    // each change of page, so the fields need to arrive grouped by page.
    int page = 0;
    for (const ShownField& f : view.fields) {
        if (f.page != page) {
            if (page != 0) report.line("");
            page = f.page;
            report.line(page_heading(page));
        }
        // Width counted in characters of the console, before the UTF-8 conversion.
        report.line("  " + utf8_from_cp437(padded(f.label, 40)) + "  " + utf8_from_cp437(f.value));
        report.event(field_object(f));
    }
    return exit_ok;
}

// The fields of two files by page and label; a field one page shows and the
// other does not (page 4 follows its settings) counts as differing.
struct Difference {
    int page;
    std::string label, first, second;
};

// Returns the first match, so page and label together have to identify a field. The pointer leads
// into the given vector and lasts only while that is unchanged.
const ShownField* find_field(const std::vector<ShownField>& fields, const ShownField& like) {
    for (const ShownField& f : fields)
        if (f.page == like.page && f.label == like.label) return &f;
    return nullptr;
}

std::vector<Difference> differences(const FileView& a, const FileView& b) {
    constexpr const char* not_shown = "(not shown)";
    std::vector<Difference> out;
    // The password is compared only when the shown values agree on page form_page_count, because
    // the masked text can be equal for different passwords. If the shown values already differ,
    // the branch before reports them without the password note.
    for (const ShownField& f : a.fields) {
        const ShownField* other = find_field(b.fields, f);
        if (other == nullptr)
            out.push_back({f.page, f.label, f.value, not_shown});
        else if (other->value != f.value)
            out.push_back({f.page, f.label, f.value, other->value});
        else if (f.page == form_page_count && a.password != b.password)
            out.push_back({f.page, f.label, f.value, other->value + " (another password)"});
    }
    // Fields present in both views were compared above, so this pass adds just those the first
    // view lacks; they therefore come last, out of page order.
    for (const ShownField& f : b.fields)
        if (find_field(a.fields, f) == nullptr) out.push_back({f.page, f.label, not_shown, f.value});
    return out;
}

int run_diff(const DiffArgs& args, const CommandContext& ctx) {
    const Report report("diff", ctx.json);
    load_site_settings();
    FileView a, b;
    if (const int status = load_view(report, args.first, args.model, a); status != exit_ok) return status;
    // This load replaces the image the first file was read into; a must already hold its copies.
    // The same model applies to both files.
    if (const int status = load_view(report, args.second, args.model, b); status != exit_ok) return status;
    const std::vector<Difference> diffs = differences(a, b);
    for (const Difference& d : diffs) {
        report.line(page_heading(d.page) + "  " + utf8_from_cp437(d.label) + ": " + utf8_from_cp437(d.first) +
                    "  ->  " + utf8_from_cp437(d.second));
        report.event({{"event", "difference"},
                      {"page", d.page},
                      {"title", page_title(d.page)},
                      {"label", utf8_from_cp437(d.label)},
                      {"first", utf8_from_cp437(d.first)},
                      {"second", utf8_from_cp437(d.second)}});
    }
    // Finding a difference is reported through the status too, so a shell script can test the
    // result without reading the output.
    return diffs.empty() ? exit_ok : exit_failed;
}

}  // namespace

CommandRun declare_show(CLI::App& app) {
    // CLI11 keeps references to these members and writes them while parsing, after this function
    // has returned. The returned function then holds the only owner, so it must be kept until
    // parsing is over. A shared_ptr is used because std::function needs a copyable callable.
    auto args = std::make_shared<ShowArgs>();
    // The bash completion recognises this argument by the type name FILE and the words
    // "configuration file" in the description; changing either changes which files it offers.
    app.add_option("file", args->file, "the configuration file")->required()->type_name("FILE");
    add_model_option(app, args->model, false);
    return [args](const CommandContext& ctx) { return run_show(*args, ctx); };
}

CommandRun declare_diff(CLI::App& app) {
    auto args = std::make_shared<DiffArgs>();
    // Positionals are filled in the order they are added, so this one must be declared before
    // "second" for the differences to read from first to second.
    app.add_option("first", args->first, "the first configuration file")->required()->type_name("FILE");
    app.add_option("second", args->second, "the second configuration file")->required()->type_name("FILE");
    add_model_option(app, args->model, false);
    return [args](const CommandContext& ctx) { return run_diff(*args, ctx); };
}
