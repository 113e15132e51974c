// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's text area: holds the plugin text exactly, byte for byte.
#pragma once

#include <Qsci/qsciscintilla.h>

#include <string>
#include <string_view>

class PluginTextArea : public QsciScintilla {
    Q_OBJECT

public:
    explicit PluginTextArea(QWidget *parent = nullptr);

    // The whole text as UTF-8 bytes, exactly as held: line ends, NUL bytes and
    // all. The view is valid until the text changes.
    std::string_view textView() const;
    // A copy, with room for a fragment to be appended without copying again.
    std::string pluginText() const;

    // Replaces the whole text. Programmatic writes are not undoable, and the
    // user's undo history ends here. When the new text extends the old one,
    // only the tail is handed to the editor, and the view scrolls to the end
    // so the user sees what was appended; any other text is shown from its
    // start, with the caret there.
    void setPluginText(std::string_view text);

    // Every change to the document: read the whole text, compute the new
    // one, write it back.
    template <class Compute>
    void changePluginText(Compute compute)
    {
        setPluginText(compute(pluginText()));
    }
};
