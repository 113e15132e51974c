// The About window: the program's name, its author and credits.
#pragma once

#include <QWidget>

class about : public QWidget {
    Q_OBJECT

public:
    explicit about(QWidget *parent = nullptr);
};
