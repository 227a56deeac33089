// Starts a program and prints, once its window titled TITLE is mapped (or, with --active,
// made the active window by the window manager), the milliseconds since the start and
// the program's process id: "milliseconds pid". The program is left running, its output
// going to /dev/null.
// Usage: wait_for_window [--active] TITLE PROGRAM [ARGUMENTS...]
// It listens to the X server's events on the root window rather than polling, so that the
// time is the server's notice of the map, whatever the machine's load.

#include <xcb/xcb.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace {

template <class T>
using TReply = std::unique_ptr<T, decltype(&std::free)>;

xcb_atom_t Atom(xcb_connection_t* connection, const char* name)
{
    const TReply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr), &std::free);
    return reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

std::string Title(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property, xcb_atom_t type)
{
    const TReply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(connection, xcb_get_property(connection, 0, window, property, type, 0, 256), nullptr),
        &std::free);
    if (reply == nullptr)
        return {};
    return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                       static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
}

}

int main(int argc, char** argv)
{
    int first = 1;
    const bool active = argc > 1 && std::string_view(argv[1]) == "--active";
    first += active ? 1 : 0;
    if (argc < first + 2) {
        std::fprintf(stderr, "usage: %s [--active] TITLE PROGRAM [ARGUMENTS...]\n", argv[0]);
        return 2;
    }
    const std::string title = argv[first];
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection) != 0) {
        std::fprintf(stderr, "%s: no X display\n", argv[0]);
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const xcb_atom_t netWmName = Atom(connection, "_NET_WM_NAME");
    const xcb_atom_t utf8 = Atom(connection, "UTF8_STRING");
    const xcb_atom_t activeWindow = Atom(connection, "_NET_ACTIVE_WINDOW");
    const std::uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &events);
    // The selection is in place before the program starts.
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));

    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        execvp(argv[first + 1], argv + first + 1);
        std::_Exit(127);
    }
    auto titled = [&](xcb_window_t window) {
        return Title(connection, window, netWmName, utf8) == title
            || Title(connection, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING) == title;
    };
    while (xcb_generic_event_t* event = xcb_wait_for_event(connection)) {
        const TReply<xcb_generic_event_t> owned(event, &std::free);
        xcb_window_t window = XCB_WINDOW_NONE;
        const auto type = event->response_type & 0x7f;
        if (!active && type == XCB_MAP_NOTIFY) {
            window = reinterpret_cast<xcb_map_notify_event_t*>(event)->window;
        } else if (active && type == XCB_PROPERTY_NOTIFY
                   && reinterpret_cast<xcb_property_notify_event_t*>(event)->atom == activeWindow) {
            const TReply<xcb_get_property_reply_t> reply(
                xcb_get_property_reply(connection,
                                       xcb_get_property(connection, 0, root, activeWindow, XCB_ATOM_WINDOW, 0, 1), nullptr),
                &std::free);
            if (reply != nullptr && xcb_get_property_value_length(reply.get()) == 4)
                window = *static_cast<xcb_window_t*>(xcb_get_property_value(reply.get()));
        }
        if (window == XCB_WINDOW_NONE || !titled(window))
            continue;
        const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
        std::printf("%.1f %d\n", elapsed.count(), static_cast<int>(pid));
        xcb_disconnect(connection);
        return 0;
    }
    std::fprintf(stderr, "%s: the X connection ended\n", argv[0]);
    return 1;
}
