// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/style/shared_icons_style.h"

#include <QApplication>
#include <QHash>
#include <QIcon>
#include <QMutex>
#include <QProxyStyle>
#include <QWidget>

namespace ui {
namespace {

class SharedIconsStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    // A file dialog's listing asks for icons from its own thread too.
    QIcon standardIcon(StandardPixmap which, const QStyleOption *option, const QWidget *widget) const override
    {
        if (option) // drawn for that option alone
            return QProxyStyle::standardIcon(which, option, widget);
        // Arrows point the other way from right to left.
        const bool rightToLeft
            = (widget ? widget->layoutDirection() : QGuiApplication::layoutDirection()) == Qt::RightToLeft;
        const Key key{int(which), rightToLeft};
        {
            const QMutexLocker lock(&mutex);
            if (const auto made = icons.constFind(key); made != icons.cend())
                return *made;
        }
        const QIcon icon = QProxyStyle::standardIcon(which, option, widget);
        const QMutexLocker lock(&mutex);
        icons.insert(key, icon);
        return icon;
    }

private:
    using Key = std::pair<int, bool>;
    mutable QMutex mutex;
    mutable QHash<Key, QIcon> icons;
};

} // namespace

void shareStandardIcons()
{
    // The proxy takes the style over, so the application does not delete it.
    QApplication::setStyle(new SharedIconsStyle(QApplication::style()));
}

} // namespace ui
