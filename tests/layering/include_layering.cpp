/*
 * Reads the sources in the library folders as plain text and reports each #include whose target
 * part the including file's part may not use. CheckIncludeLayering collects the files folder by
 * folder, CheckFile picks out their include lines, PartOfInclude sorts each target into a Part,
 * and Allowed decides. Counts and violations gather in one LayeringReport handed down by
 * reference. Nothing is preprocessed, so an include inside an inactive #if counts as well.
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
    Platform,
    RasterCanvas,
    Sim,
    Eval,
    Plot,
    Session,
    Output,
    App,
    Qt,
    System,
    Other
};

const char* Name(Part part) {
    switch (part) {
        case Part::Platform:
            return "Qt-free platform/";
        case Part::RasterCanvas:
            return "the raster canvas (platform/raster_*)";
        case Part::Sim:
            return "sim/";
        case Part::Eval:
            return "eval/";
        case Part::Plot:
            return "plot/";
        case Part::Session:
            return "session/";
        case Part::Output:
            return "output/";
        case Part::App:
            return "app/";
        case Part::Qt:
            return "Qt";
        case Part::System:
            return "the system";
        case Part::Other:
            return "a folder outside the libraries";
    }
    // Covers values outside the enumerators; with no default label in the switch, a compiler can
    // warn when a new Part has no case.
    return "";
}

// What each library part may include besides the standard and system headers.
const std::map<Part, std::set<Part>>& Allowed() {
    // The sets are not transitive: a part lists itself and all it may reach. App has no row, which
    // CheckFile takes as no restriction.
    static const std::map<Part, std::set<Part>> allowed = {
        {Part::Platform, {Part::Platform}},
        {Part::RasterCanvas, {Part::Platform, Part::RasterCanvas}},
        {Part::Sim, {Part::Platform, Part::Sim}},
        {Part::Eval, {Part::Platform, Part::Sim, Part::Eval}},
        {Part::Plot, {Part::Platform, Part::Sim, Part::Eval, Part::Plot}},
        {Part::Session, {Part::Platform, Part::Sim, Part::Eval, Part::Plot, Part::Session}},
        {Part::Output, {Part::Platform, Part::RasterCanvas, Part::Output, Part::Qt}},
    };
    return allowed;
}

// The part a path relative to the root belongs to, by its first folder.
Part PartOfPath(const fs::path& relative) {
    const auto first = relative.begin();
    if (first == relative.end()) return Part::Other;
    const std::string folder = first->generic_string();
    if (folder == "platform") {
        const std::string name = relative.filename().generic_string();
        // The file name decides at whatever depth, and rfind from position 0 matches a prefix
        // only: platform/canvas_raster_x.h stays Platform.
        return name.rfind("raster_", 0) == 0 ? Part::RasterCanvas : Part::Platform;
    }
    if (folder == "sim") return Part::Sim;
    if (folder == "eval") return Part::Eval;
    if (folder == "plot") return Part::Plot;
    if (folder == "session") return Part::Session;
    if (folder == "output") return Part::Output;
    if (folder == "app") return Part::App;
    return Part::Other;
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
        // Normalised so that ../eval/chi5.h seen from sim/ becomes eval/chi5.h; otherwise the
        // first folder would read sim.
        if (fs::exists(root / beside)) return PartOfPath(beside.lexically_normal());
    }
    // Taken as a path from the root and judged by its first folder, so the header need not exist.
    const Part part = PartOfPath(included);
    if (part != Part::Other) return part;
    if (opening == '<') return name[0] == 'Q' || name[0] == 'q' ? Part::Qt : Part::System;
    // A quoted name that fits no library folder; no row of Allowed accepts it.
    return Part::Other;
}

void CheckFile(const fs::path& root, const fs::path& relative, Part part, LayeringReport& report) {
    // Anchored at the line start, so an include behind // does not match. Group 1 is the opening
    // delimiter, group 2 the name, at least one character long, which PartOfInclude relies on for
    // name[0].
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
        if (target == Part::System) continue;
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
        // The directory iterator would throw on a missing folder. A root without these folders
        // therefore gives an empty report, which shows in filesChecked being 0.
        if (!fs::is_directory(root / folder)) continue;
        std::vector<fs::path> files;
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            if (entry.is_regular_file() && IsSourceFile(entry.path())) {
                // Relative to the root, because PartOfPath judges by the first folder.
                files.push_back(entry.path().lexically_relative(root));
            }
        }
        // Directory iteration has no set order; sorting keeps the report the same from run to run.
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
