#pragma once

#include "platform/winsys/qt/QtWindowSystem.h"

#include <QString>

#include <string_view>

// What the backend's files share about handles and texts.
inline TQtWindow* WindowOf(HWND window)
{
    return reinterpret_cast<TQtWindow*>(window);
}

inline QString ToQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
