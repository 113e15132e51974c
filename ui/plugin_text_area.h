// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's text area: holds the plugin text exactly, byte for byte.
#pragma once

#include <Qsci/qsciscintilla.h>

#include <future>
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

    // Replaces the whole text, shown from its start with the caret there.
    // Programmatic writes are not undoable, and the user's undo history ends
    // here.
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

    // A press's change: the text becomes compute(old text). The old text is
    // moved in rather than copied (the area keeps it equal to the document
    // through the user's edits), with room after it for a fragment to be
    // appended in place, so a press costs its fragment, not the text before
    // it. When the new text is the old one with a fragment appended, only the
    // fragment is handed to the editor, and the view scrolls to the end so
    // the user sees it; any other text replaces the whole text as
    // setPluginText does. compute must not change the area.
    template <class Compute>
    void changePluginText(Compute compute)
    {
        std::string text = takeHeldText();
        const LentText lent{text.data(), text.size()};
        writeChangedText(compute(std::move(text)), lent);
    }

protected:
    // Tab and Shift+Tab move the focus along the window's tab order, as in
    // any other control; Ctrl+Tab types a tab character.
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent *event) override;
    // A middle click pastes the X11 selection, NUL characters and all.
    void mousePressEvent(QMouseEvent *event) override;

private:
    // Where the old text was and how long it was, when changePluginText
    // lent it out.
    struct LentText {
        const char *data;
        std::size_t size;
    };

    void useNewDocument();
    void replaceDocumentAndHeld();
    void followEdit(long position, int type, long length);
    void applyPendingInsertion();
    std::string textRange(long start, long end) const;
    std::string takeHeldText();
    void writeChangedText(std::string text, LentText lent);
    void writeText(std::string text, std::optional<std::size_t> appendedAt);
    bool pasteWithNul(const QString &pasted);
    bool copyWithNul();

    // The document's text, kept equal to it through the user's edits while
    // heldCurrent; empty while changePluginText has lent it out.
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
    // The freeing of the last large text replaced, under way.
    std::future<void> freeing;
};

} // namespace ui
