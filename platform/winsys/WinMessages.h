#pragma once

#include "platform/classes/Message.h"

#include <cstdint>

// The system's message numbers and codes, as the backend delivers them: system messages
// (WM_) and notices reflected to the control they concern (CN_).
inline constexpr std::uint32_t WM_CREATE = 0x0001;
inline constexpr std::uint32_t WM_DESTROY = 0x0002;
inline constexpr std::uint32_t WM_SIZE = 0x0005;
inline constexpr std::uint32_t WM_ACTIVATE = 0x0006;
inline constexpr std::uint32_t WM_SETFOCUS = 0x0007;
inline constexpr std::uint32_t WM_KILLFOCUS = 0x0008;
inline constexpr std::uint32_t WM_CLOSE = 0x0010;
inline constexpr std::uint32_t WM_WININICHANGE = 0x001A;
inline constexpr std::uint32_t WM_CANCELMODE = 0x001F;
inline constexpr std::uint32_t WM_GETDLGCODE = 0x0087;
inline constexpr std::uint32_t WM_KEYDOWN = 0x0100;
inline constexpr std::uint32_t WM_KEYUP = 0x0101;
inline constexpr std::uint32_t WM_COMMAND = 0x0111;
inline constexpr std::uint32_t WM_LBUTTONDOWN = 0x0201;
inline constexpr std::uint32_t WM_LBUTTONUP = 0x0202;
inline constexpr std::uint32_t WM_LBUTTONDBLCLK = 0x0203;
inline constexpr std::uint32_t WM_RBUTTONDOWN = 0x0204;
inline constexpr std::uint32_t WM_RBUTTONUP = 0x0205;
inline constexpr std::uint32_t WM_USER = 0x0400;

inline constexpr std::uint32_t CN_BASE = 0xBC00;
inline constexpr std::uint32_t CN_COMMAND = CN_BASE + WM_COMMAND;
inline constexpr std::uint32_t CN_KEYDOWN = CN_BASE + WM_KEYDOWN;

// Notification codes in the high word of CN_COMMAND's WParam.
inline constexpr WPARAM BN_CLICKED = 0;
inline constexpr WPARAM EN_CHANGE = 0x0300;

// WM_ACTIVATE's WParam.
inline constexpr WPARAM WA_INACTIVE = 0;
inline constexpr WPARAM WA_ACTIVE = 1;

// WM_SIZE's WParam.
inline constexpr WPARAM SIZE_RESTORED = 0;
inline constexpr WPARAM SIZE_MINIMIZED = 1;
inline constexpr WPARAM SIZE_MAXIMIZED = 2;

// Virtual key codes (WParam of the key messages).
inline constexpr WPARAM VK_BACK = 0x08;
inline constexpr WPARAM VK_TAB = 0x09;
inline constexpr WPARAM VK_RETURN = 0x0D;
inline constexpr WPARAM VK_SHIFT = 0x10;
inline constexpr WPARAM VK_CONTROL = 0x11;
inline constexpr WPARAM VK_MENU = 0x12;
inline constexpr WPARAM VK_ESCAPE = 0x1B;
inline constexpr WPARAM VK_SPACE = 0x20;
inline constexpr WPARAM VK_LEFT = 0x25;
inline constexpr WPARAM VK_UP = 0x26;
inline constexpr WPARAM VK_RIGHT = 0x27;
inline constexpr WPARAM VK_DOWN = 0x28;
inline constexpr WPARAM VK_DELETE = 0x2E;
inline constexpr WPARAM VK_F4 = 0x73;

// The modifier keys held with a key message, in its LParam.
inline constexpr LPARAM KEY_SHIFT = 0x1;
inline constexpr LPARAM KEY_ALT = 0x2;
inline constexpr LPARAM KEY_CTRL = 0x4;

// The high and low words of a WParam or LParam, as the platform packs them.
constexpr WPARAM HiWord(WPARAM value) { return (value >> 16) & 0xFFFF; }
constexpr WPARAM MakeWParam(WPARAM low, WPARAM high) { return (low & 0xFFFF) | ((high & 0xFFFF) << 16); }
