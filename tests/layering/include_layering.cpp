/*
 * Walks the library folders of a source tree and reports the #include lines that break the allowed
 * dependencies between them. CheckIncludeLayering gathers the source files folder by folder and
 * passes each to CheckFile, which matches the include lines with a regular expression. The
 * included name is turned into a Part and looked up in the row that Allowed holds for the
 * including file's Part. Counts and violations build up in one LayeringReport passed by reference
 * through the calls.
 */
#include "tests/layering/include_layering.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <set>

namespace fs = std::filesystem;

namespace {

// The parts of the program a header can belong to. RasterCanvas is the part
// of platform/ that draws pictures (Qt-free like the rest): the plot reaches
// it only through the Canvas interface, output/ and app/ hold its pictures.
// Other is anything outside the library folders.
enum class Part {
    platform,
    rasterCanvas,
    sim,
    eval,
    plot,
    session,
    output,
    app,
    qt,
    system,
    other
};

const char* Name(Part part) {
    switch (part) {
        case Part::platform:
            return "Qt-free platform/";
        case Part::rasterCanvas:
            return "the raster canvas (platform/raster_*)";
        case Part::sim:
            return "sim/";
        case Part::eval:
            return "eval/";
        case Part::plot:
            return "plot/";
        case Part::session:
            return "session/";
        case Part::output:
            return "output/";
        case Part::app:
            return "app/";
        case Part::qt:
            return "Qt";
        case Part::system:
            return "the system";
        case Part::other:
            return "a folder outside the libraries";
    }
    return "";
}

// What each library part may include besides the standard and system headers.
const std::map<Part, std::set<Part>>& Allowed() {
    // app has no row, and CheckFile takes a missing row as leave to include everything. A part
    // must list itself, or includes within its own folder would be reported.
    static const std::map<Part, std::set<Part>> allowed = {
        {Part::platform, {Part::platform}},
        {Part::rasterCanvas, {Part::platform, Part::rasterCanvas}},
        {Part::sim, {Part::platform, Part::sim}},
        {Part::eval, {Part::platform, Part::sim, Part::eval}},
        {Part::plot, {Part::platform, Part::sim, Part::eval, Part::plot}},
        {Part::session, {Part::platform, Part::sim, Part::eval, Part::plot, Part::session}},
        {Part::output, {Part::platform, Part::rasterCanvas, Part::output, Part::qt}},
    };
    return allowed;
}

// The part a path relative to the root belongs to, by its first folder.
Part PartOfPath(const fs::path& relative) {
    const auto first = relative.begin();
    if (first == relative.end()) return Part::other;
    const std::string folder = first->generic_string();
    if (folder == "platform") {
        const std::string name = relative.filename().generic_string();
        // rfind with position 0 can match only at the start, so this is a prefix test: raster_a.h
        // passes, my_raster_a.h does not.
        return name.rfind("raster_", 0) == 0 ? Part::rasterCanvas : Part::platform;
    }
    if (folder == "sim") return Part::sim;
    if (folder == "eval") return Part::eval;
    if (folder == "plot") return Part::plot;
    if (folder == "session") return Part::session;
    if (folder == "output") return Part::output;
    if (folder == "app") return Part::app;
    return Part::other;
}

bool IsSourceFile(const fs::path& path) {
    static const std::set<std::string> extensions = {".h", ".hpp", ".cpp", ".cc", ".inl"};
    return extensions.count(path.extension().string()) != 0;
}

// Qt's headers are <QClassName> and <QtModule/...>; no standard or system
// header starts with a Q.
Part PartOfInclude(const fs::path& root, const fs::path& includingFolder, char opening,
                   const std::string& name) {
    const fs::path included(name);
    if (opening == '"') {
        // A quoted name is looked up beside the including file first.
        const fs::path beside = includingFolder / included;
        // Normalising comes before the part is chosen: "../plot/axis.h" included from sim/ is
        // sim/../plot/axis.h, which would count as sim/ by its first folder but becomes
        // plot/axis.h.
        if (fs::exists(root / beside)) return PartOfPath(beside.lexically_normal());
    }
    // Not found beside the includer, the name is read as relative to the root, in angle brackets
    // too, whether or not such a file exists.
    const Part part = PartOfPath(included);
    if (part != Part::other) return part;
    // name[0] exists because the pattern in CheckFile needs at least one character between the
    // delimiters. A quoted "QString" falls through to other, which no row allows.
    if (opening == '<') return name[0] == 'Q' || name[0] == 'q' ? Part::qt : Part::system;
    return Part::other;
}

void CheckFile(const fs::path& root, const fs::path& relative, Part part, LayeringReport& report) {
    static const std::regex includeLine(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::ifstream in(root / relative);
    std::string text;
    int lineNumber = 0;
    ++report.filesChecked;
    while (std::getline(in, text)) {
        ++lineNumber;
        std::smatch match;
        if (!std::regex_search(text, match, includeLine)) continue;
        ++report.includesChecked;
        const char opening = match[1].str()[0];
        const std::string name = match[2].str();
        const Part target = PartOfInclude(root, relative.parent_path(), opening, name);
        // No row lists system, so without this skip <vector> would be reported.
        if (target == Part::system) continue;
        const auto allowed = Allowed().find(part);
        if (allowed == Allowed().end() || allowed->second.count(target) != 0) continue;
        const std::string written = opening == '<' ? "<" + name + ">" : "\"" + name + "\"";
        report.violations.push_back(
            {relative.generic_string(), lineNumber, written,
             std::string(Name(part)) + " must not depend on " + Name(target)});
    }
}

}  // namespace

LayeringReport CheckIncludeLayering(const fs::path& root) {
    LayeringReport report;
    for (const char* folder : {"platform", "sim", "eval", "plot", "session", "output", "app"}) {
        // recursive_directory_iterator throws on a folder that does not exist, so a tree lacking
        // one of these is checked for the rest.
        if (!fs::is_directory(root / folder)) continue;
        std::vector<fs::path> files;
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            if (entry.is_regular_file() && IsSourceFile(entry.path())) {
                // PartOfPath judges by the first folder, so the root must be stripped here.
                files.push_back(entry.path().lexically_relative(root));
            }
        }
        // Directory iteration has no specified order; sorting keeps the violations in the same
        // order from run to run.
        std::sort(files.begin(), files.end());
        for (const fs::path& relative : files) {
            CheckFile(root, relative, PartOfPath(relative), report);
        }
    }
    return report;
}

std::string Describe(const IncludeViolation& violation) {
    return violation.file + ":" + std::to_string(violation.line) + ": #include " +
           violation.include + ": " + violation.reason;
}
