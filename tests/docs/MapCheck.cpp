/*
 * Checks the tables of a Markdown map against source text handed in by a reader callback. CheckMap
 * finds each table, pairs its file columns with function columns, and for each row cuts the cells
 * into paths and quoted names. Every source is first blanked by CodeOf, so that comments and
 * literals can't pass for code, and DefinedIn then searches it with regular expressions and
 * bracket matching rather than a real parser. Offsets stay valid throughout because blanking
 * replaces characters one for one.
 */
#include "tests/docs/MapCheck.h"

#include <algorithm>
#include <cctype>
#include <regex>
#include <set>
#include <sstream>

namespace {

std::string Trim(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    return std::string(text.substr(first, last - first + 1));
}

std::string Lower(std::string text)
{
    // The character goes through unsigned char because std::tolower is undefined for negative
    // values, which a plain char can hold in UTF-8 text.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool EndsWith(std::string_view text, std::string_view end)
{
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// Only the heading is lowered, so what must be given in lower case. "Qt files" and "File" both
// name "file".
bool HeadingNames(const std::string& heading, std::string_view what)
{
    const std::string lower = Lower(heading);
    return EndsWith(lower, what) || EndsWith(lower, std::string(what) + "s");
}

std::vector<std::string> Cells(std::string_view row)
{
    std::vector<std::string> cells;
    // The row must begin with '|', which CheckMap tests before each call; substr(1) would throw on
    // an empty row.
    std::string_view inner = row.substr(1);
    // The closing bar goes first, or "| a | b |" would yield an empty third cell. A row without it
    // gives the same cells.
    if (!inner.empty() && inner.back() == '|')
        inner.remove_suffix(1);
    std::size_t start = 0;
    // Runs one step past the end on purpose, so that the last cell, which has no bar after it, is
    // stored too.
    for (std::size_t i = 0; i <= inner.size(); ++i)
        if (i == inner.size() || inner[i] == '|') {
            cells.push_back(Trim(inner.substr(start, i - start)));
            start = i + 1;
        }
    return cells;
}

// The files a cell names, with a bare name in the folder of the path before it.
std::vector<std::string> FilesOf(const std::string& cell)
{
    static const std::regex file(R"([A-Za-z0-9_./-]+\.(?:h|cpp))");
    std::vector<std::string> files;
    // Carries the last folder seen from left to right: "src/other.cpp, a.cpp" gives src/other.cpp
    // and src/a.cpp. It starts empty in each cell, so a bare name that comes first stays as
    // written.
    std::string folder;
    for (auto it = std::sregex_iterator(cell.begin(), cell.end(), file); it != std::sregex_iterator(); ++it) {
        std::string path = it->str();
        if (const auto slash = path.rfind('/'); slash != std::string::npos)
            folder = path.substr(0, slash + 1);
        else
            path = folder + path;
        files.push_back(path);
    }
    return files;
}

// Whatever stands between the quoted parts, such as commas or arrows, is skipped; the names come
// back without their backquotes.
std::vector<std::string> QuotedOf(const std::string& cell)
{
    static const std::regex quoted("`([^`]*)`");
    std::vector<std::string> names;
    for (auto it = std::sregex_iterator(cell.begin(), cell.end(), quoted); it != std::sregex_iterator(); ++it)
        names.push_back((*it)[1].str());
    return names;
}

// The source with comments and the contents of string and character literals blanked,
// newlines kept, so that only code is searched and lines stay where they were.
std::string CodeOf(std::string_view source)
{
    std::string code(source);
    for (std::size_t i = 0; i < code.size(); ++i) {
        if (code.compare(i, 2, "//") == 0) {
            while (i < code.size() && code[i] != '\n')
                code[i++] = ' ';
        } else if (code.compare(i, 2, "/*") == 0) {
            const std::size_t end = std::min(code.find("*/", i + 2), code.size() - 2) + 2;
            for (; i < end; ++i)
                if (code[i] != '\n')
                    code[i] = ' ';
            // The loop above stops at the first character after the comment; stepping back keeps
            // the outer ++i from skipping it.
            --i;
        } else if (code.compare(i, 2, "R\"") == 0) {
            const std::size_t open = code.find('(', i);
            const std::string close = ")" + code.substr(i + 2, open - i - 2) + "\"";
            const std::size_t end = std::min(code.find(close, open), code.size() - close.size()) + close.size();
            for (std::size_t j = open + 1; j + close.size() < end; ++j)
                if (code[j] != '\n')
                    code[j] = ' ';
            i = end - 1;
        } else if (code[i] == '"' || (code[i] == '\'' && (i == 0 || !std::isxdigit(static_cast<unsigned char>(code[i - 1]))))) {
            const char quote = code[i];
            // Stops at the line's end as well, so a quote without a partner blanks no more than
            // its own line. The quotes themselves stay.
            for (++i; i < code.size() && code[i] != quote && code[i] != '\n'; ++i) {
                // Blanks the backslash and the character after it together, so that an escaped
                // quote doesn't end the literal.
                if (code[i] == '\\' && i + 1 < code.size())
                    code[i++] = ' ';
                code[i] = ' ';
            }
        }
    }
    return code;
}

// The position just past the bracket that closes the one at open, or npos.
std::size_t Closing(const std::string& code, std::size_t open, char opening, char closing)
{
    // The character at open has to be the opening bracket itself, which brings the depth to 1.
    // Counting is reliable only on text from CodeOf, where brackets inside literals and comments
    // are gone.
    int depth = 0;
    for (std::size_t i = open; i < code.size(); ++i) {
        if (code[i] == opening)
            ++depth;
        else if (code[i] == closing && --depth == 0)
            return i + 1;
    }
    return std::string::npos;
}

// What stands before a function's name in its definition: specifiers and a return type,
// ending in a blank, '*' or '&'; nothing for a constructor or destructor.
bool DeclarationPrefix(const std::string& prefix, bool mayBeEmpty)
{
    // Parentheses, '=', '.' and braces are not among the allowed characters, which turns away most
    // uses: for "if (Qux(x)) {" the text before Qux is "if (", and the '(' fails the match.
    static const std::regex shape(R"(^([A-Za-z_][\w:<>,\s*&]*)?[\s*&]$)");
    static const std::set<std::string> statements{"return", "if", "else", "while", "for", "switch", "case",
                                                  "throw", "new", "delete", "co_return", "do", "goto", "sizeof"};
    const std::string trimmed = Trim(prefix);
    if (trimmed.empty())
        return mayBeEmpty;
    // Only the indentation is cut off here, because the shape needs the blank, '*' or '&' at the
    // end that trimming would remove.
    if (!std::regex_match(prefix.substr(prefix.find_first_not_of(" \t")), shape))
        return false;
    // "return Foo(" has the same shape as "int Foo(", so the first word decides between a
    // statement and a type.
    const std::string first = trimmed.substr(0, trimmed.find_first_of(" \t*&<"));
    return statements.count(first) == 0;
}

// Whether the parameter list opening at open is followed by a body before any ';'.
bool HasBody(const std::string& code, std::size_t open)
{
    const std::size_t close = Closing(code, open, '(', ')');
    if (close == std::string::npos)
        return false;
    // Skipping ahead to the first brace or semicolon steps over const, override or an initializer
    // list. "Pure() = 0;" meets the semicolon first and counts as a mere declaration.
    const std::size_t end = code.find_first_of("{;", close);
    return end != std::string::npos && code[end] == '{';
}

std::size_t LineStart(const std::string& code, std::size_t at)
{
    const std::size_t newline = code.rfind('\n', at == 0 ? 0 : at - 1);
    return at == 0 || newline == std::string::npos ? 0 : newline + 1;
}

// A definition of name in code[begin, end): qualified is the scope written before the name
// in an out-of-class definition ("TFoo::" or a pattern for any scope); constructors and
// destructors have no return type.
bool Defines(const std::string& code, std::size_t begin, std::size_t end, const std::string& qualified,
             const std::string& name, bool atLineStart)
{
    // The character before the name may not be a word character, ':' or '~', so a search for Bar
    // without a scope finds neither FooBar( nor TFoo::Bar(. The scope and name enter the pattern
    // unescaped, which works because CheckMap lets through only words joined by "::".
    const std::regex pattern("(^|[^\\w:~])(" + qualified + "~?" + name + ")\\s*\\(");
    auto first = code.cbegin() + static_cast<std::ptrdiff_t>(begin);
    auto last = code.cbegin() + static_cast<std::ptrdiff_t>(end);
    for (auto it = std::sregex_iterator(first, last, pattern); it != std::sregex_iterator(); ++it) {
        // Measured from group 2, as group 1 may have taken the one character before the name.
        const std::size_t at = static_cast<std::size_t>((*it)[2].first - code.cbegin());
        const std::size_t line = LineStart(code, at);
        // Out-of-class definitions are expected to start in the first column, while calls such as
        // "    TFoo::Baz(x);" are indented and are passed over here. Searches inside a class body
        // turn this test off.
        if (atLineStart && (line == at ? false : std::isspace(static_cast<unsigned char>(code[line]))))
            continue;
        const bool special = !qualified.empty();
        if (!DeclarationPrefix(code.substr(line, at - line), special))
            continue;
        // The match ends with the opening parenthesis, so one before its end is where the
        // parameter list starts.
        if (HasBody(code, static_cast<std::size_t>((*it)[0].second - code.cbegin()) - 1))
            return true;
    }
    return false;
}

// The bodies of the classes, structs and namespaces named scope.
std::vector<std::pair<std::size_t, std::size_t>> Blocks(const std::string& code, const std::string& scope)
{
    // No semicolon may come between the name and the brace, which leaves out forward declarations
    // but lets "final : public Base" through.
    const std::regex opening("\\b(class|struct|namespace)\\s+" + scope + "\\b[^;{()]*\\{");
    std::vector<std::pair<std::size_t, std::size_t>> blocks;
    for (auto it = std::sregex_iterator(code.begin(), code.end(), opening); it != std::sregex_iterator(); ++it) {
        const std::size_t open = static_cast<std::size_t>(it->position() + it->length() - 1);
        const std::size_t close = Closing(code, open, '{', '}');
        if (close != std::string::npos)
            blocks.emplace_back(open + 1, close - 1);
    }
    return blocks;
}

bool DefinedIn(const std::string& code, const std::string& function)
{
    const std::size_t split = function.rfind("::");
    // A bare name is first looked for at the start of lines under any scope or none, which finds
    // "void TFoo::Bar(" for Bar, and then at any indentation without a scope, which finds members
    // defined inside a class.
    if (split == std::string::npos)
        return Defines(code, 0, code.size(), "(?:\\w+::)*", function, true) || Defines(code, 0, code.size(), "", function, false);
    const std::string scope = function.substr(0, split);
    const std::string name = function.substr(split + 2);
    // For A::B::C the scope is A::B and this is B, since the body of a nested class opens with its
    // own name alone. The full scope is used only for the out-of-class search.
    const std::string innermost = scope.substr(scope.rfind(':') == std::string::npos ? 0 : scope.rfind(':') + 1);
    if (Defines(code, 0, code.size(), scope + "::", name, true))
        return true;
    for (const auto& [begin, end] : Blocks(code, innermost))
        if (Defines(code, begin, end, "", name, false))
            return true;
    return false;
}

std::string Joined(const std::vector<std::string>& files)
{
    std::string text;
    for (const std::string& file : files)
        text += (text.empty() ? "" : ", ") + file;
    return text;
}

}

TMapCheck CheckMap(std::string_view map, const TSourceReader& read)
{
    static const std::regex functionName(R"([A-Za-z_]\w*(::[A-Za-z_]\w*)*)");
    TMapCheck result;
    std::vector<std::string> lines;
    std::istringstream in{std::string(map)};
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);

    auto problem = [&](std::size_t line, const std::string& text) {
        result.Problems.push_back("line " + std::to_string(line + 1) + ": " + text);
    };
    // Runs parallel to the files of the cell at hand, with an empty entry for one that could not
    // be read.
    std::vector<std::optional<std::string>> codes;
    auto codeOf = [&read](const std::string& path) -> std::optional<std::string> {
        if (auto source = read(path))
            return CodeOf(*source);
        return std::nullopt;
    };

    // A table is a line starting with '|' above a line holding "---"; the bound i + 1 keeps that
    // second line in range, also for an empty map.
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        if (lines[i].rfind("|", 0) != 0 || lines[i + 1].find("---") == std::string::npos)
            continue;
        const std::vector<std::string> heading = Cells(lines[i]);
        std::vector<std::pair<std::size_t, std::size_t>> pairs;
        std::vector<std::size_t> headers;
        for (std::size_t c = 0; c < heading.size(); ++c) {
            if (HeadingNames(heading[c], "header"))
                headers.push_back(c);
            if (!HeadingNames(heading[c], "file"))
                continue;
            // Takes the nearest function column to the right, so "Step, Qt file, Qt function,
            // Windows file, Windows function" gives the pairs (1, 2) and (3, 4).
            for (std::size_t f = c + 1; f < heading.size(); ++f)
                if (HeadingNames(heading[f], "function")) {
                    pairs.emplace_back(c, f);
                    break;
                }
        }
        std::size_t row = i + 2;
        for (; row < lines.size() && lines[row].rfind("|", 0) == 0; ++row) {
            const std::vector<std::string> cells = Cells(lines[row]);
            // A row may have fewer cells than the heading; a cell it lacks counts as empty.
            for (std::size_t c : headers)
                for (const std::string& file : FilesOf(c < cells.size() ? cells[c] : ""))
                    if (!read(file))
                        problem(row, file + " does not exist");
            for (const auto& [fileColumn, functionColumn] : pairs) {
                const std::vector<std::string> files = FilesOf(fileColumn < cells.size() ? cells[fileColumn] : "");
                const std::vector<std::string> functions = QuotedOf(functionColumn < cells.size() ? cells[functionColumn] : "");
                // Without a quoted name the pair is dropped before its files are read, so a
                // missing file goes unreported in such a row.
                if (functions.empty())
                    continue;
                if (files.empty()) {
                    problem(row, "names functions and no file");
                    continue;
                }
                codes.clear();
                for (const std::string& file : files) {
                    codes.push_back(codeOf(file));
                    if (!codes.back())
                        problem(row, file + " does not exist");
                }
                for (const std::string& function : functions) {
                    if (!std::regex_match(function, functionName)) {
                        problem(row, "`" + function + "` is not the name of a function");
                        continue;
                    }
                    // Recorded before the search, so Checked also holds names that turn out to be
                    // undefined, but none that are malformed.
                    result.Checked.push_back(function);
                    // One defining file is enough. When the only file is missing, the row gets two
                    // problems, one for the file and one for the function.
                    const bool found = std::any_of(codes.begin(), codes.end(),
                                                   [&](const auto& code) { return code && DefinedIn(*code, function); });
                    if (!found)
                        problem(row, "`" + function + "` is not defined in " + Joined(files));
                }
            }
        }
        // Resumes at the first line after the table, once the loop has added its 1.
        i = row - 1;
    }
    return result;
}
