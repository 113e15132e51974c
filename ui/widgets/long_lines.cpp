// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/widgets/long_lines.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>

namespace ui {

namespace {

void setIfChanged(QsciScintillaBase *area, unsigned int get, unsigned int set, long value)
{
    if (area->SendScintilla(get) != value)
        area->SendScintilla(set, value);
}

void setLayoutCacheFor(QsciScintillaBase *area, long lines)
{
    setIfChanged(area, QsciScintillaBase::SCI_GETLAYOUTCACHE, QsciScintillaBase::SCI_SETLAYOUTCACHE,
                 lines <= layoutEveryLineCount ? QsciScintillaBase::SC_CACHE_DOCUMENT
                                               : QsciScintillaBase::SC_CACHE_PAGE);
}

} // namespace

void keepLongLinesLaidOut(QsciScintilla *area)
{
    // QsciScintilla reports each caret move with the caret's column, which
    // Scintilla counts character by character from the start of its line:
    // on a 10 MB line some 50 ms of every click and key there. Nothing here
    // listens to that report, nor matches braces, which is all the rest of
    // its handler does.
    QObject::disconnect(area, SIGNAL(SCN_UPDATEUI(int)), area, SLOT(handleUpdateUI(int)));
    // With the default cache one layout slot serves every line, and with a
    // page's worth the caret's line always takes the first slot: either way
    // a move of the caret to a short line throws the long line's layout
    // away. Keeping every line's layout costs one slot per line of the
    // text, which only a text of few lines can afford; Scintilla starts it
    // afresh whenever the text gains lines.
    setLayoutCacheFor(area, area->SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT));
    QObject::connect(area, &QsciScintillaBase::SCN_UPDATEUI, area, [area](int updated) {
        if (updated & QsciScintillaBase::SC_UPDATE_CONTENT)
            setLayoutCacheFor(area, area->SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT));
        if (!(updated & (QsciScintillaBase::SC_UPDATE_SELECTION | QsciScintillaBase::SC_UPDATE_CONTENT)))
            return;
        const long line = area->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION,
                                              area->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS));
        const auto length = static_cast<std::size_t>(
            area->SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, line)
            - area->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line));
        // A period of 0 shows the caret without blinking.
        setIfChanged(area, QsciScintillaBase::SCI_GETCARETPERIOD, QsciScintillaBase::SCI_SETCARETPERIOD,
                     length >= stillCaretLineLength ? 0 : QApplication::cursorFlashTime() / 2);
    });
}

void startNewText(QsciScintillaBase *area)
{
    setLayoutCacheFor(area, 1);
}

} // namespace ui
