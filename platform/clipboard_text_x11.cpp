// SPDX-License-Identifier: GPL-3.0-or-later
// X11: Qt drops a NUL character at the end of text that another program
// offers (some end their text with one, as C does), and a plugin's text may
// end with one. So the text of another program is asked for here, as
// UTF8_STRING on a connection of its own, whose events no other part of the
// program takes. Where that does not answer, and for text of this program
// or large enough to come in pieces (INCR), Qt's text is taken.
#include "platform/clipboard_text.h"

#include <QClipboard>
#include <QGuiApplication>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

#include <poll.h>
#include <xcb/xcb.h>

namespace platform {
namespace {

// How long the owner has to answer: a program that never does holds the
// paste no longer.
constexpr std::chrono::milliseconds answerTime(2000);

template <class Reply>
using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

template <class Reply>
Owned<Reply> own(Reply *reply)
{
    return Owned<Reply>(reply, &std::free);
}

xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    const auto reply = own(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, std::uint16_t(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The owner's answer to a request for the selection; null when none came in
// time.
Owned<xcb_selection_notify_event_t> answer(xcb_connection_t *connection)
{
    const auto deadline = std::chrono::steady_clock::now() + answerTime;
    for (;;) {
        while (xcb_generic_event_t *event = xcb_poll_for_event(connection)) {
            if ((event->response_type & 0x7f) == XCB_SELECTION_NOTIFY)
                return own(reinterpret_cast<xcb_selection_notify_event_t *>(event));
            std::free(event);
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        if (xcb_connection_has_error(connection) || left <= 0)
            return own<xcb_selection_notify_event_t>(nullptr);
        pollfd readable {xcb_get_file_descriptor(connection), POLLIN, 0};
        ::poll(&readable, 1, int(left));
    }
}

std::optional<QString> foreignText(bool selection)
{
    const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> held(xcb_connect(nullptr, nullptr),
                                                                            &xcb_disconnect);
    xcb_connection_t *const connection = held.get();
    if (xcb_connection_has_error(connection))
        return std::nullopt;
    const xcb_screen_t *const screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!screen)
        return std::nullopt;
    const xcb_window_t window = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    const xcb_atom_t utf8 = atom(connection, "UTF8_STRING");
    const xcb_atom_t property = atom(connection, "TAGWRIGHT_PASTE");
    const xcb_atom_t from = selection ? xcb_atom_t(XCB_ATOM_PRIMARY) : atom(connection, "CLIPBOARD");
    xcb_convert_selection(connection, window, from, utf8, property, XCB_CURRENT_TIME);
    xcb_flush(connection);

    const auto answered = answer(connection);
    if (!answered || answered->property == XCB_ATOM_NONE)
        return std::nullopt;
    const auto value = own(xcb_get_property_reply(
        connection, xcb_get_property(connection, 1, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, UINT32_MAX / 4),
        nullptr));
    if (!value || value->type != utf8 || value->format != 8 || value->bytes_after != 0)
        return std::nullopt;
    return QString::fromUtf8(static_cast<const char *>(xcb_get_property_value(value.get())),
                             xcb_get_property_value_length(value.get()));
}

} // namespace

QString clipboardText(bool selection)
{
    QClipboard *const clipboard = QGuiApplication::clipboard();
    const bool ours = selection ? clipboard->ownsSelection() : clipboard->ownsClipboard();
    if (!ours && QGuiApplication::platformName() == QLatin1String("xcb"))
        if (std::optional<QString> text = foreignText(selection))
            return *text;
    return clipboard->text(selection ? QClipboard::Selection : QClipboard::Clipboard);
}

} // namespace platform
