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
class ProgramWindows;

class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    // The other windows are shown through programWindows.
    explicit MainWindow(ProgramWindows &programWindows);
    ~MainWindow() override;

    // The plugin text: the whole text of the text area, as UTF-8.
    std::string pluginText() const;
    void setPluginText(std::string_view text);

    // The text area that holds the plugin text.
    PluginTextArea &textArea();

private:
    void submitPlugin();
    void endPlugin();
    void clearPlugin();
    void showAbout();
    void saveAs();
    void load();
    QString choosePluginFile(platform::FileDialogMode mode);
    void showFileInTitle(const QString &fileTitle);

    ProgramWindows &windows;
    std::unique_ptr<Ui::MainForm> ui;
    QString lastConfirmedFile; // where the next file dialog opens
};

} // namespace ui
