/*
 * Keeps lines of text in a vector and notifies a listener when they change. The base class builds
 * appending and copying from the virtual primitives Count, Strings, Insert and Clear. The
 * in-memory list checks an index before it touches the vector, and calls Changed once the vector
 * holds the new state.
 */
#include "platform/classes/Strings.h"

#include "platform/classes/Format.h"

namespace {

[[noreturn]] void RaiseIndexError(int index)
{
    throw EListError(Format(ErrorTexts::ListIndexError, {index}));
}

}

const TClass TStrings::Class{{.Name = "TStrings", .Parent = &TPersistent::Class}};
const TClass TStringList::Class{{.Name = "TStringList", .Parent = &TStrings::Class}};

int TStrings::Add(std::string_view line)
{
    // Count is read before the insertion, so it is the new line's index: adding to a list of 3
    // returns 3.
    int index = Count();
    Insert(index, line);
    return index;
}

void TStrings::Assign(const TPersistent& source)
{
    const auto* lines = dynamic_cast<const TStrings*>(&source);
    if (lines == nullptr) {
        TPersistent::Assign(source);
        return;
    }
    // Assigning a list to itself must stop here, since Clear would empty the source before it is
    // read.
    if (lines == this)
        return;
    Clear();
    for (int i = 0; i < lines->Count(); ++i)
        Add(lines->Strings(i));
}

TStringList::TStringList(std::initializer_list<std::string_view> lines) : FLines(lines.begin(), lines.end()) {}

const std::string& TStringList::Strings(int index) const
{
    if (index < 0 || index >= Count())
        RaiseIndexError(index);
    return FLines[static_cast<std::size_t>(index)];
}

void TStringList::Insert(int index, std::string_view line)
{
    // An index equal to Count() is valid here and appends, which Add relies on.
    if (index < 0 || index > Count())
        RaiseIndexError(index);
    FLines.insert(FLines.begin() + index, std::string(line));
    Changed();
}

void TStringList::Delete(int index)
{
    if (index < 0 || index >= Count())
        RaiseIndexError(index);
    FLines.erase(FLines.begin() + index);
    Changed();
}

void TStringList::Clear()
{
    if (FLines.empty())
        return;
    FLines.clear();
    Changed();
}

void TStringList::Assign(const TPersistent& source)
{
    const auto* lines = dynamic_cast<const TStrings*>(&source);
    if (lines == nullptr || lines == this) {
        TStrings::Assign(source);
        return;
    }
    // One change notice for the whole assignment, not one per line.
    std::vector<std::string> copy;
    for (int i = 0; i < lines->Count(); ++i)
        copy.push_back(lines->Strings(i));
    // Equal lines count as no change, so OnChange stays silent.
    if (copy == FLines)
        return;
    FLines = std::move(copy);
    Changed();
}

void TStringList::Changed()
{
    if (OnChange)
        OnChange(this);
}
