#include "maker/DebianPackageText.h"

#include <cctype>
#include <sstream>
#include <vector>

namespace {

// The text's words in lines of at most width characters (a longer word on its own line).
std::vector<std::string> wrap(const std::string& text, size_t width)
{
    // Words are split on any whitespace, so runs of spaces, tabs and newlines become single
    // spaces. For example, "a bb ccc" at width 4 gives "a bb" (1 + 1 + 2 = 4, not over) and then
    // "ccc". A blank text gives no lines.
    std::vector<std::string> lines;
    std::istringstream words(text);
    std::string word, line;
    while (words >> word) {
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            lines.push_back(line);
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

// The paragraphs of a text: runs of lines separated by empty lines.
std::vector<std::string> paragraphs(const std::string& text)
{
    std::vector<std::string> found;
    std::istringstream lines(text);
    std::string line, paragraph;
    while (std::getline(lines, line)) {
        // A line of only spaces, tabs or carriage returns counts as empty, so CRLF text still
        // splits. Several blank lines in a row make no empty paragraph, because a paragraph is
        // pushed only when it is non-empty. Each kept line is appended after a space; wrap later
        // drops that leading space.
        bool blank = line.find_first_not_of(" \t\r") == std::string::npos;
        if (blank && !paragraph.empty()) {
            found.push_back(paragraph);
            paragraph.clear();
        }
        else if (!blank)
            paragraph += " " + line;
    }
    if (!paragraph.empty())
        found.push_back(paragraph);
    return found;
}

// Paragraphs as the continuation lines of a control-style field: " text", " ." between.
std::string continuation(const std::string& text, bool keepLines = false)
{
    std::string out;
    // With keepLines the text's own layout stays, as a licence needs it: trailing spaces, tabs and
    // carriage returns are cut, and an empty line becomes " .", the field's empty line. Otherwise
    // each paragraph is rewrapped at 72 columns, with " ." only between paragraphs.
    if (keepLines) {
        std::istringstream lines(text);
        std::string line;
        while (std::getline(lines, line)) {
            while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
                line.pop_back();
            out += line.empty() ? " .\n" : " " + line + "\n";
        }
        return out;
    }
    for (const std::string& paragraph : paragraphs(text)) {
        if (!out.empty())
            out += " .\n";
        for (const std::string& line : wrap(paragraph, 72))
            out += " " + line + "\n";
    }
    return out;
}

// One line for a single-line field: line breaks become spaces.
std::string oneLine(const std::string& text)
{
    std::string out;
    // With npos as the width, the test in wrap never breaks, so there is at most one line. "a\n
    // b" becomes "a b", and a blank text becomes "".
    for (const std::string& line : wrap(text, std::string::npos))
        out += line;
    return out;
}

// Text for roff: backslashes escaped, a line never starting a request.
std::string roff(const std::string& text)
{
    std::string out;
    // Escaping comes before wrapping, so the added "\e" and "\-" count toward the 72 columns.
    // Every line from wrap is non-empty, so line[0] exists. The "\&" prefix keeps a line starting
    // with '.' or '\'' as text.
    for (char c : text) {
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
    }
    std::string lines;
    for (const std::string& line : wrap(out, 72))
        lines += (line[0] == '.' || line[0] == '\'' ? "\\&" : "") + line + "\n";
    return lines;
}

// A desktop entry's value: one line, backslashes escaped.
std::string desktopValue(const std::string& text)
{
    std::string out;
    // The value is flattened first so it stays on its key's line; "a\b" becomes "a\\b".
    for (char c : oneLine(text))
        out += c == '\\' ? std::string("\\\\") : std::string(1, c);
    return out;
}

std::string upper(std::string text)
{
    for (char& c : text)
        c = (char)std::toupper((unsigned char)c);
    return text;
}

}  // namespace

// For example, "My_Game!" becomes "my-game": it is lowercased, '_' and ' ' become '-', and '!' is
// dropped. Anything before the first letter or digit is dropped, so "_x" leaves only "x", one
// character, and the result is "".
std::string DebianPackageText::packageName(const std::string& id)
{
    std::string name;
    for (char c : id) {
        char lower = (char)std::tolower((unsigned char)c);
        if (lower == '_' || lower == ' ')
            lower = '-';
        bool allowed = std::isalnum((unsigned char)lower) || lower == '+' || lower == '-' || lower == '.';
        if (!allowed || (name.empty() && !std::isalnum((unsigned char)lower)))
            continue;
        name += lower;
    }
    return name.size() >= 2 ? name : "";
}

// "1.0" and "2+b~rc1" pass. "v1" fails on its first character, "1-2" fails on its '-', and ""
// fails.
bool DebianPackageText::isVersion(const std::string& version)
{
    if (version.empty() || !std::isdigit((unsigned char)version[0]))
        return false;
    for (char c : version)
        if (!std::isalnum((unsigned char)c) && c != '.' && c != '+' && c != '~')
            return false;
    return true;
}

std::string DebianPackageText::changelogDate(std::time_t date)
{
    // Fixed English names keep the text the same under any locale.
    static const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::tm parts = {};
    // gmtime_r gives UTC, which matches the fixed "+0000".
    gmtime_r(&date, &parts);
    char text[64];
    std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d +0000", days[parts.tm_wday], parts.tm_mday,
                  months[parts.tm_mon], parts.tm_year + 1900, parts.tm_hour, parts.tm_min, parts.tm_sec);
    return text;
}

std::string DebianPackageText::archivePath(const GamePackageInfo& info)
{
    return "/usr/share/games/" + info.id + "/" + info.id + ".cwg";
}

std::string DebianPackageText::commandPath(const GamePackageInfo& info)
{
    return "/usr/games/" + info.id;
}

std::string DebianPackageText::control(const GamePackageInfo& info, long installedKiB)
{
    return "Package: " + info.package + "\n" +
           "Version: " + info.version + "\n" +
           "Architecture: all\n"
           "Maintainer: " + oneLine(info.maker) + " <" + info.makerEmail + ">\n" +
           "Installed-Size: " + std::to_string(installedKiB) + "\n" +
           "Depends: cubewright (>= " + info.engineVersion + ")\n" +
           "Section: games\n"
           "Priority: optional\n"
           "Description: " + oneLine(info.summary) + "\n" + continuation(info.description);
}

std::string DebianPackageText::copyright(const GamePackageInfo& info)
{
    // In changelogDate's text the four-digit year starts at index 12: "Mon, 14 Dec 2026 …" gives
    // "2026".
    std::string year = changelogDate(info.date).substr(12, 4);
    std::string text = "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
                       "Upstream-Name: " + oneLine(info.name) + "\n" +
                       "Upstream-Contact: " + oneLine(info.maker) + " <" + info.makerEmail + ">\n" +
                       "Comment:\n" +
                       continuation("This package holds the game " + info.name + " as one archive, " +
                                    archivePath(info) + ", which the engine Cubewright runs. The engine is "
                                    "in its own package, cubewright, under its own licence (zlib).") +
                       "\n"
                       "Files: *\n"
                       "Copyright: " + year + " " + oneLine(info.maker) + "\n";
    // Both branches write "License: other". With no licence, a fixed notice naming the maker
    // follows; otherwise the licence keeps its own lines.
    if (info.licence.empty())
        return text + "License: other\n" +
               continuation("No licence came with the game: every right in it stays with its maker. Ask " +
                            oneLine(info.maker) + " <" + info.makerEmail + "> before passing it on.");
    return text + "License: other\n" + continuation(info.licence, true);
}

std::string DebianPackageText::changelog(const GamePackageInfo& info)
{
    return info.package + " (" + info.version + ") unstable; urgency=medium\n\n"
           "  * " + oneLine(info.name) + " " + info.version + ", packaged with Cubewright " + info.engineVersion +
           ".\n\n"
           " -- " + oneLine(info.maker) + " <" + info.makerEmail + ">  " + changelogDate(info.date) + "\n";
}

std::string DebianPackageText::manualPage(const GamePackageInfo& info)
{
    std::string day = changelogDate(info.date);
    // day.substr(5, 11) takes "14 Dec 2026" from the changelog form. The title is the id in upper
    // case, and the section is 6.
    std::string text = ".TH " + upper(info.id) + " 6 \"" + day.substr(5, 11) + "\" \"" + info.id + " " + info.version +
                       "\" \"Games\"\n" +
                       ".SH NAME\n" + info.id + " \\- " + roff(oneLine(info.summary)) +
                       ".SH SYNOPSIS\n.B " + info.id + "\n[\\fIoptions\\fR]\n" +
                       ".SH DESCRIPTION\n";
    bool first = true;
    // roff ends every line with a newline, so each ".PP" between paragraphs starts a line of its
    // own.
    for (const std::string& paragraph : paragraphs(info.description)) {
        text += first ? "" : ".PP\n";
        text += roff(paragraph);
        first = false;
    }
    text += ".PP\nThe game runs in the engine Cubewright, with the game's archive\n.IR " + archivePath(info) +
            " .\nEvery option of\n.BR cubewright (6)\nworks here too, such as \\fB\\-\\-fullscreen\\fR.\n" +
            ".SH FILES\n.TP\n.I " + archivePath(info) + "\nthe game.\n" +
            ".TP\n.I ~/.local/share/cubewright/" + info.id + "/\n" +
            "the player's saves and everything else the game writes (under \\fB$XDG_DATA_HOME\\fR when it is "
            "set).\n" +
            ".SH SEE ALSO\n.BR cubewright (6)\n";
    return text;
}

std::string DebianPackageText::desktopEntry(const GamePackageInfo& info)
{
    // Name and Comment are flattened and escaped. Icon is either the id, when the game has its own
    // icon.png, or the engine's icon.
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Version=1.4\n"
           "Name=" + desktopValue(info.name) + "\n" +
           "Comment=" + desktopValue(info.summary) + "\n" +
           "Exec=" + commandPath(info) + "\n" +
           "Icon=" + info.icon + "\n" +
           "Terminal=false\n"
           "Categories=Game;\n"
           "Keywords=game;cubes;3D;\n";
}

std::string DebianPackageText::launcher(const GamePackageInfo& info)
{
    // "$@" passes every argument of the command to the engine unchanged, after the archive.
    return "#!/bin/sh\n"
           "# " + oneLine(info.name) + ": the game's archive, run by the engine.\n"
           "exec /usr/games/cubewright --game " + archivePath(info) + " \"$@\"\n";
}
