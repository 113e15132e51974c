// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/style/focus_ring.h"

#include <QEvent>
#include <QFocusFrame>
#include <QPainter>
#include <QWidget>

namespace ui {
namespace {

// Qt's focus frame keeps itself around its widget, under it, and is masked
// to a ring; most styles leave it undrawn, so this one paints the ring.
// Being a focus frame, assistive technology skips it.
class FocusRing : public QFocusFrame {
public:
    using QFocusFrame::QFocusFrame;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Active, QPalette::Highlight));
    }
};

// Attaches the ring while the control has the focus and detaches it, hidden,
// when the control loses it. (The ring's own filter on its widget goes with
// it when it is detached, so the control is watched by another object.)
class FocusWatch : public QObject {
public:
    explicit FocusWatch(QWidget *control)
        : QObject(control)
        , ring(new FocusRing(control->parentWidget()))
    {
        ring->hide(); // until the control has the focus
        control->installEventFilter(this);
        if (control->hasFocus())
            ring->setWidget(control);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn)
            ring->setWidget(static_cast<QWidget *>(watched));
        else if (event->type() == QEvent::FocusOut)
            ring->setWidget(nullptr);
        return false;
    }

private:
    FocusRing *const ring;
};

} // namespace

void showFocusRing(QWidget *control)
{
    new FocusWatch(control);
}

} // namespace ui
