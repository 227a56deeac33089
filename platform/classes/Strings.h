#pragma once

#include "platform/classes/Persistent.h"

#include <string>
#include <string_view>
#include <vector>

// A list of lines.
class TStrings : public TPersistent {
public:
    static const TClass Class;
    const TClass& ClassType() const override { return Class; }

    virtual int Count() const = 0;
    // Raises EListError ("List index out of bounds (%d)") outside 0 .. Count() - 1.
    virtual const std::string& Strings(int index) const = 0;
    virtual void Insert(int index, std::string_view line) = 0;
    virtual void Delete(int index) = 0;
    virtual void Clear() = 0;

    int Add(std::string_view line);
    // Takes the lines of another list.
    void Assign(const TPersistent& source) override;
};

// The lines in memory; OnChange runs after every change.
class TStringList : public TStrings {
public:
    static const TClass Class;
    const TClass& ClassType() const override { return Class; }

    TStringList() = default;
    TStringList(std::initializer_list<std::string_view> lines);

    int Count() const override { return static_cast<int>(FLines.size()); }
    const std::string& Strings(int index) const override;
    void Insert(int index, std::string_view line) override;
    void Delete(int index) override;
    void Clear() override;
    void Assign(const TPersistent& source) override;

    TNotifyEvent OnChange;

private:
    void Changed();
    std::vector<std::string> FLines;
};
