#pragma once

#include "platform/classes/Resources.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

// A sequence of bytes with a position, as the platform's streams are.
class TStream {
public:
    TStream() = default;
    TStream(const TStream&) = delete;
    TStream& operator=(const TStream&) = delete;
    virtual ~TStream() = default;

    // Reads or writes at most count bytes at the position; answers how many it moved.
    virtual std::size_t Read(void* buffer, std::size_t count) = 0;
    virtual std::size_t Write(const void* buffer, std::size_t count) = 0;
    virtual std::size_t Size() const = 0;
    virtual std::size_t Position() const = 0;
    // A position past the end is kept; reading there reads nothing.
    virtual void SetPosition(std::size_t position) = 0;

    std::size_t Remaining() const;
    // Exactly count bytes, or EReadError ("Stream read error") / EWriteError ("Stream write error").
    void ReadBuffer(void* buffer, std::size_t count);
    void WriteBuffer(const void* buffer, std::size_t count);
};

// Reads from a block of memory that it does not manage itself.
class TCustomMemoryStream : public TStream {
public:
    std::size_t Read(void* buffer, std::size_t count) override;
    std::size_t Size() const override { return FBytes.size(); }
    std::size_t Position() const override { return FPosition; }
    void SetPosition(std::size_t position) override { FPosition = position; }
    std::span<const std::uint8_t> Memory() const { return FBytes; }

protected:
    void SetPointer(std::span<const std::uint8_t> bytes) { FBytes = bytes; }

private:
    std::span<const std::uint8_t> FBytes;
    std::size_t FPosition = 0;
};

// A stream in memory that grows as it is written.
class TMemoryStream : public TCustomMemoryStream {
public:
    TMemoryStream() = default;
    explicit TMemoryStream(std::span<const std::uint8_t> bytes);

    std::size_t Write(const void* buffer, std::size_t count) override;

private:
    std::vector<std::uint8_t> FData;
};

// A resource of the program, read in place: "Resource %s not found" (EResNotFound) when
// no resource of that name (letter case ignored) and type is registered.
class TResourceStream : public TCustomMemoryStream {
public:
    TResourceStream(std::string_view name, TResourceType type);

    // Raises EStreamError ("Can't write to a read-only resource stream").
    std::size_t Write(const void* buffer, std::size_t count) override;
};
