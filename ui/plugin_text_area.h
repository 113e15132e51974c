// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's text area: holds the plugin text exactly, byte for byte.
#pragma once

#include <Qsci/qsciscintilla.h>

#include <optional>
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

    // The whole text, moved out for a change that the caller writes back with
    // setPluginText. The area holds the text it last wrote and applies the
    // user's edits to it as they are made, so this costs no copy, also after
    // typing, and the string has room for a fragment to be appended in place.
    std::string takePluginText();

    // Replaces the whole text. Programmatic writes are not undoable, and the
    // user's undo history ends here. When the new text is the one
    // takePluginText handed out with a fragment appended, only that fragment
    // is handed to the editor, and the view scrolls to the end so the user
    // sees it; any other text is shown from its start, with the caret there.
    void setPluginText(std::string text);

    // The room a text of this length is given after it for the fragments to
    // be appended, so that they need no copy of the text. A text handed to
    // setPluginText with this much spare capacity is held without a copy.
    static std::size_t fragmentRoomFor(std::size_t length);

    // Copy and cut put the selection on the clipboard, and paste puts the
    // clipboard's text over the selection, NUL characters and all.
    void copy() override;
    void cut() override;
    void paste() override;

    // Every change to the document: read the whole text, compute the new
    // one, write it back. The text is moved out and back rather than
    // copied, so a press costs its fragment, not the text before it.
    template <class Compute>
    void changePluginText(Compute compute)
    {
        setPluginText(compute(takePluginText()));
    }

protected:
    // Tab and Shift+Tab move the focus along the window's tab order, as in
    // any other control; Ctrl+Tab types a tab character.
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent *event) override;
    // A middle click pastes the X11 selection, NUL characters and all.
    void mousePressEvent(QMouseEvent *event) override;

private:
    void useNewDocument();
    void followEdit(long position, int type, long length);
    void applyPendingInsertion();
    std::string textRange(long start, long end) const;
    bool appendsToLent(const std::string &text) const;
    bool pasteWithNul(QClipboard::Mode mode);
    bool copyWithNul();

    // The document's text, kept equal to it through the user's edits while
    // heldCurrent, and not lent out.
    std::string held;
    bool heldCurrent = true;
    struct Insertion {
        long position;
        long length;
    };
    std::optional<Insertion> pendingInsertion;
    // While the area itself writes the document, whose changes held does
    // not follow.
    bool writing = false;
    // The buffer takePluginText handed out, until it comes back.
    const char *lentData = nullptr;
    std::size_t lentSize = 0;
};

} // namespace ui
