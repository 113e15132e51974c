// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: the plugin text, the tag chooser, the field and help
// options, the file menu and the companion program buttons.
#pragma once

#include "platform/file_dialog.h"

#include <QMainWindow>

#include <memory>
#include <string>
#include <string_view>

namespace Ui {
class MainForm;
}

namespace ui {

class PluginTextArea;

class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // The single main window, created and shown when there is none.
    static MainWindow *instance();

    // The plugin text: the whole text of the text area, as UTF-8.
    std::string pluginText() const;
    void setPluginText(std::string text);

private:
    // What the field editors write into: the main window's text area. If the
    // user has closed the main window while an editor window stays open, a
    // new one is created and shown, so what the editor appends lands where
    // the user can see and save it.
    static PluginTextArea &editorTarget();

    void submitPlugin();
    void endPlugin();
    void clearPlugin();
    void showAbout();
    void saveAs();
    void load();
    QString choosePluginFile(platform::FileDialogMode mode);
    void showFileInTitle(const QString &fileTitle);

    std::unique_ptr<Ui::MainForm> ui;
    QString lastConfirmedFile; // where the next file dialog opens
};

} // namespace ui
