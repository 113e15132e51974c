// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's text area: holds the plugin text exactly, byte for byte.
#pragma once

#include "core/plugin_text.h"

#include <Qsci/qsciscintilla.h>

#include <string>
#include <string_view>

#include <QClipboard>

namespace ui {

class PluginTextArea : public QsciScintilla {
    Q_OBJECT

public:
    explicit PluginTextArea(QWidget *parent = nullptr);

    // The whole text as UTF-8 bytes, exactly as held: line ends, NUL bytes and
    // all. The view is valid until the text changes.
    std::string_view textView() const;
    // A copy of the whole text.
    std::string pluginText() const;

    // Replaces the whole text, shown from its start with the caret there.
    // Programmatic writes are not undoable, and the user's undo history ends
    // here.
    void setPluginText(std::string_view text);

    // A press's fragment: the lines, each after a CR LF, appended to the text
    // in place, and the view scrolled to the end so the user sees them.
    void appendLines(const core::Lines &lines);

    // Copy and cut put the selection on the clipboard, and paste puts the
    // clipboard's text over the selection, NUL characters and all.
    void copy() override;
    void cut() override;
    void paste() override;

protected:
    // Tab and Shift+Tab move the focus along the window's tab order, as in
    // any other control; Ctrl+Tab types a tab character.
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent *event) override;
    // A middle click pastes the X11 selection, NUL characters and all.
    // Every mouse event reaches the editor as reshaped by passMouseEvent.
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    // Pasted and dropped text goes in as a stream, never as a rectangle.
    QByteArray fromMimeData(const QMimeData *source, bool &rectangular) const override;

private:
    void useNewDocument();
    std::string textRange(long start, long end) const;
    QPoint withinReach(QPoint at) const;
    template <class Handler>
    void passMouseEvent(QMouseEvent *event, Handler handler);
    void pasteText(const QString &pasted);
    bool copySelection();
};

} // namespace ui
