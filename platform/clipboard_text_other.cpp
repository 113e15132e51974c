// SPDX-License-Identifier: GPL-3.0-or-later
// Windows: the system's clipboard holds text up to a NUL character, so Qt's
// text is all there is.
#include "platform/clipboard_text.h"

#include <QClipboard>
#include <QGuiApplication>

namespace platform {

QString clipboardText(bool selection)
{
    return QGuiApplication::clipboard()->text(selection ? QClipboard::Selection : QClipboard::Clipboard);
}

} // namespace platform
