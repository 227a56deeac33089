#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the check of a map found: the names it looked for, and every place where the map
// is not true, each a line of its own ("line 12: `TFoo::Bar` is not defined in a.cpp").
struct TMapCheck {
    std::vector<std::string> Checked;
    std::vector<std::string> Problems;
};

// A source file's text by its path relative to the tree's root; nothing when it is not there.
using TSourceReader = std::function<std::optional<std::string>(const std::string& path)>;

// Reads the tables of a map written in Markdown. A column whose heading ends in "file"
// names files (a bare name is in the folder of the path before it in the cell); the next
// column whose heading ends in "function" names, in backquotes, functions that one of
// those files defines: `Name`, or `Scope::Name` for a member of a class or struct or a
// function of a namespace. A column whose heading ends in "header" names files that exist.
TMapCheck CheckMap(std::string_view map, const TSourceReader& read);
