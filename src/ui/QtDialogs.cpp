// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/QtDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QRegularExpression>

namespace brekka {

void QtDialogs::ShowMessage(const std::string& text) {
    // A modal box titled with the application's name over parent_.
    QMessageBox::information(parent_, QApplication::applicationName(),
                             QString::fromStdString(text));
}

bool QtDialogs::AskYesNo(const std::string& question) {
    // Only Yes gives true; No, or closing the box, gives false.
    return QMessageBox::question(parent_, QApplication::applicationName(),
                                 QString::fromStdString(question),
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

bool QtDialogs::AskNoYes(const std::string& question) {
    // Unlike AskYesNo, No is the default button, so pressing Enter declines.
    return QMessageBox::question(
               parent_, QApplication::applicationName(), QString::fromStdString(question),
               QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

std::optional<std::string> QtDialogs::OpenFile(const FileDialogSpec& spec) {
    return Run(spec, false);
}

std::optional<std::string> QtDialogs::SaveFile(const FileDialogSpec& spec) {
    return Run(spec, true);
}

// Keeps the parts at even positions: "Data (*.dat)|*.dat|All files (*.*)|*.*" becomes "Data
// (*.dat);;All files (*.*)"; an empty filter gives an empty string.
QString ToolkitFilter(const std::string& filter) {
    // The shown part of each pair names its patterns itself, which is what the
    // toolkit reads; the pattern parts are left out.
    const QStringList parts = QString::fromStdString(filter).split('|');
    QStringList shown;
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        shown << parts[i];
    }
    return shown.join(";;");
}

QString SuffixForFilter(const QString& nameFilter, const QString& fallback) {
    // Takes the letters and digits after the first "(*." when a space or ")" follows: "PNG picture
    // (*.png)" gives "png", while "All files (*.*)" does not match and gives the fallback.
    static const QRegularExpression firstPattern(R"(\(\s*\*\.([A-Za-z0-9]+)[\s)])");
    const QRegularExpressionMatch match = firstPattern.match(nameFilter);
    return match.hasMatch() ? match.captured(1) : fallback;
}

void PrepareFileDialog(QFileDialog& dialog, const FileDialogSpec& spec, bool save) {
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // A default such as ".out" becomes "out", as the dialog takes the suffix without its dot.
    QString suffix = QString::fromStdString(spec.DefaultExt);
    if (suffix.startsWith('.')) {
        suffix.remove(0, 1);
    }
    dialog.setDefaultSuffix(suffix);
    // A name typed without suffix gets the one of the file type chosen ("graph"
    // saved as PNG picture becomes graph.png); "All files" keeps the default.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog, suffix](const QString& chosen) {
                         // The dialog is also the connection's context object, so the connection
                         // goes with the dialog and the captured reference is not used after it.
                         dialog.setDefaultSuffix(SuffixForFilter(chosen, suffix));
                     });
    // A given file name is preselected in the dialog.
    if (!spec.FileName.empty()) {
        dialog.selectFile(QString::fromStdString(spec.FileName));
    }
    // The callers ask their own overwrite question.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
}

std::optional<std::string> QtDialogs::Run(const FileDialogSpec& spec, bool save) {
    QFileDialog dialog(parent_, QString::fromStdString(spec.Title),
                       QString::fromStdString(spec.Folder), ToolkitFilter(spec.Filter));
    PrepareFileDialog(dialog, spec, save);
    // A cancelled dialog and an empty selection both give no name.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    // Only the first selected file is returned, converted to UTF-8.
    return dialog.selectedFiles().first().toStdString();
}

} // namespace brekka
