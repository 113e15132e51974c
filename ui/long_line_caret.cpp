// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/long_line_caret.h"

#include <Qsci/qsciscintillabase.h>

#include <QApplication>

namespace ui {

// Sets the caret period from the length of the caret's line whenever the selection or content
// changes.
void keepCaretStillOnLongLines(QsciScintillaBase *area)
{
    QObject::connect(area, &QsciScintillaBase::SCN_UPDATEUI, area, [area](int updated) {
        if (!(updated & (QsciScintillaBase::SC_UPDATE_SELECTION | QsciScintillaBase::SC_UPDATE_CONTENT)))
            return;
        const long line = area->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION,
                                              area->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS));
        // The length is in bytes and includes the line end. Half the flash time is used because Qt
        // counts a full on-and-off cycle: 1000 ms gives a period of 500.
        const auto length = static_cast<std::size_t>(area->SendScintilla(QsciScintillaBase::SCI_LINELENGTH, line));
        // A period of 0 shows the caret without blinking.
        const long period = length >= stillCaretLineLength ? 0 : QApplication::cursorFlashTime() / 2;
        // Sent only on a difference, as updates arrive with every caret move.
        if (area->SendScintilla(QsciScintillaBase::SCI_GETCARETPERIOD) != period)
            area->SendScintilla(QsciScintillaBase::SCI_SETCARETPERIOD, period);
    });
}

} // namespace ui
