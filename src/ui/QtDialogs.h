// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Dialogs as message boxes and file dialogs of the window toolkit.
#include <QString>
#include <QWidget>

#include "ui/Dialogs.h"

class QFileDialog;

namespace brekka {

class QtDialogs : public Dialogs {
public:
    void SetParent(QWidget* parent) { parent_ = parent; }
    void ShowMessage(const std::string& text) override;
    bool AskYesNo(const std::string& question) override;
    bool AskNoYes(const std::string& question) override;
    std::optional<std::string> OpenFile(const FileDialogSpec& spec) override;
    std::optional<std::string> SaveFile(const FileDialogSpec& spec) override;
    // In GraphSaveDialog.cpp.
    std::optional<GraphSaveAnswer> SaveGraphFile(const FileDialogSpec& spec,
                                                 const std::string& xTitle,
                                                 const std::string& yTitle) override;

private:
    QWidget* parent_ = nullptr;
    std::optional<std::string> Run(const FileDialogSpec& spec, bool save);
};

// The toolkit's filter of a FileDialogSpec filter: the shown parts joined by ";;"
// ("Input files (*.inp)|*.inp|All files (*)|*" gives "Input files (*.inp);;All
// files (*)").
QString ToolkitFilter(const std::string& filter);

// The suffix a name without one gets while this filter of the toolkit is chosen:
// its first pattern's when that is "*.ext", else the fallback.
QString SuffixForFilter(const QString& nameFilter, const QString& fallback);
// The settings every file dialog of the program shares: open or save, the default
// suffix following the chosen file type, the proposed name, no overwrite question.
void PrepareFileDialog(QFileDialog& dialog, const FileDialogSpec& spec, bool save);

} // namespace brekka
