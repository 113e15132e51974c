// SPDX-License-Identifier: GPL-3.0-or-later
// The fair yardstick for start-up: a window of the main window's size
// holding the same kinds of widgets (a menu bar, labels in a heading face,
// buttons, a group box, option buttons, an editable combo box, lines and a
// QsciScintilla), placed without layouts and with none of the program's own
// code. Runs until it is ended.
#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QComboBox>
#include <QFont>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    QMenu *menu = window.menuBar()->addMenu(QStringLiteral("Menu"));
    menu->addAction(QStringLiteral("Save As"));
    menu->addAction(QStringLiteral("Load"));
    window.menuBar()->addMenu(QStringLiteral("Help"))->addAction(QStringLiteral("About"));
    auto *client = new QWidget(&window);
    window.setCentralWidget(client);
    window.setFixedSize(521, 469 + window.menuBar()->sizeHint().height());

    QFont heading(QStringLiteral("Impact"));
    heading.setPointSizeF(26.25);
    for (int i = 0; i < 2; ++i) {
        auto *label = new QLabel(i ? QStringLiteral("Tagwright") : QStringLiteral("ORX/ZEV"), client);
        label->setFont(heading);
        label->setGeometry(8 + 40 * i, 40 * i, 233, 41);
    }
    for (int i = 0; i < 6; ++i)
        (new QPushButton(QStringLiteral("Button %1").arg(i), client))
            ->setGeometry(8 + 64 * (i % 4), 112 + 32 * (i / 4), 65, 33);
    auto *frame = new QGroupBox(QStringLiteral("Plugin"), client);
    frame->setGeometry(288, 8, 225, 161);
    auto *combo = new QComboBox(frame);
    combo->setEditable(true);
    for (int i = 0; i < 66; ++i)
        combo->addItem(QStringLiteral("t%1").arg(i, 3, 10, QLatin1Char('0')));
    combo->setGeometry(8, 16, 153, 21);
    for (int i = 0; i < 6; ++i)
        (new QRadioButton(QStringLiteral("option %1").arg(i), frame))->setGeometry(8, 48 + 16 * i, 81, 17);
    (new QRadioButton(QStringLiteral("Show Tutorial"), client))->setGeometry(344, 176, 89, 17);
    for (int i = 0; i < 3; ++i) {
        auto *line = new QFrame(client);
        line->setFrameShape(i == 2 ? QFrame::VLine : QFrame::HLine);
        line->setGeometry(i == 2 ? QRect(271, 0, 3, 200) : QRect(272 * i, 199, 272 - 24 * i, 3));
    }
    (new QsciScintilla(client))->setGeometry(8, 208, 505, 249);

    window.show();
    return app.exec();
}
