// SPDX-License-Identifier: GPL-3.0-or-later
// What assistive technology reads and hears of the plugin text area.
//
// Offsets count Unicode characters from the start of the text, as the
// accessibility bus does. Scintilla keeps a per-line count of them once a
// client asks, so converting between an offset and a byte position costs
// the length of one line, never the text before it: a caret near the end of
// a large plugin is as cheap to report as one at the start.
#pragma once

#include <QAccessibleWidget>

namespace ui {

class PluginTextArea;

class PluginTextAccessible : public QAccessibleWidget,
                             public QAccessibleTextInterface,
                             public QAccessibleEditableTextInterface,
                             public QAccessible::ActivationObserver {
public:
    explicit PluginTextAccessible(PluginTextArea *area);
    ~PluginTextAccessible() override;

    void accessibilityActiveChanged(bool active) override;

    void *interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;

    void selection(int selectionIndex, int *startOffset, int *endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                             int *startOffset, int *endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                            int *startOffset, int *endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                         int *startOffset, int *endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint &point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int *startOffset, int *endOffset) const override;

    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString &text) override;
    void replaceText(int startOffset, int endOffset, const QString &text) override;

private:
    PluginTextArea *area() const;
    long position(int offset) const;
    QString range(long start, long end, int *startOffset, int *endOffset) const;
};

} // namespace ui
