// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/help/tutorial_window.h"

#include "ui_tutorial_window.h"

#include <QByteArray>
#include <QFile>
#include <QList>

namespace ui {

TutorialWindow::TutorialWindow(QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::TutorialForm>())
{
    ui->setupUi(this);
    Load();
}

TutorialWindow::~TutorialWindow() = default;

QString TutorialWindow::tutorialText()
{
    // The resource holds one paragraph a line, each reproduced as written,
    // slips of spelling and punctuation included; only where a step named a
    // command or value the program does not have does it name the real one.
    static const QString text = [] {
        QFile file(QStringLiteral(":/help/tutorial.txt"));
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            return QString();
        QList<QByteArray> paragraphs = file.readAll().split('\n');
        if (paragraphs.size() > 1 && paragraphs.back().isEmpty())
            paragraphs.removeLast(); // the file's last line ends with a line break too
        return QString::fromUtf8(paragraphs.join("\r\n\r\n"));
    }();
    return text;
}

void TutorialWindow::Load()
{
    // One assignment and nothing else: the caret stays at the start and the
    // text shows from the top. The text box breaks lines on its own, so each
    // CR LF pair shows as one line break and each separator as one empty line.
    ui->Text1->setPlainText(tutorialText());
}

} // namespace ui
