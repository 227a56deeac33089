/*
 * Implements the exact-count transfers on top of Read and Write, and the streams held in memory.
 * The memory streams read through a view of bytes, which TMemoryStream points at its own vector
 * and TResourceStream at the resource found.
 */
#include "platform/classes/Stream.h"

#include "platform/classes/Exceptions.h"
#include "platform/classes/Format.h"

#include <algorithm>
#include <cstring>

std::size_t TStream::Remaining() const
{
    // A position past the end gives 0; without the test the unsigned subtraction would wrap.
    std::size_t size = Size();
    std::size_t position = Position();
    return position < size ? size - position : 0;
}

void TStream::ReadBuffer(void* buffer, std::size_t count)
{
    // A short read raises after the position has moved and part of the buffer is filled.
    if (count != 0 && Read(buffer, count) != count)
        throw EReadError(std::string(ErrorTexts::ReadError));
}

void TStream::WriteBuffer(const void* buffer, std::size_t count)
{
    if (count != 0 && Write(buffer, count) != count)
        throw EWriteError("Stream write error");
}

std::size_t TCustomMemoryStream::Read(void* buffer, std::size_t count)
{
    if (FPosition >= FBytes.size())
        return 0;
    count = std::min(count, FBytes.size() - FPosition);
    std::memcpy(buffer, FBytes.data() + FPosition, count);
    FPosition += count;
    return count;
}

TMemoryStream::TMemoryStream(std::span<const std::uint8_t> bytes) : FData(bytes.begin(), bytes.end())
{
    SetPointer(FData);
}

std::size_t TMemoryStream::Write(const void* buffer, std::size_t count)
{
    if (count == 0)
        return 0;
    std::size_t position = Position();
    // Writing past the end fills the gap with zeros: 4 bytes held, position 6 and 2 written make
    // 8.
    if (position + count > FData.size())
        FData.resize(position + count);
    std::memcpy(FData.data() + position, buffer, count);
    // Resizing can move the vector's storage, so the view must be set again before the next read.
    SetPointer(FData);
    SetPosition(position + count);
    return count;
}

TResourceStream::TResourceStream(std::string_view name, TResourceType type)
{
    std::optional<std::span<const std::uint8_t>> bytes = FindResource(name, type);
    if (!bytes)
        throw EResNotFound(Format("Resource %s not found", {name}));
    SetPointer(*bytes);
}

std::size_t TResourceStream::Write(const void*, std::size_t)
{
    throw EStreamError("Can't write to a read-only resource stream");
}
